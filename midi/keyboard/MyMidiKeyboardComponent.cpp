/*
 * Turns pointer and computer-key input into note-on and note-off calls on a shared note state, and
 * draws that state as a piano keyboard. Drawing follows the state and not the input: a note
 * callback raises a flag, and a timer then compares the state with what it last recorded and
 * repaints the notes that differ. Painting and hit testing share one set of key positions, so a
 * key is hit where it is drawn. Changes of size, range, scroll position or orientation go through
 * resized(), which settles the first visible key and the scroll offset those positions depend on.
 * Notes started here are remembered by mouse source or by mapped key, so each can be released
 * later.
 */
#include "midi/keyboard/MyMidiKeyboardComponent.h"

namespace
{
    // Semitones above C within one octave. The white and black lists are kept apart because black
    // keys are painted after the white ones and hit-tested before them.
    constexpr int keyboardWhiteNotes[] { 0, 2, 4, 5, 7, 9, 11 };
    constexpr int keyboardBlackNotes[] { 1, 3, 6, 8, 10 };
    // Milliseconds between checks for changed notes, so changes are picked up at most about 20
    // times a second however fast notes arrive.
    constexpr int keyboardRefreshMs = 50;
    // The index of a character is its semitone offset: 'a' is 0, 'w' is 1 and 'k' is 12. With the
    // initial base octave of 6, 'a' plays 12 * 6 + 0 = 72 and 'k' plays 84.
    constexpr const char* keyboardDefaultKeys = "awsedftgyhujkolp;";
}

//==============================================================================
// The arrow at each end of the keyboard; it steps the first visible key to the previous or
// next C.
class MyMidiKeyboardComponent::UpDownButton final : public juce::Button
{
public:
    UpDownButton (MyMidiKeyboardComponent& keyboard, int moveDirection)
        : juce::Button ({}), owner (keyboard), direction (moveDirection)
    {
    }

    using juce::Button::clicked;
    // The using line above keeps the base class overload that takes modifier keys from being
    // hidden by this override.
    void clicked() override { owner.ScrollByButton (direction); }

    void paintButton (juce::Graphics& g, bool isOver, bool isDown) override
    {
        // Drawing goes back to the keyboard's virtual method, so a subclass of the keyboard can
        // restyle the arrows without touching this class.
        owner.DrawUpDownButton (g, getWidth(), getHeight(), isOver, isDown, direction > 0);
    }

private:
    // The keyboard owns this button through a unique_ptr, so the reference stays valid for the
    // button's whole life.
    MyMidiKeyboardComponent& owner;
    // -1 steps towards lower notes, 1 towards higher ones.
    const int direction;
};

//==============================================================================
MyMidiKeyboardComponent::MyMidiKeyboardComponent (MyMidiKeyboardState& keyboardState, int keyboardOrientation)
    : state (keyboardState), orientation (keyboardOrientation)
{
    // Both buttons must exist before the first resized(), which dereferences them without a check.
    // They are added hidden, and resized() decides when each one shows.
    scrollDown = std::make_unique<UpDownButton> (*this, -1);
    scrollUp = std::make_unique<UpDownButton> (*this, 1);
    addChildComponent (*scrollDown);
    addChildComponent (*scrollUp);

    for (int i = 0; keyboardDefaultKeys[i] != 0; ++i)
        SetKeyPressForNote (juce::KeyPress (keyboardDefaultKeys[i], 0, 0), i);

    // 0 is a real note, so -1 stands for "no note" in both arrays. They have no initialiser of
    // their own and must be filled before any mouse event or paint reads them.
    mouseOverNotes.fill (-1);
    mouseDownNotes.fill (-1);
    colourChanged();
    setWantsKeyboardFocus (true);
    // Registered once the members are set up, since callbacks may start at once from another
    // thread. The state is held by reference and must outlive this component.
    state.AddListener (this);
    startTimer (keyboardRefreshMs);
}

MyMidiKeyboardComponent::~MyMidiKeyboardComponent()
{
    // Unregistering comes first so that no further note callbacks are requested while the rest of
    // the object is torn down.
    state.RemoveListener (this);
    stopTimer();
}

//==============================================================================
void MyMidiKeyboardComponent::SetKeyWidth (float widthInPixels)
{
    if (keyWidth != widthInPixels)
    {
        keyWidth = widthInPixels;
        resized();
    }
}

// The width is only an upper limit: resized() cuts it to half the keyboard's length when there is
// little room.
void MyMidiKeyboardComponent::SetScrollButtonWidth (int widthInPixels)
{
    if (scrollButtonWidth != widthInPixels)
    {
        scrollButtonWidth = widthInPixels;
        resized();
    }
}

