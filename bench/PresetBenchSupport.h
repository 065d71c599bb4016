// What the preset benchmarks share: timing in milliseconds with medians and worst cases,
// and the library of 10,000 presets: 40 collections of 5 categories of 50 presets, each
// with a small file and two keywords out of five, entered in the preset database.
#pragma once

#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "presets/database/PresetDB.h"
#include "presets/PresetManager.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <functional>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline double Millis (const std::function<void()>& work)
{
    const auto start = BenchClock::now();
    work();
    return std::chrono::duration<double, std::milli> (BenchClock::now() - start).count();
}

inline double Median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

inline double Worst (const std::vector<double>& values) { return *std::max_element (values.begin(), values.end()); }

// A processor with the demo module, once the database's first scan has ended; null, with a
// line on stderr, when the module did not load.
inline std::unique_ptr<PspluginAudioProcessor> OpenDemoProcessor (const char* modulePath)
{
    PSPrefs::GetInstance()->pluginFileLocation = modulePath;
    std::unique_ptr<PspluginAudioProcessor> processor (static_cast<PspluginAudioProcessor*> (createPluginFilter()));
    if (processor->GetCore() == nullptr || processor->GetCore()->Module == nullptr)
    {
        std::fprintf (stderr, "The demo module did not load from %s\n", modulePath);
        return nullptr;
    }
    while (PresetDB::GetInstance()->isThreadRunning())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return processor;
}

inline void EnterGeneratedPresetLibrary (PresetManager& presets, PresetDB& db)
{
    const char* const words[] { "bright", "dark", "warm", "glassy", "soft" };
    int index = 0;
    for (int c = 0; c < 40; ++c)
        for (int k = 0; k < 5; ++k)
            for (int p = 0; p < 50; ++p, ++index)
            {
                PresetInfo info;
                info.collection = "Collection " + juce::String (c);
                info.category = "Category " + juce::String (k);
                info.name = info.displayName = "Preset " + juce::String (index);
                info.keywords = juce::String (words[index % 5]) + " " + words[(index / 5) % 5];
                info.presetType = PresetInfo::InstrumentPreset;
                info.presetID = PresetInfo::NewPresetID();
                info.location = presets.GetPresetFilePath (info.collection, info.category, info.name, false);
                // Listed presets have files; their content plays no part in building the lists.
                const juce::File file (info.location);
                if (p == 0)
                    file.getParentDirectory().createDirectory();
                file.replaceWithText ("x");
                db.UpdatePresetEntry (info);
            }
}
