/*
 * Shows a text that the module, the user's typing, a change of number or a preset may set, and
 * reports changes to the module. SetText moves to the message thread, shows the text and, in
 * numeric mode, checks it; NumberChanged writes a new number back through it. Announcements end in
 * TellModule, which stays silent when the module's payload already holds the text, so overlapping
 * paths give one event. labelFont is the master copy of the font: the setters change it and hand
 * it to JUCE again.
 */
#include "controls/PSLabel.h"
#include <cstring>
#include "controls/resources/ResourceManager.h"
#include "controls/updates/TSUpdaters.h"
#include "core/logging/Log.h"
#include "core/PSHost.h"
#include "core/PSPrefs.h"
#include "core/text/BundledFonts.h"
#include "core/text/TextHelpers.h"

namespace
{
    // The UTF-8 bytes of the text that fit the module's payload with their terminator, cut
    // at a character boundary.
    std::string PayloadBytesOf (const juce::String& text)
    {
        std::string bytes (text.toRawUTF8());
        const size_t room = (size_t) ModuleInterface::LabelPayloadCapacity - 1;
        if (bytes.size() > room)
        {
            size_t end = room;
            // The byte at end is the first one dropped; while it continues a character, the cut
            // moves back. With room for 7, six plain letters and a two-byte character make 8
            // bytes: byte 7 is a continuation, byte 6 starts the character, so 6 bytes stay.
            while (end > 0 && (static_cast<unsigned char> (bytes[end]) & 0xc0) == 0x80)
                --end;
            bytes.resize (end);
        }
        return bytes;
    }

    bool IsSystemTypeface (const juce::String& name)
    {
        return juce::Font::findAllTypefaceNames().contains (name, true);
    }
}

PSLabel::PSLabel (PSCore* ownerCore) : juce::Label ({}, {}), PSComponent (ownerCore, this), CNumberEditor (this)
{
    juce::Label::setFont (labelFont);
    if (getMinimumHorizontalScale() != 0.0f)
    {
        setMinimumHorizontalScale (0.0f);
        repaint();
    }
    // The label listens to itself: labelTextChanged and editorShown are reached this way, for
    // typed text as well as for SetText.
    addListener (this);
    setColour (juce::Label::textColourId, juce::Colour (textColour));
    getProperties().set ("allowHorizontalCompression", "1");
    ApplyMouseInterception();
}

PSLabel::~PSLabel()
{
    removeListener (this);
}

void PSLabel::Destroy()
{
    UnloadSkin();
    delete this;
}

//==============================================================================
void PSLabel::SetText (const juce::String& text, bool dontNotify)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        QueueUpdate (std::make_unique<TSSetLabelText> (this, text, dontNotify));
        return;
    }

    // JUCE announces only a text that differs from the shown one; the module still hears of
    // a shown text that its payload does not hold.
    const bool unchanged = text == getText();
    // This closes an open editor and drops what was typed in it. The notification is synchronous,
    // so an accepted text reaches the module before the number check below.
    setText (text, dontNotify ? juce::dontSendNotification : juce::sendNotificationSync);
    if (unchanged && ! dontNotify)
        labelTextChanged (this);
    if (IsNumberEditing())
        CheckNumberText (text);
}

void PSLabel::CheckNumberText (const juce::String& text)
{
    // Read first, because the number may differ after a refused text, and the log then gives both.
    const int before = GetNumber();
    if (! CNumberEditor::SetValueFromText (text))
        LogText ("Label " + GetName() + ": \"" + text + "\" is no whole number within " + juce::String (GetFirstBound())
                 + ".." + juce::String (GetSecondBound()) + "; it keeps " + juce::String (GetNumber())
                 + (before != GetNumber() ? " (was " + juce::String (before) + ")" : juce::String()));
}

void PSLabel::NumberChanged (int number)
{
    if (IsNumberEditing())
        SetText (juce::String (number), false);
}

void PSLabel::SetNumberEditing (bool on)
{
    CNumberEditor::SetNumberEditing (on);
    // InterceptsMouseClicks answers by this mode, so the interception is set again after the
    // switch.
    ApplyMouseInterception();
}

void PSLabel::SetNumeric (bool on)
{
    SetNumberEditing (on);
    if (on)
        CheckNumberText (getText());
}

