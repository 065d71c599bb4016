/*
 * Starts processors on a chosen module library and reads back what was logged meanwhile. SetUp
 * opens the probe library and resets its switches, then a test calls MakeProcessor, which hands
 * over both paths through the shared PSPrefs object. The log side notes file sizes when it is made
 * and later reads only the bytes beyond them.
 */
#include "ModuleFixture.h"
#include "core/logging/Log.h"
#include "ZenthaTestPaths.h"

namespace
{
    // "HH:MM:SS.mmm " in front of every line the shell logs.
    juce::String WithoutTimeStamp (const juce::String& line)
    {
        // A 9 stands for any digit and the other characters for themselves, so "12:34:56.789
        // Ready" becomes "Ready". A shorter line fails at its terminating zero, so the loop never
        // reads past the end.
        static const juce::String pattern ("99:99:99.999 ");
        for (int i = 0; i < pattern.length(); ++i)
            if (pattern[i] == '9' ? ! juce::CharacterFunctions::isDigit (line[i]) : line[i] != pattern[i])
                return line;
        return line.substring (pattern.length());
    }
}

LogCapture::LogCapture()
{
    for (const auto& log : FindLogsNewestFirst (TestHome::LogFolder()))
        sizesAtStart[log.getFileName()] = log.getSize();
}

juce::StringArray LogCapture::Lines() const
{
    auto logs = FindLogsNewestFirst (TestHome::LogFolder());
    // The search gives the newest log first; reversing it puts the lines in the order they were
    // written.
    std::reverse (logs.begin(), logs.end());

    juce::StringArray lines;
    for (const auto& log : logs)
    {
        juce::FileInputStream in (log);
        // A log missing from the map was started later and is read from its beginning.
        if (const auto known = sizesAtStart.find (log.getFileName()); known != sizesAtStart.end())
            in.setPosition (known->second);

        auto text = in.readEntireStreamAsString();
        // Without this the last line break would add an empty line per log: "a\r\nb\r\n" would
        // split into a, b and an empty string.
        if (text.endsWith ("\r\n"))
            text = text.dropLastCharacters (2);
        if (text.isEmpty())
            continue;

        for (const auto& line : juce::StringArray::fromLines (text))
            lines.add (WithoutTimeStamp (line));
    }
    return lines;
}

int LogCapture::IndexOf (const juce::String& start) const
{
    // Reads the logs again on each call, so a later call can find a line an earlier one missed.
    // The text must not include the time stamp, which is already gone.
    const auto all = Lines();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].startsWith (start))
            return i;
    return -1;
}

ScopedShellLog::ScopedShellLog()
{
    PSPrefs::AddRef();
    auto* prefs = PSPrefs::GetInstance();
    prefs->SetProductIdentity ("Zentha", "Zentha", "1.0.8", {}, {}, {});
    prefs->SetLoggingOn (true, false);
}

ScopedShellLog::~ScopedShellLog()
{
    PSPrefs::Release();
}

juce::File PropertiesFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile ("TavrenAudio/Zentha/Settings/plugin_properties");
}

void ModuleFixture::RemoveStoredSettings()
{
    TestHome::SettingsFile().deleteFile();
}

void ModuleFixture::SetUp()
{
    RemoveStoredSettings();
    // A failed assertion leaves SetUp here, before the setters look up functions in a library that
    // did not open. The switches are globals of that library and could keep a previous test's
    // values, hence the reset.
    ASSERT_TRUE (probeLibrary.open (ZENTHA_PROBE_MODULE_PATH));
    SetProbeApiLevel (3);
    SetProbeCreatesNothing (false);
}

void ModuleFixture::TearDown()
{
    PSPrefs::GetInstance()->pluginFileLocation.clear();
    RemoveStoredSettings();
}

juce::String ModuleFixture::MinimalResourceFile()
{
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("minimal.resource");
    if (! file.existsAsFile())
    {
        juce::ValueTree manifest ("resourceFile");
        manifest.setProperty ("apiVersion", ModuleInterface::HostApiLevel, nullptr);
        // The stream closes at the end of this block, so the file is complete before its path is
        // returned. Later calls reuse the file.
        juce::FileOutputStream out (file);
        manifest.writeToStream (out);
    }
    return file.getFullPathName();
}

std::unique_ptr<PspluginAudioProcessor> ModuleFixture::MakeProcessor (const juce::String& modulePath,
                                                                      const juce::String& resourcePath)
{
    // createPluginFilter() takes no arguments, so both paths must be in the settings before it
    // runs.
    PSPrefs::GetInstance()->pluginFileLocation = modulePath;
    PSPrefs::GetInstance()->pluginResourceFileLocation = resourcePath.isNotEmpty() ? resourcePath : MinimalResourceFile();
    std::unique_ptr<PspluginAudioProcessor> processor (static_cast<PspluginAudioProcessor*> (createPluginFilter()));
    return processor;
}

ProbeModule& ModuleFixture::Probe (PspluginAudioProcessor& processor)
{
    // The cast is unchecked: use this only for a processor that loaded the probe library and got a
    // module from it, not after SetProbeCreatesNothing (true).
    return *static_cast<ProbeModule*> (processor.GetCore()->Module);
}

int ModuleFixture::CountEvents (const ProbeModule& probe, int event)
{
    return (int) std::count_if (probe.events.begin(), probe.events.end(),
                                [event] (const ProbeEvent& e) { return e.event == event; });
}

void ModuleFixture::SetProbeApiLevel (int level)
{
    reinterpret_cast<ProbeSetApiLevelFunction> (probeLibrary.getFunction ("ProbeSetApiLevel")) (level);
}

void ModuleFixture::SetProbeCreatesNothing (bool nothing)
{
    reinterpret_cast<ProbeSetCreateNothingFunction> (probeLibrary.getFunction ("ProbeSetCreateNothing")) (nothing);
}

int ModuleFixture::ProbeFreedCount()
{
    // SetUp does not reset this count, so compare the values before and after the step under test.
    return reinterpret_cast<ProbeFreedCountFunction> (probeLibrary.getFunction ("ProbeFreedCount")) ();
}
