// The built VST3 bundle as a host sees it: loaded through JUCE's own VST3 hosting, never
// through our classes, so the wrapper, the bundle layout, the exported entry points and
// the module the plug-in loads on its own are all exercised together.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include "support/HostedPlayback.h"
#include "support/HostedPluginFixture.h"
#include "support/PlaybackSettings.h"
#include "support/WaitUntil.h"
#include "ZenthaTestPaths.h"

using namespace PlaybackSettings;
using namespace HostedPlayback;

namespace
{
    // Zentha.vst3/Contents/x86_64-linux/Zentha.so: the bundle is three folders up.
    juce::File BinaryFile()  { return juce::File (ZENTHA_VST3_BINARY_PATH); }
    juce::File BundleFolder() { return BinaryFile().getParentDirectory().getParentDirectory().getParentDirectory(); }

    // The state a hosted VST3 instance hands out is XML holding the component's own state
    // as base64; the component's state is the shell's value tree.
    juce::ValueTree ShellStateOf (const juce::MemoryBlock& hostedState)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (hostedState.getData(), (int) hostedState.getSize());
        if (xml == nullptr || ! xml->hasTagName ("VST3PluginState"))
            return {};
        const auto* component = xml->getChildByName ("IComponent");
        juce::MemoryBlock bytes;
        if (component == nullptr || ! bytes.fromBase64Encoding (component->getAllSubText()))
            return {};
        return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    }

    // The hosted state with the shell's value tree replaced; the rest stays as it was.
    juce::MemoryBlock WithShellState (const juce::MemoryBlock& hostedState, const juce::ValueTree& shellState)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostedState.getData(), (int) hostedState.getSize());
        juce::MemoryOutputStream bytes;
        shellState.writeToStream (bytes);
        auto* component = xml->getChildByName ("IComponent");
        component->deleteAllTextElements();
        component->addTextElement (bytes.getMemoryBlock().toBase64Encoding());

        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }

    // The demo module's saved settings: "ZDMS", version, count, then 16 little-endian doubles.
    constexpr size_t moduleStateSize = 8 + 16 * 8;

    // The demo module's knobs and then its faders, in the order of their parameter indexes.
    const char* const controlDisplayNames[] { "Osc Mix", "Detune", "Cutoff", "Resonance", "Env Amount", "Volume",
                                              "Attack", "Decay", "Sustain", "Release", "Filter Decay" };
    constexpr int volumeIndex = 5;
    constexpr int cutoffIndex = 2;
    // After the knobs and faders: the two-position lever "Osc 1 Wave", the radio pair of
    // "Osc 2 Saw" and "Osc 2 Square", and the on/off toggle "Filter Env".
    constexpr int waveSwitchIndex = 11;
    constexpr int filterEnvIndex = 14;
    constexpr int ownParameterCount = 15;

    const juce::Identifier moduleStateKey ("ModuleStateData");

    double VolumeKnobIn (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        return PanelStateOf (ShellStateOf (state)).getProperty ("volume", -1.0);
    }
}

class Vst3HostTest : public HostedPluginFixture<juce::VST3PluginFormat>
{
protected:
    void SetUp() override  { Describe (BundleFolder().getFullPathName()); }
};

TEST_F (Vst3HostTest, BundleExportsTheEntryPointsAndHidesTheShell)
{
    EXPECT_EQ (BundleFolder().getFileName(), "Zentha.vst3");
    EXPECT_TRUE (format.fileMightContainThisPluginType (BundleFolder().getFullPathName()));

    juce::DynamicLibrary library;
    ASSERT_TRUE (library.open (BinaryFile().getFullPathName()));
    for (const char* exported : { "GetPluginFactory", "ModuleEntry", "ModuleExit" })
        EXPECT_NE (library.getFunction (exported), nullptr) << exported;

    // The plug-in carries its own copy of the shell and of JUCE; were they visible, the
    // loader could bind them to a host's (or this test's) copy of the same names.
    for (const char* hidden : { "_Z18createPluginFilterv",
                                "_ZN7PSPrefs11GetInstanceEv",
                                "_ZN4juce14MessageManager11getInstanceEv",
                                "_ZN22PspluginAudioProcessor12processBlockERN4juce11AudioBufferIfEERNS0_10MidiBufferE" })
        EXPECT_EQ (library.getFunction (hidden), nullptr) << hidden;
}

