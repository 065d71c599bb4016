// The host object's application services: what the module asks of the shell around its
// panel (backdrop, about box, undo steps, messages, zoom, toolbar, timers, queries, file
// choosers, work on the message thread, popup menus, the property store, settings pages).
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/logging/Log.h"
#include "core/host/ModuleFileChooser.h"
#include "core/host/ModulePrefPages.h"
#include "core/host/ModuleText.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/host/PopupMenuMarkup.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "core/host/StandaloneWindowOptions.h"
#include "controls/undo/ModuleUndo.h"
#include "controls/PSComponent.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "editor/toolbar/PSToolbarItemFactory.h"
#include "midi/mpe/MPEManager.h"
#include "presets/database/PresetDB.h"
#include "presets/PresetManager.h"
#include "presets/browser/SavePresetWindow.h"
#include <cmath>
#include <cstring>

using HostLookup::CoreOf;
using HostLookup::PanelOf;
using HostLookup::FindControl;
using HostLookup::OnMessageThread;

namespace
{
    // Presets are reached through the editor, so without one this is null and the preset calls
    // below answer false.
    PresetManager* PresetsOf (void* owner)
    {
        auto& core = CoreOf (owner);
        return core.Gui != nullptr ? core.Gui->FindPresetManager() : nullptr;
    }

    // The dialogs of slots 11, 21 and 261 stay away while a file chooser of the module is
    // open and off the message thread.
    GuiManager* DialogRoot (void* owner)
    {
        auto* gui = CoreOf (owner).Gui.get();
        // Callers take null as "do nothing": a dialog asked for at the wrong moment is dropped,
        // not queued.
        if (gui == nullptr || ! OnMessageThread() || gui->FileChooserOpen)
            return nullptr;
        return gui;
    }

    // Room the module gives for a path: 2046 bytes of text and the terminator.
    constexpr size_t ResultCapacity = 2047;

    // UTF-8 cut to fit, never inside a character, and NUL-terminated.
    void CopyToModule (const juce::String& text, char* destination)
    {
        const auto utf8 = text.toUTF8();
        size_t length = std::strlen (utf8.getAddress());
        if (length > ResultCapacity - 1)
        {
            // Starting at 2046, the cut steps back while the first byte left out is a UTF-8
            // continuation byte (10xxxxxx). If a three-byte character begins at byte 2045, byte
            // 2046 is its second byte, so the length drops to 2045 and the whole character is left
            // out.
            length = ResultCapacity - 1;
            while (length > 0 && (static_cast<unsigned char> (utf8.getAddress()[length]) & 0xc0) == 0x80)
                --length;
        }
        // The destination is not checked here: callers rule out null, and the module must provide
        // the full ResultCapacity bytes.
        std::memcpy (destination, utf8.getAddress(), length);
        destination[length] = '\0';
    }

    // A name the store can hold; the empty name is none.
    bool IsPropertyName (const juce::String& name) { return name.isNotEmpty(); }

    bool RunFileChooser (void* owner, bool save, const char* title, const char* initialPath,
                         const char* patterns, char* result)
    {
        // Both conditions are tested before the window opens, so the user is not asked for a file
        // whose path could not be returned.
        if (! OnMessageThread() || result == nullptr)
            return false;

        // The chooser blocks while messages are still handled, so the editor can be closed
        // meanwhile. The safe pointer shows afterwards whether it still exists.
        juce::Component::SafePointer<GuiManager> gui (CoreOf (owner).Gui.get());
        ModuleFileChooser::Request request;
        request.save = save;
        request.title = TextFromModule (title);
        request.patterns = TextFromModule (patterns);
        const auto initial = TextFromModule (initialPath);
        // The absolute path test comes first because juce::File expects a full path. A relative
        // name such as "Samples" is ignored, and the chooser opens without a starting place.
        if (juce::File::isAbsolutePath (initial) && juce::File (initial).exists())
            request.initialFileOrFolder = juce::File (initial);

        if (gui != nullptr)
            gui->FileChooserOpen = true;
        // While this blocks, FileChooserOpen makes DialogRoot refuse the module's other dialogs.
        // The flag has to be cleared before the early returns below, or those dialogs would stay
        // shut out after a cancel.
        const auto chosen = ModuleFileChooser::Run (request);
        if (gui != nullptr)
            gui->FileChooserOpen = false;

        if (! chosen.has_value())
            return false;
        const auto path = chosen->getFullPathName();
        // A file to open must exist; a file to save may be new. On each false return the module's
        // result buffer is left untouched.
        if (path.isEmpty() || (! save && ! chosen->exists()))
            return false;

        CopyToModule (path, result);
        return true;
    }
}

