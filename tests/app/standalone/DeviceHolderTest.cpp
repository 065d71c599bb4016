// The standalone program's devices: what opens at start-up with and without a stored
// device state, what the log says about it, what is closed at the end, and how the
// "Audio/MIDI" page turns device changes into the stored state.
#include "support/ModuleFixture.h"
#include "support/WaitUntil.h"
#include "app/preferences/AudioPrefs.h"
#include "app/standalone/PSStandalonePluginHolder.h"

namespace
{
    // Two output devices that open at any rate and block size and call nobody back but
    // the start and stop of the callback.
    class TestDevice : public juce::AudioIODevice
    {
    public:
        // The type name "Test" is the one TestDeviceType gives, and the one a stored state names
        // as its deviceType.
        explicit TestDevice (const juce::String& deviceName) : juce::AudioIODevice (deviceName, "Test") {}
        // A device deleted while playing still tells its callback that it has stopped.
        ~TestDevice() override { close(); }

        juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
        juce::StringArray getInputChannelNames() override { return {}; }
        juce::Array<double> getAvailableSampleRates() override { return { 48000.0, 96000.0 }; }
        juce::Array<int> getAvailableBufferSizes() override { return { 128, 256 }; }
        int getDefaultBufferSize() override { return 256; }

        // Zero or less for the rate or block size selects 48000 or 256. The empty string returned
        // means success, as JUCE expects.
        juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double rate, int block) override
        {
            sampleRate = rate > 0 ? rate : 48000.0;
            bufferSize = block > 0 ? block : 256;
            activeOutputs = outputs;
            opened = true;
            return {};
        }
        void close() override { stop(); opened = false; }
        bool isOpen() override { return opened; }
        void start (juce::AudioIODeviceCallback* newCallback) override
        {
            // The callback is prepared before it is stored, and open has set the rate and block
            // size by then, so the callback can read them from the device.
            if (newCallback != nullptr)
                newCallback->audioDeviceAboutToStart (this);
            callback = newCallback;
        }
        void stop() override
        {
            // The pointer is cleared before the call, so stopping, closing and deleting in a row
            // report audioDeviceStopped once.
            if (auto* old = std::exchange (callback, nullptr))
                old->audioDeviceStopped();
        }
        bool isPlaying() override { return callback != nullptr; }
        juce::String getLastError() override { return {}; }
        int getCurrentBufferSizeSamples() override { return bufferSize; }
        double getCurrentSampleRate() override { return sampleRate; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
        juce::BigInteger getActiveInputChannels() const override { return {}; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

    private:
        juce::AudioIODeviceCallback* callback = nullptr;
        juce::BigInteger activeOutputs;
        double sampleRate = 48000.0;
        int bufferSize = 256;
        bool opened = false;
    };

    class TestDeviceType : public juce::AudioIODeviceType
    {
    public:
        TestDeviceType() : juce::AudioIODeviceType ("Test") {}
        void scanForDevices() override {}
        // There are no inputs, which is why the log line for the input device ends without a name.
        juce::StringArray getDeviceNames (bool wantInputNames) const override
        {
            return wantInputNames ? juce::StringArray() : juce::StringArray { "Test Out A", "Test Out B" };
        }
        // Index 0 makes "Test Out A" the default output, the device expected when nothing usable
        // is stored.
        int getDefaultDeviceIndex (bool) const override { return 0; }
        int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
        {
            return device == nullptr || asInput ? -1 : getDeviceNames (false).indexOf (device->getName());
        }
        bool hasSeparateInputsAndOutputs() const override { return true; }
        juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
        {
            // The caller takes ownership of the new device; an unknown name gives none.
            return getDeviceNames (false).contains (outputName) ? new TestDevice (outputName) : nullptr;
        }
    };

    // A device manager that knows only the test devices.
    struct TestDevices
    {
        // JUCE creates the platform's own device types when the manager's list is empty. Adding
        // one first keeps the machine's real devices out of the test.
        TestDevices() { manager.addAudioDeviceType (std::make_unique<TestDeviceType>()); }
        // Declared before the manager so that it is destroyed after it: the manager closes its
        // device while the player it calls still exists.
        juce::AudioProcessorPlayer player;
        juce::AudioDeviceManager manager;
    };

    juce::String StoredOutputName()
    {
        const auto& stored = PSPrefs::GetInstance()->audioDeviceSettings;
        return stored != nullptr ? stored->getStringAttribute ("audioOutputDeviceName") : juce::String ("<none>");
    }
}

class DeviceHolderTest : public ModuleFixture {};

TEST_F (DeviceHolderTest, WithoutAStoredStateTheDefaultOutputOpensAndIsLogged)
{
    auto processor = MakeProcessor();
    TestDevices devices;
    // The test is about a start with no stored state, so an earlier leftover would make it
    // meaningless.
    ASSERT_EQ (PSPrefs::GetInstance()->audioDeviceSettings, nullptr);

    PSStandalonePluginHolder::StartDevices (*processor, devices.manager, devices.player);

    auto* device = devices.manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getName(), "Test Out A");
    EXPECT_EQ (device->getActiveOutputChannels().countNumberOfSetBits(), 2);
    EXPECT_EQ (devices.player.getCurrentProcessor(), processor.get());
    // The rate went from the device through the player to the processor; 48000 is the lower of the
    // two rates the device offers.
    EXPECT_EQ (processor->getSampleRate(), 48000.0);
    EXPECT_EQ (processor->GetCore()->DeviceManager, &devices.manager);

