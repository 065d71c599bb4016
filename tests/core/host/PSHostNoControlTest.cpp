// The operations of the families whose controls the shell does not make yet, called through
// the table as a module calls them: every handle names no control of the family, so each
// operation changes nothing and answers as for a missing control, and a create operation
// makes nothing.
#include "controls/PSKnob.h"
#include "support/TestControls.h"
#include <algorithm>
#include <string>

namespace
{
    // Calls one operation with a handle and checks its answer.
    struct Row
    {
        int slot;
        std::function<void (PSHost& host, int handle)> call;
    };

    struct CreateRow
    {
        int slot;
        std::function<int (PSHost& host, ModuleControl* control)> create;
    };

    // What the module filled in before the call; an operation for no control leaves it.
    struct Outputs
    {
        static constexpr float sentinel = -7.25f;
        float values[8] { sentinel, sentinel, sentinel, sentinel, sentinel, sentinel, sentinel, sentinel };

        bool Untouched() const
        {
            return std::all_of (std::begin (values), std::end (values), [] (float v) { return v == sentinel; });
        }
    };

    int FirstFrame (void*) { return 0; }
}

class PSHostNoControlTest : public ControlFixture
{
protected:
    PSKnob& MakeKnob()
    {
        const int handle = Host().CreateKnob (nullptr, 0.0, 10.0, 4.0);
        auto* knob = dynamic_cast<PSKnob*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (knob, nullptr);
        return *knob;
    }

    // Everything an operation could have changed: the panel's controls and the knob.
    juce::String PanelPicture (PSKnob& knob)
    {
        return juce::String (Panel().GetRegisteredComponents().size()) + " registered, "
             + juce::String (Panel().getNumChildComponents()) + " children, next handle "
             + juce::String (PSComponent::NextHandle) + "; knob " + juce::String (knob.getValue())
             + " in " + juce::String (knob.getMinimum()) + ".." + juce::String (knob.getMaximum())
             + " at " + knob.getBounds().toString() + (knob.isVisible() ? " shown" : " hidden")
             + (knob.isEnabled() ? " enabled" : " disabled") + " alpha " + juce::String (knob.getAlpha());
    }
};

