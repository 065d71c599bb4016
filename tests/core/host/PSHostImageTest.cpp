// The host object's image operations: what each does for a table of arguments, and that a
// handle naming nothing or another kind of control changes nothing.
#include "support/ImageFixture.h"
#include <functional>

// Each test makes its images on the panel, calls the host by handle and checks the image object or
// the host's getters. Names such as "red" or "gif12" stand for pictures the fixture provides.
class PSHostImageTest : public ImageFixture
{
protected:
    // What the slots can change on an image, as one line.
    static juce::String Describe (PSImage& image)
    {
        // Keeps the last two characters of each id, enough to tell the test pictures apart: 50 is
        // "red", 51 is "blue", 52 is "gif12".
        juce::StringArray ids;
        for (const auto& id : image.GetPictureIds())
            ids.add (id.ToText().getLastCharacters (2));
        // Settings that are on or off add a word only when on, so a short line means a plain
        // image. Numbers are written every time.
        return juce::String (image.GetNumPictures()) + " pictures [" + ids.joinIntoString (",") + "] frames "
             + juce::String (image.GetNumFrames()) + " at " + juce::String (image.GetFrame()) + " mode "
             + juce::String (image.GetAnimationMode()) + (image.IsLooping() ? " loop" : "") + " dir "
             + juce::String (image.GetDirection()) + " interval " + juce::String (image.GetInterval()) + " step "
             + juce::String (image.GetStep()) + (image.IsFractional() ? " fractional" : "")
             + (image.isTimerRunning() ? " running" : "") + (image.IsFilmstrip() ? " strip" : "") + " rows "
             + juce::String (image.GetRowHeight()) + " angle " + juce::String (image.GetRotationAngle())
             + (image.HasRotationCentre() ? " centre " + image.GetRotationCentre().toString() : "")
             + (image.HasNamedImage ("Night") ? " night" : "") + " anim " + juce::String (image.GetAnimationLength ("Spin"));
    }

    // A frame callback in the form the host takes, ignoring its context pointer. Its 5 differs
    // from every frame set elsewhere in these tests.
    static int PickFive (void*) { return 5; }
};

