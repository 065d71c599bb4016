#include "presets/database/CollectionFile.h"
#include "presets/PresetPaths.h"
#include "core/settings/ValueTreeStreamReader.h"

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
    return time.toISO8601 (false);
}
}