//==============================================================================
void PSLabel::SetFont (const juce::String& typefaceName, int height, bool bold, bool italic)
{
    auto* resources = ResourceManager::GetInstance();
    if (auto embedded = resources != nullptr ? resources->FindFont (typefaceName) : nullptr)
    {
        // The typeface is the module's own; any change of style would make JUCE look the
        // face up again by name among the system's, where it is not. Its own style stands.
        labelFont = juce::Font (embedded);
        // Bold and italic are not used here. The fresh font also has no horizontal scale or extra
        // kerning, so SetFontHorizontalScale and SetExtraKerning must follow this call; the other
        // branch keeps both.
        labelFont.setHeight ((float) height);
    }
    else
    {
        const auto systemName = MapFontName (typefaceName);
        labelFont.setTypefaceName (systemName);
        labelFont.setHeight ((float) height);
        if (systemName == "Arial Black")
        {
            labelFont.setTypefaceName ("Arial");
            labelFont.setTypefaceStyle ("Black");
        }
        else
        {
            // The style goes first: set after the flags it would overwrite them, and a Black left
            // by an earlier call must not remain.
            labelFont.setTypefaceStyle ({});
            labelFont.setBold (bold);
            labelFont.setItalic (italic);
        }

        if (FindBundledTypeface (labelFont.getTypefaceName(), labelFont.getTypefaceStyle()) == nullptr
            && ! IsSystemTypeface (labelFont.getTypefaceName()))
            LogText ("Label " + GetName() + ": font \"" + typefaceName
                     + "\" is neither a font of the module nor installed; the system's fallback draws it");
    }
    juce::Label::setFont (labelFont);
}

void PSLabel::SetFontHeight (float height)
{
    labelFont.setHeight (height);
    juce::Label::setFont (labelFont);
    repaint();
}

void PSLabel::SetFontHorizontalScale (double scale)
{
    labelFont.setHorizontalScale (scale > 0.0 ? (float) scale : 1.0f);
    juce::Label::setFont (labelFont);
    repaint();
}

void PSLabel::SetExtraKerning (float kerning)
{
    // The factor is a share of the font height: 0.05 at height 20 adds one pixel between
    // characters.
    labelFont.setExtraKerningFactor (kerning);
    juce::Label::setFont (labelFont);
    repaint();
}

//==============================================================================
void PSLabel::SetTextColour (juce::uint32 argb)
{
    textColour = argb;
    setColour (juce::Label::textColourId, juce::Colour (argb));
}

void PSLabel::SetHoverEnabled (bool on)
{
    hoverEnabled = on;
    ApplyMouseInterception();
}

void PSLabel::SetLabelJustification (int justificationFlags)
{
    if (getJustificationType().getFlags() == justificationFlags)
        return;
    setJustificationType (juce::Justification (justificationFlags));
    repaint();
}

void PSLabel::SetBorder (int size)
{
    const juce::BorderSize<int> newBorder (size);
    if (getBorderSize() == newBorder)
        return;
    setBorderSize (newBorder);
    repaint();
}

void PSLabel::SetEditable (bool onSingleClick, bool onDoubleClick)
{
    // The last argument keeps what was typed when the editor loses the focus.
    setEditable (onSingleClick, onDoubleClick, false);
    const bool intercepts = onSingleClick || onDoubleClick || IsMouseEnabled();
    setInterceptsMouseClicks (intercepts, intercepts);
}

void PSLabel::SetMultiLine (bool on)
{
    // The field is read when an editor opens, so one already open keeps its mode.
    multiLine = on;
    getProperties().set ("multiLine", on ? "on" : "");
}

void PSLabel::SetMaxLines (int lines)
{
    getProperties().set ("maxLines", lines);
    repaint();
}

void PSLabel::SetAllowHorizontalCompression (bool allow)
{
    getProperties().set ("allowHorizontalCompression", allow ? "1" : "0");
    repaint();
}

void PSLabel::SetNamedColors (const juce::String& theme, juce::uint32 text, juce::uint32 hoverText,
                              juce::uint32 background, juce::uint32 outline)
{
    // One entry per theme, the latest. The colours wait here until SetTheme names the theme.
    themeColours.removeIf ([&] (const ThemeColours& entry) { return entry.theme == theme; });
    themeColours.add ({ theme, text, hoverText, background, outline });
}

void PSLabel::SetTheme (const juce::String& themeName)
{
    // Names must match exactly, and an unknown theme leaves the colours alone. The hover colour is
    // taken only while hovering is enabled, so enable it first.
    for (const auto& entry : themeColours)
    {
        if (entry.theme != themeName)
            continue;
        setColour (juce::Label::textColourId, juce::Colour (entry.text));
        setColour (juce::Label::backgroundColourId, juce::Colour (entry.background));
        setColour (juce::Label::outlineColourId, juce::Colour (entry.outline));
        if (hoverEnabled)
            hoverColour = entry.hoverText;
        return;
    }
}

//==============================================================================
bool PSLabel::HasState()
{
    return isEditableOnSingleClick() || isEditableOnDoubleClick() || IsNumberEditing();
}

void PSLabel::SaveState (juce::ValueTree& state)
{
    if (HasState())
        state.setProperty (GetName(), getText(), nullptr);
}

void PSLabel::LoadState (const juce::ValueTree& state)
{
    if (! HasState() || ! state.hasProperty (GetName()))
        return;
    // Kept here until the message thread sets it; a second load before that replaces the first
    // text.
    pendingText = state[GetName()].toString();
    pendingTextWaiting = true;
    triggerAsyncUpdate();
}

