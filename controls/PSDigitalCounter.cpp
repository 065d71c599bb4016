/*
 * Draws either a whole number or freely lit bars as a row of equal cells taken from skin pictures.
 * SetValue stores a number and turns numeric mode on, while SetDigit and ClearDigits edit a list
 * of bit masks and turn it off, so the latest call decides what paint shows. The number and the
 * masks are kept apart, and switching mode loses neither. SetNumDigits resets the number, so it
 * has to come before the value it is meant to show.
 */
#include "controls/PSDigitalCounter.h"
#include <cmath>
#include "controls/ControlTypeNames.h"
#include "core/logging/Log.h"

const char* const PSDigitalCounter::SegmentNames[NumSegments] {
    "bar-top", "bar-top-left", "bar-top-right", "bar-middle", "bar-bottom-left", "bar-bottom-right", "bar-bottom"
};

namespace
{
    // The cast is exact for the exponents used here, 0 to MaxDigits: 10 to the 9th still fits an
    // int.
    int PowerOfTen (int exponent) { return (int) std::pow (10.0, (double) exponent); }
}

PSDigitalCounter::PSDigitalCounter (PSCore* owner) : PSComponent (owner, this)
{
    // The arrays get their full size once, here. ApplySkin and the paint methods index them
    // without a bounds check, so the counts must stay at ten, ten and seven.
    for (int i = 0; i < 10; ++i)
    {
        nums.add (new SkinImage (this));
        numLeads.add (new SkinImage (this));
    }
    for (int i = 0; i < NumSegments; ++i)
        segments.add (new SkinImage (this));
}

void PSDigitalCounter::Destroy()
{
    // The control deletes itself, so it must have been made with new, and no caller may touch it
    // after this returns.
    UnloadSkin();
    delete this;
}

juce::String PSDigitalCounter::GetTypeName() { return ControlTypeNames::DigitalCounter; }

//==============================================================================
void PSDigitalCounter::SetNumDigits (int digits)
{
    const int limited = juce::jlimit (1, MaxDigits, digits);
    if (limited != digits)
        LogText ("Digital counter " + GetName() + ": " + juce::String (digits) + " digits asked for, "
                 + juce::String (limited) + " shown");
    numDigits = limited;
    maximum = PowerOfTen (numDigits) - 1;
    // A minus sign takes up one cell, so the negative side has one digit fewer: 3 digits give -99
    // to 999, 2 give -9 to 99. A single cell has no room for a sign and starts at 0.
    minimum = numDigits > 1 ? 1 - PowerOfTen (numDigits - 1) : 0;
    number = 0;
    repaint();
}

void PSDigitalCounter::SetValue (double value, bool updateControl, bool, bool)
{
    if (! updateControl)
        return;
    // NaN has to go before the cast below, because converting it to int is undefined. The flag is
    // not reset, so a module that keeps sending NaN logs one line per control.
    if (std::isnan (value))
    {
        if (! nanLogged)
            LogText ("Digital counter " + GetName() + ": a number that is not a number is ignored");
        nanLogged = true;
        return;
    }
    numericMode = true;
    // Limiting comes before the cast, so infinities and huge values also end up in int range. With
    // two digits 120 becomes 99 and -3.7 becomes -3.
    number = (int) std::trunc (juce::jlimit ((double) minimum, (double) maximum, value));
    RepaintThreadSafe ({}, false);
}

void PSDigitalCounter::SetDigit (int index, int mask)
{
    numericMode = false;
    if (index < 0)
        return;
    index = juce::jmin (index, numDigits - 1);
    if (index < (int) digitList.size())
        digitList[(size_t) index] = mask;
    else
        digitList.push_back (mask);
    RepaintThreadSafe ({}, false);
}

void PSDigitalCounter::ClearDigits (int index)
{
    numericMode = false;
    if (index < 0)
    {
        if (digitList.size() < NumSegments)
            digitList.resize (NumSegments, 0);
        std::fill (digitList.begin(), digitList.begin() + NumSegments, 0);
    }
    else if (index < (int) digitList.size())
    {
        digitList[(size_t) index] = 0;
    }
    else
    {
        digitList.push_back (0);
    }
    RepaintThreadSafe ({}, false);
}

void PSDigitalCounter::SetJustification (int justificationFlags)
{
    justification = justificationFlags;
    repaint();
}

//==============================================================================
void PSDigitalCounter::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    back.LoadFromSkin (newSkin, "back");
    numOff.LoadFromSkin (newSkin, "numoff");
    numOffLead.LoadFromSkin (newSkin, "numoffLead");
    for (int i = 0; i < 10; ++i)
    {
        nums[i]->LoadFromSkin (newSkin, "num" + juce::String (i));
        numLeads[i]->LoadFromSkin (newSkin, "numLead" + juce::String (i));
    }
    for (int i = 0; i < NumSegments; ++i)
    {
        // Cleared first, so a skin without this bar's section does not keep the bar of the skin
        // before it.
        segments[i]->Clear();
        if (newSkin.FindSection (SegmentNames[i]) >= 0)
            segments[i]->LoadFromSkin (newSkin, SegmentNames[i]);
    }
    repaint();
}