void MyMidiKeyboardComponent::SetOrientation (int newOrientation)
{
    if (orientation != newOrientation)
    {
        orientation = newOrientation;
        resized();
    }
}

// Switching scrolling off also sends the view back to the start of the range, because resized()
// then pins the first key there.
void MyMidiKeyboardComponent::SetScrollButtonsVisible (bool visible)
{
    if (canScroll != visible)
    {
        canScroll = visible;
        resized();
    }
}

// The ratio is relative to a white key. It shifts the start of each black key as well as its
// width, so hit areas move along with the drawing.
void MyMidiKeyboardComponent::SetBlackNoteWidthProportion (float ratio)
{
    if (blackNoteWidthRatio != ratio)
    {
        blackNoteWidthRatio = ratio;
        resized();
    }
}

void MyMidiKeyboardComponent::SetBlackNoteLengthProportion (float ratio)
{
    if (blackNoteLengthRatio != ratio)
    {
        blackNoteLengthRatio = ratio;
        resized();
    }
}

void MyMidiKeyboardComponent::SetAvailableRange (int lowestNote, int highestNote)
{
    // Compares the arguments before clamping, so out-of-range arguments such as -5 and 200 lay the
    // keys out again even when 0 and 127 are already stored.
    if (lowestNote == rangeStart && highestNote == rangeEnd)
        return;
    rangeStart = juce::jlimit (0, 127, lowestNote);
    rangeEnd = juce::jlimit (0, 127, highestNote);
    // The first visible key must stay inside the new range. The jmax keeps the limits in order for
    // jlimit when the highest note is below the lowest.
    firstKey = juce::jlimit ((float) rangeStart, (float) juce::jmax (rangeStart, rangeEnd), firstKey);
    resized();
}

void MyMidiKeyboardComponent::SetLowestVisibleKey (int note)
{
    SetLowestVisibleKeyFloat ((float) note);
}

// Keeps the fraction of the position, so small wheel movements add up until a whole key is passed.
// The layout itself uses the whole part only, so the keys move in steps.
void MyMidiKeyboardComponent::SetLowestVisibleKeyFloat (float note)
{
    note = juce::jlimit ((float) rangeStart, (float) juce::jmax (rangeStart, rangeEnd), note);
    if (note == firstKey)
        return;
    const bool wholeKeyChanged = (int) note != (int) firstKey;
    firstKey = note;
    // Listeners hear about whole-key moves only: going from 48.2 to 48.7 stays silent, 48.7 to
    // 49.1 is announced. The message is delivered asynchronously, so they normally read the
    // position after resized() has had its say.
    if (wholeKeyChanged)
        sendChangeMessage();
    resized();
}

void MyMidiKeyboardComponent::SetMidiChannel (int channel)
{
    if (channel == midiChannel)
        return;
    // Must run before the channel changes: the note-offs have to go out on the channel the notes
    // were started on, or those notes would keep sounding.
    ResetAnyKeysInUse();
    midiChannel = juce::jlimit (1, 16, channel);
}

// With the mouse position in use, this value is scaled by how far along the key the pointer is:
// 0.8 at the halfway point gives 0.4. Computer keys play at the plain value either way.
void MyMidiKeyboardComponent::SetVelocity (float newVelocity, bool useMousePosition)
{
    velocity = juce::jlimit (0.0f, 1.0f, newVelocity);
    useMousePositionForVelocity = useMousePosition;
}

void MyMidiKeyboardComponent::SetOctaveForMiddleC (int octave)
{
    // Changes label text only, so a repaint is enough and no layout is needed.
    octaveForMiddleC = octave;
    repaint();
}

void MyMidiKeyboardComponent::SetKeyPressForNote (const juce::KeyPress& key, int noteOffset)
{
    // Leaves at most one key for each offset. Two keys on one offset would share a bit in
    // keysPressed, and the one that is up would end the note the other holds.
    RemoveKeyPressForNote (noteOffset);
    // The two arrays run in parallel: entry i of one belongs to entry i of the other, so they must
    // be added to and removed from together.
    keyPresses.add (key);
    keyPressNotes.add (noteOffset);
}

void MyMidiKeyboardComponent::RemoveKeyPressForNote (int noteOffset)
{
    // Runs backwards so that removing an entry does not shift the ones still to be visited.
    for (int i = keyPressNotes.size(); --i >= 0;)
    {
        if (keyPressNotes.getUnchecked (i) == noteOffset)
        {
            keyPressNotes.remove (i);
            keyPresses.remove (i);
        }
    }
}

