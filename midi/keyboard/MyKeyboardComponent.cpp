/*
 * Draws a piano keyboard and tracks which of its notes are held, on top of a base class that
 * supplies the key handling. Note events enter through handleNoteOn and handleNoteOff, which tell
 * the listener and update the held list; painting reads that list to overlay held keys. Latch mode
 * changes what a press and a release do, and switching it off sends the held notes back through
 * handleNoteOff. ApplySkin chooses between picture and plain-colour drawing, and the draw methods
 * branch on the flag it sets. Computer-key bindings are kept both here, for labels, and in the
 * base, so both must change together.
 */
#include "midi/keyboard/MyKeyboardComponent.h"
#include "controls/resources/PSSkin.h"

// Indexed by note mod 12, so the order must stay chromatic from C: note 61 gives index 1,
// "C-sharp". ApplySkin loads the pictures in this order and GetKeyPicture looks them up the same
// way.
const char* const MyKeyboardComponent::KeyPictureNames[12] {
    "C", "C-sharp", "D", "D-sharp", "E", "F", "F-sharp", "G", "G-sharp", "A", "A-sharp", "B"
};

namespace
{
    juce::uint8 KeyboardVelocityByte (float velocity)
    {
        // Rounds to the nearest step and then clamps, so 0.7 becomes 88.9 and then 89, while 1.2
        // becomes 152 and then 127.
        return (juce::uint8) juce::jlimit (0, 127, (int) std::nearbyint (velocity * 127.0f));
    }

    // A colour property of a keyboard skin: hexadecimal ARGB, a missing one transparent.
    juce::Colour KeyboardSkinColour (const PSSkin& skin, const char* section, const char* element, const char* property)
    {
        return juce::Colour ((juce::uint32) skin.GetProperty (section, element, property).toString().getHexValue32());
    }

    constexpr const char* keyboardShapes = "Shapes";
    constexpr const char* keyboardBothModes = "ColorsUsedWithSkinOrColorMode";
    constexpr const char* keyboardColourMode = "ColorsOnlyUsedInColorOnlyMode";
}

MyKeyboardComponent::MyKeyboardComponent (MyMidiKeyboardState& keyboardState, int keyboardOrientation)
    : MyMidiKeyboardComponent (keyboardState, keyboardOrientation)
{
}

MyKeyboardComponent::~MyKeyboardComponent() = default;

//==============================================================================
void MyKeyboardComponent::SetKeyFont (const juce::Font& font)
{
    keyFont = font;
    useKeyFont = true;
    repaint();
}

void MyKeyboardComponent::SetShowKeyPressLabels (bool show)
{
    showKeyLabels = show;
    repaint();
}

void MyKeyboardComponent::SetNoteText (int note, const juce::String& text)
{
    noteTexts.set (note, text);
    repaint();
}

void MyKeyboardComponent::RemoveNoteText (int note)
{
    noteTexts.remove (note);
    repaint();
}

void MyKeyboardComponent::ClearNoteTexts()
{
    noteTexts.clear();
    repaint();
}

juce::String MyKeyboardComponent::GetNoteText (int note) const
{
    return noteTexts.contains (note) ? noteTexts[note] : juce::String();
}

//==============================================================================
void MyKeyboardComponent::SetKeyPressForNote (const juce::KeyPress& key, int noteOffset)
{
    // The label table and the base's mapping are written with the same offset; changing just one
    // would leave a key showing a name that differs from its binding.
    keyLabels.set (noteOffset, key);
    MyMidiKeyboardComponent::SetKeyPressForNote (key, noteOffset);
    repaint();
}

void MyKeyboardComponent::RemoveKeyPressForNote (int noteOffset)
{
    keyLabels.remove (noteOffset);
    MyMidiKeyboardComponent::RemoveKeyPressForNote (noteOffset);
    repaint();
}

void MyKeyboardComponent::ClearKeyPresses()
{
    keyLabels.clear();
    ClearKeyMappings();
    repaint();
}

// Offsets are relative to this octave, so moving it shifts every label at once without touching
// the bindings. The base gets the same value to keep the labels in line with the notes.
void MyKeyboardComponent::SetKeyPressOctave (int octave)
{
    labelOctave = octave;
    SetKeyPressBaseOctave (octave);
    repaint();
}

