// The push button: press and release, the repeat clicks of auto-repeat (the release always
// ends what the press began), drag-across reports, overlay pictures, values and drawing.
#include "support/ValueControlFixture.h"
#include "support/WaitUntil.h"

class PSButtonTest : public ValueControlFixture
{
};

TEST_F (PSButtonTest, AClickIsOneAtThePressAndZeroAtTheReleaseInsideOneHostGesture)
{
    RecordingControl module ("panic", "Panic");
    auto& button = MakeButton (&module);
    // Ties the button to host parameter 0. In the processor's entries the first number is that
    // parameter and the second, where there is one, the value.
    BindToHost (button, 0);

    const auto press = Mouse (button, { 5, 5 });
    button.mouseDown (press);
    EXPECT_EQ (button.GetValue(), 1.0);
    EXPECT_TRUE (button.IsHostGestureOpen());
    button.mouseUp (press);

    EXPECT_EQ (module.heard, juce::StringArray ({ "value 1", "value 0" }));
    EXPECT_EQ (button.GetValue(), 0.0);
    // The host needs both values between begin and end, so the gesture opens before the 1 and
    // closes after the 0.
    EXPECT_EQ (processor.heard, juce::StringArray ({ "begin 0", "value 0 1", "value 0 0", "end 0" }));
    EXPECT_FALSE (button.IsHostGestureOpen());
}

TEST_F (PSButtonTest, HeldWithAutoRepeatItPulsesAndItsReleaseStillEndsThePress)
{
    RecordingControl module ("octaveUp", "Octave Up");
    auto& button = MakeButton (&module);
    Host().SetButtonAutoRepeat (button.GetHandle(), true);
    BindToHost (button, 0);

    const auto press = Mouse (button, { 5, 5 });
    const auto pressedAt = juce::Time::currentTimeMillis();
    // The press itself sends the 1, before any click arrives.
    button.mouseDown (press);
    // The repeat clicks as JUCE gives them while the button is held: the first only ends
    // the press's own click, the later ones (500 ms and more after the press) pulse.
    button.clicked();
    EXPECT_EQ (module.heard, juce::StringArray ({ "value 1" }));
    // The delay runs on the real clock, so the test has to wait it out before the next click can
    // count as a repeat.
    ASSERT_TRUE (WaitUntil ([&] { return juce::Time::currentTimeMillis() - pressedAt >= PSButton::RepeatClickDelayMs; }));
    button.clicked();
    button.clicked();
    // Each of the two later clicks sends 0 and then 1, so the value is back at 1 while the button
    // is held.
    EXPECT_EQ (module.heard, juce::StringArray ({ "value 1", "value 0", "value 1", "value 0", "value 1" }));
    EXPECT_TRUE (button.IsHostGestureOpen());

    button.mouseUp (press);
    // The release adds the closing 0, however many pulses went before.
    EXPECT_EQ (module.heard, juce::StringArray ({ "value 1", "value 0", "value 1", "value 0", "value 1", "value 0" }));
    EXPECT_EQ (button.GetValue(), 0.0);
    EXPECT_FALSE (button.IsHostGestureOpen());
    // The pulses went to the module alone; the host saw a single press and release.
    EXPECT_EQ (processor.heard, juce::StringArray ({ "begin 0", "value 0 1", "value 0 0", "end 0" }));

    // A click long after the last press, from any source, is a pulse of its own.
    button.clicked();
    // Six entries were there before, and the pulse adds two.
    EXPECT_EQ (module.heard.size(), 8);
}

TEST_F (PSButtonTest, ADragAcrossPressReportsTheButtonsItSweepsOverAndLeaves)
{
    RecordingControl a ("a"), b ("b"), c ("c"), d ("d");
    auto& first = MakeButton (&a, { 0, 0, 40, 20 });
    auto& second = MakeButton (&b, { 50, 0, 40, 20 });
    auto& third = MakeButton (&c, { 100, 0, 40, 20 });
    // The fourth button is left without drag-across, so it shows what happens to a button that is
    // swept over but has not been switched on.
    MakeButton (&d, { 150, 0, 40, 20 });
    for (auto* button : { &first, &second, &third })
        Host().SetButtonDragAcross (button->GetHandle(), true);

    const auto left = juce::ModifierKeys::leftButtonModifier;
    first.mouseDown (Mouse (first, { 5, 5 }));
    // Positions are relative to the first button, which sits at 0, so 70 falls on the second
    // button, which covers 50 to 89.
    first.mouseDrag (Mouse (first, { 70, 5 }, left, { 5, 5 }, true));
    // This jumps from 70 to 190, just past the fourth button's last column, 189. No event lands on
    // the third button at 100 to 139, so it is found along the path and not at an end point.
    first.mouseDrag (Mouse (first, { 190, 8 }, left, { 5, 5 }, true));
    EXPECT_EQ (first.GetDraggedOver(), (juce::Array<PSButton*> { &first, &second, &third }));
    first.mouseDrag (Mouse (first, { 5, 5 }, left, { 5, 5 }, true));
    first.mouseUp (Mouse (first, { 5, 5 }, left, { 5, 5 }, true));

    // Each swept button hears 14 once and then 15 once, with the pressed button named as sender.
    // It gets no value, so sweeping over it does not press it.
    EXPECT_EQ (b.heard, juce::StringArray ({ "event 14 from a", "event 15 from a" }));
    EXPECT_EQ (c.heard, juce::StringArray ({ "event 14 from a", "event 15 from a" }));
    EXPECT_TRUE (d.heard.isEmpty());
    // The pressed button's own reports follow its values: 13 after the 1, and 16 after the 0.
    EXPECT_EQ (a.heard, juce::StringArray ({ "value 1", "event 13", "value 0", "event 16" }));
}

