// The host object's label operations. Only the text setter may come from any thread (it
// queues); the others act at once and are meant for the message thread.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/host/ModuleText.h"
#include "controls/PSLabel.h"

using HostLookup::ArgbFromRgba;
using HostLookup::Find;

namespace
{
    void SetLabelColour (void* owner, int handle, int colourId, juce::uint32 argb)
    {
        if (auto* label = Find<PSLabel> (owner, handle).get())
            label->setColour (colourId, juce::Colour (argb));
    }
}

int PSHost::CreateLabel (ModuleControl* control, const char* text)
{
    auto* label = new PSLabel (static_cast<PSCore*> (Owner));
    label->setText (TextFromModule (text), juce::dontSendNotification);
    return AdoptControl (*label, control);
}

void PSHost::SetLabelText (int handle, const char* text)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetText (TextFromModule (text), false);
}

void PSHost::SetLabelTextColor (int handle, int red, int green, int blue, int alpha)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetTextColour (ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelBackgroundColor (int handle, int red, int green, int blue, int alpha)
{
    SetLabelColour (Owner, handle, juce::Label::backgroundColourId, ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelOutlineColor (int handle, int red, int green, int blue, int alpha)
{
    SetLabelColour (Owner, handle, juce::Label::outlineColourId, ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelEditBackgroundColor (int handle, int red, int green, int blue, int alpha)
{
    SetLabelColour (Owner, handle, juce::Label::backgroundWhenEditingColourId,
                    ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelFont (int handle, const char* typeface, int size, bool bold, bool italic)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetFont (TextFromModule (typeface), size, bold, italic);
}

void PSHost::SetLabelJustification (int handle, int flags)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetLabelJustification (flags);
}

void PSHost::SetLabelHoverColor (int handle, int red, int green, int blue, int alpha)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetHoverColour (ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelHoverEnabled (int handle, bool on)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetHoverEnabled (on);
}

void PSHost::SetLabelNumeric (int handle, bool on)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetNumeric (on);
}

void PSHost::SetLabelNumberRange (int handle, int minimum, int maximum)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetRange (minimum, maximum);
}

void PSHost::SetLabelNumberStep (int handle, int step)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetStep (step);
}

void PSHost::SetLabelWheelStepping (int handle, bool on)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetWheelEnabled (on);
}

void PSHost::SetLabelEditTextColor (int handle, int red, int green, int blue, int alpha)
{
    SetLabelColour (Owner, handle, juce::Label::textWhenEditingColourId, ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelEditOutlineColor (int handle, int red, int green, int blue, int alpha)
{
    SetLabelColour (Owner, handle, juce::Label::outlineWhenEditingColourId,
                    ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelBorderSize (int handle, int size)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetBorder (size);
}

void PSHost::SetLabelEditable (int handle, bool onSingleClick, bool onDoubleClick)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetEditable (onSingleClick, onDoubleClick);
}

void PSHost::SetLabelMultiLine (int handle, bool on)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetMultiLine (on);
}

void PSHost::SetLabelFontHorizontalScale (int handle, double scale)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetFontHorizontalScale (scale);
}

void PSHost::SetLabelFontSize (int handle, float height)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetFontHeight (height);
}

void PSHost::SetLabelLineSpacing (int handle, float spacing)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetLineSpacing (spacing);
}

void PSHost::SetLabelMaxLines (int handle, int lines)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetMaxLines (lines);
}

void PSHost::SetLabelAllowHorizontalCompression (int handle, bool allow)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetAllowHorizontalCompression (allow);
}

void PSHost::SetLabelThemeColors (int handle, const char* theme, int textRed, int textGreen, int textBlue,
                                  int textAlpha, int hoverRed, int hoverGreen, int hoverBlue, int hoverAlpha,
                                  int backRed, int backGreen, int backBlue, int backAlpha, int outlineRed,
                                  int outlineGreen, int outlineBlue, int outlineAlpha)
{
    if (auto* label = Find<PSLabel> (Owner, handle).get())
        label->SetNamedColors (TextFromModule (theme), ArgbFromRgba (textRed, textGreen, textBlue, textAlpha),
                               ArgbFromRgba (hoverRed, hoverGreen, hoverBlue, hoverAlpha),
                               ArgbFromRgba (backRed, backGreen, backBlue, backAlpha),
                               ArgbFromRgba (outlineRed, outlineGreen, outlineBlue, outlineAlpha));
}
