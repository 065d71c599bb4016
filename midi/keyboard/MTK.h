// The "QWERTY Keyboard" panel: plays the instrument from the computer keyboard and the mouse.
// A scrollable piano strip whose keys carry the letters of the computer keys that play them,
// a side panel with velocity, pitch-bend and modulation sliders, SUSTAIN and RESET, and
// octave and step buttons at both ends. It lives in a non-modal, horizontally resizable
// in-editor dialog; its notes, modulation and pitch bend go as MIDI to the listener the
// editor root gives it while it shows. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/ColorComponent.h"
#include "controls/PSKeyboard.h"
#include "editor/dialogs/SafeDialogListener.h"
#include "midi/keyboard/MTKScrollbarLF.h"
#include "midi/keyboard/SpecialMTKFrame.h"
#include "midi/keyboard/YellowSlider.h"

class PSCore;
class SafeDialog;

class MTK : public juce::Component,
            public SafeDialogListener,
            public juce::Button::Listener,
            public juce::Slider::Listener,
            public juce::ComponentListener,
            public juce::ActionListener,
            public juce::KeyListener,
            public juce::ScrollBar::Listener,
            public juce::Timer
{
public:
    static constexpr int NumPanelKeys = 22;
    static constexpr int MaxOctave = 8;
    static constexpr int KeyWidth = 18;

    explicit MTK (PSCore& core);
    ~MTK() override;

    void Show();
    void Hide();
    bool IsShowing() const;
    void SetExpanded (bool expanded);
    bool IsExpanded() const { return sidePanel.isVisible(); }

    // Where the notes, modulation and pitch bend go; null sends nothing. Held and latched
    // notes are released to the old listener first.
    void SetMidiListener (PSMidiMessageListener* listener);

    void Reset();
    void SetSustain (bool on);
    bool IsSustainOn() const;
    void ShiftOctave (int delta);
    void StepKeys (int delta);
    void AssignKeys (int step);
    void ScrollToKeys();
    void SetModWheel (float amount);
    void SendPitchBend (float value);

    int GetOctave() const           { return octave; }
    int GetStep() const             { return keyboard->GetKeys().GetLowestBoundOffset(); }
    int GetVelocity() const         { return velocity; }
    float GetModulation() const     { return modulation; }
    float GetPitchBend() const      { return bendCurrent; }
    float GetPitchBendTarget() const { return bendTarget; }
    bool AreKeysSuspended() const   { return suspendKeys; }
    PSKeyboard& GetKeyboard()       { return *keyboard; }
    juce::Viewport& GetKeyView()    { return keyView; }
    SafeDialog* GetDialog() const   { return dialog.get(); }
    juce::Button* FindButton (const juce::String& name);
    YellowSlider& GetVelocitySlider()   { return velocitySlider; }
    YellowSlider& GetBendSlider()       { return bendSlider; }
    YellowSlider& GetModSlider()        { return modSlider; }

    // The character the computer key at a scan code types in the current layout, lower
    // case; 0 for none.
    static juce::juce_wchar KeyCharacter (int scanCode);

    //==============================================================================
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void focusLost (FocusChangeType) override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override             { return keyPressed (key); }
    bool keyStateChanged (bool isKeyDown, juce::Component*) override                  { return keyStateChanged (isKeyDown); }

    juce::Rectangle<int> GetMaximumSize() const override;
    juce::Rectangle<int> GetMinimumSize() const override;
    bool CanResizeVertically() override     { return false; }
    bool CanResizeHorizontally() override   { return true; }
    void OnContentResized (const juce::Rectangle<int>& newBounds) override;
    bool OnCloseButton (juce::String dialogName) override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void actionListenerCallback (const juce::String& message) override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;
    void timerCallback() override;

private:
    bool DialogOnShow() const;
    void StartListening();
    void StopListening();
    void RememberBounds();
    void ShowDialog();
    void LayoutKeyboard();
    void SetBendTarget (float target);
    // What a panel key does as it goes down or up.
    void ActOnPanelKey (int index, bool isDown);
    void ReleasePanelKeys();
    void UpdateSustainImages();
    juce::ImageButton& MakeButton (juce::ImageButton& button, const juce::String& name, juce::Component& parent,
                                   const char* svg, int svgSize, float alphaThreshold);

    PSCore& core;
    ColorComponent sidePanel;
    ColorComponent divider;
    juce::ImageComponent sideImage;
    juce::ImageComponent leftCap, rightCap;
    juce::ImageButton expandButton { "tabButtonExpand" }, collapseButton { "tabButtonClose" };
    ColorComponent collapsedStrip;
    ColorComponent keyboardFrame;
    juce::Viewport keyView;
    juce::ScrollBar scrollBar { false };
    std::unique_ptr<PSKeyboard> keyboard;
    std::unique_ptr<SpecialMTKFrame> frame;
    YellowSlider velocitySlider { "velocitySlider", false };
    juce::Label velocityLabel { "velocityLabel", "VELOCITY:" };
    juce::Label velocityAmountLabel { "velocityAmountLabel", "90" };
    YellowSlider bendSlider { "bendSlider", true };
    juce::Label bendLabel { "bendLabel", "BEND - / +" };
    YellowSlider modSlider { "modSlider", false };
    juce::Label modLabel { "modLabel", "MOD [0-9]" };
    juce::ImageButton sustainButton { "sustainButton" }, resetButton { "resetButton" };
    juce::ImageButton octaveDown { "Octave Down" }, octaveUp { "Octave Up" };
    juce::ImageButton stepDown { "Step Down" }, stepUp { "Step Up" };
    juce::Font panelFont;
    MTKScrollbarLF scrollbarLook;
    std::unique_ptr<SafeDialog> dialog;
    juce::Rectangle<int> rememberedBounds;
    bool suspendKeys = false;
    bool shownOnce = false;

    juce::Array<juce::KeyPress> panelKeys;
    bool panelKeyStates[NumPanelKeys] {};
    bool sustainLock = false;
    float bendCurrent = 0.0f, bendTarget = 0.0f;
    float modulation = 0.0f;
    int octave = 5;
    int velocity = 90;

    JUCE_DECLARE_NON_COPYABLE (MTK)
};
