// The message box: its layout, its variants' buttons, keys and focus, how answers reach its
// owner and when it closes, and what it keeps between showings.
#include "support/DesktopHelpers.h"
#include "support/DialogFixture.h"
#include "support/MessageBoxButtons.h"
#include "support/ModuleFixture.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include <functional>
#include "support/WaitUntil.h"

namespace
{
    // One call of OnDialogResult, with the user data turned into text so that it compares easily.
    struct RecordedAnswer
    {
        juce::String name;
        int result;
        juce::String userData;
    };

    struct RecordingOwner : SafeDialogListener
    {
        bool OnDialogResult (juce::String name, int result, juce::var data) override
        {
            // Stored before the callback runs, so a test waiting for an answer finds it even if
            // the callback shows another message.
            answers.push_back ({ name, result, data.toString() });
            // The return value decides whether the box closes. A callback, when set, replaces the
            // fixed acceptResult and can look at the box in the middle of an answer.
            return onResult ? onResult() : acceptResult;
        }

        bool OnCloseButton (juce::String name) override
        {
            closes.add (name);
            return acceptClose;
        }

        std::vector<RecordedAnswer> answers;
        juce::StringArray closes;
        bool acceptResult = true;
        bool acceptClose = true;
        // Runs inside the box's handling of an answer. Empty by default, in which case
        // acceptResult is returned.
        std::function<bool()> onResult;
    };

    // The buttons a showing uses, left to right.
    std::vector<juce::TextButton*> ShownButtons (SafeMsgDialog& box)
    {
        // The box keeps three buttons and uses as many as a variant needs, so both visibility and
        // parent are checked to leave out those of earlier showings.
        std::vector<juce::TextButton*> shown;
        for (int i = 0; i < 3; ++i)
            if (auto& button = box.GetButton (i); button.isVisible() && button.getParentComponent() == &box)
                shown.push_back (&button);
        // Sorted by position, so captions and codes can be compared from left to right whatever
        // slots the buttons come from.
        std::sort (shown.begin(), shown.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
        return shown;
    }

    // Eight repeats make about 350 characters, far more than fits on one line of 500 pixels, so
    // the text has to wrap.
    const juce::String longBody = juce::String::repeatedString ("Every word of this text takes its own room, ", 8);
}

class SafeMsgDialogTest : public DialogFixture
{
protected:
    // Closes the showing message the way its close button does, so the next can show.
    void CloseBox()
    {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE (box.IsShowing());
        // Uses the click handler directly, so the box has closed on return, provided that the
        // owner's acceptClose is true. The owner gets a close and no answer.
        box.GetFrame()->buttonClicked (&box.GetFrame()->GetCloseButton());
    }