//==============================================================================
void PSHost::SetBackgroundImage (const char* resourceName)
{
    auto* panel = PanelOf (Owner);
    if (panel == nullptr)
        return;
    const auto id = panel->FindResourceID (TextFromModule (resourceName), "module");
    // An all-zero id means the name was not found; the current backdrop then stays.
    if (! id.IsZero())
        panel->UpdateSkin (id);
}

void PSHost::ShowAboutBox()
{
    if (auto* gui = CoreOf (Owner).Gui.get())
        gui->ShowAboutBox();
}

void PSHost::ReservedSlot7() {}

bool PSHost::AddUndoData (const char* actionId, const char* actionName, const void* undoData, int undoSize,
                          const void* redoData, int redoSize)
{
    auto& core = CoreOf (Owner);
    if (core.Gui == nullptr)
        return false;
    auto& undoManager = core.Gui->GetUndoManager();
    // A new transaction makes each call an undo step of its own, instead of joining the step
    // before it.
    undoManager.beginNewTransaction (TextFromModule (actionName));
    // The undo manager takes ownership of the action and performs it at once, so the redo side
    // runs during this call. During an undo or redo JUCE refuses new actions and returns false;
    // the module can ask for that state with Query type 2.
    return undoManager.perform (new ModuleUndo (core, actionId, undoData, undoSize, redoData, redoSize));
}

bool PSHost::AddUndoValue (const char* actionId, const char* actionName, double undoValue, double redoValue)
{
    auto& core = CoreOf (Owner);
    if (core.Gui == nullptr)
        return false;
    auto& undoManager = core.Gui->GetUndoManager();
    undoManager.beginNewTransaction (TextFromModule (actionName));
    // Takes the same path as AddUndoData, with one number for each direction in place of a block
    // of bytes.
    return undoManager.perform (new ModuleUndo (core, actionId, undoValue, redoValue));
}

void PSHost::SetMPEValue (int dimension, int channel, double bipolarValue, double unipolarValue, bool force)
{
    if (auto* mpe = CoreOf (Owner).MPE.get())
        mpe->ApplyMPEValue (dimension, channel, bipolarValue, unipolarValue, force);
}

void PSHost::ShowMessage (int icon, const char* title, const char* message)
{
    // Shares the editor's ShowMessage with AskQuestion, which passes a tag and sets the flag
    // before it; a plain message carries neither.
    if (auto* gui = DialogRoot (Owner))
        gui->ShowMessage ("ModuleMessage", TextFromModule (title), TextFromModule (message), icon, false, {}, false, {});
}

void PSHost::ZoomToControl (int handle, double zoom)
{
    auto& core = CoreOf (Owner);
    auto* panel = PanelOf (Owner);
    if (panel == nullptr)
        return;

    // The browser closes while the view moves and opens again over the new view.
    struct BrowserReopener
    {
        PSToolbar* toolbar = nullptr;
        // A destructor does the reopening so that it happens on each way out, including the early
        // returns for an unknown control or a bad zoom. A null toolbar means the list was not
        // showing.
        ~BrowserReopener()
        {
            if (toolbar != nullptr)
                toolbar->ShowPresetBrowser (true);
        }
    } reopener;
    if (auto* presets = PresetsOf (Owner); presets != nullptr && presets->IsPresetDropListShowing())
    {
        presets->HidePresetDropList();
        // The editor exists here, because PresetsOf gives a manager only through it.
        reopener.toolbar = &core.Gui->GetToolbar();
    }

    // Handle 0 or a zoom of exactly 1.0 is the way back to the normal view: the zoom viewport is
    // hidden and the panel's transform is reset to identity.
    if (handle == 0 || zoom == 1.0)
    {
        core.Gui->ShowZoomViewport (false);
        panel->setTransform ({});
        return;
    }

    const auto found = FindControl (Owner, handle);
    auto* control = found.get();
    auto* component = control != nullptr ? control->GetComponent() : nullptr;
    // Written as a negated comparison so that NaN is refused along with zero and negative zooms;
    // infinity needs the separate test. The zoom is a divisor below.
    if (component == nullptr || ! (zoom > 0.0) || ! std::isfinite (zoom))
        return;

    // The control's area in the panel's own unscaled coordinates, however deeply the control is
    // nested.
    const auto bounds = panel->getLocalArea (component, component->getLocalBounds());
    // The margin centres the control. A panel 800 wide at zoom 2 shows 400 units; a control 100
    // wide leaves 150 on each side. With the control at x = 300, the view scrolls to (300 - 150) *
    // 2 = 300. A control larger than the view gives a negative margin and is still centred.
    const int marginX = (int) ((panel->getWidth() / zoom - bounds.getWidth()) * 0.5);
    const int marginY = (int) ((panel->getHeight() / zoom - bounds.getHeight()) * 0.5);

    // Must be read before SetScale below, which would make the comparison true for each move.
    const bool alreadyAtZoom = panel->GetScale() == zoom;
    core.Gui->ShowZoomViewport (true);
    panel->SetScale (zoom);

    // A second move at the same zoom glides; a new zoom jumps.
    core.Gui->ScrollViewportTo ((int) ((bounds.getX() - marginX) * zoom), (int) ((bounds.getY() - marginY) * zoom),
                                alreadyAtZoom);
}

