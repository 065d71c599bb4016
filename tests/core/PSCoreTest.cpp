// The instance hub: what it makes, shares and frees, its host object and module timers.
#include "support/ModuleFixture.h"
#include "support/WaitUntil.h"
#include "controls/resources/ResourceManager.h"
#include "controls/resources/SvgDrawableCache.h"
#include "controls/opengl/TessaryGLManager.h"
#include "core/ProcessWide.h"
#include "online/client/PSInternet.h"

// Creates hubs inside whole processors from ModuleFixture and bare ones as PSCore (nullptr), then
// checks what they own and what they share. Shared objects are looked up through ProcessWide and
// PSPrefs, whose user counts rise and fall with the instances, so the tests destroy their objects
// in a chosen order and look again after each step. Log lines captured by the fixture show the
// order of start-up and shut-down. Tests that need the settings or the message loop set them up
// first, because a hub reads its options while it is being constructed.
class PSCoreTest : public ModuleFixture {};

TEST_F (PSCoreTest, SharedObjectsLiveAsLongAsTheLastInstance)
{
    auto first = MakeProcessor();
    auto second = MakeProcessor();

    // The next test expects ID 1 for its processor as well, so numbering has to start afresh
    // between tests.
    EXPECT_EQ (first->GetCore()->InstanceId, 1);
    EXPECT_EQ (second->GetCore()->InstanceId, 2);
    EXPECT_NE (first->GetCore()->TooltipWindow, nullptr);
    EXPECT_EQ (second->GetCore()->TooltipWindow, nullptr);
    EXPECT_EQ (ProcessWide<ResourceManager>::GetUserCount(), 2);

    // One of two users goes: the count falls from 2 to 1, and the second instance must still find
    // the shared objects although the first one was there before it.
    first.reset();
    EXPECT_NE (ProcessWide<ResourceManager>::Get(), nullptr);
    EXPECT_NE (ProcessWide<SvgDrawableCache>::Get(), nullptr);
    EXPECT_NE (ProcessWide<PSInternet>::Get(), nullptr);
    EXPECT_EQ (PSPrefs::GetUserCount(), 1);

    second.reset();
    EXPECT_EQ (ProcessWide<ResourceManager>::Get(), nullptr);
    EXPECT_EQ (ProcessWide<SvgDrawableCache>::Get(), nullptr);
    EXPECT_EQ (ProcessWide<PSInternet>::Get(), nullptr);
    EXPECT_EQ (PSPrefs::GetUserCount(), 0);
}

TEST_F (PSCoreTest, StartsAndShutsDownWithItsLogLines)
{
    auto processor = MakeProcessor();
    const auto wrapper = juce::String (processor->getWrapperTypeDescription (processor->wrapperType));
    EXPECT_EQ (processor->GetCore()->GetInstanceLabel(), wrapper + " ID:1");
    processor.reset();

    const auto lines = log.Lines();
    EXPECT_TRUE (lines.contains ("Instance ID = (1) STARTING UP Zentha: wrapper type = " + wrapper));
    EXPECT_TRUE (lines.contains ("Instance ID = (1) SHUTTING DOWN Zentha: wrapper type = " + wrapper));
    EXPECT_LT (log.IndexOf ("Instance ID = (1) STARTING UP"), log.IndexOf ("Instance ID = (1) SHUTTING DOWN"));

    // A hub without a processor stays quiet about itself: only its editor root's
    // shut-down is logged, with what happens during it.
    ScopedShellLog shellLog;
    // The unnamed hub below dies at the end of its own statement, so its construction and
    // destruction both log between the two snapshots and indexes from before onwards belong to it
    // alone.
    const int before = log.Lines().size();
    PSCore { nullptr };
    const auto after = log.Lines();
    // Its preset manager, the last user of the preset database, saves the database; the
    // online client it was the last user of stops its transfers.
    ASSERT_EQ (after.size(), before + 6);
    EXPECT_EQ (after[before], "GuiManager::OnShutDown() ENTER");
    EXPECT_EQ (after[before + 1], "PresetDB::Save : saveCollections = true saveRecentsAndFavs = true");
    EXPECT_EQ (after[before + 3], "GuiManager::OnShutDown() EXIT");
    EXPECT_EQ (after[before + 4], "PSInternet::CancelDownloads(false)");
    EXPECT_EQ (after[before + 5], "PSInternet::CancelDownloads exit");
    EXPECT_EQ (PSCore (nullptr).GetInstanceLabel(), juce::String());
}