TEST_F (Vst3HostTest, DescribesItselfAsTheInstrument)
{
    const auto& description = *descriptions[0];
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Zentha");
    EXPECT_EQ (description.manufacturerName, "Tavren Audio");
    EXPECT_EQ (description.version, "1.0.8");
    EXPECT_TRUE (description.category.contains ("Instrument")) << description.category;
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_EQ (juce::File (description.fileOrIdentifier), BundleFolder());
}

TEST_F (Vst3HostTest, InstanceTakesMidiAndOffersStereoOrMonoOutputOnly)
{
    auto plugin = MakeInstance();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Zentha");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_EQ (plugin->getBusCount (true), 0);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    ExpectOutputLayoutsTakenOrRefused (*plugin, { { juce::AudioChannelSet::mono(), true },
                                                  { juce::AudioChannelSet::quadraphonic(), false },
                                                  { juce::AudioChannelSet::create5point1(), false },
                                                  { juce::AudioChannelSet::stereo(), true } });
}

// From a fresh instance, in either output layout.
TEST_F (Vst3HostTest, PlaysANoteAndIsSilentWithoutOne)
{
    for (const auto& output : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        SCOPED_TRACE (output.getDescription().toStdString());
        auto plugin = MakeInstance();
        ASSERT_NE (plugin, nullptr);

        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (output);
        ASSERT_TRUE (plugin->setBusesLayout (layout));
        ExpectANoteAtItsSampleAndSilenceAround (*plugin);
    }
}

// VST3 carries controllers as parameters rather than as MIDI: the sustain pedal must still
// reach the module, holding the note past its key-up until the pedal comes up.
TEST_F (Vst3HostTest, SustainPedalReachesTheModule)
{
    auto plugin = MakeInstance();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (rate, blockSize);

    const int heldBlocks = BlocksFor (0.2);       // key down, pedal down
    const int pedalBlocks = BlocksFor (1.5);      // key up, pedal still down
    const int releasedBlocks = BlocksFor (1.5);   // pedal up, long past the release

    juce::MidiBuffer start;
    start.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    start.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 10);
    const int keyUpBlock = heldBlocks;
    const int pedalUpBlock = heldBlocks + pedalBlocks;
    const auto render = Play (*plugin, heldBlocks + pedalBlocks + releasedBlocks,
                              { { 0, start },
                                { keyUpBlock, Event (juce::MidiMessage::noteOff (1, 60)) },
                                { pedalUpBlock, Event (juce::MidiMessage::controllerEvent (1, 64, 0)) } });

    const int lastHalfSecondOfPedal = pedalUpBlock * blockSize - (int) (0.5 * rate);
    const int end = (pedalUpBlock + releasedBlocks) * blockSize;
    const int lastBlock = end - blockSize;

    EXPECT_TRUE (render.IsFinite());
    EXPECT_GT (render.Rms (0, lastHalfSecondOfPedal, pedalUpBlock * blockSize - lastHalfSecondOfPedal), 0.01f);
    EXPECT_LT (render.Magnitude (lastBlock, blockSize), 1.0e-6f);
}

