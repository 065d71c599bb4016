// Writes the demo instrument's factory presets: reads the list of sounds (each a name, a
// category and the synthesizer settings that differ from the defaults) and writes one preset
// file per sound into <output folder>/<collection>/<category>/, as the program saves them:
// the panel's knobs, faders and switches under their control names and the module's state
// blob beside them, so that a loaded preset shows on the panel what it plays.
#include "editor/PSContainer.h"
#include "midi/mpe/MPEStateTree.h"
#include "presets/PresetFile.h"
#include "SynthParameters.h"

#include <iostream>

namespace
{
    // Joins a name to a member of SynthParameters, so that loops can reach settings by name. The
    // first table is used to write settings read from the list, the second to read them for the
    // panel. A control's name may differ from its setting's: "detune" carries osc2Detune.
    struct Setting
    {
        const char* key;
        double SynthParameters::* field;
    };

    // The keys of the list are the settings' own names.
    const Setting settings[] {
        { "osc1Waveform", &SynthParameters::osc1Waveform },   { "osc2Waveform", &SynthParameters::osc2Waveform },
        { "oscMix", &SynthParameters::oscMix },               { "osc2Detune", &SynthParameters::osc2Detune },
        { "cutoff", &SynthParameters::cutoff },               { "resonance", &SynthParameters::resonance },
        { "filterEnvAmount", &SynthParameters::filterEnvAmount },
        { "filterAttack", &SynthParameters::filterAttack },   { "filterDecay", &SynthParameters::filterDecay },
        { "filterSustain", &SynthParameters::filterSustain }, { "filterRelease", &SynthParameters::filterRelease },
        { "attack", &SynthParameters::attack },               { "decay", &SynthParameters::decay },
        { "sustain", &SynthParameters::sustain },             { "release", &SynthParameters::release },
        { "volume", &SynthParameters::volume },
    };

    // The panel controls that carry a setting, by their names in the module's layout.
    const Setting panelControls[] {
        { "oscMix", &SynthParameters::oscMix },       { "detune", &SynthParameters::osc2Detune },
        { "cutoff", &SynthParameters::cutoff },       { "resonance", &SynthParameters::resonance },
        { "envAmount", &SynthParameters::filterEnvAmount }, { "volume", &SynthParameters::volume },
        { "attack", &SynthParameters::attack },       { "decay", &SynthParameters::decay },
        { "sustain", &SynthParameters::sustain },     { "release", &SynthParameters::release },
        { "filterDecay", &SynthParameters::filterDecay }, { "waveform", &SynthParameters::osc1Waveform },
    };

    constexpr int instrumentPresetType = 2;
    constexpr double presetTempo = 120.0;

    // Returns 1 so that main can report and leave in one statement; wrong usage returns 2 instead.
    int failure (const juce::String& message)
    {
        std::cerr << "ZenthaFactoryPresets: " << message << "\n";
        return 1;
    }

    // The sound's settings, or an error text.
    juce::String readSettings (const juce::var& given, SynthParameters& sound)
    {
        // The sound arrives holding the defaults and only the keys given are overwritten. An empty
        // object is thus a valid sound of defaults, while a missing "settings" is an error.
        auto* object = given.getDynamicObject();
        if (object == nullptr)
            return "\"settings\" is not an object";
        for (const auto& property : object->getProperties())
        {
            // An unknown key is refused rather than skipped, so a misspelt setting cannot silently
            // leave its default in place.
            const Setting* found = nullptr;
            for (const auto& setting : settings)
                if (property.name.toString() == setting.key)
                    found = &setting;
            if (found == nullptr)
                return "unknown setting \"" + property.name.toString() + "\"";
            // Tested before the cast, which would otherwise turn true into 1 and text into some
            // number.
            if (! property.value.isDouble() && ! property.value.isInt())
                return "setting \"" + property.name.toString() + "\" is not a number";
            sound.*(found->field) = (double) property.value;
        }
        // The module's own reader decides what a sound may hold.
        uint8_t blob[ParameterState::Size];
        // Writes the sound out and reads it back just for the verdict; the checked copy is
        // dropped. As the whole sound is judged at once, the message cannot say which setting is
        // at fault.
        ParameterState::Write (sound, blob);
        SynthParameters checked;
        if (! ParameterState::Read (blob, ParameterState::Size, checked))
            return "a setting lies outside its range";
        return {};
    }

