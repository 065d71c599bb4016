/*
 * A sound that draws its waveform, colours the part already played and lets a click move the
 * position. A successful load hands a job to the message thread, which builds the thumbnail from a
 * second reader with a cache key, or from a copy of the samples. The timer repaints while the
 * thumbnail loads or the sound plays, then stops and reports an end that Stop has not reported.
 * Decoding, reading and positions come from PSSound.
 */
#include "controls/PSSoundView.h"
#include "controls/PSSoundManager.h"
#include "controls/ThumbnailCacheFile.h"

namespace
{
    constexpr int soundViewLoadingPeriodMs = 80;
    constexpr juce::int64 soundViewKeyModulus = 2147483647;

    juce::int64 SoundViewKeyOfText (const juce::String& text)
    {
        // The cast to unsigned comes before the remainder and keeps keys from being negative: a
        // hash of -1 becomes 4294967295, which leaves 1. Keys lie between 0 and 2147483646.
        return (juce::int64) (juce::uint32) text.hashCode() % soundViewKeyModulus;
    }
}

PSSoundView::PSSoundView (PSCore* owner, bool isInteractive, int resolution)
    : PSSound (owner, this), interactive (isInteractive), resolutionMs (resolution)
{
    if (! interactive)
        setInterceptsMouseClicks (false, false);
}

PSSoundView::~PSSoundView()
{
    // The thumbnail's timer runs on the message thread; it must stop before the thumbnail goes.
    stopTimer();
    thumbnail.reset();
}

//==============================================================================
void PSSoundView::SetPlayedColor (juce::Colour colour)     { playedColor = colour; repaint(); }
void PSSoundView::SetWaveformColor (juce::Colour colour)   { waveformColor = colour; repaint(); }
void PSSoundView::SetBackgroundColor (juce::Colour colour) { backgroundColor = colour; repaint(); }
void PSSoundView::SetFourthColor (juce::Colour colour)     { fourthColor = colour; repaint(); }

void PSSoundView::SetColors (juce::Colour played, juce::Colour waveform, juce::Colour background, juce::Colour fourth)
{
    playedColor = played;
    waveformColor = waveform;
    backgroundColor = background;
    fourthColor = fourth;
    repaint();
}

//==============================================================================
juce::int64 PSSoundView::KeyForFile (const juce::File& file)
{
    return SoundViewKeyOfText (file.getFullPathName());
}

juce::int64 PSSoundView::KeyForResource (const ResourceId& id)
{
    return SoundViewKeyOfText (juce::String::toHexString (id.GetBytes(), ResourceId::NumBytes, 0));
}

juce::int64 PSSoundView::KeyForData (const void* data, size_t size)
{
    // Bytes without a name: two different sounds must not share one cached waveform.
    // FNV-1a over every byte.
    juce::uint64 hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ static_cast<const juce::uint8*> (data)[i]) * 1099511628211ull;
    // The remainder is taken on the unsigned value, so these keys have the same range as the text
    // keys.
    return (juce::int64) (hash % (juce::uint64) soundViewKeyModulus);
}

int PSSoundView::SamplesPerPoint (double sampleRate, juce::int64 length) const
{
    const auto wanted = juce::jmax (1, (int) (sampleRate * resolutionMs / 1000.0));
    // Long sounds get coarser points. At 44100 Hz and 10 ms a point covers 441 samples; if the
    // limit were 1001 points, a length of 1000000 would raise that to 1001 samples, or just under
    // 1000 points.
    const auto fewestForLength = (int) (length / (ThumbnailCacheFile::MaxThumbnailPoints - 1)) + 1;
    return juce::jmax (wanted, fewestForLength);
}

void PSSoundView::RunOnMessageThread (std::function<void (PSSoundView&)> job)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        job (*this);
        return;
    }

    // The view may be deleted before the job runs; the weak reference then yields null and the job
    // is dropped.
    juce::WeakReference<PSComponent> self (this);
    juce::MessageManager::callAsync ([self, job]
    {
        if (auto* view = dynamic_cast<PSSoundView*> (self.get()))
            job (*view);
    });
}

void PSSoundView::StartThumbnail (std::function<juce::AudioFormatReader*()> makeReader, juce::int64 key)
{
    RunOnMessageThread ([makeReader, key] (PSSoundView& view)
    {
        auto* manager = view.GetSoundManager();
        // Owned here until setReader takes it over, so an early return deletes it. The thumbnail
        // needs a reader of its own because the first one serves the playback chain.
        std::unique_ptr<juce::AudioFormatReader> reader (makeReader());
        if (manager == nullptr || reader == nullptr)
            return;

        view.thumbnail.reset();
        view.thumbnail = std::make_unique<juce::AudioThumbnail> (view.SamplesPerPoint (reader->sampleRate, reader->lengthInSamples),
                                                                 manager->GetFormatManager(), manager->GetThumbnailCache());
        view.thumbnail->setReader (reader.release(), key);
        view.startTimer (soundViewLoadingPeriodMs);
        view.repaint();
    });
}

