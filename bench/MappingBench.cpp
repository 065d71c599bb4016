// What the mapping engine costs the audio thread for each incoming MIDI event, with 0, 16
// and 128 mappings, as a share of one sample period at 48 kHz. A panel of 128 controls
// stands in for a module's; the events are offered to ProcessMidiMessage on a thread that
// is not the message thread, as the audio thread offers them, so a matching event queues
// the control's display update. The heap calls of that thread are counted per event.
#include "tests/support/TemporaryHome.h"
#include "controls/PSComponent.h"
#include "controls/updates/ThreadSafeTessaryComponentManager.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "editor/GuiManager.h"
#include "midi/mapping/ControlMappingManager.h"
#include "CountingAllocator.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
    constexpr int numControls = 128;
    constexpr double samplePeriodNs = 1.0e9 / 48000.0;

    using Clock = std::chrono::steady_clock;

    // A control that only keeps the proportion it is given.
    class BenchControl : public juce::Component, public PSComponent
    {
    public:
        explicit BenchControl (PSCore* owner) : PSComponent (owner, this) {}

        void SetNormalizedValue (double proportion, bool, bool, bool) override { value = proportion; }
        double GetNormalizedValue() override { return value; }

        double value = 0.0;
    };

    // How the mappings are laid out: mapping i drives control i and answers controller
    // i / 2 (even i) or note i / 2 (odd i); or every mapping answers controller 1.
    enum class Layout { Spread, AllOnOneController };

    struct Case
    {
        const char* name;
        juce::MidiMessage message;
    };

    struct Result
    {
        double nsPerEvent;
        double heapCallsPerEvent;
    };

    void SetUpMappings (PSCore& core, int count, Layout layout)
    {
        auto& manager = *core.MappingManager;
        manager.ClearMappings (false);
        for (int i = 0; i < count; ++i)
        {
            MappingData data;
            data.controlType = MappingData::Midi;
            data.controlName = "Control " + juce::String (i);
            if (layout == Layout::AllOnOneController)
                data.message = juce::MidiMessage::controllerEvent (1, 1, 0);
            else if (i % 2 == 0)
                data.message = juce::MidiMessage::controllerEvent (1, i / 2, 0);
            else
                data.message = juce::MidiMessage::noteOn (1, i / 2, (juce::uint8) 100);
            data.controller_min = 0.1;
            data.controller_max = 0.9;
            data.curve = 0.3;
            manager.AddMapping (data);
        }
    }

    // The events of one case, their values moving so that every one changes its control.
    std::vector<juce::MidiMessage> MakeEvents (const juce::MidiMessage& message, int count)
    {
        std::vector<juce::MidiMessage> events;
        events.reserve ((size_t) count);
        const auto* bytes = message.getRawData();
        for (int i = 0; i < count; ++i)
        {
            auto event = message;
            if (message.isController())
                event = juce::MidiMessage::controllerEvent (1, bytes[1], i % 128);
            else if (message.isNoteOn())
                event = i % 2 == 0 ? juce::MidiMessage::noteOn (1, bytes[1], (juce::uint8) 100)
                                   : juce::MidiMessage::noteOff (1, bytes[1]);
            else if (message.isPitchWheel())
                event = juce::MidiMessage::pitchWheel (1, (i * 97) % 16384);
            events.push_back (event);
        }
        return events;
    }

    // The display updates the pass left: the mapped values and the update queue, shown on
    // the message thread outside the timing.
    void ShowWaitingUpdates (PSCore& core)
    {
        core.MappingManager->ApplyMappedValues();
        core.Gui->GetUpdateQueue().timerCallback();
    }

    // One timed pass over the events on a thread of its own; what it leaves for the display
    // is shown before and after, outside the timing.
    Result RunOnce (PSCore& core, const std::vector<juce::MidiMessage>& events)
    {
        ShowWaitingUpdates (core);

        Result result {};
        std::thread audio ([&]
        {
            auto& manager = *core.MappingManager;
            // Warm-up: every mapped control is found once.
            for (size_t i = 0; i < std::min<size_t> (events.size(), 256); ++i)
                manager.ProcessMidiMessage (events[i]);

            AllocationCounter::Begin();
            const auto start = Clock::now();
            for (const auto& event : events)
                manager.ProcessMidiMessage (event);
            const auto end = Clock::now();
            const auto counts = AllocationCounter::End();

            const auto n = (double) events.size();
            result.nsPerEvent = (double) std::chrono::duration_cast<std::chrono::nanoseconds> (end - start).count() / n;
            result.heapCallsPerEvent = (double) (counts.Allocations() + counts.Releases()) / n;
        });
        audio.join();

        ShowWaitingUpdates (core);
        return result;
    }

    double Median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
    }

    void Usage()
    {
        std::puts ("ZenthaMappingBench [--runs N] [--events N]\n"
                   "  --runs    timed passes per case, the median is shown (default 9)\n"
                   "  --events  events per pass (default 20000)");
    }
}

