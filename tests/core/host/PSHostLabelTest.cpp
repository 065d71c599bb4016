// The label's host slots: each one's effect through a table of arguments, and every slot
// called with a handle that names no label (none, a deleted one, a knob) changing nothing.
#include "controls/PSKnob.h"
#include "support/LabelFixture.h"

namespace
{
    // One row of the slot table: call receives the host and the handle of a new label, and check
    // then reads that label directly. Several rows may share a slot when it needs more than one
    // argument tried.
    struct LabelSlotCase
    {
        // Used only to name the row in failure messages. The call itself goes through the lambda,
        // so a wrong number here would mislabel a failure without changing what is tested.
        int slot;
        std::function<void (PSHost&, int)> call;
        std::function<void (PSLabel&)> check;
    };

    // Asks for the colour the label would really use, which may come from the look and feel when
    // the label has none of its own. The result is packed as alpha, red, green, blue.
    juce::uint32 ColourOf (PSLabel& label, int id) { return label.findColour (id).getARGB(); }

    // Everything the label slots can change, as text.
    juce::String LabelPicture (PSLabel& label)
    {
        // This is the font the label keeps for itself, which the slot table checks separately from
        // the one returned by JUCE's getFont().
        const auto& font = label.GetLabelFont();
        juce::String picture;
        // Colours are cast to int only for printing. Different colours still give different text,
        // although those with a high alpha print as negative numbers.
        picture << label.getText() << "|" << (int) label.GetTextColourField() << "|" << (int) label.GetHoverColour()
                << "|" << (label.IsHoverEnabled() ? 1 : 0) << "|" << label.getJustificationType().getFlags()
                << "|" << label.getBorderSize().getTop() << "|" << (label.isEditableOnSingleClick() ? 1 : 0)
                << (label.isEditableOnDoubleClick() ? 1 : 0) << "|" << font.getTypefaceName() << " "
                << font.getHeight() << " " << font.getHorizontalScale() << "|" << label.GetLineSpacing() << "|"
                << (label.IsNumberEditing() ? 1 : 0) << " " << label.GetFirstBound() << " " << label.GetSecondBound()
                << " " << label.GetNumber() << " " << label.GetStep() << " " << (label.IsWheelEnabled() ? 1 : 0)
                << "|" << label.GetThemeColours().size();
        // These colours are resolved through findColour, so a change is seen whether it was made
        // in the label or in the look and feel.
        for (auto id : { juce::Label::textColourId, juce::Label::backgroundColourId, juce::Label::outlineColourId,
                         juce::Label::backgroundWhenEditingColourId, juce::Label::textWhenEditingColourId,
                         juce::Label::outlineWhenEditingColourId })
            picture << "|" << (int) ColourOf (label, id);
        // Multi-line, maximum lines and horizontal compression are kept as component properties,
        // so this loop is what notices changes to them. A new slot that stores its state elsewhere
        // needs its own entry in the picture.
        for (const auto& property : label.getProperties())
            picture << "|" << property.name.toString() << "=" << property.value.toString();
        return picture;
    }
}

// Adds nothing to the fixture, but gives these tests a suite name of their own, which TEST_F takes
// from the class.
class PSHostLabelTest : public LabelFixture
{
};

