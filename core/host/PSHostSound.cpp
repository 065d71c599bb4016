// The host object's operations on sounds and sound views. Every sound operation also takes
// a sound view. A sound stopped for deletion but still waiting for the message thread
// counts as gone.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/host/ModuleText.h"
#include "core/logging/Log.h"
#include "controls/PSSoundView.h"
#include "controls/updates/TSUpdaters.h"

namespace
{
    // Pairs a looked-up control with typed access to it. The pointer from get() is drawn from the
    // hold stored here, so callers keep this object in a named local for as long as they use the
    // pointer.
    template <typename SoundClass>
    struct FoundSound
    {
        ControlHold control;
        SoundClass* get() const
        {
            // The cast of a null control is null too, so an unknown handle, a control of another
            // class and a retired sound all look the same to callers: no sound.
            auto* sound = dynamic_cast<SoundClass*> (control.get());
            return sound != nullptr && ! sound->IsRetired() ? sound : nullptr;
        }
    };

    // The default class serves the sound operations. The colour setters name PSSoundView instead,
    // so the handle of a plain sound gives them null and they do nothing.
    template <typename SoundClass = PSSound>
    FoundSound<SoundClass> FindSound (void* owner, int handle)
    {
        return { HostLookup::FindControl (owner, handle) };
    }

    // Each channel keeps its low eight bits and is not clamped: 255 stays 255, 256 becomes 0 and
    // -1 becomes 255.
    juce::Colour SoundViewColour (int red, int green, int blue, int alpha)
    {
        return juce::Colour ((juce::uint8) red, (juce::uint8) green, (juce::uint8) blue, (juce::uint8) alpha);
    }
}

int PSHost::CreateSound (ModuleControl* control)
{
    // A sound keeps the module's object but takes no names from it.
    auto* sound = new PSSound (static_cast<PSCore*> (Owner));
    // Null goes in where CreateSoundView passes the module's object; that object is attached on
    // the next line instead, once the sound has its handle.
    const int handle = AdoptControl (*sound, nullptr);
    sound->SetModuleControl (control);
    return handle;
}

bool PSHost::LoadSoundFromMemory (int handle, const void* data, int size)
{
    // This test comes first, so null data with size 0 leaves a loaded sound as it was, while real
    // data with size 0 reaches the unload below.
    if (data == nullptr || size < 0)
        return false;
    const auto found = FindSound (Owner, handle);
    auto* sound = found.get();
    if (sound == nullptr)
        return false;
    // No bytes is no sound: a module's way to empty one, not a damaged file.
    if (size == 0)
    {
        sound->Unload();
        return false;
    }
    // The size is above zero by now, so the cast cannot turn a negative number into a huge length.
    return sound->LoadFromMemory (data, (size_t) size);
}

bool PSHost::LoadSoundFromFile (int handle, const char* path)
{
    // The handle is looked up before the path is examined, so a bad path for an unknown handle is
    // neither logged nor acted on.
    const auto found = FindSound (Owner, handle);
    auto* sound = found.get();
    if (sound == nullptr)
        return false;

    const auto text = TextFromModule (path);
    // An empty text is not an absolute path either, so it also empties the sound. After this
    // refusal the sound never goes on holding what was loaded before.
    if (! juce::File::isAbsolutePath (text))
    {
        // Relative paths would depend on the host's working folder.
        sound->Unload();
        LogText ("Sound file \"" + text + "\" refused: not an absolute path");
        return false;
    }
    return sound->LoadFromFile (juce::File (text));
}

bool PSHost::LoadSoundFromResource (int handle, const char* name)
{
    // Both names declared in the condition live until the if statement ends, so the hold outlasts
    // the call made through the pointer. The one-line operations below rely on the same form.
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        return sound->LoadResource (TextFromModule (name));
    return false;
}

// Copies one or two float arrays into a two-channel buffer and hands that over. Every refusal in
// this method leaves the sound untouched, unlike a relative path in LoadSoundFromFile. Zero
// samples are not refused here: an empty buffer goes on to the sound.
bool PSHost::LoadSoundFromBuffer (int handle, const float* left, const float* right, int numSamples, int sampleRate)
{
    const auto found = FindSound (Owner, handle);
    auto* sound = found.get();
    if (sound == nullptr || left == nullptr || numSamples < 0)
        return false;
    // The limit is tested before any memory is asked for, so an absurd count costs only a log
    // line.
    if (numSamples > PSSound::MaxLength)
    {
        LogText ("Sound from float arrays refused: " + juce::String (numSamples) + " samples");
        return false;
    }

    juce::AudioBuffer<float> buffer;
    try
    {
        // Two channels of floats near the limit can be more than the memory left. The exception is
        // caught here so that the module gets a plain false.
        buffer.setSize (2, numSamples);
    }
    catch (const std::bad_alloc&)
    {
        LogText ("Sound from float arrays refused: no memory for " + juce::String (numSamples) + " samples");
        return false;
    }

    buffer.copyFrom (0, 0, left, numSamples);
    // A null right array means mono: the left samples fill both channels.
    buffer.copyFrom (1, 0, right != nullptr ? right : left, numSamples);
    return sound->LoadFromBuffer (std::move (buffer), sampleRate, PSSound::BufferReferenceRate);
}

const char* PSHost::GetSoundMetadata (int handle, const char* key)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
    {
        // The text is not copied for the module. The pointer leads into the string's own UTF-8
        // data and is good only while that string lives unchanged.
        const auto& value = sound->GetMetadata (TextFromModule (key));
        // An empty value is answered with null, so the module cannot tell it from a key without a
        // value or a handle without a sound.
        return value.isEmpty() ? nullptr : value.toRawUTF8();
    }
    return nullptr;
}