void PSHost::AddControlToToolbar (int handle)
{
    auto& core = CoreOf (Owner);
    const auto found = FindControl (Owner, handle);
    auto* control = found.get();
    // An unknown handle and a control without a component end the same way: nothing changes.
    if (control == nullptr || control->GetComponent() == nullptr)
        return;

    // Without an editor root the control stays where it is.
    if (core.Gui == nullptr)
        return;
    control->SetPlacedInToolbar (true);
    control->GetComponent()->setVisible (true);
    core.Gui->GetToolbar().AddModuleComponent (control->GetComponent());
}

const char* PSHost::GetProductName()
{
    // A string literal: the module may read it but must not free or change it.
    return "Zentha";
}

void PSHost::StartTimer (int timerId, int intervalMs)
{
    // Timer 0 alone is logged, and before the timers are looked up, so the entry records the
    // request rather than a timer that runs.
    if (timerId == 0)
        LogText ("Starting GUI timer (" + juce::String (intervalMs) + " ms).");
    if (auto* timers = CoreOf (Owner).Timers.get())
        timers->startTimer (timerId, intervalMs);
}

void PSHost::StopTimer (int timerId)
{
    if (timerId == 0)
        LogText ("Stopping GUI timer.");
    if (auto* timers = CoreOf (Owner).Timers.get())
        timers->stopTimer (timerId);
}

bool PSHost::IsTimerRunning (int timerId)
{
    auto* timers = CoreOf (Owner).Timers.get();
    // Without a timer object the answer is false, the same as for a stopped timer.
    return timers != nullptr && timers->isTimerRunning (timerId);
}

bool PSHost::Query (int type, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                    void* argument, intptr_t, intptr_t, char* buffer)
{
    auto& core = CoreOf (Owner);
    // The result is no general success flag. Types 3 and 5 do their work and return false, type 4
    // returns true even without a buffer, and types 2 and 6 return the answer itself. An unknown
    // type returns false and writes nothing.
    switch (type)
    {
        case 2:
            return core.Gui != nullptr && core.Gui->GetUndoManager().isPerformingUndoRedo();

        case 3:
            // Read as UTF-8, unlike the text that goes through TextFromModule. A null argument
            // logs an empty line.
            LogText (juce::String::fromUTF8 (argument != nullptr ? static_cast<const char*> (argument) : ""));
            return false;

        case 4:
            // The folder ends in a separator, so the module can append a file name directly. The
            // buffer needs the same room as a chooser's result.
            if (buffer != nullptr)
                CopyToModule (PSPrefs::GetInstance()->GetProductDataPath ({}, false)
                                  + juce::File::getSeparatorString(), buffer);
            return true;

        case 5:
            // The argument must point to an int, which receives JUCE's raw modifier flags.
            if (argument != nullptr)
                *static_cast<int*> (argument) = juce::ModifierKeys::currentModifiers.getRawFlags();
            return false;

        case 6:
            return core.Processor != nullptr
                   && core.Processor->wrapperType == juce::AudioProcessor::wrapperType_Standalone;

        case 7:
            if (argument != nullptr)
                *static_cast<int*> (argument) = PSComponent::LastMouseSourceIndex.load();
            return true;

        default:
            return false;
    }
}

