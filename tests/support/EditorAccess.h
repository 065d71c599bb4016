// The editor parts of a processor the module fixture built: its editor root, the module
// panel on it, and its editor window opened as a host opens it.
#pragma once

#include <memory>
#include "core/PSCore.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "core/processor/PspluginAudioProcessorEditor.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

inline GuiManager& GuiOf (PspluginAudioProcessor& processor) { return *processor.GetCore()->Gui; }

inline PSContainer& PanelOf (PspluginAudioProcessor& processor) { return GuiOf (processor).GetContainer(); }

// Closes an editor as a host does: the processor is told before the editor goes.
struct EditorCloser
{
    void operator() (juce::AudioProcessorEditor* editor) const
    {
        if (editor == nullptr)
            return;
        editor->processor.editorBeingDeleted (editor);
        delete editor;
    }
};

using OpenedEditor = std::unique_ptr<PspluginAudioProcessorEditor, EditorCloser>;

inline OpenedEditor OpenEditor (PspluginAudioProcessor& processor)
{
    return OpenedEditor (static_cast<PspluginAudioProcessorEditor*> (processor.createEditorIfNeeded()));
}

// The editor opened as above, shown in a window of its own on the desktop.
inline OpenedEditor OpenEditorOnDesktop (PspluginAudioProcessor& processor, int windowStyleFlags = 0)
{
    auto editor = OpenEditor (processor);
    editor->setVisible (true);
    editor->addToDesktop (windowStyleFlags);
    return editor;
}