TEST_F (PSHostNoControlTest, EveryOperationOnAHandleAnswersAsForAMissingControl)
{
    auto& knob = MakeKnob();
    knob.setBounds (10, 20, 30, 40);
    const int gone = MakeControl().GetHandle();
    Host().DeleteControl (gone);
    ASSERT_EQ (Panel().FindComponentByHandle (gone).get(), nullptr);

    const float samples[4] { 0.1f, 0.2f, 0.3f, 0.4f };
    const int knobHandle = knob.GetHandle();

    const Row rows[] {
        { 93,  [] (PSHost& h, int x) { h.SetLabelText (x, "Volume"); } },
        { 94,  [] (PSHost& h, int x) { h.SetLabelTextColor (x, 255, 0, 0, 255); } },
        { 95,  [] (PSHost& h, int x) { h.SetLabelBackgroundColor (x, 255, 0, 0, 255); } },
        { 96,  [] (PSHost& h, int x) { h.SetLabelOutlineColor (x, 255, 0, 0, 255); } },
        { 97,  [] (PSHost& h, int x) { h.SetLabelEditBackgroundColor (x, 255, 0, 0, 255); } },
        { 98,  [] (PSHost& h, int x) { h.SetLabelFont (x, "Sans", 14, true, false); } },
        { 99,  [] (PSHost& h, int x) { h.SetLabelJustification (x, 36); } },
        { 100, [] (PSHost& h, int x) { h.SetLabelHoverColor (x, 0, 255, 0, 255); } },
        { 101, [] (PSHost& h, int x) { h.SetLabelHoverEnabled (x, true); } },
        { 102, [] (PSHost& h, int x) { h.SetLabelNumeric (x, true); } },
        { 103, [] (PSHost& h, int x) { h.SetLabelNumberRange (x, 10, 0); } },
        { 104, [] (PSHost& h, int x) { h.SetLabelNumberStep (x, 5); } },
        { 105, [] (PSHost& h, int x) { h.SetLabelWheelStepping (x, true); } },
        { 106, [] (PSHost& h, int x) { h.SetLabelEditTextColor (x, 1, 2, 3, 4); } },
        { 107, [] (PSHost& h, int x) { h.SetLabelEditOutlineColor (x, 1, 2, 3, 4); } },
        { 108, [] (PSHost& h, int x) { h.SetLabelBorderSize (x, 3); } },
        { 109, [] (PSHost& h, int x) { h.SetLabelEditable (x, true, true); } },
        { 110, [] (PSHost& h, int x) { h.SetLabelMultiLine (x, true); } },
        { 111, [] (PSHost& h, int x) { h.SetLabelFontHorizontalScale (x, 0.5); } },
        { 112, [] (PSHost& h, int x) { h.SetLabelFontSize (x, 20.0f); } },
        { 113, [] (PSHost& h, int x) { h.SetLabelLineSpacing (x, 2.0f); } },
        { 114, [] (PSHost& h, int x) { h.SetLabelMaxLines (x, 2); } },
        { 116, [] (PSHost& h, int x) { h.FlashLED (x, 200); } },
        { 117, [] (PSHost& h, int x) { h.BlinkLED (x, 500, 100); } },
        { 118, [] (PSHost& h, int x) { h.StopLEDBlink (x); } },
        { 121, [] (PSHost& h, int x) { h.ClearDigitalCounterDigits (x, -1); } },
        { 122, [] (PSHost& h, int x) { h.SetDigitalCounterDigit (x, 0, 127); } },
        { 123, [] (PSHost& h, int x) { h.SetDigitalCounterJustification (x, 7); } },
        { 125, [] (PSHost& h, int x) { h.SetEllipseFillColor (x, 1, 2, 3, 255); } },
        { 126, [] (PSHost& h, int x) { h.SetEllipseOutlineColor (x, 1, 2, 3, 255); } },
        { 127, [] (PSHost& h, int x) { h.SetEllipseOutlineThickness (x, 2); } },
        { 129, [] (PSHost& h, int x) { h.SetImage (x, "back"); } },
        { 130, [] (PSHost& h, int x) { h.AddImage (x, "back"); } },
        { 131, [&] (PSHost& h, int x) { h.AddImageFromMemory (x, samples, (int) sizeof (samples)); } },
        { 132, [] (PSHost& h, int x) { h.ClearImages (x); } },
        { 133, [] (PSHost& h, int x) { EXPECT_EQ (h.GetImageFrameCount (x), 0); } },
        { 134, [] (PSHost& h, int x) { h.SetImageFrame (x, 3); } },
        { 135, [] (PSHost& h, int x) { EXPECT_EQ (h.GetImageFrame (x), 0); } },
        { 136, [] (PSHost& h, int x) { h.StartImageStepAnimation (x, 30, 0.5f, true); } },
        { 137, [] (PSHost& h, int x) { h.StartImageAnimation (x, 30, true); } },
        { 138, [] (PSHost& h, int x) { h.SetImageAnimationFlag (x, true); } },
        { 139, [] (PSHost& h, int x) { h.SetImageAnimationMode (x, 2); } },
        { 140, [] (PSHost& h, int x) { h.PlayImageAnimation (x, 1, true, 30, -1); } },
        { 141, [] (PSHost& h, int x)
               {
                   int size = 99;
                   EXPECT_EQ (h.GetImageData (x, "back", &size), nullptr);
                   EXPECT_EQ (size, 0);
               } },
        { 142, [] (PSHost& h, int x) { h.ReleaseImageResource (x, "back"); } },
        { 143, [] (PSHost& h, int x) { h.SetImageWithFullQuality (x, "back", "back hi-res"); } },
        { 144, [] (PSHost& h, int x) { h.AddImageWithFullQuality (x, "back", ""); } },
        { 145, [] (PSHost& h, int x) { h.SetImageFilmstrip (x, true, 40, 40); } },
        { 146, [] (PSHost& h, int x) { h.SetImageFrameGrid (x, 2, 5, 9); } },
        { 147, [] (PSHost& h, int x) { h.StopImageAnimation (x); } },
        { 148, [] (PSHost& h, int x) { h.SetImageFrameCallback (x, FirstFrame, nullptr); } },
        { 149, [] (PSHost& h, int x) { h.SetImageRotation (x, 1.5f); } },
        { 150, [] (PSHost& h, int x) { h.SetImageRotationCenter (x, { 3.0f, 4.0f }); } },
        { 173, [] (PSHost& h, int x) { h.SetLineColor (x, 1, 2, 3, 255); } },
        { 174, [] (PSHost& h, int x) { h.SetLineThickness (x, 4.0f); } },
        { 175, [] (PSHost& h, int x) { h.SetLineStart (x, 10, 10); } },
        { 176, [] (PSHost& h, int x) { h.SetLineEnd (x, 110, 10); } },
        { 177, [] (PSHost& h, int x) { h.SetLinePoints (x, 10, 10, 110, 10); } },
        { 178, [] (PSHost& h, int x) { h.SetLineArrow (x, true); } },
        { 179, [] (PSHost& h, int x) { h.SetLineArrowheadWidth (x, 12.0f); } },
        { 180, [] (PSHost& h, int x) { h.SetLineArrowheadLength (x, 12.0f); } },
        { 182, [] (PSHost& h, int x) { h.SetRectangleFillColor (x, 300, 0, 0, 255); } },
        { 183, [] (PSHost& h, int x) { h.SetRectangleOutlineColor (x, 0, 0, 0, 255); } },
        { 184, [] (PSHost& h, int x) { h.SetRectangleOutlineThickness (x, 2); } },
        { 185, [] (PSHost& h, int x) { h.SetRectangleCornerSize (x, 6); } },
        { 187, [] (PSHost& h, int x) { h.SetScrollbarRange (x, 0, 100); } },
        { 188, [] (PSHost& h, int x) { h.SetScrollbarVisibleSize (x, 20); } },
        { 189, [] (PSHost& h, int x) { h.SetScrollbarStepSize (x, 5); } },
        { 190, [] (PSHost& h, int x) { h.SetScrollbarPosition (x, 90); } },
        { 191, [] (PSHost& h, int x) { h.SetScrollbarThumbColor (x, 1, 2, 3, 255); } },
        { 192, [] (PSHost& h, int x) { h.SetScrollbarBackgroundColor (x, 1, 2, 3, 255); } },
        { 193, [] (PSHost& h, int x) { h.SetScrollbarThumbCornerSize (x, 2.0); } },
        { 195, [&] (PSHost& h, int x) { EXPECT_FALSE (h.LoadSoundFromMemory (x, samples, (int) sizeof (samples))); } },
        { 196, [] (PSHost& h, int x) { EXPECT_FALSE (h.LoadSoundFromFile (x, "/tmp/sound.wav")); } },
        { 197, [] (PSHost& h, int x) { EXPECT_FALSE (h.LoadSoundFromResource (x, "loop")); } },
        { 198, [&] (PSHost& h, int x) { EXPECT_FALSE (h.LoadSoundFromBuffer (x, samples, nullptr, 4, 44100)); } },
        { 199, [] (PSHost& h, int x) { EXPECT_EQ (h.GetSoundMetadata (x, "artist"), nullptr); } },
        { 200, [] (PSHost& h, int x)
               {
                   Outputs left, right;
                   EXPECT_EQ (h.ReadSoundSamples (x, 8, left.values, right.values), 0);
                   EXPECT_TRUE (left.Untouched() && right.Untouched());
               } },
        { 201, [] (PSHost& h, int x) { EXPECT_EQ (h.GetSoundLength (x), 0); } },
        { 202, [] (PSHost& h, int x) { EXPECT_EQ (h.GetSoundSampleRate (x), 0.0); } },
        { 203, [] (PSHost& h, int x) { h.SetSoundResampling (x, false); } },
        { 204, [] (PSHost& h, int x) { EXPECT_FALSE (h.IsSoundStereo (x)); } },
        { 205, [] (PSHost& h, int x) { EXPECT_EQ (h.GetSoundPosition (x), 0); } },
        { 206, [] (PSHost& h, int x) { EXPECT_FALSE (h.SetSoundPosition (x, 0)); } },
        { 207, [] (PSHost& h, int x) { EXPECT_FALSE (h.IsSoundLooping (x)); } },
        { 208, [] (PSHost& h, int x) { h.SetSoundLooping (x, true); } },
        { 209, [] (PSHost& h, int x) { EXPECT_FALSE (h.IsSoundPlaying (x)); } },
        { 210, [] (PSHost& h, int x) { h.PlaySound (x, true); } },
        { 211, [] (PSHost& h, int x) { h.StopSound (x); } },
        { 212, [] (PSHost& h, int x) { h.SetSoundTargetSampleRate (x, 96000.0); } },
        { 214, [] (PSHost& h, int x) { h.SetSoundViewColors (x, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12); } },
        { 215, [] (PSHost& h, int x) { h.SetSoundViewPlayedColor (x, 1, 2, 3, 255); } },
        { 216, [] (PSHost& h, int x) { h.SetSoundViewWaveformColor (x, 1, 2, 3, 255); } },
        { 217, [] (PSHost& h, int x) { h.SetSoundViewBackgroundColor (x, 1, 2, 3, 255); } },
        { 218, [] (PSHost& h, int x) { h.SetSoundViewColor4 (x, 1, 2, 3, 255); } },
        { 224, [] (PSHost& h, int x) { h.SetCanvasHighResolution (x, true); } },
        { 225, [] (PSHost& h, int x) { h.RepaintCanvas (x); } },
        { 226, [] (PSHost& h, int x) { h.RepaintCanvasArea (x, 0, 0, 10, 10); } },
        { 228, [] (PSHost& h, int x) { h.AddJackToMultiJack (x, x); } },
        { 233, [] (PSHost& h, int x) { h.SetCurveRange (x, 10.0f, 0.0f); } },
        { 234, [] (PSHost& h, int x) { h.SetCurveStartValue (x, 12.0f); } },
        { 235, [] (PSHost& h, int x) { h.SetCurveEndValue (x, 3.0f); } },
        { 236, [] (PSHost& h, int x) { h.SetCurveControlPoint1 (x, 0.5f, 0.5f); } },
        { 237, [] (PSHost& h, int x) { h.SetCurveControlPoint2 (x, 0.5f, 0.5f); } },
        { 238, [] (PSHost& h, int x) { h.SetCurveLineThickness (x, 2.0f); } },
        { 239, [] (PSHost& h, int x) { h.SetCurveOutlineThickness (x, 1.0f); } },
        { 240, [] (PSHost& h, int x) { h.SetCurveRoundedCorners (x, false); } },
        { 241, [] (PSHost& h, int x) { h.SetCurveEditable (x, false); } },
        { 242, [] (PSHost& h, int x) { h.SetCurveHorizontal (x, false); } },
        { 243, [] (PSHost& h, int x) { h.SetCurveBackgroundColor (x, -1, 5); } },
        { 244, [] (PSHost& h, int x) { h.SetCurveLineColor (x, -1, 5); } },
        { 245, [] (PSHost& h, int x) { h.SetCurveOutlineColor (x, -1, 2); } },
        { 246, [] (PSHost& h, int x) { h.SetCurveGuideColor (x, -1, 0); } },
        { 247, [] (PSHost& h, int x) { h.SetCurveType (x, 0); } },
        { 248, [] (PSHost& h, int x) { h.SetCurveSymmetry (x, 1); } },
        { 249, [] (PSHost& h, int x) { EXPECT_FALSE (h.IsCurveEditable (x)); } },
        { 250, [] (PSHost& h, int x) { EXPECT_TRUE (h.IsCurveEditable2 (x)); } },
        { 251, [] (PSHost& h, int x) { EXPECT_EQ (h.GetCurveSymmetry (x), 0); } },
        { 252, [] (PSHost& h, int x) { EXPECT_EQ (h.GetCurveType (x), 1); } },
        { 253, [] (PSHost& h, int x)
               {
                   Outputs points;
                   h.GetCurveControlPointPositions (x, points.values, points.values + 2);
                   EXPECT_TRUE (points.Untouched());
               } },
        { 254, [] (PSHost& h, int x)
               {
                   Outputs points;
                   h.GetCurveEndPointPositions (x, points.values, points.values + 2);
                   EXPECT_TRUE (points.Untouched());
               } },
        { 255, [] (PSHost& h, int x)
               {
                   Outputs points;
                   auto* v = points.values;
                   h.GetCurveNormalizedControlPoints (x, v, v + 1, v + 2, v + 3);
                   EXPECT_TRUE (points.Untouched());
               } },
        { 256, [] (PSHost& h, int x)
               {
                   const auto point = h.EvaluateCurve (x, 0.5f);
                   EXPECT_EQ (point.x, 0.0f);
                   EXPECT_EQ (point.y, 0.0f);
               } },
        { 257, [] (PSHost& h, int x)
               {
                   const auto point = h.EvaluateCurve2 (x, 0.5f);
                   EXPECT_EQ (point.x, 0.0f);
                   EXPECT_EQ (point.y, 0.0f);
               } },
        { 269, [] (PSHost& h, int x) { h.AddContainerGroup (x, "A"); } },
        { 271, [] (PSHost& h, int x) { h.RemoveContainerGroup (x, "A"); } },
        { 272, [] (PSHost& h, int x) { h.ShowContainerGroup (x, "A"); } },
        { 273, [&] (PSHost& h, int x) { h.AddControlToContainerGroup (x, knobHandle, "A"); } },
        { 274, [&] (PSHost& h, int x) { h.RemoveControlFromContainerGroup (x, knobHandle, "A"); } },
        { 275, [&] (PSHost& h, int x) { h.AddControlToContainer (x, knobHandle); } },
        { 276, [&] (PSHost& h, int x) { h.AddControlToContainer2 (x, knobHandle); } },
        { 277, [] (PSHost& h, int x) { h.ShowAllContainerControls (x); } },
        { 279, [] (PSHost& h, int x) { h.SetEnvelopeAttackRange (x, 0.0, 2.0); } },
        { 280, [] (PSHost& h, int x) { h.SetEnvelopeDecayRange (x, 0.0, 2.0); } },
        { 281, [] (PSHost& h, int x) { h.SetEnvelopeSustainRange (x, 0.0, 1.0); } },
        { 282, [] (PSHost& h, int x) { h.SetEnvelopeReleaseRange (x, 0.0, 5.0); } },
        { 283, [] (PSHost& h, int x) { h.SetEnvelopeAttack (x, 0.5); } },
        { 284, [] (PSHost& h, int x) { h.SetEnvelopeDecay (x, 0.5); } },
        { 285, [] (PSHost& h, int x) { h.SetEnvelopeSustain (x, 0.5); } },
        { 286, [] (PSHost& h, int x) { h.SetEnvelopeRelease (x, 0.5); } },
        { 287, [] (PSHost& h, int x) { h.SetEnvelopeNodesVisible (x, false); } },
        { 288, [] (PSHost& h, int x) { h.SetEnvelopeLineColor (x, 255, 128, 0, 255); } },
        { 289, [] (PSHost& h, int x) { h.SetEnvelopeNodeSkin (x, "00112233445566778899aabbccddeeff"); } },
        { 290, [] (PSHost& h, int x) { h.SetEnvelopeLineThickness (x, 2.0f); } },
        { 291, [] (PSHost& h, int x) { h.SetEnvelopeAttackSkew (x, 2.0); } },
        { 292, [] (PSHost& h, int x) { h.SetEnvelopeDecaySkew (x, 2.0); } },
        { 293, [] (PSHost& h, int x) { h.SetEnvelopeSustainSkew (x, 2.0); } },
        { 294, [] (PSHost& h, int x) { h.SetEnvelopeReleaseSkew (x, 2.0); } },
        { 295, [] (PSHost& h, int x) { h.SetEnvelopeProgress (x, true, 1, 0.5); } },
        { 296, [] (PSHost& h, int x) { h.SetEnvelopeMarkerSkin (x, "00112233445566778899aabbccddeeff"); } },
        // Layouts go by name: the handle is a control to place in one that was never added.
        { 297, [] (PSHost& h, int) { h.AddLayout ("Wide", 900, 600); } },
        { 298, [] (PSHost& h, int) { h.RemoveLayout ("Tall"); } },
        { 299, [] (PSHost& h, int x) { EXPECT_FALSE (h.AddControlToLayout ("Narrow", x, 5, 5)); } },
        { 300, [] (PSHost& h, int) { h.SelectLayout ("Tall"); } },
        { 306, [] (PSHost& h, int x) { h.SetLabelAllowHorizontalCompression (x, false); } },
        { 307, [] (PSHost& h, int x)
               {
                   h.SetLabelThemeColors (x, "Dark", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
               } },
        { 308, [] (PSHost& h, int x) { h.SetImageThemeImages (x, "Dark", "back", ""); } },
        { 309, [] (PSHost& h, int) { h.SetTheme ("Dark"); } },
        { 311, [] (PSHost& h, int x) { h.AddImageAnimation (x, "back", "Dark"); } },
    };

    // Handles that never named a control, a deleted control's, and a knob's.
    const int handles[] { 0, -1, gone, knobHandle };
    PSHost* const module = core.Host;
    for (const auto& row : rows)
    {
        for (const int handle : handles)
        {
            SCOPED_TRACE ("slot " + std::to_string (row.slot) + ", handle " + std::to_string (handle));
            const auto before = PanelPicture (knob);
            row.call (*module, handle);
            EXPECT_EQ (PanelPicture (knob), before);
        }
    }
}

TEST_F (PSHostNoControlTest, CreateOperationsMakeNothing)
{
    auto& knob = MakeKnob();
    const CreateRow rows[] {
        { 92,  [] (PSHost& h, ModuleControl* c) { return h.CreateLabel (c, "Volume"); } },
        { 115, [] (PSHost& h, ModuleControl* c) { return h.CreateLED (c); } },
        { 119, [] (PSHost& h, ModuleControl* c) { return h.CreateAnalogVUMeter (c); } },
        { 120, [] (PSHost& h, ModuleControl* c) { return h.CreateDigitalCounter (c, 3); } },
        { 124, [] (PSHost& h, ModuleControl* c) { return h.CreateEllipse (c); } },
        { 128, [] (PSHost& h, ModuleControl* c) { return h.CreateImage (c, true); } },
        { 172, [] (PSHost& h, ModuleControl* c) { return h.CreateLine (c); } },
        { 181, [] (PSHost& h, ModuleControl* c) { return h.CreateRectangle (c); } },
        { 186, [] (PSHost& h, ModuleControl* c) { return h.CreateScrollbar (c, true, true); } },
        { 194, [] (PSHost& h, ModuleControl* c) { return h.CreateSound (c); } },
        { 213, [] (PSHost& h, ModuleControl* c) { return h.CreateSoundView (c, true, 10); } },
        { 222, [] (PSHost& h, ModuleControl* c) { return h.CreateVUMeter (c); } },
        { 223, [] (PSHost& h, ModuleControl* c) { return h.CreateCanvas (c, 100, 50); } },
        { 227, [] (PSHost& h, ModuleControl* c) { return h.CreateJack (c, 0); } },
        { 229, [] (PSHost& h, ModuleControl* c) { return h.CreateMultiJack (c, 1); } },
        { 232, [] (PSHost& h, ModuleControl* c) { return h.CreateCurveControl (c); } },
        { 270, [] (PSHost& h, ModuleControl* c) { return h.CreateContainer (c); } },
        { 278, [] (PSHost& h, ModuleControl* c) { return h.CreateADSREnvelope (c); } },
    };

    PSHost* const module = core.Host;
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("slot " + std::to_string (row.slot));
        TestModuleControl moduleControl ("new", "New");
        const auto before = PanelPicture (knob);
        EXPECT_EQ (row.create (*module, &moduleControl), 0);
        EXPECT_EQ (PanelPicture (knob), before);
        EXPECT_TRUE (moduleControl.calls.empty());
    }
}