void MyMidiKeyboardComponent::ClearKeyMappings()
{
    // Comes before the mappings go, because keyStateChanged() looks only at mapped keys and could
    // no longer release a note whose mapping has vanished.
    ResetAnyKeysInUse();
    keyPresses.clear();
    keyPressNotes.clear();
}

void MyMidiKeyboardComponent::SetKeyDownQuery (KeyDownQuery query)
{
    // An empty function brings back the system's own key state.
    keyDownQuery = std::move (query);
}

bool MyMidiKeyboardComponent::IsKeyDown (const juce::KeyPress& key) const
{
    return keyDownQuery != nullptr ? keyDownQuery (key) : key.isCurrentlyDown();
}

void MyMidiKeyboardComponent::ResetAnyKeysInUse()
{
    if (! keysPressed.isZero())
    {
        // Only notes 0 to 127 need a note-off. Higher bits can be set by mappings beyond the MIDI
        // range, and the clear() below drops them.
        for (int note = 128; --note >= 0;)
            if (keysPressed[note])
                state.NoteOff (midiChannel, note, 0.0f);
        keysPressed.clear();
    }

    // Every mouse source forgets both its held and its hovered note, so a later mouse-up from it
    // sends no second note-off.
    for (int i = NumMouseSources; --i >= 0;)
    {
        const int note = mouseDownNotes[(size_t) i];
        if (note >= 0)
        {
            state.NoteOff (midiChannel, note, 0.0f);
            mouseDownNotes[(size_t) i] = -1;
        }
        mouseOverNotes[(size_t) i] = -1;
    }
}

//==============================================================================
bool MyMidiKeyboardComponent::IsBlackKey (int note)
{
    // The mask has bits 1, 3, 6, 8 and 10 set, matching the black-note list. Adding 12 before the
    // second modulo makes negative notes wrap properly: -1 gives 11, a white key.
    return ((1 << (((note % 12) + 12) % 12)) & 0x054a) != 0;
}

// Measured from note 0, before any scrolling. Example with a width of 16 and a ratio of 0.7: note
// 61 is octave 5, semitone 1, so it starts at 16 * 0.58 + 5 * 7 * 16 = 569.28 and ends 11.2 later
// at 580.48, straddling the white-key border at 576. The note must not be negative, as note % 12
// indexes the table.
juce::Range<float> MyMidiKeyboardComponent::GetKeyPosition (int note, float keyWidthInPixels) const
{
    const float r = blackNoteWidthRatio;
    // Starts within the octave, in white-key widths. The factor before r is the share of a black
    // key lying left of the border between its white neighbours, so the keys are not all centred
    // on it.
    const float table[] { 0.0f, 1.0f - 0.6f * r, 1.0f, 2.0f - 0.4f * r, 2.0f, 3.0f,
                          4.0f - 0.7f * r, 4.0f, 5.0f - 0.5f * r, 5.0f, 6.0f - 0.3f * r, 6.0f };
    const int octave = note / 12;
    const int inOctave = note % 12;
    const float start = keyWidthInPixels * table[inOctave] + (float) octave * 7.0f * keyWidthInPixels;
    const float length = IsBlackKey (note) ? r * keyWidthInPixels : keyWidthInPixels;
    return { start, start + length };
}

juce::Range<float> MyMidiKeyboardComponent::GetKeyPos (int note) const
{
    // While the scroll offset is 0, this is the distance from the start of the range; resized()
    // relies on that when it works out a new offset.
    return GetKeyPosition (note, keyWidth) - scrollOffset - GetKeyPosition (rangeStart, keyWidth).getStart();
}

float MyMidiKeyboardComponent::LengthAlongKeyboard() const
{
    return (float) (orientation == horizontal ? getWidth() : getHeight());
}

float MyMidiKeyboardComponent::GetBlackNoteLength() const
{
    // A white key reaches across the whole component, so its length is the dimension at right
    // angles to the keyboard.
    const float whiteLength = (float) (orientation == horizontal ? getHeight() : getWidth());
    return whiteLength * blackNoteLengthRatio;
}

