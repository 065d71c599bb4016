/*
 * Plays a click and an optional user sample from the host's sound slots and mixes them for the
 * audio thread. CreateControls makes the handles that LoadClick and LoadSample fill, so it has to
 * run first. TriggerNote rewinds the streams, then NextValue pulls one value at a time through
 * Stream::Next, which fetches blocks from the host. Stream state changes on the message thread are
 * made under the audio lock, while atomic flags carry starts and ends of the sample to TimerTick,
 * which updates the view.
 */
#include "DemoSoundLayer.h"

#include <cstring>

namespace
{
    // The panel's colours: accent for the played part, dim ink for the waveform, the well.
    constexpr int viewPlayed[] { 0xf0, 0x91, 0x3a };
    constexpr int viewWaveform[] { 0x8f, 0x8a, 0x82 };
    constexpr int viewBackground[] { 0x14, 0x15, 0x17 };

    const PanelPlace hintPlace { "sampleHint", "Sample Hint", nullptr, DemoSoundLayer::ViewX, DemoSoundLayer::ViewY,
                                 DemoSoundLayer::ViewWidth, DemoSoundLayer::ViewHeight };
}

DemoSoundLayer::DemoSoundLayer (PSHost& hostObject) : host (hostObject), hintControl (hintPlace)
{
    std::strncpy (viewControl.name, "sampleView", sizeof (viewControl.name) - 1);
    std::strncpy (viewControl.displayName, "Sample", sizeof (viewControl.displayName) - 1);
}

void DemoSoundLayer::CreateControls()
{
    click.handle = host.CreateSound (&clickControl);
    sample.handle = host.CreateSoundView (&viewControl, true, ViewResolutionMs);
    host.SetPosition (sample.handle, ViewX, ViewY);
    host.SetSize (sample.handle, ViewWidth, ViewHeight);
    host.SetSoundViewColors (sample.handle, viewPlayed[0], viewPlayed[1], viewPlayed[2],
                             viewWaveform[0], viewWaveform[1], viewWaveform[2],
                             viewBackground[0], viewBackground[1], viewBackground[2],
                             viewPlayed[0], viewPlayed[1], viewPlayed[2]);

    // Over the empty view; the view keeps its dark well in both themes, so one ink serves.
    hint = host.CreateLabel (&hintControl, HintText);
    host.SetPosition (hint, hintPlace.x, hintPlace.y);
    host.SetSize (hint, hintPlace.width, hintPlace.height);
    host.SetLabelFont (hint, "DejaVu Sans Condensed Bold", 10, true, false);
    host.SetLabelJustification (hint, 36);   // centred
    host.SetLabelTextColor (hint, viewWaveform[0], viewWaveform[1], viewWaveform[2], 0xff);
    host.SetLabelBackgroundColor (hint, 0, 0, 0, 0);
}

void DemoSoundLayer::LoadClick()
{
    const bool loaded = host.LoadSoundFromResource (click.handle, ClickResourceName);
    host.LockAudio();
    click.stereo = loaded && host.IsSoundStereo (click.handle);
    // No positive rate equals zero, so the next NextValue call sets the target rates again for the
    // newly loaded sound.
    ratesFor = 0.0;
    host.UnlockAudio();
}

bool DemoSoundLayer::LoadSample (const std::string& path)
{
    // The host keeps the sound safe while it loads; only the stream's state waits for the
    // audio thread to be between blocks.
    bool loaded = false;
    if (path.empty())
        host.LoadSoundFromMemory (sample.handle, "", 0);   // no bytes: the host empties the sound
    else
        loaded = host.LoadSoundFromFile (sample.handle, path.c_str());

    host.LockAudio();
    // Drops whatever the old sample still had buffered; the new one stays silent until the next
    // note restarts it.
    sample.running = false;
    sample.stereo = loaded && host.IsSoundStereo (sample.handle);
    sampleLoaded = loaded;
    ratesFor = 0.0;
    host.UnlockAudio();
    if (path.empty() || loaded)
        host.SetVisible (hint, ! loaded);
    // Clearing counts as success although nothing was loaded, so the caller can record it like any
    // other change.
    return loaded || path.empty();
}

void DemoSoundLayer::TriggerNote() noexcept
{
    click.Restart (host);
    if (sampleLoaded)
    {
        sample.Restart (host);
        sampleStarted = true;
    }
}

double DemoSoundLayer::NextValue (double hostRate, double volume) noexcept
{
    if (hostRate != ratesFor)
        FollowRate (hostRate);

    // With a volume of 0.5, a full-scale click value adds 1.0 * 0.2 * 0.5 = 0.1. The sample below
    // is scaled by its own gain only.
    double value = click.Next (host) * ClickGain * volume;
    if (sample.running)
    {
        value += sample.Next (host) * SampleGain;
        // Next clears running when the host has no more frames, so this reports the end once per
        // playthrough.
        if (! sample.running)
            sampleEnded = true;
    }
    return value;
}

void DemoSoundLayer::TimerTick()
{
    // One action per tick: a sample that starts and ends between two ticks is shown as playing
    // first and stopped on the following tick.
    if (sampleStarted.exchange (false))
        host.PlaySound (sample.handle, false);
    else if (sampleEnded.exchange (false))
        host.StopSound (sample.handle);
}

void DemoSoundLayer::FollowRate (double hostRate) noexcept
{
    ratesFor = hostRate;
    // Written this way round so that NaN is turned away along with zero and negative rates.
    if (! (hostRate > 0.0))
        return;
    host.SetSoundTargetSampleRate (click.handle, hostRate);
    host.SetSoundTargetSampleRate (sample.handle, hostRate);
}

//==============================================================================
void DemoSoundLayer::Stream::Restart (PSHost& hostObject) noexcept
{
    running = hostObject.SetSoundPosition (handle, 0);
    // Equal counters make Next fetch a fresh block at once instead of playing leftovers from the
    // old position.
    count = next = 0;
}

double DemoSoundLayer::Stream::Next (PSHost& hostObject) noexcept
{
    if (! running)
        return 0.0;

    if (next == count)
    {
        count = hostObject.ReadSoundSamples (handle, BlockSize, left, right);
        next = 0;
        // A short block is played to its last frame; only an empty or failed read ends the stream.
        if (count <= 0)
        {
            running = false;
            return 0.0;
        }
    }

    // Halving the sum keeps two full-scale channels within full scale: 0.8 and 0.4 give 0.6.
    const double value = stereo ? 0.5 * (left[next] + right[next]) : left[next];
    ++next;
    return value;
}
