// What the preset browser costs a player over a library of 10,000 presets: opening it (the
// lists built, the columns laid out and the visible rows painted into an image) against a
// full rebuild of the lists, and each keystroke of a search typed into it (the lists
// filtered, the columns laid out again and repainted).
#include "tests/support/TemporaryHome.h"
#include "PresetBenchSupport.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "editor/GuiManager.h"
#include "presets/browser/PresetDropList.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
    // What the screen would get: the browser as drawn, its hidden columns clipped away.
    void PaintBrowser (PresetDropList& browser)
    {
        juce::Image image (juce::Image::ARGB, browser.getWidth(), browser.getHeight(), true);
        juce::Graphics g (image);
        browser.paintEntireComponent (g, false);
    }
}

int main()
{
    const auto home = UseTemporaryHome ("zentha-browser-bench");
    if (home == juce::File())
        return 1;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    auto processor = OpenDemoProcessor (ZENTHA_DEMO_MODULE_PATH);
    if (processor == nullptr)
        return 1;
    auto& presets = processor->GetCore()->Gui->GetPresetManager();
    auto& db = *PresetDB::GetInstance();

    EnterGeneratedPresetLibrary (presets, db);
    presets.SetCollection (PresetManager::AllCollections);
    presets.SelectCategory (PresetManager::AllPresetsCategory);

    // The editor the browser drops into, as large as a full-HD editor.
    juce::Component editor;
    editor.setSize (1600, 900);
    auto& browser = presets.GetDropList();

    std::printf ("Zentha preset browser benchmark, 10,000 presets in \"<All Presets>\" (medians, worst in brackets)\n");
    std::vector<double> rebuilds, opens;
    for (int run = 0; run < 15; ++run)
    {
        rebuilds.push_back (Millis ([&] { presets.SetCollection (PresetManager::AllCollections); }));
        presets.HidePresetDropList();
        opens.push_back (Millis ([&]
        {
            presets.SetCollection (PresetManager::AllCollections);
            presets.ShowPresetDropList (&editor, { 0, 37 });
            PaintBrowser (browser);
        }));
    }
    const double rebuild = Median (rebuilds);
    const double open = Median (opens);
    std::printf ("  lists rebuilt (SetCollection):                 %8.3f ms (%.3f)\n", rebuild, Worst (rebuilds));
    std::printf ("  browser opened (lists, columns, first paint):  %8.3f ms (%.3f): %.2fx the rebuild, goal < 3x: %s\n", open,
                 Worst (opens), open / rebuild, open < 3.0 * rebuild ? "met" : "NOT met");
    std::printf ("  columns: %d of %d rows\n", browser.GetPresetList().GetNumColumns(), browser.GetPresetList().rowsPerColumn);

    const juce::StringArray typed { "b", "br", "bri", "brig", "brigh", "bright", "bright ", "bright w", "bright wa", "bright warm",
                                    "bright wa", "bright", "b", "" };
    std::vector<std::vector<double>> steps ((size_t) typed.size());
    for (int run = 0; run < 30; ++run)
        for (int s = 0; s < typed.size(); ++s)
            steps[(size_t) s].push_back (Millis ([&]
            {
                presets.SetSearchText (typed[s]);
                PaintBrowser (browser);
            }));
    std::vector<double> medians;
    for (int s = 0; s < typed.size(); ++s)
    {
        presets.SetSearchText (typed[s]);
        const double median = Median (steps[(size_t) s]);
        medians.push_back (median);
        std::printf ("  keystroke %-14s %5d shown, %4d columns: %7.3f ms (%.3f)\n", ("\"" + typed[s] + "\"").toRawUTF8(),
                     presets.GetNumPresetsInCategory(), browser.GetPresetList().GetNumColumns(), median, Worst (steps[(size_t) s]));
    }
    const double slowest = *std::max_element (medians.begin(), medians.end());
    std::printf ("  slowest keystroke median: %.3f ms, goal < 4 ms: %s\n", slowest, slowest < 4.0 ? "met" : "NOT met");

    presets.HidePresetDropList();
    processor.reset();
    return 0;
}