TEST_F (PSHostLabelTest, EverySlotActsOnALabel)
{
    // Rows that share a slot try unusual input: null text becomes empty, steps of 0 and -3 become
    // 1, and a horizontal scale of -2.0 becomes 1.0. Colour arguments come as red, green, blue,
    // alpha, while the expected values are written with alpha first, so 4, 5, 6, 128 reads back as
    // 0x80040506.
    const LabelSlotCase cases[] {
        { 93, [] (PSHost& h, int x) { h.SetLabelText (x, "Cutoff"); },
          [] (PSLabel& l) { EXPECT_EQ (l.getText(), "Cutoff"); } },
        { 93, [] (PSHost& h, int x) { h.SetLabelText (x, nullptr); },
          [] (PSLabel& l) { EXPECT_EQ (l.getText(), ""); } },
        { 94, [] (PSHost& h, int x) { h.SetLabelTextColor (x, 0x112, 0x34, 0x56, 0x178); },
          [] (PSLabel& l)
          {
              // Only the low byte of each channel is kept: 0x112 becomes 0x12 and 0x178 becomes
              // 0x78. Clamping would have given 0xff for both.
              EXPECT_EQ (l.GetTextColourField(), 0x78123456u);
              // The stored field and the colour in use must agree while no hover is involved.
              EXPECT_EQ (ColourOf (l, juce::Label::textColourId), 0x78123456u);
          } },
        { 95, [] (PSHost& h, int x) { h.SetLabelBackgroundColor (x, 1, 2, 3, 255); },
          [] (PSLabel& l) { EXPECT_EQ (ColourOf (l, juce::Label::backgroundColourId), 0xff010203u); } },
        { 96, [] (PSHost& h, int x) { h.SetLabelOutlineColor (x, 4, 5, 6, 128); },
          [] (PSLabel& l) { EXPECT_EQ (ColourOf (l, juce::Label::outlineColourId), 0x80040506u); } },
        { 97, [] (PSHost& h, int x) { h.SetLabelEditBackgroundColor (x, 7, 8, 9, 255); },
          [] (PSLabel& l) { EXPECT_EQ (ColourOf (l, juce::Label::backgroundWhenEditingColourId), 0xff070809u); } },
        { 98, [] (PSHost& h, int x) { h.SetLabelFont (x, "Arial", 18, true, true); },
          [] (PSLabel& l)
          {
              EXPECT_EQ (l.GetLabelFont().getTypefaceName(), "Arial");
              EXPECT_EQ (l.GetLabelFont().getHeight(), 18.0f);
              EXPECT_TRUE (l.GetLabelFont().isBold() && l.GetLabelFont().isItalic());
              // The size has to reach the font JUCE draws with, not just the label's own copy.
              EXPECT_EQ (l.getFont().getHeight(), 18.0f);
          } },
        { 99, [] (PSHost& h, int x) { h.SetLabelJustification (x, 36); },
          [] (PSLabel& l) { EXPECT_EQ (l.getJustificationType().getFlags(), 36); } },
        { 100, [] (PSHost& h, int x) { h.SetLabelHoverColor (x, 0, 255, 0, 255); },
          [] (PSLabel& l) { EXPECT_EQ (l.GetHoverColour(), 0xff00ff00u); } },
        { 101, [] (PSHost& h, int x) { h.SetLabelHoverEnabled (x, true); },
          [] (PSLabel& l) { EXPECT_TRUE (l.IsHoverEnabled()); } },
        { 102, [] (PSHost& h, int x) { h.SetLabelNumeric (x, true); },
          [] (PSLabel& l)
          {
              EXPECT_TRUE (l.IsNumberEditing());
              // Turning number editing on replaces the text "Start" with a number.
              EXPECT_EQ (l.getText(), "-1");
          } },
        { 103, [] (PSHost& h, int x) { h.SetLabelNumberRange (x, 10, 0); },
          [] (PSLabel& l)
          {
              // The bounds are kept in the order given, even with the larger one first. The number
              // ends at 0, the lower of the two, so code reading the bounds can't assume that the
              // first is the minimum.
              EXPECT_EQ (l.GetFirstBound(), 10);
              EXPECT_EQ (l.GetSecondBound(), 0);
              EXPECT_EQ (l.GetNumber(), 0);
          } },
        { 104, [] (PSHost& h, int x) { h.SetLabelNumberStep (x, 5); }, [] (PSLabel& l) { EXPECT_EQ (l.GetStep(), 5); } },
        { 104, [] (PSHost& h, int x) { h.SetLabelNumberStep (x, 0); }, [] (PSLabel& l) { EXPECT_EQ (l.GetStep(), 1); } },
        { 104, [] (PSHost& h, int x) { h.SetLabelNumberStep (x, -3); }, [] (PSLabel& l) { EXPECT_EQ (l.GetStep(), 1); } },
        { 105, [] (PSHost& h, int x) { h.SetLabelWheelStepping (x, true); },
          [] (PSLabel& l) { EXPECT_TRUE (l.IsWheelEnabled()); } },
        { 106, [] (PSHost& h, int x) { h.SetLabelEditTextColor (x, 1, 2, 3, 4); },
          [] (PSLabel& l) { EXPECT_EQ (ColourOf (l, juce::Label::textWhenEditingColourId), 0x04010203u); } },
        { 107, [] (PSHost& h, int x) { h.SetLabelEditOutlineColor (x, 5, 6, 7, 8); },
          [] (PSLabel& l) { EXPECT_EQ (ColourOf (l, juce::Label::outlineWhenEditingColourId), 0x08050607u); } },
        { 108, [] (PSHost& h, int x) { h.SetLabelBorderSize (x, 3); },
          [] (PSLabel& l) { EXPECT_EQ (l.getBorderSize(), juce::BorderSize<int> (3)); } },
        { 109, [] (PSHost& h, int x) { h.SetLabelEditable (x, false, true); },
          [] (PSLabel& l)
          {
              // The two flags are passed in the order single click, double click, and differing
              // values show they are not swapped.
              EXPECT_FALSE (l.isEditableOnSingleClick());
              EXPECT_TRUE (l.isEditableOnDoubleClick());
              EXPECT_TRUE (l.HasState());
          } },
        { 110, [] (PSHost& h, int x) { h.SetLabelMultiLine (x, true); },
          [] (PSLabel& l) { EXPECT_EQ (l.getProperties()["multiLine"].toString(), "on"); } },
        { 111, [] (PSHost& h, int x) { h.SetLabelFontHorizontalScale (x, 0.5); },
          [] (PSLabel& l) { EXPECT_EQ (l.GetLabelFont().getHorizontalScale(), 0.5f); } },
        { 111, [] (PSHost& h, int x) { h.SetLabelFontHorizontalScale (x, -2.0); },
          [] (PSLabel& l) { EXPECT_EQ (l.GetLabelFont().getHorizontalScale(), 1.0f); } },
        { 112, [] (PSHost& h, int x) { h.SetLabelFontSize (x, 22.5f); },
          [] (PSLabel& l) { EXPECT_EQ (l.getFont().getHeight(), 22.5f); } },
        { 113, [] (PSHost& h, int x) { h.SetLabelLineSpacing (x, 2.0f); },
          [] (PSLabel& l) { EXPECT_EQ (l.GetLineSpacing(), 2.0f); } },
        { 114, [] (PSHost& h, int x) { h.SetLabelMaxLines (x, 2); },
          [] (PSLabel& l) { EXPECT_EQ ((int) l.getProperties()["maxLines"], 2); } },
        { 306, [] (PSHost& h, int x) { h.SetLabelAllowHorizontalCompression (x, false); },
          [] (PSLabel& l) { EXPECT_EQ (l.getProperties()["allowHorizontalCompression"].toString(), "0"); } },
        { 307, [] (PSHost& h, int x)
               {
                   // Both calls use the same theme name, so the second must replace the first
                   // entry. Each group of four numbers is one colour, with the text colour first
                   // and the outline last.
                   h.SetLabelThemeColors (x, "Dark", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
                   h.SetLabelThemeColors (x, "Dark", 1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255);
               },
          [] (PSLabel& l)
          {
              // A failed ASSERT leaves only this lambda, so the entry is not read when the count
              // is wrong and the remaining rows still run.
              ASSERT_EQ (l.GetThemeColours().size(), 1);
              EXPECT_EQ (l.GetThemeColours()[0].text, 0xff010101u);
              EXPECT_EQ (l.GetThemeColours()[0].outline, 0xff040404u);
              // Nothing shows until the theme is set.
              EXPECT_EQ (ColourOf (l, juce::Label::textColourId), 0xff000000u);
          } },
    };

    for (const auto& row : cases)
    {
        // Adds the slot number to failures raised inside the lambdas, whose own line would not say
        // which row was running.
        SCOPED_TRACE ("slot " + std::to_string (row.slot));
        RecordingLabelObject labelObject;
        // A new label for each row keeps settings such as number editing or fonts from carrying
        // over, so rows can be added or reordered freely.
        auto& label = MakeLabel (&labelObject, "Start");
        row.call (Host(), label.GetHandle());
        row.check (label);
    }
}

TEST_F (PSHostLabelTest, ACreatedLabelShowsItsTextAndTellsNobody)
{
    RecordingLabelObject labelObject ("title");
    const int handle = Host().CreateLabel (&labelObject, "Zentha \xa9");
    auto& label = At<PSLabel> (handle);
    // The same sign takes two bytes in UTF-8, 0xc2 0xa9. The explicit pointer type is needed
    // because juce::String expects plain ASCII from a bare char pointer.
    EXPECT_EQ (label.getText(), juce::String (juce::CharPointer_UTF8 ("Zentha \xc2\xa9")));
    // The name comes from the label object, not from the text.
    EXPECT_EQ (label.GetName(), "title");
    EXPECT_TRUE (label.isVisible());
    EXPECT_EQ (label.getParentComponent(), &Panel());
    // Setting the first text is not an edit, so the object hears nothing and its payload text
    // stays empty.
    EXPECT_TRUE (labelObject.heard.isEmpty());
    EXPECT_EQ (labelObject.payload.labelText[0], 0);
    EXPECT_EQ (label.getProperties()["allowHorizontalCompression"].toString(), "1");

    // Both the object and the text may be null, and null text shows as empty.
    EXPECT_EQ (At<PSLabel> (Host().CreateLabel (nullptr, nullptr)).getText(), "");
}

TEST_F (PSHostLabelTest, SlotsOnHandlesThatNameNoLabelChangeNothing)
{
    // This label's handle is never passed to the calls below. It is the bystander that would show
    // a change landing on the wrong control.
    auto& label = MakeLabel (nullptr, "Kept");
    auto& knob = At<PSKnob> (Host().CreateKnob (nullptr, 0.0, 10.0, 4.0));
    // The handle is kept as a number because the label behind it is deleted on the next line.
    const int gone = MakeLabel (nullptr, "Gone").GetHandle();
    Host().DeleteControl (gone);

    // Covers the same slots as the table in EverySlotActsOnALabel, so a slot added there belongs
    // here too.
    const std::function<void (PSHost&, int)> calls[] {
        [] (PSHost& h, int x) { h.SetLabelText (x, "Other"); },
        [] (PSHost& h, int x) { h.SetLabelTextColor (x, 255, 0, 0, 255); },
        [] (PSHost& h, int x) { h.SetLabelBackgroundColor (x, 255, 0, 0, 255); },
        [] (PSHost& h, int x) { h.SetLabelOutlineColor (x, 255, 0, 0, 255); },
        [] (PSHost& h, int x) { h.SetLabelEditBackgroundColor (x, 255, 0, 0, 255); },
        [] (PSHost& h, int x) { h.SetLabelFont (x, "Sans", 30, true, false); },
        [] (PSHost& h, int x) { h.SetLabelJustification (x, 36); },
        [] (PSHost& h, int x) { h.SetLabelHoverColor (x, 0, 255, 0, 255); },
        [] (PSHost& h, int x) { h.SetLabelHoverEnabled (x, true); },
        [] (PSHost& h, int x) { h.SetLabelNumeric (x, true); },
        [] (PSHost& h, int x) { h.SetLabelNumberRange (x, 10, 0); },
        [] (PSHost& h, int x) { h.SetLabelNumberStep (x, 5); },
        [] (PSHost& h, int x) { h.SetLabelWheelStepping (x, true); },
        [] (PSHost& h, int x) { h.SetLabelEditTextColor (x, 1, 2, 3, 4); },
        [] (PSHost& h, int x) { h.SetLabelEditOutlineColor (x, 1, 2, 3, 4); },
        [] (PSHost& h, int x) { h.SetLabelBorderSize (x, 3); },
        [] (PSHost& h, int x) { h.SetLabelEditable (x, true, true); },
        [] (PSHost& h, int x) { h.SetLabelMultiLine (x, true); },
        [] (PSHost& h, int x) { h.SetLabelFontHorizontalScale (x, 0.5); },
        [] (PSHost& h, int x) { h.SetLabelFontSize (x, 20.0f); },
        [] (PSHost& h, int x) { h.SetLabelLineSpacing (x, 2.0f); },
        [] (PSHost& h, int x) { h.SetLabelMaxLines (x, 2); },
        [] (PSHost& h, int x) { h.SetLabelAllowHorizontalCompression (x, false); },
        [] (PSHost& h, int x) { h.SetLabelThemeColors (x, "Dark", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16); },
    };

    // A lambda, so that each use reads the knob's current value and bounds.
    const auto knobPicture = [&] { return juce::String (knob.getValue()) + " " + knob.getBounds().toString(); };
    // The snapshots and the count are taken after the deletion, so the deleted label is not
    // mistaken for a change made by a call.
    const auto labelBefore = LabelPicture (label);
    const auto knobBefore = knobPicture();
    const int registered = Panel().GetRegisteredComponents().size();
    // Covers two numbers that name nothing, a handle that used to name a label, and a live control
    // of another kind. The last one needs a check of type and not just of existence.
    for (const int handle : { 0, -1, gone, knob.GetHandle() })
    {
        for (size_t i = 0; i < std::size (calls); ++i)
        {
            // The number is the position in calls, counted from 0, not the slot.
            SCOPED_TRACE ("call " + std::to_string (i) + ", handle " + std::to_string (handle));
            calls[i] (Host(), handle);
            // Compared after each call rather than at the end, so a failure points to the one call
            // and handle that caused it.
            EXPECT_EQ (LabelPicture (label), labelBefore);
            EXPECT_EQ (knobPicture(), knobBefore);
            // A call must not add or remove a control either.
            EXPECT_EQ (Panel().GetRegisteredComponents().size(), registered);
        }
    }
    // And off the message thread, where the text setter queues.
    OffMessageThread ([&] { Host().SetLabelText (knob.GetHandle(), "Other"); });
    // Runs the queued text change. Without it the comparison would pass before the setter had
    // looked up the handle.
    Tick();
    EXPECT_EQ (LabelPicture (label), labelBefore);
}