// The shell's state travels through the VST3 state of the hosted instance: a knob's value
// changed in the saved state reaches a fresh instance's module, is heard there and is
// handed on unchanged by that instance's own state.
TEST_F (Vst3HostTest, StateRestoresIntoAFreshInstance)
{
    auto source = MakeInstance();
    ASSERT_NE (source, nullptr);
    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    auto shellState = ShellStateOf (saved);
    ASSERT_TRUE (shellState.isValid());
    EXPECT_EQ (shellState.getType().toString(), "savedState");
    auto panelState = PanelStateOf (shellState);
    const auto* moduleBytes = panelState.getProperty (moduleStateKey).getBinaryData();
    ASSERT_NE (moduleBytes, nullptr);
    ASSERT_EQ (moduleBytes->getSize(), moduleStateSize);
    EXPECT_EQ (moduleBytes->toString().substring (0, 4), "ZDMS");
    EXPECT_EQ ((double) panelState.getProperty ("volume"), 0.8);

    // The same state with the volume knob turned all the way down.
    panelState.setProperty ("volume", 0.0, nullptr);
    const auto silentState = WithShellState (saved, shellState);

    auto restored = MakeInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (silentState.getData(), (int) silentState.getSize());
    // The knob tells the host through its parameter once it has moved, and the module
    // through its control; on a busy machine the two need not arrive together.
    juce::MemoryBlock handedOn;
    juce::ValueTree restoredShellState;
    const auto moduleTookTheKnob = [&]
    {
        restored->getStateInformation (handedOn);
        restoredShellState = ShellStateOf (handedOn);
        const auto* bytes = restoredShellState.isValid() ? PanelStateOf (restoredShellState).getProperty (moduleStateKey).getBinaryData()
                                                         : nullptr;
        return bytes != nullptr && *bytes != *moduleBytes;
    };
    ASSERT_TRUE (WaitUntil ([&] { return restored->getParameters()[volumeIndex]->getValue() == 0.0f; }));
    EXPECT_TRUE (WaitUntil (moduleTookTheKnob));
    ASSERT_TRUE (restoredShellState.isValid());
    EXPECT_EQ ((double) PanelStateOf (restoredShellState).getProperty ("volume"), 0.0);
    // The module's own bytes now hold the volume the knob gave it.
    auto expected = shellState.createCopy();
    const auto* restoredModuleBytes = PanelStateOf (restoredShellState).getProperty (moduleStateKey).getBinaryData();
    ASSERT_NE (restoredModuleBytes, nullptr);
    PanelStateOf (expected).setProperty (moduleStateKey, *restoredModuleBytes, nullptr);
    EXPECT_TRUE (restoredShellState.isEquivalentTo (expected));
    EXPECT_NE (*restoredModuleBytes, *moduleBytes);

    ExpectOnlyTheFirstToSound (*source, *restored);
}

// The module's knobs and faders are the host's parameters: one each, in the order of the
// indexes the module gave them, named as the user sees them; the host shows values in the
// control's own units and reads typed ones back.
TEST_F (Vst3HostTest, TheHostSeesTheKnobsAndFadersAsParameters)
{
    auto plugin = MakeInstance();
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();

    // The wrapper may add its own bypass switch after ours.
    ASSERT_GE (parameters.size(), (int) std::size (controlDisplayNames));
    for (int i = 0; i < (int) std::size (controlDisplayNames); ++i)
        EXPECT_EQ (parameters[i]->getName (100), controlDisplayNames[i]) << i;
    // Then the panel's other controls and the wrapper's own: its bypass switch and a
    // parameter for each MIDI controller of each channel.
    const int first = parameters.indexOf (plugin->getBypassParameter());
    ASSERT_GE (first, (int) std::size (controlDisplayNames));
    ASSERT_EQ (parameters.size(), first + 1 + 16 * 130);
    for (int i = first + 1; i < parameters.size(); ++i)
        EXPECT_TRUE (parameters[i]->getName (100).startsWith ("MIDI CC ")) << i;

    auto* cutoff = parameters[cutoffIndex];
    EXPECT_NEAR (cutoff->getValue(), (650.0 - 20.0) / 19980.0, 1.0e-6);
    EXPECT_EQ (cutoff->getCurrentValueAsText(), "650");
    EXPECT_NEAR (cutoff->getValueForText ("1000 Hz"), (1000.0 - 20.0) / 19980.0, 1.0e-6);
    EXPECT_NEAR (parameters[volumeIndex]->getValue(), 0.8f, 1.0e-6);
}

