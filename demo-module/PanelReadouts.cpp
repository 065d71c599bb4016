/*
 * Carries what the audio thread measures to the panel's meters, lamp and counter. NoteOutput
 * leaves peaks, a clip flag and the voice count in atomics; Tick collects them on the message
 * thread and writes them to the host. Create must come before Tick, because it fills in the
 * control handles Tick writes to. The tuning goes the other way: its label stores the cents here,
 * and GetTuningCents reads them. Both threads work without a lock, so NoteOutput never waits for
 * the panel.
 */
#include "PanelReadouts.h"

#include <cmath>
#include <cstdio>

namespace
{
    const PanelPlace titlePlace { "title", "Title", nullptr, 20, 8, 220, 36 };
    const PanelPlace tuningPlace { "tuning", "Tuning", nullptr, 126, 362, 56, 20 };
    const PanelPlace gatePlace { "gate", "Gate", "GateLed", 712, 15, 20, 20 };
    // The lamp's and the button's captions belong to the instrument's page, not the backdrop,
    // so that they leave with the lamp and the button when another page shows.
    const PanelPlace gateCaptionPlace { "gateCaption", "Gate Caption", nullptr, 662, 13, 44, 24 };
    const PanelPlace panicCaptionPlace { "panicCaption", "Panic Caption", nullptr, 748, 13, 54, 24 };
    const PanelPlace panicPlace { "panic", "Panic", "PanicButton", 808, 13, 56, 24 };
    const PanelPlace needlePlaces[2] {
        { "outputNeedleLeft", "Output Left", "OutputNeedle", 780, 330, 46, 36 },
        { "outputNeedleRight", "Output Right", "OutputNeedle", 828, 330, 46, 36 },
    };
    const PanelPlace barPlaces[2] {
        { "outputBarLeft", "Output Left", "OutputBar", 784, 369, 8, 26 },
        { "outputBarRight", "Output Right", "OutputBar", 796, 369, 8, 26 },
    };
    const PanelPlace voicesPlace { "voices", "Voices", "VoiceCounter", 812, 369, 32, 26 };
    constexpr int voiceDigits = 2;

    constexpr const char* readoutFont = "DejaVu Sans Condensed Bold";

    // A label's ink in each of the panel's themes, as red, green and blue.
    struct ReadoutInk
    {
        const char* theme;
        int red, green, blue;
    };
    // The dark entry comes first because colourLabelForThemes also uses the first entry as the
    // label's plain text colour.
    constexpr ReadoutInk titleInks[] { { "Dark", 0xe2, 0xdd, 0xd3 }, { "Light", 0x23, 0x23, 0x26 } };
    constexpr ReadoutInk tuningInks[] { { "Dark", 0xf0, 0x91, 0x3a }, { "Light", 0xc9, 0x60, 0x0f } };
    constexpr int tuningFieldGrey = 0x14;

    // Every label gets the same grey background, and the alpha decides whether it is seen: the
    // title and captions pass 0 for none, the tuning field passes 0xc0.
    void colourLabelForThemes (PSHost& host, int handle, const ReadoutInk (&inks)[2], int backgroundAlpha)
    {
        for (const auto& ink : inks)
            host.SetLabelThemeColors (handle, ink.theme, ink.red, ink.green, ink.blue, 0xff,
                                      ink.red, ink.green, ink.blue, 0xff,
                                      tuningFieldGrey, tuningFieldGrey, tuningFieldGrey, backgroundAlpha,
                                      0, 0, 0, 0);
        host.SetLabelTextColor (handle, inks[0].red, inks[0].green, inks[0].blue, 0xff);
    }
}

PanelReadouts::PanelReadouts (PSHost& hostObject, std::atomic<bool>& panic) noexcept
    : host (hostObject), panicRequested (panic)
{
}

int PanelReadouts::create (int handle, const PanelPlace& place)
{
    if (place.skin != nullptr)
        host.SetSkin (handle, place.skin);
    host.SetPosition (handle, place.x, place.y);
    host.SetSize (handle, place.width, place.height);
    return handle;
}

void PanelReadouts::Create()
{
    createLabels();

    indicators.push_back (std::make_unique<PanelIndicator> (gatePlace));
    gateHandle = create (host.CreateLED (indicators.back().get()), gatePlace);
    for (int channel = 0; channel < 2; ++channel)
    {
        indicators.push_back (std::make_unique<PanelIndicator> (needlePlaces[channel]));
        needleHandles[channel] = create (host.CreateAnalogVUMeter (indicators.back().get()), needlePlaces[channel]);
        indicators.push_back (std::make_unique<PanelIndicator> (barPlaces[channel]));
        barHandles[channel] = create (host.CreateVUMeter (indicators.back().get()), barPlaces[channel]);
    }
    indicators.push_back (std::make_unique<PanelIndicator> (voicesPlace));
    voicesHandle = create (host.CreateDigitalCounter (indicators.back().get(), voiceDigits), voicesPlace);

    // The button shares the panic flag given to the constructor, so a press reaches the flag's
    // reader without passing through this class. Its handle is not kept, as nothing here changes
    // the button later.
    panicButton = std::make_unique<PanelPanicButton> (panicPlace, panicRequested);
    create (host.CreateButton (panicButton.get()), panicPlace);
}

