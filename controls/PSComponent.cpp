/*
 * Gives the controls of a panel their shared behaviour: skins, values passed to host and module,
 * MPE, undo, mouse forwarding and geometry. Derived controls override the virtual methods, many of
 * which do nothing here. Setters called on another thread put an update object into the
 * GuiManager's queue; the value setters can tell the module first, on the calling thread. A skin
 * goes from a name to an id through the panel, then through ReloadSkin to ApplySkin. The JUCE
 * component, the module's object, the host parameter and the core may be missing, so a pointer
 * needs its test before use.
 */
#include "PSComponent.h"
#include "ControlHold.h"
#include "controls/undo/PSComponentUndo.h"
#include <optional>
#include "ControlContextMenu.h"
#include "PSComponentContainer.h"
#include "controls/resources/ResourceManager.h"
#include "controls/resources/ResourceType.h"
#include "controls/updates/ThreadSafeTessaryComponentManager.h"
#include "controls/updates/TSUpdaters.h"
#include "core/processor/AutoParameter.h"
#include "core/host/ModuleText.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "../editor/GuiManager.h"
#include "../editor/PSContainer.h"
#include "../editor/cables/CableMgr.h"
#include "midi/mpe/MPEAssignment.h"
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mpe/MPEManager.h"

std::atomic<int> PSComponent::NextHandle { 100 };
std::atomic<int> PSComponent::LastMouseSourceIndex { 0 };

namespace
{
    // MPE change marks the shell writes into the module control: 1 changed, 2 forced.
    constexpr uint16_t MPEChanged = 1;
    constexpr uint16_t MPEForced = 2;
    // The assignment marks the first fifteen channels; the last one keeps its mark.
    constexpr int MPEChannelsMarkedByAssignment = 15;
    constexpr int MPEChannels = 16;

    bool IsStandaloneProgram()
    {
        return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
    }

    juce::Point<int> PositionIn (const juce::MouseEvent& event, juce::Component* component)
    {
        return (component != nullptr ? event.getEventRelativeTo (component) : event).getPosition();
    }
}

// Raises the counter so that a handle set from outside is not given out again: with the counter at
// 105, handle 110 moves it to 111 and handle 50 leaves it. When another thread changes the counter
// first, the failed exchange reloads next and the loop tests again.
void PSComponent::KeepHandleCounterAbove (int handle)
{
    // A counter at the cap would hand out only handles that lookups refuse.
    if (handle >= MaxHandle - 1)
        return;

    auto next = NextHandle.load();
    while (handle >= next && ! NextHandle.compare_exchange_weak (next, handle + 1))
    {
    }
}

bool PSComponent::IsMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

PSComponent::PSComponent (PSCore* owner, juce::Component* ownComponent)
    : core (owner), handle (NextHandle++), component (ownComponent)
{
    // The anchor of every weak reference exists from the start, so that updates and
    // lookups on other threads only ever copy it.
    masterReference.getSharedPointer (this);

    if (component != nullptr)
    {
        component->setWantsKeyboardFocus (false);
        component->setComponentID (juce::String (handle));
    }
}

PSComponent::~PSComponent()
{
    // The roads that delete a control end its holds first; one deleted some other way still
    // lets no hold outlive it.
    ControlHold::EndHolds (*this);

    // The MPE links go first: the audio thread reaches a control only through them.
    if (core != nullptr && core->MPE != nullptr)
        core->MPE->ForgetControl (*this);

    // Neither is deleted here, and the module's object is not called: the module may be gone.
    hostParameter = nullptr;
    moduleControl = nullptr;
    ownHostParameter.reset();
    mpeAssignment.reset();

    // The panel is a control itself but never in its own registry.
    if (auto* panel = GetContainer(); panel != nullptr && static_cast<PSComponent*> (panel) != this)
        panel->UnregisterComponent (this);

    // No async update may arrive once the object is half destroyed.
    cancelPendingUpdate();
    ControlHold::Forget (*this);
}

//==============================================================================
void PSComponent::handleAsyncUpdate() {}

void PSComponent::Destroy()
{
    UnloadSkin();
}