// What a host does to automate: set a parameter. The knob moves (the instance's own state
// says so) and the module hears it (the note falls silent with the volume at 0 and sounds
// again when it comes back up).
TEST_F (Vst3HostTest, SettingAParameterMovesTheKnobAndTheModuleHearsIt)
{
    auto plugin = MakeInstance();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (rate, blockSize);
    auto* volume = plugin->getParameters()[volumeIndex];

    const int blocks = BlocksFor (0.2);
    const std::map<int, juce::MidiBuffer> note { { 0, Event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)) } };
    const std::map<int, juce::MidiBuffer> release { { 0, Event (juce::MidiMessage::noteOff (1, 60)) } };
    const auto playNote = [&]
    {
        const auto render = Play (*plugin, blocks, note);
        Play (*plugin, BlocksFor (1.5), release);
        return render.Rms (0, 0, blocks * blockSize);
    };

    EXPECT_GT (playNote(), 0.01f);

    volume->setValueNotifyingHost (0.0f);
    EXPECT_EQ (playNote(), 0.0f);
    EXPECT_TRUE (WaitUntil ([&] { return VolumeKnobIn (*plugin) == 0.0; }));

    volume->setValueNotifyingHost (0.5f);
    EXPECT_GT (playNote(), 0.005f);
    EXPECT_TRUE (WaitUntil ([&] { return VolumeKnobIn (*plugin) == 0.5; }));

    plugin->releaseResources();
}

//==============================================================================
namespace
{
    // The instance's own parameters, without the wrapper's bypass and MIDI controllers.
    juce::Array<juce::AudioProcessorParameter*> OwnParameters (juce::AudioPluginInstance& plugin)
    {
        juce::Array<juce::AudioProcessorParameter*> own;
        for (auto* parameter : plugin.getParameters())
        {
            if (parameter == plugin.getBypassParameter())
                break;
            own.add (parameter);
        }
        return own;
    }

    std::vector<float> ValuesOf (const juce::Array<juce::AudioProcessorParameter*>& parameters)
    {
        std::vector<float> values;
        for (auto* parameter : parameters)
            values.push_back (parameter->getValue());
        return values;
    }

    // Sets every parameter from a thread of the host's own, as automation or a remote
    // control would, and hands back what was set.
    std::vector<float> SetFromAnotherThread (const juce::Array<juce::AudioProcessorParameter*>& parameters, juce::Random& random)
    {
        std::vector<float> values;
        for (int i = 0; i < parameters.size(); ++i)
            values.push_back (random.nextFloat());
        std::thread host ([&]
        {
            for (int i = 0; i < parameters.size(); ++i)
                parameters[i]->setValueNotifyingHost (values[(size_t) i]);
        });
        host.join();
        return values;
    }

    // The lever and the toggles hold positions: once the instance has taken a host's value
    // it tells the host the position it took.
    bool PositionsReported (const juce::Array<juce::AudioProcessorParameter*>& parameters)
    {
        for (int i = waveSwitchIndex; i <= filterEnvIndex; ++i)
            if (const float value = parameters[i]->getValue(); value != 0.0f && value != 1.0f)
                return false;
        return true;
    }

    // Gives an instance's message loop the time to run everything it has queued.
    void LetItSettle()
    {
        WaitUntil ([] { return false; }, 300);
    }
}

