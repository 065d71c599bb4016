/*
 * Loads one audio sample, keeps it as a chain of reader, source and resampler, and hands it out
 * block by block. A load first empties the sound, then decodes and checks the data, builds a
 * complete chain and swaps it in. ReadSamples cuts a request to what is left, prepares the
 * resampler if needed and lets getNextAudioBlock fill the arrays and advance the played count, on
 * which positions rest. Play and Stop change the sound manager's list, and a timer notices when
 * the sound has left it.
 */
#include "controls/PSSound.h"
#include "controls/ControlHold.h"
#include "controls/MemoryPositionableSource.h"
#include "controls/PSSoundManager.h"
#include "controls/resources/ResourceManager.h"
#include "controls/updates/TSUpdaters.h"
#include "core/PSCore.h"
#include "core/logging/Log.h"
#include "editor/PSContainer.h"

namespace
{
    // Prepared at load so that reads of this common block size allocate nothing at all.
    constexpr int soundFirstBlockSize = 512;
    // Control call number of a deletion, shared with the host's delete operation.
    constexpr int soundDestroyCall = 38;
}

PSSound::PSSound (PSCore* owner, juce::Component* ownComponent)
    : PSComponent (owner, ownComponent)
{
}

PSSound::~PSSound()
{
    // No timer callback may run on a half-destroyed object. Virtual calls from here on reach
    // PSSound's own versions, since a derived part is already gone.
    stopTimer();
    Unload();
}

void PSSound::Destroy()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        ControlHold::EndHolds (*this);
        delete this;
        return;
    }

    // Timers and components belong to the message thread: from here the sound only stops
    // answering, and the update queue deletes it there (or the panel does, at its end).
    retired = true;
    // Dropped before queueing, so that SendControlEvent finds no control to call while the sound
    // waits. The queued call enters Destroy again, and there the first branch deletes it.
    SetModuleControl (nullptr);
    QueueUpdate (std::make_unique<TSControlCall> (this, soundDestroyCall, [] (PSComponent& c) { c.Destroy(); }));
}

//==============================================================================
bool PSSound::LoadResource (const juce::String& resourceName)
{
    const juce::ScopedLock sl (loadLock);
    // The old chain must go first because its reader may still stream from loadedBytes, which is
    // overwritten below. A refused load therefore leaves the sound empty, not with its former
    // content.
    Unload();

    auto* panel = GetContainer();
    auto* resources = ResourceManager::GetInstance();
    if (GetCore() == nullptr || GetCore()->Module == nullptr || panel == nullptr || resources == nullptr)
        return false;

    const auto id = panel->FindResourceID (resourceName, "audio");
    if (id.IsZero())
    {
        LogText ("Sound \"" + resourceName + "\" refused: no audio resource of that name");
        return false;
    }

    auto* resource = resources->FindResource (id, true);
    if (resource == nullptr)
    {
        LogText ("Sound \"" + resourceName + "\" refused: the resource store does not hold it");
        return false;
    }

    // Recorded as soon as the store has handed the resource out, so that a later failure gives it
    // back through Unload. PSSoundView also needs the id during CreateReaderFromStream, to choose
    // its thumbnail key.
    resourceId = id;
    holdsResource = true;
    loadDescription = "resource \"" + resourceName + "\"";
    // The stream below is told not to make a copy, so the reader works straight on loadedBytes.
    // These must stay unchanged for as long as the chain exists.
    loadedBytes.replaceAll (resource->GetData(), (size_t) resource->GetDataSize());

    if (CreateReaderFromStream (std::make_unique<juce::MemoryInputStream> (loadedBytes, false)) && CreateSources())
        return true;

    Unload();
    return false;
}

bool PSSound::LoadFromMemory (const void* data, size_t size)
{
    const juce::ScopedLock sl (loadLock);
    Unload();
    loadDescription = "block of " + juce::String ((juce::int64) size) + " bytes";
    loadedBytes.replaceAll (data, size);
    if (CreateReaderFromStream (std::make_unique<juce::MemoryInputStream> (loadedBytes, false)) && CreateSources())
        return true;

    Unload();
    return false;
}

bool PSSound::LoadFromFile (const juce::File& file)
{
    const juce::ScopedLock sl (loadLock);
    Unload();
    loadDescription = "file " + file.getFullPathName();
    if (! file.existsAsFile())
    {
        LogText ("Sound " + loadDescription + " refused: no such file");
        return false;
    }

    if (CreateReaderFromFile (file) && CreateSources())
        return true;

    Unload();
    return false;
}

