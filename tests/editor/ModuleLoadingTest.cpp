// Loading an instance's module: the resource file, the library, the order of the log
// lines for every failure, and what the panel keeps of the resource file.
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "controls/resources/ResourceManager.h"
#include "core/ProcessWide.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

namespace
{
    // A resource file written from the tree, in the instance's temporary home.
    juce::String WriteResourceFile (const juce::ValueTree& manifest, const juce::String& name)
    {
        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
        // A FileOutputStream opened on an existing file writes at its end, so an older file of the
        // same name must go first, or the new tree would follow the old bytes.
        file.deleteFile();
        juce::FileOutputStream out (file);
        manifest.writeToStream (out);
        return file.getFullPathName();
    }

    // The smallest tree the tests start from: the root type and the host level it is made for.
    // Tests add further children before writing it.
    juce::ValueTree Manifest (int apiVersion)
    {
        juce::ValueTree manifest ("resourceFile");
        manifest.setProperty ("apiVersion", apiVersion, nullptr);
        return manifest;
    }

    const juce::StringArray failureLines { "No module file loaded.", "Failed to open plugin resource file",
                                           "Failed to open module file", "Failed to find GetModule() function",
                                           "Failed to create new module" };
}

class ModuleLoadingTest : public ModuleFixture
{
protected:
    // Counts whole lines that equal one of the texts above. A line that carries more, such as a
    // path after the text, is not counted.
    int CountFailureLines() const
    {
        int count = 0;
        for (const auto& line : log.Lines())
            count += failureLines.contains (line) ? 1 : 0;
        return count;
    }
};

TEST_F (ModuleLoadingTest, EachFailureLogsItsLinesInOrderAndLeavesNoModule)
{
    const auto good = MinimalResourceFile();
    // A real shared library that opens but has no GetModule(), which takes the load past opening
    // the library and makes it fail at the lookup.
    const juce::String system ("/lib/x86_64-linux-gnu/libm.so.6");
    ASSERT_TRUE (juce::File (system).existsAsFile());

    struct Row
    {
        juce::String library, resource;
        bool probeCreatesNothing;
        juce::StringArray lines;
    };
    // Each row breaks one step of the load. The lines name only what must appear, in that order;
    // other log lines may stand between them.
    const Row rows[] {
        { ZENTHA_PROBE_MODULE_PATH, "/nonexistent/module.resource", false,
          { "Resource file not found: /nonexistent/module.resource", "Locate the plugin *resource* file",
            "Loading module from file: /nonexistent/module.resource", "Failed to open plugin resource file" } },
        { "/nonexistent/module.so", good, false,
          { "Library file not found: /nonexistent/module.so", "Locate the plugin *module* file",
            "Loading module from file: " + good, "Failed to open module file" } },
        { "relative/module.so", good, false,
          { "Library file not found: relative/module.so", "Failed to open module file" } },
        { system, good, false, { "Loading module from file: " + good, "Failed to find GetModule() function" } },
        { ZENTHA_PROBE_MODULE_PATH, good, true, { "Loading module from file: " + good, "Failed to create new module" } },
    };

    for (const auto& row : rows)
    {
        // Set in every round, so that a row never inherits the setting of the one before.
        SetProbeCreatesNothing (row.probeCreatesNothing);
        // The previous row's instance stored its paths; this row names its own.
        RemoveStoredSettings();
        // A new capture for each row keeps lines logged by earlier rows from satisfying this one.
        const LogCapture rowLog;
        auto processor = MakeProcessor (row.library, row.resource);

        EXPECT_EQ (processor->GetCore()->Module, nullptr) << row.lines.joinIntoString (" / ");
        // A failed load leaves the flag set, whereas a successful one clears it, as the next test
        // checks.
        EXPECT_TRUE (Host (*processor).IsLoading);
        const auto lines = rowLog.Lines();
        int at = 0;
        for (const auto& text : row.lines)
        {
            // The search goes on from where the last text was found, and compares only the start
            // of a line so that its ending may vary.
            while (at < lines.size() && ! lines[at].startsWith (text))
                ++at;
            // Stepping past the match makes the next text need a later line. If a text is missing,
            // at has reached the number of lines, so this check fails, and so does the one for
            // every text after it.
            EXPECT_LT (at++, lines.size()) << "missing or out of order: " << text;
        }

        // The instance stays usable: blocks are silent.
        processor->prepareToPlay (48000.0, 32);
        juce::AudioBuffer<float> buffer (2, 32);
        // Channel 0 starts at 0.5, so a magnitude of zero shows that processBlock overwrote the
        // input and did not just leave the buffer alone.
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 32);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, 32), 0.0f);
    }
}

TEST_F (ModuleLoadingTest, ASuccessfulLoadLogsNoFailure)
{
    auto processor = MakeProcessor();
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    EXPECT_EQ (CountFailureLines(), 0);
    EXPECT_GE (log.IndexOf ("Loading module from file: " + MinimalResourceFile()), 0);
    EXPECT_GE (log.IndexOf ("Module library: "), 0);
    EXPECT_FALSE (Host (*processor).IsLoading);
}

// The levels lie on both sides of 9, since the match must be exact: an older file is refused just
// like a newer one. The probe library itself loads with a level 9 file, so the level alone causes
// the failure.
TEST_F (ModuleLoadingTest, AResourceFileForAnotherHostLevelIsRefusedBeforeTheLibrary)
{
    for (const int level : { 8, 10, 0 })
    {
        // An instance stores its paths, so they are cleared before each round to make the next one
        // use the file named here.
        RemoveStoredSettings();
        const LogCapture rowLog;
        auto processor = MakeProcessor (ZENTHA_PROBE_MODULE_PATH, WriteResourceFile (Manifest (level), "level.resource"));
        EXPECT_EQ (processor->GetCore()->Module, nullptr);
        EXPECT_TRUE (rowLog.Lines().contains ("Module API Level " + juce::String (level) + " does not match Host API Level 9"));
        EXPECT_TRUE (rowLog.Lines().contains ("Failed to open plugin resource file"));
    }
}

