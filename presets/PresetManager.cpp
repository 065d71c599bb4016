#include "PresetManager.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include "PresetFile.h"
#include "../core/Log.h"
#include "../core/PSCore.h"
#include "../editor/GuiManager.h"
#include "../editor/PSContainer.h"
#include "../midi/ControlMappingManager.h"
#include "../midi/MPEManager.h"
#include "../midi/MPEStateTree.h"

PresetManager::PresetManager (PSCore& owner) : core (owner) {}

void PresetManager::LoadPresetAtIndex (int index)
{
    if (juce::isPositiveAndBelow (index, CategoryPresetNames.size()))
    {
        CurrentPresetIndex = index;
        sendChangeMessage();
    }
}

void PresetManager::StepPreset (int delta)
{
    const int count = CategoryPresetNames.size();
    if (count > 0)
        LoadPresetAtIndex (((CurrentPresetIndex + delta) % count + count) % count);
}

void PresetManager::NewPreset()
{
    if (auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr)
        panel->LoadModuleState (panel->DefaultStateTree);
    if (core.MPE != nullptr)
        core.MPE->ClearAll (false);
    if (core.MappingManager != nullptr)
        core.MappingManager->ClearMappings (true);
    if (core.Gui != nullptr)
        core.Gui->GetUndoManager().clearUndoHistory();
    CurrentPreset = PresetInfo();
    CurrentPresetIndex = -1;
    core.SetTempo (120.0);
    sendChangeMessage();
}

bool PresetManager::SavePreset (const PresetInfo& preset, bool, bool, bool)
{
    const juce::File file (preset.location);
    if (preset.location.isEmpty() || ! file.getParentDirectory().createDirectory())
        return false;
    juce::MemoryOutputStream bytes;
    WritePresetFile (bytes, preset);
    if (! file.replaceWithData (bytes.getData(), bytes.getDataSize()))
        return false;
    sendChangeMessage();
    return true;
}

bool PresetManager::LoadPresetFile (const juce::String& path, bool settleAfterLoad)
{
    juce::FileInputStream in ((juce::File (path)));
    if (! in.openedOk() || ! LoadPresetFromStream (in, settleAfterLoad))
        return false;
    CurrentPreset.location = path;
    sendChangeMessage();
    return true;
}

void PresetManager::ShowSavePresetWindow()
{
    ++SavePresetWindowRequests;
}

bool PresetManager::SavePresetToValueTree (juce::ValueTree& tree, const PresetInfo& preset, bool clearModified, bool allMappings)
{
    tree.setProperty (PresetFile::VersionKey, PresetFile::CurrentVersion, nullptr);
    tree.setProperty (PresetFile::NameKey, preset.name, nullptr);
    tree.setProperty (PresetFile::TypeKey, preset.presetType, nullptr);
    tree.setProperty (PresetFile::KeywordsKey, preset.keywords, nullptr);
    tree.setProperty (PresetFile::TempoKey, core.Tempo, nullptr);

    loadedKeywords = preset.keywords;
    savedCategory = preset.category;
    loadedPresetType = preset.presetType;

    // Each child joins the tree before it is filled, so it is there even when left empty.
    juce::ValueTree panelState (PresetFile::PanelStateType);
    tree.appendChild (panelState, nullptr);
    if (auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr)
        panel->SaveState (panelState);

    juce::ValueTree mpe (MPEStateTree::Type);
    tree.appendChild (mpe, nullptr);
    if (core.MPE != nullptr)
        core.MPE->SaveToValueTree (mpe);

    juce::ValueTree mappings (PresetFile::MappingsType);
    tree.appendChild (mappings, nullptr);
    if (core.MappingManager != nullptr)
        core.MappingManager->SaveMappingsToValueTree (mappings, allMappings ? ControlMappingManager::AllMappings
                                                                            : ControlMappingManager::PresetMappings);

    if (clearModified && core.Gui != nullptr)
        core.Gui->SetDirty (false, false);
    return true;
}

bool PresetManager::WritePresetFile (juce::OutputStream& out, const PresetInfo& preset)
{
    juce::ValueTree tree (PresetFile::RootType);
    SavePresetToValueTree (tree, preset, false, false);
    tree.writeToStream (out);
    out.flush();
    return true;
}

bool PresetManager::LoadPresetFromStream (juce::InputStream& in, bool settleAfterLoad)
{
    if (loadingPreset)
        return false;

    const auto read = ValueTreeStreamReader::ReadStream (in, PresetFile::ReadLimits);
    if (! read.tree.isValid())
    {
        LogText ("Unable to load preset: the file is " + read.problem);
        return false;
    }
    return LoadPreset (read.tree, settleAfterLoad);
}

bool PresetManager::LoadPreset (const juce::ValueTree& tree, bool settleAfterLoad)
{
    // Checked first: a preset that cannot load must not clear what the user has.
    const auto panelState = tree.getChildWithName (PresetFile::PanelStateType);
    if (! panelState.isValid())
    {
        LogText ("Unable to load preset: it holds no control states (\"pd\")");
        return false;
    }

    const juce::ScopedValueSetter<bool> loading (loadingPreset, true);
    if (core.MPE != nullptr)
        core.MPE->ClearAll (false);
    if (core.Gui != nullptr)
        core.Gui->GetUndoManager().clearUndoHistory();

    const auto properties = PresetFile::ReadProperties (tree);
    if (properties.version > 0)
        LogText ("Loading preset with version " + juce::String (properties.version));
    if (properties.name.isNotEmpty())
        LogText ("Loading preset with name " + properties.name);
    CurrentPreset.name = properties.name;
    CurrentPreset.displayName = properties.name;
    loadedPresetType = properties.presetType;
    loadedKeywords = properties.keywords;

    const bool standalone = juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
    if (standalone && properties.tempo.has_value() && PresetFile::IsApplicableTempo (*properties.tempo))
        core.SetTempo (*properties.tempo);

    if (auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr)
        panel->LoadState (panelState);
    if (const auto mpe = tree.getChildWithName (MPEStateTree::Type); mpe.isValid() && core.MPE != nullptr)
        core.MPE->LoadFromValueTree (mpe);
    if (core.MappingManager != nullptr)
    {
        // Global mappings stay; the preset's own replace those of the preset before.
        core.MappingManager->ClearMappings (true);
        if (const auto mappings = tree.getChildWithName (PresetFile::MappingsType); mappings.isValid())
            core.MappingManager->LoadMappingsFromValueTree (mappings, true);
    }

    if (core.Gui != nullptr)
    {
        core.Gui->SetDirty (false, false);
        core.Gui->GetUndoManager().clearUndoHistory();
    }
    return true;
}