// Turns the one-dimensional key position into a rectangle. Facing left, notes rise from top to
// bottom and black keys sit at the right edge. Facing right, notes rise from the bottom, so
// positions are mirrored: with H = 400, a key at 32 of width 16 has its top at 352.
juce::Rectangle<float> MyMidiKeyboardComponent::GetRectangleForKey (int note) const
{
    const auto pos = GetKeyPos (note);
    const float x = pos.getStart(), w = pos.getLength();
    const float L = GetBlackNoteLength();
    const float W = (float) getWidth(), H = (float) getHeight();
    const bool black = IsBlackKey (note);

    switch (orientation)
    {
        case horizontal:          return black ? juce::Rectangle<float> (x, 0, w, L) : juce::Rectangle<float> (x, 0, w, H);
        case verticalFacingLeft:  return black ? juce::Rectangle<float> (W - L, x, L, w) : juce::Rectangle<float> (0, x, W, w);
        case verticalFacingRight: return black ? juce::Rectangle<float> (0, H - x - w, L, w) : juce::Rectangle<float> (0, H - x - w, W, w);
        default:                  return {};
    }
}

int MyMidiKeyboardComponent::XYToNote (juce::Point<float> position)
{
    float unused = 0.0f;
    return XYToNoteWithVelocity (position, unused);
}

int MyMidiKeyboardComponent::XYToNoteWithVelocity (juce::Point<float> position, float& mousePositionVelocity)
{
    mousePositionVelocity = 0.0f;
    // Passing false makes points over a child component fail too, so a press on a visible scroll
    // button never plays the key beneath it.
    if (! reallyContains (position.roundToInt(), false))
        return -1;

    // Rotates the point into the horizontal frame: x runs towards higher notes, y runs from the
    // edge where the black keys start towards the front of the keys.
    auto p = position;
    if (orientation == verticalFacingLeft)
        p = { position.y, (float) getWidth() - position.x };
    else if (orientation != horizontal)
        p = { (float) getHeight() - position.y, position.x };

    // The scroll offset is added because the callee expects x measured from the start of the range
    // and takes the offset off again.
    return RemappedXYToNote ({ p.x + scrollOffset, p.y }, mousePositionVelocity);
}

int MyMidiKeyboardComponent::RemappedXYToNote (juce::Point<float> position, float& mousePositionVelocity) const
{
    const float blackLength = GetBlackNoteLength();
    const float along = position.x - scrollOffset;

    const auto search = [&] (const int* notes, size_t count, float keyLength) -> int
    {
        // Starts at the octave containing the range start, which may begin below the range; the
        // range test on each note skips the surplus.
        for (int octaveStart = 12 * (rangeStart / 12); octaveStart <= rangeEnd; octaveStart += 12)
        {
            for (size_t i = 0; i < count; ++i)
            {
                const int note = octaveStart + notes[i];
                if (note >= rangeStart && note <= rangeEnd && GetKeyPos (note).contains (along))
                {
                    // Velocity grows from 0 at the back edge to 1 at the front of the key,
                    // relative to that key's own length. With white keys 100 long and black keys
                    // 70, y = 35 gives 0.5 on a black key but 0.35 on a white one.
                    mousePositionVelocity = keyLength > 0.0f ? juce::jmax (0.0f, position.y / keyLength) : 0.0f;
                    return note;
                }
            }
        }
        return -1;
    };

    // Black keys lie on top of the white ones, so they are tried first. A point in their depth but
    // between two of them falls through to the white search.
    if (position.y < blackLength)
        if (const int note = search (keyboardBlackNotes, std::size (keyboardBlackNotes), blackLength); note >= 0)
            return note;

    const float whiteLength = (float) (orientation == horizontal ? getHeight() : getWidth());
    if (const int note = search (keyboardWhiteNotes, std::size (keyboardWhiteNotes), whiteLength); note >= 0)
        return note;

    mousePositionVelocity = 0.0f;
    return -1;
}

//==============================================================================
void MyMidiKeyboardComponent::RepaintNote (int note)
{
    // The range test also rejects -1, so callers can pass "no note" without checking.
    if (note >= rangeStart && note <= rangeEnd)
        repaint (GetRectangleForKey (note).getSmallestIntegerContainer());
}

bool MyMidiKeyboardComponent::IsMouseOverNote (int note) const
{
    return std::find (mouseOverNotes.begin(), mouseOverNotes.end(), note) != mouseOverNotes.end();
}

// Passing -1 as the exception leaves no source out, which asks whether anyone holds the note.
bool MyMidiKeyboardComponent::IsHeldByAnotherSource (int note, int exceptSource) const
{
    for (int i = 0; i < NumMouseSources; ++i)
        if (i != exceptSource && mouseDownNotes[(size_t) i] == note)
            return true;
    return false;
}

