// The digit counter checked on pixels: unlit leading zeros, the minus sign, lit segments,
// the range of each digit count and the digit list's own length.
#include "controls/PSDigitalCounter.h"
#include "support/DisplaySkins.h"

// Renders a skinned digit counter into an image and reads single pixels to learn what each cell
// shows. Tests create a counter through the host, then feed it either numbers through SetValue or
// segment masks through host calls that take its handle. The two inputs exclude each other:
// setting a digit leaves numeric mode and setting a value returns to it. Sample positions assume
// cells 20 pixels wide, so the skin, the bounds and the offsets must change together.
class PSDigitalCounterTest : public DisplayControlFixture
{
protected:
    // Three cells 20 wide at x 2, 22, 42 in a 64 x 30 counter.
    PSDigitalCounter& MakeCounter (int digits = 3)
    {
        return Dress<PSDigitalCounter> (Host().CreateDigitalCounter (nullptr, digits), { 0, 0, 64, 30 }, "Digits");
    }

    // The colour in the middle of each cell, left to right, as the digit it stands for: a
    // digit, "-" for an unlit cell, "minus" for an unlit cell with the middle bar lit.
    static juce::StringArray Cells (PSDigitalCounter& counter, int cells = 3, int firstX = 2)
    {
        using namespace DisplaySkins;
        const auto image = Render (counter);
        juce::StringArray shown;
        for (int i = 0; i < cells; ++i)
        {
            const int x = firstX + 20 * i;
            const auto centre = image.getPixelAt (x + 10, 8);
            // Stays in the result when no known colour matches, so a wrong pixel shows up in the
            // failed comparison.
            juce::String cell = "?";
            // An unlit cell and a minus sign look alike at the first sample point; only the middle
            // bar, sampled at y = 14, tells them apart.
            if (centre == CellOff)
                cell = image.getPixelAt (x + 10, 14) == SegmentLit ? "minus" : "-";
            for (int digit = 0; digit < 10; ++digit)
                if (centre == DigitColour (digit))
                    cell = juce::String (digit);
            shown.add (cell);
        }
        return shown;
    }
};

TEST_F (PSDigitalCounterTest, NumbersShowWithUnlitLeadingZerosAndAMinusSign)
{
    auto& counter = MakeCounter();
    EXPECT_EQ (counter.GetTypeName(), "digital-counter");
    struct NumberCase { double value; int shown; juce::StringArray cells; };
    // Fractions are cut towards zero, so -2.9 shows -2 and not -3. A minus sign takes a cell of
    // its own directly before the first digit, which leaves two digits for negative numbers and
    // limits -150 to -99.
    const NumberCase cases[] {
        { 7, 7, { "-", "-", "7" } },
        { 0, 0, { "-", "-", "0" } },
        { 305, 305, { "3", "0", "5" } },
        { -5, -5, { "-", "minus", "5" } },
        { -42, -42, { "minus", "4", "2" } },
        { -150, -99, { "minus", "9", "9" } },
        { 5000, 999, { "9", "9", "9" } },
        { 2.9, 2, { "-", "-", "2" } },
        { -2.9, -2, { "-", "minus", "2" } },
    };
    for (const auto& row : cases)
    {
        counter.SetValue (row.value, true, false, false);
        EXPECT_EQ (counter.GetNumber(), row.shown) << row.value;
        EXPECT_EQ (Cells (counter), row.cells) << row.value;
    }

    // Not a number is ignored, so the -2 from the last row must still be there; adding a row to
    // the table's end changes this expectation. Infinity, by contrast, is limited to the maximum.
    counter.SetValue (std::nan (""), true, false, false);
    EXPECT_EQ (counter.GetNumber(), -2);
    counter.SetValue (std::numeric_limits<double>::infinity(), true, false, false);
    EXPECT_EQ (counter.GetNumber(), 999);
    // With false as the second argument the value is not taken, and 999 stays.
    counter.SetValue (12, false, false, false);
    EXPECT_EQ (counter.GetNumber(), 999);
}

TEST_F (PSDigitalCounterTest, SegmentMasksLightTheirBars)
{
    using namespace DisplaySkins;
    auto& counter = MakeCounter();
    // Index 0 is the rightmost cell, so 73 appears at x = 22 and 127 to its left at x = 2. As a
    // mask, 73 is 64 + 8 + 1 and lights bits 6, 3 and 0.
    Host().SetDigitalCounterDigit (counter.GetHandle(), 0, 73);
    Host().SetDigitalCounterDigit (counter.GetHandle(), 1, 127);
    EXPECT_FALSE (counter.IsNumericMode());

    // Two entries, so two cells, from the row's first position (centred for three digits).
    const auto image = Render (counter);
    const auto lit = [&] (int cellX, int bit)
    {
        return image.getPixelAt (cellX + SegmentAreas[bit].getCentreX(), SegmentAreas[bit].getCentreY()) == SegmentLit;
    };
    for (int bit = 0; bit < 7; ++bit)
    {
        EXPECT_TRUE (lit (2, bit)) << "127, bit " << bit;
        EXPECT_EQ (lit (22, bit), (73 & (1 << bit)) != 0) << "73, bit " << bit;
    }
    // This is the middle of where a third cell would be; it shows the counter's background because
    // only listed digits get cells.
    EXPECT_EQ (image.getPixelAt (52, 8), CounterBack);
}