    // Declared before the box, which is handed its address, so that the owner is destroyed after
    // the box.
    RecordingOwner owner;
    SafeMsgDialog box { &owner, &root };
};

TEST_F (SafeMsgDialogTest, LayoutPlacesIconTextFieldButtonsAndToggle)
{
    // Without an icon the text starts at 20; a short text gives the narrowest box.
    box.ShowOk ("plain", 0, "Title", "Done.", {}, {});
    // The reference is used through all the showings below: the box reuses its text component and
    // lays it out anew for each message.
    const auto& body = box.GetBody();
    EXPECT_EQ (box.GetIcon().getBounds(), juce::Rectangle<int> (10, 10, 0, 0));
    EXPECT_EQ (body.getPosition(), juce::Point<int> (20, 10));
    EXPECT_GE (body.getHeight(), 40);
    EXPECT_EQ (box.getWidth(), 120);
    const auto ok = ShownButtons (box);
    ASSERT_EQ (ok.size(), 1u);
    // A single button is centred in the 120-pixel box: 60 - 35 = 25, with a width of 70. It sits
    // 20 below the text.
    EXPECT_EQ (ok[0]->getBounds(), juce::Rectangle<int> (60 - 35, body.getBottom() + 20, 70, 24));
    // The text is at least 40 high and starts at 10, so its bottom is at 50 or more and the sum at
    // 104 or more. The minimum of 80 therefore does not decide the height here.
    EXPECT_EQ (box.getHeight(), juce::jmax (80, body.getBottom() + 10 + 20 + 24));

    // With an icon the text starts right of its 46-pixel picture.
    CloseBox();
    box.ShowOk ("warn", SafeMsgDialog::warningIcon, "Title", "Done.", {}, {});
    EXPECT_EQ (box.GetIcon().getBounds(), juce::Rectangle<int> (10, 10, 46, 46));
    // The icon's left margin of 10, its 46 pixels and another 10 as a gap give 66.
    EXPECT_EQ (body.getX(), 66);

    // A long text wraps at 500 pixels; the box is as wide as the text and its margins.
    CloseBox();
    box.ShowOk ("long", SafeMsgDialog::informationIcon, "Title", longBody, {}, {});
    EXPECT_LE (body.getWidth(), 500);
    EXPECT_GT (body.getWidth(), 400);
    EXPECT_EQ (box.getWidth(), body.getRight() + 10);

    // A text question is at least 250 wide; the field sits under the text, the buttons under it.
    CloseBox();
    box.AskForText ("text", 0, "Title", "Name?", "Init", {}, {});
    ASSERT_NE (box.GetTextField(), nullptr);
    EXPECT_EQ (box.getWidth(), 250);
    const auto fieldBounds = box.GetTextField()->getBounds();
    // Starts at 20 with the text and is 220 wide, so it ends at 240 and leaves a margin of 10 in
    // the 250-pixel box.
    EXPECT_EQ (fieldBounds, juce::Rectangle<int> (20, body.getBottom() + 10, 250 - 2 * 10 - 10, 24));
    for (auto* button : ShownButtons (box))
        EXPECT_EQ (button->getY(), fieldBounds.getBottom() + 10);

    // The toggle goes under the button row.
    CloseBox();
    box.AskYesNoWithToggle ("toggle", 1, "Title", "Sure?", "Do Not Show This Again", {}, {}, {});
    // Works back to the top of the button row, whose buttons sit 10 pixels below it. The toggle
    // and the box height are measured from this line.
    const int buttonRowY = ShownButtons (box)[0]->getY() - 10;
    EXPECT_TRUE (box.toggle.isVisible());
    EXPECT_EQ (box.toggle.getBounds(), juce::Rectangle<int> (10, buttonRowY + 10 + 24, 500, 24));
    // The toggle starts 34 below the top of the row and is 24 high, so it ends at 58. The box is
    // 68 high from there, which leaves 10 pixels underneath.
    EXPECT_EQ (box.getHeight(), buttonRowY + 24 + 20 + 24);
}

// The variants run one after another on the same box, so the table also checks that captions,
// codes and keys of one showing do not leak into the next.
TEST_F (SafeMsgDialogTest, EachVariantHasItsButtonsKeysAndFocus)
{
    struct Row
    {
        const char* variant;
        std::function<void()> show;
        juce::StringArray captions;
        // The result codes given to the owner: 1 for OK, 3 for Yes, 2 for No and 0 for Cancel. The
        // box keeps a button's code as text in its component ID.
        std::vector<int> codes;
        std::vector<juce::KeyPress> keys;
        // A function and not a pointer, because the text field does not exist until its variant
        // has been shown.
        std::function<juce::Component*()> focus;
    };
    // A default KeyPress is not valid, and the loop takes it to mean that the button must have no
    // leftover shortcut.
    const juce::KeyPress none;
    // The order of the rows matters: the text question comes after variants that used N for their
    // second button, so its Cancel button can be checked for a key left behind.
    const Row rows[] {
        { "ShowOk", [&] { box.ShowOk ("a", 3, "T", "B", {}, {}); }, { "OK" }, { 1 }, { juce::KeyPress ('o') },
          [&] { return &box.GetButton (0); } },
        { "ShowOk with text", [&] { box.ShowOk ("a", 3, "T", "B", "Got It", {}); }, { "Got It" }, { 1 },
          { juce::KeyPress ('o') }, [&] { return &box.GetButton (0); } },
        { "AskYesNo", [&] { box.AskYesNo ("a", 1, "T", "B", {}, {}, {}); }, { "Yes", "No" }, { 3, 2 },
          { juce::KeyPress ('y'), juce::KeyPress ('n') }, [&] { return &box.GetButton (1); } },
        { "AskYesNoWithToggle", [&] { box.AskYesNoWithToggle ("a", 1, "T", "B", "t", "Replace", "Keep", {}); },
          { "Replace", "Keep" }, { 3, 2 }, { juce::KeyPress ('Y'), juce::KeyPress ('N') },
          [&] { return &box.GetButton (0); } },
        { "AskYesNoCancel", [&] { box.AskYesNoCancel ("a", "T", "B", {}, {}, {}, {}); }, { "Yes", "No", "Cancel" },
          { 3, 2, 0 }, { juce::KeyPress ('y'), juce::KeyPress ('n'), juce::KeyPress ('c') },
          [&] { return &box.GetButton (2); } },
        { "AskForText", [&] { box.AskForText ("a", 2, "T", "B", "x", {}, {}); }, { "OK", "Cancel" }, { 1, 0 },
          { juce::KeyPress (juce::KeyPress::returnKey), none }, [&] { return box.GetTextField(); } },
    };

    for (const auto& row : rows)
    {
        row.show();
        const auto shown = ShownButtons (box);
        ASSERT_EQ (shown.size(), (size_t) row.captions.size()) << row.variant;
        for (size_t i = 0; i < shown.size(); ++i)
        {
            EXPECT_EQ (shown[i]->getButtonText(), row.captions[(int) i]) << row.variant;
            EXPECT_EQ (shown[i]->getComponentID(), juce::String (row.codes[i])) << row.variant;
            // Right-aligned rows end 10 pixels from the right edge, 80 pixels a button.
            if (shown.size() > 1)
            {
                // Counted from the right in steps of 80: with three buttons the first starts 240
                // pixels from the right edge, the second 160 and the last 80.
                EXPECT_EQ (shown[i]->getX(), box.getWidth() - 80 - (int) (shown.size() - 1 - i) * 80) << row.variant;
            }
            if (row.keys[i].isValid())
            {
                EXPECT_TRUE (shown[i]->isRegisteredForShortcut (row.keys[i])) << row.variant << " " << (int) i;
            }
            else
            {
                // A button that had a key in an earlier showing keeps none.
                EXPECT_FALSE (shown[i]->isRegisteredForShortcut (juce::KeyPress ('n'))) << row.variant;
            }
        }
        EXPECT_EQ (box.GetFocusTarget(), row.focus()) << row.variant;
        ASSERT_NE (box.GetFrame(), nullptr);
        EXPECT_TRUE (box.GetFrame()->IsModal());
        EXPECT_EQ (box.GetFrame()->getParentComponent(), BackdropOver (root)) << row.variant;
        EXPECT_EQ (box.GetFrame()->GetTitle(), "T");
        EXPECT_EQ (box.GetFrame()->GetDialogName(), "a");
        // Closes the box before the next row, since a request made while a message is showing
        // would wait and not appear.
        CloseBox();
    }

    // The question icon always comes with Yes/No/Cancel.
    box.AskYesNoCancel ("a", "T", "B", {}, {}, {}, {});
    EXPECT_EQ (box.GetIcon().getWidth(), 46);
}

// The same question is answered twice. A false from the owner keeps the box open and usable, so
// the second answer comes from the same showing.
TEST_F (SafeMsgDialogTest, AnswerReachesTheOwnerWhichDecidesWhetherTheBoxCloses)
{
    owner.acceptResult = false;
    box.AskForText ("name", 0, "Title", "Name?", "Init", "data", {});
    // A text question has no toggle of its own. The test switches it on to see that a refused
    // answer leaves it alone and an accepted one hides it.
    box.toggle.setVisible (true);
    ButtonFor (box, SafeMsgDialog::okResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! owner.answers.empty(); }));
    EXPECT_EQ (owner.answers[0].name, "name");
    EXPECT_EQ (owner.answers[0].result, 1);
    EXPECT_EQ (owner.answers[0].userData, "data");
    // Refused: the box stays with its field and toggle.
    EXPECT_TRUE (box.IsShowing());
    EXPECT_NE (box.GetTextField(), nullptr);
    EXPECT_TRUE (box.toggle.isVisible());

    owner.acceptResult = true;
    ButtonFor (box, SafeMsgDialog::cancelResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
    // The last answer is the cancel: it goes through OnDialogResult with 0 like any other button
    // and is not treated as a close.
    EXPECT_EQ (owner.answers.back().result, 0);
    EXPECT_EQ (BackdropOver (root), nullptr);

    // Each showing asks only for what it asks: no field, no toggle after the answer.
    box.ShowOk ("next", 0, "Title", "Next.", {}, {});
    EXPECT_EQ (box.GetTextField(), nullptr);
    EXPECT_FALSE (box.toggle.isVisible());
    // Without a field there is no response, so the text typed or offered in the earlier question
    // must not be returned here.
    EXPECT_EQ (box.GetResponseText(), juce::String());
}

