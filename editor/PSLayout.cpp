/*
 * Places the listed controls on the panel and fits the panel and editor to the layout's size. On
 * the message thread Apply does this directly; from another thread it posts a message to itself
 * and actionListenerCallback does the work. In an AAX plug-in both paths then post a second
 * message, which places the controls again without resizing. The entries are plain pointers the
 * layout does not own, so a control must leave through RemoveControl before it is deleted, as
 * PSContainer::UnregisterComponent sees to.
 */
#include "PSLayout.h"
#include "GuiManager.h"
#include "PSContainer.h"
#include "controls/PSComponent.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "core/host/ModuleText.h"
#include "core/processor/PspluginAudioProcessor.h"
#include <algorithm>

PSLayout::PSLayout (PSCore& owner) : core (owner)
{
    // The layout listens to itself: an ActionBroadcaster delivers its messages later on the
    // message thread, which is how work crosses over from other threads.
    addActionListener (this);
}

PSLayout::~PSLayout()
{
    removeActionListener (this);
}

void PSLayout::AddControl (PSComponent* control, int x, int y)
{
    if (control == nullptr || Contains (control) || control->IsInComponentContainer())
        return;
    entries.push_back ({ control, x, y, control->GetHandle() });
}

bool PSLayout::AddControlByHandle (int handle, int x, int y)
{
    auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr;
    if (panel == nullptr)
        return false;
    const auto control = panel->FindComponentByHandle (handle);
    if (control.get() == nullptr)
        return false;
    AddControl (control.get(), x, y);
    // True means the control was found; AddControl may still have refused it.
    return true;
}

void PSLayout::RemoveControl (PSComponent* control)
{
    // One match is enough, since AddControl never lists a control twice.
    const auto found = std::find_if (entries.begin(), entries.end(), [control] (const Entry& e) { return e.control == control; });
    if (found != entries.end())
        entries.erase (found);
}

bool PSLayout::Contains (const PSComponent* control) const
{
    return std::any_of (entries.begin(), entries.end(), [control] (const Entry& e) { return e.control == control; });
}

std::optional<juce::Point<int>> PSLayout::GetPosition (const PSComponent* control) const
{
    for (const auto& entry : entries)
        if (entry.control == control)
            return juce::Point<int> (entry.x, entry.y);
    return std::nullopt;
}

void PSLayout::PlaceControls (bool force)
{
    auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr;
    if (panel == nullptr)
        return;
    // By the time the second message arrives another layout may have been selected, and this one
    // must not move the controls back.
    if (! force && (core.Host == nullptr || TextFromModule (core.Host->LayoutName) != Name))
        return;

    // Everything outside a container is hidden first, so what the loop below does not show again
    // stays hidden.
    for (auto* control : panel->GetRegisteredComponents())
        if (! control->IsInComponentContainer())
            control->SetVisibleThreadSafe (false);

    // Last to first, so that an entry can go on the way; a control moved into a container
    // since it was listed belongs to the container now.
    for (auto i = entries.size(); i-- > 0;)
    {
        const auto entry = entries[i];
        if (entry.control->IsInComponentContainer())
        {
            // Erasing shifts only the entries after i, which have been dealt with already.
            entries.erase (entries.begin() + (std::ptrdiff_t) i);
            // Memory is given back once less than half is in use: with room for 16, at 7 entries
            // but not yet at 8.
            if (entries.capacity() > 2 * entries.size())
                entries.shrink_to_fit();
            continue;
        }
        entry.control->SetPosition (entry.x, entry.y);
        entry.control->SetVisibleThreadSafe (true);
    }
}

// Needs the editor root and its panel to exist; both callers check for them first.
void PSLayout::ResizePanel()
{
    auto& panel = core.Gui->GetContainer();
    panel.ContentSize = { 0, 0, Width, Height };
    panel.SetInitialSize (Width, Height, true);
}

void PSLayout::Apply()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        sendActionMessage (UpdateControlsMessage);
        return;
    }

    auto* gui = core.Gui.get();
    if (gui == nullptr || gui->FindContainer() == nullptr)
        return;

    PlaceControls (true);
    ResizePanel();

    if (GuiManager::IsStandaloneWindowFullScreen())
    {
        if (core.Processor != nullptr)
        {
            gui->setTransform ({});
            auto* editor = core.Processor->getActiveEditor();
            if (auto* window = gui->getPeer(); editor != nullptr && window != nullptr)
            {
                const auto windowArea = window->getBounds();
                // setSize does nothing when the size is unchanged, so an editor root that already
                // fills the window has to be laid out by hand.
                if (windowArea.getWidth() == gui->getWidth() && windowArea.getHeight() == gui->getHeight())
                    gui->resized();
                editor->setSize (windowArea.getWidth(), windowArea.getHeight());
            }
        }
    }
    else
    {
        gui->PlaceStatusStrip();
    }

    if (IsAAXPlugin())
        sendActionMessage (UpdateControlsForAAXMessage);
}

void PSLayout::actionListenerCallback (const juce::String& message)
{
    if (message == UpdateControlsForAAXMessage)
    {
        PlaceControls (false);
        return;
    }
    if (message != UpdateControlsMessage)
        return;

    auto* gui = core.Gui.get();
    auto* panel = gui != nullptr ? gui->FindContainer() : nullptr;
    if (panel == nullptr)
        return;

    PlaceControls (true);
    ResizePanel();

    // The panel takes the layout's size; the editor root and the editor follow by as much.
    const auto before = panel->getLocalBounds();
    // The old size was read after ResizePanel, so only growth still outstanding is passed on. If
    // the panel is then 800 by 600 and the layout 1000 by 650, the editor root and the editor each
    // gain 200 by 50.
    panel->setSize (Width, Height);
    panel->ContentSize = panel->getLocalBounds();
    const int grownWidth = panel->getWidth() - before.getWidth();
    const int grownHeight = panel->getHeight() - before.getHeight();
    gui->setSize (gui->getWidth() + grownWidth, gui->getHeight() + grownHeight);
    if (auto* editor = core.Processor != nullptr ? core.Processor->getActiveEditor() : nullptr)
        editor->setSize (editor->getWidth() + grownWidth, editor->getHeight() + grownHeight);
    // Called directly because setSize lays nothing out when there was no growth.
    gui->resized();

    if (IsAAXPlugin())
        sendActionMessage (UpdateControlsForAAXMessage);
}

bool PSLayout::IsAAXPlugin()
{
    // For a plug-in this is the path of its own binary, not of the host application.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().endsWith ("aaxplugin");
}
