// The shell's side of the host object: construction, the jacks, MIDI in and out, and
// the oversampling request. The operations on controls are in PSHostControls.cpp.
#include "core/PSHost.h"
#include "core/processor/AntiAliasFilter.h"
#include "core/logging/Log.h"
#include "core/host/ModuleText.h"
#include "core/PSCore.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

// The constructor builds the lock in place inside AudioLock's bytes, so a larger
// juce::CriticalSection must stop the build rather than run over the fields that follow.
static_assert (sizeof (juce::CriticalSection) <= sizeof (PSHost::AudioLock));
// The module reads the MIDI buffers through PSMidiBuffer: JUCE's buffer must keep that layout.
static_assert (sizeof (juce::MidiBuffer) == sizeof (PSMidiBuffer));
// Points cross as two floats by value, which the x86-64 calling convention puts in one
// vector register.
static_assert (sizeof (juce::Point<float>) == 2 * sizeof (float) && std::is_trivially_copyable_v<juce::Point<float>>);

namespace
{
    // The owner is held untyped, so this cast is valid only if the constructor was given the
    // address of a PSCore.
    PSCore& coreOf (void* owner) { return *static_cast<PSCore*> (owner); }

    juce::MidiBuffer& asMidiBuffer (PSMidiBuffer* buffer) { return *reinterpret_cast<juce::MidiBuffer*> (buffer); }
}

PSHost::PSHost (void* owner)
    : Owner (owner),
      CallCount (0),
      CallParity (true),
      unusedA {},
      Tempo (120.0),
      TimeSigNumerator (4),
      TimeSigDenominator (4),
      SampleRate (48000.0),
      ReservedA (0),
      ReservedB (1),
      NumInputChannels (0),
      NumOutputChannels (0),
      ReservedC (8),
      ReservedD (-1),
      TimeInSeconds (0.0),
      PpqPosition (0.0),
      SampleIndex (0),
      MidiOut (reinterpret_cast<PSMidiBuffer*> (new juce::MidiBuffer())),
      IsPlaying (false),
      IsLoading (false),
      unusedB {},
      AudioLock {},
      HostFilePath (nullptr),
      OutputHold (false),
      unusedC {},
      LastBlockStart (0.0),
      LastBlockSize (0),
      LayoutName {},
      unusedD {}
{
    // AudioLock is plain storage until this runs, so nothing may call GetAudioLock before it.
    new (AudioLock) juce::CriticalSection();
    // Room for a busy block of module MIDI, so sending does not allocate on the audio thread.
    asMidiBuffer (MidiOut).ensureSize (16384);
}

PSHost::~PSHost()
{
    // MidiOut is deleted as the juce::MidiBuffer it was created as; deleting it through
    // PSMidiBuffer would not run JUCE's destructor.
    delete &asMidiBuffer (MidiOut);
    delete[] HostFilePath;
    // Placement new has no matching delete: the lock is destroyed by an explicit call, and its
    // bytes go with the object.
    GetAudioLock().~CriticalSection();
}

void PSHost::Destroy (bool deleteObject)
{
    // Destruction and freeing are separate steps: with deleteObject false the object is torn down,
    // but its memory stays with the caller.
    this->~PSHost();
    if (deleteObject)
        ::operator delete (this);
}

juce::CriticalSection& PSHost::GetAudioLock() noexcept
{
    return *reinterpret_cast<juce::CriticalSection*> (AudioLock);
}

void PSHost::SetHostFilePath (const juce::String& path)
{
    const auto utf8 = path.toUTF8();
    // The size counts the terminator, so "abc" takes 4 bytes and the copy ends in NUL.
    const auto size = utf8.sizeInBytes();
    auto* copy = new char[size];
    std::memcpy (copy, utf8.getAddress(), size);
    // The old path is freed once the new copy is complete. A pointer read from HostFilePath
    // earlier dangles from here on.
    delete[] HostFilePath;
    HostFilePath = copy;
}