bool PSHost::ChooseFileToOpen (const char* title, const char* initialPath, const char* patterns, char* result)
{
    // The false asks for an existing file; ChooseFileToSave runs the same code with true and
    // accepts a new name.
    return RunFileChooser (Owner, false, title, initialPath, patterns, result);
}

bool PSHost::ChooseFileToSave (const char* title, const char* initialPath, const char* patterns, char* result)
{
    return RunFileChooser (Owner, true, title, initialPath, patterns, result);
}

void PSHost::AskText (const char* tag, int icon, const char* title, const char* message, const char* initialText)
{
    // The answer is not returned here: the call hands the tag to the editor along with the
    // question.
    if (auto* gui = DialogRoot (Owner))
        gui->AskForText ("ModuleText", icon, TextFromModule (title), TextFromModule (message),
                         TextFromModule (initialText), TextFromModule (tag));
}

void* PSHost::CallOnMessageThread (void* (*function) (void*), void* data)
{
    if (function == nullptr)
        return nullptr;

    // Asking without creating avoids bringing a message manager to life on whichever thread the
    // module calls from.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    // Null here looks the same to the module as a function that returned null.
    if (messageManager == nullptr)
        return nullptr;

    // A caller that holds the message manager's lock stands in for the message thread,
    // which is waiting for that lock and could never run a posted call.
    if (messageManager->isThisTheMessageThread() || messageManager->currentThreadHasLockedMessageManager())
        return function (data);

    // Blocks until the message thread has run the function, then returns its result. A caller must
    // not hold a lock the message thread may be waiting for, such as the audio lock, or both would
    // wait forever.
    return messageManager->callFunctionOnMessageThread (function, data);
}

void PSHost::AddStringToList (const char* text)
{
    // Without an editor the text is dropped, not kept for a later one.
    if (auto* gui = CoreOf (Owner).Gui.get())
        gui->ModuleFileExtensions.add (TextFromModule (text));
}

bool PSHost::HasPresetCategory (const char* name)
{
    auto* presets = PresetsOf (Owner);
    return presets != nullptr && presets->GetCategoryNames().contains (TextFromModule (name), true);
}

bool PSHost::SavePreset (const char* name, const char* category)
{
    auto* presets = PresetsOf (Owner);
    if (presets == nullptr)
        return false;

    PresetInfo preset;
    // The module chooses category and name, but the collection is fixed to the user's own.
    preset.collection = PresetDB::UserPresetsCollection;
    preset.category = TextFromModule (category);
    preset.name = TextFromModule (name);
    // The module's names become folder and file names: the same rules as the save window's.
    if (const auto problem = SavePresetWindow::CheckNames (preset.collection, preset.category, preset.name); problem.isNotEmpty())
    {
        // The reason goes to the log alone; the module sees the same false as for a missing editor
        // or a failed save.
        LogText ("The module's preset was not saved: " + problem);
        return false;
    }
    preset.displayName = preset.name;
    // Each save makes a new id, even when a preset of that name already exists.
    preset.presetID = PresetInfo::NewPresetID();
    preset.presetType = PresetInfo::InstrumentPreset;
    // The path is built from the names, so it must come after they have passed CheckNames.
    preset.location = presets->GetPresetFilePath (preset.collection, preset.category, preset.name, true);
    return presets->SavePreset (preset, true, true);
}

//==============================================================================
int PSHost::ShowPopupMenu (const char** items, int count, int tickedIndex, int handle)
{
    auto* panel = PanelOf (Owner);
    // The menu needs the message thread and a panel; -1 tells the module that no menu was shown.
    if (! OnMessageThread() || panel == nullptr)
        return -1;

    const auto found = FindControl (Owner, handle);
    auto* control = found.get();
    // An unknown handle does not stop the menu: it is shown with no component to refer to.
    return ShowModulePopupMenu (*panel, items, count, tickedIndex, control != nullptr ? control->GetComponent() : nullptr);
}

void PSHost::AskQuestion (const char* tag, const char* title, const char* message)
{
    // The tag goes to the editor with the question; this call returns no answer.
    if (auto* gui = DialogRoot (Owner))
        gui->ShowMessage ("ModuleQuestion", TextFromModule (title), TextFromModule (message), 1, true,
                          TextFromModule (tag), false, {});
}

