/*
 * Keeps a bubble in step with a control through three timers: a 100 ms poll reads value and text,
 * a fade timer starts the fade-out once the value rests, and a remove timer then detaches the
 * bubble. SetActive switches this on and off and leaves the object for reuse. Editing runs outside
 * the poll: the bubble counts as active with its timers stopped. When the field closes,
 * editorHidden runs first and labelTextChanged second, the latter applying a changed number and
 * reopening the bubble.
 */
#include "PSToolTip.h"
#include "PSToolTipManager.h"
#include "PSTooltipLabel.h"
#include "../GuiManager.h"
#include "../../controls/PSComponent.h"
#include "controls/undo/PSComponentUndo.h"
#include "core/host/ModuleText.h"
#include "../../core/PSCore.h"
#include "../../core/PSHost.h"
#include "../../core/PSPrefs.h"
#include <cmath>

namespace
{
    constexpr int pollIntervalMs = 100;
    constexpr int fadeDelayMs = 250;
    constexpr int fadeLengthMs = 250;
    constexpr int removeDelayMs = 250;
    constexpr float maxTextWidth = 512.0f;
    // The bubble's margins around its text.
    constexpr float paddingX = 20.0f;
    constexpr float paddingY = 14.0f;
    // The mouse has moved away once it is this many pixels from where it was.
    constexpr float moveAwayDistance = 2.0f;
}

PSToolTip::PSToolTip (PSToolTipManager& owner, PSComponent* shownControl, juce::Component* attachTo,
                      bool held, bool untilMoves)
    : juce::BubbleMessageComponent (150),
      manager (owner),
      control (shownControl),
      controlComponent (shownControl != nullptr ? shownControl->GetComponent() : nullptr),
      heldByMouse (held),
      untilMouseMoves (untilMoves),
      parent (attachTo)
{
    AttachToParent();
    if (controlComponent != nullptr)
        controlComponent->addMouseListener (this, false);
    timers.startTimer (pollTimerId, pollIntervalMs);
    active = true;
}

PSToolTip::~PSToolTip()
{
    if (controlComponent != nullptr)
        controlComponent->removeMouseListener (this);
    // The manager refuses new bubbles while editing is set, so a bubble deleted in the middle of
    // an edit has to clear it.
    if (isEditing)
        manager.SetEditing (false);
}

std::optional<double> PSToolTip::ReadTypedNumber (const juce::String& typed)
{
    const auto number = typed.replaceCharacter (',', '.').trimStart();
    int start = 0;
    if (number[start] == '-' || number[start] == '+')
        ++start;
    if (number[start] == '.')
        ++start;
    // getDoubleValue turns text without a number into 0, which would set the control to 0, so a
    // digit has to follow the optional sign and point. "-,5" becomes "-.5", finds its digit at
    // index 2 and gives -0.5; "dB" and "-" give none.
    if (! juce::CharacterFunctions::isDigit (number[start]))
        return std::nullopt;

    const double value = number.getDoubleValue();
    if (! std::isfinite (value))
        return std::nullopt;
    return value;
}

void PSToolTip::AttachToParent()
{
    if (parent == nullptr)
        return;
    setVisible (true);
    parent->addAndMakeVisible (this);
    toFront (false);
}

void PSToolTip::SetActive (bool on, bool held, bool untilMoves)
{
    if (on)
    {
        if (active)
            return;
        heldByMouse = held;
        untilMouseMoves = untilMoves;
        pointCaptured = false;
        AttachToParent();
        if (controlComponent != nullptr)
            controlComponent->addMouseListener (this, false);
        lastValue = -1.0;
        timers.startTimer (pollTimerId, pollIntervalMs);
        active = true;
        return;
    }

    if (! active)
        return;
    if (auto* attachedTo = getParentComponent())
        attachedTo->removeChildComponent (this);
    timers.stopTimer (pollTimerId);
    timers.stopTimer (removeTimerId);
    timers.stopTimer (fadeTimerId);
    if (controlComponent != nullptr)
        controlComponent->removeMouseListener (this);
    active = false;
    lastValue = -1.0;
    // With the text kept, a reopened bubble with the same value would look unchanged to Poll and
    // would not be laid out again.
    text = {};
}