TEST_F (SafeMsgDialogTest, ToggleShowsUntickedEachTimeAndIsGoneAfterTheAnswer)
{
    box.AskYesNoWithToggle ("warn", 2, "Title", "Warning.", "Do Not Show This Again", {}, {}, {});
    EXPECT_FALSE (box.toggle.getToggleState());
    box.toggle.setToggleState (true, juce::dontSendNotification);
    bool tickedWhenAnswered = false;
    // Reads the toggle from inside the answer, the moment at which an owner needs it. The box may
    // reset or hide it only after this callback has returned.
    owner.onResult = [&] { tickedWhenAnswered = box.toggle.getToggleState(); return true; };
    ButtonFor (box, SafeMsgDialog::yesResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
    EXPECT_TRUE (tickedWhenAnswered);

    box.ShowOk ("plain", 0, "Title", "Plain.", {}, {});
    EXPECT_FALSE (box.toggle.isVisible());
    CloseBox();
    // The toggle was ticked in the first showing. Asking with the same name and text again must
    // start unticked, so the owner has to store the choice itself.
    box.ShowOkWithToggle ("warn", 2, "Title", "Warning.", "Do Not Show This Again", {}, {});
    EXPECT_TRUE (box.toggle.isVisible());
    EXPECT_FALSE (box.toggle.getToggleState());
    EXPECT_EQ (box.toggle.getButtonText(), "Do Not Show This Again");
}

// Accepting an answer closes the message that was answered. If the owner has already put up
// another one by then, the true it returns must not close that one.
TEST_F (SafeMsgDialogTest, OwnerShowingTheNextMessageFromAnAnswerKeepsThatMessageOpen)
{
    owner.onResult = [&]
    {
        // Runs while the text question is still handling its click. The new message must take the
        // frame over at once or follow as soon as the question is done.
        box.ShowOk ("errorImporting", 2, "Presets Were Not Imported From Zip File!", "There was a problem.", {}, {});
        return true;
    };
    box.AskForText ("importPresetName", 0, "Title", "Collection name?", "Mine", {}, {});
    ButtonFor (box, SafeMsgDialog::okResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! owner.answers.empty(); }));

    EXPECT_TRUE (box.IsShowing());
    EXPECT_EQ (box.GetFrame()->GetDialogName(), "errorImporting");
    EXPECT_EQ (box.GetFrame()->getParentComponent(), BackdropOver (root));
    EXPECT_NE (BackdropOver (root), nullptr);
}