TEST_F (PSHostImageTest, EverySlotForATableOfArguments)
{
    struct Case
    {
        const char* label;
        std::function<void (PSHost&, int)> call;
        const char* expected;
    };
    // Captured by reference in the table, as is the GIF data, so both must live until the last row
    // has run.
    const auto png = ResourceFixtures::PngBytes (juce::Colours::green, 4, 4);
    // Three frames count as three pictures: added to the one already shown, the row expects 4.
    const auto gif = GifBytes (3);
    // The state of an image showing "red". Rows that must change nothing point into this string's
    // own text, so it has to outlive the table and stay unmodified.
    const juce::String base ("1 pictures [50] frames 1 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0");
    // Frames are limited to what exists: 50 on a 12-frame picture gives 11. An unknown name leaves
    // no id, while "missing" keeps its id 58 but has no picture. Playing in mode 1 from -1 starts
    // at the last frame, 11, and runs backwards. Stopping ends the timer but leaves looping on.
    // Named animations count apart from the main frames: "gif12" plus "red" gives 12 + 1 = 13 for
    // "Spin" while the image still has 1 frame.
    const Case cases[] {
        { "new", [] (PSHost&, int) {}, "1 pictures [50] frames 1 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "set", [] (PSHost& h, int x) { h.SetImage (x, "gif12"); }, "12 pictures [52] frames 12 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "set unknown", [] (PSHost& h, int x) { h.SetImage (x, "nothing"); }, "0 pictures [] frames 0 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "set unstored", [] (PSHost& h, int x) { h.SetImage (x, "missing"); }, "0 pictures [58] frames 0 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "add", [] (PSHost& h, int x) { h.AddImage (x, "blue"); }, "2 pictures [50,51] frames 2 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "add null", [] (PSHost& h, int x) { h.AddImage (x, nullptr); }, "1 pictures [50] frames 1 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "add PNG bytes", [&] (PSHost& h, int x) { h.AddImageFromMemory (x, png.getData(), (int) png.getSize()); },
          "2 pictures [] frames 2 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "add GIF bytes", [&] (PSHost& h, int x) { h.AddImageFromMemory (x, gif.getData(), (int) gif.getSize()); },
          "4 pictures [] frames 4 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "add no bytes", [&] (PSHost& h, int x) { h.AddImageFromMemory (x, nullptr, 10); }, base.toRawUTF8() },
        { "clear", [] (PSHost& h, int x) { h.ClearImages (x); }, "0 pictures [] frames 0 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "frame", [] (PSHost& h, int x) { h.SetImage (x, "gif12"); h.SetImageFrame (x, 50); },
          "12 pictures [52] frames 12 at 11 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "negative frame", [] (PSHost& h, int x) { h.SetImageFrame (x, -3); }, base.toRawUTF8() },
        { "step animation", [] (PSHost& h, int x) { h.StartImageStepAnimation (x, 30, 0.25f, false); },
          "1 pictures [50] frames 1 at 0 mode 0 dir 1 interval 30 step 0.25 fractional running rows 0 angle 0 anim 0" },
        { "animation without restart", [] (PSHost& h, int x) { h.StartImageAnimation (x, 30, false); },
          "1 pictures [50] frames 1 at 0 mode 0 dir 1 interval 30 step 1 rows 0 angle 0 anim 0" },
        { "animation", [] (PSHost& h, int x) { h.StartImageAnimation (x, 30, true); },
          "1 pictures [50] frames 1 at 0 mode 0 dir 1 interval 30 step 1 running rows 0 angle 0 anim 0" },
        { "loop", [] (PSHost& h, int x) { h.SetImageAnimationFlag (x, true); },
          "1 pictures [50] frames 1 at 0 mode 0 loop dir 1 interval 15 step 1 running rows 0 angle 0 anim 0" },
        { "mode", [] (PSHost& h, int x) { h.SetImageAnimationMode (x, 2); }, "1 pictures [50] frames 1 at 0 mode 2 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "play", [] (PSHost& h, int x) { h.SetImage (x, "gif12"); h.PlayImageAnimation (x, 1, true, 40, -1); },
          "12 pictures [52] frames 12 at 11 mode 1 loop dir -1 interval 15 step 1 running rows 0 angle 0 anim 0" },
        { "stop", [] (PSHost& h, int x) { h.PlayImageAnimation (x, 0, true, 40, 0); h.StopImageAnimation (x); },
          "1 pictures [50] frames 1 at 0 mode 0 loop dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "both qualities", [] (PSHost& h, int x) { h.SetImageWithFullQuality (x, "strip", "strip hi"); },
          "1 pictures [53] frames 1 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "add both qualities", [] (PSHost& h, int x) { h.AddImageWithFullQuality (x, "strip", ""); },
          "2 pictures [50,53] frames 2 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 0" },
        { "film strip", [] (PSHost& h, int x) { h.SetImage (x, "strip"); h.SetImageFilmstrip (x, true, 40, 40); },
          "1 pictures [53] frames 10 at 0 mode 0 dir 1 interval 15 step 1 strip rows 0 angle 0 anim 0" },
        { "grid", [] (PSHost& h, int x) { h.SetImage (x, "grid"); h.SetImageFilmstrip (x, true, 40, 40); h.SetImageFrameGrid (x, 2, 5, 9); },
          "1 pictures [55] frames 9 at 0 mode 0 dir 1 interval 15 step 1 strip rows 40 angle 0 anim 0" },
        { "grid of negatives", [] (PSHost& h, int x) { h.SetImageFrameGrid (x, -2, -5, -9); }, base.toRawUTF8() },
        { "callback", [] (PSHost& h, int x) { h.SetImageFrameCallback (x, PickFive, nullptr); }, base.toRawUTF8() },
        { "rotation", [] (PSHost& h, int x) { h.SetImageRotation (x, 1.5f); },
          "1 pictures [50] frames 1 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 1.5 anim 0" },
        { "rotation centre", [] (PSHost& h, int x) { h.SetImageRotationCenter (x, { 3.0f, 4.0f }); },
          "1 pictures [50] frames 1 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 centre 3, 4 anim 0" },
        { "theme images", [] (PSHost& h, int x) { h.SetImageThemeImages (x, "Night", "blue", ""); },
          "1 pictures [50] frames 1 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 night anim 0" },
        { "animation frames", [] (PSHost& h, int x) { h.AddImageAnimation (x, "gif12", "Spin"); h.AddImageAnimation (x, "red", "Spin"); },
          "1 pictures [50,52] frames 1 at 0 mode 0 dir 1 interval 15 step 1 rows 0 angle 0 anim 13" },
        { "animation of nothing", [] (PSHost& h, int x) { h.AddImageAnimation (x, "nothing", "Spin"); h.AddImageAnimation (x, "red", ""); },
          base.toRawUTF8() },
    };

    // A bystander that no row is aimed at. It shows whether a call with a wrong handle reaches
    // some other image.
    auto& other = MakeImage (true);
    Host().SetImage (other.GetHandle(), "red");
    const auto otherBefore = Describe (other);
    const int knobHandle = Host().CreateKnob (nullptr, 0.0, 1.0, 0.5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A new image for every row, because settings such as looping outlast a call and would
        // leak into the next expectation.
        auto& image = MakeImage (true);
        Host().SetImage (image.GetHandle(), "red");
        c.call (Host(), image.GetHandle());
        // Checked before the wrong handles are tried, so the text shows the effect of the one
        // intended call.
        EXPECT_EQ (Describe (image), c.expected);

        // No control, or a control of another kind: nothing changes anywhere.
        for (const int handle : { 0, -1, 999999, knobHandle })
            c.call (Host(), handle);
        // The rows were just run on two handles that name nothing, one large unused number and a
        // knob; the bystander must still read as it did at the start.
        EXPECT_EQ (Describe (other), otherBefore);
        // Several rows leave the timer running, and the image stays on the panel after its row
        // ends, so it is stopped here.
        image.StopAnimation();
    }
    // A control without frames answers 0 to both getters, the same as an empty image.
    EXPECT_EQ (Host().GetImageFrameCount (knobHandle), 0);
    EXPECT_EQ (Host().GetImageFrame (knobHandle), 0);
}

TEST_F (PSHostImageTest, CountsAndFramesComeBackThroughTheGetters)
{
    auto& image = MakeImage (true);
    Host().AddImage (image.GetHandle(), "gif12");
    // The new image held no picture, so the count is the 12 frames of the added one.
    EXPECT_EQ (Host().GetImageFrameCount (image.GetHandle()), 12);
    Host().SetImageFrame (image.GetHandle(), 7);
    EXPECT_EQ (Host().GetImageFrame (image.GetHandle()), 7);

    // Slots of numbers and the timer from another thread: the repaint goes through the queue.
    OffMessageThread ([&] { Host().PlayImageAnimation (image.GetHandle(), 0, false, 25, 3); });
    // Read before any message is delivered: the start frame 3 and the timer take effect in the
    // call itself, even from another thread.
    EXPECT_EQ (Host().GetImageFrame (image.GetHandle()), 3);
    EXPECT_TRUE (image.isTimerRunning());
    OffMessageThread ([&] { Host().StopImageAnimation (image.GetHandle()); });
    EXPECT_FALSE (image.isTimerRunning());
    Tick();

    // The frame callback's answer is the frame once the image paints.
    Host().SetImageFrameCallback (image.GetHandle(), PickFive, nullptr);
    // Setting the callback alone does not move the frame, as the "callback" row of the table
    // shows. Painting asks it, and the answer 5 becomes the current frame.
    PaintedCentre (image);
    EXPECT_EQ (Host().GetImageFrame (image.GetHandle()), 5);
}

TEST_F (PSHostImageTest, ImageDataHoldsAReferenceUntilReleased)
{
    auto& image = MakeImage (false);
    auto& manager = *ResourceManager::GetInstance();
    // 81 is 0x51, the ending that the table above shows for "blue".
    const auto id = ResourceFixtures::Id (81);
    // Counts are compared with this starting value, since the manager may already hold references
    // of its own.
    const int before = ResourceFixtures::ReferenceCount (manager, id);

    // Set to -1 so that a size written by the call can be told from one left alone. It is reset
    // before later calls for the same reason.
    int size = -1;
    const auto* data = Host().GetImageData (image.GetHandle(), "blue", &size);
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (size, manager.FindResource (id, false)->GetDataSize());
    // The data pointer comes with one reference, which the caller must give back by the same name;
    // the release below returns the count to where it began.
    EXPECT_EQ (ResourceFixtures::ReferenceCount (manager, id), before + 1);
    Host().ReleaseImageResource (image.GetHandle(), "blue");
    EXPECT_EQ (ResourceFixtures::ReferenceCount (manager, id), before);

    // An unknown name, a known one without stored data, an empty one and null. The cast gives the
    // null the same type as the others, without which the list would have no common type.
    for (const char* name : { "nothing", "missing", "", static_cast<const char*> (nullptr) })
    {
        size = -1;
        EXPECT_EQ (Host().GetImageData (image.GetHandle(), name, &size), nullptr);
        // A failed request still writes the size, so a caller reading it sees 0 and not an old
        // value.
        EXPECT_EQ (size, 0);
    }
    size = -1;
    // The name is valid here and the handle is not: the request needs both.
    EXPECT_EQ (Host().GetImageData (12345, "blue", &size), nullptr);
    EXPECT_EQ (size, 0);
    // None of the failed requests took a reference, so there is nothing to release after a null
    // answer.
    EXPECT_EQ (ResourceFixtures::ReferenceCount (manager, id), before);
}