void PSDigitalCounter::OnSkinUnloaded()
{
    // Empties the pictures but keeps the SkinImage objects, which ApplySkin fills again by index.
    back.Clear();
    numOff.Clear();
    numOffLead.Clear();
    for (auto* picture : nums)
        picture->Clear();
    for (auto* picture : numLeads)
        picture->Clear();
    for (auto* picture : segments)
        picture->Clear();
}

void PSDigitalCounter::paint (juce::Graphics& g)
{
    if (HasPictures (back))
        back.Draw (g, SkinImage::StateNormal);
    if (! HasPictures (numOff))
        return;

    const int width = getWidth(), height = getHeight();
    // The unlit digit's height relative to the background's is carried over to the control:
    // pictures 30 and 40 high give 0.75, so a control 80 high gets cells 60 high. Without a usable
    // background the cells take the full height.
    const double ratio = HasPictures (back) && back.GetHeight (true) > 0
                             ? (double) numOff.GetHeight (true) / (double) back.GetHeight (true) : 1.0;
    const int cellHeight = (int) (height * ratio);
    // The 4 leaves two pixels free at each side, matching the offsets for left and right below. A
    // width of 64 with 3 digits gives cells 20 wide, starting at x = 2.
    const int cellWidth = (width - 4) / numDigits;

    int x = width / 2 - (numDigits * cellWidth) / 2;
    if ((justification & juce::Justification::left) != 0)
        x = 2;
    else if ((justification & juce::Justification::right) != 0)
        x = width - numDigits * cellWidth - 2;
    int y = height / 2 - cellHeight / 2;
    if ((justification & juce::Justification::top) != 0)
        y = 1;
    else if ((justification & juce::Justification::bottom) != 0)
        y = height - cellHeight - 1;

    const juce::Rectangle<int> firstCell (x, y, cellWidth, cellHeight);
    if (numericMode)
        PaintNumber (g, firstCell);
    else
        PaintSegments (g, firstCell);
}

void PSDigitalCounter::PaintNumber (juce::Graphics& g, juce::Rectangle<int> cell)
{
    const int magnitude = std::abs (number);
    // The sign goes just left of the highest digit, counted from the right: for -42, log10 gives
    // 1.62, cut to 1, plus 1 is position 2. Testing for a negative number first also keeps 0 away
    // from log10.
    const int minusPosition = number < 0 ? (int) std::log10 ((double) magnitude) + 1 : -1;
    bool seenNonZero = false;

    for (int i = numDigits - 1; i >= 0; --i, cell.translate (cell.getWidth(), 0))
    {
        const int digit = (magnitude / PowerOfTen (i)) % 10;
        const bool leftmost = i == numDigits - 1;
        // The units cell is exempt, so the number 0 shows as a lit 0 rather than an empty row.
        const bool leadingZero = digit == 0 && ! seenNonZero && i != 0;
        seenNonZero = seenNonZero || digit != 0;
        auto& unlit = leftmost && HasPictures (numOffLead) ? numOffLead : numOff;

        // Segment 3 is the middle bar, drawn over an unlit cell as the minus. If the skin lacks
        // it, the cell stays unlit and the sign is not visible.
        if (i == minusPosition && HasPictures (*segments[3]))
        {
            numOff.Draw (g, SkinImage::StateNormal, false, 0.0f, &cell);
            segments[3]->Draw (g, SkinImage::StateNormal, false, 0.0f, &cell);
        }
        else if (leadingZero || i == minusPosition)
        {
            unlit.Draw (g, SkinImage::StateNormal, false, 0.0f, &cell);
        }
        else
        {
            auto& lit = leftmost && HasPictures (*numLeads[digit]) ? *numLeads[digit] : *nums[digit];
            lit.Draw (g, SkinImage::StateNormal, false, 0.0f, &cell);
        }
    }
}

void PSDigitalCounter::PaintSegments (juce::Graphics& g, juce::Rectangle<int> cell)
{
    // Runs from the last entry to the first while the cell moves right, so entry 0 is the
    // rightmost cell. An empty list draws nothing.
    for (size_t entry = digitList.size(); entry-- > 0; cell.translate (cell.getWidth(), 0))
    {
        auto& unlit = entry == digitList.size() - 1 && HasPictures (numOffLead) ? numOffLead : numOff;
        unlit.Draw (g, SkinImage::StateNormal, false, 0.0f, &cell);
        for (int bit = 0; bit < NumSegments; ++bit)
            if ((digitList[entry] & (1 << bit)) != 0)
                segments[bit]->Draw (g, SkinImage::StateNormal, false, 0.0f, &cell);
    }
}

void PSDigitalCounter::visibilityChanged()
{
    FollowVisibilityForSkin (isVisible());
}