TEST_F (PSButtonTest, AButtonWithoutDragAcrossReportsNoPressEvents)
{
    RecordingControl module ("b");
    auto& button = MakeButton (&module);
    Click (button);
    // The values arrive as usual, but without the 13 and 16 a drag-across button adds.
    EXPECT_EQ (module.heard, juce::StringArray ({ "value 1", "value 0" }));
}

TEST_F (PSButtonTest, ADisabledOrRightClickedButtonSendsNoValue)
{
    RecordingControl module ("b");
    auto& button = MakeButton (&module);
    // The right click comes while the button is enabled and the left click while it is disabled,
    // so each cause is tried by itself.
    Click (button, juce::ModifierKeys::rightButtonModifier);
    button.setEnabled (false);
    Click (button);
    EXPECT_TRUE (module.heard.isEmpty());
    EXPECT_EQ (button.GetValue(), 0.0);
}

TEST_F (PSButtonTest, SetValueIsOneFromAHalfAndTellsTheModuleOnlyOfAChange)
{
    RecordingControl module ("b");
    auto& button = MakeButton (&module);
    // 0.49 counts as 0, which the button already has, so the module hears nothing; 0.5 counts as 1
    // and is a change.
    button.SetValue (0.49, true, true, false);
    EXPECT_EQ (button.GetValue(), 0.0);
    EXPECT_TRUE (module.heard.isEmpty());
    button.SetValue (0.5, true, true, false);
    EXPECT_EQ (button.GetValue(), 1.0);
    EXPECT_TRUE (button.IsPressed());
    EXPECT_EQ (module.heard, juce::StringArray ({ "value 1" }));
}

TEST_F (PSButtonTest, OverlayPicturesFollowTheStateRules)
{
    auto& button = MakeButton (nullptr);
    const auto arrow = ResourceFixtures::Id (60);

    // The picture is the one accepted for state 2 below, so it is the state, 4, that is refused.
    button.SetStateImage (arrow, 4);
    EXPECT_FALSE (button.HasOverlay());
    // Here the state is accepted but the picture is not, and the id is not stored either: it reads
    // back as zero.
    button.SetStateImage (ResourceFixtures::Id (99), 1);
    EXPECT_FALSE (button.HasOverlay());
    EXPECT_TRUE (button.GetOverlayId (1).IsZero());

    button.SetStateImage (arrow, 2);
    EXPECT_TRUE (button.HasOverlay());
    EXPECT_EQ (button.GetOverlayId (2), arrow);
    // An empty id takes the overlay away again.
    button.SetStateImage ({}, 2);
    EXPECT_FALSE (button.HasOverlay());
    EXPECT_TRUE (button.GetOverlayId (2).IsZero());
}

TEST_F (PSButtonTest, APushedTextColourWithoutAlphaDrawsInColourZero)
{
    auto& button = MakeButton (nullptr, { 0, 0, 60, 30 });
    button.SetText ("MMMM");
    // Large letters give enough solid pixels for the count below.
    button.SetFont ({}, 28.0f, true, false);
    button.SetTextColour (0xffff0000);
    // Green with an alpha of 0, set for the pushed state. Used as given, it would leave the text
    // invisible.
    button.SetStateTextColour (0x0000ff00, 2);
    button.SetContentVisible (true);
    // The value 1 pushes the button, so the pushed state's text colour is the one in question.
    button.SetValue (1.0, true, false, false);

    const auto image = button.createComponentSnapshot (button.getLocalBounds());
    int red = 0, other = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Faint pixels, such as the soft edges of letters, are skipped because their colour is
            // unreliable.
            if (pixel.getAlpha() < 100)
                continue;
            if (pixel.getGreen() > 100)
                ++other;
            else if (pixel.getRed() > 150)
                ++red;
        }
    // Red pixels show that the text fell back to the colour from SetTextColour. With the pushed
    // colour there would be none, and green ones if its alpha were ignored.
    EXPECT_GT (red, 20);
    EXPECT_EQ (other, 0);
}
