// The module panel of one instance. It keeps the module's property store: named values the
// module sets through its host object, written to a file shared by every instance of the
// product, and watched so that another instance's change reaches this module too.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "../core/PluginPropertiesFile.h"

class PSCore;

class PSContainer : public juce::Component,
                    public juce::MultiTimer
{
public:
    // The timer that looks for other writers of the property file.
    static constexpr int PropertiesTimerId = 1001;
    static constexpr int PropertiesCheckIntervalMs = 1500;

    explicit PSContainer (PSCore& owner);

    PSCore& GetCore() const { return core; }

    // Reads the store from the file; a missing file leaves the store as it is.
    void LoadPluginProperties();
    // Writes the whole store to the file.
    void SavePluginProperties();

    bool HasPluginProperty (const juce::String& name) const;
    // A copy of the value; void when there is none.
    juce::var GetPluginProperty (const juce::String& name) const;
    // The byte size of a data-block value; 0 for anything else.
    int GetPluginPropertyDataSize (const juce::String& name) const;
    // Each of these writes the file, also when nothing changed. The file holds ints, bools,
    // doubles, int64s, strings and data blocks; a value of another kind is stored as void.
    void SetPluginProperty (const juce::String& name, const juce::var& value);
    // A copy of the bytes; a null pointer gives that many zero bytes.
    void SetPluginPropertyData (const juce::String& name, const void* bytes, int size);
    bool RemovePluginProperty (const juce::String& name);

    // Reloads the store when another writer changed the file and tells the module.
    void CheckPluginPropertiesFile();

    void timerCallback (int timerId) override;

private:
    PSCore& core;

    // The module calls the store from any thread while the watch reloads it on the
    // message thread.
    juce::CriticalSection propertiesLock;
    juce::ValueTree pluginProperties;
    juce::File pluginPropertiesFile;
    PluginPropertiesFile::Stamp lastSeenFileStamp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSContainer)
};