bool PSComponent::HasState()                                  { return false; }
void PSComponent::LoadState (const juce::ValueTree&)          {}
void PSComponent::SaveState (juce::ValueTree&)                {}

// Lists the current skin, what the derived class adds, and the skins set for themes. The control
// holds just one skin at a time, so each theme's skin is loaded into a temporary one to be asked
// for its resources; a name that leads to no skin resource is passed over.
void PSComponent::CollectResources (juce::Array<TezzResource*>& resources)
{
    skin.GetResources (resources);
    CollectExtraResources (resources);

    auto* manager = ResourceManager::GetInstance();
    if (manager == nullptr)
        return;

    for (const auto& [theme, skinName] : themeSkins)
    {
        auto* resource = manager->FindResource (GetResourceId (skinName), false);
        if (resource == nullptr || resource->GetType() != ResourceType::Skin)
            continue;

        PSSkin themeSkin;
        resource->LoadSkin (themeSkin);
        if (themeSkin.IsLoaded())
            themeSkin.GetResources (resources);
    }
}

void PSComponent::CollectExtraResources (juce::Array<TezzResource*>&) {}

void PSComponent::ApplySkin (PSSkin& newSkin)
{
    hoverIsOverlay = newSkin.GetHoverIsOverlay();
}

void PSComponent::OnSkinUnloaded() {}

// Derived pictures go before the skin they were loaded from. currentSkinName stays, which lets
// FollowVisibilityForSkin ask for the same skin again when the control is shown.
void PSComponent::UnloadSkin()
{
    OnSkinUnloaded();
    skin.Unload();
    skinLoaded = false;
}

juce::String PSComponent::GetTypeName() { return {}; }

void PSComponent::SetName (const juce::String& newName)
{
    name = newName;
    ++PSContainer::RegistryChanges;
    if (component != nullptr)
        component->setName (newName);
}

void PSComponent::SetDisplayName (const juce::String& newName)
{
    displayName = newName;
}

juce::String PSComponent::GetValueText()
{
    return moduleControl != nullptr ? TextFromModule (moduleControl->GetValueText()) : juce::String();
}

bool PSComponent::ShowsValueTooltip() { return false; }

void PSComponent::SetValue (double, bool, bool, bool) {}

// Takes the proportion as the value itself, without NormalizedToValue, and asks for no change
// message whatever the caller wanted. A control whose range is not 0 to 1 needs its own version.
void PSComponent::SetNormalizedValue (double value, bool updateControl, bool notifyModule, bool)
{
    SetValue (juce::jlimit (0.0, 1.0, value), updateControl, notifyModule, false);
}

void PSComponent::SetDoublePropertyValue (double, const juce::String&, bool, bool) {}

double PSComponent::NormalizedToValue (double normalized) { return normalized; }
double PSComponent::ValueToNormalized (double)            { return 0.0; }
double PSComponent::GetNormalizedValue()                  { return 0.0; }
double PSComponent::GetValue()                            { return 0.0; }
bool PSComponent::IsValueControl()                        { return false; }
bool PSComponent::CanEditValue()                          { return false; }
bool PSComponent::IsInRadioGroup()                        { return false; }
bool PSComponent::HasPopupMenu()                          { return true; }

void PSComponent::SetValueFromText (double value, const juce::String& text)
{
    auto* module = GetModule();
    if (! std::isfinite (value) || module == nullptr || moduleControl == nullptr)
        return;
    // The text pointer belongs to the string and is good only as long as that string lives
    // unchanged.
    module->ValueTextEntered (moduleControl, value, text.toRawUTF8());
}

void PSComponent::SetSize (int width, int height)
{
    if (component != nullptr)
        component->setBounds (component->getX(), component->getY(), width, height);
}

void PSComponent::SetPosition (int x, int y)
{
    if (component == nullptr)
        return;

    if (IsMessageThread())
        component->setBounds (x, y, component->getWidth(), component->getHeight());
    else
        QueueUpdate (std::make_unique<TSSetPosition> (this, x, y));
}

