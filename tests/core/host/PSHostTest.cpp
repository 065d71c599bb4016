// The host object as a module sees it: the positions of its operations, its jacks, its
// MIDI in and out, its lock and its log.
#include <gtest/gtest.h>
#include <thread>
#include "core/processor/AntiAliasFilter.h"
#include "core/PSCore.h"
#include "support/ModuleFixture.h"

namespace
{
    // Under the Itanium C++ ABI a pointer to a virtual member holds 1 + its byte offset in the table.
    template <typename Member>
    long SlotOf (Member member)
    {
        // The two words mirror the ABI's layout of a pointer to member: first the function pointer
        // or table offset, then the adjustment to this. C++ allows no direct cast from a member
        // pointer to an integer, so the bytes are copied into this struct to be read.
        struct { uintptr_t pointer; ptrdiff_t adjustment; } representation;
        // Stops the build on an ABI whose member pointers have another size, where the copy below
        // would read too much or leave fields unset.
        static_assert (sizeof (member) == sizeof (representation));
        // Copying the bytes avoids the undefined behaviour of reading one type through a pointer
        // to another.
        std::memcpy (&representation, &member, sizeof (representation));
        // An even first word is the plain address of a non-virtual function. It has no table
        // position, and -1 matches no expected row, so an operation that loses its virtual keyword
        // fails the layout test instead of passing by chance.
        if ((representation.pointer & 1) == 0)
            return -1;
        // Takes off the flag bit and turns bytes into entries. With 8-byte pointers a first word
        // of 25 gives (25 - 1) / 8 = 3, the fourth entry of the table.
        return (long) ((representation.pointer - 1) / sizeof (void*));
    }

    // A core with its host and a four-channel, eight-sample block, ready for jack and MIDI calls.
    // No jack has a width until SetJack gives it one, so a test sees only the jacks it sets up
    // itself.
    struct HostUnderTest
    {
        // Runs after all members exist, so the host is already there to be filled in. The channel
        // counts agree with the size of the buffer; a test that needs them to disagree changes one
        // side afterwards.
        HostUnderTest()
        {
            host.NumInputChannels = 4;
            host.NumOutputChannels = 4;
            // The core keeps only the address, so the host's jack operations read and write this
            // very buffer and the tests can look at the samples directly.
            core.CurrentBuffer = &buffer;
            // A new juce::AudioBuffer holds undefined samples. The tests that expect an untouched
            // sample to be exactly 0 depend on this clear.
            buffer.clear();
        }

        // Jack j of the given width whose first channel is first.
        void SetJack (bool input, int jack, int width, int first)
        {
            (input ? core.InputChannelCounts : core.OutputChannelCounts)[jack] = width;
            (input ? core.InputFirstChannels : core.OutputFirstChannels)[jack] = first;
        }

        // Creates the host as a side effect of binding the reference. It is static and takes the
        // core as an argument because it runs while the fixture's own members are still being
        // initialised.
        static PSHost& HostOf (PSCore& core)
        {
            core.CreateHost (ModuleInterface::HostApiLevel);
            return *core.Host;
        }

        // The order of these members matters: they are initialised as declared, and host is bound
        // by creating it inside core, so core has to come first.
        PSCore core { nullptr };
        // A reference into the core, not a second host: a field set through host is the one the
        // core and the module operations see.
        PSHost& host = HostOf (core);
        // Four channels let a stereo jack and two mono jacks sit side by side without sharing a
        // channel.
        juce::AudioBuffer<float> buffer { 4, 8 };
    };

    // The host holds its MIDI output under the module's buffer type. The cast works only because
    // that type and juce::MidiBuffer share one memory layout, which
    // ModuleReadsJuceMidiBufferThroughItsOwnView checks for reading.
    juce::MidiBuffer& OutputMidi (PSHost& host) { return *reinterpret_cast<juce::MidiBuffer*> (host.MidiOut); }
}

