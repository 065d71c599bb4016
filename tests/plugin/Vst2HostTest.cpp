// The built VST2 plug-in as a host sees it, loaded through JUCE's own VST2 hosting (built
// over the same interface header as the plug-in), and a VST2 plug-in Debian builds over a
// header of its own, so that our header is proven against a binary we did not build.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include "support/HostedPlayback.h"
#include "support/HostedPluginFixture.h"
#include "support/PlaybackSettings.h"
#include "support/WaitUntil.h"

namespace Vst2Interface
{
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
#include "ZenthaTestPaths.h"
}

using namespace PlaybackSettings;
using namespace HostedPlayback;

namespace
{
    juce::File Vst2PluginFile() { return juce::File (ZENTHA_VST2_BINARY_PATH); }

    constexpr int Vst2FourCharacters (const char (&code)[5])
    {
        return (code[0] << 24) | (code[1] << 16) | (code[2] << 8) | code[3];
    }

    // The effect a hosted instance talks to, straight from JUCE's hosting.
    Vst2Interface::AEffect* Vst2EffectOf (juce::AudioPluginInstance& plugin)
    {
        struct EffectFinder : juce::ExtensionsVisitor
        {
            void visitVSTClient (const VSTClient& client) override  { effect = client.getAEffectPtr(); }
            void* effect = nullptr;
        } finder;
        plugin.getExtensions (finder);
        return static_cast<Vst2Interface::AEffect*> (finder.effect);
    }

    // A hosted VST2 instance saves a bank in the interface's own format: a header of
    // big-endian fields, then the plug-in's chunk, which for Zentha is the shell's value tree.
    constexpr size_t vst2BankHeaderSize = 160;
    constexpr size_t vst2BankSizeField = 4;
    constexpr size_t vst2BankChunkSizeField = 156;

    int Vst2BigEndianAt (const juce::MemoryBlock& bytes, size_t offset)
    {
        return (int) juce::ByteOrder::bigEndianInt (static_cast<const char*> (bytes.getData()) + offset);
    }

    bool Vst2IsChunkBank (const juce::MemoryBlock& bank)
    {
        return bank.getSize() > vst2BankHeaderSize
            && Vst2BigEndianAt (bank, 0) == Vst2FourCharacters ("CcnK")
            && Vst2BigEndianAt (bank, 8) == Vst2FourCharacters ("FBCh")
            && (size_t) Vst2BigEndianAt (bank, vst2BankChunkSizeField) == bank.getSize() - vst2BankHeaderSize;
    }

    juce::ValueTree Vst2ShellStateOf (const juce::MemoryBlock& bank)
    {
        if (! Vst2IsChunkBank (bank))
            return {};
        return juce::ValueTree::readFromData (static_cast<const char*> (bank.getData()) + vst2BankHeaderSize,
                                              bank.getSize() - vst2BankHeaderSize);
    }

    // The bank with its chunk replaced by the shell state, its sizes told anew.
    juce::MemoryBlock Vst2WithShellState (const juce::MemoryBlock& bank, const juce::ValueTree& shellState)
    {
        juce::MemoryOutputStream chunk;
        shellState.writeToStream (chunk);

        juce::MemoryBlock result (bank.getData(), vst2BankHeaderSize);
        result.append (chunk.getData(), chunk.getDataSize());
        const auto putBigEndian = [&result] (size_t offset, size_t value)
        {
            const auto swapped = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) value);
            result.copyFrom (&swapped, (int) offset, sizeof (swapped));
        };
        putBigEndian (vst2BankSizeField, result.getSize() - 8);
        putBigEndian (vst2BankChunkSizeField, chunk.getDataSize());
        return result;
    }

    constexpr int vst2VolumeIndex = 5;
}

class Vst2HostTest : public HostedPluginFixture<juce::VSTPluginFormat>
{
protected:
    void SetUp() override  { Describe (Vst2PluginFile().getFullPathName()); }
};

TEST_F (Vst2HostTest, PluginSitsInItsOwnFolderAndExportsTheEntryPoints)
{
    EXPECT_EQ (Vst2PluginFile().getFileName(), "Zentha.so");
    EXPECT_EQ (Vst2PluginFile().getParentDirectory().getFileName(), "VST");
    EXPECT_TRUE (format.fileMightContainThisPluginType (Vst2PluginFile().getFullPathName()));

    // Hosts look for the first, older ones for the second.
    juce::DynamicLibrary library;
    ASSERT_TRUE (library.open (Vst2PluginFile().getFullPathName()));
    for (const char* exported : { "VSTPluginMain", "main" })
        EXPECT_NE (library.getFunction (exported), nullptr) << exported;
    EXPECT_EQ (library.getFunction ("_ZN4juce14MessageManager11getInstanceEv"), nullptr);
}

TEST_F (Vst2HostTest, DescribesItselfAsTheInstrument)
{
    const auto& description = *descriptions[0];
    EXPECT_EQ (description.pluginFormatName, "VST");
    EXPECT_EQ (description.name, "Zentha");
    EXPECT_EQ (description.manufacturerName, "Tavren Audio");
    // JUCE's hosting reads the version 0x10008 as four parts.
    EXPECT_EQ (description.version, "1.0.8.0");
    EXPECT_EQ (description.uniqueId, Vst2FourCharacters ("Znth"));
    EXPECT_EQ (description.category, "Synth");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
}