bool PSHost::HasProperty (const char* name)
{
    auto* panel = PanelOf (Owner);
    const auto key = TextFromModule (name);
    // A null name has become the empty string by now, so the name test refuses both.
    return panel != nullptr && IsPropertyName (key) && panel->HasPluginProperty (key);
}

bool PSHost::RemoveProperty (const char* name)
{
    auto* panel = PanelOf (Owner);
    const auto key = TextFromModule (name);
    return panel != nullptr && IsPropertyName (key) && panel->RemovePluginProperty (key);
}

juce::var PSHost::GetProperty (const char* name)
{
    auto* panel = PanelOf (Owner);
    const auto key = TextFromModule (name);
    // A void value comes back for a missing panel or an empty name, so it does not prove that the
    // store was asked.
    if (panel == nullptr || ! IsPropertyName (key))
        return {};
    return panel->GetPluginProperty (key);
}

int PSHost::GetPropertyDataSize (const char* name)
{
    auto* panel = PanelOf (Owner);
    const auto key = TextFromModule (name);
    // Zero also stands for a missing panel or an empty name.
    if (panel == nullptr || ! IsPropertyName (key))
        return 0;
    return panel->GetPluginPropertyDataSize (key);
}

bool PSHost::GetPropertyData (const char* name, void* destination)
{
    auto* panel = PanelOf (Owner);
    const auto key = TextFromModule (name);
    // No capacity is passed in, so the destination must already have room for the whole block;
    // GetPropertyDataSize reports its size.
    if (panel == nullptr || destination == nullptr || ! IsPropertyName (key))
        return false;

    // One copy of the value, so that the size and the bytes agree even if another
    // instance's change is reloaded meanwhile.
    const auto value = panel->GetPluginProperty (key);
    const auto* block = value.getBinaryData();
    // A value that is not binary, such as a number or a string, has no block and counts as a
    // failure.
    if (block == nullptr)
        return false;
    // An empty block is a success with nothing to copy; its data pointer may be null, which memcpy
    // must not be given.
    if (block->getSize() > 0)
        std::memcpy (destination, block->getData(), block->getSize());
    return true;
}

void PSHost::SetPropertyData (const char* name, const void* data, int size)
{
    auto* panel = PanelOf (Owner);
    const auto key = TextFromModule (name);
    if (panel != nullptr && IsPropertyName (key))
        panel->SetPluginPropertyData (key, data, size);
}

void PSHost::SetProperty (const char* name, const juce::var* value)
{
    auto* panel = PanelOf (Owner);
    const auto key = TextFromModule (name);
    // A null value stores a void one under the name; taking the entry out is the work of
    // RemoveProperty.
    if (panel != nullptr && IsPropertyName (key))
        panel->SetPluginProperty (key, value != nullptr ? *value : juce::var());
}

void PSHost::AddPrefPage (PrefPage* page)
{
    // Only the pointer is stored, so the module must take the page out with RemovePrefPage before
    // deleting it.
    CoreOf (Owner).PrefPages.Add (page);
}

void PSHost::SetPrefPagesFirst (bool first)
{
    CoreOf (Owner).PrefPages.PagesFirst = first;
}

void PSHost::RemovePrefPage (PrefPage* page)
{
    // Passes through OnRemoved, so a settings window that listens can let go of the page before
    // this call returns.
    CoreOf (Owner).PrefPages.Remove (page);
}

void PSHost::SetStandaloneMaximiseButton (bool on)
{
    auto& core = CoreOf (Owner);
    // In a plug-in the window belongs to the host program, so the request is ignored.
    if (core.Processor == nullptr || core.Processor->wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    // The wish is stored before the editor is checked, so it is kept even when there is no window
    // to change yet.
    StandaloneWindowOptions::MaximiseButton = on;
    if (core.Gui == nullptr || ! OnMessageThread())
        return;
    if (auto* window = core.Gui->findParentComponentOfClass<juce::DocumentWindow>())
    {
        // Switched off, the window keeps minimise and close. The last argument places the buttons
        // on the right of a title bar that JUCE draws.
        window->setTitleBarButtonsRequired (on ? juce::DocumentWindow::allButtons
                                               : juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                                            false);
        // The system's title bar, which the program's window uses, takes new buttons only
        // when the window is put on the desktop anew.
        if (window->isUsingNativeTitleBar() && window->isOnDesktop())
            window->addToDesktop();
    }
}