bool PSComponent::AddChild (PSComponent* child)
{
    if (child == nullptr || component == nullptr || child->component == nullptr)
        return false;
    component->addChildComponent (child->component);
    return true;
}

bool PSComponent::RemoveChild (PSComponent* child)
{
    if (child == nullptr || component == nullptr || child->component == nullptr)
        return false;
    component->removeChildComponent (child->component);
    return true;
}

double PSComponent::ValueForProportion (double proportion)
{
    return NormalizedToValue (juce::jlimit (0.0, 1.0, proportion));
}

bool PSComponent::IsDiscrete()             { return false; }
int PSComponent::GetNumSteps()             { return 0; }
bool PSComponent::IsMouseEnabled()         { return wantsMouseEvents; }
bool PSComponent::InterceptsMouseClicks()  { return IsMouseEnabled(); }

void PSComponent::NotifyHost()
{
    if (IsMessageThread())
        NotifyHostWithGesture (false);
    else
        QueueUpdate (std::make_unique<TSNotifyHost> (this));
}

void PSComponent::RepaintThreadSafe (juce::Rectangle<int> area, bool defer)
{
    if (component == nullptr)
        return;

    // The whole control is worked out when the repaint happens: its size belongs to the
    // message thread.
    if (defer || ! IsMessageThread())
    {
        QueueUpdate (std::make_unique<TSRepainter> (this, area));
        return;
    }

    // A hidden control is painted anyway when it is next shown.
    if (! component->isShowing())
        return;
    // An empty rectangle, as in RepaintThreadSafe ({}, false), stands for the whole control.
    if (area.getWidth() == 0 && area.getHeight() == 0)
        component->repaint();
    else
        component->repaint (area);
}

// Off the message thread the work can be split in two. A call with value 0.5, updateControl and
// notifyModule first tells the module on this thread with updateControl off, then queues the same
// value with notifyModule off, so the module is not told twice and the control itself is updated
// later. When TellsModuleAtOnce says no, the queued update does both. The two setters below split
// their work in the same way.
void PSComponent::SetNormalizedValueThreadSafe (double value, bool updateControl, bool notifyModule, bool sendChangeMessage)
{
    if (IsMessageThread())
    {
        SetNormalizedValue (value, updateControl, notifyModule, sendChangeMessage);
        return;
    }

    if (notifyModule && TellsModuleAtOnce())
    {
        SetNormalizedValue (value, false, true, true);
        notifyModule = false;
    }
    QueueUpdate (std::make_unique<TSSetNormalizedValue> (this, value, updateControl, notifyModule, sendChangeMessage));
}

void PSComponent::SetValueThreadSafe (double value, bool updateControl, bool notifyModule, bool sendChangeMessage)
{
    if (IsMessageThread())
    {
        SetValue (value, updateControl, notifyModule, sendChangeMessage);
        return;
    }

    if (notifyModule && TellsModuleAtOnce())
    {
        SetValue (value, false, true, sendChangeMessage);
        notifyModule = false;
    }
    QueueUpdate (std::make_unique<TSSetValue> (this, value, updateControl, notifyModule));
}

void PSComponent::SetDoublePropertyValueThreadSafe (double value, const juce::String& propertyName,
                                                    bool updateControl, bool notifyModule)
{
    if (IsMessageThread())
    {
        SetDoublePropertyValue (value, propertyName, updateControl, notifyModule);
        return;
    }

    if (notifyModule && TellsModuleAtOnce())
    {
        SetDoublePropertyValue (value, propertyName, false, true);
        notifyModule = false;
    }
    QueueUpdate (std::make_unique<TSSetDoublePropertyValue> (this, value, updateControl, notifyModule, propertyName));
}

void PSComponent::SetTheme (const juce::String& themeName)
{
    const auto found = themeSkins.find (themeName);
    if (found == themeSkins.end() || found->second.isEmpty())
        return;
    if (found->second != currentSkinName || ! skinLoaded)
        SetSkinByName (found->second);
}

ResourceId PSComponent::GetResourceId (const juce::String& resourceName)
{
    if (auto* panel = GetContainer())
        return panel->FindResourceID (resourceName, GetTypeName());
    return {};
}

