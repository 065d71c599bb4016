// Feeds arbitrary bytes to the collection file's reader as a ".presetdb" file and walks
// what it accepts as the database does. A collection it accepts must write and read back
// the same.
#include "presets/database/CollectionFile.h"
#include "FuzzFile.h"
#include "TreeBytes.h"

// The fuzz target keeps no log.
void LogText (const juce::String&) {}

namespace
{
    void Walk (const juce::ValueTree& tree)
    {
        for (const auto& child : tree)
        {
            using namespace CollectionFile;
            child[EntryId].toString();
            child[EntryType].toString();
            child[EntryKeywords].toString();
            child[EntryDisplayName].toString();
            static_cast<int> (child[EntryVersion]);
            child[EntryLocation].toString();
            juce::Time::fromISO8601 (child[EntryFileDate].toString());
            static_cast<bool> (child[EntryIsFactory]);
            static_cast<bool> (child[EntryFakeDeleted]);
            Walk (child);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = FuzzFile::Write ("read.presetdb", data, size);
    CollectionRecord record;
    if (CollectionFile::Read (file, record) != CollectionFile::ReadOutcome::Accepted)
        return 0;
    Walk (record.presetTree);

    const auto copy = FuzzFile::Folder().getChildFile ("written.presetdb");
    if (! CollectionFile::Write (copy, record))
        __builtin_trap();
    CollectionRecord again;
    if (CollectionFile::Read (copy, again) != CollectionFile::ReadOutcome::Accepted
        || again.id != record.id || again.name != record.name || TreeBytes (again.presetTree) != TreeBytes (record.presetTree))
        __builtin_trap();
    return 0;
}
