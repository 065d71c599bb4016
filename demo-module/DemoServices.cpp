/*
 * Turns menu choices, dropped files, dialog answers and undo steps into changes of the oscillator
 * waveforms, the layered sample, the sound's name and the glow. ShowMenu passes the picked item to
 * OnMenuItem, while the name prompt and the reset question are answered later through HandleEvent,
 * matched by tag. Edits go through SetWaveform and LoadSampleFile, which record undo steps under
 * ids that ApplyUndoState recognises. The glow crosses threads through the atomic outputPeak,
 * which NoteOutput writes and TimerTick reads. SetControls has to supply the knob handles before
 * the menu or the glow can use them.
 */
#include "DemoServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    constexpr const char* sampleUndoId = "sample";
    constexpr const char* resetTag = "reset";
    constexpr const char* nameTag = "name";
    constexpr int informationIcon = 3;

    // Room the shell fills with a chosen path.
    constexpr size_t pathRoom = 2047;

    int WaveformIndex (int oscillator) noexcept
    {
        return ParameterState::IndexOf (oscillator == 1 ? &SynthParameters::osc1Waveform : &SynthParameters::osc2Waveform);
    }

    // ApplyUndoState compares incoming ids with these same strings, so both directions must go
    // through this function.
    const char* WaveformUndoId (int oscillator) noexcept
    {
        return oscillator == 1 ? "osc1-waveform" : "osc2-waveform";
    }

    // "/home/a/kick.wav" gives "/home/a"; a bare "kick.wav" and a file directly under the root
    // both give an empty string.
    std::string FolderOf (const std::string& path)
    {
        const auto slash = path.find_last_of ('/');
        return slash == std::string::npos ? std::string() : path.substr (0, slash);
    }
}

DemoServices::DemoServices (PSHost& hostObject, SharedParameters& sharedParameters, DemoSoundLayer& soundLayer,
                            std::function<void()> reset)
    : host (hostObject), parameters (sharedParameters), resetSound (std::move (reset)), sounds (soundLayer)
{
}

void DemoServices::SetControls (int menuKnobHandle, int glowKnobHandle) noexcept
{
    menuKnob = menuKnobHandle;
    glowKnob = glowKnobHandle;
}

void DemoServices::Start()
{
    host.AddStringToList (".wav");
    ReadGlowChoice();
    host.StartTimer (GuiTimerId, GuiTimerIntervalMs);
}

void DemoServices::Stop()
{
    host.StopTimer (GuiTimerId);
}

//==============================================================================
void DemoServices::ShowMenu()
{
    const auto waveTick = [this] (int oscillator, Waveform waveform)
    {
        return (int) parameters.Get (WaveformIndex (oscillator)) == (int) waveform ? "{ticked}" : "";
    };

    // Indexed by MenuItem, so an item's place in the list is also the number OnMenuItem switches
    // on. A new enum value needs its text here, or it shows up as an empty entry.
    std::vector<std::string> texts (NumMenuItems);
    texts[Osc1Saw] = std::string ("{{Oscillator 1}}Saw") + waveTick (1, Waveform::Saw);
    texts[Osc1Square] = std::string ("{{Oscillator 1}}Square") + waveTick (1, Waveform::Square);
    texts[Osc2Saw] = std::string ("{{Oscillator 2}}Saw") + waveTick (2, Waveform::Saw);
    texts[Osc2Square] = std::string ("{{Oscillator 2}}Square") + waveTick (2, Waveform::Square);
    texts[Separator1] = "{sep}";
    texts[LoadSample] = "Load Sample...";
    texts[ClearSample] = ! samplePath.empty() ? "Clear Sample" : "Clear Sample{disabled}";
    texts[NameSound] = "Name This Sound...";
    texts[ResetSound] = "Reset Sound...";
    texts[Separator2] = "{sep}";
    texts[GlowWithOutput] = glowOn ? "Glow With Output{ticked}" : "Glow With Output";

    // These pointers look into texts, so texts must be complete before this loop and stay
    // unchanged until the menu call returns.
    std::vector<const char*> items;
    for (const auto& text : texts)
        items.push_back (text.c_str());

    OnMenuItem (host.ShowPopupMenu (items.data(), (int) items.size(), -1, menuKnob));
}

void DemoServices::OnMenuItem (int item)
{
    switch (item)
    {
        case Osc1Saw:     SetWaveform (1, (int) Waveform::Saw, true); break;
        case Osc1Square:  SetWaveform (1, (int) Waveform::Square, true); break;
        case Osc2Saw:     SetWaveform (2, (int) Waveform::Saw, true); break;
        case Osc2Square:  SetWaveform (2, (int) Waveform::Square, true); break;

        case LoadSample:
        {
            // One extra zeroed byte keeps the text terminated, and a missing property or a
            // negative size still leaves a valid empty string.
            std::vector<char> folder ((size_t) std::max (0, host.GetPropertyDataSize (SampleFolderPropertyName)) + 1, '\0');
            host.GetPropertyData (SampleFolderPropertyName, folder.data());

            char chosen[pathRoom] {};
            // The folder is remembered only after a file was chosen and also loaded, so a
            // cancelled or failed attempt keeps the earlier one.
            if (host.ChooseFileToOpen ("Load a Sample", folder.data(), "*.wav", chosen) && LoadSampleFile (chosen, true))
            {
                const auto chosenFolder = FolderOf (chosen);
                host.SetPropertyData (SampleFolderPropertyName, chosenFolder.c_str(), (int) chosenFolder.size() + 1);
            }
            break;
        }

        case ClearSample:
            LoadSampleFile ({}, true);
            break;

        case NameSound:
            // The answer arrives as a TextEntered event carrying this tag; nothing is renamed
            // here.
            host.AskText (nameTag, informationIcon, "Name This Sound", "A name for this sound:", soundName.c_str());
            break;

        case ResetSound:
            host.AskQuestion (resetTag, "Reset Sound", "Put every knob back to its default?");
            break;

        case GlowWithOutput:
            SetGlowChoice (! glowOn);
            break;

        default:
            break;
    }
}

