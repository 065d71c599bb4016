// The table combo box that is its own look-and-feel: its fonts and menu colours, the flat
// drawing that shows an outline and arrow only under the pointer, its label's place, the
// options and font of its opened list, and giving up its own look before it goes.
#include <gtest/gtest.h>
#include "support/WaitUntil.h"
#include "controls/MyComboBox.h"

namespace
{
    // Builds an event by hand so handlers can be called without a real pointer. The component is
    // both target and originator, and the press position and time equal the current ones, so it
    // reads as one click without a drag.
    juce::MouseEvent MouseAt (juce::Component& component, juce::Point<float> position)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, position, now, 1, false };
    }

    // ComboBox keeps its label private, so it is found by type among the children. The box owns
    // it, and JUCE makes a new one when the look-and-feel changes, so fetch it again after such a
    // change. Returns null if there is none.
    juce::Label* TextLabel (juce::ComboBox& box)
    {
        for (auto* child : box.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    // The image starts fully transparent, so any alpha above 0 was painted by the component or its
    // children.
    juce::Image Snapshot (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
        return image;
    }

    // Highest alpha in the area, 0 to 255. Right and bottom are exclusive, and an empty area gives
    // 0.
    int MaxAlpha (const juce::Image& image, juce::Rectangle<int> area)
    {
        int alpha = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
        return alpha;
    }

    // Records the look-and-feel it is told about when its parent's changes.
    struct LookWatcher : public juce::Component
    {
        // getLookAndFeel searches up through the parents and ends at JUCE's default, so this notes
        // which look is in force at the moment of the call. The pointers are kept for comparing,
        // not for use.
        void lookAndFeelChanged() override { seen.add (&getLookAndFeel()); }
        juce::Array<juce::LookAndFeel*> seen;
    };
}

TEST (MyComboBox, IsItsOwnLookWithItsFontsAndMenuColours)
{
    juce::Component editor;
    MyComboBox box ("type", &editor, 1, 0);
    box.setSize (40, 16);
    // Component and LookAndFeel both have a findColour. Going through this reference reads the
    // look's own colour table.
    juce::LookAndFeel& look = box;

    EXPECT_EQ (&box.getLookAndFeel(), &look);
    const auto menuFont = box.getPopupMenuFont();
    EXPECT_EQ (menuFont.getTypefaceName(), "Arial");
    EXPECT_EQ (menuFont.getHeight(), 13.0f);
    const auto boxFont = box.getComboBoxFont (box);
    EXPECT_EQ (boxFont.getTypefaceName(), "Arial");
    EXPECT_EQ (boxFont.getHeight(), 12.0f);

    const struct { int id; juce::uint32 colour; } colours[] = {
        { juce::PopupMenu::backgroundColourId, 0xff323232 },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff896aa8 },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::headerTextColourId, 0xff7a7a7a },
    };
    for (const auto& c : colours)
        EXPECT_EQ (look.findColour (c.id).getARGB(), c.colour) << juce::String::toHexString (c.id);

    // The text label is the box's own, made after it became its own look.
    auto* label = TextLabel (box);
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getName(), "comboLabel");
    EXPECT_EQ (label->getFont().getHeight(), 12.0f);
}

TEST (MyComboBox, LabelLeavesRoomForTheArrow)
{
    MyComboBox box ("param", nullptr, 1, 0);
    // The label is 7 pixels narrower than the box and its width stops at 0: 40 gives 33, 8 gives
    // 1, and 5 gives 0 instead of -2. One box is resized through all cases, so the label has to
    // follow each change.
    const struct { int width, labelWidth; } cases[] = { { 40, 33 }, { 8, 1 }, { 7, 0 }, { 5, 0 }, { 0, 0 } };
    for (const auto& c : cases)
    {
        box.setSize (c.width, 16);
        auto* label = TextLabel (box);
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, c.labelWidth, 16)) << "box width " << c.width;
    }
}

