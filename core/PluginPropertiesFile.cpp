#include "PluginPropertiesFile.h"
#include "DataFolders.h"
#include "Log.h"
#include <sys/stat.h>
#include <cstring>

namespace PluginPropertiesFile
{
namespace
{
    // Kind markers of JUCE's var stream encoding, for the kinds a property may hold.
    enum ValueMarker : juce::uint8
    {
        markerInt = 1,
        markerBoolTrue = 2,
        markerBoolFalse = 3,
        markerDouble = 4,
        markerString = 5,
        markerInt64 = 6,
        markerBinary = 8
    };

    // Walks the bytes as ValueTree::readFromStream will and accepts exactly one store:
    // a type name, properties of the kinds above, no children, nothing after it. JUCE's
    // reader trusts what it reads: a forged child count makes it reserve room for that many
    // children, a forged block length allocates that many bytes, a forged property count
    // keeps it looping long after the data ended, and plain text reads as a tree named
    // after the text. Checked first, every count and length is known to fit in the data.
    class StoreCheck
    {
    public:
        explicit StoreCheck (const juce::MemoryBlock& data)
            : next (static_cast<const juce::uint8*> (data.getData())), end (next + data.getSize()) {}

        bool IsOneStore()
        {
            int numProperties = 0, numChildren = 0;
            if (! Name() || ! Count (numProperties))
                return false;

            for (int i = 0; i < numProperties; ++i)
                if (! Name() || ! Value())
                    return false;

            return Count (numChildren) && numChildren == 0 && next == end;
        }

    private:
        size_t Left() const { return (size_t) (end - next); }

        bool Skip (size_t numBytes)
        {
            if (numBytes > Left())
                return false;
            next += numBytes;
            return true;
        }

        // OutputStream::writeCompressedInt: a size byte (top bit: negative), then that many
        // little-endian bytes. Negative counts and lengths never occur in a store.
        bool Count (int& value)
        {
            if (Left() == 0)
                return false;
            const int sizeByte = *next++;
            const int numBytes = sizeByte & 0x7f;
            if ((sizeByte & 0x80) != 0 || numBytes > 4 || (size_t) numBytes > Left())
                return false;

            juce::uint32 bits = 0;
            for (int i = 0; i < numBytes; ++i)
                bits |= (juce::uint32) next[i] << (8 * i);
            next += numBytes;
            value = (int) bits;
            return value >= 0;
        }

        // A type or property name: UTF-8, not empty, NUL-terminated.
        bool Name()
        {
            const auto* nul = static_cast<const juce::uint8*> (std::memchr (next, 0, Left()));
            if (nul == nullptr || nul == next)
                return false;
            const bool valid = juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (next),
                                                                       (int) (nul - next));
            next = nul + 1;
            return valid;
        }

        // var::writeToStream: the length of what follows (0 for void), a marker, the value.
        bool Value()
        {
            int length = 0;
            if (! Count (length))
                return false;
            if (length == 0)
                return true;
            if ((size_t) length > Left())
                return false;

            const auto* text = reinterpret_cast<const char*> (next + 1);
            switch (*next++)
            {
                case markerInt:        return length == 5 && Skip (4);
                case markerInt64:
                case markerDouble:     return length == 9 && Skip (8);
                case markerBoolTrue:
                case markerBoolFalse:  return length == 1;
                case markerString:     return length >= 2 && text[length - 2] == 0
                                           && juce::CharPointer_UTF8::isValidString (text, length - 2)
                                           && Skip ((size_t) length - 1);
                case markerBinary:     return Skip ((size_t) length - 1);
                default:               return false;
            }
        }

        const juce::uint8* next;
        const juce::uint8* const end;
    };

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
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return { {}, "cannot be opened" };
    if (in.getTotalLength() > MaxFileSize)
        return { {}, tooLarge };

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) MaxFileSize + 1);
    if ((juce::int64) data.getSize() > MaxFileSize)
        return { {}, tooLarge };
    if (data.isEmpty())
        return { {}, "empty" };
    if (! StoreCheck (data).IsOneStore())
        return { {}, "damaged or truncated" };

    return { juce::ValueTree::readFromData (data.getData(), data.getSize()), {} };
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