// Central step for all pointer events: updates the source's hovered note, then starts, moves or
// ends the note it holds. Each source has its own slots, so several touches can play at once. A
// source index outside the arrays is ignored.
void MyMidiKeyboardComponent::UpdateNoteUnderMouse (juce::Point<float> position, bool isDown, int sourceIndex)
{
    if (sourceIndex < 0 || sourceIndex >= NumMouseSources)
        return;
    const auto source = (size_t) sourceIndex;

    float mousePositionVelocity = 0.0f;
    const int newNote = XYToNoteWithVelocity (position, mousePositionVelocity);
    const int oldNote = mouseOverNotes[source];
    const int oldNoteDown = mouseDownNotes[source];
    const float eventVelocity = useMousePositionForVelocity ? velocity * mousePositionVelocity : velocity;

    if (newNote != oldNote)
    {
        RepaintNote (oldNote);
        RepaintNote (newNote);
        mouseOverNotes[source] = newNote;
    }

    if (isDown)
    {
        if (newNote != oldNoteDown)
        {
            if (oldNoteDown >= 0)
            {
                // Cleared even if no new note follows, since the new key may be held by another
                // source and this one then holds nothing.
                mouseDownNotes[source] = -1;
                if (! IsHeldByAnotherSource (oldNoteDown, sourceIndex))
                    state.NoteOff (midiChannel, oldNoteDown, eventVelocity);
            }
            // A note already held by a source is neither restarted nor recorded here, so it has
            // one holder and gets one note-off. As the slot stays at -1, each further drag tries
            // again and can start the note once the other source has let go.
            if (newNote >= 0 && ! IsHeldByAnotherSource (newNote, -1))
            {
                state.NoteOn (midiChannel, newNote, eventVelocity);
                mouseDownNotes[source] = newNote;
            }
        }
    }
    else if (oldNoteDown >= 0)
    {
        mouseDownNotes[source] = -1;
        if (! IsHeldByAnotherSource (oldNoteDown, sourceIndex))
            state.NoteOff (midiChannel, oldNoteDown, eventVelocity);
    }
}

void MyMidiKeyboardComponent::mouseMove (const juce::MouseEvent& e)
{
    UpdateNoteUnderMouse (e.position, false, e.source.getIndex());
}

void MyMidiKeyboardComponent::mouseEnter (const juce::MouseEvent& e)
{
    UpdateNoteUnderMouse (e.position, false, e.source.getIndex());
}

// The pointer has normally left the keys by now, so the lookup gives -1 and the hover highlight is
// removed.
void MyMidiKeyboardComponent::mouseExit (const juce::MouseEvent& e)
{
    UpdateNoteUnderMouse (e.position, false, e.source.getIndex());
}

void MyMidiKeyboardComponent::mouseDown (const juce::MouseEvent& e)
{
    const int note = XYToNote (e.position);
    // An override of MouseDownOnKey() that returns false keeps the note from starting.
    if (note >= 0 && MouseDownOnKey (note, e))
        UpdateNoteUnderMouse (e.position, true, e.source.getIndex());
}

void MyMidiKeyboardComponent::mouseDrag (const juce::MouseEvent& e)
{
    const int note = XYToNote (e.position);
    // Dragging off the keys skips the update, so the held note sounds on until the pointer reaches
    // another key or is released.
    if (note >= 0 && MouseDraggedToKey (note, e))
        UpdateNoteUnderMouse (e.position, true, e.source.getIndex());
}

void MyMidiKeyboardComponent::mouseUp (const juce::MouseEvent& e)
{
    // Runs whatever lies under the pointer, so a release outside the keyboard still ends the note.
    // The hook is called afterwards, and only over a key.
    UpdateNoteUnderMouse (e.position, false, e.source.getIndex());
    const int note = XYToNote (e.position);
    if (note >= 0)
        MouseUpOnKey (note, e);
}

bool MyMidiKeyboardComponent::MouseDownOnKey (int, const juce::MouseEvent&)    { return true; }
bool MyMidiKeyboardComponent::MouseDraggedToKey (int, const juce::MouseEvent&) { return true; }
void MyMidiKeyboardComponent::MouseUpOnKey (int, const juce::MouseEvent&)      {}

void MyMidiKeyboardComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Horizontal wheel movement takes priority on a horizontal keyboard. The sign of deltaY
    // depends on the orientation: with a key width of 16, deltaX = 0 and deltaY = 0.125, a
    // horizontal keyboard moves 2 notes up and one facing left moves 2 notes down.
    const float amount = (orientation == horizontal && wheel.deltaX != 0.0f)
                             ? wheel.deltaX
                             : (orientation == verticalFacingLeft ? wheel.deltaY : -wheel.deltaY);
    SetLowestVisibleKeyFloat (firstKey - amount * keyWidth);
}