// Returns 0 when bounds was filled and 2 when there is nothing to fill; the path is not used here.
int PSComponent::GetOutline (juce::Rectangle<int>* bounds, juce::Path*)
{
    if (bounds == nullptr || component == nullptr)
        return 2;
    *bounds = component->getLocalBounds();
    return 0;
}

//==============================================================================
void PSComponent::SetEnabledThreadSafe (bool enabled)
{
    if (IsMessageThread())
    {
        if (component != nullptr)
            component->setEnabled (enabled);
    }
    else
    {
        QueueUpdate (std::make_unique<TSEnable> (this, enabled));
    }
}

void PSComponent::SetVisibleThreadSafe (bool visible)
{
    if (placedInToolbar)
        return;

    if (IsMessageThread())
    {
        if (component != nullptr)
            component->setVisible (visible);
    }
    else
    {
        QueueUpdate (std::make_unique<TSSetVisible> (this, visible));
    }
}

bool PSComponent::UpdateSkin (const ResourceId& id)
{
    if (! IsMessageThread())
    {
        QueueUpdate (std::make_unique<TSUpdateSkin> (this, id));
        // Off the message thread true means only that the load is queued, not that it will
        // succeed.
        return true;
    }

    if (id == skin.GetId())
        return true;

    ReloadSkin (id);
    if (skinLoaded && component != nullptr)
        component->repaint();
    return skinLoaded;
}

// Loads without comparing ids, which UpdateSkin does before it calls here. The old skin goes
// first, so an id that names no skin resource leaves the control without one and the result is
// false. skinLoaded is set after ApplySkin, so during that call it still tells the state before
// the load.
bool PSComponent::ReloadSkin (const ResourceId& id)
{
    skin.Unload();
    if (auto* manager = ResourceManager::GetInstance())
        if (auto* resource = manager->FindResource (id, false); resource != nullptr && resource->GetType() == ResourceType::Skin)
            resource->LoadSkin (skin);

    const bool holdsPictures = skin.IsLoaded();
    if (holdsPictures)
        ApplySkin (skin);
    skinLoaded = holdsPictures;
    return skinLoaded;
}

void PSComponent::SetSkinByName (const juce::String& skinName)
{
    if (skinName == currentSkinName && skinLoaded)
        return;

    auto* panel = GetContainer();
    if (panel == nullptr)
        return;

    const auto id = panel->FindResourceID (skinName, GetTypeName());
    if (id.IsZero())
        return;
    // The name is recorded only on success, so a failed load is tried again at the next call.
    if (UpdateSkin (id))
        currentSkinName = skinName;
}

void PSComponent::SetThemeSkin (const juce::String& themeName, const juce::String& skinName)
{
    themeSkins[themeName] = skinName;
}

//==============================================================================
void PSComponent::NotifyHostWithGesture (bool withGesture)
{
    // A parameter held for a host state waits until the state has reached the control.
    if (IsStandaloneProgram() || hostParameter == nullptr || hostParameter->IsHeld())
        return;

    // Narrowed to float before the comparison because the host's value is a float: 0.1 as a double
    // differs from 0.1f, so an unchanged value would look changed at each call.
    const auto value = (float) GetNormalizedValue();
    if ((double) value == (double) hostParameter->Value.load())
        return;

    if (withGesture)
        hostParameter->beginChangeGesture();
    // Stored before the listeners run, so a listener that leads back here finds the values equal
    // and the call ends.
    hostParameter->Value = value;
    hostParameter->setValue (value);
    hostParameter->sendValueChangedMessageToListeners (value);
    if (withGesture)
        hostParameter->endChangeGesture();
}

double PSComponent::ValueToSave (double ownValue)
{
    auto* parameter = GetHostParameterInUse();
    if (parameter == nullptr)
        return ownValue;
    const float hostValue = parameter->Value;
    return (float) ValueToNormalized (ownValue) == hostValue ? ownValue : ValueForProportion (hostValue);
}

