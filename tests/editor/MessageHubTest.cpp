// The broadcasts the editor root listens to: changed settings reach the panel's controls,
// the dialog registry's modal messages are passed on to the editor's own listeners, and
// anything else is ignored.
#include "support/DemoProcessorFixture.h"
#include "support/MessageRecorder.h"
#include "support/WaitUntil.h"
#include "controls/PSKnob.h"
#include "core/PSPrefs.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"

class MessageHubTest : public DemoProcessorFixture
{
protected:
    // Collects the knobs among the panel's registered controls; the cast gives null for every
    // other kind, which is left out.
    juce::Array<PSKnob*> Knobs()
    {
        juce::Array<PSKnob*> knobs;
        for (auto* control : processor->GetCore()->Gui->GetContainer().GetRegisteredComponents())
            if (auto* knob = dynamic_cast<PSKnob*> (control))
                knobs.add (knob);
        return knobs;
    }
};

TEST_F (MessageHubTest, ChangedSettingsGiveEveryKnobTheNewStyle)
{
    auto& prefs = *PSPrefs::GetInstance();
    const auto knobs = Knobs();
    ASSERT_FALSE (knobs.isEmpty());

    // Neighbouring styles differ, so even if the knobs already had the first one, the later rounds
    // can pass only if the broadcast changed them.
    for (const auto style : { juce::Slider::RotaryHorizontalDrag, juce::Slider::Rotary, juce::Slider::RotaryVerticalDrag })
    {
        prefs.KnobStyle = style;
        prefs.BroadcastChange();
        // The knobs are checked only after the queued messages have been delivered.
        DeliverPostedMessages();
        for (auto* knob : knobs)
            EXPECT_EQ (knob->getSliderStyle(), style) << knob->getName();
    }
}

TEST_F (MessageHubTest, ModalDialogMessagesArePassedOnAndOthersIgnored)
{
    auto& gui = *processor->GetCore()->Gui;
    gui.setSize (600, 400);
    MessageRecorder recorder;
    gui.addActionListener (&recorder);

    gui.ShowMessage ("ModuleMessage", "Title", "Body.", 3, false, {}, false, {});
    gui.GetMessageDialog().GetFrame()->Close();
    // Sent straight to the root as a message that is not about a dialog; the exact comparison
    // below fails if it is passed on.
    gui.actionListenerCallback ("preset_loaded");
    // JUCE posts action messages and drops those whose listener has gone by delivery, so this must
    // come before the recorder is removed.
    DeliverPostedMessages();
    gui.removeActionListener (&recorder);

    // The resize announcement is no dialog message, so every copy of it is taken out before
    // comparing.
    recorder.messages.removeString ("Plugin_Initial_Resize");
    EXPECT_EQ (recorder.messages, juce::StringArray ({ "Showing_Modal_Dialog", "Closing Modal Dialog" }));
}
