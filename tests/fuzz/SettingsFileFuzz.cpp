// Feeds arbitrary bytes to the settings file's reader as the settings file, then hands the
// audio device setup stored in it to a device manager as the standalone program does at
// its start. The manager has one device type of the target's own, so that the stored
// setup's every field (type, device names, rate, buffer size, channel masks) is read
// without opening a sound card. A file that cannot be read is set aside, never lost.
#include <juce_audio_devices/juce_audio_devices.h>
#include "core/settings/SettingsFile.h"
#include "FuzzFile.h"

// The fuzz target keeps no log.
void LogText (const juce::String&) {}

namespace
{
    class FuzzDevice final : public juce::AudioIODevice
    {
    public:
        FuzzDevice (const juce::String& name) : juce::AudioIODevice (name, "Fuzz") {}

        juce::StringArray getOutputChannelNames() override { return { "1", "2", "3", "4" }; }
        juce::StringArray getInputChannelNames() override { return { "1", "2" }; }
        juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0, 96000.0 }; }
        juce::Array<int> getAvailableBufferSizes() override { return { 64, 256, 1024 }; }
        int getDefaultBufferSize() override { return 256; }

        juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate, int bufferSize) override
        {
            // As real devices do, only the channels the device has are opened, whatever the
            // stored setup asked for.
            activeInputs = inputs;
            activeInputs.setRange (getInputChannelNames().size(), inputs.getHighestBit() + 1, false);
            activeOutputs = outputs;
            activeOutputs.setRange (getOutputChannelNames().size(), outputs.getHighestBit() + 1, false);
            currentRate = rate;
            currentBufferSize = bufferSize;
            opened = true;
            return {};
        }
        void close() override { opened = false; }
        bool isOpen() override { return opened; }
        void start (juce::AudioIODeviceCallback*) override { playing = true; }
        void stop() override { playing = false; }
        bool isPlaying() override { return playing; }
        juce::String getLastError() override { return {}; }
        int getCurrentBufferSizeSamples() override { return currentBufferSize; }
        double getCurrentSampleRate() override { return currentRate; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
        juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

    private:
        juce::BigInteger activeInputs, activeOutputs;
        double currentRate = 48000.0;
        int currentBufferSize = 256;
        bool opened = false, playing = false;
    };

    class FuzzDeviceType final : public juce::AudioIODeviceType
    {
    public:
        FuzzDeviceType() : juce::AudioIODeviceType ("Fuzz") {}

        void scanForDevices() override {}
        juce::StringArray getDeviceNames (bool) const override { return { "Fuzz Out", "Fuzz In" }; }
        int getDefaultDeviceIndex (bool) const override { return 0; }
        int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
        {
            return device != nullptr ? getDeviceNames (asInput).indexOf (device->getName()) : -1;
        }
        bool hasSeparateInputsAndOutputs() const override { return true; }
        juce::AudioIODevice* createDevice (const juce::String& output, const juce::String& input) override
        {
            const auto name = output.isNotEmpty() ? output : input;
            return getDeviceNames (false).contains (name) ? new FuzzDevice (name) : nullptr;
        }
    };

    class FuzzDeviceManager final : public juce::AudioDeviceManager
    {
        void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override
        {
            types.add (new FuzzDeviceType());
        }
    };

    void OpenStoredDevice (const juce::XmlElement& stored)
    {
        FuzzDeviceManager manager;
        manager.initialise (2, 4, &stored, true, {});
        const auto setup = manager.getAudioDeviceSetup();
        if (auto* device = manager.getCurrentAudioDevice())
            if (setup.outputChannels.getHighestBit() >= device->getOutputChannelNames().size()
                || setup.inputChannels.getHighestBit() >= device->getInputChannelNames().size())
                __builtin_trap();
        manager.createStateXml();
        manager.closeAudioDevice();
    }
}

// JUCE stays initialised until the process ends: shutting it down from a static destructor
// would run after JUCE's own statics are gone.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto folder = FuzzFile::Folder().getChildFile ("settings");
    folder.deleteRecursively();
    folder.createDirectory();
    const auto file = folder.getChildFile ("Zentha.settings");
    file.replaceWithData (data, size);

    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = 0;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    SettingsFile settings (file, options);

    // An unreadable file is kept beside, whole.
    if (settings.GetReadProblem().isNotEmpty() && size > 0)
    {
        const auto kept = folder.findChildFiles (juce::File::findFiles, false, "*.bad*");
        juce::MemoryBlock bytes;
        if (kept.size() != 1 || ! kept[0].loadFileAsData (bytes) || bytes != juce::MemoryBlock (data, size))
            __builtin_trap();
    }

    const auto& values = settings.getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        settings.getIntValue (values.getAllKeys()[i]);
        settings.getDoubleValue (values.getAllKeys()[i]);
    }
    if (const auto stored = settings.getXmlValue ("audioDeviceSettings"))
        OpenStoredDevice (*stored);
    return 0;
}
