// The demo instrument's use of the shell's services: its menu on the oscillator knob, a
// WAV sample it reads and layers over the synth (dropped or chosen, undone and redone), a
// name and a reset through the editor's dialogs, and a glow choice that every instance
// shares through the property store.
#include <juce_audio_formats/juce_audio_formats.h>
#include "controls/ControlContextMenu.h"
#include "controls/PSComponent.h"
#include "core/host/ModuleFileChooser.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "support/ModuleFixture.h"
#include "support/PlaybackSettings.h"
#include "support/WaitUntil.h"
#include "ZenthaTestPaths.h"

using namespace PlaybackSettings;

namespace
{
    constexpr int renderBlockSize = 256;

    // Presses keys in the menu once it is open, from inside its modal loop.
    struct MenuKeys : juce::Timer
    {
        explicit MenuKeys (std::vector<juce::KeyPress> keysToPress) : keys (std::move (keysToPress)) { startTimer (30); }
        void timerCallback() override
        {
            if (auto* menu = juce::Component::getCurrentlyModalComponent())
            {
                stopTimer();
                for (const auto& key : keys)
                    menu->keyPressed (key);
            }
        }
        std::vector<juce::KeyPress> keys;
    };

    const juce::KeyPress down (juce::KeyPress::downKey), up (juce::KeyPress::upKey), enter (juce::KeyPress::returnKey);

    // A mono 16-bit file holding one value.
    juce::File WriteConstantWav (const juce::File& file, float value, int frames)
    {
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 1, 16, {}, 0));
        juce::AudioBuffer<float> buffer (1, frames);
        for (int i = 0; i < frames; ++i)
            buffer.setSample (0, i, value);
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        return file;
    }
}

class DemoServicesTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        PropertiesFile().deleteFile();
        folder = juce::File::createTempFile ("demo-services");
        folder.createDirectory();
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        PropertiesFile().deleteFile();
        ModuleFixture::TearDown();
    }

    std::unique_ptr<PspluginAudioProcessor> MakeDemo()
    {
        auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH);
        processor->prepareToPlay (rate, renderBlockSize);
        return processor;
    }

    static PSComponent& Knob (PspluginAudioProcessor& processor, const char* name)
    {
        auto* knob = processor.GetCore()->Gui->GetContainer().FindComponentByName (name).get();
        EXPECT_NE (knob, nullptr) << name;
        return *knob;
    }

    // "Sound Menu..." in the oscillator knob's context menu opens the module's menu; the keys
    // choose in it.
    static void ChooseInMenu (PspluginAudioProcessor& processor, std::vector<juce::KeyPress> keys)
    {
        auto& knob = Knob (processor, "oscMix");
        ControlContextMenu menu (knob, false);
        const auto tree = menu.Build();
        juce::PopupMenu::MenuItemIterator first (tree);
        ASSERT_TRUE (first.next());
        EXPECT_EQ (first.getItem().text, "Sound Menu...");
        MenuKeys presser (std::move (keys));
        menu.Perform (first.getItem().itemID);
    }

    // The left channel of a middle-C note, 2048 samples.
    static juce::AudioBuffer<float> PlayNote (PspluginAudioProcessor& processor)
    {
        juce::AudioBuffer<float> out (1, 2048), block (2, renderBlockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        for (int start = 0; start < out.getNumSamples(); start += renderBlockSize)
        {
            block.clear();
            processor.processBlock (block, midi);
            midi.clear();
            out.copyFrom (0, start, block, 0, 0, renderBlockSize);
        }
        return out;
    }

    static float MaxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from, int to)
    {
        float most = 0.0f;
        for (int i = from; i < to; ++i)
            most = juce::jmax (most, std::abs (a.getSample (0, i) - b.getSample (0, i)));
        return most;
    }

    // Dropped on the editor, which hands files of the demo's registered type to it.
    static void Drop (PspluginAudioProcessor& processor, const juce::File& file)
    {
        processor.GetCore()->Gui->filesDropped ({ file.getFullPathName() }, 0, 0);
    }

    juce::File folder;
};