void PSComponent::BeginHostGesture()
{
    if (hostParameter == nullptr || IsStandaloneProgram())
        return;
    hostParameter->beginChangeGesture();
    hostGestureOpen = true;
}

void PSComponent::EndHostGesture()
{
    // Without the open flag a release could end a gesture that was not begun; the host expects
    // begin and end in pairs.
    if (hostParameter == nullptr || ! hostGestureOpen || IsStandaloneProgram())
        return;
    hostParameter->endChangeGesture();
    hostGestureOpen = false;
}

// Opens a new undo transaction, so that one gesture becomes one undo step, and the host gesture
// unless one is already open. EndValueGesture is its counterpart.
void PSComponent::BeginValueGesture()
{
    auto* undo = GetUndoManager();
    if (undo != nullptr && RecordsUndo() && PSPrefs::GetInstance()->AddUndoForControls)
        undo->beginNewTransaction ("Set " + GetDisplayName());
    if (IsParameterControl() && ! IsHostGestureOpen())
        BeginHostGesture();
}

// Records the change or, with undo switched off for the control, just marks the preset as
// modified. A gesture that ends at the value it began with does neither, but its host gesture is
// closed all the same.
void PSComponent::EndValueGesture (double startValue, double endValue)
{
    auto* undo = GetUndoManager();
    if (endValue != startValue && undo != nullptr)
    {
        // The undo manager takes ownership of the action and performs it at once. core is set
        // here, since the undo manager was reached through it.
        if (RecordsUndo() && PSPrefs::GetInstance()->AddUndoForControls)
            undo->perform (new PSComponentUndo (*core, *this, startValue, endValue, true));
        else
            MarkPresetModified();
    }
    if (IsParameterControl())
        EndHostGesture();
}

void PSComponent::BindHostParameter (int index)
{
    parameterIndex = index;
    if (IsStandaloneProgram() || hostParameterMade)
        return;

    // The parameter is given the display name as it is now; a later SetDisplayName does not touch
    // it.
    ownHostParameter = std::make_unique<AutoParameter> (displayName, displayName, this);
    hostParameter = ownHostParameter.get();
    // Stays set when ownHostParameter has been handed over or replaced, so a second call does not
    // make another.
    hostParameterMade = true;
}

// Moves the control from the parameter it owns to one owned elsewhere, and does nothing once its
// own is gone. hostParameter is pointed at the new one before the old is deleted, so it does not
// dangle. The control's value is then written and sent to the listeners, because the placeholder
// may hold another.
void PSComponent::TakeOverHostParameter (AutoParameter& placeholder)
{
    if (ownHostParameter == nullptr)
        return;

    placeholder.Bind (*this, ownHostParameter->Name, ownHostParameter->Group);
    hostParameter = &placeholder;
    ownHostParameter.reset();

    const auto value = (float) GetNormalizedValue();
    placeholder.Value = value;
    placeholder.sendValueChangedMessageToListeners (value);
}

bool PSComponent::IsStateStoredIn (const juce::ValueTree& state)
{
    // A nameless control has nowhere to store its state, so it is never missing.
    return name.isEmpty() || state.hasProperty (name);
}

// Gives up ownership, but hostParameter still points at the object, so the new owner must keep it
// alive as long as the control uses it.
AutoParameter* PSComponent::HandOverHostParameter()
{
    return ownHostParameter.release();
}

void PSComponent::SetHandle (int newHandle, bool alsoComponentID)
{
    if (newHandle < 1 || newHandle > MaxHandle)
        return;

    if (auto* panel = GetContainer())
        panel->ChangeComponentHandle (*this, newHandle);
    else
        handle = newHandle;

    if (alsoComponentID && component != nullptr)
        component->setComponentID (juce::String (newHandle));
    KeepHandleCounterAbove (newHandle);
}

//==============================================================================
void PSComponent::MarkMPEChannels()
{
    for (int channel = 0; channel < MPEChannelsMarkedByAssignment; ++channel)
        moduleControl->mpeChangeMarks[channel] = MPEChanged;
}