// Requests are served in the order they were made. The first is answered, the second closed with
// its close button and the third answered, so both ways of ending a message have to bring up the
// next.
TEST_F (SafeMsgDialogTest, QuestionsAskedWhileOneShowsWaitAndAreEachAnswered)
{
    box.AskYesNo ("first", 1, "First?", "First question.", {}, {}, "one");
    box.AskForText ("second", 0, "Second?", "Second question.", "Init", "two", {});
    box.ShowOk ("third", 3, "Third", "A message.", {}, "three");
    EXPECT_EQ (box.GetFrame()->GetDialogName(), "first");
    // The message on screen is not counted: three were requested, one shows and two wait.
    EXPECT_EQ (box.GetNumWaiting(), 2);

    ButtonFor (box, SafeMsgDialog::yesResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return owner.answers.size() == 1; }));
    ASSERT_TRUE (box.IsShowing());
    EXPECT_EQ (box.GetFrame()->GetDialogName(), "second");
    ASSERT_NE (box.GetTextField(), nullptr);
    // The default text was given while another question was showing, so the waiting request has to
    // carry its own text and data until its turn.
    EXPECT_EQ (box.GetResponseText(), "Init");

    // A waiting request also follows a message closed with its close button.
    CloseBox();
    ASSERT_TRUE (box.IsShowing());
    EXPECT_EQ (box.GetFrame()->GetDialogName(), "third");
    EXPECT_EQ (box.GetTextField(), nullptr);

    ButtonFor (box, SafeMsgDialog::okResult)->triggerClick();
    // The second answer belongs to the third request, since closing the second one gave none.
    ASSERT_TRUE (WaitUntil ([&] { return owner.answers.size() == 2; }));
    EXPECT_FALSE (box.IsShowing());
    EXPECT_EQ (box.GetNumWaiting(), 0);

    EXPECT_EQ (owner.answers[0].name, "first");
    EXPECT_EQ (owner.answers[0].result, SafeMsgDialog::yesResult);
    EXPECT_EQ (owner.answers[0].userData, "one");
    EXPECT_EQ (owner.closes, juce::StringArray ("second"));
    EXPECT_EQ (owner.answers[1].name, "third");
    EXPECT_EQ (owner.answers[1].userData, "three");
}

