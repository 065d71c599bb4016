// What several control classes share beyond their own behaviour: the module's value text as
// the tooltip, and which JUCE mouse events reach the module's object.
#include "controls/PSAnalogVUMeter.h"
#include "controls/PSJack.h"
#include "controls/PSVUMeter.h"
#include "support/ValueControlFixture.h"

// Creates controls through the host, each tied to a TestModuleControl that supplies the value text
// and records the calls it receives. The host returns a handle, ComponentOf turns it into the JUCE
// component, and the tests call that component's tooltip and mouse methods directly. What arrived
// is then read from the module object. Each test destroys the control while its module object is
// still alive, an order that new tests should keep.
class ControlClassTableTest : public ValueControlFixture
{
protected:
    juce::Component& ComponentOf (int handle)
    {
        auto* control = Panel().FindComponentByHandle (handle).get();
        EXPECT_NE (control, nullptr);
        return *control->GetComponent();
    }

    // Writes each recorded call as its name and position, such as "MouseMove 3,4", so that one
    // list comparison checks kind, order and coordinates together.
    static juce::StringArray CallNames (const TestModuleControl& moduleControl)
    {
        juce::StringArray names;
        for (const auto& call : moduleControl.calls)
            names.add (call.what + " " + juce::String (call.x) + "," + juce::String (call.y));
        return names;
    }
};

TEST_F (ControlClassTableTest, DisplayControlsAndTheKeyboardShowTheModulesValueTextAsTheirTooltip)
{
    // The std::function gives creators with different extra arguments, such as the counter's 3,
    // one common signature for the table.
    struct Case { const char* name; std::function<int (ModuleControl*)> create; };
    const Case cases[] {
        { "keyboard", [this] (ModuleControl* c) { return Host().CreateKeyboard (c, 0); } },
        { "bar meter", [this] (ModuleControl* c) { return Host().CreateVUMeter (c); } },
        { "needle meter", [this] (ModuleControl* c) { return Host().CreateAnalogVUMeter (c); } },
        { "digital counter", [this] (ModuleControl* c) { return Host().CreateDigitalCounter (c, 3); } },
        { "LED", [this] (ModuleControl* c) { return Host().CreateLED (c); } },
    };
    for (const auto& c : cases)
    {
        TestModuleControl moduleControl (c.name);
        moduleControl.valueText = "-6.0 dB";
        auto& component = ComponentOf (c.create (&moduleControl));
        // The tooltip interface is a separate base class from juce::Component, so reaching it
        // takes a cross cast, which yields null for a control that lacks it.
        auto* tooltip = dynamic_cast<juce::SettableTooltipClient*> (&component);
        ASSERT_NE (tooltip, nullptr) << c.name;

        // A text set on the component does not replace the module's.
        tooltip->setTooltip ("set on the component");
        EXPECT_EQ (tooltip->getTooltip(), "-6.0 dB") << c.name;
        moduleControl.valueText = "-12.0 dB";
        // Nothing tells the control that the text changed, so it must ask the module each time the
        // tooltip is read. An empty module text gives an empty tooltip and does not bring back the
        // one set on the component.
        EXPECT_EQ (tooltip->getTooltip(), "-12.0 dB") << c.name;
        moduleControl.valueText.clear();
        EXPECT_EQ (tooltip->getTooltip(), "") << c.name;

        // The control goes before its module object does.
        dynamic_cast<PSComponent*> (&component)->Destroy();
    }
}

TEST_F (ControlClassTableTest, BothMetersForwardEveryMouseEventToTheModule)
{
    struct Case { const char* name; std::function<int (ModuleControl*)> create; };
    const Case cases[] {
        { "bar meter", [this] (ModuleControl* c) { return Host().CreateVUMeter (c); } },
        { "needle meter", [this] (ModuleControl* c) { return Host().CreateAnalogVUMeter (c); } },
    };
    const auto none = juce::ModifierKeys();
    const auto left = juce::ModifierKeys::leftButtonModifier;
    for (const auto& c : cases)
    {
        TestModuleControl moduleControl (c.name);
        const int handle = c.create (&moduleControl);
        auto& meter = ComponentOf (handle);
        meter.setBounds (10, 10, 20, 60);
        // Forwarding is a wish stored per handle, so it has to be set again for each newly created
        // meter.
        Host().SetWantsMouseEvents (handle, true);

        meter.mouseMove (Mouse (meter, { 3, 4 }, none));
        meter.mouseDown (Mouse (meter, { 3, 5 }, left));
        meter.mouseDrag (Mouse (meter, { 3, 6 }, left, { 3, 5 }, true));
        meter.mouseUp (Mouse (meter, { 3, 7 }, left, { 3, 5 }, true));
        meter.mouseDoubleClick (Mouse (meter, { 3, 8 }, left));
        meter.mouseExit (Mouse (meter, { 30, 9 }, none));
        // Two events do not arrive as they were sent: a drag reaches the module as MouseMove, and
        // leaving the meter is reported at 0,0 whatever the position, here 30,9.
        EXPECT_EQ (CallNames (moduleControl),
                   juce::StringArray ({ "MouseMove 3,4", "LeftMouseDown 3,5", "MouseMove 3,6", "LeftMouseUp 3,7",
                                        "MouseDoubleClick 3,8", "MouseExit 0,0" }))
            << c.name;

        // Without the module's wish nothing is forwarded.
        moduleControl.calls.clear();
        Host().SetWantsMouseEvents (handle, false);
        meter.mouseDown (Mouse (meter, { 3, 5 }, left));
        EXPECT_TRUE (moduleControl.calls.empty()) << c.name;

        dynamic_cast<PSComponent*> (&meter)->Destroy();
    }
}

TEST_F (ControlClassTableTest, TheNeedleMeterTakesNoClicksOfItsOwn)
{
    TestModuleControl moduleControl ("needle");
    auto& meter = ComponentOf (Host().CreateAnalogVUMeter (&moduleControl));
    // Both start as true, so a false afterwards can only have been written by the meter. With both
    // false, JUCE's hit test passes the meter over and real clicks go to what lies beneath; the
    // test above is not affected because it calls the mouse handlers directly.
    bool selfClicks = true, childClicks = true;
    meter.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_FALSE (childClicks);
    dynamic_cast<PSComponent*> (&meter)->Destroy();
}

TEST_F (ControlClassTableTest, AJackForwardsItsDoubleClicks)
{
    TestModuleControl moduleControl ("jack");
    const int handle = Host().CreateJack (&moduleControl, 0);
    auto& jack = ComponentOf (handle);
    jack.setBounds (10, 10, 40, 40);
    // As with the meters, the jack is asked to forward before the event is sent; the position
    // arrives unchanged, in the jack's own coordinates and not offset by its place at 10,10.
    Host().SetWantsMouseEvents (handle, true);

    jack.mouseDoubleClick (Mouse (jack, { 6, 7 }));
    EXPECT_EQ (CallNames (moduleControl), juce::StringArray ({ "MouseDoubleClick 6,7" }));
    dynamic_cast<PSComponent*> (&jack)->Destroy();
}