// Needs no reader: the source is built directly on the samples, so GetMetadata finds nothing for
// such a sound. The checks come before the buffer is moved from, so a refusal leaves it with the
// caller.
bool PSSound::LoadFromBuffer (juce::AudioBuffer<float>&& buffer, int rate, int targetRate)
{
    const juce::ScopedLock sl (loadLock);
    Unload();

    const auto refuse = [&] (const juce::String& why)
    {
        LogText ("Sound from float arrays refused: " + why);
        return false;
    };
    if (rate <= 0 || targetRate <= 0)
        return refuse ("sample rate " + juce::String (rate));
    if (buffer.getNumSamples() < 1)
        return refuse ("no samples");
    if (buffer.getNumSamples() > MaxLength)
        return refuse (juce::String (buffer.getNumSamples()) + " samples");
    if (buffer.getNumChannels() < 1 || buffer.getNumChannels() > MaxChannels)
        return refuse (juce::String (buffer.getNumChannels()) + " channels");

    const int channels = buffer.getNumChannels();
    auto next = std::make_unique<Playback>();
    next->source = std::make_unique<MemoryPositionableSource> (std::move (buffer));
    next->resampler = std::make_unique<juce::ResamplingAudioSource> (next->source.get(), false, channels);
    // Source samples used per delivered sample: 24000 against 48000 gives 0.5, so 100 delivered
    // samples use up 50. Set before prepareToPlay, because the resampler sizes its buffers from
    // it.
    next->ratio = (double) rate / (double) targetRate;
    next->resampler->setResamplingRatio (next->ratio);
    next->resampler->prepareToPlay (soundFirstBlockSize, HostSampleRate());
    next->preparedBlockSize = soundFirstBlockSize;

    sourceRate = (double) rate;
    SwapPlayback (std::move (next));
    return true;
}

bool PSSound::CreateReaderFromStream (std::unique_ptr<juce::InputStream> stream)
{
    auto* manager = GetSoundManager();
    if (manager == nullptr || stream == nullptr)
        return false;
    return AcceptReader (manager->GetFormatManager().createReaderFor (std::move (stream)));
}

bool PSSound::CreateReaderFromFile (const juce::File& file)
{
    auto* manager = GetSoundManager();
    if (manager == nullptr)
        return false;
    return AcceptReader (manager->GetFormatManager().createReaderFor (file));
}

bool PSSound::AcceptReader (juce::AudioFormatReader* made)
{
    // Ownership is taken at once, so a refused reader is deleted on return. The rate test is a
    // negated range so that NaN, for which both comparisons are false, is refused too. The channel
    // limit also keeps the later cast to int within range.
    std::unique_ptr<juce::AudioFormatReader> reader (made);
    juce::String problem;
    if (reader == nullptr)
        problem = "no audio format reads it";
    else if (! (reader->sampleRate > 0.0 && reader->sampleRate <= MaxSampleRate))
        problem = "sample rate " + juce::String (reader->sampleRate);
    else if (reader->numChannels < 1 || reader->numChannels > (unsigned int) MaxChannels)
        problem = juce::String (reader->numChannels) + " channels";
    else if (reader->lengthInSamples < 1 || reader->lengthInSamples > MaxLength)
        problem = juce::String (reader->lengthInSamples) + " samples";

    if (problem.isNotEmpty())
    {
        LogText ("Sound " + loadDescription + " refused: " + problem);
        return false;
    }

    newReader = std::move (reader);
    return true;
}

bool PSSound::CreateSources()
{
    auto reader = std::move (newReader);
    if (reader == nullptr || GetCore() == nullptr || GetCore()->Host == nullptr)
        return false;

    const int channels = (int) reader->numChannels;
    auto next = std::make_unique<Playback>();
    // Source and resampler point to the stage below without owning it. Playback declares reader,
    // source and resampler in this order, so they are destroyed in reverse and none outlives what
    // it reads from.
    next->source = std::make_unique<juce::AudioFormatReaderSource> (reader.get(), false);
    next->resampler = std::make_unique<juce::ResamplingAudioSource> (next->source.get(), false, channels);
    next->ratio = reader->sampleRate / HostSampleRate();
    next->resampler->setResamplingRatio (next->ratio);
    next->resampler->prepareToPlay (soundFirstBlockSize, HostSampleRate());
    next->preparedBlockSize = soundFirstBlockSize;

    stereo = channels == 2;
    sourceRate = reader->sampleRate;
    next->reader = std::move (reader);
    SwapPlayback (std::move (next));
    return true;
}

void PSSound::Unload()
{
    if (IsPlaying())
    {
        // Stopped for the load or the destruction, not by the module: the sound stays.
        deleteWhenStopped = false;
        // With the flag cleared, Stop cannot reach Destroy, which would delete the object in the
        // middle of a load, or a second time from its own destructor.
        Stop();
    }

    SwapPlayback (nullptr);
    newReader.reset();

    if (holdsResource)
        if (auto* resources = ResourceManager::GetInstance())
            resources->ReleaseResource (resourceId);
    // Cleared so that the next Unload, such as the one at the end of a failed load, does not
    // release the same resource again.
    holdsResource = false;
    resourceId = {};
}