    // Puts the sound into the preset twice, as control values and as the module's blob. Both come
    // from the same parameters, and a change to one must keep them in step.
    juce::ValueTree makePreset (const juce::String& name, const juce::String& keywords, const SynthParameters& sound)
    {
        juce::ValueTree preset (PresetFile::RootType);
        preset.setProperty (PresetFile::VersionKey, PresetFile::CurrentVersion, nullptr);
        preset.setProperty (PresetFile::NameKey, name, nullptr);
        preset.setProperty (PresetFile::TypeKey, instrumentPresetType, nullptr);
        preset.setProperty (PresetFile::KeywordsKey, keywords, nullptr);
        preset.setProperty (PresetFile::TempoKey, presetTempo, nullptr);

        juce::ValueTree panel (PresetFile::PanelStateType);
        // Only settings with a control in the table are stored here. Others, such as filterAttack,
        // are kept in the blob alone.
        for (const auto& control : panelControls)
            panel.setProperty (control.key, sound.*(control.field), nullptr);
        // The second oscillator's two choice buttons and the filter envelope's switch.
        const bool osc2Square = (int) sound.osc2Waveform == (int) Waveform::Square;
        // The two buttons exclude each other: a square wave gives 0 and 1, any other waveform
        // gives 1 and 0.
        panel.setProperty ("osc2Saw", osc2Square ? 0.0 : 1.0, nullptr);
        panel.setProperty ("osc2Square", osc2Square ? 1.0 : 0.0, nullptr);
        panel.setProperty ("filterEnv", 1.0, nullptr);
        uint8_t blob[ParameterState::Size];
        ParameterState::Write (sound, blob);
        // MemoryBlock copies the array, so the tree does not depend on this local buffer.
        panel.setProperty (PSContainer::ModuleStateDataKey, juce::MemoryBlock (blob, sizeof (blob)), nullptr);
        preset.appendChild (panel, nullptr);

        // The last two children are added empty, as a preset made here has no MPE settings or
        // mappings of its own.
        preset.appendChild (juce::ValueTree (MPEStateTree::Type), nullptr);
        preset.appendChild (juce::ValueTree (PresetFile::MappingsType), nullptr);
        return preset;
    }
}

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: ZenthaFactoryPresets <presets.json> <output folder>\n";
        return 2;
    }
    // A relative argument is taken from the working directory, and an absolute one is used as it
    // stands.
    const juce::File listFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    juce::var list;
    if (const auto parsed = juce::JSON::parse (listFile.loadFileAsString(), list); parsed.failed())
        return failure (listFile.getFullPathName() + ": " + parsed.getErrorMessage());
    const auto collection = list["collection"].toString();
    const auto* presets = list["presets"].getArray();
    const auto suffix = list["suffix"].toString();
    // Missing keys read as empty text or a null array and end up here. This must come before the
    // deletion below: an empty collection name would make the collection folder the output folder
    // itself.
    if (collection.isEmpty() || suffix.isEmpty() || presets == nullptr || presets->isEmpty())
        return failure (listFile.getFullPathName() + ": needs \"collection\", \"suffix\" and \"presets\"");

    // A sound taken out of the list leaves no file behind.
    const auto collectionFolder = output.getChildFile (juce::File::createLegalFileName (collection));
    // Clears this collection only and leaves others in the output folder. Entries are checked one
    // by one afterwards, so a run that stops at a bad one leaves the presets written before it.
    collectionFolder.deleteRecursively();
    for (const auto& entry : *presets)
    {
        const auto name = entry["name"].toString();
        const auto category = entry["category"].toString();
        if (name.isEmpty() || category.isEmpty())
            return failure ("every preset needs a \"name\" and a \"category\"");
        // Made anew for each entry, so settings of one preset do not carry over into the next.
        SynthParameters sound;
        if (const auto problem = readSettings (entry["settings"], sound); problem.isNotEmpty())
            return failure ("\"" + name + "\": " + problem);

        // Characters not allowed in file names are dropped, so "Bass" and "Bass?" in one category
        // lead to the same file.
        const auto file = collectionFolder.getChildFile (juce::File::createLegalFileName (category))
                                          .getChildFile (juce::File::createLegalFileName (name) + "." + suffix);
        if (! file.getParentDirectory().createDirectory())
            return failure ("cannot make " + file.getParentDirectory().getFullPathName());
        juce::MemoryOutputStream bytes;
        makePreset (name, entry["keywords"].toString(), sound).writeToStream (bytes);
        // The folder was cleared before the loop, so a file already there points to an earlier
        // entry of this run; it is reported, not overwritten.
        if (file.existsAsFile() || ! file.replaceWithData (bytes.getData(), bytes.getDataSize()))
            return failure ("cannot write " + file.getFullPathName() + " (two presets of one name?)");
    }
    return 0;
}