bool PSToolTip::IsActive()
{
    // Poll does nothing once the control has gone, so without this check such a bubble would stay
    // attached and count as active.
    if (active && (control == nullptr || controlComponent == nullptr))
        SetActive (false);
    return active;
}

juce::String PSToolTip::ValueText() const
{
    auto* shown = control.get();
    if (shown == nullptr)
        return {};
    if (auto* moduleControl = shown->GetModuleControl())
        if (auto* module = shown->GetModule())
            return TextFromModule (module->GetValueText (moduleControl));
    return shown->GetValueText();
}

void PSToolTip::FadeOut()
{
    // The animator fades a snapshot taken from the visible bubble, so it has to start before the
    // bubble is hidden; the remove timer then detaches it.
    juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeLengthMs);
    setVisible (false);
    timers.startTimer (removeTimerId, removeDelayMs);
}

void PSToolTip::TimerFired (int timerId)
{
    switch (timerId)
    {
        case pollTimerId:
            Poll();
            break;
        case fadeTimerId:
            timers.stopTimer (fadeTimerId);
            FadeOut();
            break;
        case removeTimerId:
            SetActive (false);
            break;
        default:
            break;
    }
}

void PSToolTip::Poll()
{
    auto* shown = control.get();
    if (shown == nullptr || controlComponent == nullptr)
        return;

    if (untilMouseMoves)
    {
        const auto mouse = juce::Desktop::getMousePosition();
        // The first poll only notes the mouse position. From then on, going from (100, 100) to
        // (101, 101) is about 1.4 pixels and keeps the bubble, while (102, 100) is 2 and fades it.
        // A running remove timer means the fade has begun; starting it again at each poll would
        // push the removal back.
        if (! pointCaptured)
        {
            capturedPoint = mouse;
            pointCaptured = true;
        }
        else if (! heldByMouse && mouse.toFloat().getDistanceFrom (capturedPoint.toFloat()) >= moveAwayDistance
                 && ! timers.isTimerRunning (removeTimerId))
        {
            FadeOut();
        }
    }

    bool valueChanged = true;
    if (shown->HasValueTooltip())
    {
        const double value = shown->GetNormalizedValue();
        valueChanged = value != lastValue;
        if (valueChanged)
        {
            if (! heldByMouse)
                timers.stopTimer (fadeTimerId);
            lastValue = value;
        }
    }

    if (valueChanged)
    {
        const auto newText = ValueText();
        if (newText != text)
        {
            text = newText;
            ShowText();
            // Text that has just changed gets at least one more poll before the fade timer is
            // started. That timer is started once, not at each poll: restarted every 100 ms, its
            // 250 ms would never run out.
            return;
        }
    }

    // The value rests: a bubble opened while adjusting fades out shortly.
    if (! heldByMouse && ! untilMouseMoves && ! isEditing && ! timers.isTimerRunning (fadeTimerId))
        timers.startTimer (fadeTimerId, fadeDelayMs);
}

void PSToolTip::ShowText()
{
    if (controlComponent == nullptr)
        return;

    const auto displayName = control != nullptr ? control->GetDisplayName() : juce::String();
    attributedText.clear();
    attributedText.append (displayName.isEmpty() ? text : displayName + " \n" + text,
                           juce::Font (12.0f, juce::Font::bold), juce::Colour (0xffffffff));
    attributedText.setJustification (juce::Justification::centred);
    textLayout.createLayout (attributedText, maxTextWidth);

    // No time limit, no closing on a click and no self-deletion: the bubble's own timers end it
    // and the manager owns it. setPosition then drops the gap and arrow that showAt leaves.
    showAt (controlComponent, attributedText, 0, false, false);
    setPosition (controlComponent, 0, 0);
}

void PSToolTip::getContentSize (int& width, int& height)
{
    // A text of 60 by 28 gives a content of 80 by 42; paintContent then draws it from (10, 7),
    // half the padding on each side.
    width = (int) (paddingX + textLayout.getWidth());
    height = (int) (paddingY + textLayout.getHeight());
}

