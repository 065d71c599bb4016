// The key component inside every on-screen keyboard control: the piano keyboard with what
// the instrument module and the computer-keyboard panel ask of it: keys drawn from skin
// pictures, texts on keys, computer-key bindings with their names drawn on the keys, a
// latch mode that keeps played notes held, held notes drawn under an overlay colour, and a
// listener told of every key that goes down or up. Message thread only.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <memory>
#include "controls/resources/SkinImage.h"
#include "midi/keyboard/MyMidiKeyboardComponent.h"
#include "midi/keyboard/TessaryKeyboardListener.h"

class PSSkin;

class MyKeyboardComponent : public MyMidiKeyboardComponent
{
public:
    // The skin element of each key picture, by note mod 12.
    static const char* const KeyPictureNames[12];
    static constexpr const char* TopCPictureName = "topC";

    MyKeyboardComponent (MyMidiKeyboardState& state, int orientation);
    ~MyKeyboardComponent() override;

    void SetListener (TessaryKeyboardListener* newListener)   { listener = newListener; }
    void SetWheelTarget (juce::Component* target)              { wheelTarget = target; }
    void SetKeyFont (const juce::Font& font);
    void SetShowKeyPressLabels (bool show);

    void SetNoteText (int note, const juce::String& text);
    void RemoveNoteText (int note);
    void ClearNoteTexts();
    juce::String GetNoteText (int note) const;

    // Binds a computer key to a note offset and makes its name the key's label.
    void SetKeyPressForNote (const juce::KeyPress& key, int noteOffset);
    void RemoveKeyPressForNote (int noteOffset);
    void ClearKeyPresses();
    // The octave of both the computer-key notes and their labels.
    void SetKeyPressOctave (int octave);
    int GetKeyPressOctave() const { return labelOctave; }
    // The smallest bound offset, 128 with none; the largest, 0 with none.
    int GetLowestBoundOffset() const;
    int GetHighestBoundOffset() const;
    // The label a piano key shows: the name of the computer key bound to it, or empty.
    juce::String GetKeyLabel (int note) const;

    // Switching latch off releases every note it held, the last latched first.
    void SetLatch (bool on);
    bool IsLatched() const { return latch; }
    // Reports a note-off for every held note, the last held first, and forgets them; latch
    // mode stays as it is.
    void ReleaseHeldNotes();
    bool IsHeld (int midiChannel, int note) const;
    bool IsNoteHeld (int note) const;
    int GetNumHeldNotes() const { return heldNotes.size(); }

    void SetBlackKeyTextColour (juce::Colour c)     { blackKeyTextColour = c; }
    void SetPlayOverlayColour (juce::Colour c)      { playOverlayColour = c; }
    juce::Colour GetBlackKeyTextColour() const      { return blackKeyTextColour; }
    juce::Colour GetPlayOverlayColour() const       { return playOverlayColour; }
    juce::Colour GetArrowHoverColour() const        { return arrowHoverColour; }
    juce::Colour GetArrowPushedColour() const       { return arrowPushedColour; }
    juce::Colour GetArrowBorderColour() const       { return arrowBorderColour; }
    bool IsInSkinMode() const                       { return skinMode; }
    bool HasTransparentBackground() const           { return transparentBackground; }

    // The skin picture a key is drawn with: the top-C picture for a C at the end of the
    // range. Null without one.
    SkinImage* GetKeyPicture (int note) const;
    void ClearKeyImages();
    virtual void ApplySkin (PSSkin& skin);

    //==============================================================================
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void colourChanged() override;
    void DrawKeyboardBackground (juce::Graphics& g, juce::Rectangle<float> area) override;
    void DrawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void DrawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;
    juce::String GetWhiteNoteText (int note) override;
    void DrawUpDownButton (juce::Graphics& g, int width, int height, bool isOver, bool isDown, bool movesUp) override;
    void handleNoteOn (MyMidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (MyMidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

private:
    void RemoveFirstHeld (int midiChannel, int note, bool anyChannel);
    void DrawKeyLabel (int note, juce::Graphics& g, juce::Rectangle<float> area, float heightCut);
    void DrawKeyPicture (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver, bool white);
    void ApplyKeyFont (juce::Graphics& g) const;

    juce::HashMap<int, juce::String> noteTexts;
    juce::Colour blackKeyTextColour { 0xffffffff };
    juce::Colour playOverlayColour { 0x80ffa500 };
    juce::Colour arrowHoverColour { 0xffffffff };
    juce::Colour arrowPushedColour { 0xffffffff };
    juce::Colour arrowBorderColour { 0xff828182 };
    bool showKeyLabels = false;
    juce::Component* wheelTarget = nullptr;
    juce::HashMap<int, juce::KeyPress> keyLabels;
    int labelOctave = 6;
    bool latch = false;
    juce::Array<juce::MidiMessage> heldNotes;
    TessaryKeyboardListener* listener = nullptr;
    juce::Font keyFont;
    bool useKeyFont = false;
    bool skinMode = false;
    bool transparentBackground = false;
    std::array<std::unique_ptr<SkinImage>, 12> keyPictures;
    std::unique_ptr<SkinImage> topCPicture;

    JUCE_DECLARE_NON_COPYABLE (MyKeyboardComponent)
};