//==============================================================================
bool MyMidiKeyboardComponent::keyPressed (const juce::KeyPress& key)
{
    // Plays nothing itself; it claims mapped keys so that they are not passed on to parent
    // components. The notes come from keyStateChanged().
    return keyPresses.contains (key);
}

// The callback does not say which key changed, so every mapping is polled and compared with
// keysPressed. That record also keeps auto-repeat from starting a held note again.
bool MyMidiKeyboardComponent::keyStateChanged (bool)
{
    bool changed = false;
    for (int i = keyPresses.size(); --i >= 0;)
    {
        const int note = 12 * keyMappingOctave + keyPressNotes.getUnchecked (i);
        // Notes the mapping puts beyond 127 still reach the state, which ignores them.
        const int bit = juce::jlimit (0, 255, note);
        if (IsKeyDown (keyPresses.getReference (i)))
        {
            if (! keysPressed[bit])
            {
                keysPressed.setBit (bit);
                state.NoteOn (midiChannel, note, velocity);
                changed = true;
            }
        }
        else if (keysPressed[bit])
        {
            keysPressed.clearBit (bit);
            state.NoteOff (midiChannel, note, 0.0f);
            changed = true;
        }
    }
    // True only if a note started or ended, which leaves unrelated key changes to other
    // components.
    return changed;
}

void MyMidiKeyboardComponent::focusLost (FocusChangeType)
{
    // Without the focus, this component may not hear about the key being let go, and the note
    // would hang.
    ResetAnyKeysInUse();
}

//==============================================================================
void MyMidiKeyboardComponent::ScrollByButton (int direction)
{
    int n = (int) firstKey;
    // From 50, down gives 49 / 12 = 4, so 48, and up gives 60. From 48, the minus 1 makes down go
    // to 36 instead of staying put. At 0, the division truncates towards zero and the result stays
    // 0.
    n = direction < 0 ? (n - 1) / 12 : n / 12 + 1;
    SetLowestVisibleKey (n * 12);
}

void MyMidiKeyboardComponent::resized()
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    const float length = LengthAlongKeyboard();
    // If the whole range fits, the view returns to its start. The current scroll offset does not
    // matter here, as it cancels out in the subtraction.
    if ((int) firstKey != rangeStart
        && GetKeyPos (rangeEnd).getEnd() - GetKeyPos (rangeStart).getStart() <= length)
    {
        firstKey = (float) rangeStart;
        sendChangeMessage();
        repaint();
    }

    scrollDown->setVisible (canScroll && firstKey > (float) rangeStart);
    // Must be 0 from here until the new offset is set, so that the key positions below count from
    // the start of the range.
    scrollOffset = 0.0f;

    if (canScroll)
    {
        // At most half the length each, so the two buttons cannot overlap.
        const int b = juce::jmin (scrollButtonWidth, (int) length / 2);
        const auto r = getLocalBounds();
        if (orientation == horizontal)
        {
            scrollDown->setBounds (r.withWidth (b));
            scrollUp->setBounds (r.withLeft (r.getRight() - b));
        }
        else if (orientation == verticalFacingLeft)
        {
            scrollDown->setBounds (r.withHeight (b));
            scrollUp->setBounds (r.withTop (r.getBottom() - b));
        }
        else
        {
            scrollDown->setBounds (r.withTop (r.getBottom() - b));
            scrollUp->setBounds (r.withHeight (b));
        }

        float unused = 0.0f;
        // Finds the first key that still lets the end of the range reach the end of the component.
        // With range 0 to 127, width 16, ratio 0.7 and length 800, the keys end at 1200, the point
        // at 400 lies on note 42, and lastStart is 43. A first key of 48 is pulled back to 43,
        // whose offset of 400 puts the last key's end exactly at 800.
        const int lastStart = RemappedXYToNote ({ GetKeyPos (rangeEnd).getEnd() - length, 0.0f }, unused) + 1;
        if (lastStart >= 0 && (int) firstKey > lastStart)
        {
            firstKey = (float) juce::jlimit (rangeStart, rangeEnd, lastStart);
            sendChangeMessage();
        }
        // Uses the whole part of firstKey, so a key's edge lines up with the start of the
        // component, underneath the scroll button if that is showing.
        scrollOffset = GetKeyPos ((int) firstKey).getStart();
    }
    else
    {
        firstKey = (float) rangeStart;
    }

    // Tested after the offset is final, since it asks whether the last key starts beyond the
    // visible end.
    scrollUp->setVisible (canScroll && GetKeyPos (rangeEnd).getStart() > length);
    repaint();
}

