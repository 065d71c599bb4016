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
    // Serves the colours that are plain JUCE colour ids: background, outline and their editing
    // counterparts. Text and hover colours don't come through here, as PSLabel has its own setters
    // for them. The colour is set at once on the calling thread.
    void SetLabelColour (void* owner, int handle, int colourId, juce::uint32 argb)
    {
        if (const auto found = Find<PSLabel> (owner, handle); auto* label = found.get())
            label->setColour (colourId, juce::Colour (argb));
    }
}

int PSHost::CreateLabel (ModuleControl* control, const char* text)
{
    auto* label = new PSLabel (static_cast<PSCore*> (Owner));
    // This is JUCE's own setText, not the label's queueing SetText, so the first text is in place
    // before the label is adopted. With dontSendNotification no listener hears of it.
    label->setText (TextFromModule (text), juce::dontSendNotification);
    // From here on the label is known by its handle; this function keeps no pointer to it.
    return AdoptControl (*label, control);
}

void PSHost::SetLabelText (int handle, const char* text)
{
    // The text is converted on the calling thread before the label is given it, so what gets
    // queued is the converted text and not the module's pointer.
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetText (TextFromModule (text), false);
}

void PSHost::SetLabelTextColor (int handle, int red, int green, int blue, int alpha)
{
    // The label's own setter is used here instead of SetLabelColour, so the label learns of its
    // new text colour directly.
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetTextColour (ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelBackgroundColor (int handle, int red, int green, int blue, int alpha)
{
    // The four components are packed with alpha on top, the layout juce::Colour expects: red 255,
    // green 128, blue 0 and alpha 255 give 0xFFFF8000.
    SetLabelColour (Owner, handle, juce::Label::backgroundColourId, ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelOutlineColor (int handle, int red, int green, int blue, int alpha)
{
    SetLabelColour (Owner, handle, juce::Label::outlineColourId, ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelEditBackgroundColor (int handle, int red, int green, int blue, int alpha)
{
    // JUCE uses this colour only while the label is being edited; the normal background is a
    // separate id and stays unchanged.
    SetLabelColour (Owner, handle, juce::Label::backgroundWhenEditingColourId,
                    ArgbFromRgba (red, green, blue, alpha));
}

// Sets typeface, size and style in one call, with the size as a whole number. SetLabelFontSize
// takes a float, so a height such as 13.5 has to be set there.
void PSHost::SetLabelFont (int handle, const char* typeface, int size, bool bold, bool italic)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetFont (TextFromModule (typeface), size, bold, italic);
}

void PSHost::SetLabelJustification (int handle, int flags)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetLabelJustification (flags);
}

// Only stores the colour with the label; switching the hover effect on or off is left to
// SetLabelHoverEnabled.
void PSHost::SetLabelHoverColor (int handle, int red, int green, int blue, int alpha)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetHoverColour (ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelHoverEnabled (int handle, bool on)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetHoverEnabled (on);
}

void PSHost::SetLabelNumeric (int handle, bool on)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetNumeric (on);
}

// Passes on both limits in one call, as whole numbers. It makes no call to switch numeric mode on;
// that is SetLabelNumeric's part, just as the step is SetLabelNumberStep's.
void PSHost::SetLabelNumberRange (int handle, int minimum, int maximum)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetRange (minimum, maximum);
}

void PSHost::SetLabelNumberStep (int handle, int step)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetStep (step);
}

void PSHost::SetLabelWheelStepping (int handle, bool on)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetWheelEnabled (on);
}

void PSHost::SetLabelEditTextColor (int handle, int red, int green, int blue, int alpha)
{
    // Applies to the text while it is being edited, whereas SetLabelTextColor goes through the
    // label's own setter for the text colour.
    SetLabelColour (Owner, handle, juce::Label::textWhenEditingColourId, ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelEditOutlineColor (int handle, int red, int green, int blue, int alpha)
{
    // As with the other editing colours, JUCE uses this one only while the label is being edited.
    SetLabelColour (Owner, handle, juce::Label::outlineWhenEditingColourId,
                    ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLabelBorderSize (int handle, int size)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetBorder (size);
}

// The two kinds of click are separate flags; passing false for both asks for editing by neither.
void PSHost::SetLabelEditable (int handle, bool onSingleClick, bool onDoubleClick)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetEditable (onSingleClick, onDoubleClick);
}

void PSHost::SetLabelMultiLine (int handle, bool on)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetMultiLine (on);
}

// Takes a fixed scale for the font's width. Whether text may be squeezed is a separate setting,
// made by SetLabelAllowHorizontalCompression.
void PSHost::SetLabelFontHorizontalScale (int handle, double scale)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetFontHorizontalScale (scale);
}

void PSHost::SetLabelFontSize (int handle, float height)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetFontHeight (height);
}

void PSHost::SetLabelLineSpacing (int handle, float spacing)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetLineSpacing (spacing);
}

void PSHost::SetLabelMaxLines (int handle, int lines)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetMaxLines (lines);
}

void PSHost::SetLabelAllowHorizontalCompression (int handle, bool allow)
{
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetAllowHorizontalCompression (allow);
}

void PSHost::SetLabelThemeColors (int handle, const char* theme, int textRed, int textGreen, int textBlue,
                                  int textAlpha, int hoverRed, int hoverGreen, int hoverBlue, int hoverAlpha,
                                  int backRed, int backGreen, int backBlue, int backAlpha, int outlineRed,
                                  int outlineGreen, int outlineBlue, int outlineAlpha)
{
    // Sixteen numbers become four packed colours, in the order text, hover, background, outline,
    // kept under the given name. All the components are plain ints, so a change to the parameter
    // order must be made in every caller too; the compiler would not notice a mix-up.
    if (const auto found = Find<PSLabel> (Owner, handle); auto* label = found.get())
        label->SetNamedColors (TextFromModule (theme), ArgbFromRgba (textRed, textGreen, textBlue, textAlpha),
                               ArgbFromRgba (hoverRed, hoverGreen, hoverBlue, hoverAlpha),
                               ArgbFromRgba (backRed, backGreen, backBlue, backAlpha),
                               ArgbFromRgba (outlineRed, outlineGreen, outlineBlue, outlineAlpha));
}