// The hash map has no order, so all bindings are visited. Offsets 3, 5 and 8 give 3; the start
// value of 128 lies above every MIDI note and survives only if nothing lower is bound.
int MyKeyboardComponent::GetLowestBoundOffset() const
{
    int lowest = 128;
    for (juce::HashMap<int, juce::KeyPress>::Iterator i (keyLabels); i.next();)
        lowest = juce::jmin (lowest, i.getKey());
    return lowest;
}

int MyKeyboardComponent::GetHighestBoundOffset() const
{
    int highest = 0;
    for (juce::HashMap<int, juce::KeyPress>::Iterator i (keyLabels); i.next();)
        highest = juce::jmax (highest, i.getKey());
    return highest;
}

// Turns an absolute note back into a binding offset. With octave 5 the base is 60, so note 64
// shows the key bound to offset 4, and notes below 60 show nothing.
juce::String MyKeyboardComponent::GetKeyLabel (int note) const
{
    const int base = labelOctave * 12;
    if (note < base || ! keyLabels.contains (note - base))
        return {};
    const auto key = keyLabels[note - base];
    return key.getKeyCode() != 0 ? key.getTextDescription() : juce::String();
}

//==============================================================================
void MyKeyboardComponent::SetLatch (bool on)
{
    if (latch == on)
        return;
    // The flag is cleared before the release, so that ReleaseHeldNotes, which restores the mode it
    // found, leaves latch off.
    latch = on;
    if (! on)
        ReleaseHeldNotes();
    repaint();
}

void MyKeyboardComponent::ReleaseHeldNotes()
{
    // Each release reports the note and takes it from the list, whatever the latch mode.
    const bool wasLatched = latch;
    // handleNoteOff reports and removes a note only while latch is off; with it on, this loop
    // would release nothing.
    latch = false;
    // Runs backwards because each pass removes an entry, which would shift later ones under a
    // rising index.
    for (int i = heldNotes.size(); --i >= 0;)
    {
        // The listener is called during each release and may shrink the list further, so the index
        // is checked again before use.
        if (i >= heldNotes.size())
            continue;
        // A copy, not a reference: handleNoteOff removes this entry from the array while its
        // values are still in use.
        const auto held = heldNotes.getReference (i);
        handleNoteOff (nullptr, held.getChannel(), held.getNoteNumber(), 0.0f);
    }
    latch = wasLatched;
    heldNotes.clear();
    repaint();
}

bool MyKeyboardComponent::IsHeld (int channel, int note) const
{
    for (const auto& held : heldNotes)
        if (held.getNoteNumber() == note && held.getChannel() == channel)
            return true;
    return false;
}

bool MyKeyboardComponent::IsNoteHeld (int note) const
{
    for (const auto& held : heldNotes)
        if (held.getNoteNumber() == note)
            return true;
    return false;
}

// Removes at most one entry, the oldest match. The channel is ignored when anyChannel is set, as
// it is for a second press in latch mode.
void MyKeyboardComponent::RemoveFirstHeld (int channel, int note, bool anyChannel)
{
    for (int i = 0; i < heldNotes.size(); ++i)
    {
        const auto& held = heldNotes.getReference (i);
        if (held.getNoteNumber() == note && (anyChannel || held.getChannel() == channel))
        {
            heldNotes.remove (i);
            return;
        }
    }
}

void MyKeyboardComponent::handleNoteOn (MyMidiKeyboardState* source, int channel, int note, float noteVelocity)
{
    // A repeated press of a note already held on this channel is dropped when latch is off, so the
    // listener gets no second note-on. With latch on, the same press acts as the release.
    if (IsHeld (channel, note))
    {
        if (! latch)
            return;
        // In latch mode a second press lets the latched note go.
        if (listener != nullptr)
            listener->NoteOff (source, channel, note, noteVelocity);
        RemoveFirstHeld (channel, note, true);
    }
    else if (latch || listener != nullptr)
    {
        if (listener != nullptr)
            listener->NoteOn (source, channel, note, noteVelocity);
        // The range test guards MidiMessage::noteOn, which expects notes 0 to 127 and channels 1
        // to 16. The list entry is what later lets handleNoteOff accept the release.
        if (note >= 0 && note <= 127 && channel >= 1 && channel <= 16)
            heldNotes.add (juce::MidiMessage::noteOn (channel, note, KeyboardVelocityByte (noteVelocity)));
    }
    RepaintNote (note);
}