void PSComponent::SetMPEAssignment (const MPEAssignment* assignment)
{
    // The audio thread reads the assignment and writes the marks under the MPE lock.
    std::optional<juce::ScopedLock> lock;
    // The lock is held to the end of the method, early returns included; without an MPE manager
    // there is none to take.
    if (core != nullptr && core->MPE != nullptr)
        lock.emplace (core->MPE->AssignmentLock);

    mpeAssignment.reset();
    if (assignment == nullptr)
    {
        if (moduleControl != nullptr)
            moduleControl->SetMPEEnabled (false);
        return;
    }

    mpeAssignment = std::make_unique<MPEAssignment> (*assignment);
    if (moduleControl == nullptr)
        return;

    moduleControl->SetMPEEnabled (true);
    moduleControl->mpeRelative = assignment->absolute == 1 ? 1 : 0;
    if (moduleControl->mpeEnabled != 0)
        MarkMPEChannels();

    for (auto [stored, wanted] : { std::pair { &moduleControl->mpeMinimum, assignment->min },
                                   std::pair { &moduleControl->mpeMaximum, assignment->max },
                                   std::pair { &moduleControl->mpeAmount, assignment->amount } })
    {
        if (*stored != wanted)
        {
            *stored = wanted;
            MarkMPEChannels();
        }
    }
}

// Stores a value for one of the 16 channels and marks it for the module. 1.7 is stored as 1.0; if
// the entry was 1.0 already, only force marks it again. clear sets the entry to 0 without leaving
// a mark. An assignment is required, so values that arrive after its removal are dropped.
void PSComponent::SetMPEValue (int channel, double value, bool force, bool clear)
{
    if (mpeAssignment == nullptr || moduleControl == nullptr || moduleControl->mpeValues == nullptr
        || ! juce::isPositiveAndBelow (channel, MPEChannels))
        return;

    auto& entry = moduleControl->mpeValues[channel];
    if (clear)
    {
        entry = 0.0;
        return;
    }

    const double limited = juce::jlimit (-1.0, 1.0, value);
    if (limited != entry || force)
    {
        entry = limited;
        moduleControl->mpeChangeMarks[channel] = force ? MPEForced : MPEChanged;
    }
}

//==============================================================================
bool PSComponent::ShowPopupMenu (juce::Point<int> screenPoint, bool midiItemsOnly)
{
    // True tells the caller that the control still exists, not that a menu was shown.
    if (! ControlContextMenu::CanOpen (*this))
        return true;
    // The control may be deleted while the menu is open, so after Show only the weak reference may
    // be used; callers must stop at false.
    const juce::WeakReference<PSComponent> alive (this);
    ControlContextMenu (*this, midiItemsOnly).Show (screenPoint);
    return alive != nullptr;
}

bool PSComponent::IsMidiLearnRunning() const
{
    return core != nullptr && core->MappingManager != nullptr && core->MappingManager->IsLearning();
}

bool PSComponent::OfferAsLearnTarget()
{
    return IsMidiLearnRunning() && core->MappingManager->SetLearnTarget (this, false);
}

void PSComponent::PaintMappingOverlayWhileLearning (juce::Graphics& g)
{
    if (IsParameterControl() && IsMidiLearnRunning())
        core->MappingManager->PaintMappingOverlay (g, *this);
}

bool PSComponent::IsFileChooserOpen() const
{
    const auto* gui = GetGuiManager();
    return gui != nullptr && gui->FileChooserOpen;
}

void PSComponent::FollowVisibilityForSkin (bool nowVisible)
{
    if (nowVisible && ! skinLoaded && currentSkinName.isNotEmpty())
    {
        // A copy, because SetSkinByName assigns its argument to currentSkinName and would
        // otherwise be handed that very member.
        const auto skinName = currentSkinName;
        SetSkinByName (skinName);
    }
    else if (! nowVisible && skinLoaded && PSPrefs::GetInstance()->bUnloadSkinsWhenControlsAreHidden)
    {
        UnloadSkin();
    }
}