void MyMidiKeyboardComponent::colourChanged()
{
    // An opaque component promises to fill its whole area. The background is filled with this
    // colour, so the promise depends on the colour having no transparency.
    setOpaque (findColour (whiteNoteColourId).isOpaque());
    repaint();
}

//==============================================================================
void MyMidiKeyboardComponent::paint (juce::Graphics& g)
{
    // The order matters: white keys span the full depth, so the shadow and the front line go over
    // them and the black keys come last.
    DrawKeyboardBackground (g, getLocalBounds().toFloat());

    const auto lineColour = findColour (keySeparatorLineColourId);
    const auto textColour = findColour (textLabelColourId);

    for (int octave = 0; octave < 128; octave += 12)
        for (const int white : keyboardWhiteNotes)
        {
            const int note = octave + white;
            if (note >= rangeStart && note <= rangeEnd)
                DrawWhiteNote (note, g, GetRectangleForKey (note), state.IsNoteOnForChannels (midiInChannelMask, note),
                               IsMouseOverNote (note), lineColour, textColour);
        }

    // The end of the last key, so that shadow and line stop where the keys stop if the range is
    // shorter than the component.
    const float x = GetKeyPos (rangeEnd).getEnd();
    const float W = (float) getWidth(), H = (float) getHeight();
    const auto shadowColour = findColour (shadowColourId);
    if (! shadowColour.isTransparent())
    {
        // The same colour at zero alpha, so the gradient fades out without drifting towards
        // another hue.
        const auto fade = shadowColour.withAlpha ((juce::uint8) 0);
        if (orientation == horizontal)
        {
            g.setGradientFill ({ shadowColour, 0, 0, fade, 0, 5, false });
            g.fillRect (0.0f, 0.0f, x, 5.0f);
        }
        else if (orientation == verticalFacingLeft)
        {
            g.setGradientFill ({ shadowColour, W - 1, 0, fade, W - 5, 0, false });
            g.fillRect (W - 5, 0.0f, 5.0f, x);
        }
        else if (orientation == verticalFacingRight)
        {
            g.setGradientFill ({ shadowColour, 0, 0, fade, 5, 0, false });
            g.fillRect (0.0f, 0.0f, 5.0f, x);
        }
    }

    if (! lineColour.isTransparent())
    {
        g.setColour (lineColour);
        if (orientation == horizontal)
            g.fillRect (0.0f, H - 1, x, 1.0f);
        else if (orientation == verticalFacingLeft)
            g.fillRect (0.0f, 0.0f, 1.0f, x);
        else if (orientation == verticalFacingRight)
            g.fillRect (W - 1, 0.0f, 1.0f, x);
    }

    const auto blackColour = findColour (blackNoteColourId);
    for (int octave = 0; octave < 128; octave += 12)
        for (const int black : keyboardBlackNotes)
        {
            const int note = octave + black;
            // The octave loop runs past 127 in its last round; this test drops those notes along
            // with the ones outside the chosen range.
            if (note >= rangeStart && note <= rangeEnd)
                DrawBlackNote (note, g, GetRectangleForKey (note), state.IsNoteOnForChannels (midiInChannelMask, note),
                               IsMouseOverNote (note), blackColour);
        }
}

void MyMidiKeyboardComponent::DrawKeyboardBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (findColour (whiteNoteColourId));
    g.fillRect (area);
}

void MyMidiKeyboardComponent::DrawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                             bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    // An idle key adds no colour and lets the background show through, so the white itself comes
    // from DrawKeyboardBackground().
    auto c = juce::Colours::transparentWhite;
    if (isDown)
        c = findColour (keyDownOverlayColourId);
    if (isOver)
        c = c.overlaidWith (findColour (mouseOverKeyOverlayColourId));
    g.setColour (c);
    g.fillRect (area);

    const auto text = GetWhiteNoteText (note);
    if (text.isNotEmpty())
    {
        g.setColour (textColour);
        // The text shrinks with narrow keys: a width of 10 gives a height of 9, while from about
        // 13.3 upwards it stays at 12.
        g.setFont (juce::Font (juce::jmin (12.0f, keyWidth * 0.9f)).withHorizontalScale (0.8f));
        if (orientation == horizontal)
            g.drawText (text, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom, false);
        else if (orientation == verticalFacingLeft)
            g.drawText (text, area.reduced (2.0f), juce::Justification::centredLeft, false);
        else
            g.drawText (text, area.reduced (2.0f), juce::Justification::centredRight, false);
    }

    if (! lineColour.isTransparent())
    {
        g.setColour (lineColour);
        const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        if (orientation == horizontal)
            g.fillRect (x, y, 1.0f, h);
        else if (orientation == verticalFacingLeft)
            g.fillRect (x, y, w, 1.0f);
        else
            g.fillRect (x, y + h - 1.0f, w, 1.0f);

        // Each key draws only the line at its own start; the last one has no successor to close it
        // and draws its end line as well.
        if (note == rangeEnd)
        {
            if (orientation == horizontal)
                g.fillRect (x + w, y, 1.0f, h);
            else if (orientation == verticalFacingLeft)
                g.fillRect (x, y + h, w, 1.0f);
            else
                g.fillRect (x, y - 1.0f, w, 1.0f);
        }
    }
}

