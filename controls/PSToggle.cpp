/*
 * Runs an on/off button with separate pictures, overlays and text colours for its on state, alone
 * or as a member of a radio group. The state is held twice: JUCE's toggle state is what is shown,
 * and value is what was last set or reported, so code that changes one silently has to bring the
 * other along. A press goes through StartPress, where JUCE toggles at once and calls clicked() for
 * the undo step, and ends in EndPress. A radio member reports at the press, a single toggle at the
 * release. ReleaseGroup must run just before a change whose side effects on the group should not
 * be undoable by themselves.
 */
#include "PSToggle.h"
#include "ControlTypeNames.h"
#include "controls/undo/PSComponentUndo.h"
#include "controls/updates/TSUpdaters.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"

namespace
{
    // A value queued from another thread for a radio member: the group's other members are
    // marked on the message thread just before the value is applied.
    class TSSetToggleValue final : public TSSetValue
    {
    public:
        TSSetToggleValue (PSToggle* toggle, double newValue, bool shouldUpdateControl, bool shouldNotifyModule)
            : TSSetValue (toggle, newValue, shouldUpdateControl, shouldNotifyModule) {}

        bool Apply() override
        {
            // Has to come before Apply, which switches the other members off and so runs their
            // clicked(), where the mark is read.
            if (auto* toggle = dynamic_cast<PSToggle*> (GetTarget()))
                toggle->ReleaseGroup();
            return TSSetValue::Apply();
        }
    };

    bool HasPicture (const SkinImage& picture)
    {
        return picture.IsLoaded (true) || picture.IsLoaded (false);
    }

    bool Opaque (juce::uint32 argb)
    {
        // Any alpha above zero counts: 0x01000000 does, 0x00FFFFFF does not. paintButton takes a
        // colour with zero alpha as not set and falls back to another.
        return (argb >> 24) != 0;
    }
}

PSToggle::PSToggle (PSCore* owner, int groupId)
    : PSButton (owner)
{
    // The images exist from construction, empty until SetStateImage fills them, so paintButton can
    // use them without a null check.
    for (int i = 0; i < NumPaintStates; ++i)
        onOverlays.add (new SkinImage (this));
    setClickingTogglesState (true);
    if (groupId > 0)
        setRadioGroupId (groupId);
    setTriggeredOnMouseDown (true);
}

void PSToggle::SetStateImage (const ResourceId& id, int state)
{
    if (state >= 0 && state < NumPictureStates)
    {
        // A zero id removes the picture, and the flag is worked out afresh because other states
        // may still have one. Otherwise the id is stored only after the picture has loaded.
        if (id.IsZero())
        {
            onOverlayIds[state] = id;
            onOverlays[state]->Clear();
            UpdateOverlayFlag();
        }
        else if (LoadOverlay (*onOverlays[state], id))
        {
            onOverlayIds[state] = id;
            overlayFlag = true;
            contentVisible = true;
        }
    }
    repaint();
}

void PSToggle::SetInitialState (bool on)
{
    // Silent, so no clicked() runs, neither here nor for the members JUCE switches off in turn.
    // Nothing is reported or recorded, and their values have to be brought in line by hand below.
    setToggleState (on, juce::dontSendNotification);
    value = on ? 1.0 : 0.0;

    // The members the group has just switched off show 0 as well.
    if (auto* parent = getParentComponent(); parent != nullptr && on && IsInRadioGroup())
        for (auto* child : parent->getChildren())
            if (auto* other = dynamic_cast<PSToggle*> (child); other != nullptr && other != this
                && other->getRadioGroupId() == getRadioGroupId())
                other->value = other->getToggleState() ? 1.0 : 0.0;
}

void PSToggle::SetOnTextColour (juce::uint32 argb, int state)
{
    if (state >= 0 && state < NumPaintStates)
        onTextColours[state] = argb;
}

void PSToggle::SetDragAcross (bool on)
{
    // For a radio member the call does nothing.
    if (getRadioGroupId() == 0)
        PSButton::SetDragAcross (on);
}

void PSToggle::UpdateOverlayFlag()
{
    overlayFlag = AnyPicture (overlays) || AnyPicture (onOverlays);
}