class Vst3HostStateTest : public Vst3HostTest,
                          public ::testing::WithParamInterface<bool>
{
protected:
    // An instance with its own parameters and, with the test's parameter, its editor on
    // the desktop: its window is attached, and the plug-in then takes this thread as its
    // message thread.
    void SetUp() override
    {
        Vst3HostTest::SetUp();
        if (HasFatalFailure())
            return;
        plugin = MakeInstance();
        ASSERT_NE (plugin, nullptr);
        if (GetParam())
        {
            editor.reset (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->addToDesktop (0);
            editor->setVisible (true);
            LetItSettle();
        }
        parameters = OwnParameters (*plugin);
        ASSERT_EQ (parameters.size(), ownParameterCount);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    // Declared after the instance: the editor must go first.
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Array<juce::AudioProcessorParameter*> parameters;
};

// A host saves and restores projects: what it saves right after it moved the parameters
// from a thread of its own holds the moves, and right after a restore returns every
// parameter reads the restored value, whatever the plug-in still does on its message thread.
TEST_P (Vst3HostStateTest, AStateHoldsTheHostsMovesAndRestoresEveryParameterAtOnce)
{
    for (const int seed : { 1, 2, 3, 4, 5 })
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        juce::Random random (seed);

        const auto set = SetFromAnotherThread (parameters, random);
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);

        ASSERT_TRUE (WaitUntil ([&] { return PositionsReported (parameters); }));
        LetItSettle();
        const auto expected = ValuesOf (parameters);
        // The knobs and faders are continuous: they keep exactly what the host set.
        for (int i = 0; i < waveSwitchIndex; ++i)
            EXPECT_EQ (expected[(size_t) i], set[(size_t) i]) << parameters[i]->getName (100);
        // The state holds the knobs' new values as well.
        const auto panel = PanelStateOf (ShellStateOf (saved));
        EXPECT_NEAR ((double) panel.getProperty ("volume"), set[volumeIndex], 1.0e-6);

        SetFromAnotherThread (parameters, random);
        plugin->setStateInformation (saved.getData(), (int) saved.getSize());
        const auto restored = ValuesOf (parameters);
        for (int i = 0; i < parameters.size(); ++i)
            EXPECT_EQ (restored[(size_t) i], expected[(size_t) i]) << parameters[i]->getName (100);

        // Nothing the plug-in applies later moves a parameter away from the restored value.
        LetItSettle();
        const auto later = ValuesOf (parameters);
        for (int i = 0; i < parameters.size(); ++i)
            EXPECT_EQ (later[(size_t) i], expected[(size_t) i]) << parameters[i]->getName (100);

        // The state restored into a fresh instance gives it the same values at once.
        auto fresh = MakeInstance();
        ASSERT_NE (fresh, nullptr);
        fresh->setStateInformation (saved.getData(), (int) saved.getSize());
        const auto freshValues = ValuesOf (OwnParameters (*fresh));
        ASSERT_EQ (freshValues.size(), expected.size());
        for (int i = 0; i < parameters.size(); ++i)
            EXPECT_EQ (freshValues[(size_t) i], expected[(size_t) i]) << parameters[i]->getName (100);
    }
}

// The lever has two positions: the host sees a discrete parameter with two steps, and a
// value between them comes back as the position the lever took. The knobs and faders stay
// continuous; the toggles are continuous for the host too but tell it where they are.
TEST_P (Vst3HostStateTest, TheSwitchIsDiscreteAndTheHostSeesThePositionItTook)
{
    auto* lever = parameters[waveSwitchIndex];
    EXPECT_EQ (lever->getName (100), "Osc 1 Wave");
    EXPECT_TRUE (lever->isDiscrete());
    EXPECT_EQ (lever->getNumSteps(), 2);
    for (int i = 0; i < waveSwitchIndex; ++i)
    {
        EXPECT_FALSE (parameters[i]->isDiscrete()) << i;
        EXPECT_EQ (parameters[i]->getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps()) << i;
    }
    EXPECT_FALSE (parameters[filterEnvIndex]->isDiscrete());

    // JUCE's hosting hands a value the plug-in tells it back to the plug-in a tick later;
    // each step lets that pass before the next value is set.
    const auto takes = [] (juce::AudioProcessorParameter& parameter, float position)
    {
        const bool reached = WaitUntil ([&] { return parameter.getValue() == position; });
        LetItSettle();
        return reached && parameter.getValue() == position;
    };

    struct Row { float set; float position; };
    for (const auto& row : { Row { 0.7f, 1.0f }, Row { 0.2f, 0.0f }, Row { 0.45f, 0.0f }, Row { 0.55f, 1.0f }, Row { 0.9f, 1.0f } })
    {
        SCOPED_TRACE (juce::String (row.set).toStdString());
        std::thread host ([&] { lever->setValueNotifyingHost (row.set); });
        host.join();
        EXPECT_TRUE (takes (*lever, row.position));

        // The same from the host's message thread.
        lever->setValueNotifyingHost (row.set);
        EXPECT_TRUE (takes (*lever, row.position));

        auto* filterEnv = parameters[filterEnvIndex];
        filterEnv->setValueNotifyingHost (row.set);
        EXPECT_TRUE (takes (*filterEnv, row.position));
    }
}

