// An instance whose module files are missing: made as a plug-in scanner makes it, from a
// thread holding the message manager's lock, it asks nothing and stays silent; its editor
// names the missing files and locates them on the user's click, and the module loaded then
// takes over the host parameters the instance already has. The standalone program asks at
// start-up.
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "support/ScopedStandaloneWrapper.h"
#include "support/WaitUntil.h"
#include "core/host/ModuleFileChooser.h"
#include "core/processor/AutoParameter.h"
#include "core/processor/MissingModuleNotice.h"
#include "ZenthaTestPaths.h"
#include <thread>

namespace
{
    const juce::String missingModule ("/nonexistent/zentha/module.so");
    const juce::String missingResource ("/nonexistent/zentha/module.resource");

    juce::File DemoResourceFile()
    {
        // The resource file is expected beside the demo module, in the same directory.
        return juce::File (ZENTHA_DEMO_MODULE_PATH).getSiblingFile ("ZenthaDemoModule.resource");
    }

    // Answers the locate choosers in place of a window and counts them: the demo module's
    // files while `answering`, a cancel otherwise.
    class CountingChooser
    {
    public:
        // SetRunner returns the runner it replaces, and the destructor puts that one back. The
        // lambda holds this object's address, so it must not stay installed after the object is
        // gone.
        CountingChooser()
            : previous (ModuleFileChooser::SetRunner ([this] (const ModuleFileChooser::Request& request)
              {
                  // Noted before the answer is chosen, so cancelled questions are counted too.
                  titles.add (request.title);
                  if (! answering)
                      return std::optional<juce::File>();
                  // The asterisks are literal characters of the title, not wildcards; the title
                  // asking for the *resource* file does not contain them around "module" and gets
                  // the other file.
                  return std::optional<juce::File> (request.title.contains ("*module*") ? juce::File (ZENTHA_DEMO_MODULE_PATH)
                                                                                        : DemoResourceFile());
              }))
        {
        }
        ~CountingChooser() { ModuleFileChooser::SetRunner (previous); }

        juce::StringArray titles;
        bool answering = false;

    private:
        // Declared last, so that the runner is installed only after titles and answering have been
        // set up.
        ModuleFileChooser::Runner previous;
    };

    // Searches depth first, testing a child before its own children; the parent itself is not
    // tested. Both class and name must match, and the result is null when nothing does.
    template <typename ComponentClass>
    ComponentClass* FindChild (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* found = dynamic_cast<ComponentClass*> (child); found != nullptr && child->getName() == name)
                return found;
            if (auto* deeper = FindChild<ComponentClass> (*child, name))
                return deeper;
        }
        return nullptr;
    }

    std::unique_ptr<PspluginAudioProcessor> MakeWithMissingFiles()
    {
        // The preferences are shared by the whole process and must hold the paths before the
        // processor is created, since its construction looks for the files.
        PSPrefs::GetInstance()->pluginFileLocation = missingModule;
        PSPrefs::GetInstance()->pluginResourceFileLocation = missingResource;
        return std::unique_ptr<PspluginAudioProcessor> (static_cast<PspluginAudioProcessor*> (createPluginFilter()));
    }
}

class MissingModuleTest : public ModuleFixture
{
protected:
    // The resource path outlives the processor in the shared preferences, so it is cleared here
    // lest the next test start with it.
    void TearDown() override
    {
        PSPrefs::GetInstance()->pluginResourceFileLocation.clear();
        ModuleFixture::TearDown();
    }

    // As a fixture member it is in place before the test body runs, and each test starts with no
    // titles and with cancel as the answer.
    CountingChooser chooser;
};

TEST_F (MissingModuleTest, AScannerOnAThreadHoldingTheMessageLockMeetsNoChooserAndHearsSilence)
{
    std::atomic<bool> done { false };
    // The starting values are the opposite of what is expected, so a thread that never got to set
    // them fails the checks. They need no atomics: they are read only after the join.
    bool lockGained = false, loaded = true;
    int parameterCount = 0;
    float magnitude = -1.0f;
    std::thread scanner ([&]
    {
        // The lock is granted only when the message thread gives way to it. The test therefore
        // waits for done before joining, as joining first would block the very thread the lock
        // waits for.
        const juce::MessageManagerLock lock;
        lockGained = lock.lockWasGained();
        auto processor = MakeWithMissingFiles();
        loaded = processor->GetCore()->Module != nullptr;
        parameterCount = processor->getParameters().size();
        juce::ignoreUnused (processor->getName(), processor->getNumPrograms(), processor->acceptsMidi());
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        // The input is not silent, so a processor that left the buffer untouched would yield 0.5
        // instead of 0.
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 256);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.5f, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        processor->processBlock (buffer, midi);
        magnitude = buffer.getMagnitude (0, 256);
        // Destroyed here, while the lock is still held, so that the teardown is part of what done
        // reports.
        processor.reset();
        done = true;
    });
    const bool finished = WaitUntil ([&] { return done.load(); }, 60000);
    scanner.join();

    ASSERT_TRUE (finished);
    EXPECT_TRUE (lockGained);
    EXPECT_TRUE (chooser.titles.isEmpty()) << chooser.titles.joinIntoString (", ");
    EXPECT_FALSE (loaded);
    EXPECT_EQ (parameterCount, PSContainer::PlaceholderParameterCount);
    EXPECT_EQ (magnitude, 0.0f);
    EXPECT_GE (log.IndexOf ("Library file not found: " + missingModule), 0);
    EXPECT_GE (log.IndexOf ("Resource file not found: " + missingResource), 0);
}

