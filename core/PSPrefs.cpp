#include "PSPrefs.h"

namespace
{
    juce::CriticalSection prefsLock;
    PSPrefs* prefsInstance = nullptr;
    int prefsUsers = 0;
}

PSPrefs* PSPrefs::GetInstance()
{
    const juce::ScopedLock sl (prefsLock);
    if (prefsInstance == nullptr)
        prefsInstance = new PSPrefs();
    return prefsInstance;
}

void PSPrefs::AddRef()
{
    const juce::ScopedLock sl (prefsLock);
    if (prefsInstance == nullptr)
        prefsInstance = new PSPrefs();
    ++prefsUsers;
}

void PSPrefs::Release()
{
    PSPrefs* toDelete = nullptr;
    {
        const juce::ScopedLock sl (prefsLock);
        if (prefsUsers <= 1)
        {
            prefsUsers = 0;
            std::swap (toDelete, prefsInstance);
        }
        else
        {
            --prefsUsers;
        }
    }
    delete toDelete;
}

int PSPrefs::GetUserCount()
{
    const juce::ScopedLock sl (prefsLock);
    return prefsUsers;
}

void PSPrefs::SetProductIdentity (const juce::String& displayName, const juce::String& version)
{
    DisplayName = displayName;
    Version = version;
}