TEST_F (DemoServicesTest, ADroppedSampleIsLayeredOverEveryNoteAndItsLoadIsUndoneAndRedone)
{
    // 0.04 for 1000 frames: a note gains half of it, then nothing. Each case plays its
    // note on a fresh instance, so that only the sample tells them apart.
    const auto sample = WriteConstantWav (folder.getChildFile ("dc.wav"), 0.04f, 1000);
    const auto text = folder.getChildFile ("notes.wav");
    text.replaceWithText ("not audio");

    const auto playFresh = [&] (const std::function<void (PspluginAudioProcessor&, juce::UndoManager&)>& setUp)
    {
        auto demo = MakeDemo();
        setUp (*demo, demo->GetCore()->Gui->GetUndoManager());
        return PlayNote (*demo);
    };

    const auto plain = playFresh ([&] (PspluginAudioProcessor& demo, juce::UndoManager& undoManager)
    {
        EXPECT_TRUE (demo.GetCore()->Gui->ModuleFileExtensions.contains (".wav"));
        // Not a WAV file: nothing loaded, no undo step.
        Drop (demo, text);
        EXPECT_FALSE (undoManager.canUndo());
    });
    const auto layered = playFresh ([&] (PspluginAudioProcessor& demo, juce::UndoManager&) { Drop (demo, sample); });
    const auto undone = playFresh ([&] (PspluginAudioProcessor& demo, juce::UndoManager& undoManager)
    {
        Drop (demo, sample);
        EXPECT_TRUE (undoManager.undo());
    });
    const auto redone = playFresh ([&] (PspluginAudioProcessor& demo, juce::UndoManager& undoManager)
    {
        Drop (demo, sample);
        EXPECT_TRUE (undoManager.undo());
        EXPECT_TRUE (undoManager.redo());
    });

    for (int i : { 0, 10, 500, 999 })
        EXPECT_NEAR (layered.getSample (0, i) - plain.getSample (0, i), 0.02f, 1.0e-3f) << i;
    EXPECT_LT (MaxDifference (layered, plain, 1000, 2048), 1.0e-5f);
    EXPECT_LT (MaxDifference (undone, plain, 0, 2048), 1.0e-5f);
    EXPECT_LT (MaxDifference (redone, layered, 0, 2048), 1.0e-5f);
}

TEST_F (DemoServicesTest, TheMenuLoadsASampleThroughTheFileChooserAndRemembersItsFolder)
{
    auto demo = MakeDemo();
    const auto sample = WriteConstantWav (folder.getChildFile ("hit.wav"), 0.5f, 100);
    std::vector<ModuleFileChooser::Request> requests;
    const auto previous = ModuleFileChooser::SetRunner ([&] (const ModuleFileChooser::Request& request)
    {
        requests.push_back (request);
        return std::optional<juce::File> (sample);
    });

    // Oscillator 1, Oscillator 2, then "Load Sample...".
    ChooseInMenu (*demo, { down, down, down, enter });
    ChooseInMenu (*demo, { down, down, down, enter });
    ModuleFileChooser::SetRunner (previous);

    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].title, "Load a Sample");
    EXPECT_EQ (requests[0].patterns, "*.wav");
    EXPECT_EQ (requests[0].initialFileOrFolder, juce::File());
    EXPECT_EQ (requests[1].initialFileOrFolder, folder);

    const auto stored = demo->GetCore()->Gui->GetContainer().GetPluginProperty ("DemoSampleFolder");
    ASSERT_NE (stored.getBinaryData(), nullptr);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (stored.getBinaryData()->getData())), folder.getFullPathName());
    EXPECT_TRUE (demo->GetCore()->Gui->GetUndoManager().canUndo());
}

TEST_F (DemoServicesTest, TheGlowChoiceReachesEveryInstanceThroughTheSharedStore)
{
    auto first = MakeDemo();
    auto second = MakeDemo();
    auto& firstVolume = Knob (*first, "volume");
    auto& secondVolume = Knob (*second, "volume");
    const auto alphaOf = [] (PSComponent& knob) { return knob.GetComponent()->getAlpha(); };
    EXPECT_EQ (alphaOf (secondVolume), 1.0f);

    // The last item of the menu; in silence the glowing knob is dimmest.
    ChooseInMenu (*first, { up, enter });
    EXPECT_TRUE (WaitUntil ([&] { return std::abs (alphaOf (firstVolume) - 0.55f) < 0.01f; }));
    EXPECT_TRUE (WaitUntil ([&] { return std::abs (alphaOf (secondVolume) - 0.55f) < 0.01f; }));

    ChooseInMenu (*second, { up, enter });
    EXPECT_TRUE (WaitUntil ([&] { return alphaOf (firstVolume) == 1.0f; }));
    EXPECT_EQ (alphaOf (secondVolume), 1.0f);
}