// Switches nothing off itself; it leaves a mark that clicked() uses up. If A is on and B is about
// to be set, A gets the mark, so when B's change switches A off, A still reports 0 but adds no
// undo step of its own.
void PSToggle::ReleaseGroup()
{
    auto* parent = getParentComponent();
    if (getRadioGroupId() == 0 || parent == nullptr)
        return;

    // Only the members that are on are switched off; a mark left on another member would
    // swallow that member's next own undo step.
    for (auto* child : parent->getChildren())
        if (auto* other = dynamic_cast<PSToggle*> (child))
            if (other != this && other->getRadioGroupId() == getRadioGroupId() && other->getToggleState())
                other->SkipNextUndo();
}

//==============================================================================
void PSToggle::clicked()
{
    const bool undoOn = PSPrefs::GetInstance()->AddUndoForControls;
    if (! undoOn)
        MarkPresetModified();

    const double newValue = getToggleState() ? 1.0 : 0.0;
    // A member switched off by its group is reported whatever the undo setting says: the
    // module and the host must not go on thinking it is on.
    if (IsInRadioGroup() && newValue == 0.0)
    {
        value = 0.0;
        TellModule (0.0);
        NotifyHostWithGesture (true);
    }

    // Used up even when no step is recorded below, so a mark cannot carry over to a later click.
    const bool skip = skipNextUndo;
    skipNextUndo = false;
    if (! undoOn || ! RecordsUndo() || skip || GetCore() == nullptr)
        return;

    // Undo and redo can switch the toggle and end up here again; that must not record another
    // step. With just two states, the former value is 1 minus the new one.
    if (auto* undo = GetUndoManager(); undo != nullptr && ! undo->isPerformingUndoRedo())
        undo->perform (new PSComponentUndo (*GetCore(), *this, 1.0 - newValue, newValue, true));
}

void PSToggle::LoadState (const juce::ValueTree& state)
{
    if (GetName().isEmpty() || ! state.hasProperty (GetName()))
        return;

    const bool on = (bool) state.getProperty (GetName());
    setToggleState (on, juce::dontSendNotification);
    const double newValue = on ? 1.0 : 0.0;
    // Compared with value, not with the toggle state. When a sibling loaded earlier has silently
    // switched this member off, its value is still 1, so a stored off differs from it and is
    // reported here.
    if (newValue != value)
    {
        value = newValue;
        TellModule (newValue);
        NotifyHostWithGesture (true);
    }
}

void PSToggle::SaveState (juce::ValueTree& state)
{
    if (GetName().isNotEmpty())
        state.setProperty (GetName(), ValueToSave (getToggleState() ? 1.0 : 0.0) == 1.0, nullptr);
}

void PSToggle::ApplySkin (PSSkin& newSkin)
{
    PSButton::ApplySkin (newSkin);
    onPictures.LoadFromSkin (newSkin, "buttonDown");
}

void PSToggle::CollectResources (juce::Array<TezzResource*>& resources)
{
    AddResourcesById (onOverlayIds, NumPictureStates, resources);
    PSButton::CollectResources (resources);
}

juce::String PSToggle::GetTypeName()
{
    return ControlTypeNames::Toggle;
}

double PSToggle::ValueForProportion (double proportion)
{
    // 0.5 already counts as on. NaN fails the comparison and gives off.
    return proportion >= 0.5 ? 1.0 : 0.0;
}

void PSToggle::SetValue (double newValue, bool updateControl, bool notifyModule, bool)
{
    const double wanted = ValueForProportion (newValue);
    if (IsInRadioGroup() && wanted == 0.0)
    {
        // A radio member is switched off only by its group; the value keeps what it shows.
        value = getToggleState() ? 1.0 : 0.0;
        return;
    }

    value = wanted;
    if (updateControl)
    {
        // A radio member is set with notification, so the members it switches off run clicked()
        // and report their 0. A single toggle is set silently, which keeps clicked() and its undo
        // step out of a change made by code.
        if (IsInRadioGroup())
            setToggleState (true, juce::sendNotification);
        else
            setToggleState (wanted == 1.0, juce::dontSendNotification);
    }
    if (notifyModule)
        TellModuleOfChange();
    NotifyHostWithGesture (true);
}

void PSToggle::SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool)
{
    // Written as a negated comparison so that NaN is refused for a radio member along with values
    // below 0.5.
    if (IsDisabled() || (IsInRadioGroup() && ! (proportion >= 0.5)))
        return;
    SetValue (proportion, updateControl, notifyModule, true);
}