void PSLabel::handleAsyncUpdate()
{
    if (pendingTextWaiting)
    {
        pendingTextWaiting = false;
        SetText (pendingText, true);
    }
    // The base shares this one async update, so its part runs with or without a waiting text.
    PSComponent::handleAsyncUpdate();
}

bool PSLabel::InterceptsMouseClicks()
{
    return IsMouseEnabled() || isEditableOnSingleClick() || isEditableOnDoubleClick() || IsNumberEditing()
           || hoverEnabled;
}

//==============================================================================
void PSLabel::labelTextChanged (juce::Label*)
{
    // A numeric label announces numbers only: a refused text is replaced by the number at
    // once, and the module hears of the number when it differs from what it holds.
    if (IsNumberEditing() && ! AcceptsText (getText()))
        return;
    TellModule();
}

void PSLabel::TellModule()
{
    auto* labelObject = GetModuleControl();
    if (labelObject == nullptr)
        return;

    auto& field = labelObject->payload.labelText;
    // Cut before comparing, so a text that differs from the payload only past the cut is not
    // announced.
    const auto bytes = PayloadBytesOf (getText());
    if (std::strncmp (field, bytes.c_str(), sizeof (field)) == 0)
        return;

    // Written before the calls below: both hand out the field, and a module that sets the same
    // text again in response then stops at the comparison above.
    std::memcpy (field, bytes.c_str(), bytes.size() + 1);
    static_cast<ModuleLabelControl*> (labelObject)->TextEdited (field);
    labelObject->HandleEvent (ControlEvent::LabelTextChanged, 0.0, 0, 0, 0, field);
}

juce::TextEditor* PSLabel::createEditorComponent()
{
    // Twelve characters hold the longest 32-bit number, -2147483648, which takes 11. The minus
    // sign is offered when either bound is below zero. Something like 5-3 can still be typed and
    // is left to the number check.
    auto* textEditor = juce::Label::createEditorComponent();
    if (IsNumberEditing())
        textEditor->setInputRestrictions (12, GetFirstBound() < 0 || GetSecondBound() < 0 ? "0123456789-" : "0123456789");
    return textEditor;
}

void PSLabel::editorShown (juce::Label*, juce::TextEditor& textEditor)
{
    if (multiLine)
    {
        textEditor.setMultiLine (true, true);
        // Return then no longer ends the editing; leaving the editor does, and the text is kept.
        textEditor.setReturnKeyStartsNewLine (true);
    }
    else
    {
        textEditor.setMultiLine (false, false);
    }
    textEditor.setJustification (getJustificationType());
    textEditor.applyFontToAllText (labelFont);
}

void PSLabel::textWasEdited()
{
    // JUCE calls this before it tells the listeners, so typed text has already been checked when
    // labelTextChanged runs.
    if (IsNumberEditing())
        CheckNumberText (getText());
}

//==============================================================================
void PSLabel::mouseDown (const juce::MouseEvent& event)
{
    if (IsNumberEditing() && event.mods.isLeftButtonDown())
        BeginNumberDrag (event.getPosition(), event.mods.isCtrlDown());
    ForwardMouseDown (event);
}

void PSLabel::mouseDrag (const juce::MouseEvent& event)
{
    if (IsNumberEditing())
        ContinueNumberDrag (event.getPosition());
    ForwardMouseMove (event);
}

void PSLabel::mouseUp (const juce::MouseEvent& event)
{
    // The number drag ends before JUCE's own mouseUp, which may open the editor; it does so only
    // for a click without dragging.
    EndNumberDrag();
    juce::Label::mouseUp (event);
    ForwardMouseUp (event);
}

void PSLabel::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (isEditableOnDoubleClick() && isEnabled() && ! event.mods.isPopupMenu())
        showEditor();
    ForwardMouseDoubleClick (event);
}

void PSLabel::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // With the preference off, StepByWheel is not called and the number stays. A wheel move that
    // is not used goes on to JUCE and so can scroll a parent.
    if (PSPrefs::GetInstance()->bMouseWheelingOverControlsAdjustsValue && StepByWheel (wheel))
        return;
    juce::Label::mouseWheelMove (event, wheel);
}

void PSLabel::mouseMove (const juce::MouseEvent& event)
{
    if (IsNumberEditing() && isEnabled())
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    if (hoverEnabled && ! hovering)
    {
        hovering = true;
        setColour (juce::Label::textColourId, juce::Colour (hoverColour));
        repaint();
    }
    ForwardMouseMove (event);
}

void PSLabel::mouseExit (const juce::MouseEvent& event)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    // Tests hovering, not hoverEnabled, so the normal colour returns even when hovering was
    // disabled meanwhile.
    if (hovering)
    {
        hovering = false;
        setColour (juce::Label::textColourId, juce::Colour (textColour));
        repaint();
    }
    ForwardMouseExit (event);
}