void MyMidiKeyboardComponent::DrawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                             bool isOver, juce::Colour noteFillColour)
{
    auto c = noteFillColour;
    if (isDown)
        c = c.overlaidWith (findColour (keyDownOverlayColourId));
    if (isOver)
        c = c.overlaidWith (findColour (mouseOverKeyOverlayColourId));
    g.setColour (c);
    g.fillRect (area);

    // A pressed key gets an outline in the plain key colour and no highlight, which makes it look
    // pushed in.
    if (isDown)
    {
        g.setColour (noteFillColour);
        g.drawRect (area);
        return;
    }

    g.setColour (c.brighter (0.4f));
    const float w = area.getWidth(), h = area.getHeight();
    // The highlight leaves an eighth free on both sides and at the front: a key of 16 by 80 gets
    // one of 12 by 70, touching the back edge.
    if (orientation == horizontal)
        g.fillRect (area.reduced (w / 8.0f, 0.0f).withHeight (h * 7.0f / 8.0f));
    else if (orientation == verticalFacingLeft)
        g.fillRect (area.reduced (0.0f, h / 8.0f).withTrimmedLeft (w / 8.0f));
    else
        g.fillRect (area.reduced (0.0f, h / 8.0f).withWidth (w * 7.0f / 8.0f));
}

juce::String MyMidiKeyboardComponent::GetWhiteNoteText (int note)
{
    if (note % 12 != 0)
        return {};
    // Note 60 is the fifth C above note 0, so subtracting 5 makes it show the chosen octave: with
    // 3, note 60 reads "C3" and note 0 reads "C-2".
    return "C" + juce::String (note / 12 - 5 + octaveForMiddleC);
}

void MyMidiKeyboardComponent::DrawUpDownButton (juce::Graphics& g, int width, int height, bool isOver, bool isDown,
                                                bool movesUp)
{
    g.fillAll (findColour (upDownButtonBackgroundColourId));

    // Fraction of a clockwise turn applied to a triangle that points right. The arrow for higher
    // notes points the way the notes rise: right, down when facing left, and up when facing right.
    float turn = 0.0f;
    if (orientation == horizontal)
        turn = movesUp ? 0.0f : 0.5f;
    else if (orientation == verticalFacingLeft)
        turn = movesUp ? 0.25f : 0.75f;
    else
        turn = movesUp ? 0.75f : 0.25f;

    juce::Path path;
    path.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    path.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * turn, 0.5f, 0.5f));

    g.setColour (findColour (upDownButtonArrowColourId).withAlpha (isDown ? 1.0f : (isOver ? 0.6f : 0.4f)));
    g.fillPath (path, path.getTransformToScaleToFit (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, true));
}

//==============================================================================
void MyMidiKeyboardComponent::handleNoteOn (MyMidiKeyboardState*, int, int, float)
{
    // May run on any thread, so it touches only the atomic flag. Which note changed need not be
    // kept, because the timer compares the whole range.
    shouldCheckState = true;
}

void MyMidiKeyboardComponent::handleNoteOff (MyMidiKeyboardState*, int, int, float)
{
    shouldCheckState = true;
}

void MyMidiKeyboardComponent::timerCallback()
{
    // The flag is cleared before the scan, so a note that arrives during it raises the flag again
    // and is handled on the next tick. Clearing it afterwards could lose that change.
    if (! shouldCheckState.exchange (false))
        return;
    for (int note = rangeStart; note <= rangeEnd; ++note)
    {
        const bool isOn = state.IsNoteOnForChannels (midiInChannelMask, note);
        // Repaints only notes whose state differs from the last scan. A note that starts and ends
        // between two ticks shows no difference and causes no repaint here.
        if (keysCurrentlyDrawnDown[note] != isOn)
        {
            keysCurrentlyDrawnDown.setBit (note, isOn);
            RepaintNote (note);
        }
    }
}