void MyKeyboardComponent::handleNoteOff (MyMidiKeyboardState* source, int channel, int note, float noteVelocity)
{
    // A release with no held note behind it is ignored, such as the key-up that follows the second
    // press in latch mode, when that press removed the note's last entry.
    if (! IsNoteHeld (note))
        return;
    // With latch on, letting go of the key leaves the note in the list and tells the listener
    // nothing; only the repaint happens.
    if (! latch)
    {
        if (listener != nullptr)
            listener->NoteOff (source, channel, note, noteVelocity);
        RemoveFirstHeld (channel, note, false);
    }
    RepaintNote (note);
}

//==============================================================================
void MyKeyboardComponent::ClearKeyImages()
{
    for (auto& picture : keyPictures)
        picture.reset();
    topCPicture.reset();
    // With the pictures gone, drawing has to fall back to plain colours.
    skinMode = false;
}

void MyKeyboardComponent::ApplySkin (PSSkin& skin)
{
    // A skin whose first section has no name changes nothing: the current pictures, sizes and
    // colours all stay.
    if (skin.GetSectionName (0).isEmpty())
        return;

    ClearKeyImages();
    bool allWhiteLoaded = true;
    for (int i = 0; i < 12; ++i)
    {
        keyPictures[(size_t) i] = std::make_unique<SkinImage> (this);
        const bool loaded = keyPictures[(size_t) i]->LoadFromSkin (skin, KeyPictureNames[i]);
        // Only the seven white pictures count towards picture mode. A missing black one doesn't
        // prevent it, but a single missing white one puts the whole keyboard in colour mode.
        if (! IsBlackKey (i))
            allWhiteLoaded = allWhiteLoaded && loaded;
    }
    topCPicture = std::make_unique<SkinImage> (this);
    // The top C is loaded first in this expression, so it is attempted even when a white picture
    // has already failed. Picture mode needs both.
    skinMode = topCPicture->LoadFromSkin (skin, TopCPictureName) && allWhiteLoaded;

    const auto number = [&skin] (const char* element, const char* property)
    {
        return (double) skin.GetProperty (keyboardShapes, element, property);
    };
    const bool showArrows = skin.GetProperty (keyboardShapes, "showArrowButtons", "showab").toString() == "yes";
    const double whiteWidth = number ("whiteKeyWidth", "wkwidth");
    const double blackWidthRatio = number ("blackKeyWidthRatio", "bkwr");
    const double blackLengthRatio = number ("blackKeyLengthRatio", "bklr");
    const int buttonWidth = (int) number ("scrollbuttonWidth", "sbw");

    SetScrollButtonsVisible (showArrows);
    // Zero or negative sizes, which is also what absent numbers convert to, keep the current value
    // instead of collapsing the keys. The ratios and button width below follow the same rule.
    if (whiteWidth > 0.0)
        SetKeyWidth ((float) whiteWidth);
    if (blackWidthRatio > 0.0)
        SetBlackNoteWidthProportion ((float) blackWidthRatio);
    if (blackLengthRatio > 0.0)
        SetBlackNoteLengthProportion ((float) blackLengthRatio);
    if (buttonWidth > 0)
        SetScrollButtonWidth (buttonWidth);

    playOverlayColour = KeyboardSkinColour (skin, keyboardBothModes, "playOverlayColor", "playcolor");
    setColour (keySeparatorLineColourId, KeyboardSkinColour (skin, keyboardBothModes, "keySepLineColor", "kslcolor"));
    setColour (textLabelColourId, KeyboardSkinColour (skin, keyboardBothModes, "textLabelColor", "tlcolor"));
    blackKeyTextColour = KeyboardSkinColour (skin, keyboardBothModes, "blackKeytextLabelColor", "bktlcolor");
    setColour (upDownButtonBackgroundColourId, KeyboardSkinColour (skin, keyboardBothModes, "upDownButtonBackColor", "butbackcolor"));
    setColour (upDownButtonArrowColourId, KeyboardSkinColour (skin, keyboardBothModes, "upDownButtonArrowColor", "arrowcolor"));
    arrowHoverColour = KeyboardSkinColour (skin, keyboardBothModes, "upDownButtonArrowColorHover", "arrowcolorHover");
    arrowPushedColour = KeyboardSkinColour (skin, keyboardBothModes, "upDownButtonArrowColorPushed", "arrowcolorPushed");
    arrowBorderColour = KeyboardSkinColour (skin, keyboardBothModes, "upDownButtonArrowBorder", "arrowborder");
    setColour (whiteNoteColourId, KeyboardSkinColour (skin, keyboardColourMode, "whiteNotecolor", "wncolor"));
    setColour (blackNoteColourId, KeyboardSkinColour (skin, keyboardColourMode, "blackNotecolor", "bncolor"));
    setColour (mouseOverKeyOverlayColourId, KeyboardSkinColour (skin, keyboardColourMode, "mouseOverColor", "mocolor"));
    setColour (keyDownOverlayColourId, KeyboardSkinColour (skin, keyboardColourMode, "KeyDownOverColor", "kdocolor"));
    transparentBackground = skin.GetProperty (keyboardBothModes, "transparentBackground", "transb").toString() == "yes";

    // Needed even though setColour can trigger this itself: the transparency flag and the colours
    // kept in plain fields change without any notice, and opacity depends on that flag.
    colourChanged();
}

