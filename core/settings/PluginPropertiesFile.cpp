#include "core/settings/PluginPropertiesFile.h"
#include "core/settings/DataFolders.h"
#include "core/logging/Log.h"
#include "core/settings/ValueTreeStreamReader.h"
#include <limits>
#include <sys/stat.h>

namespace PluginPropertiesFile
{
namespace
{
    // Exactly one store: a type name and properties of the kinds the store keeps, no
    // children, nothing after it. The size limit alone bounds the number of properties,
    // so that whatever the writer writes reads back.
    const ValueTreeStreamReader::Limits storeLimits { (size_t) MaxFileSize, 1, std::numeric_limits<int>::max(), true };

    const juce::String tooLarge ("larger than 16 MiB");
}

Stamp ReadStamp (const juce::File& file)
{
    struct stat info;
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    // JUCE's own file times drop the fraction of the second; the store needs it.
    return { (juce::int64) info.st_mtim.tv_sec * 1000 + info.st_mtim.tv_nsec / 1000000,
             (juce::uint64) info.st_ino,
             (juce::int64) info.st_size };
}

ReadResult Read (const juce::File& file)
{
    auto result = ValueTreeStreamReader::ReadFile (file, storeLimits);
    return { result.tree, result.problem };
}

std::optional<Stamp> Write (const juce::File& file, const juce::ValueTree& store)
{
    juce::MemoryOutputStream bytes;
    store.writeToStream (bytes);
    if ((juce::int64) bytes.getDataSize() > MaxFileSize)
    {
        LogText ("plugin_properties not saved: " + tooLarge + " (" + file.getFullPathName() + ")");
        return {};
    }

    if (! CreatePrivateFolder (file.getParentDirectory()))
        return {};

    // A sibling of the target, so that the final rename stays on one file system. Module
    // data may be private: the file is the user's alone before anything is in it.
    juce::TemporaryFile temporary (file);
    const auto& written = temporary.getFile();
    if (! CreatePrivateFile (written))
        return {};
    {
        juce::FileOutputStream out (written, 16384);
        if (! out.openedOk())
            return {};
        out.write (bytes.getData(), bytes.getDataSize());
        out.flush();
        if (out.getStatus().failed())
            return {};
    }

    // FileOutputStream does not report a short final write (a full disk, a size limit),
    // but the size on disk tells.
    const auto stamp = ReadStamp (written);
    if (stamp.size != (juce::int64) bytes.getDataSize())
        return {};

    // The rename keeps the file's number, time and size, so the stamp is the new file's.
    if (! temporary.overwriteTargetFileWithTemporary())
        return {};
    return stamp;
}
}
