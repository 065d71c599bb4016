/*
 * Showing, clicking and closing a frame lead to one pass, ArrangeDialogs, which rebuilds the
 * stacking of a single editor root from two newest-first lists. Register and Unregister drop
 * entries of deleted frames, update the list, run the pass unless dimming is off for that root,
 * and announce modal frames last. The lists hold safe pointers and own no frame, while each
 * backdrop belongs to its root's entry in editors. Because the pass moves modal frames onto the
 * backdrop, a frame's editor is looked up through FindBoundary rather than taken from its direct
 * parent. Nothing here locks, so calls belong on the message thread.
 */
#include "SafeDialogManager.h"
#include "SafeBackground.h"
#include "SafeDialog.h"

namespace
{
    SafeDialogManager* instance = nullptr;
    // Counts AddUser calls only; GetInstance makes the registry without taking a reference.
    int userCount = 0;

    const juce::String showingModalDialog ("Showing_Modal_Dialog");
    const juce::String closingModalDialog ("Closing Modal Dialog");

    // Makes the child a visible child of the parent in front of its siblings. Moving it
    // to the front in place, rather than taking it out and adding it again, keeps the
    // keyboard focus of a text field inside.
    void PutOnTop (juce::Component& parent, juce::Component& child)
    {
        parent.addAndMakeVisible (child);
        child.toFront (false);
    }

    int IndexOf (const juce::Array<juce::Component::SafePointer<SafeDialog>>& stack, const SafeDialog* frame)
    {
        for (int i = 0; i < stack.size(); ++i)
            if (stack.getReference (i).getComponent() == frame)
                return i;
        return -1;
    }
}

SafeDialogManager::SafeDialogManager() = default;
// Defined here because destroying the editors vector deletes SafeBackground objects, and the
// header only forward-declares that class.
SafeDialogManager::~SafeDialogManager() = default;

SafeDialogManager* SafeDialogManager::GetInstance()
{
    if (instance == nullptr)
        instance = new SafeDialogManager();
    return instance;
}

void SafeDialogManager::AddUser()
{
    GetInstance();
    ++userCount;
}

void SafeDialogManager::ReleaseUser()
{
    // The test reads the count before the decrement: from 2 it falls to 1 and the registry stays,
    // from 1 the registry goes. A surplus release at 0 also lands here, and the reset keeps the
    // count from staying negative.
    if (userCount-- <= 1)
    {
        userCount = 0;
        delete instance;
        instance = nullptr;
    }
}

void SafeDialogManager::Register (SafeDialog* frame)
{
    if (frame == nullptr)
        return;

    PruneDeletedFrames();
    auto& stack = frame->IsModal() ? modalDialogs : nonModalDialogs;
    const int index = IndexOf (stack, frame);
    const bool known = index >= 0;
    if (known)
        stack.remove (index);
    // A known frame was taken out above, so this moves it to index 0 without listing it twice.
    stack.insert (0, frame);

    auto* parent = frame->getParentComponent();
    if (IsDimmingEnabled (SafeDialog::FindBoundary (parent)))
    {
        // A click on a modal frame already on its backdrop changes nothing but is
        // announced; a modal frame shown again over its host goes back onto the backdrop.
        if (known && frame->IsModal() && IsOnItsBackdrop (*frame))
        {
            sendActionMessage (showingModalDialog);
            return;
        }
        ArrangeDialogs (parent);
    }

    if (frame->IsModal())
        sendActionMessage (showingModalDialog);
}

void SafeDialogManager::Unregister (SafeDialog* frame)
{
    if (frame == nullptr)
        return;

    PruneDeletedFrames();
    auto& stack = frame->IsModal() ? modalDialogs : nonModalDialogs;
    if (const int index = IndexOf (stack, frame); index >= 0)
        stack.remove (index);

    // The editor is found through the frame's parent, so the frame must still be attached when it
    // unregisters. A detached frame just leaves its list, and a modal one is still announced.
    if (auto* parent = frame->getParentComponent())
        if (IsDimmingEnabled (SafeDialog::FindBoundary (parent)))
            ArrangeDialogs (parent);

    if (frame->IsModal())
        sendActionMessage (closingModalDialog);
}