//==============================================================================
void MyKeyboardComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The wheel goes only to the target. Without one the movement is swallowed, as the base
    // handler isn't called.
    if (wheelTarget != nullptr)
        wheelTarget->mouseWheelMove (event, wheel);
}

void MyKeyboardComponent::colourChanged()
{
    // An opaque component promises to cover its whole area, so JUCE skips painting what lies
    // behind it. That holds only if the background is filled and the white-key colour has full
    // alpha.
    setOpaque (! transparentBackground && findColour (whiteNoteColourId).isOpaque());
    repaint();
}

void MyKeyboardComponent::DrawKeyboardBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (skinMode)
    {
        if (! transparentBackground)
        {
            g.setColour (juce::Colour (0xff000000));
            g.fillRect (area);
        }
        return;
    }
    // In colour mode this fill is the body of the white keys; DrawWhiteNote adds just the overlays
    // on top.
    g.setColour (findColour (whiteNoteColourId));
    g.fillRect (area);
}

void MyKeyboardComponent::ApplyKeyFont (juce::Graphics& g) const
{
    if (useKeyFont)
        g.setFont (keyFont);
}

void MyKeyboardComponent::DrawKeyPicture (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                          bool isOver, bool white)
{
    auto* picture = GetKeyPicture (note);
    if (picture == nullptr || (! white && picture == topCPicture.get()))
        return;
    const auto whole = area.toNearestInt();
    // Pushed wins over hover when the mouse is on a key that is down.
    const int pictureState = isDown ? SkinImage::StatePushed : (isOver ? SkinImage::StateHover : SkinImage::StateNormal);
    // Only the vertical, right-facing keyboard turns its pictures, by a quarter turn; other
    // orientations draw them upright.
    const bool turned = GetOrientation() == verticalFacingRight;
    picture->Draw (g, pictureState, turned, turned ? juce::MathConstants<float>::halfPi : 0.0f, &whole);
}

SkinImage* MyKeyboardComponent::GetKeyPicture (int note) const
{
    // A negative note would give a negative remainder and index outside the array.
    if (note < 0)
        return nullptr;
    // The last key of the range has no black key to its right, so a C there has its own picture.
    // With a range ending at 96, note 96 uses it while 84 uses the ordinary C.
    if (note % 12 == 0 && note == GetRangeEnd())
        return topCPicture.get();
    return keyPictures[(size_t) (note % 12)].get();
}

void MyKeyboardComponent::DrawKeyLabel (int note, juce::Graphics& g, juce::Rectangle<float> area, float heightCut)
{
    if (! showKeyLabels)
        return;
    const auto label = GetKeyLabel (note);
    if (label.isEmpty())
        return;
    auto whole = area.toNearestInt();
    // Raises the label by heightCut pixels from the key's bottom edge. The cut is limited to the
    // key's height, so a key 3 pixels high with a cut of 5 ends at zero, not below.
    whole.setHeight (whole.getHeight() - juce::jmin (whole.getHeight(), (int) heightCut));
    g.drawText (label, whole, juce::Justification::centredBottom, true);
}

