#include "ModuleFixture.h"

int LogCapture::IndexOf (const juce::String& start) const
{
    const auto all = Lines();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].startsWith (start))
            return i;
    return -1;
}

void ModuleFixture::SetUp()
{
    ASSERT_TRUE (probeLibrary.open (ZENTHA_PROBE_MODULE_PATH));
    SetProbeApiLevel (3);
}

void ModuleFixture::TearDown()
{
    PSPrefs::GetInstance()->pluginFileLocation.clear();
}

std::unique_ptr<PspluginAudioProcessor> ModuleFixture::MakeProcessor (const juce::String& modulePath)
{
    PSPrefs::GetInstance()->pluginFileLocation = modulePath;
    std::unique_ptr<PspluginAudioProcessor> processor (static_cast<PspluginAudioProcessor*> (createPluginFilter()));
    return processor;
}

ProbeModule& ModuleFixture::Probe (PspluginAudioProcessor& processor)
{
    return *static_cast<ProbeModule*> (processor.GetCore()->Module);
}

void ModuleFixture::SetProbeApiLevel (int level)
{
    reinterpret_cast<ProbeSetApiLevelFunction> (probeLibrary.getFunction ("ProbeSetApiLevel")) (level);
}

int ModuleFixture::ProbeFreedCount()
{
    return reinterpret_cast<ProbeFreedCountFunction> (probeLibrary.getFunction ("ProbeFreedCount")) ();
}