bool DemoServices::HandleEvent (int event, double value, const void* data)
{
    switch (event)
    {
        case FileDropped:
            if (data != nullptr)
                LoadSampleFile (static_cast<const char*> (data), true);
            return true;

        case QuestionAnswered:
            // Only a yes to our own question resets: the tag must match and the value be 1. The
            // last test matters because calling an empty std::function throws.
            if (data != nullptr && std::strcmp (static_cast<const char*> (data), resetTag) == 0 && value == 1.0 && resetSound)
                resetSound();
            return true;

        case PropertiesChanged:
            ReadGlowChoice();
            return true;

        case TextEntered:
            if (const auto* entry = static_cast<const TextEntryRecord*> (data);
                entry != nullptr && entry->tag != nullptr && std::strcmp (entry->tag, nameTag) == 0)
            {
                // A null text counts as an empty name, since a std::string must not be assigned
                // from a null pointer.
                soundName = entry->text != nullptr ? entry->text : "";
                const auto line = "Demo sound named \"" + soundName + "\"";
                host.Query (3, 0, 0, 0, 0, 0, 0, (void*) line.c_str(), 0, 0, nullptr);
            }
            return true;

        default:
            return false;
    }
}

void DemoServices::TimerTick (int timerId)
{
    if (timerId != GuiTimerId || glowKnob == 0)
        return;
    const double level = std::min (1.0, outputPeak.load());
    // A peak of 0.5 gives 0.55 + 0.225 = 0.775 opacity, silence 0.55 and full level 1. With the
    // glow off the knob is set to fully opaque on each tick, so switching it off needs no extra
    // step.
    host.SetAlpha (glowKnob, glowOn ? 0.55 + 0.45 * level : 1.0);
}

void DemoServices::ApplyUndoState (const char* actionId, double value, const void* data)
{
    if (actionId == nullptr)
        return;
    // Restoring passes false for withUndo; otherwise stepping back would itself record a new step.
    for (int oscillator : { 1, 2 })
        if (std::strcmp (actionId, WaveformUndoId (oscillator)) == 0)
            SetWaveform (oscillator, (int) value, false);
    if (std::strcmp (actionId, sampleUndoId) == 0)
        LoadSampleFile (data != nullptr ? static_cast<const char*> (data) : "", false);
}

//==============================================================================
void DemoServices::NoteOutput (double left, double right) noexcept
{
    // A peak that falls by half in about 30 ms at 48 kHz.
    const double level = std::max (std::abs (left), std::abs (right));
    // Separate load and store are enough because this method is the only writer. Relaxed order
    // will do, as the peak guards no other data.
    const double peak = outputPeak.load (std::memory_order_relaxed);
    outputPeak.store (std::max (level, peak * 0.99952), std::memory_order_relaxed);
}

void DemoServices::SetWaveform (int oscillator, int waveform, bool withUndo)
{
    const int index = WaveformIndex (oscillator);
    const double previous = parameters.Get (index);
    // Picking the waveform already in use changes nothing and leaves no empty undo step.
    if ((int) previous == waveform)
        return;
    parameters.Set (index, waveform);
    if (withUndo)
        host.AddUndoValue (WaveformUndoId (oscillator), "Change Waveform", previous, waveform);
}

bool DemoServices::LoadSampleFile (const std::string& path, bool withUndo)
{
    if (! sounds.LoadSample (path))
        return false;

    const auto previous = samplePath;
    samplePath = path;

    // Loading the same path again rereads the file without an undo step. Both sizes count the
    // terminating zero, so ApplyUndoState can read the stored path back as plain text.
    if (withUndo && previous != path)
        host.AddUndoData (sampleUndoId, path.empty() ? "Clear Sample" : "Load Sample",
                          previous.c_str(), (int) previous.size() + 1, path.c_str(), (int) path.size() + 1);
    return true;
}

void DemoServices::ReadGlowChoice()
{
    unsigned char choice = 0;
    // The size is checked first because choice has room for a single byte. A missing property, or
    // one of another size, means no glow.
    glowOn = host.GetPropertyDataSize (GlowPropertyName) == 1 && host.GetPropertyData (GlowPropertyName, &choice)
             && choice != 0;
}

void DemoServices::SetGlowChoice (bool on)
{
    glowOn = on;
    const unsigned char choice = on ? 1 : 0;
    host.SetPropertyData (GlowPropertyName, &choice, 1);
}
