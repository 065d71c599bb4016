// The host slots of LEDs, digit counters and meters: each create slot makes its control on
// the panel, and the LED and counter slots change nothing on a handle that names none of
// their kind (no control, a deleted one, the other kind).
#include "controls/PSAnalogVUMeter.h"
#include "controls/PSDigitalCounter.h"
#include "controls/PSLED.h"
#include "controls/PSVUMeter.h"
#include "support/DisplaySkins.h"

// Adds nothing to its base; it gives these tests their own suite name while the host, the panel
// and the typed lookup come from the fixture.
class PSHostDisplayTest : public DisplayControlFixture
{
};

TEST_F (PSHostDisplayTest, CreateSlotsMakeTheirControlsOnThePanel)
{
    // The kind check is a function in the row because the type of a dynamic_cast is fixed at
    // compile time and cannot be stored as data.
    struct CreateCase { int slot; std::function<int (PSHost&, ModuleControl*)> create; std::function<bool (PSComponent*)> isKind; };
    const CreateCase cases[] {
        { 115, [] (PSHost& h, ModuleControl* c) { return h.CreateLED (c); },
          [] (PSComponent* c) { return dynamic_cast<PSLED*> (c) != nullptr; } },
        { 119, [] (PSHost& h, ModuleControl* c) { return h.CreateAnalogVUMeter (c); },
          [] (PSComponent* c) { return dynamic_cast<PSAnalogVUMeter*> (c) != nullptr; } },
        { 120, [] (PSHost& h, ModuleControl* c) { return h.CreateDigitalCounter (c, 3); },
          [] (PSComponent* c) { return dynamic_cast<PSDigitalCounter*> (c) != nullptr; } },
        { 222, [] (PSHost& h, ModuleControl* c) { return h.CreateVUMeter (c); },
          [] (PSComponent* c) { return dynamic_cast<PSVUMeter*> (c) != nullptr; } },
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE ("slot " + std::to_string (row.slot));
        // A fresh module object for each row, so calls recorded for one control cannot be counted
        // against the next.
        TestModuleControl moduleControl ("display", "Display");
        const int handle = row.create (Host(), &moduleControl);
        auto* control = Panel().FindComponentByHandle (handle).get();
        ASSERT_NE (control, nullptr);
        EXPECT_TRUE (row.isKind (control));
        EXPECT_EQ (control->GetName(), "display");
        // The lookup gives a PSComponent, which is asked for its JUCE component before the parent
        // can be compared with the panel.
        EXPECT_EQ (control->GetComponent()->getParentComponent(), &Panel());
        EXPECT_TRUE (moduleControl.calls.empty());
    }
}

TEST_F (PSHostDisplayTest, LedAndCounterSlotsOnOtherHandlesChangeNothing)
{
    auto& led = At<PSLED> (Host().CreateLED (nullptr));
    auto& counter = At<PSDigitalCounter> (Host().CreateDigitalCounter (nullptr, 3));
    auto& meter = At<PSVUMeter> (Host().CreateVUMeter (nullptr));
    const int gone = Host().CreateLED (nullptr);
    Host().DeleteControl (gone);

    // Reads the live controls each time it is called. The number of registered components is
    // included, so a slot that added or removed a control would show as well.
    const auto picture = [&]
    {
        juce::String text;
        text << led.GetBrightness() << " " << (led.IsBlinkTimerRunning() ? 1 : 0) << " " << led.GetPeriod() << " "
             << counter.GetNumber() << " " << (counter.IsNumericMode() ? 1 : 0) << " " << (int) counter.GetDigitList().size()
             << " " << counter.GetJustification() << " " << meter.GetValue() << " " << Panel().GetRegisteredComponents().size();
        return text;
    };
    const std::pair<const char*, std::function<void (PSHost&, int)>> calls[] {
        { "116", [] (PSHost& h, int x) { h.FlashLED (x, 200); } },
        { "117", [] (PSHost& h, int x) { h.BlinkLED (x, 500, 100); } },
        { "118", [] (PSHost& h, int x) { h.StopLEDBlink (x); } },
        { "121", [] (PSHost& h, int x) { h.ClearDigitalCounterDigits (x, -1); } },
        { "122", [] (PSHost& h, int x) { h.SetDigitalCounterDigit (x, 0, 127); } },
        { "123", [] (PSHost& h, int x) { h.SetDigitalCounterJustification (x, 3); } },
    };
    // Gives the LED a value other than zero first, because stopping a blink leaves the brightness
    // at 0 and would be hard to notice on a dark LED.
    led.SetValue (0.5, true, false, false);
    const auto before = picture();
    for (const auto& [slot, call] : calls)
    {
        // Picks the opposite kind as the wrong target: slots 116 to 118 belong to the LED and get
        // the counter's handle, 121 to 123 get the LED's.
        const bool ledSlot = juce::String (slot).getIntValue() < 120;
        // The meter is of the wrong kind for both groups, so it needs no choice.
        for (const int handle : { 0, -1, gone, meter.GetHandle(), ledSlot ? counter.GetHandle() : led.GetHandle() })
        {
            SCOPED_TRACE (juce::String ("slot ") + slot + ", handle " + juce::String (handle));
            call (Host(), handle);
            EXPECT_EQ (picture(), before);
        }
    }

    // On their own kind they act.
    Host().FlashLED (led.GetHandle(), 200);
    // Shows that the calls above had no effect because of the handle, and not because the slots do
    // nothing.
    EXPECT_TRUE (led.IsBlinkTimerRunning());
    Host().StopLEDBlink (led.GetHandle());
    EXPECT_EQ (led.GetBrightness(), 0.0);
    // Position 5 lies past the three digits and lands on the last one, so the list ends as 0, 0,
    // 127.
    Host().SetDigitalCounterDigit (counter.GetHandle(), 5, 127);
    EXPECT_EQ (counter.GetDigitList(), (std::vector<int> { 0, 0, 127 }));
}
