// An instrument module that records what the shell does to it. Tests load it as a real
// library, reach the module object through the instance hub and read the records.
#pragma once

#include "core/PSHost.h"
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

struct ProbeCall
{
    int64_t sampleIndex;
    double sampleRate;
    std::vector<uint8_t> midi;   // the bytes of every event on this call, in order
    bool hadMidi;
};

// One ApplyUndoState call: the data block is read as NUL-terminated text.
struct ProbeUndo
{
    std::string actionId;
    double value;
    const void* data;
    std::string text;
    bool hostSaysUndoOrRedo;   // Query type 2 asked during the call
};

struct ProbeEvent
{
    int event;
    double value;
    int a, b, c;
    // The texts the data of a question answer (tag), an entered text (tag, text) or a
    // dropped file (text: its path) carries.
    std::string tag;
    std::string text;
};

// A control object the probe owns, as a module owns the objects of its controls: it is
// freed with the module.
class ProbeControl final : public ModuleControl
{
public:
    ProbeControl() = default;
    ~ProbeControl() = default;

    void HandleEvent (int event, double, int, int, int, const void*) override { events.push_back (event); }
    const char* GetValueText() override { return valueText.c_str(); }
    void ValueChanged (double value, int, bool, bool) override { values.push_back (value); }

    std::vector<int> events;
    std::vector<double> values;
    std::string valueText;
};

class ProbeModule final : public InstrumentModule
{
public:
    explicit ProbeModule (PSHost* hostObject) : host (hostObject) {}

    void Initialize() override;
    void Shutdown() override;
    int HandleEvent (ModuleControl*, int event, double value, int a, int b, int c, const void* data) override;
    const char* GetValueText (ModuleControl* control) override { return control != nullptr ? control->GetValueText() : nullptr; }
    const void* GetState (int* size) override;
    void SetState (const void* data, int size) override;
    void ProcessSample() override;
    void Prepare (double sampleRate, int blockSize) override;
    void ApplyUndoState (const char* actionId, double value, const void* data) override;
    void TimerCallback (int timerId) override;
    void SetHostLevel (int level) override;

    PSHost* host;
    int initializeCount = 0;
    int shutdownCount = 0;
    std::vector<int> hostLevels;
    std::vector<std::pair<double, int>> prepares;
    std::vector<ProbeCall> calls;
    std::vector<ProbeEvent> events;
    std::vector<int> timerTicks;
    std::vector<std::thread::id> timerThreads;
    std::vector<ProbeUndo> undos;
    std::vector<uint8_t> state { 'p', 'r', 'o', 'b', 'e' };
    int setStateCount = 0;

    // Runs inside every ProcessSample call, after the call was recorded.
    std::function<void (ProbeModule&)> onProcess;
    // Runs inside every SetState call, after the state was taken.
    std::function<void (ProbeModule&)> onSetState;

    ProbeControl& AddControl (const char* name = "")
    {
        controls.push_back (std::make_unique<ProbeControl>());
        std::strncpy (controls.back()->name, name, sizeof (controls.back()->name) - 1);
        return *controls.back();
    }

    std::vector<std::unique_ptr<ProbeControl>> controls;
};

// Exported controls of the probe library itself.
extern "C"
{
    using ProbeSetApiLevelFunction = void (*) (int level);
    using ProbeFreedCountFunction = int (*)();
    using ProbeSetCreateNothingFunction = void (*) (bool nothing);
}
