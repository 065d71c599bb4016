// Feeds arbitrary bytes to the favourites and recents file's reader and reads the lists as
// the database does. A tree it reads must write and read back the same.
#include "presets/database/FavoritesFile.h"
#include "FuzzFile.h"

// The fuzz target keeps no log.
void LogText (const juce::String&) {}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = FuzzFile::Write (FavoritesFile::FileName, data, size);
    juce::ValueTree stuff;
    if (FavoritesFile::Read (file, stuff) != FavoritesFile::ReadOutcome::Read)
        __builtin_trap();
    if (! stuff.isValid())
        return 0;

    using namespace FavoritesFile;
    for (const auto& favourite : stuff.getChildWithName (FavoritesType))
        for (const auto& key : { FavoriteId, Name, Category, Collection, Location })
            favourite[key].toString();
    for (const auto& recent : stuff.getChildWithName (RecentsType))
    {
        recent[RecentId].toString();
        juce::Time::fromISO8601 (recent[TimeUsed].toString());
    }

    const auto copy = FuzzFile::Folder().getChildFile ("written.xml");
    if (! FavoritesFile::Write (copy, stuff))
        __builtin_trap();
    juce::ValueTree again;
    FavoritesFile::Read (copy, again);
    if (! again.isEquivalentTo (stuff))
        __builtin_trap();
    return 0;
}
