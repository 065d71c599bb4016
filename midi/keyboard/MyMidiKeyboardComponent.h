// A piano keyboard drawn along a horizontal or vertical strip: it shows the notes of its
// note state down, turns mouse presses and mapped computer keys into notes on that state,
// and scrolls with two arrow buttons and the mouse wheel. Message thread only, except the
// two note-state callbacks, which may come from any thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <atomic>
#include <functional>
#include "midi/keyboard/MyMidiKeyboardState.h"

class MyMidiKeyboardComponent : public juce::Component,
                                public MyMidiKeyboardStateListener,
                                public juce::ChangeBroadcaster,
                                private juce::Timer
{
public:
    enum Orientation
    {
        horizontal = 0,
        verticalFacingLeft = 1,
        verticalFacingRight = 2
    };

    // The keyboard colour ids of JUCE's MidiKeyboardComponent.
    enum ColourIds
    {
        whiteNoteColourId = 0x1005000,
        blackNoteColourId = 0x1005001,
        keySeparatorLineColourId = 0x1005002,
        mouseOverKeyOverlayColourId = 0x1005003,
        keyDownOverlayColourId = 0x1005004,
        textLabelColourId = 0x1005005,
        shadowColourId = 0x1005006,
        upDownButtonBackgroundColourId = 0x1004000,
        upDownButtonArrowColourId = 0x1004001
    };

    static constexpr int NumMouseSources = 32;

    MyMidiKeyboardComponent (MyMidiKeyboardState& state, int orientation);
    ~MyMidiKeyboardComponent() override;

    //==============================================================================
    // Setters that lay the keys out again when the value changes.
    void SetKeyWidth (float widthInPixels);
    void SetScrollButtonWidth (int widthInPixels);
    void SetOrientation (int newOrientation);
    void SetScrollButtonsVisible (bool visible);
    void SetBlackNoteWidthProportion (float ratio);
    void SetBlackNoteLengthProportion (float ratio);
    // Both ends clamped to 0..127.
    void SetAvailableRange (int lowestNote, int highestNote);
    void SetLowestVisibleKey (int note);
    void SetLowestVisibleKeyFloat (float note);
    // Releases the keys in use first when the channel changes; stored clamped to 1..16.
    void SetMidiChannel (int channel);
    void SetVelocity (float velocity, bool useMousePosition);
    void SetOctaveForMiddleC (int octave);

    // Computer keys: entry i plays 12 x the key-mapping octave + offset i.
    void SetKeyPressForNote (const juce::KeyPress& key, int noteOffset);
    void RemoveKeyPressForNote (int noteOffset);
    void ClearKeyMappings();
    void SetKeyPressBaseOctave (int octave) { keyMappingOctave = octave; }

    // Whether a computer key is down with exactly its modifiers: the system's key state
    // unless a query is set (tests play keys without a keyboard).
    using KeyDownQuery = std::function<bool (const juce::KeyPress&)>;
    void SetKeyDownQuery (KeyDownQuery query);
    bool IsKeyDown (const juce::KeyPress& key) const;

    // Releases every note the mouse or the computer keys hold.
    void ResetAnyKeysInUse();

    //==============================================================================
    // Geometry. The start and length of a note along the keyboard for a white-key width.
    juce::Range<float> GetKeyPosition (int note, float keyWidthInPixels) const;
    // The same relative to the visible start of the keyboard.
    juce::Range<float> GetKeyPos (int note) const;
    float GetKeyStartPosition (int note) const { return GetKeyPos (note).getStart(); }
    juce::Rectangle<float> GetRectangleForKey (int note) const;
    float GetBlackNoteLength() const;
    // The note under a point of the component, -1 for none.
    int XYToNote (juce::Point<float> position);
    // The note at a point already brought into the horizontal frame; sets the mouse velocity.
    int RemappedXYToNote (juce::Point<float> position, float& mousePositionVelocity) const;

    //==============================================================================
    int GetOrientation() const          { return orientation; }
    float GetKeyWidth() const           { return keyWidth; }
    float GetBlackNoteWidthProportion() const  { return blackNoteWidthRatio; }
    float GetBlackNoteLengthProportion() const { return blackNoteLengthRatio; }
    int GetScrollButtonWidth() const    { return scrollButtonWidth; }
    bool AreScrollButtonsVisible() const { return canScroll; }
    int GetRangeStart() const           { return rangeStart; }
    int GetRangeEnd() const             { return rangeEnd; }
    float GetLowestVisibleKey() const   { return firstKey; }
    int GetMidiChannel() const          { return midiChannel; }
    float GetVelocity() const           { return velocity; }
    bool UsesMousePositionForVelocity() const { return useMousePositionForVelocity; }
    int GetOctaveForMiddleC() const     { return octaveForMiddleC; }
    int GetKeyPressBaseOctave() const   { return keyMappingOctave; }
    MyMidiKeyboardState& GetState()     { return state; }
    juce::Button& GetScrollButton (bool up) { return up ? *scrollUp : *scrollDown; }

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void resized() override;
    void colourChanged() override;

    void handleNoteOn (MyMidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (MyMidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    //==============================================================================
    virtual void DrawKeyboardBackground (juce::Graphics& g, juce::Rectangle<float> area);
    virtual void DrawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                bool isOver, juce::Colour lineColour, juce::Colour textColour);
    virtual void DrawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                bool isOver, juce::Colour noteFillColour);
    virtual juce::String GetWhiteNoteText (int note);
    virtual void DrawUpDownButton (juce::Graphics& g, int width, int height, bool isOver, bool isDown,
                                   bool movesUp);
    virtual bool MouseDownOnKey (int note, const juce::MouseEvent& event);
    virtual bool MouseDraggedToKey (int note, const juce::MouseEvent& event);
    virtual void MouseUpOnKey (int note, const juce::MouseEvent& event);

    static bool IsBlackKey (int note);

protected:
    void RepaintNote (int note);
    // Whether any mouse source hovers over the note.
    bool IsMouseOverNote (int note) const;
    // A quarter turn is applied to a triangle or picture in the vertical orientations.
    bool IsVertical() const { return orientation == verticalFacingLeft || orientation == verticalFacingRight; }

private:
    class UpDownButton;

    void timerCallback() override;
    void UpdateNoteUnderMouse (juce::Point<float> position, bool isDown, int sourceIndex);
    int XYToNoteWithVelocity (juce::Point<float> position, float& mousePositionVelocity);
    bool IsHeldByAnotherSource (int note, int exceptSource) const;
    void ScrollByButton (int direction);
    float LengthAlongKeyboard() const;

    MyMidiKeyboardState& state;
    float blackNoteLengthRatio = 0.7f;
    float blackNoteWidthRatio = 0.7f;
    float scrollOffset = 0.0f;
    float keyWidth = 16.0f;
    int scrollButtonWidth = 12;
    int orientation;
    int midiChannel = 1;
    int midiInChannelMask = 0xffff;
    float velocity = 1.0f;
    std::array<int, NumMouseSources> mouseOverNotes;
    std::array<int, NumMouseSources> mouseDownNotes;
    juce::BigInteger keysPressed;
    juce::BigInteger keysCurrentlyDrawnDown;
    std::atomic<bool> shouldCheckState { false };
    int rangeStart = 0;
    int rangeEnd = 127;
    float firstKey = 48.0f;
    bool canScroll = true;
    bool useMousePositionForVelocity = true;
    std::unique_ptr<juce::Button> scrollDown, scrollUp;
    juce::Array<juce::KeyPress> keyPresses;
    juce::Array<int> keyPressNotes;
    int keyMappingOctave = 6;
    int octaveForMiddleC = 3;
    KeyDownQuery keyDownQuery;

    JUCE_DECLARE_NON_COPYABLE (MyMidiKeyboardComponent)
};