// wantsMouseEvents comes first. On a disabled control mouseDownWhenDisabled lets through the press
// alone: moves, releases and double clicks are still refused.
bool PSComponent::PassesMouseGate (bool isMouseDown) const
{
    if (! wantsMouseEvents)
        return false;
    if (isMouseDown && mouseDownWhenDisabled)
        return true;
    return ! IsDisabled();
}

// The shared entry of the forwarding methods: null covers both a refused event and a control
// without a module object, so they need just one test. The source index is stored before the
// module is called.
ModuleControl* PSComponent::AdmitMouseEvent (const juce::MouseEvent& event, bool isMouseDown)
{
    if (! PassesMouseGate (isMouseDown))
        return nullptr;
    LastMouseSourceIndex = event.source.getIndex();
    return moduleControl;
}

void PSComponent::ForwardMouseMove (const juce::MouseEvent& event)
{
    if (auto* control = AdmitMouseEvent (event, false))
    {
        const auto p = PositionIn (event, component);
        control->MouseMove (p.x, p.y, event.mods.getRawFlags());
    }
}

void PSComponent::ForwardMouseDrag (const juce::MouseEvent& event)
{
    ForwardMouseMove (event);
}

void PSComponent::ForwardMouseExit (const juce::MouseEvent& event)
{
    if (auto* control = AdmitMouseEvent (event, false))
        control->MouseExit (event.mods.getRawFlags());
}

void PSComponent::PassMouseMoveToCables (const juce::MouseEvent& event)
{
    if (auto* cables = core != nullptr ? core->GetCableMgr() : nullptr)
        cables->OnMouseMove (event);
}

void PSComponent::ForwardMouseDown (const juce::MouseEvent& event)
{
    ForwardMouseButton (event, true);
}

void PSComponent::ForwardMouseUp (const juce::MouseEvent& event)
{
    ForwardMouseButton (event, false);
}

void PSComponent::ForwardMouseButton (const juce::MouseEvent& event, bool isMouseDown)
{
    auto* control = AdmitMouseEvent (event, isMouseDown);
    if (control == nullptr)
        return;

    using ButtonCall = void (ModuleControl::*) (int, int, int);
    // The modifiers of a JUCE mouse-up still show the button that was released, so the same test
    // picks the button for both directions. A middle button alone reaches neither call.
    const ButtonCall right = isMouseDown ? &ModuleControl::RightMouseDown : &ModuleControl::RightMouseUp;
    const ButtonCall left = isMouseDown ? &ModuleControl::LeftMouseDown : &ModuleControl::LeftMouseUp;
    const auto p = PositionIn (event, component);
    // The right button wins when both are down.
    if (event.mods.isRightButtonDown())
        (control->*right) (p.x, p.y, event.mods.getRawFlags());
    else if (event.mods.isLeftButtonDown())
        (control->*left) (p.x, p.y, event.mods.getRawFlags());
}

void PSComponent::ForwardMouseDoubleClick (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;
    if (auto* control = AdmitMouseEvent (event, false))
    {
        const auto p = PositionIn (event, component);
        control->MouseDoubleClick (p.x, p.y, event.mods.getRawFlags());
    }
}

//==============================================================================
void PSComponent::SetWantsMouseEvents (bool wants)
{
    wantsMouseEvents = wants;
    ApplyMouseInterception();
}

// Asks InterceptsMouseClicks rather than the flag, because a class can decide for itself: PSButton
// answers true and keeps taking clicks when the module wants none, while PassesMouseGate holds
// back the forwarding.
void PSComponent::ApplyMouseInterception()
{
    if (component == nullptr)
        return;
    const bool intercepts = InterceptsMouseClicks();
    component->setInterceptsMouseClicks (intercepts, intercepts);
}

void PSComponent::SetAlpha (float alpha)
{
    if (component != nullptr)
        component->setAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}

// The index counts the siblings without this one: with A, B and C, moving A to 1 gives B, A, C.
void PSComponent::SetZOrder (int index)
{
    if (component == nullptr)
        return;
    auto* parent = component->getParentComponent();
    if (parent == nullptr)
        return;

    const auto bounds = component->getBounds();
    parent->removeChildComponent (component);
    parent->addChildComponent (component, index);
    component->setBounds (bounds);
}

