// The editor's command table: presets, undo, the tab window, zoom, the keyboard panel and
// MIDI panic, each with its default key.
#include "GuiManager.h"
#include "../core/PSCore.h"
#include "editor/cables/CableMgr.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "../presets/PresetManager.h"
#include "dialogs/SafeMsgDialog.h"

namespace
{
    // One row of the command table. The strings are literals, so the pointers stay valid for the
    // whole run. They hold the untranslated text, which getCommandInfo translates when it is
    // asked. A modifiers value of 0 means that the key works on its own.
    struct CommandEntry
    {
        juce::CommandID id;
        const char* name;
        const char* description;
        const char* category;
        int keyCode;
        int modifiers;
    };

    // In JUCE commandModifier is Cmd on macOS and Ctrl elsewhere, so one row serves every
    // platform. Redo alone needs two rows, because its key itself differs.
    constexpr int ctrl = juce::ModifierKeys::commandModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;

    // Searches the table in order and returns null for an id without a row. The table is static,
    // so a returned pointer never dangles.
    const CommandEntry* FindCommand (juce::CommandID id)
    {
        static const CommandEntry table[] = {
            { GuiManager::NewPresetCommand, "New Preset", "Create a blank preset", "Presets", 'n', ctrl },
            { GuiManager::NewPresetWithoutQuestionCommand, "New Preset", "Create a blank preset", "Presets", 'n', ctrl | shift },
            { GuiManager::SavePresetCommand, "Save Preset", "Save the current preset", "Presets", 's', ctrl },
            { GuiManager::SaveIdentifiedPresetCommand, "Save Preset", "Save the current preset", "Presets", 's', ctrl | shift },
            { GuiManager::UndoCommand, "Undo", "Undo the last operation", "Application", 'z', ctrl },
#if JUCE_MAC
            { GuiManager::RedoCommand, "Redo", "Redo the last undone operation", "Application", 'z', ctrl | shift },
#else
            { GuiManager::RedoCommand, "Redo", "Redo the last undone operation", "Application", 'y', ctrl },
#endif
            { GuiManager::MidiTabCommand, "Show/Hide MIDI Mapping", "Show/Hide MIDI Mapping.", "Application", '2', ctrl },
            { GuiManager::MpeTabCommand, "Show/Hide MPE Mapping", "Show/Hide MPE Mapping", "Application", '1', ctrl },
            { GuiManager::ZoomDefaultCommand, "Zoom to 100%", "Zoom To default of 100%.", "Application", '0', 0 },
            { GuiManager::ZoomInCommand, "Zoom In", "Zoom in.", "Application", '=', ctrl },
            { GuiManager::ZoomOutCommand, "Zoom Out", "Zoom out.", "Application", '-', ctrl },
            { GuiManager::NextPresetCommand, "Next Preset", "Move to next preset.", "Presets", juce::KeyPress::rightKey, ctrl },
            { GuiManager::PreviousPresetCommand, "Previous Preset", "Move to the previous preset.", "Presets", juce::KeyPress::leftKey, ctrl },
            { GuiManager::KeyboardCommand, "Show/Hide QWERTY Keyboard", "Show/Hide QWERTY Keyboard.", "Application", 'k', ctrl },
            { GuiManager::CablesCommand, "Show/Hide Cables", "Show/Hide all cables.", "Application", 'D', ctrl },
            { GuiManager::MidiPanicCommand, "MIDI Panic!", "MIDI Panic!", "Application", 'm', ctrl },
        };
        for (const auto& entry : table)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }

    // Read afresh on each call, so a change of the setting takes effect without registering the
    // commands again. getCommandInfo and perform both ask it and have to agree.
    bool UndoOffered() { return PSPrefs::GetInstance()->Options.ShowUndoItems; }
}

void GuiManager::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    // Counts through the ids from 0x7000 to 0x700F, so the enum must stay without gaps, with these
    // two at its ends. An id added after MidiPanicCommand would not be listed. Undo and Redo are
    // listed even while they are not offered.
    for (juce::CommandID id = NewPresetCommand; id <= MidiPanicCommand; ++id)
        commands.add (id);
}

void GuiManager::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const auto* entry = FindCommand (commandID);
    if (entry == nullptr)
        return;
    const bool undoCommand = commandID == UndoCommand || commandID == RedoCommand;
    // Leaves result as it came, with no name and no default key. JUCE presets the info to disabled
    // when it asks whether a command is active, so the command then counts as inactive.
    if (undoCommand && ! UndoOffered())
        return;

    // Translating here rather than in the static table lets the texts follow the language in use
    // at the time of the call. setInfo replaces the flags, here with 0, so setActive has to come
    // after it.
    result.setInfo (TRANS (entry->name), TRANS (entry->description), entry->category, 0);

    bool active = true;
    // The two save commands do the same work in perform and differ only here: an unmodified preset
    // disables both, and a modified preset without a presetID disables only
    // SaveIdentifiedPresetCommand. Commands not named in this chain stay active.
    if (commandID == SavePresetCommand)
        active = dirty;
    else if (commandID == SaveIdentifiedPresetCommand)
        active = dirty && presetManager != nullptr && presetManager->CurrentPreset.presetID.isNotEmpty();
    else if (commandID == UndoCommand)
        active = undoManager.canUndo();
    else if (commandID == RedoCommand)
        active = undoManager.canRedo();
    result.setActive (active);
    result.addDefaultKeypress (entry->keyCode, juce::ModifierKeys (entry->modifiers));
}

