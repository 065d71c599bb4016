// An instance hub with a module that records the events it is sent, and linked controls
// whose module objects show what the MPE manager wrote: for the MPE and preset tests.
#pragma once

#include <deque>
#include "support/ModuleFixture.h"
#include "support/TestControls.h"
#include "midi/mpe/MPEManager.h"

// A module that records the events the shell sends it.
class EventModule final : public InstrumentModule
{
public:
    struct Event
    {
        int event;
        double value;
        bool operator== (const Event& other) const { return event == other.event && value == other.value; }
    };

    void Initialize() override {}
    void Shutdown() override {}
    int HandleEvent (ModuleControl*, int event, double value, int, int, int, const void*) override
    {
        events.push_back ({ event, value });
        return 0;
    }
    const char* GetValueText (ModuleControl*) override { return nullptr; }
    const void* GetState (int* size) override { *size = 0; return nullptr; }
    void SetState (const void*, int) override {}
    void ProcessSample() override {}

    int Count (int event) const
    {
        return (int) std::count_if (events.begin(), events.end(), [&] (const Event& e) { return e.event == event; });
    }

    std::vector<Event> events;
};

inline void PrintTo (const EventModule::Event& e, std::ostream* os) { *os << "{" << e.event << ", " << e.value << "}"; }

class MPEFixture : public ControlFixture
{
protected:
    MPEFixture()  { core.Module = &module; }
    ~MPEFixture() override { core.Module = nullptr; }

    MPEManager& MPE()                { return *core.MPE; }
    juce::UndoManager& Undo()        { return core.Gui->GetUndoManager(); }

    // A control of the panel with its own module object, named as the module names it.
    TestControl& Control (const char* name, const char* displayName = "")
    {
        return MakeControl (&moduleControls.emplace_back (name, displayName));
    }

    static TestModuleControl& ModuleOf (PSComponent& control)
    {
        return *static_cast<TestModuleControl*> (control.GetModuleControl());
    }

    // The records of the list, in list order.
    std::vector<MPEAssignment> Links()
    {
        std::vector<MPEAssignment> links;
        MPEAssignment link;
        for (int i = 0; MPE().GetAssignmentAt (i, link); ++i)
            links.push_back (link);
        return links;
    }

    std::vector<juce::String> LinkedNames()
    {
        std::vector<juce::String> names;
        for (const auto& link : Links())
            names.push_back (link.controlName);
        return names;
    }

    LogCapture log;
    ScopedShellLog shellLog;
    EventModule module;
    std::deque<TestModuleControl> moduleControls;
};
