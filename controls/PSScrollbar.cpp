/*
 * Adapts JUCE's scroll bar to a module that works in whole numbers. The setters pass integers on
 * as doubles without notification, while moves by the user come back through the bar's own
 * listener callback, which stores the new start and raises the event. That split keeps a module
 * that sets the range inside its event handler from triggering itself again.
 */
#include "controls/PSScrollbar.h"
#include <cmath>
#include "controls/ControlTypeNames.h"
#include "core/logging/Log.h"
#include "core/PSHost.h"

PSScrollbar::PSScrollbar (PSCore* owner, bool isVertical, bool autoHide)
    : juce::ScrollBar (isVertical), PSComponent (owner, this)
{
    if (autoHide)
        setAutoHide (true);
    setLookAndFeel (&look);
    addListener (this);
}

// A new scroll bar has no look-and-feel of its own before it takes this one, so none is
// what it goes back to.
PSScrollbar::~PSScrollbar()
{
    removeListener (this);
    // The member look is destroyed before the ScrollBar base, so the base must stop pointing to it
    // here.
    setLookAndFeel (nullptr);
}

void PSScrollbar::Destroy()
{
    UnloadSkin();
    delete this;
}

juce::String PSScrollbar::GetTypeName() { return ControlTypeNames::Scrollbar; }

//==============================================================================
void PSScrollbar::SetRange (int minimum, int maximum)
{
    if (maximum < minimum)
        LogText ("Scroll bar " + GetName() + ": range " + juce::String (minimum) + ".." + juce::String (maximum)
                 + " is inverted, taken as empty at " + juce::String (minimum));
    // An inverted range is only logged above; juce::Range itself raises the end to the start, so
    // 10..4 becomes 10..10.
    setRangeLimits (juce::Range<double> ((double) minimum, (double) maximum), juce::dontSendNotification);
}

void PSScrollbar::SetVisibleSize (int size)
{
    // With a total of 0..100 and a start of 90, a size of 20 moves the start back to 80.
    setCurrentRange (getCurrentRangeStart(), (double) size, juce::dontSendNotification);
}

void PSScrollbar::SetRangeStart (int start)
{
    setCurrentRangeStart ((double) start, juce::dontSendNotification);
}

void PSScrollbar::SetStepSize (int step)                 { setSingleStepSize ((double) step); }
void PSScrollbar::SetThumbColor (juce::uint32 argb)      { look.setColour (juce::ScrollBar::thumbColourId, juce::Colour (argb)); }
void PSScrollbar::SetTrackColor (juce::uint32 argb)      { look.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (argb)); }
void PSScrollbar::SetThumbCornerSize (float size)        { look.SetThumbCornerSize (size); }

//==============================================================================
// The scroll bar's own handling runs first and whatever the module wants: the module may
// only listen, never stop the user scrolling.
void PSScrollbar::mouseDown (const juce::MouseEvent& event)
{
    juce::ScrollBar::mouseDown (event);
    ForwardMouseDown (event);
}

void PSScrollbar::mouseDrag (const juce::MouseEvent& event)
{
    juce::ScrollBar::mouseDrag (event);
    ForwardMouseDrag (event);
}

void PSScrollbar::mouseUp (const juce::MouseEvent& event)
{
    juce::ScrollBar::mouseUp (event);
    ForwardMouseUp (event);
}

void PSScrollbar::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    auto* control = GetModuleControl();
    if (control == nullptr)
        return;

    // Cuts towards zero: 12.9 gives 12 and -0.5 gives 0. The start is stored before the event is
    // raised, so the handler already finds the new value in the payload.
    const auto start = (int32_t) std::trunc (newRangeStart);
    control->payload.scrollbarStart = start;
    control->HandleEvent (ControlEvent::ScrollbarMoved, 0.0, start, 0, 0, nullptr);
}