void PSComponent::SetShear (float x, float y)
{
    shearX = x;
    shearY = y;
    // The transform is only stored here, not set on the component. A shear x of 0.5 shifts a point
    // at y 20 to the right by 10.
    transform = juce::AffineTransform (1.0f, x, 0.0f, y, 1.0f, 0.0f);
    RepaintThreadSafe ({}, false);
}

// The mean of the horizontal and vertical factors without their signs, so 2 and 1 give 1.5.
double PSComponent::GetScale() const
{
    if (component == nullptr || ! component->isTransformed())
        return 1.0;
    const auto t = component->getTransform();
    return (std::abs (t.mat00) + std::abs (t.mat11)) / 2.0;
}

void PSComponent::SetScale (double scale)
{
    if (component != nullptr)
        component->setTransform (juce::AffineTransform::scale ((float) scale));
}

// Tests the overlap with the top-level window: a control 50 wide at x -50 ends at 0 and is off
// screen, one pixel further right it is on. Clipping by parents in between is not looked at.
bool PSComponent::IsOnScreen() const
{
    if (component == nullptr || ! component->isShowing())
        return false;

    auto* top = component->getTopLevelComponent();
    const auto area = top->getLocalArea (component, component->getLocalBounds());
    return area.getWidth() > 0 && area.getHeight() > 0 && top->getWidth() > 0 && top->getHeight() > 0
           && area.getRight() > 0 && area.getBottom() > 0 && area.getX() < top->getWidth() && area.getY() < top->getHeight();
}

bool PSComponent::IsInComponentContainer() const
{
    constexpr int ancestorsLooked = 50;
    // The search begins at the parent, so a container does not count as being inside itself, and
    // ends after 50 levels.
    auto* ancestor = component != nullptr ? component->getParentComponent() : nullptr;
    for (int i = 0; i < ancestorsLooked && ancestor != nullptr; ++i, ancestor = ancestor->getParentComponent())
        if (dynamic_cast<PSComponentContainer*> (ancestor) != nullptr)
            return true;
    return false;
}

//==============================================================================
InstrumentModule* PSComponent::GetModule() const
{
    return core != nullptr ? core->Module : nullptr;
}

GuiManager* PSComponent::GetGuiManager() const
{
    return core != nullptr ? core->Gui.get() : nullptr;
}

juce::UndoManager* PSComponent::GetUndoManager() const
{
    auto* gui = GetGuiManager();
    return gui != nullptr ? &gui->GetUndoManager() : nullptr;
}

void PSComponent::MarkPresetModified()
{
    if (auto* gui = GetGuiManager())
        gui->SetDirty (true, false);
}

PSContainer* PSComponent::GetContainer() const
{
    auto* gui = GetGuiManager();
    return gui != nullptr ? gui->FindContainer() : nullptr;
}

int PSComponent::GetWidth() const  { return component != nullptr ? component->getWidth() : 0; }
int PSComponent::GetHeight() const { return component != nullptr ? component->getHeight() : 0; }

// JUCE's enabled state already takes in the parent chain.
bool PSComponent::IsDisabled() const { return component != nullptr && ! component->isEnabled(); }

void PSComponent::AddResourcesById (const ResourceId* ids, int numIds, juce::Array<TezzResource*>& resources)
{
    auto* manager = ResourceManager::GetInstance();
    if (manager == nullptr)
        return;
    // Zero ids and ids that name no resource are skipped, and a resource used for several states
    // is listed once.
    for (int i = 0; i < numIds; ++i)
        if (! ids[i].IsZero())
            if (auto* resource = manager->FindResource (ids[i], false))
                resources.addIfNotAlreadyThere (resource);
}

// The way into the update queue for the setters above. Without a GuiManager the update is not
// queued but deleted when the pointer goes out of scope.
void PSComponent::QueueUpdate (std::unique_ptr<TSUpdaterBase> update)
{
    if (auto* gui = GetGuiManager())
        gui->GetUpdateQueue().AddUpdater (std::move (update));
}
