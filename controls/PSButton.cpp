/*
 * Turns mouse presses into a momentary 1 and 0 for the module and the host. mouseDown leads to
 * StartPress and mouseUp to EndPress, which share pressStarted, value and the host gesture; JUCE
 * calls clicked while the button is held or released, and a repeat there sends an extra 0 and 1. A
 * drag-across press also keeps the list of buttons its drag touches and sends events to them.
 * paintButton picks the skin picture, overlay and text colour from the same flags.
 */
#include "PSButton.h"
#include "ControlTypeNames.h"
#include "controls/resources/ResourceManager.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../editor/PSContainer.h"

PSButton::PSButton (PSCore* owner)
    : juce::Button ({}),
      PSComponent (owner, this),
      fontHeight (font.getHeight())
{
    for (int i = 0; i < NumPaintStates; ++i)
        overlays.add (new SkinImage (this));
    // The button is painted into a cached image, so a changed look shows only after a repaint.
    setBufferedToImage (true);
    SetParameterControl (true);
    SetValueTooltip (true);
}

bool PSButton::LoadOverlay (SkinImage& overlay, const ResourceId& id)
{
    auto* manager = ResourceManager::GetInstance();
    auto* resource = manager != nullptr ? manager->FindResource (id, true) : nullptr;
    if (resource == nullptr)
        return false;
    overlay.LoadResource (resource, true, 1.0f, id);
    return true;
}

bool PSButton::AnyPicture (const juce::OwnedArray<SkinImage>& pictures)
{
    for (auto* picture : pictures)
        if (picture->IsLoaded (true) || picture->IsLoaded (false))
            return true;
    return false;
}

void PSButton::SetStateImage (const ResourceId& id, int state)
{
    if (state >= 0 && state < NumPictureStates)
    {
        if (id.IsZero())
        {
            overlayIds[state] = id;
            overlays[state]->Clear();
            // Other states may still hold a picture, so the flag is worked out afresh instead of
            // being cleared.
            UpdateOverlayFlag();
        }
        else if (LoadOverlay (*overlays[state], id))
        {
            overlayFlag = true;
            overlayIds[state] = id;
        }
    }
    repaint();
}

void PSButton::UpdateOverlayFlag()
{
    overlayFlag = AnyPicture (overlays);
}

void PSButton::SetText (const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    repaint();
}

void PSButton::SetTextColour (juce::uint32 argb)
{
    if (argb == textColours[0])
        return;
    textColours[0] = argb;
    repaint();
}

void PSButton::SetStateTextColour (juce::uint32 argb, int state)
{
    if (state >= 0 && state < NumPaintStates)
        textColours[state] = argb;
}

void PSButton::SetTextJustification (int justificationFlags)
{
    justification = justificationFlags;
    repaint();
}

void PSButton::SetFont (const juce::String& newTypefaceName, float height, bool bold, bool italic)
{
    // typefaceName starts empty, so the first call with a named typeface goes through even when
    // the font already matches it.
    if (newTypefaceName == typefaceName && height == fontHeight && bold == font.isBold() && italic == font.isItalic())
        return;

    typefaceName = newTypefaceName;
    fontHeight = height;
    font.setTypefaceName (newTypefaceName);
    font.setHeight (height);
    font.setBold (bold);
    font.setItalic (italic);
    repaint();
}

void PSButton::SetContentVisible (bool visible)
{
    if (visible == contentVisible)
        return;
    contentVisible = visible;
    repaint();
}

void PSButton::SetContentArea (int x, int y, int width, int height)
{
    contentAreaOn = width != 0 || height != 0;
    if (contentAreaOn)
        contentArea = { x, y, width, height };
}

void PSButton::SetAutoRepeat (bool on)
{
    // The first repeat comes 500 ms after the press and the next ones 150 ms apart; a delay of 0
    // switches repeating off.
    if (on)
        setRepeatSpeed (RepeatClickDelayMs, 150, -1);
    else
        setRepeatSpeed (0, 0, -1);
}

void PSButton::SetDragAcross (bool on)
{
    dragAcross = on;
}

juce::Array<PSButton*> PSButton::GetDraggedOver() const
{
    juce::Array<PSButton*> buttons;
    for (auto& button : draggedOver)
        if (button != nullptr)
            buttons.add (button.getComponent());
    return buttons;
}

//==============================================================================
void PSButton::Destroy()
{
    UnloadSkin();
    delete this;
}

void PSButton::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    skinPictures.LoadFromSkin (newSkin, "button");
    repaint();
}

void PSButton::CollectResources (juce::Array<TezzResource*>& resources)
{
    AddResourcesById (overlayIds, NumPictureStates, resources);
    PSComponent::CollectResources (resources);
}

juce::String PSButton::GetTypeName()
{
    return ControlTypeNames::Button;
}

