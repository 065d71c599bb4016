// A process-wide object shared by every instance: the first user creates it, the last
// one frees it. Instances are made and destroyed on the message thread, but a host may
// build plug-ins on other threads too, so the count is guarded.
#pragma once

#include <juce_core/juce_core.h>

template <typename ObjectType>
class ProcessWide
{
public:
    // Counts one more user, creating the object for the first one.
    static ObjectType& AddUser()
    {
        const juce::ScopedLock sl (lock());
        if (instance() == nullptr)
            instance() = new ObjectType();
        ++count();
        return *instance();
    }

    // Counts one user less; the last one deletes the object.
    static void ReleaseUser()
    {
        ObjectType* toDelete = nullptr;
        {
            const juce::ScopedLock sl (lock());
            if (count() > 0 && --count() == 0)
                std::swap (toDelete, instance());
        }
        delete toDelete;
    }

    static ObjectType* Get()
    {
        const juce::ScopedLock sl (lock());
        return instance();
    }

    static int GetUserCount()
    {
        const juce::ScopedLock sl (lock());
        return count();
    }

private:
    static juce::CriticalSection& lock()  { static juce::CriticalSection l; return l; }
    static ObjectType*& instance()        { static ObjectType* p = nullptr; return p; }
    static int& count()                   { static int c = 0; return c; }
};