void PanelReadouts::createLabels()
{
    indicators.push_back (std::make_unique<PanelIndicator> (titlePlace));
    const int title = create (host.CreateLabel (indicators.back().get(), "ZENTHA | DEMO SYNTH"), titlePlace);
    host.SetLabelFont (title, readoutFont, 19, true, false);
    host.SetLabelJustification (title, 33);   // left, vertically centred
    colourLabelForThemes (host, title, titleInks, 0);

    for (const auto* caption : { &gateCaptionPlace, &panicCaptionPlace })
    {
        indicators.push_back (std::make_unique<PanelIndicator> (*caption));
        const int label = create (host.CreateLabel (indicators.back().get(), caption == &gateCaptionPlace ? "GATE" : "PANIC"), *caption);
        host.SetLabelFont (label, readoutFont, 12, true, false);
        host.SetLabelJustification (label, 34);   // right, vertically centred
        colourLabelForThemes (host, label, titleInks, 0);
    }

    // The label writes straight into tuningCents, so an edit needs no further step to reach
    // GetTuningCents.
    tuningLabel = std::make_unique<PanelTuningLabel> (tuningPlace, tuningCents);
    // The text matches the starting value of tuningCents, which is why tuningShown can begin as
    // true.
    tuningHandle = create (host.CreateLabel (tuningLabel.get(), "0"), tuningPlace);
    host.SetLabelFont (tuningHandle, readoutFont, 13, true, false);
    host.SetLabelJustification (tuningHandle, 36);   // centred
    host.SetLabelNumeric (tuningHandle, true);
    // TextEdited clamps to the same limit, so the range the field offers and the tuning that is
    // kept agree.
    host.SetLabelNumberRange (tuningHandle, -PanelTuningLabel::LimitCents, PanelTuningLabel::LimitCents);
    host.SetLabelNumberStep (tuningHandle, 1);
    host.SetLabelWheelStepping (tuningHandle, true);
    host.SetLabelEditable (tuningHandle, false, true);
    colourLabelForThemes (host, tuningHandle, tuningInks, 0xc0);
    host.SetLabelBackgroundColor (tuningHandle, tuningFieldGrey, tuningFieldGrey, tuningFieldGrey, 0xc0);
}

// Maps decibels linearly onto the meter. A peak of 0.5 is about -6 dB, giving 1 - 6/48 = 0.875; a
// peak of 1 gives 1, and anything at or below -48 dB gives 0.
double PanelReadouts::MeterLevel (double peak) noexcept
{
    // Written as a negation so that NaN, as well as zero and below, ends here and never reaches
    // the logarithm.
    if (! (peak > 0.0))
        return 0.0;
    const double level = 1.0 - 20.0 * std::log10 (peak) / MeterFloorDb;
    return level < 0.0 ? 0.0 : (level > 1.0 ? 1.0 : level);
}

// Keeps the highest absolute sample of each channel until Tick takes it. Comparing and storing are
// two separate steps, which is enough because one thread raises the peaks. If Tick empties a peak
// in between, the sample stored afterwards simply counts towards the next tick.
void PanelReadouts::NoteOutput (double left, double right, int voices, bool limiting) noexcept
{
    const double levels[2] { std::fabs (left), std::fabs (right) };
    for (int channel = 0; channel < 2; ++channel)
        if ((float) levels[channel] > peaks[channel].load (std::memory_order_relaxed))
            peaks[channel].store ((float) levels[channel], std::memory_order_relaxed);
    // Exactly 1.0 is still within range; a sample must exceed it, or the limiter must be at work,
    // to count as a clip.
    if (limiting || levels[0] > ClipLevel || levels[1] > ClipLevel)
        clipped.store (true, std::memory_order_relaxed);
    soundingVoices.store (voices, std::memory_order_relaxed);
}

void PanelReadouts::Tick()
{
    for (int channel = 0; channel < 2; ++channel)
    {
        // Reading and resetting in one step starts the next tick's peak from zero and loses no
        // sample between the two. With no audio coming in, the meters drop to nothing at the next
        // tick.
        const double level = MeterLevel (peaks[channel].exchange (0.0f));
        host.SetValue (barHandles[channel], level, false);
        host.SetValue (needleHandles[channel], level, false);
    }

    const int voices = soundingVoices.load();
    // The shown count starts at -1, so the first tick writes the counter even when no voice
    // sounds.
    if (voices != shownVoices)
    {
        host.SetValue (voicesHandle, voices, false);
        shownVoices = voices;
    }
    showGate (voices);

    // The flag is set before the cents are read. A ShowTuningAgain call that comes while the text
    // is being written clears it again, and the next tick repeats the work; setting it afterwards
    // would lose that request.
    if (! tuningShown.exchange (true))
    {
        char text[16];
        std::snprintf (text, sizeof (text), "%d", tuningCents.load());
        host.SetLabelText (tuningHandle, text);
    }
}

// A clip starts the lamp blinking and each further one keeps it blinking; some ticks after
// the last one it goes back to showing whether a note sounds.
void PanelReadouts::showGate (int voices)
{
    if (clipped.exchange (false))
    {
        // The host is told to blink only when no blink is running; a further clip just refills the
        // count.
        if (blinkTicksLeft == 0)
            host.BlinkLED (gateHandle, ClipBlinkPeriodMs, ClipBlinkPeriodMs / 2);
        blinkTicksLeft = ClipBlinkTicks;
        return;
    }
    // Counts ticks without a clip. After a single clip the count is 15, so the fifteenth quiet
    // tick stops the blinking and, in the same call, goes on to write the steady state.
    if (blinkTicksLeft > 0 && --blinkTicksLeft == 0)
    {
        host.StopLEDBlink (gateHandle);
        gateLit = ! (voices > 0);   // forces the value below to be written
    }
    // While the lamp blinks, notes starting or ending write nothing to it.
    if (blinkTicksLeft == 0 && gateLit != (voices > 0))
    {
        gateLit = voices > 0;
        host.SetValue (gateHandle, gateLit ? 1.0 : 0.0, false);
    }
}