    // In this order, with the processor's own preparation between the first two.
    const auto lines = log.Lines();
    const juce::StringArray expected { "Audio/MIDI init result: ", "Standalone audio init",
                                       "Output device = Test Out A buffer size = 256 sample rate = 48000",
                                       "Input device = " };
    int previous = -1;
    for (const auto& line : expected)
    {
        const int index = lines.indexOf (line, false, previous + 1);
        EXPECT_GT (index, previous) << line;
        previous = index;
    }

    PSStandalonePluginHolder::StopDevices (devices.manager, devices.player);
    EXPECT_EQ (devices.manager.getCurrentAudioDevice(), nullptr);
    // Parts the player from the processor before both go out of scope.
    devices.player.setProcessor (nullptr);
}

TEST_F (DeviceHolderTest, AStoredStateOpensItsDeviceAndAMissingOneFallsBackToTheDefault)
{
    struct Row { const char* stored; const char* opened; int rate; };
    // The first row differs from the defaults in both name and rate, so opening the default device
    // would fail it. The second names a device the type doesn't list and must end with "Test Out
    // A" at 48000.
    for (const auto& row : { Row { "Test Out B", "Test Out B", 96000 }, Row { "Unplugged Card", "Test Out A", 48000 } })
    {
        auto processor = MakeProcessor();
        TestDevices devices;
        // DEVICESETUP and the attribute names are those JUCE's device manager reads and writes
        // itself.
        auto state = std::make_unique<juce::XmlElement> ("DEVICESETUP");
        state->setAttribute ("deviceType", "Test");
        state->setAttribute ("audioOutputDeviceName", row.stored);
        state->setAttribute ("audioDeviceRate", row.rate);
        PSPrefs::GetInstance()->audioDeviceSettings = std::move (state);

        PSStandalonePluginHolder::StartDevices (*processor, devices.manager, devices.player);
        auto* device = devices.manager.getCurrentAudioDevice();
        ASSERT_NE (device, nullptr) << row.stored;
        EXPECT_EQ (device->getName(), row.opened);
        EXPECT_EQ (processor->getSampleRate(), (double) row.rate) << row.stored;
        EXPECT_GE (log.IndexOf (juce::String ("Output device = ") + row.opened), 0) << row.stored;

        PSStandalonePluginHolder::StopDevices (devices.manager, devices.player);
        devices.player.setProcessor (nullptr);
        // PSPrefs outlives this row's processor and devices, so the state is cleared here.
        PSPrefs::GetInstance()->audioDeviceSettings.reset();
    }
}