int main (int argc, char** argv)
{
    int runs = 9;
    int eventsPerRun = 20000;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg (argv[i]);
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max (1, std::atoi (argv[++i]));
        else if (arg == "--events" && i + 1 < argc)
            eventsPerRun = std::max (1000, std::atoi (argv[++i]));
        else
        {
            Usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    if (const char* problem = AllocationCounter::SelfCheck())
    {
        std::fprintf (stderr, "The heap counter does not work: %s\n", problem);
        return 1;
    }

    const auto home = UseTemporaryHome ("zentha-mapping-bench");
    if (home == juce::File())
    {
        std::fprintf (stderr, "Could not make a temporary home folder\n");
        return 1;
    }

    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        PSCore core (nullptr);
        core.CreateHost (ModuleInterface::HostApiLevel);
        for (int i = 0; i < numControls; ++i)
        {
            auto* control = new BenchControl (&core);
            core.Host->AdoptControl (*control, nullptr);
            control->SetName ("Control " + juce::String (i));
        }

        struct Configuration
        {
            int mappings;
            Layout layout;
            std::vector<Case> cases;
        };

        // The matching controller and note are those of the last two mappings, so their
        // controls lie deepest in the panel's registry.
        const auto spread = [] (int count)
        {
            const int last = count > 0 ? count / 2 - 1 : 7;
            return std::vector<Case> {
                { "pitch bend (never mapped)", juce::MidiMessage::pitchWheel (1, 0) },
                { "controller, no mapping", juce::MidiMessage::controllerEvent (1, 100, 0) },
                { "controller, 1 mapping", juce::MidiMessage::controllerEvent (1, last, 0) },
                { "note on/off, no mapping", juce::MidiMessage::noteOn (1, 100, (juce::uint8) 100) },
                { "note on/off, 1 mapping", juce::MidiMessage::noteOn (1, last, (juce::uint8) 100) },
            };
        };
        const std::vector<Configuration> configurations {
            { 0, Layout::Spread, spread (0) },
            { 16, Layout::Spread, spread (16) },
            { 128, Layout::Spread, spread (128) },
            { 16, Layout::AllOnOneController, { { "controller, all 16 mappings", juce::MidiMessage::controllerEvent (1, 1, 0) } } },
            { 128, Layout::AllOnOneController, { { "controller, all 128 mappings", juce::MidiMessage::controllerEvent (1, 1, 0) } } },
        };

        std::printf ("ProcessMidiMessage per event, off the message thread; median of %d passes of %d events\n", runs, eventsPerRun);
        std::printf ("one sample period at 48 kHz = %.1f ns\n\n", samplePeriodNs);
        std::printf ("| mappings | event | ns per event | share of a sample period | heap calls per event |\n");
        std::printf ("|---|---|---|---|---|\n");

        for (const auto& configuration : configurations)
        {
            SetUpMappings (core, configuration.mappings, configuration.layout);
            for (const auto& benchCase : configuration.cases)
            {
                const auto events = MakeEvents (benchCase.message, eventsPerRun);
                std::vector<double> times, heapCalls;
                for (int run = 0; run < runs; ++run)
                {
                    const auto result = RunOnce (core, events);
                    times.push_back (result.nsPerEvent);
                    heapCalls.push_back (result.heapCallsPerEvent);
                }
                const double ns = Median (times);
                std::printf ("| %d | %s | %.1f | %.2f %% | %.2f |\n", configuration.mappings, benchCase.name, ns,
                             100.0 * ns / samplePeriodNs, Median (heapCalls));
            }
        }

        core.MappingManager->ClearMappings (false);
    }

    home.deleteRecursively();
    return 0;
}
