// A built plug-in as a host sees it through one of JUCE's plug-in formats: its one
// description, fresh instances of it, and what a hosted instrument must do when played.
#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include "support/HostedPlayback.h"
#include "support/PlaybackSettings.h"

template <typename Format>
class HostedPluginFixture : public ::testing::Test
{
protected:
    // The file or bundle must hold exactly one plug-in.
    void Describe (const juce::String& fileOrIdentifier)
    {
        format.findAllTypesForFile (descriptions, fileOrIdentifier);
        ASSERT_EQ (descriptions.size(), 1) << fileOrIdentifier;
    }

    // A fresh instance the way a host makes one, on the message thread.
    std::unique_ptr<juce::AudioPluginInstance> MakeInstance()
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (*descriptions[0], PlaybackSettings::rate,
                                                              PlaybackSettings::blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    Format format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
};

namespace HostedPlayback
{
    // An instrument's output layout a host asks for, and whether the instance takes it.
    struct OutputLayoutCase
    {
        juce::AudioChannelSet output;
        bool accepted;
    };

    // Each layout in turn: taken, or refused with the one before left in place; never an input.
    inline void ExpectOutputLayoutsTakenOrRefused (juce::AudioPluginInstance& plugin, std::initializer_list<OutputLayoutCase> cases)
    {
        for (const auto& row : cases)
        {
            const auto before = plugin.getBusesLayout();
            juce::AudioProcessor::BusesLayout layout;
            layout.outputBuses.add (row.output);

            EXPECT_EQ (plugin.setBusesLayout (layout), row.accepted) << row.output.getDescription();
            const auto expected = row.accepted ? row.output : before.getMainOutputChannelSet();
            EXPECT_EQ (plugin.getChannelLayoutOfBus (false, 0), expected) << row.output.getDescription();
            EXPECT_EQ (plugin.getTotalNumInputChannels(), 0) << row.output.getDescription();
        }
    }

    // From an instance not yet prepared: silence without notes, a clear sound on every output
    // channel starting at the sample the key goes down on, and silence again once its
    // release has run out.
    inline void ExpectANoteAtItsSampleAndSilenceAround (juce::AudioPluginInstance& plugin)
    {
        using namespace PlaybackSettings;
        plugin.prepareToPlay (rate, blockSize);

        const int quietBlocks = BlocksFor (2.0);      // nothing played yet
        const int heldBlocks = BlocksFor (0.2);       // note 60 held
        const int releasedBlocks = BlocksFor (1.5);   // long past the release
        const int tailBlocks = BlocksFor (0.5);       // must be silent again

        // The key goes down in the middle of a block: the host's event offset must survive
        // the trip through the wrapper down to the module's own sample.
        constexpr int noteOnOffset = 300;
        const int noteOnBlock = quietBlocks;
        const int noteOffBlock = quietBlocks + heldBlocks;
        const auto render = Play (plugin, quietBlocks + heldBlocks + releasedBlocks + tailBlocks,
                                  { { noteOnBlock, Event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), noteOnOffset) },
                                    { noteOffBlock, Event (juce::MidiMessage::noteOff (1, 60)) } });

        const int noteOn = noteOnBlock * blockSize + noteOnOffset;
        const int noteOff = noteOffBlock * blockSize;
        const int tail = (noteOffBlock + releasedBlocks) * blockSize;

        EXPECT_TRUE (render.IsFinite());
        EXPECT_LT (render.Magnitude (0, noteOn), 1.0e-6f);
        EXPECT_GT (render.Magnitude (noteOn, 16), 1.0e-4f);
        for (int c = 0; c < plugin.getTotalNumOutputChannels(); ++c)
            EXPECT_GT (render.Rms (c, noteOn, noteOff - noteOn), 0.01f) << "channel " << c;
        EXPECT_LT (render.Magnitude (tail, tailBlocks * blockSize), 1.0e-6f);

        plugin.releaseResources();
    }

    // Played side by side, the first instance sounds and the second, its volume restored
    // to 0, does not.
    inline void ExpectOnlyTheFirstToSound (juce::AudioPluginInstance& sounding, juce::AudioPluginInstance& silent)
    {
        using namespace PlaybackSettings;
        const std::map<int, juce::MidiBuffer> note { { 0, Event (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)) } };
        for (auto* plugin : { &sounding, &silent })
            plugin->prepareToPlay (rate, blockSize);
        const int blocks = BlocksFor (0.2);
        const auto fromSounding = Play (sounding, blocks, note);
        const auto fromSilent = Play (silent, blocks, note);

        EXPECT_GT (fromSounding.Rms (0, 0, blocks * blockSize), 0.01f);
        EXPECT_TRUE (fromSilent.IsFinite());
        EXPECT_LT (fromSilent.Magnitude (0, blocks * blockSize), 1.0e-6f);
    }
}