void PSSound::SwapPlayback (std::unique_ptr<Playback> next)
{
    {
        const juce::ScopedLock sl (playbackLock);
        std::swap (playback, next);
    }
    // The old chain goes here, outside the lock: no reader can be inside it any more.
}

//==============================================================================
int PSSound::ReadSamples (int numSamples, float* left, float* right)
{
    if (left == nullptr || numSamples <= 0)
        return 0;

    // The lock can be entered again by the same thread, and prepareToPlay and getNextAudioBlock
    // below rely on that. Holding it throughout keeps the chain from being swapped between the
    // length check and the read.
    const juce::ScopedTryLock sl (playbackLock);
    if (! sl.isLocked() || playback == nullptr)
        return 0;

    // With 100 samples left, a request for 512 delivers 100 and the next one 0. The caller must go
    // by the count, as the rest of its arrays is not written.
    const auto n = (int) juce::jmin ((juce::int64) numSamples, RemainingLocked());
    if (n <= 0)
        return 0;

    float* arrays[2] { left, right };
    juce::AudioBuffer<float> wrapped (arrays, right != nullptr ? 2 : 1, n);
    // Smaller blocks read from the buffers already there; only a larger one re-prepares,
    // which allocates and would also drop what the resampler holds.
    if (n > playback->preparedBlockSize)
        prepareToPlay (n, HostSampleRate());
    getNextAudioBlock (juce::AudioSourceChannelInfo (&wrapped, 0, n));
    return n;
}

void PSSound::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    const juce::ScopedLock sl (playbackLock);
    if (playback == nullptr || playback->resampler == nullptr || samplesPerBlockExpected == playback->preparedBlockSize)
        return;

    playback->resampler->prepareToPlay (samplesPerBlockExpected, sampleRate);
    playback->preparedBlockSize = samplesPerBlockExpected;
}

void PSSound::releaseResources()
{
    const juce::ScopedLock sl (playbackLock);
    if (playback == nullptr || playback->resampler == nullptr)
        return;

    playback->resampler->releaseResources();
    // Zero marks the resampler as unprepared: getNextAudioBlock then delivers nothing while
    // resampling, but ReadSamples sees a block larger than 0 and prepares again.
    playback->preparedBlockSize = 0;
}

void PSSound::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const juce::ScopedLock sl (playbackLock);
    if (playback == nullptr)
        return;

    auto& source = *playback->source;
    if (! resampling)
    {
        source.getNextAudioBlock (info);
        playback->played = (double) source.getNextReadPosition();
        return;
    }

    // A released resampler has no buffers: it must be prepared before it reads again.
    if (playback->resampler == nullptr || playback->preparedBlockSize <= 0)
        return;

    playback->resampler->getNextAudioBlock (info);
    // At ratio 0.5, 512 delivered samples add 256. A looping sound of length 1000 wraps from 990
    // plus 20 to 10; one that does not loop is held at its length.
    playback->played += info.numSamples * playback->ratio;
    const auto length = (double) source.getTotalLength();
    if (source.isLooping() && length > 0.0)
        playback->played = std::fmod (playback->played, length);
    else
        playback->played = juce::jmin (playback->played, length);
}

//==============================================================================
juce::int64 PSSound::RemainingLocked() const
{
    // A looping source wraps by itself; it never runs out.
    if (playback->source->isLooping())
        return std::numeric_limits<juce::int64>::max();

    // Rounded down so that a block does not run past the end: 5 source samples left at ratio 2
    // allow 2 delivered samples.
    const auto left = juce::jmax (0.0, (double) playback->source->getTotalLength() - playback->played);
    return resampling ? (juce::int64) (left / playback->ratio) : (juce::int64) left;
}

juce::int64 PSSound::ToSoundSamples (double sourceSamples) const
{
    // Adding 0.5 rounds to the nearest sample: 5 source samples at ratio 2 are 2.5 and count as 3.
    return resampling ? (juce::int64) (sourceSamples / playback->ratio + 0.5) : (juce::int64) sourceSamples;
}

juce::int64 PSSound::GetLength() const
{
    const juce::ScopedLock sl (playbackLock);
    return playback != nullptr ? ToSoundSamples ((double) playback->source->getTotalLength()) : 0;
}

juce::int64 PSSound::GetPosition() const
{
    const juce::ScopedLock sl (playbackLock);
    return playback != nullptr ? ToSoundSamples (playback->played) : 0;
}

double PSSound::GetPositionFraction() const
{
    const juce::ScopedLock sl (playbackLock);
    if (playback == nullptr)
        return 0.0;
    // Both values come from the same chain under one lock and are rounded alike, so a fully played
    // sound gives exactly 1.
    const auto length = ToSoundSamples ((double) playback->source->getTotalLength());
    return length > 0 ? (double) ToSoundSamples (playback->played) / (double) length : 0.0;
}