bool PSSoundView::CreateReaderFromStream (std::unique_ptr<juce::InputStream> stream)
{
    if (! PSSound::CreateReaderFromStream (std::move (stream)))
        return false;

    auto* manager = GetSoundManager();
    const auto& id = GetResourceIdOfSound();
    const auto& loaded = GetLoadedBytes();
    // The id is settled by now: LoadResource has stored it, while for LoadFromMemory the preceding
    // Unload has cleared it, so the bytes supply the key.
    const auto key = id.IsZero() ? KeyForData (loaded.getData(), loaded.getSize()) : KeyForResource (id);
    auto bytes = std::make_shared<juce::MemoryBlock> (loaded);
    StartThumbnail ([manager, bytes]
    {
        return manager->GetFormatManager().createReaderFor (std::make_unique<juce::MemoryInputStream> (*bytes, false));
    }, key);
    return true;
}

bool PSSoundView::CreateReaderFromFile (const juce::File& file)
{
    if (! PSSound::CreateReaderFromFile (file))
        return false;

    auto* manager = GetSoundManager();
    StartThumbnail ([manager, file] { return manager->GetFormatManager().createReaderFor (file); }, KeyForFile (file));
    return true;
}

bool PSSoundView::LoadFromBuffer (juce::AudioBuffer<float>&& buffer, int rate, int targetRate)
{
    // The sound takes the samples over; the thumbnail gets its own copy.
    auto copy = std::make_shared<juce::AudioBuffer<float>> (buffer);
    if (! PSSound::LoadFromBuffer (std::move (buffer), rate, targetRate))
        return false;

    RunOnMessageThread ([copy, rate] (PSSoundView& view)
    {
        auto* manager = view.GetSoundManager();
        if (manager == nullptr)
            return;

        view.thumbnail.reset();
        view.thumbnail = std::make_unique<juce::AudioThumbnail> (view.SamplesPerPoint (rate, copy->getNumSamples()),
                                                                 manager->GetFormatManager(), manager->GetThumbnailCache());
        // The samples are all at hand, so one addBlock fills the thumbnail without a background
        // reader, and a single repaint shows it.
        view.thumbnail->reset (copy->getNumChannels(), rate, copy->getNumSamples());
        view.thumbnail->addBlock (0, *copy, 0, copy->getNumSamples());
        view.repaint();
    });
    return true;
}

//==============================================================================
void PSSoundView::Play (bool deleteAfterStop)
{
    wasPlaying = true;
    PSSound::Play (deleteAfterStop);
}

void PSSoundView::Stop()
{
    // Cleared first because the base class reports the stop itself; otherwise timerCallback would
    // report it a second time.
    wasPlaying = false;
    PSSound::Stop();
}

void PSSoundView::timerCallback()
{
    if (thumbnail == nullptr)
        return;

    // Replaces the base callback, as the timer must also run on while the thumbnail loads after
    // the sound has ended. The exchange below keeps the end from being reported twice.
    if (! IsPlaying() && thumbnail->isFullyLoaded())
    {
        repaint();
        stopTimer();
        if (wasPlaying.exchange (false))
            ReportStopped();
        return;
    }

    repaint();
}

void PSSoundView::paint (juce::Graphics& g)
{
    g.setColour (backgroundColor);
    g.fillRect (g.getClipBounds());
    // An emptied sound (a failed load, or no bytes) shows no waveform of what it held.
    if (thumbnail == nullptr || ! IsLoaded())
        return;

    const auto bounds = getLocalBounds();
    const double total = thumbnail->getTotalLength();
    const double fraction = GetPositionFraction();

    g.setColour (waveformColor);
    thumbnail->drawChannels (g, bounds, 0.0, total, 1.0f);

    // At a fraction of 0.25 and a width of 400, the first 100 pixels are drawn again in the played
    // colour; the clip region leaves the rest as it is.
    const int playedWidth = juce::roundToInt (fraction * getWidth());
    if (playedWidth > 0)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, 0, playedWidth, getHeight());
        g.setColour (playedColor);
        thumbnail->drawChannels (g, bounds, 0.0, total, 1.0f);
    }

    if (IsPlaying())
    {
        g.setColour (playedColor);
        g.drawRect (playedWidth, 0, 1, getHeight());
    }
}

void PSSoundView::mouseDown (const juce::MouseEvent& event)
{
    if (getWidth() <= 0)
        return;

    double fraction = event.position.x / (double) getWidth();
    if (fraction < StartZone)
        fraction = 0.0;
    // GetLength and SetPosition count in the same unit: a click at pixel 200 of 400 in a sound of
    // 96000 samples goes to 48000. SetPosition refuses a place at or past the end.
    SetPosition ((juce::int64) ((double) GetLength() * fraction));
    repaint();
}