void PSButton::SetValue (double newValue, bool updateControl, bool notifyModule, bool)
{
    value = newValue >= 0.5 ? 1.0 : 0.0;
    if (updateControl)
    {
        // A value of 1 from outside draws the button down through pressed but leaves pressStarted
        // alone, so a later release does not run EndPress for it.
        pressed = value == 1.0;
        setState (pressed ? juce::Button::buttonDown : juce::Button::buttonNormal);
    }
    if (notifyModule)
        TellModuleOfChange();
}

//==============================================================================
void PSButton::TellModule (double newValue)
{
    if (auto* control = GetModuleControl())
        control->ValueChanged (newValue, 0, true, false);
}

void PSButton::TellModuleOfChange()
{
    if (auto* control = GetModuleControl(); control != nullptr && control->GetValue() != value)
        control->ValueChanged (value, 0, true, false);
}

void PSButton::SendControlEvent (int event, const void* data)
{
    if (auto* control = GetModuleControl())
        control->HandleEvent (event, 0.0, 0, 0, 0, data);
}

juce::String PSButton::getTooltip()
{
    const auto valueText = GetValueText();
    return valueText.isNotEmpty() ? valueText : juce::Button::getTooltip();
}

bool PSButton::hitTest (int x, int y)
{
    if (skinPictures.HasHitTestPicture())
        return skinPictures.HitTest (x, y, getWidth(), getHeight());
    return juce::Component::hitTest (x, y);
}

void PSButton::mouseDown (const juce::MouseEvent& event)
{
    if (IsDisabled())
        return;

    if (event.mods.isLeftButtonDown() && ! event.mods.isRightButtonDown())
    {
        mouseDownTime = juce::Time::currentTimeMillis();
        // A control taken by MIDI learn starts no press: pressStarted stays false, the release
        // skips EndPress, and the module is sent neither the 1 nor the 0.
        if (! OfferAsLearnTarget())
            StartPress (event);
    }
    ForwardMouseDown (event);
}

void PSButton::StartPress (const juce::MouseEvent& event)
{
    juce::Button::mouseDown (event);
    pressed = true;
    pressStarted = true;
    // Set before the host is told, because NotifyHostWithGesture reads the value back through
    // GetNormalizedValue.
    value = 1.0;
    // While the module's file chooser is open the button only draws pressed.
    const bool chooserOpen = IsFileChooserOpen();
    if (! chooserOpen)
    {
        // The gesture stays open until EndPress, so the notification in between must not open one
        // of its own.
        BeginHostGesture();
        NotifyHostWithGesture (false);
        TellModule (1.0);
    }

    if (dragAcross)
    {
        // Starting the list with this button keeps its own press from being reported as a drag
        // entering it.
        draggedOver.clearQuick();
        draggedOver.add (this);
        if (! chooserOpen)
            SendControlEvent (ControlEvent::ButtonPressed, nullptr);
    }
}

bool PSButton::HandleMenuRelease (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() || event.mouseWasDraggedSinceMouseDown() || ! IsParameterControl())
        return false;

    // A false result means that the button was deleted while the menu was open, so no member may
    // be touched after it.
    if (! ShowPopupMenu (localPointToGlobal (event.getPosition()), false))
        return true;
    if (! isMouseOver())
        setState (juce::Button::buttonNormal);
    repaint();
    return true;
}

void PSButton::mouseUp (const juce::MouseEvent& event)
{
    if (IsDisabled())
    {
        pressed = false;
        pressStarted = false;
        return;
    }

    // The module may delete the button while its context menu is open.
    const juce::WeakReference<PSComponent> alive (this);
    if (! HandleMenuRelease (event) && pressStarted)
        EndPress (event);
    if (alive != nullptr)
        ForwardMouseUp (event);
}

void PSButton::EndPress (const juce::MouseEvent& event)
{
    // The click the release brings is part of the press, not a repeat.
    releasing = true;
    juce::Button::mouseUp (event);
    releasing = false;

    pressed = false;
    pressStarted = false;
    // As in StartPress, the value has to be in place before the host reads it; the module is told
    // after the gesture has closed.
    value = 0.0;
    if (! IsFileChooserOpen())
    {
        NotifyHostWithGesture (false);
        EndHostGesture();
        TellModule (0.0);
        if (dragAcross)
            SendControlEvent (ControlEvent::ButtonReleased, nullptr);
    }
    repaint();
}

// Runs for a repeat and for the click of the release. With a press at 0 ms and auto-repeat on, the
// callback at 500 ms finds pressed still set and only clears it; the one at about 650 ms passes
// the tests and sends 0 and then 1, so that the module sees a new press. The release click is kept
// out by releasing, and drag-across buttons send no repeats.
void PSButton::clicked()
{
    if (IsDisabled())
        return;

    const bool repeatClick = ! dragAcross && ! pressed && ! releasing
                             && juce::Time::currentTimeMillis() - mouseDownTime >= RepeatClickDelayMs;
    if (repeatClick)
    {
        value = 1.0;
        TellModule (0.0);
        TellModule (1.0);
    }
    pressed = false;
}