bool PSSound::SetPosition (juce::int64 position)
{
    const juce::ScopedLock sl (playbackLock);
    if (playback == nullptr || position < 0)
        return false;

    // Position 1000 at ratio 0.5 is source sample 500. A place at or past the end is refused and
    // the old one stays.
    const auto sourcePosition = resampling ? (juce::int64) ((double) position * playback->ratio) : position;
    if (sourcePosition >= playback->source->getTotalLength())
        return false;

    playback->source->setNextReadPosition (sourcePosition);
    playback->played = (double) sourcePosition;
    // What the resampler read ahead belongs to the old place.
    playback->resampler->flushBuffers();
    return true;
}

void PSSound::SetLooping (bool looping)
{
    const juce::ScopedLock sl (playbackLock);
    if (playback != nullptr)
        playback->source->setLooping (looping);
}

bool PSSound::IsLooping() const
{
    const juce::ScopedLock sl (playbackLock);
    return playback != nullptr && playback->source->isLooping();
}

bool PSSound::IsLoaded() const
{
    const juce::ScopedLock sl (playbackLock);
    return playback != nullptr;
}

double PSSound::GetSampleRate() const
{
    return resampling ? HostSampleRate() : sourceRate.load();
}

double PSSound::GetResamplingRatio() const
{
    const juce::ScopedLock sl (playbackLock);
    return playback != nullptr ? playback->ratio : 1.0;
}

void PSSound::SetTargetSampleRate (double rate)
{
    // The stored source rate serves every kind of sound, with or without a reader.
    if (! (rate > 0.0) || ! std::isfinite (rate))
        return;

    const juce::ScopedLock sl (playbackLock);
    if (playback == nullptr)
        return;

    // A source rate of 48000 and a rate of 24000 give 2. Equal rates give exactly 1, which turns
    // resampling off, so positions and lengths then count source samples.
    playback->ratio = sourceRate / rate;
    playback->resampler->setResamplingRatio (playback->ratio);
    resampling = playback->ratio != 1.0;
}

const juce::String& PSSound::GetMetadata (const juce::String& key)
{
    static const juce::String none;
    const juce::ScopedLock sl (playbackLock);
    if (playback == nullptr || playback->reader == nullptr)
        return none;

    const auto& values = playback->reader->metadataValues;
    if (! values.containsKey (key))
        return none;

    const auto value = values[key];
    if (value.isEmpty())
        return none;
    // The caller gets a reference, so the value is copied to a member that outlives both the lock
    // and the chain.
    metadataText = value;
    return metadataText;
}

//==============================================================================
bool PSSound::IsPlaying() const
{
    auto* manager = GetSoundManager();
    return manager != nullptr && manager->IsPlaying (*this);
}

void PSSound::Play (bool deleteAfterStop)
{
    auto* manager = GetSoundManager();
    if (manager == nullptr || ! IsLoaded())
        return;

    // Set before the sound joins the list, so a Stop from another thread finds it in place.
    // Playing again adds no second entry but replaces this flag and announces the start once more.
    deleteWhenStopped = deleteAfterStop;
    manager->AddPlaying (*this);
    startTimer (40);
    sendActionMessage ("sound_played");
    SendControlEvent (ControlEvent::SoundPlayed);
}

void PSSound::Stop()
{
    auto* manager = GetSoundManager();
    const bool wasPlaying = manager != nullptr && manager->RemovePlaying (*this);
    stopTimer();
    ReportStopped();

    // The flag counts only when this call took the sound off the list, and exchange lets just one
    // caller act on it. Destroy may delete the object, so nothing may follow it.
    if (wasPlaying && deleteWhenStopped.exchange (false))
        Destroy();
}

void PSSound::timerCallback()
{
    // Catches a sound that left the list without Stop, which ends the timer and reports by itself.
    if (IsPlaying())
        return;
    stopTimer();
    ReportStopped();
}

void PSSound::ReportStopped()
{
    sendActionMessage ("sound_stopped");
    SendControlEvent (ControlEvent::SoundStopped);
}

void PSSound::SendControlEvent (int event)
{
    if (auto* control = GetModuleControl())
        control->HandleEvent (event, 0.0, 0, 0, 0, nullptr);
}

PSSoundManager* PSSound::GetSoundManager() const
{
    return GetCore() != nullptr ? GetCore()->SoundManager.get() : nullptr;
}

double PSSound::HostSampleRate() const
{
    auto* owner = GetCore();
    // Without a host, or with a rate not above 0, 48000 is used, so no ratio is divided by zero.
    return owner != nullptr && owner->Host != nullptr && owner->Host->SampleRate > 0.0 ? owner->Host->SampleRate : 48000.0;
}
