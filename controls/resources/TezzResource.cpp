/*
 * Keeps one block of bytes behind a single pointer, whether it was read whole from a file or
 * belongs to a tree entry. Both constructors take a serial, then fill the fields, and LoadSkin
 * parses the bytes on request.
 */
#include "controls/resources/TezzResource.h"
#include "controls/resources/PSSkin.h"
#include "controls/resources/ResourceType.h"
#include "controls/resources/SkinDefinition.h"
#include "core/logging/Log.h"
#include <atomic>
#include <cmath>
#include <sys/stat.h>

namespace
{
    // The atomic increment gives concurrent callers different numbers, starting at 1.
    juce::int64 NextSerial()
    {
        static std::atomic<juce::int64> last { 0 };
        return ++last;
    }

    // Opening a pipe or a device named by a skin could block or never end; only regular
    // files are read.
    bool IsRegularFile (const juce::File& file)
    {
        struct stat info;
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
    }
}

TezzResource::TezzResource (const juce::ValueTree& source, const juce::File& folder)
    : resourceFolder (folder), serial (NextSerial())
{
    ReadFromTree (source);
}

TezzResource::TezzResource (const ResourceId& resourceId, int resourceType, const juce::File& file)
    : serial (NextSerial())
{
    if (! IsRegularFile (file))
        return;

    juce::FileInputStream in (file);
    const auto length = in.openedOk() ? in.getTotalLength() : 0;
    // A file that did not open counts as length 0 and stops here too.
    if (length <= 0 || length > MaxFileBytes)
        return;

    juce::MemoryBlock bytes ((size_t) length);
    if (in.read (bytes.getData(), (size_t) length) != (ssize_t) length)
        return;

    // Fields are set only after the full read, so an early return leaves the defaults.
    id = resourceId;
    type = resourceType;
    fileBytes = std::move (bytes);
    // Taken after the move, so the pointer refers to the block this object owns.
    data = fileBytes.getData();
    dataSize = fileBytes.getSize();
    sourceName = file.getFullPathName();
    resourceFolder = file.getParentDirectory();
}

void TezzResource::ReadFromTree (const juce::ValueTree& source)
{
    id = ResourceId::FromText (source.getProperty (IdKey).toString());
    type = ResourceType::Empty;
    fileBytes.reset();
    entry = {};
    data = nullptr;
    dataSize = 0;
    if (id.IsZero())
        return;

    // A double's int value exists only inside the int range (NaN has none).
    const auto& typeValue = source.getProperty (TypeKey);
    // 2147483647.5 passes and truncates to 2147483647; 2147483648.0 is refused, and NaN fails the
    // comparison.
    const bool hasIntValue = ! typeValue.isDouble() || std::abs ((double) typeValue) < 2147483648.0;
    type = hasIntValue ? (int) typeValue : ResourceType::Empty;
    if (const auto* bytes = source.getProperty (DataKey).getBinaryData())
    {
        entry = source;
        data = bytes->getData();
        dataSize = bytes->getSize();
    }
}

bool TezzResource::LoadSkin (PSSkin& skin) const
{
    const auto result = SkinDefinition::Read (data, dataSize);
    // A problem is only logged: the tree still goes to Load, whose answer is the result.
    if (result.problem.isNotEmpty())
        LogText ("Skin resource " + id.ToText() + " could not be read: " + result.problem);
    return skin.Load (result.tree, resourceFolder);
}