void MyKeyboardComponent::DrawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                         bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    ApplyKeyFont (g);
    const bool held = IsNoteHeld (note);
    // Starts fully transparent, so an idle key leaves the background showing. The down, hover and
    // held colours are then stacked on it in that order.
    auto lastColour = juce::Colours::transparentWhite;
    if (skinMode)
    {
        DrawKeyPicture (note, g, area, isDown, isOver, true);
    }
    else
    {
        if (isDown)
            lastColour = findColour (keyDownOverlayColourId);
        if (isOver)
            lastColour = lastColour.overlaidWith (findColour (mouseOverKeyOverlayColourId));
        if (held)
            lastColour = lastColour.overlaidWith (findColour (keyDownOverlayColourId));
        g.setColour (lastColour);
        g.fillRect (area);
    }

    // Held notes get the play overlay in both drawing modes, so a latched key stays marked after
    // the mouse or computer key is released.
    if (held)
    {
        lastColour = playOverlayColour;
        g.setColour (lastColour);
        g.fillRect (area);
    }

    // The base draws the key's text and separator lines over a transparent fill; the label
    // then takes the colour last used.
    MyMidiKeyboardComponent::DrawWhiteNote (note, g, area, false, false, lineColour, textColour);
    if (lineColour.isTransparent())
        g.setColour (GetNoteText (note).isNotEmpty() ? textColour : lastColour);
    DrawKeyLabel (note, g, area, 2.0f);
}

void MyKeyboardComponent::DrawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                         bool isOver, juce::Colour noteFillColour)
{
    ApplyKeyFont (g);
    if (skinMode)
    {
        DrawKeyPicture (note, g, area, isDown, isOver, false);
    }
    else
    {
        auto fill = noteFillColour;
        // In colour mode a held black key is tinted here and then covered by the play overlay
        // below; in picture mode only that overlay marks it.
        if (IsNoteHeld (note))
            fill = fill.overlaidWith (findColour (keyDownOverlayColourId));
        MyMidiKeyboardComponent::DrawBlackNote (note, g, area, isDown, isOver, fill);
    }

    if (IsNoteHeld (note))
    {
        g.setColour (playOverlayColour);
        g.fillRect (area);
    }

    g.setColour (blackKeyTextColour);
    const auto text = GetNoteText (note);
    if (text.isNotEmpty())
        g.drawText (text, area.toNearestInt(), juce::Justification::centredBottom, true);
    DrawKeyLabel (note, g, area, 5.0f);
}

juce::String MyKeyboardComponent::GetWhiteNoteText (int note)
{
    return GetNoteText (note);
}

void MyKeyboardComponent::DrawUpDownButton (juce::Graphics& g, int width, int height, bool isOver, bool isDown,
                                            bool movesUp)
{
    g.fillAll (findColour (upDownButtonBackgroundColourId));

    const float w = (float) width, h = (float) height;
    // The arrow is sized from the width alone and centred. For a button 20 by 40, a is 12, x runs
    // from 4 to 16 and the middle is at 20; the upward arrow has its tip at (16, 20).
    const float a = 0.6f * w;
    const float x0 = (w - a) / 2.0f, x1 = x0 + a, yc = h / 2.0f;
    juce::Path triangle;
    if (movesUp)
        triangle.addTriangle (x0, yc - a / 2.0f, x1, yc, x0, yc + a / 2.0f);
    else
        triangle.addTriangle (x0, yc, x1, yc - a / 2.0f, x1, yc + a / 2.0f);
    // Both triangles are built for a horizontal keyboard, pointing right or left. A quarter turn
    // about the box centre makes the right one point down and the left one up.
    if (IsVertical())
    {
        const auto box = triangle.getBounds();
        triangle.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi,
                                                                  box.getCentreX(), box.getCentreY()));
    }

    g.setColour (isDown ? arrowPushedColour : (isOver ? arrowHoverColour : findColour (upDownButtonArrowColourId)));
    g.fillPath (triangle);
    g.setColour (arrowBorderColour);
    g.strokePath (triangle, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