void SafeDialogManager::ArrangeDialogs (juce::Component* component)
{
    if (component == nullptr)
        return;

    auto* root = SafeDialog::FindBoundary (component);
    // The lambda below dereferences the list entries unchecked, so deleted frames have to be gone
    // first.
    PruneDeletedFrames();

    // Only the frames shown in this editor, newest first.
    auto framesOfThisEditor = [root] (const juce::Array<juce::Component::SafePointer<SafeDialog>>& stack)
    {
        juce::Array<SafeDialog*> frames;
        for (const auto& frame : stack)
            if (auto* parent = frame->getParentComponent())
                if (SafeDialog::FindBoundary (parent) == root)
                    frames.add (frame.getComponent());
        return frames;
    };
    const auto modal = framesOfThisEditor (modalDialogs);
    const auto nonModal = framesOfThisEditor (nonModalDialogs);

    // This reference points into the editors vector, so it holds only until DimmingFor next adds
    // or erases an entry.
    auto& dimming = DimmingFor (*root);
    if (! modal.isEmpty())
    {
        if (dimming.background == nullptr)
        {
            dimming.background = std::make_unique<SafeBackground>();
            dimming.background->alpha = backgroundAlpha;
            dimming.background->repaint();
        }
        PutOnTop (*root, *dimming.background);
        dimming.background->setSize (root->getWidth(), root->getHeight());
    }
    else if (dimming.background != nullptr)
    {
        if (auto* parent = dimming.background->getParentComponent())
            parent->removeChildComponent (dimming.background.get());
    }

    for (int i = nonModal.size(); --i >= 0;)
    {
        auto* frame = nonModal.getUnchecked (i);
        frame->setVisible (modal.isEmpty());
        if (modal.isEmpty())
            PutOnTop (*frame->getParentComponent(), *frame);
    }

    // Runs from oldest to newest because each frame is put on top of the previous one. With C
    // newest, the list C, B, A is placed as A, B, C, leaving C in front and, at index 0, the only
    // one enabled.
    for (int i = modal.size(); --i >= 0;)
    {
        auto* frame = modal.getUnchecked (i);
        frame->setEnabled (i == 0);
        PutOnTop (*dimming.background, *frame);
    }
}

void SafeDialogManager::SetBackgroundSize (juce::Component& editorRoot, int width, int height)
{
    for (auto& editor : editors)
        if (editor.root.getComponent() == &editorRoot && editor.background != nullptr)
            editor.background->setSize (width, height);
}

void SafeDialogManager::DisableDimming (juce::Component& editorRoot)
{
    // DimmingFor creates the entry if the root has none, so the switch is remembered even for an
    // editor that has not shown a dialog.
    DimmingFor (editorRoot).dimmingEnabled = false;
}

bool SafeDialogManager::IsDimmingEnabled (const juce::Component* editorRoot) const
{
    if (editorRoot != nullptr)
        for (const auto& editor : editors)
            if (editor.root.getComponent() == editorRoot)
                return editor.dimmingEnabled;
    // A null root, or one without an entry, counts as dimmed.
    return true;
}

SafeDialogManager::EditorDimming& SafeDialogManager::DimmingFor (juce::Component& editorRoot)
{
    // An editor root that is gone takes its backdrop with it.
    editors.erase (std::remove_if (editors.begin(), editors.end(),
                                   [] (const EditorDimming& editor) { return editor.root == nullptr; }),
                   editors.end());

    for (auto& editor : editors)
        if (editor.root.getComponent() == &editorRoot)
            return editor;

    editors.push_back ({ &editorRoot, nullptr, true });
    return editors.back();
}

bool SafeDialogManager::IsOnItsBackdrop (SafeDialog& frame) const
{
    return dynamic_cast<SafeBackground*> (frame.getParentComponent()) != nullptr;
}

void SafeDialogManager::PruneDeletedFrames()
{
    modalDialogs.removeIf ([] (const juce::Component::SafePointer<SafeDialog>& frame) { return frame == nullptr; });
    nonModalDialogs.removeIf ([] (const juce::Component::SafePointer<SafeDialog>& frame) { return frame == nullptr; });
}

int SafeDialogManager::GetNumModalDialogs() const
{
    // Being const, this cannot prune, so it skips the entries of deleted frames instead.
    int count = 0;
    for (const auto& frame : modalDialogs)
        if (frame != nullptr)
            ++count;
    return count;
}