void PSButton::mouseDrag (const juce::MouseEvent& event)
{
    if (IsDisabled() || GetContainer() == nullptr)
        return;

    if (pressed || pressStarted)
        juce::Button::mouseDrag (event);
    if (dragAcross)
        UpdateDragAcross (event);
    ForwardMouseMove (event);
}

// Finds the buttons touched by the box between the press point and the pointer, not by the path: a
// drag from (10, 5) to (40, 5) gives a box at (10, 5) of 30 by 1. The least side of 1 is needed
// because an empty rectangle intersects nothing. Moving back shrinks the box, and buttons left
// outside it then get the exit event. mouseDrag has made sure that there is a panel.
void PSButton::UpdateDragAcross (const juce::MouseEvent& event)
{
    auto* panel = GetContainer();
    const auto start = event.getMouseDownPosition();
    const auto now = event.getPosition();
    const juce::Rectangle<int> local (juce::jmin (start.x, now.x), juce::jmin (start.y, now.y),
                                      juce::jmax (1, std::abs (now.x - start.x)),
                                      juce::jmax (1, std::abs (now.y - start.y)));
    const auto dragArea = panel->getLocalArea (this, local);

    for (auto* control : panel->GetRegisteredComponents())
    {
        auto* other = dynamic_cast<PSButton*> (control);
        if (other == nullptr || ! other->dragAcross)
            continue;

        const auto bounds = panel->getLocalArea (other, other->getLocalBounds());
        const bool touched = dragArea.intersects (bounds);
        const int index = draggedOver.indexOf (other);
        // Only the events depend on this; the list of touched buttons follows the drag regardless.
        // An event goes to the other button's module object, with this button's object as its
        // data.
        const bool tell = GetModuleControl() != nullptr && ! IsFileChooserOpen();
        if (touched && index < 0)
        {
            draggedOver.add (other);
            if (tell)
                other->SendControlEvent (ControlEvent::ButtonDragEnter, GetModuleControl());
            other->repaint();
        }
        else if (! touched && index >= 0)
        {
            draggedOver.remove (index);
            if (tell)
                other->SendControlEvent (ControlEvent::ButtonDragExit, GetModuleControl());
            other->repaint();
        }
    }
}

void PSButton::mouseMove (const juce::MouseEvent& event)
{
    juce::Button::mouseMove (event);
    if (isEnabled())
        PassMouseMoveToCables (event);
    ForwardMouseMove (event);
}

void PSButton::mouseExit (const juce::MouseEvent& event)
{
    juce::Button::mouseExit (event);
    ForwardMouseExit (event);
}

void PSButton::mouseDoubleClick (const juce::MouseEvent& event)
{
    ForwardMouseDoubleClick (event);
}

void PSButton::visibilityChanged()
{
    juce::Button::visibilityChanged();
    FollowVisibilityForSkin (isVisible());
}

//==============================================================================
void PSButton::DrawContent (juce::Graphics& g, SkinImage* overlay, juce::uint32 argb)
{
    const auto area = contentAreaOn ? contentArea : getLocalBounds();
    if (overlay != nullptr && overlay->IsLoaded (true))
    {
        juce::Rectangle<int> target;
        if (contentAreaOn)
        {
            target = contentArea;
        }
        else
        {
            // Both halves are cut to whole pixels: a 20 wide picture in a 101 wide button starts
            // at 50 - 10 = 40.
            const int w = overlay->GetWidth (true);
            const int h = overlay->GetHeight (true);
            target = { getWidth() / 2 - w / 2, getHeight() / 2 - h / 2, w, h };
        }
        overlay->Draw (g, SkinImage::StateNormal, false, 0.0f, &target);
    }

    if (text.isNotEmpty())
    {
        g.setFont (font);
        g.setColour (juce::Colour (argb));
        g.drawText (text, area, juce::Justification (justification), false);
    }
}

void PSButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    // Disabled wins over pressed, and pressed over hover. pressStarted keeps the button drawn down
    // after a repeat click has cleared pressed.
    const int state = IsDisabled() ? 3 : pressed || pressStarted ? 2 : highlighted ? 1 : 0;
    const auto area = getLocalBounds();
    // Here the hover picture only adds to the normal one, which has to lie beneath it.
    if (GetHoverIsOverlay() && state == 1)
        skinPictures.Draw (g, 0, false, 0.0f, &area);
    skinPictures.Draw (g, state, false, 0.0f, &area);

    if (contentVisible)
    {
        SkinImage* overlay = nullptr;
        // A state without a picture of its own shows the normal one.
        if (overlayFlag)
            overlay = state != 0 && overlays[state]->IsLoaded (true) ? overlays[state] : overlays[0];
        // An alpha of 0 counts as not set; states 1 to 5 start as 0 and so take the colour of
        // state 0.
        const auto argb = (textColours[state] >> 24) != 0 ? textColours[state] : textColours[0];
        DrawContent (g, overlay, argb);
    }
    PaintMappingOverlayWhileLearning (g);
}