void PSToolTip::paintContent (juce::Graphics& g, int width, int height)
{
    textLayout.draw (g, { paddingX / 2.0f, paddingY / 2.0f, (float) width - paddingX, (float) height - paddingY });
}

void PSToolTip::StartEditing()
{
    auto* shown = control.get();
    if (shown == nullptr || controlComponent == nullptr)
        return;

    // Stops the poll, which would otherwise rewrite the bubble's text or fade it under the edit
    // field, and takes the mouse listener off the control. active is set again by hand so that the
    // manager's clean-up leaves the bubble alone.
    SetActive (false);
    active = true;
    isEditing = true;
    manager.SetEditing (true);

    AttachToParent();
    lastValue = shown->GetNormalizedValue();
    text = ValueText();
    ShowText();

    editLabel = std::make_unique<PSTooltipLabel> ("Edit Value", text);
    editLabel->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff263238));
    editLabel->setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);

    // Over the value line, inside the bubble's content, which starts at the bubble's corner
    // since the bubble keeps no distance from its control.
    int contentWidth = 0, contentHeight = 0;
    getContentSize (contentWidth, contentHeight);
    // With a name above, the value is the lower of two lines: a content of 80 by 42 puts the field
    // at (5, 21), 74 wide and 20 high.
    if (shown->GetDisplayName().isNotEmpty())
        editLabel->setBounds (5, contentHeight / 2, contentWidth - 6, contentHeight / 2 - 1);
    else
        editLabel->setBounds (5, 1, juce::jmax (20, contentWidth - 6), contentHeight - 2);

    addAndMakeVisible (*editLabel);
    editLabel->addListener (this);
    // The last false makes a loss of focus commit the text rather than discard it.
    editLabel->setEditable (true, false, false);
    editLabel->showEditor();
}

void PSToolTip::mouseExit (const juce::MouseEvent& event)
{
    if (event.eventComponent != controlComponent.getComponent())
        return;
    if (! timers.isTimerRunning (removeTimerId))
        FadeOut();
}

void PSToolTip::mouseUp (const juce::MouseEvent&)
{
    heldByMouse = false;
}

void PSToolTip::labelTextChanged (juce::Label* label)
{
    if (label != editLabel.get())
        return;

    const auto typed = label->getText();
    const auto number = ReadTypedNumber (typed);
    if (! number)
        return;

    if (typed != text && control != nullptr)
    {
        const juce::WeakReference<PSComponent> edited (control);
        const double oldValue = edited->GetValue();
        edited->SetValueFromText (*number, typed);

        // The module may remove the control while it takes the value.
        if (edited != nullptr)
        {
            const double newValue = edited->GetValue();
            auto* core = edited->GetCore();
            auto* gui = edited->GetGuiManager();
            if (PSPrefs::GetInstance()->AddUndoForControls)
            {
                if (core != nullptr && gui != nullptr)
                {
                    auto& undoManager = gui->GetUndoManager();
                    undoManager.beginNewTransaction ("Edit " + edited->GetDisplayName());
                    // The value is already set; the undo manager takes ownership of the action,
                    // and the transaction begun above makes this edit an undo step of its own.
                    undoManager.perform (new PSComponentUndo (*core, *edited, oldValue, newValue, true));
                }
            }
            else if (gui != nullptr)
            {
                gui->SetDirty (true, false);
            }
        }
    }

    // editorHidden has already switched the bubble off, so this reopens it with the accepted
    // value, to stay until the mouse moves.
    SetActive (true, heldByMouse, true);
}

void PSToolTip::editorHidden (juce::Label* label, juce::TextEditor&)
{
    if (label != editLabel.get())
        return;

    // The label goes at the next edit or with the bubble: it is in its own call here.
    removeChildComponent (label);
    isEditing = false;
    // SetActive clears the text, yet labelTextChanged, called after this, still compares the typed
    // text with it.
    const auto shownText = text;
    SetActive (false);
    text = shownText;
    manager.SetEditing (false);
}