namespace
{
    // Values for the instance's own parameters as a host sets them, and what the instance
    // makes of them: the knobs and faders keep any value; the lever and the toggles take
    // the nearer position (never set at a half, where the rounding rules part); of the
    // radio pair between them, one member is on.
    struct Setting
    {
        std::vector<float> values, taken;
    };

    Setting RandomSetting (juce::Random& random)
    {
        const auto position = [&random] (bool high) { return high ? 0.51f + 0.49f * random.nextFloat() : 0.49f * random.nextFloat(); };
        const int firstOfPair = waveSwitchIndex + 1;
        const bool firstOfPairOn = random.nextBool();

        Setting setting;
        for (int i = 0; i < ownParameterCount; ++i)
        {
            float value = 0.0f;
            if (i < waveSwitchIndex)
                value = random.nextFloat();
            else if (i == waveSwitchIndex || i == filterEnvIndex)
                value = position (random.nextBool());
            else
                value = position ((i == firstOfPair) == firstOfPairOn);
            setting.values.push_back (value);
            setting.taken.push_back (i < waveSwitchIndex ? value : (value >= 0.5f ? 1.0f : 0.0f));
        }
        return setting;
    }

    // Runs the work on a thread of the host's own while this thread keeps the message loop
    // going, which JUCE's hosting locks for the state calls made on that thread.
    bool OnHostThread (const std::function<void()>& work)
    {
        std::atomic<bool> done { false };
        std::thread worker ([&] { work(); done = true; });
        const bool finished = WaitUntil ([&] { return done.load(); }, 60000);
        worker.join();
        return finished;
    }
}

// A host's worker saves and restores while the host's message thread waits on it: JUCE's
// hosting locks that thread around both calls, and with an editor open it is the plug-in's
// message thread too. The state saved at once holds the values the worker set just before,
// and right after the restore every parameter reads them, here and in a fresh instance.
TEST_P (Vst3HostStateTest, AWorkerSavesAndRestoresWhileTheMessageThreadWaitsOnIt)
{
    for (const int seed : { 1, 2, 3, 4, 5 })
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        juce::Random random (seed);
        const auto saved = RandomSetting (random);
        const auto other = RandomSetting (random);

        juce::MemoryBlock state;
        std::vector<float> restored;
        ASSERT_TRUE (OnHostThread ([&]
        {
            for (int i = 0; i < parameters.size(); ++i)
                parameters[i]->setValue (saved.values[(size_t) i]);
            plugin->getStateInformation (state);
            for (int i = 0; i < parameters.size(); ++i)
                parameters[i]->setValue (other.values[(size_t) i]);
            plugin->setStateInformation (state.getData(), (int) state.getSize());
            restored = ValuesOf (parameters);
        }));

        auto fresh = MakeInstance();
        ASSERT_NE (fresh, nullptr);
        std::vector<float> inFreshInstance;
        ASSERT_TRUE (OnHostThread ([&]
        {
            fresh->setStateInformation (state.getData(), (int) state.getSize());
            inFreshInstance = ValuesOf (OwnParameters (*fresh));
        }));

        ASSERT_EQ (inFreshInstance.size(), saved.taken.size());
        for (int i = 0; i < parameters.size(); ++i)
        {
            EXPECT_EQ (restored[(size_t) i], saved.taken[(size_t) i]) << parameters[i]->getName (100);
            EXPECT_EQ (inFreshInstance[(size_t) i], saved.taken[(size_t) i]) << parameters[i]->getName (100);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EditorClosedOrOpen, Vst3HostStateTest, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& editorCase) { return editorCase.param ? "EditorOpen" : "NoEditor"; });
