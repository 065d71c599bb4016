// What switching presets costs a player: loading a listed preset of the demo module (the
// file read, the panel's controls and the module's state applied), the settled load, and
// saving; and over a library of 10,000 presets, rebuilding the lists for a search typed
// letter by letter.
#include "tests/support/TemporaryHome.h"
#include "PresetBenchSupport.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "editor/GuiManager.h"
#include "presets/database/PresetDB.h"
#include "presets/PresetManager.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
    void WaitForSettle (PresetManager& presets)
    {
        while (presets.IsLoadingPreset())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
}

int main()
{
    const auto home = UseTemporaryHome ("zentha-switch-bench");
    if (home == juce::File())
        return 1;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    auto processor = OpenDemoProcessor (ZENTHA_DEMO_MODULE_PATH);
    if (processor == nullptr)
        return 1;
    auto& presets = processor->GetCore()->Gui->GetPresetManager();
    auto& db = *PresetDB::GetInstance();

    std::printf ("Zentha preset switching benchmark (medians, worst in brackets)\n");

    // Saving: the whole editor state written through a temporary file, entered, listed.
    std::vector<double> saves;
    for (int i = 0; i < 40; ++i)
    {
        PresetInfo info;
        info.collection = PresetDB::UserPresetsCollection;
        info.category = "Bench";
        info.name = info.displayName = "Switch " + juce::String (i % 2);
        info.presetID = PresetInfo::NewPresetID();
        info.location = presets.GetPresetFilePath (info.collection, info.category, info.name, false);
        saves.push_back (Millis ([&] { presets.SavePreset (info, true, false); }));
    }
    presets.SetCollection (PresetDB::UserPresetsCollection);
    presets.SelectCategory ("Bench");
    std::printf ("  SavePreset, demo module's full panel:          %7.3f ms (%.3f)\n", Median (saves), Worst (saves));

    std::vector<double> loads, settled;
    for (int i = 0; i < 200; ++i)
    {
        const auto start = BenchClock::now();
        loads.push_back (Millis ([&] { presets.LoadPresetAtIndex (i % 2); }));
        WaitForSettle (presets);
        settled.push_back (std::chrono::duration<double, std::milli> (BenchClock::now() - start).count());
    }
    std::printf ("  LoadPresetAtIndex, demo module's full panel:   %7.3f ms (%.3f)\n", Median (loads), Worst (loads));
    std::printf ("  ... until the load has settled:                %7.3f ms (%.3f)\n", Median (settled), Worst (settled));

    // A library of 10,000 presets: 40 collections of 5 categories of 50 presets.
    EnterGeneratedPresetLibrary (presets, db);

    // The database's own part: every record read once, as a rebuild reads them.
    std::vector<double> reads;
    for (int run = 0; run < 5; ++run)
        reads.push_back (Millis ([&]
        {
            const juce::ScopedLock lock (db.DatabaseLock);
            PresetInfo info;
            for (int c = 0; c < db.GetNumCollections(); ++c)
                for (int k = 0; k < db.GetNumCategories (c); ++k)
                    for (int p = 0; p < db.GetNumPresetsInCategory (c, k); ++p)
                        db.GetPresetInfo (c, k, p, info);
        }));
    std::printf ("  PresetDB::GetPresetInfo of all 10,000 presets: %7.3f ms (%.3f)\n", Median (reads), Worst (reads));

    std::vector<double> full;
    for (int run = 0; run < 20; ++run)
        full.push_back (Millis ([&] { presets.SetCollection (PresetManager::AllCollections); }));
    std::printf ("  lists of all 10,000 presets, no search:        %7.3f ms (%.3f)\n", Median (full), Worst (full));

    // Typed letter by letter, then deleted back to nothing.
    const juce::StringArray typed { "b", "br", "bri", "brig", "brigh", "bright", "bright ", "bright w", "bright wa", "bright warm",
                                    "bright wa", "bright", "b", "" };
    std::vector<std::vector<double>> steps ((size_t) typed.size());
    for (int run = 0; run < 50; ++run)
        for (int s = 0; s < typed.size(); ++s)
            steps[(size_t) s].push_back (Millis ([&] { presets.SetSearchText (typed[s]); }));
    for (int s = 0; s < typed.size(); ++s)
    {
        presets.SetSearchText (typed[s]);
        std::printf ("  search step %-14s %5d shown:     %7.3f ms (%.3f)\n", ("\"" + typed[s] + "\"").toRawUTF8(),
                     presets.GetSearchCount (PresetManager::AllPresetsCategory), Median (steps[(size_t) s]), Worst (steps[(size_t) s]));
    }

    processor.reset();
    return 0;
}