TEST (MyComboBox, OutlineAndArrowOnlyUnderThePointer)
{
    MyComboBox box ("type", nullptr, 1, 0);
    box.setSize (40, 16);
    // The box has no items and so no text, which means any visible pixel would belong to the
    // outline or the arrow.
    const auto nothing = [] (const juce::Image& image) { return MaxAlpha (image, image.getBounds()) == 0; };
    EXPECT_TRUE (nothing (Snapshot (box)));

    box.mouseEnter (MouseAt (box, { 10.0f, 8.0f }));
    EXPECT_TRUE (box.IsHovered());
    const auto hovered = Snapshot (box);
    // The four corners and a point on each side of the 40 by 16 box, whose last column is 39 and
    // last row 15.
    for (const auto point : { juce::Point<int> (0, 0), { 39, 0 }, { 0, 15 }, { 39, 15 }, { 20, 0 }, { 20, 15 }, { 0, 8 }, { 39, 8 } })
        EXPECT_EQ (hovered.getPixelAt (point.x, point.y), juce::Colours::white) << point.toString();
    // The arrow stands on x = 34, from y 4 down to 13, its head at the bottom.
    EXPECT_GT (MaxAlpha (hovered, { 33, 4, 2, 4 }), 0);
    EXPECT_GT (MaxAlpha (hovered, { 31, 9, 6, 4 }), 0);
    // Left of the arrow the inside stays transparent, so the hovered box has an outline but no
    // filled background.
    EXPECT_EQ (MaxAlpha (hovered, { 1, 1, 30, 14 }), 0);
    EXPECT_EQ (MaxAlpha (hovered, { 33, 1, 2, 2 }), 0);

    box.mouseExit (MouseAt (box, { 50.0f, 8.0f }));
    EXPECT_FALSE (box.IsHovered());
    EXPECT_TRUE (nothing (Snapshot (box)));

    box.mouseEnter (MouseAt (box, { 10.0f, 8.0f }));
    // The release happens with the pointer still inside the box, yet it ends the hover just as
    // leaving does.
    box.mouseUp (MouseAt (box, { 10.0f, 8.0f }));
    EXPECT_FALSE (box.IsHovered());
    EXPECT_TRUE (nothing (Snapshot (box)));
}

TEST (MyComboBox, TextIsDimmedWhenTheBoxIsDisabled)
{
    juce::Component parent;
    parent.setSize (100, 20);
    MyComboBox box ("type", nullptr, 1, 0);
    parent.addAndMakeVisible (box);
    box.setBounds (0, 0, 100, 20);
    box.addItem ("MMMM", 2);
    box.setSelectedId (2, juce::dontSendNotification);

    // 93 is the box width of 100 less the 7 pixels kept free beside the label, so the text alone
    // is measured.
    const int enabled = MaxAlpha (Snapshot (box), { 0, 0, 93, 20 });
    // The text needs nearly solid pixels here, or the comparison with half of this value below
    // would prove little.
    ASSERT_GT (enabled, 200);
    // A component also counts as disabled when its parent is, so the dimming is checked both ways.
    for (auto* disabled : { static_cast<juce::Component*> (&box), &parent })
    {
        disabled->setEnabled (false);
        const int dimmed = MaxAlpha (Snapshot (box), { 0, 0, 93, 20 });
        EXPECT_GT (dimmed, 0);
        // The added 1 allows for rounding: a full alpha of 255 may become at most 255 / 2 + 1 =
        // 128.
        EXPECT_LE (dimmed, enabled / 2 + 1);
        // Enabled again so the second pass starts from the same state and tests the parent alone.
        disabled->setEnabled (true);
    }
}