TEST_F (MissingModuleTest, TheEditorNamesTheMissingFilesAndItsButtonLoadsTheModuleIntoTheHostsParameters)
{
    auto processor = MakeWithMissingFiles();
    ASSERT_EQ (processor->GetCore()->Module, nullptr);
    // A copy of the list of pointers, to compare with the list after the module has been loaded.
    const auto placeholders = processor->getParameters();
    ASSERT_EQ (placeholders.size(), PSContainer::PlaceholderParameterCount);
    // The test does not prepare the processor again, so a module loaded later has to be given this
    // rate and block size.
    processor->prepareToPlay (48000.0, 256);

    auto editor = OpenEditor (*processor);
    auto* notice = FindChild<MissingModuleNotice> (*editor, "No module");
    ASSERT_NE (notice, nullptr);
    auto* message = FindChild<juce::Label> (*notice, "Missing Module Files");
    auto* button = FindChild<juce::TextButton> (*notice, "Locate Module");
    ASSERT_NE (message, nullptr);
    ASSERT_NE (button, nullptr);
    EXPECT_TRUE (message->getText().contains ("Missing: " + missingModule)) << message->getText();
    EXPECT_TRUE (message->getText().contains ("Missing: " + missingResource)) << message->getText();
    EXPECT_TRUE (chooser.titles.isEmpty());

    // Cancelled: nothing changes.
    button->triggerClick();
    // triggerClick only posts the click, so the chooser runs later, from the message loop.
    ASSERT_TRUE (WaitUntil ([&] { return chooser.titles.size() == 1; }));
    // Lets anything the cancelled chooser may have posted run before the checks that nothing
    // changed.
    DeliverPostedMessages();
    EXPECT_EQ (processor->GetCore()->Module, nullptr);
    EXPECT_EQ (FindChild<MissingModuleNotice> (*editor, "No module"), notice);
    EXPECT_EQ (PSPrefs::GetInstance()->pluginFileLocation, missingModule);

    chooser.answering = true;
    // Drops the title of the cancelled attempt, so that the list below holds this click's
    // questions alone, module first.
    chooser.titles.clear();
    button->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return processor->GetCore()->Module != nullptr; }));
    EXPECT_EQ (chooser.titles, juce::StringArray ({ "Locate the plugin *module* file", "Locate the plugin *resource* file" }));
    EXPECT_EQ (PSPrefs::GetInstance()->pluginFileLocation, ZENTHA_DEMO_MODULE_PATH);
    EXPECT_EQ (PSPrefs::GetInstance()->pluginResourceFileLocation, DemoResourceFile().getFullPathName());

    // The panel takes the editor over at its own size.
    EXPECT_EQ (FindChild<MissingModuleNotice> (*editor, "No module"), nullptr);
    const auto panelSize = GuiOf (*processor).GetContentSize();
    ASSERT_FALSE (panelSize.isEmpty());
    EXPECT_EQ (editor->getWidth(), GuiOf (*processor).GetDefaultWidth());

    // The same parameter objects the host took, now named after the module's controls and
    // reading their values.
    const auto parameters = processor->getParameters();
    // The count stays that of the placeholders, however many controls the module has: the host's
    // list must not grow or shrink.
    ASSERT_EQ (parameters.size(), PSContainer::PlaceholderParameterCount);
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (parameters[i], placeholders[i]) << i;
    const char* const firstNames[] { "Osc Mix", "Detune", "Cutoff", "Resonance", "Env Amount", "Volume" };
    for (int i = 0; i < (int) std::size (firstNames); ++i)
    {
        auto* parameter = static_cast<AutoParameter*> (parameters[i]);
        auto* control = parameter->Control.get();
        ASSERT_NE (control, nullptr) << firstNames[i];
        EXPECT_EQ (parameter->getName (100), firstNames[i]);
        EXPECT_EQ (parameter->getValue(), (float) control->GetNormalizedValue()) << firstNames[i];
        // The link has to hold in both directions: host values reach the control through the
        // parameter, and the control's changes reach the host through the same one.
        EXPECT_EQ (control->GetHostParameter(), parameter);
    }

    // Prepared for the host's rate already: a note sounds at once.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    float loudest = 0.0f;
    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
        // The note-on belongs to the first block only; left in the buffer it would strike again in
        // each of the eight blocks.
        midi.clear();
        // The loudest of 8 blocks of 256 samples, 2048 in all or about 43 ms at 48000 Hz, so the
        // note need not be audible in its first block.
        loudest = juce::jmax (loudest, buffer.getMagnitude (0, 256));
    }
    EXPECT_GT (loudest, 1.0e-4f);
}

TEST_F (MissingModuleTest, TheStandaloneProgramAsksForTheMissingFilesAtStartUp)
{
    // Declared before the processor, so it is there when the processor is made and outlives it.
    const ScopedStandaloneWrapper standalone;
    chooser.answering = true;
    // The processor's constructor picks its wrapper type up from here. It is set back right after,
    // or processors made later would count as standalone too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = MakeWithMissingFiles();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);

    // No editor was opened and no messages were delivered in between, so both questions were asked
    // while the processor was being made.
    EXPECT_EQ (chooser.titles, juce::StringArray ({ "Locate the plugin *module* file", "Locate the plugin *resource* file" }));
    EXPECT_NE (processor->GetCore()->Module, nullptr);
    // Unlike a hosted instance, the standalone one publishes no host parameters, not even
    // placeholders.
    EXPECT_TRUE (processor->getParameters().isEmpty());
}
