// An instrument module that records what the shell does to it. Tests load it as a real
// library, reach the module object through the instance hub and read the records.
#pragma once

#include "core/PSHost.h"
#include <functional>
#include <vector>

struct ProbeCall
{
    int64_t sampleIndex;
    double sampleRate;
    std::vector<uint8_t> midi;   // the bytes of every event on this call, in order
    bool hadMidi;
};

struct ProbeEvent
{
    int event;
    double value;
    int a, b, c;
};

class ProbeModule final : public InstrumentModule
{
public:
    explicit ProbeModule (PSHost* hostObject) : host (hostObject) {}

    void Initialize() override;
    void Shutdown() override;
    int HandleEvent (ModuleControl*, int event, double value, int a, int b, int c, const void*) override;
    const char* GetValueText (ModuleControl*) override { return nullptr; }
    const void* GetState (int* size) override;
    void SetState (const void* data, int size) override;
    void ProcessSample() override;
    void Prepare (double sampleRate, int blockSize) override;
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
    std::vector<uint8_t> state { 'p', 'r', 'o', 'b', 'e' };

    // Runs inside every ProcessSample call, after the call was recorded.
    std::function<void (ProbeModule&)> onProcess;
};

// Exported controls of the probe library itself.
extern "C"
{
    using ProbeSetApiLevelFunction = void (*) (int level);
    using ProbeFreedCountFunction = int (*)();
    using ProbeSetCreateNothingFunction = void (*) (bool nothing);
}