// Closing is not the same as cancelling: the owner hears it through OnCloseButton, can refuse it,
// and never gets a result code for it.
TEST_F (SafeMsgDialogTest, CloseButtonGoesToTheOwnerAndGivesNoAnswer)
{
    owner.acceptClose = false;
    box.AskForText ("name", 0, "Title", "Name?", "Init", {}, {});
    box.GetFrame()->GetCloseButton().triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! owner.closes.isEmpty(); }));
    EXPECT_EQ (owner.closes, juce::StringArray ("name"));
    EXPECT_TRUE (box.IsShowing());
    // A refused close must leave the question complete, with its field still there to type in.
    EXPECT_NE (box.GetTextField(), nullptr);

    owner.acceptClose = true;
    box.GetFrame()->GetCloseButton().triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
    EXPECT_EQ (box.GetTextField(), nullptr);
    EXPECT_TRUE (owner.answers.empty());
}

TEST_F (SafeMsgDialogTest, TextQuestionOpensWithItsDefaultTextSelected)
{
    box.AskForText ("name", 0, "Title", "Name?", "Init Patch", {}, {});
    auto* field = box.GetTextField();
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getName(), "Text Input");
    EXPECT_FALSE (field->isMultiLine());
    // The selection is waited for and not expected right after showing. "Init Patch" has ten
    // characters, so the range 0 to 10 covers the whole text and typing replaces it.
    ASSERT_TRUE (WaitUntil ([&] { return field->getHighlightedRegion() == juce::Range<int> (0, 10); }));
    EXPECT_EQ (field->getCaretPosition(), 10);
}

TEST (SafeMsgDialogLog, EveryShowingWritesOneLogLine)
{
    ScopedShellLog shellLog;
    LogCapture log;
    // There is no fixture here, so the test signs on to the dialog registry itself. The inner
    // scope destroys the box and its host before the matching ReleaseUser.
    SafeDialogManager::AddUser();
    {
        juce::Component host;
        host.setSize (400, 300);
        // Without an owner there is nobody to ask, and the close button below must still close the
        // box for the second message to show.
        SafeMsgDialog box (nullptr, &host);
        box.ShowOk ("a", 3, "Saved", "The preset was saved.", {}, {});
        box.GetFrame()->buttonClicked (&box.GetFrame()->GetCloseButton());
        // Left open on purpose of the scope: the box is destroyed while this message is showing,
        // and its line must be in the log all the same.
        box.AskYesNo ("b", 1, "Replace?", "Replace it?", {}, {}, {});
    }
    SafeDialogManager::ReleaseUser();

    const auto lines = log.Lines();
    // A line is the title, a full stop and the body, with the stop added whatever the title ends
    // in. That is why the second one reads "Replace?." before its body.
    EXPECT_TRUE (lines.contains ("MsgDlg: Saved. Body => The preset was saved."));
    EXPECT_TRUE (lines.contains ("MsgDlg: Replace?. Body => Replace it?"));
}