// What the plug-in's entry point handed the host: the fields every VST2 host reads first.
TEST_F (Vst2HostTest, TheEffectIsAChunkedSynthWithTheIdentityOfThePlugIn)
{
    auto plugin = MakeInstance();
    ASSERT_NE (plugin, nullptr);
    auto* effect = Vst2EffectOf (*plugin);
    ASSERT_NE (effect, nullptr);

    EXPECT_EQ (effect->magic, Vst2FourCharacters ("VstP"));
    EXPECT_EQ (effect->uniqueID, Vst2FourCharacters ("Znth"));
    EXPECT_EQ (effect->version, 0x10008);
    EXPECT_EQ (effect->numInputs, 0);
    EXPECT_EQ (effect->numOutputs, 2);
    for (const auto flag : { Vst2Interface::effFlagsIsSynth, Vst2Interface::effFlagsProgramChunks,
                             Vst2Interface::effFlagsCanReplacing, Vst2Interface::effFlagsHasEditor })
        EXPECT_NE (effect->flags & flag, 0) << "flag " << flag;
    EXPECT_NE (effect->processReplacing, nullptr);
    EXPECT_EQ (effect->dispatcher (effect, Vst2Interface::effGetPlugCategory, 0, 0, nullptr, 0.0f),
               Vst2Interface::kPlugCategSynth);
}

TEST_F (Vst2HostTest, InstanceTakesMidiAndOffersStereoOrMonoOutputOnly)
{
    auto plugin = MakeInstance();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Zentha");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());

    // A layout goes to the plug-in as a speaker arrangement, which it takes or refuses.
    ExpectOutputLayoutsTakenOrRefused (*plugin, { { juce::AudioChannelSet::mono(), true },
                                                  { juce::AudioChannelSet::create5point1(), false },
                                                  { juce::AudioChannelSet::stereo(), true } });
}

TEST_F (Vst2HostTest, PlaysANoteAtItsSampleAndIsSilentWithoutOne)
{
    auto plugin = MakeInstance();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getTotalNumOutputChannels(), 2);
    ExpectANoteAtItsSampleAndSilenceAround (*plugin);
}

// The host saves the plug-in's state as a bank holding its chunk. A bank with the volume
// knob turned down, restored into a fresh instance, reaches its parameter and its module:
// the source still sounds, the restored instance is silent.
TEST_F (Vst2HostTest, StateTravelsAsAChunkIntoAFreshInstance)
{
    auto source = MakeInstance();
    ASSERT_NE (source, nullptr);
    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    ASSERT_TRUE (Vst2IsChunkBank (saved)) << saved.getSize() << " bytes";
    EXPECT_EQ (Vst2BigEndianAt (saved, 16), Vst2FourCharacters ("Znth"));

    auto shellState = Vst2ShellStateOf (saved);
    ASSERT_TRUE (shellState.isValid());
    EXPECT_EQ (shellState.getType().toString(), "savedState");
    auto panelState = PanelStateOf (shellState);
    EXPECT_EQ ((double) panelState.getProperty ("volume"), 0.8);
    panelState.setProperty ("volume", 0.0, nullptr);

    auto restored = MakeInstance();
    ASSERT_NE (restored, nullptr);
    const auto silentState = Vst2WithShellState (saved, shellState);
    restored->setStateInformation (silentState.getData(), (int) silentState.getSize());
    ASSERT_TRUE (WaitUntil ([&] { return restored->getParameters()[vst2VolumeIndex]->getValue() == 0.0f; }));

    // What the restored instance hands on holds the knob where the bank put it.
    juce::MemoryBlock handedOn;
    restored->getStateInformation (handedOn);
    EXPECT_EQ ((double) PanelStateOf (Vst2ShellStateOf (handedOn)).getProperty ("volume"), 0.0);

    ExpectOnlyTheFirstToSound (*source, *restored);
}

// A reverb Debian builds over its own VST2 header: our hosting loads it and runs audio
// through it. A burst of input comes out, and the room keeps ringing after it stops.
TEST (Vst2DebianPluginTest, ProcessesAudioThroughAPluginBuiltOverAnotherHeader)
{
    const juce::File reverb (ZENTHA_DEBIAN_VST2_PLUGIN_PATH);
    ASSERT_TRUE (reverb.existsAsFile()) << reverb.getFullPathName() << " is missing: tools/setup.sh installs it";

    juce::VSTPluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, reverb.getFullPathName());
    ASSERT_EQ (descriptions.size(), 1);
    EXPECT_EQ (descriptions[0]->pluginFormatName, "VST");
    EXPECT_FALSE (descriptions[0]->isInstrument);
    EXPECT_EQ (descriptions[0]->numInputChannels, 2);
    EXPECT_EQ (descriptions[0]->numOutputChannels, 2);

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*descriptions[0], rate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;
    EXPECT_GT (plugin->getParameters().size(), 0);
    plugin->prepareToPlay (rate, blockSize);

    // Half a second of noise, then half a second of silence.
    const int burstBlocks = BlocksFor (0.5);
    const int silentBlocks = BlocksFor (0.5);
    juce::Random noise (7);
    juce::AudioBuffer<float> output (2, (burstBlocks + silentBlocks) * blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    for (int b = 0; b < burstBlocks + silentBlocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (c, i, b < burstBlocks ? 0.5f * (noise.nextFloat() - 0.5f) : 0.0f);
        juce::MidiBuffer noMidi;
        plugin->processBlock (block, noMidi);
        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, b * blockSize, block, c, 0, blockSize);
    }

    const Render render { output };
    const int silenceStarts = burstBlocks * blockSize;
    EXPECT_TRUE (render.IsFinite());
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_GT (render.Rms (c, 0, silenceStarts), 1.0e-3f) << "channel " << c;
        EXPECT_GT (render.Rms (c, silenceStarts, blockSize), 1.0e-4f) << "channel " << c;
    }
    plugin->releaseResources();
}
