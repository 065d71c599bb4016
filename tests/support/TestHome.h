// Where the shell's files lie in the tests' temporary home, worked out from the home itself
// rather than from the shell's own path code, and plain reading and writing of the
// settings file in its stored form.
#pragma once

#include <juce_core/juce_core.h>
#include <cstdlib>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace TestHome
{
    inline juce::File ConfigHome()      { return juce::File (juce::CharPointer_UTF8 (std::getenv ("XDG_CONFIG_HOME"))); }
    inline juce::File DataHome()        { return juce::File (juce::CharPointer_UTF8 (std::getenv ("XDG_DATA_HOME"))); }
    inline juce::File ProductFolder()   { return ConfigHome().getChildFile ("TavrenAudio/Zentha"); }
    inline juce::File SettingsFolder()  { return ProductFolder().getChildFile ("Settings"); }
    inline juce::File SettingsFile()    { return SettingsFolder().getChildFile ("Zentha.settings"); }
    inline juce::File LogFolder()       { return ProductFolder().getChildFile ("Logs"); }

    using Values = std::vector<std::pair<juce::String, juce::String>>;

    // A settings file holding exactly these keys and values, in this order.
    inline void WriteSettings (const Values& values)
    {
        juce::XmlElement root ("PROPERTIES");
        for (const auto& [name, value] : values)
        {
            auto* entry = root.createNewChildElement ("VALUE");
            entry->setAttribute ("name", name);
            entry->setAttribute ("val", value);
        }
        SettingsFolder().createDirectory();
        root.writeTo (SettingsFile());
    }

    // The keys of the settings file in file order with their values (an XML value as one line).
    inline Values ReadSettings()
    {
        Values values;
        if (const auto root = juce::parseXMLIfTagMatches (SettingsFile(), "PROPERTIES"))
            for (const auto* entry : root->getChildWithTagNameIterator ("VALUE"))
                values.emplace_back (entry->getStringAttribute ("name"),
                                     entry->getFirstChildElement() != nullptr
                                         ? entry->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                         : entry->getStringAttribute ("val"));
        return values;
    }

    inline int PermissionsOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }
}