int PSHost::ReadSoundSamples (int handle, int numSamples, float* left, float* right)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        return sound->ReadSamples (numSamples, left, right);
    // Without a sound nothing is written to left or right, so the caller must go by the returned
    // count and not by the arrays.
    return 0;
}

int PSHost::GetSoundLength (int handle)
{
    // The length is narrowed to int for the module; 0 is also the answer when there is no sound.
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        return (int) sound->GetLength();
    return 0;
}

double PSHost::GetSoundSampleRate (int handle)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        return sound->GetSampleRate();
    // A rate of 0.0 stands for no sound, so code that divides by the rate has to test for it
    // first.
    return 0.0;
}

void PSHost::SetSoundResampling (int handle, bool on)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        sound->SetResampling (on);
}

bool PSHost::IsSoundStereo (int handle)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        return sound->IsStereo();
    return false;
}

int PSHost::GetSoundPosition (int handle)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        return (int) sound->GetPosition();
    return 0;
}

bool PSHost::SetSoundPosition (int handle, int position)
{
    // False covers a missing sound as well as a position the sound itself turned down.
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        return sound->SetPosition (position);
    return false;
}

bool PSHost::IsSoundLooping (int handle)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        return sound->IsLooping();
    return false;
}

void PSHost::SetSoundLooping (int handle, bool looping)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        sound->SetLooping (looping);
}

bool PSHost::IsSoundPlaying (int handle)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        return sound->IsPlaying();
    return false;
}

void PSHost::PlaySound (int handle, bool deleteWhenStopped)
{
    // With deleteWhenStopped the handle goes dead once the sound is retired: from then on
    // IsSoundPlaying gives false, GetSoundPosition gives 0 and another PlaySound does nothing.
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        sound->Play (deleteWhenStopped);
}

void PSHost::StopSound (int handle)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        sound->Stop();
}

void PSHost::SetSoundTargetSampleRate (int handle, double rate)
{
    if (const auto found = FindSound (Owner, handle); auto* sound = found.get())
        sound->SetTargetSampleRate (rate);
}

//==============================================================================
int PSHost::CreateSoundView (ModuleControl* control, bool interactive, int resolutionMs)
{
    return AdoptControl (*new PSSoundView (static_cast<PSCore*> (Owner), interactive, resolutionMs), control);
}

void PSHost::SetSoundViewColors (int handle, int playedRed, int playedGreen, int playedBlue,
                                 int waveformRed, int waveformGreen, int waveformBlue,
                                 int backgroundRed, int backgroundGreen, int backgroundBlue,
                                 int color4Red, int color4Green, int color4Blue)
{
    if (const auto found = FindSound<PSSoundView> (Owner, handle); auto* view = found.get())
    {
        // These four colours come without an alpha from the module, so they are made opaque; the
        // setters for one colour take the alpha as given.
        const auto played = SoundViewColour (playedRed, playedGreen, playedBlue, 255);
        const auto waveform = SoundViewColour (waveformRed, waveformGreen, waveformBlue, 255);
        const auto background = SoundViewColour (backgroundRed, backgroundGreen, backgroundBlue, 255);
        const auto fourth = SoundViewColour (color4Red, color4Green, color4Blue, 255);
        // All four colours travel in one step, so the view takes them together. They are captured
        // by value, so the step needs nothing from this call's stack if it runs after the call has
        // returned.
        HostLookup::InOrderOnMessageThread<PSSoundView> (*view, [=] (PSSoundView& v) { v.SetColors (played, waveform, background, fourth); });
    }
}

void PSHost::SetSoundViewPlayedColor (int handle, int red, int green, int blue, int alpha)
{
    if (const auto found = FindSound<PSSoundView> (Owner, handle); auto* view = found.get())
    {
        // The colour is built before the step is handed over, leaving one small value to capture
        // instead of four channel numbers.
        const auto colour = SoundViewColour (red, green, blue, alpha);
        HostLookup::InOrderOnMessageThread<PSSoundView> (*view, [colour] (PSSoundView& v) { v.SetPlayedColor (colour); });
    }
}

void PSHost::SetSoundViewWaveformColor (int handle, int red, int green, int blue, int alpha)
{
    if (const auto found = FindSound<PSSoundView> (Owner, handle); auto* view = found.get())
    {
        const auto colour = SoundViewColour (red, green, blue, alpha);
        HostLookup::InOrderOnMessageThread<PSSoundView> (*view, [colour] (PSSoundView& v) { v.SetWaveformColor (colour); });
    }
}

void PSHost::SetSoundViewBackgroundColor (int handle, int red, int green, int blue, int alpha)
{
    if (const auto found = FindSound<PSSoundView> (Owner, handle); auto* view = found.get())
    {
        const auto colour = SoundViewColour (red, green, blue, alpha);
        HostLookup::InOrderOnMessageThread<PSSoundView> (*view, [colour] (PSSoundView& v) { v.SetBackgroundColor (colour); });
    }
}

void PSHost::SetSoundViewColor4 (int handle, int red, int green, int blue, int alpha)
{
    if (const auto found = FindSound<PSSoundView> (Owner, handle); auto* view = found.get())
    {
        const auto colour = SoundViewColour (red, green, blue, alpha);
        HostLookup::InOrderOnMessageThread<PSSoundView> (*view, [colour] (PSSoundView& v) { v.SetFourthColor (colour); });
    }
}