TEST_F (DemoServicesTest, TheSoundIsNamedThroughATextPromptAndResetAfterAQuestion)
{
    auto demo = MakeDemo();
    auto& gui = *demo->GetCore()->Gui;

    // Oscillator 1, Oscillator 2, Load Sample, (Clear Sample is disabled), Name This Sound.
    ChooseInMenu (*demo, { down, down, down, down, enter });
    ASSERT_TRUE (gui.GetTextDialog().IsShowing());
    gui.GetTextDialog().GetTextField()->setText ("Warm Pad");
    gui.OnDialogResult ("ModuleText", SafeMsgDialog::okResult, "name");
    EXPECT_NE (log.Lines().indexOf ("Demo sound named \"Warm Pad\""), -1);

    auto& cutoff = Knob (*demo, "cutoff");
    const double defaultCutoff = cutoff.GetValue();
    demo->GetCore()->Host->SetValue (cutoff.GetHandle(), defaultCutoff * 2.0, false);
    ASSERT_NE (cutoff.GetValue(), defaultCutoff);

    // Reset Sound asks first; No leaves the knob, Yes resets it.
    ChooseInMenu (*demo, { down, down, down, down, down, enter });
    ASSERT_TRUE (gui.GetMessageDialog().IsShowing());
    gui.OnDialogResult ("ModuleQuestion", SafeMsgDialog::noResult, "reset");
    EXPECT_NE (cutoff.GetValue(), defaultCutoff);
    gui.OnDialogResult ("ModuleQuestion", SafeMsgDialog::yesResult, "reset");
    EXPECT_EQ (cutoff.GetValue(), defaultCutoff);
}

TEST_F (DemoServicesTest, DamagedWavFilesAreReadOnlyAsFarAsTheyGo)
{
    // A WAV file: the format chunk, then a data chunk that claims dataSize bytes.
    const auto wav = [] (int formatTag, int channels, int bits, juce::uint32 dataSize, int bytesPresent)
    {
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt (36 + bytesPresent);
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort ((short) formatTag);
        out.writeShort ((short) channels);
        out.writeInt (48000);
        out.writeInt (48000 * channels * bits / 8);
        out.writeShort ((short) (channels * bits / 8));
        out.writeShort ((short) bits);
        out.write ("data", 4);
        out.writeInt ((int) dataSize);
        for (int i = 0; i < bytesPresent; ++i)
            out.writeByte (1);
        return out.getMemoryBlock();
    };

    struct Case { const char* what; juce::MemoryBlock bytes; bool loads; };
    const Case cases[] = {
        // The shell refuses a sound whose header claims more samples than it plays.
        { "claims 4 GB, holds 8 bytes",   wav (1, 2, 16, 0xfffffff0u, 8), false },
        { "claims 2 MB, holds 8 bytes",   wav (1, 2, 16, 1u << 21, 8), true },
        { "24-bit mono",                  wav (1, 1, 24, 9, 9), true },
        { "float",                        wav (3, 1, 32, 8, 8), true },
        { "no channels",                  wav (1, 0, 16, 8, 8), false },
        // Read as JUCE's WAV reader reads them.
        { "12-bit samples",               wav (1, 1, 12, 8, 8), true },
        { "compressed",                   wav (2, 1, 16, 8, 8), false },
        { "cut inside the header",        juce::MemoryBlock ("RIFF\0\0\0\0WA", 10), false },
    };

    auto demo = MakeDemo();
    auto& undoManager = demo->GetCore()->Gui->GetUndoManager();
    int number = 0;
    for (const auto& c : cases)
    {
        undoManager.clearUndoHistory();
        const auto file = folder.getChildFile ("case" + juce::String (++number) + ".wav");
        file.replaceWithData (c.bytes.getData(), c.bytes.getSize());
        Drop (*demo, file);
        EXPECT_EQ (undoManager.canUndo(), c.loads) << c.what;
        // Whatever was read plays without harm.
        const auto out = PlayNote (*demo);
        EXPECT_TRUE (std::isfinite (out.getMagnitude (0, 0, out.getNumSamples()))) << c.what;
    }
}