TEST_F (PSCoreTest, CreateHostKeepsTheHostAndRenewsItsResources)
{
    ScopedShellLog shellLog;
    PSCore core (nullptr);
    EXPECT_FALSE (core.CreateHost (-1));
    EXPECT_EQ (core.Host, nullptr);
    EXPECT_GE (log.IndexOf ("Unable to create host with apiLevel =>-1"), 0);

    ASSERT_TRUE (core.CreateHost (ModuleInterface::HostApiLevel));
    PSHost* host = core.Host;
    host->ReservedA = 17;
    host->ReservedB = 17;
    host->Tempo = 99.0;

    // A negative level was refused above while no host existed. With a host in place the call
    // succeeds, keeps the same object and its Tempo of 99, and sets the two reserved fields to 0
    // and 1.
    EXPECT_TRUE (core.CreateHost (-3));
    EXPECT_EQ (core.Host, host);
    EXPECT_EQ (host->ReservedA, 0);
    EXPECT_EQ (host->ReservedB, 1);
    EXPECT_EQ (host->Tempo, 99.0);
    EXPECT_EQ (core.Resources->Host, host);
}

TEST_F (PSCoreTest, ModuleTimersCallTheModuleWhileOneIsLoaded)
{
    auto processor = MakeProcessor();
    auto* core = processor->GetCore();
    auto& probe = Probe (*processor);

    core->Timers->startTimer (7, 5);
    ASSERT_TRUE (WaitUntil ([&] { return ! probe.timerTicks.empty(); }));
    EXPECT_TRUE (std::all_of (probe.timerTicks.begin(), probe.timerTicks.end(), [] (int id) { return id == 7; }));

    // Once the module is gone, a tick reaches nobody.
    auto* module = core->Module;
    // Only the pointer is cleared and the timer keeps running at 5 ms, so the 30 ms of message
    // loop leave room for about six ticks. The pointer is put back at the end, so that the
    // processor is torn down with its module in place.
    core->Module = nullptr;
    const auto ticks = probe.timerTicks.size();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (probe.timerTicks.size(), ticks);
    core->Timers->stopTimer (7);
    core->Module = module;
}

TEST_F (PSCoreTest, MakesTheTextureManagerOnlyWhenOpenGLIsOfferedAndSwitchedOn)
{
    const struct { bool offered; const char* stored; bool made; } rows[] = {
        { false, "1", false }, { true, "1", true }, { true, "0", false }, { true, nullptr, false },
    };
    for (const auto& row : rows)
    {
        // A store left behind without users would keep the file it read before.
        if (PSPrefs::GetUserCount() == 0)
            PSPrefs::Release();
        TestHome::WriteSettings (row.stored != nullptr ? TestHome::Values { { "UseOpenGL", row.stored } } : TestHome::Values {});
        ScopedShellLog shellLog;
        auto* prefs = PSPrefs::GetInstance();
        prefs->OpenSettingsFile();
        // The offer must be set before the hub is made, since GLManager is checked straight after
        // construction.
        prefs->Options.OfferOpenGL = row.offered;

        PSCore core (nullptr);
        EXPECT_EQ (core.GLManager != nullptr, row.made)
            << "offered " << row.offered << ", stored " << (row.stored != nullptr ? row.stored : "-");
        prefs->Options = {};
    }
}
