// Stand-ins for a module's control object and for a control class, and a panel to put
// them on: for the tests of the control base, the update queue, the registry and the host
// object's control operations.
#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <cstring>
#include <functional>
#include <thread>
#include "controls/PSComponent.h"
#include "controls/updates/ThreadSafeTessaryComponentManager.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

// A module's object for one control; records what the shell calls on it.
class TestModuleControl final : public ModuleControl
{
public:
    struct Call
    {
        juce::String what;
        double value;
        int x, y, modifiers;
        juce::Thread::ThreadID thread;
        bool firstChangeOfGesture = false;   // ValueChanged's last argument
    };

    explicit TestModuleControl (const char* controlName = "", const char* controlDisplayName = "")
    {
        std::strncpy (name, controlName, sizeof (name) - 1);
        std::strncpy (displayName, controlDisplayName, sizeof (displayName) - 1);
        mpeValues = values;
    }
    ~TestModuleControl() = default;

    const char* GetValueText() override { return valueText.c_str(); }
    void ValueChanged (double value, int, bool, bool first) override
    {
        Record ("ValueChanged", value);
        calls.back().firstChangeOfGesture = first;
    }
    void MouseMove (int x, int y, int modifiers) override              { Record ("MouseMove", 0.0, x, y, modifiers); }
    void MouseExit (int modifiers) override                            { Record ("MouseExit", 0.0, 0, 0, modifiers); }
    void LeftMouseDown (int x, int y, int modifiers) override          { Record ("LeftMouseDown", 0.0, x, y, modifiers); }
    void LeftMouseUp (int x, int y, int modifiers) override            { Record ("LeftMouseUp", 0.0, x, y, modifiers); }
    void RightMouseDown (int x, int y, int modifiers) override         { Record ("RightMouseDown", 0.0, x, y, modifiers); }
    void RightMouseUp (int x, int y, int modifiers) override           { Record ("RightMouseUp", 0.0, x, y, modifiers); }
    void MouseDoubleClick (int x, int y, int modifiers) override       { Record ("MouseDoubleClick", 0.0, x, y, modifiers); }
    // The module decides itself whether MPE is on (mpeEnabled); this one leaves it to the test.
    void SetMPEEnabled (bool enabled) override                         { Record ("SetMPEEnabled", enabled ? 1.0 : 0.0); }
    double GetMPEValue() override                                      { return mpeValue; }

    int Count (const juce::String& what) const
    {
        return (int) std::count_if (calls.begin(), calls.end(), [&] (const Call& c) { return c.what == what; });
    }

    std::vector<Call> calls;
    std::string valueText;
    double values[16] {};
    // What GetMPEValue answers.
    double mpeValue = 0.0;

private:
    void Record (const char* what, double value, int x = 0, int y = 0, int modifiers = 0)
    {
        calls.push_back ({ what, value, x, y, modifiers, juce::Thread::getCurrentThreadId() });
    }
};

// A control class: shows the values it is given (0..100, proportion value / 100) and
// tells its module object when asked to.
class TestControl : public juce::Component, public PSComponent
{
public:
    struct SetValueCall
    {
        double value;
        bool updateControl, notifyModule;
        juce::Thread::ThreadID thread;
    };

    explicit TestControl (PSCore* owner, bool tellsModuleAtOnce = false, const juce::String& typeName = {})
        : PSComponent (owner, this), tellsAtOnce (tellsModuleAtOnce), type (typeName)
    {
        setBounds (0, 0, 40, 30);
    }

    void SetValue (double value, bool updateControl, bool notifyModule, bool) override
    {
        setValueCalls.push_back ({ value, updateControl, notifyModule, juce::Thread::getCurrentThreadId() });
        if (updateControl)
            shownValue = value;
        if (notifyModule && GetModuleControl() != nullptr)
            GetModuleControl()->ValueChanged (value, 0, true, false);
    }