TEST_F (PSDigitalCounterTest, DigitCountsAreLimitedToOneToNine)
{
    struct CountCase { int asked, digits, minimum, maximum; bool logged; };
    // The minimum has one nine fewer than the maximum, since the minus sign needs a cell; with one
    // digit no room is left and the minimum is 0. Counts outside 1 to 9 are limited and logged
    // once.
    const CountCase cases[] {
        { 1, 1, 0, 9, false }, { 3, 3, -99, 999, false }, { 9, 9, -99999999, 999999999, false },
        { 0, 1, 0, 9, true }, { -4, 1, 0, 9, true }, { 10, 9, -99999999, 999999999, true },
    };
    for (const auto& row : cases)
    {
        // Other rows may have logged already, so only the difference counts.
        const int before = LogLinesStartingWith ("Digital counter ");
        auto& counter = MakeCounter (row.asked);
        EXPECT_EQ (counter.GetNumDigits(), row.digits) << row.asked;
        EXPECT_EQ (counter.GetMinimum(), row.minimum) << row.asked;
        EXPECT_EQ (counter.GetMaximum(), row.maximum) << row.asked;
        EXPECT_EQ (LogLinesStartingWith ("Digital counter ") - before, row.logged ? 1 : 0) << row.asked;
        // Painting never divides by a digit count of 0.
        counter.SetValue (-1e12, true, false, false);
        EXPECT_FALSE (Render (counter).isNull());
    }
}

TEST_F (PSDigitalCounterTest, TheDigitListKeepsItsOwnLength)
{
    auto& counter = Dress<PSDigitalCounter> (Host().CreateDigitalCounter (nullptr, 4), { 0, 0, 84, 30 }, "Digits");
    const int handle = counter.GetHandle();
    // An index past the end appends one entry and does not pad up to that index: on the initial
    // two zeros, index 3 lands at position 2. A negative index changes nothing.
    Host().SetDigitalCounterDigit (handle, 3, 9);
    EXPECT_EQ (counter.GetDigitList(), (std::vector<int> { 0, 0, 9 }));
    Host().SetDigitalCounterDigit (handle, 7, 5);
    EXPECT_EQ (counter.GetDigitList(), (std::vector<int> { 0, 0, 9, 5 }));
    Host().SetDigitalCounterDigit (handle, -1, 5);
    EXPECT_EQ (counter.GetDigitList(), (std::vector<int> { 0, 0, 9, 5 }));

    // Clearing with -1 replaces the list by seven zeros whatever its length was, so index 3 now
    // hits an existing entry.
    Host().ClearDigitalCounterDigits (handle, -1);
    EXPECT_EQ (counter.GetDigitList(), std::vector<int> (7, 0));
    Host().SetDigitalCounterDigit (handle, 3, 9);
    EXPECT_EQ (counter.GetDigitList()[3], 9);
    Host().ClearDigitalCounterDigits (handle, 3);
    EXPECT_EQ (counter.GetDigitList()[3], 0);
    // Clearing past the end also grows the list by a single entry, from 7 to 8.
    Host().ClearDigitalCounterDigits (handle, 20);
    EXPECT_EQ (counter.GetDigitList().size(), 8u);

    // A value sets numeric mode again.
    counter.SetValue (12, true, false, false);
    EXPECT_TRUE (counter.IsNumericMode());
}

TEST_F (PSDigitalCounterTest, JustificationCodesCountFromLeft)
{
    auto& counter = MakeCounter();
    // The results are JUCE justification flags added together: 9 is left (1) with top (8), 17 is
    // left with bottom (16), 33 is left with vertically centred (32), 36 is centred both ways and
    // 2 is right.
    const std::pair<int, int> cases[] { { 3, 9 }, { 4, 17 }, { 5, 33 }, { 7, 36 }, { 1, 2 } };
    for (const auto& [code, flags] : cases)
    {
        Host().SetDigitalCounterJustification (counter.GetHandle(), code);
        EXPECT_EQ (counter.GetJustification(), flags) << code;
    }
    // Right-aligned cells start at W - 3 x 20 - 2.
    Host().SetDigitalCounterJustification (counter.GetHandle(), 1);
    counter.SetValue (123, true, false, false);
    EXPECT_EQ (Cells (counter, 3, 2), juce::StringArray ({ "1", "2", "3" }));
}