TEST_F (ModuleLoadingTest, DamagedResourceFilesGiveANoModuleInstance)
{
    juce::MemoryOutputStream good;
    auto manifest = Manifest (9);
    manifest.appendChild (juce::ValueTree ("resources"), nullptr);
    manifest.writeToStream (good);
    const auto bytes = juce::MemoryBlock (good.getData(), good.getDataSize());

    // The half-length block begins like a valid tree and then breaks off. The 17 is the length of
    // the text without its terminating null.
    const std::vector<juce::MemoryBlock> damaged {
        {},                                                  // empty
        juce::MemoryBlock (bytes.getData(), bytes.getSize() / 2),   // truncated
        juce::MemoryBlock ("not a tree at all", 17),
    };

    int i = 0;
    for (const auto& block : damaged)
    {
        // The counter goes up while the name is built, so a failure message showing 1 belongs to
        // damaged0.resource.
        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("damaged" + juce::String (i++) + ".resource");
        ASSERT_TRUE (file.replaceWithData (block.getData(), block.getSize()));
        RemoveStoredSettings();
        auto processor = MakeProcessor (ZENTHA_PROBE_MODULE_PATH, file.getFullPathName());
        EXPECT_EQ (processor->GetCore()->Module, nullptr) << i;
    }
}

TEST_F (ModuleLoadingTest, PanelKeepsLookupNamesAndThemes)
{
    auto manifest = Manifest (9);
    juce::ValueTree lookup ("resourceLookup");
    juce::ValueTree knobs ("knob"), images ("image");
    // The IDs are written once with dashes, once with braces as well, and once as bare digits. All
    // three must read as the same kind of 32-digit ID.
    knobs.setProperty ("BigKnob", "00112233-4455-6677-8899-aabbccddeeff", nullptr);
    images.setProperty ("Logo", "{ffeeddcc-bbaa-9988-7766-554433221100}", nullptr);
    // The same name as BigKnob above apart from case, but in another category and with another ID.
    // The lookup without a category must return this one although the knob category is appended
    // first, so the order of categories is not the order in the file.
    images.setProperty ("bigknob", "01010101010101010101010101010101", nullptr);
    lookup.appendChild (knobs, nullptr);
    lookup.appendChild (images, nullptr);
    manifest.appendChild (lookup, nullptr);

    juce::ValueTree info ("info"), themes ("themeNames");
    // Names are read by number from 0. The empty name1 is skipped, but the missing name3 ends the
    // list, so name4 is not reached and only Dark and Light remain.
    themes.setProperty ("name0", "Dark", nullptr);
    themes.setProperty ("name1", "", nullptr);
    themes.setProperty ("name2", "Light", nullptr);
    themes.setProperty ("name4", "Never", nullptr);
    themes.setProperty ("default_theme", "Light", nullptr);
    info.appendChild (themes, nullptr);
    manifest.appendChild (info, nullptr);

    auto processor = MakeProcessor (ZENTHA_PROBE_MODULE_PATH, WriteResourceFile (manifest, "lookup.resource"));
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    const auto& panel = PanelOf (*processor);

    EXPECT_EQ (panel.FindResourceID ("bigknob", "knob"), ResourceId::FromText ("00112233445566778899aabbccddeeff"));
    EXPECT_EQ (panel.FindResourceID ("LOGO", "image"), ResourceId::FromText ("ffeeddccbbaa99887766554433221100"));
    // Logo exists, but only as an image. A named category is not widened to the others, and a
    // failed lookup gives the zero ID.
    EXPECT_TRUE (panel.FindResourceID ("Logo", "knob").IsZero());
    EXPECT_TRUE (panel.FindResourceID ("Missing", "").IsZero());
    // Without a category the first category in order that knows the name wins.
    EXPECT_EQ (panel.FindResourceID ("BigKnob", ""), ResourceId::FromText ("01010101010101010101010101010101"));

    EXPECT_EQ (panel.GetThemeNames(), juce::StringArray ({ "Dark", "Light" }));
    EXPECT_EQ (panel.GetDefaultTheme(), "Light");
    EXPECT_EQ (panel.GetManifestApiLevel(), 9);
}

// Both instances use the same files. The resource must survive the first one's end at the same
// address, and the manager itself must go with the second.
TEST_F (ModuleLoadingTest, DemoResourcesAreSharedAndFreedWithTheLastInstance)
{
    auto first = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
    ASSERT_NE (first->GetCore()->Module, nullptr);
    const auto logo = PanelOf (*first).FindResourceID ("KnobDark", "knob");
    ASSERT_FALSE (logo.IsZero());

    auto second = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
    // This pointer is good only while an instance lives, which is why the manager is asked for
    // again after each reset.
    auto* manager = ResourceManager::GetInstance();
    ASSERT_NE (manager, nullptr);
    auto* resource = manager->FindResource (logo, false);
    ASSERT_NE (resource, nullptr);
    EXPECT_EQ (manager->FindResource (logo, false), resource);

    first.reset();
    EXPECT_EQ (ResourceManager::GetInstance()->FindResource (logo, false), resource);

    second.reset();
    // GetInstance() does not create a manager on demand, so null here shows that the last instance
    // took it down.
    EXPECT_EQ (ResourceManager::GetInstance(), nullptr);
}