    void SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool sendChangeMessage) override
    {
        ++normalizedCalls;
        SetValue (proportion * 100.0, updateControl, notifyModule, sendChangeMessage);
    }

    void SetDoublePropertyValue (double value, const juce::String& propertyName, bool, bool) override
    {
        properties.push_back ({ propertyName, value });
    }

    double ValueToNormalized (double value) override { return value / 100.0; }
    double GetNormalizedValue() override             { return shownValue / 100.0; }
    double GetValue() override                       { return shownValue; }
    juce::String GetTypeName() override              { return type; }
    bool TellsModuleAtOnce() override                { return tellsAtOnce; }
    void ApplySkin (PSSkin& newSkin) override        { ++skinsApplied; PSComponent::ApplySkin (newSkin); }
    void Destroy() override                          { UnloadSkin(); delete this; }

    std::vector<SetValueCall> setValueCalls;
    std::vector<std::pair<juce::String, double>> properties;
    int normalizedCalls = 0;
    int skinsApplied = 0;
    double shownValue = 0.0;

private:
    bool tellsAtOnce;
    juce::String type;
};

// A processor with no sound, for the host parameters of a panel; records what the
// parameters tell the host.
class TestProcessor final : public juce::AudioProcessor
{
public:
    TestProcessor() { addListener (&recorder); }
    ~TestProcessor() override { removeListener (&recorder); }

    const juce::String getName() const override                       { return "test"; }
    void prepareToPlay (double, int) override                         {}
    void releaseResources() override                                  {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override                      { return 0.0; }
    bool acceptsMidi() const override                                 { return false; }
    bool producesMidi() const override                                { return false; }
    juce::AudioProcessorEditor* createEditor() override               { return nullptr; }
    bool hasEditor() const override                                   { return false; }
    int getNumPrograms() override                                     { return 1; }
    int getCurrentProgram() override                                  { return 0; }
    void setCurrentProgram (int) override                             {}
    const juce::String getProgramName (int) override                  { return {}; }
    void changeProgramName (int, const juce::String&) override        {}
    void getStateInformation (juce::MemoryBlock&) override            {}
    void setStateInformation (const void*, int) override              {}

    // "begin 3", "value 3 0.25", "end 3": what the host heard, in order.
    juce::StringArray heard;

private:
    struct Recorder final : juce::AudioProcessorListener
    {
        explicit Recorder (juce::StringArray& lines) : heard (lines) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            heard.add ("value " + juce::String (index) + " " + juce::String (value));
        }
        void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            heard.add ("begin " + juce::String (index));
        }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            heard.add ("end " + juce::String (index));
        }
        juce::StringArray& heard;
    };
    Recorder recorder { heard };
};

// An instance hub with its host object and panel, and no module.
class ControlFixture : public ::testing::Test
{
protected:
    // The panel stands for one whose module's resources are read: no waiting screen.
    ControlFixture()
    {
        core.CreateHost (ModuleInterface::HostApiLevel);
        Panel().EndWaitingScreen();
    }

    // A control built and adopted the way the create slots do it.
    TestControl& MakeControl (TestModuleControl* moduleControl = nullptr, bool tellsModuleAtOnce = false,
                              const juce::String& typeName = {})
    {
        auto* control = new TestControl (&core, tellsModuleAtOnce, typeName);
        Host().AdoptControl (*control, moduleControl);
        return *control;
    }

    PSHost& Host()                              { return *core.Host; }
    PSContainer& Panel()                        { return core.Gui->GetContainer(); }
    ThreadSafeTessaryComponentManager& Queue()  { return core.Gui->GetUpdateQueue(); }
    // One tick of the update queue, as its timer gives it.
    void Tick()                                 { Queue().timerCallback(); }

    // Runs the function on a thread of its own and waits for it.
    static void OffMessageThread (const std::function<void()>& function)
    {
        std::thread thread (function);
        thread.join();
    }

    static bool IsAlive (const juce::WeakReference<PSComponent>& control) { return control.get() != nullptr; }

    PSCore core { nullptr };
};