// True means that the command was recognised, not that it changed something: undo with the setting
// off or a preset step without a preset manager still counts as handled. False is left for unknown
// ids and for cables without a cable manager.
bool GuiManager::perform (const InvocationInfo& info)
{
    switch (info.commandID)
    {
        case NewPresetCommand:
        case NewPresetWithoutQuestionCommand:
            NewPreset (info.commandID == NewPresetWithoutQuestionCommand);
            return true;

        case SavePresetCommand:
        case SaveIdentifiedPresetCommand:
            if (presetManager != nullptr)
            {
                // A preset that already has a location is saved directly; one without a location
                // needs the save window first.
                if (presetManager->CurrentPreset.location.isNotEmpty())
                    presetManager->SavePreset (presetManager->CurrentPreset, true, false, true);
                else
                    presetManager->ShowSavePresetWindow();
            }
            return true;

        case UndoCommand:
            if (UndoOffered())
                undoManager.undo();
            return true;

        case RedoCommand:
            if (UndoOffered())
                undoManager.redo();
            return true;

        case MidiTabCommand:
        case MpeTabCommand:
        {
            // Opens the window on the tab, switches to it, or closes the window showing it.
            const int tab = info.commandID == MidiTabCommand ? 0 : 1;
            // With the window on "MPE", GetCurrentTab gives 1, so the MIDI command passes show as
            // true with tab 0 and switches. Pressed again, both are 0 and show becomes false.
            ShowTabWindow (! (HasTabWindow() && GetCurrentTab() == tab), tab, true);
            return true;
        }

        case ZoomDefaultCommand:
            // Full screen has to end first, because there the layout picks the zoom that fits the
            // screen and a chosen zoom would not hold. For the two step commands the order also
            // means that StepZoom reads the zoom after full screen has been left.
            ExitStandaloneFullScreen();
            SetZoom (1.0, true);
            return true;

        case ZoomInCommand:
            ExitStandaloneFullScreen();
            StepZoom (10);
            return true;

        case ZoomOutCommand:
            ExitStandaloneFullScreen();
            StepZoom (-10);
            return true;

        case NextPresetCommand:
        case PreviousPresetCommand:
            if (presetManager != nullptr)
                presetManager->StepPreset (info.commandID == NextPresetCommand ? 1 : -1);
            return true;

        case KeyboardCommand:
            ShowQwertyKeyboard (! IsKeyboardShowing());
            return true;

        case CablesCommand:
            if (auto* cables = core.GetCableMgr())
            {
                // The toolbar is refreshed after the switch, so that its items are updated from
                // the new state and not the old one.
                cables->SetShowCables (! cables->IsShowingCables());
                toolbar.UpdateItems();
                return true;
            }
            return false;

        case MidiPanicCommand:
            if (core.Module != nullptr)
                core.Module->HandleEvent (nullptr, ModuleEvent::MidiPanic, 0.0, 0, 0, 0, nullptr);
            return true;

        default:
            return false;
    }
}

void GuiManager::StepZoom (int percentagePoints)
{
    // From the current zoom taken to the nearest whole per cent, no further than 50 % or 150 %.
    int percent = (int) (GetZoom() * 100.0 + 0.5) + percentagePoints;
    // At a zoom of 1.45 a step in gives 145 + 10 = 155, held at 150; at 0.55 a step out gives 45,
    // held at 50. Working in whole per cents keeps rounding errors from adding up over many steps.
    percent = percentagePoints > 0 ? juce::jmin (percent, 150) : juce::jmax (percent, 50);
    SetZoom (percent / 100.0, true);
}

void GuiManager::NewPreset (bool withoutQuestion)
{
    // withoutQuestion comes from the command with Shift. An unmodified preset is replaced without
    // asking, as there is nothing to lose.
    if (dirty && ! withoutQuestion && PSPrefs::GetInstance()->bAskToSave)
    {
        // The call does not wait for the user: this method returns with the preset untouched, and
        // the answer arrives in OnDialogResult under "newDoc".
        messageDialog->AskYesNoCancel ("newDoc", TRANS ("Save Your Changes?"),
                                       TRANS ("Would you like to save your changes before proceeding?"), {}, {}, {}, {});
        return;
    }
    if (presetManager != nullptr)
        presetManager->NewPreset();
    // Comes after the reset, so that whatever the reset did to the flag is overruled. The undo
    // history sends its change message later; the second argument keeps that message from marking
    // the fresh preset as modified.
    SetDirty (false, true);
}
