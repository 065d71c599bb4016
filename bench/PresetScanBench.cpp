// What the preset scanner costs on a library of 10,000 presets in 40 collections, each
// figure set beside the floor of the same work done plainly in the same run: the first
// scan beside reading every preset file, a rescan of unchanged folders beside listing the
// files with their modification times, and a rescan after 10 presets were saved again.
#include "tests/support/TemporaryHome.h"
#include "core/PSPrefs.h"
#include "core/settings/ValueTreeStreamReader.h"
#include "presets/database/PresetDB.h"
#include "presets/PresetFile.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    // 40 x 5 x 50 makes the 10,000 preset files, so the running index in MakeLibrary goes from 0
    // to 9,999.
    constexpr int numCollections = 40;
    constexpr int categoriesPerCollection = 5;
    constexpr int presetsPerCategory = 50;

    // A preset about the size a module's state makes: 120 control values and a 2 KB blob.
    juce::MemoryBlock MakePresetBytes (int index)
    {
        // The index goes into the name, the control values and the blob, so no two files hold the
        // same bytes. Preset 250 gives control3 the value (250 + 3) % 100 / 100 = 0.53.
        juce::ValueTree tree (PresetFile::RootType);
        tree.setProperty (PresetFile::VersionKey, 1, nullptr);
        tree.setProperty (PresetFile::NameKey, "Preset " + juce::String (index), nullptr);
        tree.setProperty (PresetFile::TypeKey, 2, nullptr);
        tree.setProperty (PresetFile::KeywordsKey, "bench", nullptr);
        juce::ValueTree panel (PresetFile::PanelStateType);
        for (int i = 0; i < 120; ++i)
            panel.setProperty ("control" + juce::String (i), (double) ((index + i) % 100) / 100.0, nullptr);
        juce::MemoryBlock blob (2048);
        // The mask keeps each value within one byte: for preset 9, byte 5 is (279 + 5) & 0xff =
        // 28.
        for (size_t i = 0; i < blob.getSize(); ++i)
            blob[i] = (char) ((index * 31 + (int) i) & 0xff);
        panel.setProperty ("ModuleStateData", blob, nullptr);
        tree.appendChild (panel, nullptr);
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    // Returns the files in the order they were written, so collection c, category k, preset p sits
    // at c * 250 + k * 50 + p. The caller uses the list to pick files to touch and to know how
    // many presets a scan must find.
    juce::Array<juce::File> MakeLibrary (const juce::File& root)
    {
        juce::Array<juce::File> files;
        int index = 0;
        for (int c = 0; c < numCollections; ++c)
            for (int k = 0; k < categoriesPerCollection; ++k)
                for (int p = 0; p < presetsPerCategory; ++p, ++index)
                {
                    const auto file = root.getChildFile ("Collection " + juce::String (c))
                                          .getChildFile ("Category " + juce::String (k))
                                          .getChildFile ("Preset " + juce::String (p) + ".zenthapreset");
                    // Repeated for each of a category's 50 presets; creating a folder that already
                    // exists succeeds and changes nothing.
                    file.getParentDirectory().createDirectory();
                    const auto bytes = MakePresetBytes (index);
                    file.replaceWithData (bytes.getData(), bytes.getSize());
                    files.add (file);
                }
        return files;
    }

    // The preset files as the scanner finds them: collection, category, file.
    template <typename Visit>
    void ListPresets (const juce::File& root, Visit&& visit)
    {
        // Each level is listed without recursion, so only files exactly two folders below the root
        // are visited.
        for (const auto& collection : root.findChildFiles (juce::File::findDirectories, false))
            for (const auto& category : collection.findChildFiles (juce::File::findDirectories, false))
                for (const auto& file : category.findChildFiles (juce::File::findFiles, false, "*.zenthapreset"))
                    visit (file);
    }

    double Seconds (const std::function<void()>& work)
    {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    double Median (std::vector<double> values)
    {
        // Sorts its own copy, so the caller's figures keep their run order. The list must not be
        // empty; main makes at least one run.
        std::sort (values.begin(), values.end());
        const auto n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }
}

int main (int argc, char** argv)
{
    int runs = 5;
    // Stopping one short of the end keeps argv[i + 1] valid, so a trailing --runs without a value
    // is ignored. Text that is not a number reads as 0 and is raised to one run.
    for (int i = 1; i + 1 < argc; ++i)
        if (juce::String (argv[i]) == "--runs")
            runs = std::max (1, juce::String (argv[i + 1]).getIntValue());

    const auto home = UseTemporaryHome ("zentha-preset-bench");
    if (home == juce::File())
        return 1;

    // Declared outside the block so that the block can end, and JUCE shut down, before the
    // temporary home is deleted and the result returned.
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        PSPrefs::AddRef();
        auto* prefs = PSPrefs::GetInstance();
        prefs->SetProductIdentity ("Zentha", "Zentha", "bench", {}, {}, {});
        // Must match the extension MakeLibrary writes and the pattern ListPresets searches for.
        prefs->PresetFileSuffix = "zenthapreset";

        const auto library = home.getChildFile ("Library");
        std::printf ("Writing %d presets in %d collections...\n", numCollections * categoriesPerCollection * presetsPerCategory, numCollections);
        const auto files = MakeLibrary (library);

        std::vector<double> readFloor, firstScan, listFloor, unchanged, changed, save;
        int presetsFound = 0;
        int filesRead = 0;
        for (int run = 0; run < runs; ++run)
        {
            // Runs before the scan in each run, so by the time the scan is timed the same files
            // have just been read once.
            readFloor.push_back (Seconds ([&]
            {
                ListPresets (library, [&] (const juce::File& file)
                {
                    filesRead += ValueTreeStreamReader::ReadFile (file, PresetFile::ReadLimits).tree.isValid() ? 1 : 0;
                });
            }));

            // A new database object for each run, so the first scan is never made on an object
            // that has already scanned.
            PresetDB db;
            db.SetUserPresetFolder (library.getFullPathName());
            firstScan.push_back (Seconds ([&] { db.ScanPresets(); }));
            // Reset for each run, so the count checked at the end is that of the last run's first
            // scan, not a sum over the runs.
            presetsFound = 0;
            for (int c = 0; c < db.GetNumCollections(); ++c)
                presetsFound += db.GetNumPresetsInCollection (c);

            listFloor.push_back (Seconds ([&]
            {
                // The sum is tested below so that the compiler has to keep the time queries; the
                // test itself is not expected to hold.
                juce::int64 sum = 0;
                ListPresets (library, [&] (const juce::File& file) { sum += file.getLastModificationTime().toMilliseconds(); });
                if (sum == 42)
                    std::printf (" ");
            }));
            unchanged.push_back (Seconds ([&] { db.ScanPresets(); }));

            for (int i = 0; i < 10; ++i)
            {
                // 997 shares no factor with 10,000, so the products hit different files until
                // 10,000 have been picked. Run 0 touches files 0, 997, 1994 and so on to 8973; run
                // 1 starts at 9970 and goes on with 967.
                const auto& file = files.getReference ((run * 10 + i) * 997 % files.size());
                // Only the modification time moves, by 1 s in the first run and 2 s in the second;
                // the file's bytes stay as they were.
                file.setLastModificationTime (file.getLastModificationTime() + juce::RelativeTime::seconds (1 + run));
            }
            changed.push_back (Seconds ([&] { db.ScanPresets(); }));
            save.push_back (Seconds ([&] { db.Save (true, false); }));
        }

        const double read = Median (readFloor), first = Median (firstScan), list = Median (listFloor);
        const double same = Median (unchanged), ten = Median (changed);
        std::printf ("\n%d runs, medians; %d presets found by each first scan\n\n", runs, presetsFound);
        std::printf ("| work | s | ratio | goal |\n|---|---|---|---|\n");
        std::printf ("| read floor: list and read every preset file | %.4f | | |\n", read);
        std::printf ("| first scan | %.4f | %.2f x read floor | <= 1.1 |\n", first, first / read);
        std::printf ("| listing floor: list with modification times | %.4f | | |\n", list);
        std::printf ("| rescan, nothing changed | %.4f | %.2f x listing floor | <= 1.5 |\n", same, same / list);
        std::printf ("| rescan after 10 presets changed | %.4f | %.2f x listing floor | |\n", ten, ten / list);
        std::printf ("| save of the 40 collection files | %.4f | | |\n", Median (save));

        // A scan that missed presets would look fast for the wrong reason, so a wrong count makes
        // the program return 1.
        if (presetsFound != files.size())
        {
            std::printf ("\nThe scan found %d presets of %d\n", presetsFound, files.size());
            result = 1;
        }
        // Pairs with AddRef above and has to come before the block ends, while JUCE is still
        // initialised.
        PSPrefs::Release();
    }
    home.deleteRecursively();
    return result;
}
