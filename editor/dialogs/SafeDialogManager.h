// The process's one registry of the dialog frames on show, shared by every editor. It keeps
// the frames in two stacks, modal and non-modal, newest first, and decides their stacking
// inside each editor: while an editor shows a modal frame, a grey backdrop covers that
// editor, its modal frames lie on the backdrop with only the newest enabled, and its
// non-modal frames are hidden. Every show, click and close of a modal frame is announced
// to the editors as "Showing_Modal_Dialog" or "Closing Modal Dialog".
//
// Each editor root has its own backdrop and its own dimming switch: an editor that shuts
// down stops the rearranging for itself only, so the other editors of the process keep
// their modal dialogs dimmed and on top.
#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

class SafeBackground;
class SafeDialog;

class SafeDialogManager : public juce::ActionBroadcaster
{
public:
    SafeDialogManager();
    ~SafeDialogManager() override;

    // The registry, made when absent.
    static SafeDialogManager* GetInstance();
    // Each editor root takes one reference while it lives; the last release deletes the
    // registry.
    static void AddUser();
    static void ReleaseUser();

    // A frame shown, or clicked, brought to the front of its kind.
    void Register (SafeDialog* frame);
    void Unregister (SafeDialog* frame);
    // The stacking and dimming pass over the editor root of the component.
    void ArrangeDialogs (juce::Component* component);
    // The editor root's layout gives its backdrop the root's new size.
    void SetBackgroundSize (juce::Component& editorRoot, int width, int height);
    // From the shut-down of that editor root on, its frames still register, unregister
    // and broadcast, but nothing over it is rearranged any more.
    void DisableDimming (juce::Component& editorRoot);
    bool IsDimmingEnabled (const juce::Component* editorRoot) const;

    // Modal frames on show in any editor.
    int GetNumModalDialogs() const;

    // The opacity backdrops are made with.
    float backgroundAlpha = 0.6f;

private:
    struct EditorDimming
    {
        juce::Component::SafePointer<juce::Component> root;
        std::unique_ptr<SafeBackground> background;
        bool dimmingEnabled = true;
    };

    EditorDimming& DimmingFor (juce::Component& editorRoot);
    bool IsOnItsBackdrop (SafeDialog& frame) const;
    void PruneDeletedFrames();

    juce::Array<juce::Component::SafePointer<SafeDialog>> nonModalDialogs;
    juce::Array<juce::Component::SafePointer<SafeDialog>> modalDialogs;
    std::vector<EditorDimming> editors;

    JUCE_DECLARE_NON_COPYABLE (SafeDialogManager)
};
