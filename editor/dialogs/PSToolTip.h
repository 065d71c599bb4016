// The value bubble of one control: it polls the control's value, shows the control's name
// and value text next to it, fades out once the value rests (or the mouse moves away), and
// can become an edit field whose typed number becomes the control's value with an undo
// step. Its manager owns it; an inactive bubble stays detached until the manager reuses or
// deletes it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <optional>

class PSComponent;
class PSToolTipManager;
class PSTooltipLabel;

class PSToolTip : public juce::BubbleMessageComponent,
                  public juce::Label::Listener
{
public:
    enum TimerIds
    {
        pollTimerId = 1,
        removeTimerId = 2,
        fadeTimerId = 4
    };

    PSToolTip (PSToolTipManager& manager, PSComponent* control, juce::Component* parent, bool heldByMouse,
               bool untilMouseMoves);
    ~PSToolTip() override;

    void SetActive (bool on, bool heldByMouse = false, bool untilMouseMoves = false);
    // Deactivates first a bubble whose control has gone.
    bool IsActive();
    void ShowText();
    void StartEditing();

    PSComponent* GetControl() const         { return control.get(); }
    bool IsEditing() const                  { return isEditing; }
    bool IsHeldByMouse() const              { return heldByMouse; }
    bool StaysUntilMouseMoves() const       { return untilMouseMoves; }
    const juce::String& GetText() const     { return text; }
    PSTooltipLabel* GetEditLabel() const    { return editLabel.get(); }

    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void TimerFired (int timerId);
    void labelTextChanged (juce::Label* label) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    // The number at the start of a typed text ("0,5", "-6 dB", "75 %"), a comma read as
    // the decimal point; none when the text does not start with a finite number.
    static std::optional<double> ReadTypedNumber (const juce::String& typed);

protected:
    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;

private:
    void Poll();
    void FadeOut();
    void AttachToParent();
    juce::String ValueText() const;

    // JUCE's bubble has a timer of its own, so the bubble's timers live in a member.
    struct Timers : juce::MultiTimer
    {
        explicit Timers (PSToolTip& tip) : owner (tip) {}
        void timerCallback (int timerId) override { owner.TimerFired (timerId); }
        PSToolTip& owner;
    };

    PSToolTipManager& manager;
    Timers timers { *this };
    juce::WeakReference<PSComponent> control;
    juce::Component::SafePointer<juce::Component> controlComponent;
    double lastValue = -1.0;
    juce::String text;
    juce::AttributedString attributedText;
    juce::TextLayout textLayout;
    bool active = false;
    bool heldByMouse;
    std::unique_ptr<PSTooltipLabel> editLabel;
    bool isEditing = false;
    bool untilMouseMoves;
    bool pointCaptured = false;
    juce::Point<int> capturedPoint;
    juce::Component::SafePointer<juce::Component> parent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSToolTip)
};