void PSToggle::SetValueThreadSafe (double newValue, bool updateControl, bool notifyModule, bool releaseGroup)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (releaseGroup)
            ReleaseGroup();
        SetValue (newValue, updateControl, notifyModule, false);
        return;
    }

    // ReleaseGroup walks the parent's children, which belongs on the message thread, so off that
    // thread it travels with the queued value instead of running here.
    if (releaseGroup && IsInRadioGroup())
        QueueUpdate (std::make_unique<TSSetToggleValue> (this, newValue, updateControl, notifyModule));
    else
        PSComponent::SetValueThreadSafe (newValue, updateControl, notifyModule, false);
}

//==============================================================================
bool PSToggle::hitTest (int x, int y)
{
    // The clickable area follows the pictures of the state being shown.
    auto& pictures = getToggleState() ? onPictures : skinPictures;
    if (pictures.HasHitTestPicture())
        return pictures.HitTest (x, y, getWidth(), getHeight());
    return juce::Component::hitTest (x, y);
}

void PSToggle::StartPress (const juce::MouseEvent& event)
{
    if (PSPrefs::GetInstance()->AddUndoForControls)
    {
        // The transaction opens before juce::Button::mouseDown, because that call runs clicked()
        // straight away and its undo step has to land in this transaction.
        if (auto* undo = GetUndoManager())
            undo->beginNewTransaction ("Push " + GetDisplayName());
    }
    else
    {
        MarkPresetModified();
    }

    if (IsInRadioGroup())
    {
        // Set and reported before JUCE changes the group, so the module hears of the new member's
        // 1 before the 0 of the member it replaces.
        value = 1.0;
        if (! IsFileChooserOpen())
        {
            TellModule (1.0);
            BeginHostGesture();
            NotifyHostWithGesture (false);
        }
    }

    juce::Button::mouseDown (event);
    pressed = true;
    pressStarted = true;
}

void PSToggle::EndPress (const juce::MouseEvent& event)
{
    juce::Button::mouseUp (event);
    pressed = false;
    pressStarted = false;
    if (! IsInRadioGroup())
    {
        // JUCE already toggled at the press, so the release only reads the result and reports it.
        value = getToggleState() ? 1.0 : 0.0;
        if (! IsFileChooserOpen())
        {
            TellModule (value);
            NotifyHostWithGesture (false);
        }
    }
    // A radio member opened its gesture at the press; it closes here as well.
    EndHostGesture();
    repaint();
}

void PSToggle::mouseDrag (const juce::MouseEvent& event)
{
    if (IsDisabled())
        return;
    // A drag whose press did not go through StartPress is kept from juce::Button and only
    // forwarded.
    if (pressStarted)
        juce::Button::mouseDrag (event);
    ForwardMouseMove (event);
}

void PSToggle::mouseMove (const juce::MouseEvent& event)
{
    ForwardMouseMove (event);
}

void PSToggle::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool on = getToggleState();
    // 0 is normal, 1 hover, 2 down and 3 disabled; the same number picks the picture, overlay and
    // text colour. A radio member that is on shows no hover.
    int state = 0;
    if (IsDisabled())
        state = 3;
    else if (down)
        state = 2;
    else if (highlighted)
        state = on && IsInRadioGroup() ? 0 : 1;

    auto& pictures = on ? onPictures : skinPictures;
    const auto area = getLocalBounds();
    if (GetHoverIsOverlay() && state == 1)
        pictures.Draw (g, 0, false, 0.0f, &area);
    pictures.Draw (g, state, false, 0.0f, &area);

    if (contentVisible)
    {
        SkinImage* overlay = nullptr;
        if (overlayFlag)
        {
            // When on, the order is the on overlay of this state, the normal on overlay, then the
            // normal off overlay. The off overlay for hover is therefore not used while on, even
            // if it is the only one for that state. Without any overlay, DrawContent gets null.
            if (on)
                overlay = HasPicture (*onOverlays[state]) ? onOverlays[state]
                        : state != 0 && HasPicture (*onOverlays[0]) ? onOverlays[0] : overlays[0];
            else
                overlay = state != 0 && HasPicture (*overlays[state]) ? overlays[state] : overlays[0];
        }

        juce::uint32 argb = Opaque (textColours[state]) ? textColours[state] : textColours[0];
        // The on colours fall back in the same way: pressed while on, with no on colours set, the
        // text takes the normal colour and not the pressed one.
        if (on)
            argb = Opaque (onTextColours[state]) ? onTextColours[state]
                 : Opaque (onTextColours[0]) ? onTextColours[0] : textColours[0];
        DrawContent (g, overlay, argb);
    }
    PaintMappingOverlayWhileLearning (g);
}