// A compiled module calls an operation by its position in the table, not by its name, so
// inserting, removing or reordering a virtual member would make it call the wrong one without any
// build error. This test turns such a shift into a failure.
TEST (PSHostLayout, OperationsSitAtTheirContractPositions)
{
    // Each row pairs the position found with the position required. The numbers skip 60 to 68, 89,
    // 90 and 220, which have no row of their own; losing one of those entries still shows, because
    // the rows after it in the same table move. Numbers start again for each class, and sibling
    // controls reuse 51 and 52 because each has its own table. Taking an address this way needs a
    // name with a single overload.
    const std::vector<std::pair<long, long>> positions {
        { SlotOf (&PSHost::Destroy), 0 },
        { SlotOf (&PSHost::GetInputJackValue), 1 },
        { SlotOf (&PSHost::SetOutputJackValue), 2 },
        { SlotOf (&PSHost::GetMidiInput), 3 },
        { SlotOf (&PSHost::SetInitialSize), 4 },
        { SlotOf (&PSHost::SetBackgroundImage), 5 },
        { SlotOf (&PSHost::ShowAboutBox), 6 },
        { SlotOf (&PSHost::ReservedSlot7), 7 },
        { SlotOf (&PSHost::AddUndoData), 8 },
        { SlotOf (&PSHost::AddUndoValue), 9 },
        { SlotOf (&PSHost::SetMPEValue), 10 },
        { SlotOf (&PSHost::ShowMessage), 11 },
        { SlotOf (&PSHost::ZoomToControl), 12 },
        { SlotOf (&PSHost::AddControlToToolbar), 13 },
        { SlotOf (&PSHost::GetProductName), 14 },
        { SlotOf (&PSHost::StartTimer), 15 },
        { SlotOf (&PSHost::StopTimer), 16 },
        { SlotOf (&PSHost::IsTimerRunning), 17 },
        { SlotOf (&PSHost::Query), 18 },
        { SlotOf (&PSHost::ChooseFileToOpen), 19 },
        { SlotOf (&PSHost::ChooseFileToSave), 20 },
        { SlotOf (&PSHost::AskText), 21 },
        { SlotOf (&PSHost::CallOnMessageThread), 22 },
        { SlotOf (&PSHost::AddStringToList), 23 },
        { SlotOf (&PSHost::HasPresetCategory), 24 },
        { SlotOf (&PSHost::SavePreset), 25 },
        { SlotOf (&PSHost::SetValue), 26 },
        { SlotOf (&PSHost::AddChildControl), 27 },
        { SlotOf (&PSHost::RemoveChildControl), 28 },
        { SlotOf (&PSHost::ReservedSlot29), 29 },
        { SlotOf (&PSHost::SetZOrder), 30 },
        { SlotOf (&PSHost::SetAlpha), 31 },
        { SlotOf (&PSHost::SetSkin), 32 },
        { SlotOf (&PSHost::SetEnabled), 33 },
        { SlotOf (&PSHost::SetVisible), 34 },
        { SlotOf (&PSHost::SetPosition), 35 },
        { SlotOf (&PSHost::SetSize), 36 },
        { SlotOf (&PSHost::SetWantsMouseEvents), 37 },
        { SlotOf (&PSHost::DeleteControl), 38 },
        { SlotOf (&PSHost::SetParameterIndex), 39 },
        { SlotOf (&PSHost::DisableUndo), 40 },
        { SlotOf (&PSHost::SetMouseDownWhenDisabled), 41 },
        { SlotOf (&PSHost::BringToFront), 42 },
        { SlotOf (&PSHost::SendToBack), 43 },
        { SlotOf (&PSHost::CreateKnob), 44 },
        { SlotOf (&PSHost::SetKnobRotaryRange), 45 },
        { SlotOf (&PSHost::SetKnobDragSensitivity), 46 },
        { SlotOf (&PSHost::SetKnobRange), 47 },
        { SlotOf (&PSHost::SetKnobRingSkin), 48 },
        { SlotOf (&PSHost::SetKnobRingFollowsValue), 49 },
        { SlotOf (&PSHost::SetKnobRingValue), 50 },
        { SlotOf (&PSHost::SetKnobSkew), 51 },
        { SlotOf (&PSHost::SetKnobSkewMidPoint), 52 },
        { SlotOf (&PSHost::KnobValueToNormalized), 53 },
        { SlotOf (&PSHost::GetKnobNormalizedValue), 54 },
        { SlotOf (&PSHost::KnobNormalizedToValue), 55 },
        { SlotOf (&PSHost::SetKnobImageRotation), 56 },
        { SlotOf (&PSHost::SetKnobLinearSteps), 57 },
        { SlotOf (&PSHost::CreateButton), 58 },
        { SlotOf (&PSHost::SetButtonImage), 59 },
        { SlotOf (&PSHost::SetButtonStateTextColor), 69 },
        { SlotOf (&PSHost::StartFileDrag), 70 },
        { SlotOf (&PSHost::CreateSlider), 71 },
        { SlotOf (&PSHost::SetSliderSkew), 72 },
        { SlotOf (&PSHost::SetSliderSkewMidPoint), 73 },
        { SlotOf (&PSHost::SetSliderRange), 74 },
        { SlotOf (&PSHost::SetSliderDragSensitivity), 75 },
        { SlotOf (&PSHost::SetSliderThumbSize), 76 },
        { SlotOf (&PSHost::SetSliderTrackThickness), 77 },
        { SlotOf (&PSHost::SetSliderRelativeDrag), 78 },
        { SlotOf (&PSHost::SetSliderTrackInsetMin), 79 },
        { SlotOf (&PSHost::SetSliderTrackInsetMax), 80 },
        { SlotOf (&PSHost::SliderValueToNormalized), 81 },
        { SlotOf (&PSHost::GetSliderNormalizedValue), 82 },
        { SlotOf (&PSHost::SliderNormalizedToValue), 83 },
        { SlotOf (&PSHost::SetSliderHitPathShift), 84 },
        { SlotOf (&PSHost::SetSliderHandleMargins), 85 },
        { SlotOf (&PSHost::SetSliderHitPathEnabled), 86 },
        { SlotOf (&PSHost::SetSliderHitPathMargins), 87 },
        { SlotOf (&PSHost::CreateSwitch), 88 },
        { SlotOf (&PSHost::SetSwitchDefault), 91 },
        { SlotOf (&PSHost::CreateLabel), 92 },
        { SlotOf (&PSHost::SetLabelText), 93 },
        { SlotOf (&PSHost::SetLabelTextColor), 94 },
        { SlotOf (&PSHost::SetLabelBackgroundColor), 95 },
        { SlotOf (&PSHost::SetLabelOutlineColor), 96 },
        { SlotOf (&PSHost::SetLabelEditBackgroundColor), 97 },
        { SlotOf (&PSHost::SetLabelFont), 98 },
        { SlotOf (&PSHost::SetLabelJustification), 99 },
        { SlotOf (&PSHost::SetLabelHoverColor), 100 },
        { SlotOf (&PSHost::SetLabelHoverEnabled), 101 },
        { SlotOf (&PSHost::SetLabelNumeric), 102 },
        { SlotOf (&PSHost::SetLabelNumberRange), 103 },
        { SlotOf (&PSHost::SetLabelNumberStep), 104 },
        { SlotOf (&PSHost::SetLabelWheelStepping), 105 },
        { SlotOf (&PSHost::SetLabelEditTextColor), 106 },
        { SlotOf (&PSHost::SetLabelEditOutlineColor), 107 },
        { SlotOf (&PSHost::SetLabelBorderSize), 108 },
        { SlotOf (&PSHost::SetLabelEditable), 109 },
        { SlotOf (&PSHost::SetLabelMultiLine), 110 },
        { SlotOf (&PSHost::SetLabelFontHorizontalScale), 111 },
        { SlotOf (&PSHost::SetLabelFontSize), 112 },
        { SlotOf (&PSHost::SetLabelLineSpacing), 113 },
        { SlotOf (&PSHost::SetLabelMaxLines), 114 },
        { SlotOf (&PSHost::CreateLED), 115 },
        { SlotOf (&PSHost::FlashLED), 116 },
        { SlotOf (&PSHost::BlinkLED), 117 },
        { SlotOf (&PSHost::StopLEDBlink), 118 },
        { SlotOf (&PSHost::CreateAnalogVUMeter), 119 },
        { SlotOf (&PSHost::CreateDigitalCounter), 120 },
        { SlotOf (&PSHost::ClearDigitalCounterDigits), 121 },
        { SlotOf (&PSHost::SetDigitalCounterDigit), 122 },
        { SlotOf (&PSHost::SetDigitalCounterJustification), 123 },
        { SlotOf (&PSHost::CreateEllipse), 124 },
        { SlotOf (&PSHost::SetEllipseFillColor), 125 },
        { SlotOf (&PSHost::SetEllipseOutlineColor), 126 },
        { SlotOf (&PSHost::SetEllipseOutlineThickness), 127 },
        { SlotOf (&PSHost::CreateImage), 128 },
        { SlotOf (&PSHost::SetImage), 129 },
        { SlotOf (&PSHost::AddImage), 130 },
        { SlotOf (&PSHost::AddImageFromMemory), 131 },
        { SlotOf (&PSHost::ClearImages), 132 },
        { SlotOf (&PSHost::GetImageFrameCount), 133 },
        { SlotOf (&PSHost::SetImageFrame), 134 },
        { SlotOf (&PSHost::GetImageFrame), 135 },
        { SlotOf (&PSHost::StartImageStepAnimation), 136 },
        { SlotOf (&PSHost::StartImageAnimation), 137 },
        { SlotOf (&PSHost::SetImageAnimationFlag), 138 },
        { SlotOf (&PSHost::SetImageAnimationMode), 139 },
        { SlotOf (&PSHost::PlayImageAnimation), 140 },
        { SlotOf (&PSHost::GetImageData), 141 },
        { SlotOf (&PSHost::ReleaseImageResource), 142 },
        { SlotOf (&PSHost::SetImageWithFullQuality), 143 },
        { SlotOf (&PSHost::AddImageWithFullQuality), 144 },
        { SlotOf (&PSHost::SetImageFilmstrip), 145 },
        { SlotOf (&PSHost::SetImageFrameGrid), 146 },
        { SlotOf (&PSHost::StopImageAnimation), 147 },
        { SlotOf (&PSHost::SetImageFrameCallback), 148 },
        { SlotOf (&PSHost::SetImageRotation), 149 },
        { SlotOf (&PSHost::SetImageRotationCenter), 150 },
        { SlotOf (&PSHost::CreateKeyboard), 151 },
        { SlotOf (&PSHost::SetKeyboardColors), 152 },
        { SlotOf (&PSHost::SetKeyboardKeySizes), 153 },
        { SlotOf (&PSHost::SetKeyboardRange), 154 },
        { SlotOf (&PSHost::SetKeyboardShowArrowButtons), 155 },
        { SlotOf (&PSHost::SetKeyboardScrollButtonWidth), 156 },
        { SlotOf (&PSHost::SetKeyboardVelocity), 157 },
        { SlotOf (&PSHost::SetKeyboardMidiChannel), 158 },
        { SlotOf (&PSHost::IsKeyboardNoteOn), 159 },
        { SlotOf (&PSHost::KeyboardNoteOn), 160 },
        { SlotOf (&PSHost::KeyboardNoteOff), 161 },
        { SlotOf (&PSHost::KeyboardAllNotesOff), 162 },
        { SlotOf (&PSHost::SetKeyboardNoteText), 163 },
        { SlotOf (&PSHost::RemoveKeyboardNoteText), 164 },
        { SlotOf (&PSHost::ClearKeyboardNoteTexts), 165 },
        { SlotOf (&PSHost::SetKeyboardKeyPressForNote), 166 },
        { SlotOf (&PSHost::RemoveKeyboardKeyPressForNote), 167 },
        { SlotOf (&PSHost::SetKeyboardKeyPressOctave), 168 },
        { SlotOf (&PSHost::SetKeyboardShowKeyPressLabels), 169 },
        { SlotOf (&PSHost::SetKeyboardMiddleCOctave), 170 },
        { SlotOf (&PSHost::GetKeyboardMiddleCOctave), 171 },
        { SlotOf (&PSHost::CreateLine), 172 },
        { SlotOf (&PSHost::SetLineColor), 173 },
        { SlotOf (&PSHost::SetLineThickness), 174 },
        { SlotOf (&PSHost::SetLineStart), 175 },
        { SlotOf (&PSHost::SetLineEnd), 176 },
        { SlotOf (&PSHost::SetLinePoints), 177 },
        { SlotOf (&PSHost::SetLineArrow), 178 },
        { SlotOf (&PSHost::SetLineArrowheadWidth), 179 },
        { SlotOf (&PSHost::SetLineArrowheadLength), 180 },
        { SlotOf (&PSHost::CreateRectangle), 181 },
        { SlotOf (&PSHost::SetRectangleFillColor), 182 },
        { SlotOf (&PSHost::SetRectangleOutlineColor), 183 },
        { SlotOf (&PSHost::SetRectangleOutlineThickness), 184 },
        { SlotOf (&PSHost::SetRectangleCornerSize), 185 },
        { SlotOf (&PSHost::CreateScrollbar), 186 },
        { SlotOf (&PSHost::SetScrollbarRange), 187 },
        { SlotOf (&PSHost::SetScrollbarVisibleSize), 188 },
        { SlotOf (&PSHost::SetScrollbarStepSize), 189 },
        { SlotOf (&PSHost::SetScrollbarPosition), 190 },
        { SlotOf (&PSHost::SetScrollbarThumbColor), 191 },
        { SlotOf (&PSHost::SetScrollbarBackgroundColor), 192 },
        { SlotOf (&PSHost::SetScrollbarThumbCornerSize), 193 },
        { SlotOf (&PSHost::CreateSound), 194 },
        { SlotOf (&PSHost::LoadSoundFromMemory), 195 },
        { SlotOf (&PSHost::LoadSoundFromFile), 196 },
        { SlotOf (&PSHost::LoadSoundFromResource), 197 },
        { SlotOf (&PSHost::LoadSoundFromBuffer), 198 },
        { SlotOf (&PSHost::GetSoundMetadata), 199 },
        { SlotOf (&PSHost::ReadSoundSamples), 200 },
        { SlotOf (&PSHost::GetSoundLength), 201 },
        { SlotOf (&PSHost::GetSoundSampleRate), 202 },
        { SlotOf (&PSHost::SetSoundResampling), 203 },
        { SlotOf (&PSHost::IsSoundStereo), 204 },
        { SlotOf (&PSHost::GetSoundPosition), 205 },
        { SlotOf (&PSHost::SetSoundPosition), 206 },
        { SlotOf (&PSHost::IsSoundLooping), 207 },
        { SlotOf (&PSHost::SetSoundLooping), 208 },
        { SlotOf (&PSHost::IsSoundPlaying), 209 },
        { SlotOf (&PSHost::PlaySound), 210 },
        { SlotOf (&PSHost::StopSound), 211 },
        { SlotOf (&PSHost::SetSoundTargetSampleRate), 212 },
        { SlotOf (&PSHost::CreateSoundView), 213 },
        { SlotOf (&PSHost::SetSoundViewColors), 214 },
        { SlotOf (&PSHost::SetSoundViewPlayedColor), 215 },
        { SlotOf (&PSHost::SetSoundViewWaveformColor), 216 },
        { SlotOf (&PSHost::SetSoundViewBackgroundColor), 217 },
        { SlotOf (&PSHost::SetSoundViewColor4), 218 },
        { SlotOf (&PSHost::CreateToggle), 219 },
        { SlotOf (&PSHost::SetToggleOnTextColor), 221 },
        { SlotOf (&PSHost::CreateVUMeter), 222 },
        { SlotOf (&PSHost::CreateCanvas), 223 },
        { SlotOf (&PSHost::SetCanvasHighResolution), 224 },
        { SlotOf (&PSHost::RepaintCanvas), 225 },
        { SlotOf (&PSHost::RepaintCanvasArea), 226 },
        { SlotOf (&PSHost::CreateJack), 227 },
        { SlotOf (&PSHost::AddJackToMultiJack), 228 },
        { SlotOf (&PSHost::CreateMultiJack), 229 },
        { SlotOf (&PSHost::SetKeyboardOrientation), 230 },
        { SlotOf (&PSHost::KeyboardProcessMidi), 231 },
        { SlotOf (&PSHost::CreateCurveControl), 232 },
        { SlotOf (&PSHost::SetCurveRange), 233 },
        { SlotOf (&PSHost::SetCurveStartValue), 234 },
        { SlotOf (&PSHost::SetCurveEndValue), 235 },
        { SlotOf (&PSHost::SetCurveControlPoint1), 236 },
        { SlotOf (&PSHost::SetCurveControlPoint2), 237 },
        { SlotOf (&PSHost::SetCurveLineThickness), 238 },
        { SlotOf (&PSHost::SetCurveOutlineThickness), 239 },
        { SlotOf (&PSHost::SetCurveRoundedCorners), 240 },
        { SlotOf (&PSHost::SetCurveEditable), 241 },
        { SlotOf (&PSHost::SetCurveHorizontal), 242 },
        { SlotOf (&PSHost::SetCurveBackgroundColor), 243 },
        { SlotOf (&PSHost::SetCurveLineColor), 244 },
        { SlotOf (&PSHost::SetCurveOutlineColor), 245 },
        { SlotOf (&PSHost::SetCurveGuideColor), 246 },
        { SlotOf (&PSHost::SetCurveType), 247 },
        { SlotOf (&PSHost::SetCurveSymmetry), 248 },
        { SlotOf (&PSHost::IsCurveEditable), 249 },
        { SlotOf (&PSHost::IsCurveEditable2), 250 },
        { SlotOf (&PSHost::GetCurveSymmetry), 251 },
        { SlotOf (&PSHost::GetCurveType), 252 },
        { SlotOf (&PSHost::GetCurveControlPointPositions), 253 },
        { SlotOf (&PSHost::GetCurveEndPointPositions), 254 },
        { SlotOf (&PSHost::GetCurveNormalizedControlPoints), 255 },
        { SlotOf (&PSHost::EvaluateCurve), 256 },
        { SlotOf (&PSHost::EvaluateCurve2), 257 },
        { SlotOf (&PSHost::ShowPopupMenu), 258 },
        { SlotOf (&PSHost::SendMidiOut), 259 },
        { SlotOf (&PSHost::SetOversampling), 260 },
        { SlotOf (&PSHost::AskQuestion), 261 },
        { SlotOf (&PSHost::HasProperty), 262 },
        { SlotOf (&PSHost::RemoveProperty), 263 },
        { SlotOf (&PSHost::GetProperty), 264 },
        { SlotOf (&PSHost::GetPropertyDataSize), 265 },
        { SlotOf (&PSHost::GetPropertyData), 266 },
        { SlotOf (&PSHost::SetPropertyData), 267 },
        { SlotOf (&PSHost::SetProperty), 268 },
        { SlotOf (&PSHost::AddContainerGroup), 269 },
        { SlotOf (&PSHost::CreateContainer), 270 },
        { SlotOf (&PSHost::RemoveContainerGroup), 271 },
        { SlotOf (&PSHost::ShowContainerGroup), 272 },
        { SlotOf (&PSHost::AddControlToContainerGroup), 273 },
        { SlotOf (&PSHost::RemoveControlFromContainerGroup), 274 },
        { SlotOf (&PSHost::AddControlToContainer), 275 },
        { SlotOf (&PSHost::AddControlToContainer2), 276 },
        { SlotOf (&PSHost::ShowAllContainerControls), 277 },
        { SlotOf (&PSHost::CreateADSREnvelope), 278 },
        { SlotOf (&PSHost::SetEnvelopeAttackRange), 279 },
        { SlotOf (&PSHost::SetEnvelopeDecayRange), 280 },
        { SlotOf (&PSHost::SetEnvelopeSustainRange), 281 },
        { SlotOf (&PSHost::SetEnvelopeReleaseRange), 282 },
        { SlotOf (&PSHost::SetEnvelopeAttack), 283 },
        { SlotOf (&PSHost::SetEnvelopeDecay), 284 },
        { SlotOf (&PSHost::SetEnvelopeSustain), 285 },
        { SlotOf (&PSHost::SetEnvelopeRelease), 286 },
        { SlotOf (&PSHost::SetEnvelopeNodesVisible), 287 },
        { SlotOf (&PSHost::SetEnvelopeLineColor), 288 },
        { SlotOf (&PSHost::SetEnvelopeNodeSkin), 289 },
        { SlotOf (&PSHost::SetEnvelopeLineThickness), 290 },
        { SlotOf (&PSHost::SetEnvelopeAttackSkew), 291 },
        { SlotOf (&PSHost::SetEnvelopeDecaySkew), 292 },
        { SlotOf (&PSHost::SetEnvelopeSustainSkew), 293 },
        { SlotOf (&PSHost::SetEnvelopeReleaseSkew), 294 },
        { SlotOf (&PSHost::SetEnvelopeProgress), 295 },
        { SlotOf (&PSHost::SetEnvelopeMarkerSkin), 296 },
        { SlotOf (&PSHost::AddLayout), 297 },
        { SlotOf (&PSHost::RemoveLayout), 298 },
        { SlotOf (&PSHost::AddControlToLayout), 299 },
        { SlotOf (&PSHost::SelectLayout), 300 },
        { SlotOf (&PSHost::AddPrefPage), 301 },
        { SlotOf (&PSHost::SetPrefPagesFirst), 302 },
        { SlotOf (&PSHost::RemovePrefPage), 303 },
        { SlotOf (&PSHost::SetStandaloneMaximiseButton), 304 },
        { SlotOf (&PSHost::SetSliderHandleOverhang), 305 },
        { SlotOf (&PSHost::SetLabelAllowHorizontalCompression), 306 },
        { SlotOf (&PSHost::SetLabelThemeColors), 307 },
        { SlotOf (&PSHost::SetImageThemeImages), 308 },
        { SlotOf (&PSHost::SetTheme), 309 },
        { SlotOf (&PSHost::SetShear), 310 },
        { SlotOf (&PSHost::AddImageAnimation), 311 },
        { SlotOf (&PSHost::IsMouseOverOrDragging), 312 },
        { SlotOf (&PSResources::Reserved), 0 },
        { SlotOf (&PSResources::LogMessage), 1 },
        { SlotOf (&InstrumentModule::Initialize), 1 },
        { SlotOf (&InstrumentModule::Shutdown), 2 },
        { SlotOf (&InstrumentModule::HandleEvent), 3 },
        { SlotOf (&InstrumentModule::GetValueText), 4 },
        { SlotOf (&InstrumentModule::GetState), 5 },
        { SlotOf (&InstrumentModule::SetState), 6 },
        { SlotOf (&InstrumentModule::ProcessSample), 7 },
        { SlotOf (&InstrumentModule::ApplyUndoState), 9 },
        { SlotOf (&InstrumentModule::ValueTextEntered), 10 },
        { SlotOf (&InstrumentModule::CreateCable), 13 },
        { SlotOf (&InstrumentModule::DeleteCable), 14 },
        { SlotOf (&InstrumentModule::Prepare), 15 },
        { SlotOf (&InstrumentModule::JackConnected), 16 },
        { SlotOf (&InstrumentModule::JackDisconnected), 17 },
        { SlotOf (&InstrumentModule::TimerCallback), 18 },
        { SlotOf (&InstrumentModule::SetHostLevel), 19 },
        { SlotOf (&ModuleControl::SetHandle), 1 },
        { SlotOf (&ModuleControl::GetValueText), 5 },
        { SlotOf (&ModuleControl::GetValue), 6 },
        { SlotOf (&ModuleControl::ValueChanged), 8 },
        { SlotOf (&ModuleControl::MouseMove), 35 },
        { SlotOf (&ModuleControl::MouseExit), 36 },
        { SlotOf (&ModuleControl::LeftMouseDown), 37 },
        { SlotOf (&ModuleControl::LeftMouseUp), 38 },
        { SlotOf (&ModuleControl::RightMouseDown), 39 },
        { SlotOf (&ModuleControl::RightMouseUp), 40 },
        { SlotOf (&ModuleControl::MouseDoubleClick), 41 },
        { SlotOf (&ModuleControl::SetMPEEnabled), 46 },
        { SlotOf (&ModuleControl::GetMPEValue), 48 },
        { SlotOf (&ModuleControl::HandleEvent), 50 },
        { SlotOf (&ModuleJackControl::JackConnected), 51 },
        { SlotOf (&ModuleJackControl::JackDisconnected), 52 },
        { SlotOf (&ModuleMultiJackControl::AddJackRequested), 51 },
        { SlotOf (&ModuleMultiJackControl::RemoveJackRequested), 52 },
        { SlotOf (&ModuleLabelControl::TextEdited), 52 },
        { SlotOf (&ModuleCanvasControl::RenderCanvas), 52 },
    };

    // EXPECT rather than ASSERT lets the loop report every wrong row in one run: one inserted
    // operation shows as a run of failures, and the first of them marks the place. The row printed
    // is the index in this list, not the position: row 60 is SetButtonStateTextColor, whose
    // position is 69.
    for (size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ (positions[i].first, positions[i].second) << "row " << i;
}

// Pins what a module can read from the host's data fields before any audio has run. The values are
// part of what a module may rely on, so a changed default is a change of behaviour even where the
// layout stays the same.
TEST (PSHostLayout, NewHostHoldsItsInitialData)
{
    PSCore core (nullptr);
    // ASSERT ends the test here if creation fails, before core.Host is dereferenced on the next
    // line.
    ASSERT_TRUE (core.CreateHost (ModuleInterface::HostApiLevel));
    const PSHost& host = *core.Host;

    // The host points back at the core that made it.
    EXPECT_EQ (host.Owner, &core);
    EXPECT_EQ (host.CallCount, 0);
    EXPECT_TRUE (host.CallParity);
    EXPECT_EQ (host.Tempo, 120.0);
    EXPECT_EQ (host.TimeSigNumerator, 4);
    EXPECT_EQ (host.TimeSigDenominator, 4);
    EXPECT_EQ (host.SampleRate, 48000.0);
    // The reserved fields are not all zero, so clearing the whole object would not produce a
    // correct host. They are compared with exact values.
    EXPECT_EQ (host.ReservedA, 0);
    EXPECT_EQ (host.ReservedB, 1);
    EXPECT_EQ (host.ReservedC, 8);
    EXPECT_EQ (host.ReservedD, -1);
    EXPECT_FALSE (host.IsPlaying);
    EXPECT_FALSE (host.IsLoading);
    EXPECT_FALSE (host.OutputHold);
    // A first character of 0 means the layout name starts as an empty C string.
    EXPECT_EQ (host.LayoutName[0], 0);
    // The output buffer exists from the start and is merely empty, unlike the MIDI input, which is
    // null when there is none. The ASSERT guards the dereference below.
    ASSERT_NE (host.MidiOut, nullptr);
    EXPECT_EQ (host.MidiOut->used, 0);
    // The path is stored as UTF-8 bytes, so it is decoded as such before the comparison; reading
    // it in another encoding would fail for a path with non-ASCII characters. In this test the
    // expected file is the test executable itself.
    EXPECT_EQ (juce::String::fromUTF8 (host.HostFilePath),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    ASSERT_NE (core.Resources, nullptr);
    // The resources object leads back to the same host, so a module holding either one reaches the
    // same instance.
    EXPECT_EQ (core.Resources->Host, core.Host);
}

// MIDI crosses the boundary without conversion: the module walks the bytes that JUCE wrote. This
// test fails if the layout of juce::MidiBuffer or its packing of events stops matching the
// module's view.
TEST (PSHostLayout, ModuleReadsJuceMidiBufferThroughItsOwnView)
{
    juce::MidiBuffer buffer;
    // JUCE packs an event as a 4-byte position, a 2-byte length and then the message. This one
    // takes 4 + 2 + 3 = 9 bytes, so the next header begins at offset 9, which is not aligned, and
    // the reader has to cope with that.
    buffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    // Ten bytes, longer than a channel message, so the reader has to advance by the stored length
    // and cannot assume three bytes per event.
    const juce::uint8 sysex[] = { 0xf0, 1, 2, 3, 4, 5, 6, 7, 8, 0xf7 };
    buffer.addEvent (sysex, (int) sizeof (sysex), 9);

    // It is the buffer object itself that is reinterpreted, not its event bytes, so the module's
    // type has to match both the object's fields and the data they lead to.
    PSMidiBufferReader reader (reinterpret_cast<const PSMidiBuffer*> (&buffer));
    int32_t position;
    const uint8_t* bytes;
    int length;

    // Next fills all three variables and returns true while there is an event. They start
    // uninitialised, so they may be read only after a true result, hence the ASSERT.
    ASSERT_TRUE (reader.Next (position, bytes, length));
    EXPECT_EQ (position, 3);
    ASSERT_EQ (length, 3);
    // JUCE channels count from 1 and the status byte from 0, so a note-on for channel 1 is 0x90 +
    // 0 = 0x90.
    EXPECT_EQ (bytes[0], 0x90);
    EXPECT_EQ (bytes[1], 60);
    EXPECT_EQ (bytes[2], 100);

    ASSERT_TRUE (reader.Next (position, bytes, length));
    EXPECT_EQ (position, 9);
    // The length is asserted before the memcmp, which would otherwise compare bytes beyond a
    // shorter message.
    ASSERT_EQ (length, (int) sizeof (sysex));
    EXPECT_EQ (std::memcmp (bytes, sysex, sizeof (sysex)), 0);

    EXPECT_FALSE (reader.Next (position, bytes, length));
    // A null buffer reads as one without events. This matters because GetMidiInput returns null
    // for a sample that has no MIDI, and its result can then go straight into a reader.
    EXPECT_FALSE (PSMidiBufferReader (nullptr).Next (position, bytes, length));
}

// The module sees the lock as a bare pthread mutex and the shell sees it as a
// juce::CriticalSection. Both views have to be the same mutex, or the two sides would run at once
// while each believed it held the lock. It is checked in both directions: JUCE lock against
// pthread, then host operation against JUCE.
TEST (PSHostLayout, ModuleAndShellShareTheAudioLock)
{
    PSCore core (nullptr);
    ASSERT_TRUE (core.CreateHost (ModuleInterface::HostApiLevel));
    auto* mutex = reinterpret_cast<pthread_mutex_t*> (core.Host->AudioLock);

    // The attempt has to come from another thread, because a juce::CriticalSection is recursive:
    // the thread that holds it would get it again and the test would see no conflict.
    const auto tryFromAnotherThread = [mutex]
    {
        // Neither success (0) nor EBUSY, so a thread that never stored its result cannot be taken
        // for either answer.
        int result = -1;
        // A mutex that was obtained is released on the same thread, as pthreads requires, so that
        // the probe leaves the lock as it found it. The join comes before result is read, which
        // makes the capture by reference sound.
        std::thread ([&] { result = pthread_mutex_trylock (mutex); if (result == 0) pthread_mutex_unlock (mutex); }).join();
        return result;
    };

    {
        // Held only to the end of this block; the attempt after the brace then shows that the
        // release is visible through the pthread view too.
        const juce::ScopedLock held (core.Host->GetAudioLock());
        EXPECT_EQ (tryFromAnotherThread(), EBUSY);
    }
    EXPECT_EQ (tryFromAnotherThread(), 0);

    core.Host->LockAudio();
    // launch::async forces a separate thread. A deferred call would run on this thread inside
    // get(), where the recursive lock would let it in and tryEnter would return true.
    EXPECT_FALSE (std::async (std::launch::async, [&] { return core.Host->GetAudioLock().tryEnter(); }).get());
    core.Host->UnlockAudio();
}

//==============================================================================
TEST (PSHostJacks, InputLevelsAreSampleValuesTimesFive)
{
    // Jack 0 takes channels 0 and 1, jack 1 takes channel 2 and jack 23 takes channel 3. Different
    // values in the four channels make a read from the wrong one visible.
    HostUnderTest t;
    t.SetJack (true, 0, 2, 0);
    t.SetJack (true, 1, 1, 2);
    t.SetJack (true, 23, 1, 3);
    // The host reads the single sample at SampleIndex, so the values have to be placed at index 5
    // of each channel; the rest of the block stays silent.
    t.host.SampleIndex = 5;
    t.buffer.setSample (0, 5, 0.5f);
    t.buffer.setSample (1, 5, -0.25f);
    t.buffer.setSample (2, 5, 0.2f);
    t.buffer.setSample (3, 5, -0.1f);

    struct Row { int jack; double left, right; };
    const Row rows[] {
        { 0, 2.5, -1.25 },    // stereo
        { 1, 1.0, 1.0 },      // mono: the one channel to both
        { 23, -0.5, -0.5 },   // the last jack
        { 24, 0.0, 0.0 },     // outside the jacks
        { -1, 0.0, 0.0 },
        { 5, 0.0, 0.0 },      // no bus
    };

    for (const auto& row : rows)
    {
        // Starting at 99 proves that the call writes both results for every row. A host that
        // returned early for jack 24 or -1 would leave 99 there, and a module would read its own
        // stale variables.
        double left = 99.0, right = 99.0;
        t.host.GetInputJackValue (row.jack, &left, &right);
        EXPECT_NEAR (left, row.left, 1e-6) << "jack " << row.jack;
        EXPECT_NEAR (right, row.right, 1e-6) << "jack " << row.jack;
    }

    // A first channel the block does not have reads silence.
    t.host.NumInputChannels = 2;
    double left = 99.0, right = 99.0;
    // Jack 1 begins at channel 2, and with a count of 2 the valid channels are 0 and 1. The buffer
    // still has 0.2 in channel 2, so an exact 0 shows that the limit is the host's channel count
    // and not the buffer's size.
    t.host.GetInputJackValue (1, &left, &right);
    EXPECT_EQ (left, 0.0);
    EXPECT_EQ (right, 0.0);
}

// The reverse of the input scaling: a level is divided by 5. A mono jack gets the mean of the two
// sides, so levels 1 and 3 give (1 + 3) / 2 / 5 = 0.4.
TEST (PSHostJacks, OutputLevelsBecomeSampleValues)
{
    HostUnderTest t;
    t.SetJack (false, 0, 2, 0);
    t.SetJack (false, 1, 1, 2);
    t.SetJack (false, 23, 1, 3);
    t.host.SampleIndex = 2;

    t.host.SetOutputJackValue (0, 1.0, 3.0);
    t.host.SetOutputJackValue (1, 1.0, 3.0);
    // With one silent side the mean is (2 + 0) / 2 = 1, written as 0.2: a signal on the left alone
    // reaches a mono jack at half its level.
    t.host.SetOutputJackValue (23, 2.0, 0.0);
    EXPECT_NEAR (t.buffer.getSample (0, 2), 0.2f, 1e-6);
    EXPECT_NEAR (t.buffer.getSample (1, 2), 0.6f, 1e-6);
    EXPECT_NEAR (t.buffer.getSample (2, 2), 0.4f, 1e-6);
    EXPECT_NEAR (t.buffer.getSample (3, 2), 0.2f, 1e-6);

    // A second write overwrites; nothing is added.
    t.host.SetOutputJackValue (0, 0.5, 0.5);
    // The level 0.5 becomes 0.1; adding to the earlier 0.2 would have left 0.3. A module that
    // wants to mix several voices has to sum them before this call.
    EXPECT_NEAR (t.buffer.getSample (0, 2), 0.1f, 1e-6);

    // Jacks outside 0..23 and jacks without a bus write nothing.
    juce::AudioBuffer<float> before (t.buffer);
    // The copy above has its own samples, so it keeps the state from before these three calls.
    // Jacks 24 and -1 fall outside the arrays and must be rejected before any lookup; jack 7 is
    // inside them but has width 0.
    t.host.SetOutputJackValue (24, 1.0, 1.0);
    t.host.SetOutputJackValue (-1, 1.0, 1.0);
    t.host.SetOutputJackValue (7, 1.0, 1.0);
    // Compares the whole block exactly, not just the current sample, so a stray write at another
    // position or channel is caught as well.
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ (t.buffer.getSample (c, s), before.getSample (c, s));
}

// Both the jack's width and the host's channel count claim a second channel here. Only a check
// against the buffer itself can keep the right side from being written.
TEST (PSHostJacks, StereoJackOnTheLastChannelWritesOnlyWhatExists)
{
    PSCore core (nullptr);
    ASSERT_TRUE (core.CreateHost (ModuleInterface::HostApiLevel));
    // The layout promises a stereo jack but the host hands over one channel.
    juce::HeapBlock<float> storage (4, true);
    // This buffer refers to the caller's memory and does not own it, so storage has to outlive it.
    float* channels[] = { storage.get() };
    juce::AudioBuffer<float> buffer (channels, 1, 4);
    core.CurrentBuffer = &buffer;
    core.OutputChannelCounts[0] = 2;
    core.Host->NumOutputChannels = 2;
    // The last valid sample of the four, which also covers the upper end of the index.
    core.Host->SampleIndex = 3;

    core.Host->SetOutputJackValue (0, 1.0, 4.0);
    // The left side still arrives as 1 / 5 = 0.2: a missing right channel drops only that side and
    // does not cancel the whole write.
    EXPECT_NEAR (buffer.getSample (0, 3), 0.2f, 1e-6);
}

// Here even the first channel of each jack is beyond the buffer, so nothing may be written at all,
// and the signal must not be moved to a channel that does exist.
TEST (PSHostJacks, AJackOnAChannelTheHostsBufferLacksWritesNothing)
{
    PSCore core (nullptr);
    ASSERT_TRUE (core.CreateHost (ModuleInterface::HostApiLevel));
    // The layout promises four channels but the host hands over two.
    juce::AudioBuffer<float> buffer (2, 4);
    buffer.clear();
    core.CurrentBuffer = &buffer;
    // Jack 0 would use channels 2 and 3 and jack 1 channel 3. All lie below the count of 4 given
    // to the host but beyond the buffer's channels 0 and 1, and the stereo and the mono path are
    // both covered.
    core.OutputChannelCounts[0] = 2;
    core.OutputFirstChannels[0] = 2;
    core.OutputChannelCounts[1] = 1;
    core.OutputFirstChannels[1] = 3;
    core.Host->NumOutputChannels = 4;
    core.Host->SampleIndex = 1;

    core.Host->SetOutputJackValue (0, 1.0, 4.0);
    core.Host->SetOutputJackValue (1, 1.0, 4.0);
    // The write must not enlarge the buffer to make room either.
    EXPECT_EQ (buffer.getNumChannels(), 2);
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ (buffer.getSample (c, s), 0.0f) << c << " " << s;
}

// With oversampling the module runs several times for one output sample. Each call has to feed the
// filter, but only the last may write, since the filter's state depends on every value in between.
TEST (PSHostJacks, OversampledOutputPassesTheDecimationFilter)
{
    HostUnderTest t;
    t.SetJack (false, 0, 2, 0);
    // One filter per jack and side, so that the history of one signal does not leak into another.
    // Each needs its factor set before use.
    AntiAliasFilter left[ModuleInterface::NumJacks], right[ModuleInterface::NumJacks];
    for (int i = 0; i < ModuleInterface::NumJacks; ++i)
    {
        left[i].SetOversamplingFactor (2.0);
        right[i].SetOversamplingFactor (2.0);
    }
    // The core receives bare pointers indexed by jack, so both arrays have to hold NumJacks
    // filters and stay alive while outputs are written.
    t.core.LeftFilters = left;
    t.core.RightFilters = right;
    t.core.OversamplingFactor = 2;

    // First call of the sample is held, the second writes.
    t.core.HoldOutput = true;
    // The filter takes in 1 / 5 = 0.2 while the buffer stays at 0. Skipping the filter on held
    // calls would lose this value, and the next call, whose input is 0, would then produce only
    // silence.
    t.host.SetOutputJackValue (0, 1.0, 1.0);
    EXPECT_EQ (t.buffer.getSample (0, 0), 0.0f);
    t.core.HoldOutput = false;
    t.host.SetOutputJackValue (0, 0.0, 0.0);

    AntiAliasFilter expected;
    expected.SetOversamplingFactor (2.0);
    // The expected output is worked out by hand for a second-order filter starting at rest. The
    // first output is b0 * 0.2; the second input is 0, so what remains is b1 * 0.2 - a1 * y0, and
    // the terms two steps back are still 0.
    const double x0 = 0.2;
    const double y0 = expected.b0 * x0;
    const double y1 = expected.b1 * x0 - expected.a1 * y0;
    EXPECT_NEAR (t.buffer.getSample (0, 0), y1, 1e-6);
    // Guards the check above: if y1 happened to be close to 0.2, a host that just wrote the held,
    // unfiltered level would pass as well.
    EXPECT_GT (std::abs (y1 - 0.2), 0.01);

    // The module's own hold flag silences the write but the filter still runs.
    t.host.OutputHold = true;
    // A fresh sample position, because sample 0 already holds the filtered value. The input is 0
    // here, but the filter still carries the tail of the first call, which the hold flag has to
    // keep out of the buffer.
    t.host.SampleIndex = 1;
    t.host.SetOutputJackValue (0, 0.0, 0.0);
    EXPECT_EQ (t.buffer.getSample (0, 1), 0.0f);
    EXPECT_NE (left[0].y2, 0.0);
}

//==============================================================================
TEST (PSHostMidi, MessagesSentInOneSampleKeepTheirOrderAndPosition)
{
    // The three messages share one sample position, so time cannot order them; the order of the
    // calls has to survive. A note-off and note-on for the same key would change meaning if
    // swapped.
    HostUnderTest t;
    t.host.SampleIndex = 7;

    // Zeroing the struct leaves bytes null; this message carries its data in inlineBytes, with
    // length giving how many count.
    PSMidiMessage first {};
    first.inlineBytes[0] = 0x90; first.inlineBytes[1] = 60; first.inlineBytes[2] = 100;
    first.length = 3;
    // Copying carries the status, velocity and length over, so only the note number has to change.
    PSMidiMessage second = first;
    second.inlineBytes[1] = 64;
    const uint8_t sysex[] = { 0xf0, 0x7d, 1, 2, 3, 4, 5, 6, 7, 8, 0xf7 };
    PSMidiMessage long_ {};
    // A longer message is passed by pointer in bytes instead of inline. The array has to stay
    // valid for the call.
    long_.bytes = sysex;
    long_.length = (int32_t) sizeof (sysex);
    PSMidiMessage empty {};

    t.host.SendMidiOut (&first);
    t.host.SendMidiOut (&second);
    t.host.SendMidiOut (&long_);
    // A message of length 0 and a null pointer are both ignored, so five calls yield three events.
    // Neither may crash or leave an empty event behind.
    t.host.SendMidiOut (&empty);
    t.host.SendMidiOut (nullptr);

    std::vector<juce::MidiMessage> received;
    for (const auto event : OutputMidi (t.host))
    {
        // The position comes from the host's SampleIndex at the time of the call; the message
        // itself has no say in it.
        EXPECT_EQ (event.samplePosition, 7);
        received.push_back (event.getMessage());
    }
    // Stops before the indexing below if a message was lost.
    ASSERT_EQ (received.size(), 3u);
    EXPECT_EQ (received[0].getNoteNumber(), 60);
    EXPECT_EQ (received[1].getNoteNumber(), 64);
    EXPECT_TRUE (received[2].isSysEx());
    // All 11 bytes arrive, with the leading 0xf0 and the closing 0xf7 included.
    EXPECT_EQ (received[2].getRawDataSize(), (int) sizeof (sysex));
}

TEST (PSHostMidi, NoMidiOnASampleIsNullNotEmpty)
{
    HostUnderTest t;
    // Null is the answer while the core has no MIDI for the sample, so a module can skip its MIDI
    // work with one pointer test.
    EXPECT_EQ (t.host.GetMidiInput(), nullptr);

    juce::MidiBuffer sample;
    sample.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    t.core.SampleMidi = &sample;
    // The address is compared, not the content: the module gets the core's own buffer under its
    // own type, without a copy. The pointer is therefore good only as long as that buffer is.
    EXPECT_EQ (t.host.GetMidiInput(), reinterpret_cast<const PSMidiBuffer*> (&sample));
}

//==============================================================================
TEST (PSResourcesLog, ModuleTextIsReadByteByByte)
{
    ScopedShellLog shellLog;
    LogCapture log;
    PSCore core (nullptr);
    ASSERT_TRUE (core.CreateHost (ModuleInterface::HostApiLevel));

    // Each byte stands for the character with the same code, as in Latin-1. The byte 0xe9 followed
    // by a space is not valid UTF-8, so a UTF-8 reading could not give this text.
    core.Resources->LogMessage ("caf\xe9 \xff");
    // Null text is logged as an empty line rather than skipped or dereferenced.
    core.Resources->LogMessage (nullptr);

    const auto lines = log.Lines();
    ASSERT_GE (lines.size(), 2);
    // Counted from the end, because other lines may have been logged before these two. Code 0xe9
    // becomes the UTF-8 pair c3 a9, and 0xff becomes c3 bf.
    EXPECT_EQ (lines[lines.size() - 2], juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9 \xc3\xbf")));
    EXPECT_EQ (lines[lines.size() - 1], juce::String());
}
