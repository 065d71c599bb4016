/*
 * Stores each call made on the module in public fields that tests read afterwards, and exports the
 * functions that create, free and steer such modules. GetModule passes the host to a new
 * ProbeModule, whose callbacks then append their records. The level, the create-nothing switch and
 * the freed count belong to the library, so they are shared by its modules and outlive each of
 * them.
 */
#include "ProbeModule.h"

namespace
{
    int apiLevel = 3;
    bool createNothing = false;
    int freedCount = 0;
}

void ProbeModule::Initialize()  { ++initializeCount; }
void ProbeModule::Shutdown()    { ++shutdownCount; }

int ProbeModule::HandleEvent (ModuleControl*, int event, double value, int a, int b, int c, const void* data)
{
    // The event number alone decides how the data is cast; for other events it is not read and
    // both texts stay empty. The texts are copied, so the record does not depend on the caller's
    // buffer.
    ProbeEvent record { event, value, a, b, c, {}, {} };
    if (event == ModuleEvent::QuestionAnswered && data != nullptr)
    {
        record.tag = static_cast<const char*> (data);
    }
    else if (event == ModuleEvent::TextEntered && data != nullptr)
    {
        const auto* entry = static_cast<const TextEntryRecord*> (data);
        // A null pointer must not reach std::string, so it is recorded as an empty text.
        record.tag = entry->tag != nullptr ? entry->tag : "";
        record.text = entry->text != nullptr ? entry->text : "";
    }
    else if (event == ModuleEvent::FileDropped && data != nullptr)
    {
        record.text = static_cast<const char*> (data);
    }
    events.push_back (std::move (record));
    return 0;
}

const void* ProbeModule::GetState (int* size)
{
    *size = (int) state.size();
    // Points into the vector itself, so it holds only until the state is next changed. The initial
    // state gives a size of 5.
    return state.data();
}

void ProbeModule::SetState (const void* data, int size)
{
    ++setStateCount;
    const auto* bytes = static_cast<const uint8_t*> (data);
    state.assign (bytes, bytes + size);
    if (onSetState)
        onSetState (*this);
}

void ProbeModule::ProcessSample()
{
    ProbeCall call { host->SampleIndex, host->SampleRate, {}, false };
    // A buffer without events still sets hadMidi, which tells it apart from no buffer at all.
    if (const auto* midi = host->GetMidiInput())
    {
        call.hadMidi = true;
        PSMidiBufferReader reader (midi);
        int32_t position;
        const uint8_t* bytes;
        int length;
        while (reader.Next (position, bytes, length))
            call.midi.insert (call.midi.end(), bytes, bytes + length);
    }
    calls.push_back (std::move (call));

    if (onProcess)
        onProcess (*this);
}

void ProbeModule::Prepare (double sampleRate, int blockSize) { prepares.emplace_back (sampleRate, blockSize); }
void ProbeModule::TimerCallback (int timerId)
{
    // Both lists grow together, so the same index gives a tick's timer and its thread.
    timerTicks.push_back (timerId);
    timerThreads.push_back (std::this_thread::get_id());
}

void ProbeModule::ApplyUndoState (const char* actionId, double value, const void* data)
{
    // Asked while the call is still running, because the answer describes that moment.
    const bool inside = host->Query (2, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr);
    undos.push_back ({ actionId != nullptr ? actionId : "", value, data,
                       data != nullptr ? static_cast<const char*> (data) : "", inside });
}
void ProbeModule::SetHostLevel (int level)                   { hostLevels.push_back (level); }

ZENTHA_MODULE_EXPORT InstrumentModule* GetModule (PSHost* host)   { return createNothing ? nullptr : new ProbeModule (host); }
ZENTHA_MODULE_EXPORT int GetAPIVersion()                          { return apiLevel; }
// The cast makes delete run ProbeModule's destructor, which also frees its controls. The count
// rises even for a null module.
ZENTHA_MODULE_EXPORT void FreeModule (InstrumentModule* module)   { ++freedCount; delete static_cast<ProbeModule*> (module); }
ZENTHA_MODULE_EXPORT void ProbeSetApiLevel (int level)            { apiLevel = level; }
ZENTHA_MODULE_EXPORT int ProbeFreedCount()                        { return freedCount; }
ZENTHA_MODULE_EXPORT void ProbeSetCreateNothing (bool nothing)    { createNothing = nothing; }