void PSHost::GetInputJackValue (int jack, double* left, double* right)
{
    auto& core = coreOf (Owner);
    // The jack is range-checked first because it indexes the arrays in the next two tests. A jack
    // without channels, or one that starts past the input channels, reads as silence.
    if (! juce::isPositiveAndBelow (jack, ModuleInterface::NumJacks)
        || core.InputChannelCounts[jack] == 0
        || core.InputFirstChannels[jack] >= NumInputChannels)
    {
        if (left != nullptr)  *left = 0.0;
        if (right != nullptr) *right = 0.0;
        return;
    }

    const auto* buffer = core.CurrentBuffer;
    // With no current buffer, or an index outside it, the caller's two values stay as they were.
    if (buffer == nullptr || ! juce::isPositiveAndBelow (SampleIndex, (int64_t) buffer->getNumSamples()))
        return;

    const int channel = core.InputFirstChannels[jack];
    const int index = (int) SampleIndex;
    // Full scale becomes 5.0, so a sample of 0.5 reads as 2.5. SetOutputJackValue applies the
    // inverse factor, 0.2.
    const auto levelOf = [&] (int c) { return (double) buffer->getSample (c, index) * 5.0; };

    // A mono jack gives the same level to both sides.
    if (core.InputChannelCounts[jack] == 1)
    {
        const double level = channel < buffer->getNumChannels() ? levelOf (channel) : 0.0;
        if (left != nullptr)  *left = level;
        if (right != nullptr) *right = level;
        return;
    }

    if (left != nullptr && channel < buffer->getNumChannels())
        *left = levelOf (channel);
    if (right != nullptr && channel + 1 < buffer->getNumChannels())
        *right = levelOf (channel + 1);
}

void PSHost::SetOutputJackValue (int jack, double left, double right)
{
    auto& core = coreOf (Owner);
    if (! juce::isPositiveAndBelow (jack, ModuleInterface::NumJacks))
        return;

    const int numChannels = core.OutputChannelCounts[jack];
    const int channel = core.OutputFirstChannels[jack];
    if (numChannels == 0 || channel >= NumOutputChannels)
        return;

    // Below a factor of 2, or without both sets of filters, the values go on unfiltered.
    if (core.OversamplingFactor >= 2 && core.LeftFilters != nullptr && core.RightFilters != nullptr)
    {
        // The filters see every sub-sample; only the last call of an output sample writes.
        left = core.LeftFilters[jack].Process (left);
        right = core.RightFilters[jack].Process (right);
        if (core.HoldOutput || OutputHold)
            return;
    }

    auto* buffer = core.CurrentBuffer;
    // Tested after the filters, so they advance even when there is no sample to write.
    if (buffer == nullptr || ! juce::isPositiveAndBelow (SampleIndex, (int64_t) buffer->getNumSamples()))
        return;

    const int index = (int) SampleIndex;
    // Hosts may hand over fewer channels than the bus layout promises.
    const int channelsPresent = juce::jmin (NumOutputChannels, buffer->getNumChannels());
    if (channel >= channelsPresent)
        return;

    if (numChannels == 1)
    {
        // The average of both sides times 0.2: left 5.0 and right 2.5 give 0.75.
        buffer->setSample (channel, index, (float) ((left + right) * 0.1));
        return;
    }

    buffer->setSample (channel, index, (float) (left * 0.2));
    if (channel + 1 < channelsPresent)
        buffer->setSample (channel + 1, index, (float) (right * 0.2));
}

const PSMidiBuffer* PSHost::GetMidiInput()
{
    // The module gets the core's own buffer under another type, not a copy.
    return reinterpret_cast<const PSMidiBuffer*> (coreOf (Owner).SampleMidi);
}

void PSHost::SetInitialSize (int width, int height)
{
    auto& core = coreOf (Owner);
    if (core.Gui == nullptr)
        return;
    // The panel is resized on the message thread. From another thread the request is posted, and
    // this call returns before the size changes.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (auto* panel = core.Gui->FindContainer())
            panel->SetInitialSize (width, height, false);
        return;
    }
    // The editor may be destroyed before the posted call runs; the safe pointer is then null and
    // the request lapses.
    juce::Component::SafePointer<GuiManager> gui (core.Gui.get());
    juce::MessageManager::callAsync ([gui, width, height]
    {
        if (gui != nullptr)
            if (auto* panel = gui->FindContainer())
                panel->SetInitialSize (width, height, false);
    });
}

void PSHost::SendMidiOut (const PSMidiMessage* message)
{
    if (message == nullptr || message->length <= 0)
        return;

    // The length decides where the bytes are: up to the size of the inline array they sit in the
    // message itself, beyond it behind the pointer.
    const uint8_t* bytes = message->length <= (int32_t) sizeof (message->inlineBytes) ? message->inlineBytes
                                                                                       : message->bytes;
    if (bytes == nullptr)
        return;

    // addEvent copies the bytes, so the message need not outlive this call. SampleIndex places the
    // event within the block.
    asMidiBuffer (MidiOut).addEvent (bytes, message->length, (int) SampleIndex);
}

void PSHost::SetOversampling (int factor)
{
    if (auto* processor = coreOf (Owner).Processor)
        processor->SetModuleOversamplingFactor (factor);
}

//==============================================================================
void PSResources::Destroy()
{
    this->~PSResources();
    ::operator delete (this);
}

void PSResources::Reserved() {}

void PSResources::LogMessage (const char* text)
{
    LogText (TextFromModule (text));
}