TEST (MyComboBox, ListOpensAtTheMouseInsideThePopupParentAndAsWideAsItsLongestItem)
{
    juce::Component editor;
    MyComboBox box ("type", &editor, 11, 0);
    box.setSize (40, 16);
    box.addItem ("CC", 2);
    box.addItem ("A much longer item text", 3);
    box.addItem ("Note", 4);
    auto* label = TextLabel (box);
    ASSERT_NE (label, nullptr);

    // The options are asked for directly, so they can be checked without opening a list.
    const auto options = box.getOptionsForComboBoxPopupMenu (box, *label);
    EXPECT_EQ (options.getParentComponent(), &editor);
    // With no target component, the list is placed by the target screen area, which starts at the
    // mouse.
    EXPECT_EQ (options.getTargetComponent(), nullptr);
    // The mouse position is read a second time here, so the check relies on the pointer staying
    // still between the two reads.
    EXPECT_EQ (options.getTargetScreenArea().getPosition(), juce::Desktop::getMousePosition());
    // This is the 11 given to the constructor.
    EXPECT_EQ (options.getMinimumNumColumns(), 11);
    // A standard height of 0 lets each item take its height from the menu font.
    EXPECT_EQ (options.getStandardItemHeight(), 0);
    EXPECT_EQ (options.getItemThatMustBeVisible(), 0);
    EXPECT_EQ (options.getInitiallySelectedItemId(), 0);
    // Measured in the label's font, not the menu font, and rounded up to whole pixels.
    const int longest = (int) std::ceil (label->getFont().getStringWidthFloat ("A much longer item text"));
    // 38 is the box width of 40 less 2. The text has to be wider than that, or the next check
    // could not tell which of the two widths was taken.
    ASSERT_GT (longest, 38);
    EXPECT_EQ (options.getMinimumWidth(), longest);

    // A box wider than its texts keeps the list two pixels narrower than itself.
    box.setSize (400, 16);
    EXPECT_EQ (box.getOptionsForComboBoxPopupMenu (box, *label).getMinimumWidth(), 398);
}

TEST (MyComboBox, OpenedListUsesTheMenuFontAndTheBoxGivesUpItsLookBeforeItGoes)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display: run under xvfb-run";

    juce::Component editor;
    editor.setSize (300, 300);
    editor.addToDesktop (0);
    editor.setVisible (true);
    LookWatcher watcher;
    // Declared after the editor and the watcher, so if an ASSERT returns early the box is
    // destroyed before both of them.
    auto box = std::make_unique<MyComboBox> ("type", &editor, 1, 0);
    editor.addAndMakeVisible (*box);
    box->setBounds (10, 10, 40, 16);
    // The watcher stays hidden. A look-and-feel change reaches hidden children too, so it hears
    // the news without being drawn.
    box->addChildComponent (watcher);
    for (int id = 2; id <= 6; ++id)
        box->addItem ("Item " + juce::String (id), id);

    // The editor is the list's parent component, so the opened list appears among its children; it
    // is the showing child that is not the box.
    const auto findList = [&editor, &box]() -> juce::Component*
    {
        for (auto* child : editor.getChildren())
            if (child != box.get() && child->isShowing())
                return child;
        return nullptr;
    };

    box->showPopup();
    ASSERT_TRUE (WaitUntil ([&] { return findList() != nullptr; }));
    auto* list = findList();
    EXPECT_EQ (&list->getLookAndFeel(), static_cast<juce::LookAndFeel*> (box.get()));
    // Items are as tall as the menu font asks: 13 pixels and 30 % more.
    ASSERT_EQ (list->getNumChildComponents(), 5);
    // 13 * 1.3 = 16.9, which rounds to 17.
    for (auto* item : list->getChildren())
        EXPECT_EQ (item->getHeight(), juce::roundToInt (13.0f * 1.3f));

    // The box goes with its list open: first it gives up its look, its children see JUCE's
    // default, and the list closes without it.
    watcher.seen.clear();
    box.reset();
    // One entry means the children were told once, while the watcher was still a child of the box.
    ASSERT_EQ (watcher.seen.size(), 1);
    EXPECT_EQ (watcher.seen.getFirst(), &juce::LookAndFeel::getDefaultLookAndFeel());
    // With the box gone, the list is the last child the editor could have, so 0 means it has
    // closed as well.
    EXPECT_TRUE (WaitUntil ([&] { return editor.getNumChildComponents() == 0; }));
}
