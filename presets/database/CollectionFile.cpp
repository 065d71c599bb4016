#include "presets/database/CollectionFile.h"
#include "presets/PresetPaths.h"
#include "core/settings/ValueTreeStreamReader.h"
#include <cstdio>
#include <ctime>

namespace CollectionFile
{
namespace
{
    // Tens of thousands of entries of a few properties each; a file beyond that is not ours.
    const ValueTreeStreamReader::Limits readLimits { 256 * 1024 * 1024, 8, 4000000, true };
}

ReadOutcome Read (const juce::File& file, CollectionRecord& record)
{
    const auto read = ValueTreeStreamReader::ReadFile (file, readLimits);
    if (! read.tree.isValid())
        return ReadOutcome::Unreadable;

    const auto& root = read.tree;
    record.id = root[IdKey].toString();
    record.name = root[NameKey].toString();
    record.dbFile = file.getFullPathName();
    record.folderName = PresetPaths::LegalFolderName (record.name);
    record.presetTree = root.getChildWithName (PresetTreeType);
    if (! record.presetTree.isValid() || record.name.isEmpty())
        return ReadOutcome::Incomplete;
    return ReadOutcome::Accepted;
}

bool Write (const juce::File& file, const CollectionRecord& record)
{
    juce::ValueTree root (RootType);
    root.setProperty (IdKey, record.id, nullptr);
    root.setProperty (NameKey, record.name, nullptr);
    // A copy: the record's tree must not get a new parent.
    root.appendChild (record.presetTree.isValid() ? record.presetTree.createCopy() : juce::ValueTree (PresetTreeType), nullptr);
    return PresetPaths::WriteAtomically (file, [&root] (juce::OutputStream& out)
    {
        root.writeToStream (out);
        return true;
    });
}

juce::String TimeText (juce::Time time)
{
    // The text of juce::Time::toISO8601 (false), character for character, which asks the C
    // library for the local time five times and for the offset from UTC once, the dearest
    // call (mktime). A scan dates thousands of files, most written in the same second as
    // the file before (a library copied or installed at once): the offset of the last second
    // asked is kept. Dates before 1970 take JUCE's own path.
    const auto millis = time.toMilliseconds();
    if (millis < 0)
        return time.toISO8601 (false);
    const auto seconds = millis / 1000;
    const auto now = (time_t) seconds;
    std::tm local {};
    if (localtime_r (&now, &local) == nullptr)
        return time.toISO8601 (false);

    // Kept with the local offset the C library gave for the second, so that a change of the
    // process's time zone is never answered from before it.
    thread_local juce::int64 offsetSecond = -1;
    thread_local long offsetOfZone = 0;
    thread_local juce::String offsetText;
    if (seconds != offsetSecond || local.tm_gmtoff != offsetOfZone)
    {
        offsetText = time.getUTCOffsetString (false);
        offsetSecond = seconds;
        offsetOfZone = local.tm_gmtoff;
    }

    char text[64];
    std::snprintf (text, sizeof (text), "%04d%02d%02dT%02d%02d%06.03f", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour, local.tm_min, (int) (seconds % 60) + (int) (millis % 1000) / 1000.0);
    return juce::String (text) + offsetText;
}
}