TEST_F (DeviceHolderTest, TheAudioPageStoresEveryDeviceChangeItSees)
{
    auto processor = MakeProcessor();
    TestDevices devices;
    PSStandalonePluginHolder::StartDevices (*processor, devices.manager, devices.player);
    auto& prefs = *PSPrefs::GetInstance();

    // While no page exists a change is not copied.
    auto setup = devices.manager.getAudioDeviceSetup();
    setup.outputDeviceName = "Test Out B";
    // The call returns an error text, empty on success. Passing true marks the setup as chosen,
    // which makes the manager include it in the state it hands out; otherwise there would be
    // nothing new to copy.
    ASSERT_EQ (devices.manager.setAudioDeviceSetup (setup, true), "");
    // The manager announces changes asynchronously. Running the loop for 50 ms gives a copy time
    // to appear, so finding none means something.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (prefs.audioDeviceSettings, nullptr);

    {
        // From here to the end of the block the page is there to hear of changes.
        AudioPrefs page (devices.manager, *processor->GetCore());
        page.setSize (500, 400);
        setup.outputDeviceName = "Test Out A";
        // Differs from the default of 256, so the check below can tell this setup from the one
        // opened at the start.
        setup.bufferSize = 128;
        ASSERT_EQ (devices.manager.setAudioDeviceSetup (setup, true), "");
        // The page copies the state when the announcement reaches it, some time after the setup
        // call has returned.
        ASSERT_TRUE (WaitUntil ([] { return StoredOutputName() == "Test Out A"; }));
        EXPECT_EQ (prefs.audioDeviceSettings->getTagName(), "DEVICESETUP");
        EXPECT_EQ (prefs.audioDeviceSettings->getIntAttribute ("audioDeviceBufferSize"), 128);
    }

    // Gone with its page, the copy stays as the page last saw it.
    setup.outputDeviceName = "Test Out B";
    ASSERT_EQ (devices.manager.setAudioDeviceSetup (setup, true), "");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // "Test Out B" is the open device by now, yet the stored name is still the one from the page's
    // lifetime.
    EXPECT_EQ (StoredOutputName(), "Test Out A");

    // The copy is what the settings file keeps.
    prefs.Save();
    const auto values = TestHome::ReadSettings();
    const auto stored = std::find_if (values.begin(), values.end(), [] (const auto& v) { return v.first == "audioDeviceSettings"; });
    ASSERT_NE (stored, values.end());
    // The whole state is one value in the file, as XML text with further attributes, so just the
    // part with the device name is looked for.
    EXPECT_TRUE (stored->second.contains ("audioOutputDeviceName=\"Test Out A\"")) << stored->second;

    PSStandalonePluginHolder::StopDevices (devices.manager, devices.player);
    devices.player.setProcessor (nullptr);
}

TEST_F (DeviceHolderTest, TheHolderMakesAStandaloneInstanceAndDeletesIt)
{
    // The holder makes its processor and starts the devices while being built. It uses its own
    // manager instead of the test devices, so the test says nothing about which device opened.
    PSStandalonePluginHolder holder;
    auto* processor = holder.getProcessor();
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    ASSERT_NE (processor->GetCore(), nullptr);
    EXPECT_EQ (processor->GetCore()->DeviceManager, &holder.getDeviceManager());
    EXPECT_EQ (processor->getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
    EXPECT_GE (log.IndexOf ("Standalone audio init"), 0);
    EXPECT_GE (log.IndexOf ("Instance ID = (1) STARTING UP Zentha: wrapper type = Standalone"), 0);

    // Only the holder's own processor is a standalone one.
    const PspluginAudioProcessor next;
    // Made while the holder's processor still exists, to show that the standalone type was meant
    // for that one instance and isn't passed on to the next.
    EXPECT_EQ (next.wrapperType, juce::AudioProcessor::wrapperType_Undefined);

    // Clears the player as well as the holder's pointer, so nothing goes on calling the deleted
    // processor.
    holder.deletePlugin();
    EXPECT_EQ (holder.getProcessor(), nullptr);
    EXPECT_EQ (holder.getPlayer().getCurrentProcessor(), nullptr);
}
