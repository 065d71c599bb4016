#include "core/settings/ValueTreeStreamReader.h"
#include "core/text/StrictUtf8.h"
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace ValueTreeStreamReader
{
namespace
{
    // Kind markers of JUCE's var stream encoding.
    enum ValueMarker : juce::uint8
    {
        markerInt = 1,
        markerBoolTrue = 2,
        markerBoolFalse = 3,
        markerDouble = 4,
        markerString = 5,
        markerInt64 = 6,
        markerArray = 7,
        markerBinary = 8,
        markerUndefined = 9
    };

    // The fewest bytes a property can take (a one-letter name, its NUL, a void value) and
    // a tree (a one-letter type, its NUL, no properties, no children).
    constexpr size_t minPropertyBytes = 3;
    constexpr size_t minTreeBytes = 4;

    // Fresh memory is committed a page at a time, at the first write to each page, and on
    // a virtual machine each of those page faults is costly: the megabytes of a resource
    // file took longer to fault in than to copy. Asking for a large block's pages in one
    // call commits them without the faults. Kernels before 5.14 refuse; then the pages come
    // as before.
    void CommitPages (void* start, size_t numBytes)
    {
        constexpr size_t worthAsking = 64 * 1024;
        if (numBytes < worthAsking)
            return;
        const auto pageSize = (uintptr_t) sysconf (_SC_PAGESIZE);
        const auto first = ((uintptr_t) start + pageSize - 1) & ~(pageSize - 1);
        const auto last = ((uintptr_t) start + numBytes) & ~(pageSize - 1);
        if (last > first)
            madvise ((void*) first, last - first, MADV_POPULATE_WRITE);
    }

    // A data block's bytes copied into the block that holds them in the tree.
    void Fill (juce::MemoryBlock& block, const juce::uint8* bytes, size_t numBytes)
    {
        block.setSize (numBytes);
        CommitPages (block.getData(), numBytes);
        block.copyFrom (bytes, 0, numBytes);
    }

    juce::String SizeText (size_t numBytes)
    {
        constexpr size_t mebibyte = 1024 * 1024;
        return numBytes % mebibyte == 0 ? juce::String ((juce::int64) (numBytes / mebibyte)) + " MiB"
                                        : juce::String ((juce::int64) numBytes) + " bytes";
    }

    // Walks the bytes as ValueTree::readFromStream reads them, stops at the first thing that
    // reader would mishandle, and builds the tree JUCE would build on the way. JUCE's reader
    // copies each data block twice (into a block of its own, then into the value); here
    // each block is copied once, from the bytes straight into the tree: a resource file's
    // pictures are megabytes of fresh memory whose page faults cost more than the copying.
    class TreeReader
    {
    public:
        TreeReader (const void* data, size_t size, const Limits& rules)
            : next (static_cast<const juce::uint8*> (data)), end (next + size), limits (rules) {}

        Result Read()
        {
            juce::ValueTree tree;
            if (! Tree (1, tree))
                return { {}, problem };
            if (next != end)
                return { {}, "followed by other bytes" };
            return { tree, {} };
        }

    private:
        size_t Left() const { return (size_t) (end - next); }

        bool Fail (const char* why)
        {
            problem = why;
            return false;
        }

        bool Truncated() { return Fail ("damaged or truncated"); }

        bool Skip (size_t numBytes)
        {
            if (numBytes > Left())
                return Truncated();
            next += numBytes;
            return true;
        }

        bool CountItem()
        {
            return ++numItems <= limits.maxItems || Fail ("too many values");
        }

        // OutputStream::writeCompressedInt: a size byte (top bit: negative), then that many
        // little-endian bytes. Counts and lengths are never negative.
        bool Count (int& value)
        {
            if (Left() == 0)
                return Truncated();
            const int sizeByte = *next++;
            const int numBytes = sizeByte & 0x7f;
            if ((sizeByte & 0x80) != 0 || numBytes > 4 || (size_t) numBytes > Left())
                return Truncated();

            juce::uint32 bits = 0;
            for (int i = 0; i < numBytes; ++i)
                bits |= (juce::uint32) next[i] << (8 * i);
            next += numBytes;
            value = (int) bits;
            return value >= 0 || Truncated();
        }

        // A type or property name: UTF-8, not empty, NUL-terminated.
        bool Name (juce::String& name)
        {
            const auto* nul = static_cast<const juce::uint8*> (std::memchr (next, 0, Left()));
            if (nul == nullptr || nul == next)
                return Truncated();
            const auto* text = reinterpret_cast<const char*> (next);
            if (! StrictUtf8::IsValid (text, (size_t) (nul - next)))
                return Fail ("a name is not UTF-8 text");
            // As InputStream::readString makes it: the text up to its NUL.
            name = juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + (nul - next) + 1));
            next = nul + 1;
            return true;
        }

        bool Tree (int depth, juce::ValueTree& tree)
        {
            if (depth > limits.maxDepth)
                return Fail ("nested too deeply");

            juce::String type;
            int numProperties = 0, numChildren = 0;
            if (! CountItem() || ! Name (type) || ! Count (numProperties))
                return false;
            if ((size_t) numProperties > Left() / minPropertyBytes)
                return Truncated();

            tree = juce::ValueTree (type);
            for (int i = 0; i < numProperties; ++i)
            {
                juce::String name;
                if (! CountItem() || ! Name (name) || ! Property (tree, name, depth))
                    return false;
            }

            if (! Count (numChildren))
                return false;
            if ((size_t) numChildren > Left() / minTreeBytes)
                return Truncated();

            for (int i = 0; i < numChildren; ++i)
            {
                juce::ValueTree child;
                if (! Tree (depth + 1, child))
                    return false;
                tree.appendChild (child, nullptr);
            }
            return true;
        }

        // A later property of the same name replaces the earlier one's value in its place, as
        // in JUCE's reader. A data block is set empty and then filled where it is stored:
        // setting a block value copies the block.
        bool Property (juce::ValueTree& tree, const juce::Identifier& name, int depth)
        {
            juce::var value;
            const juce::uint8* block = nullptr;
            size_t blockSize = 0;
            if (! Value (depth, value, block, blockSize))
                return false;

            tree.setProperty (name, value, nullptr);
            if (block != nullptr)
                Fill (*tree.getPropertyPointer (name)->getBinaryData(), block, blockSize);
            return true;
        }

        // var::writeToStream: the length of what follows (0 for void), a marker, the value.
        // A data block is left in the stream, where block and blockSize point, with an empty
        // block as the value; the caller copies it to where it is kept.
        bool Value (int depth, juce::var& value, const juce::uint8*& block, size_t& blockSize)
        {
            int length = 0;
            if (! Count (length))
                return false;
            if (length == 0)
                return true;
            if ((size_t) length > Left())
                return Truncated();

            const auto marker = *next++;
            const auto payload = (size_t) length - 1;
            const auto* text = reinterpret_cast<const char*> (next);
            switch (marker)
            {
                case markerInt:
                    if (payload != 4)
                        return Truncated();
                    value = (int) juce::ByteOrder::littleEndianInt (next);
                    return Skip (4);
                case markerInt64:
                case markerDouble:
                {
                    if (payload != 8)
                        return Truncated();
                    const auto bits = (juce::int64) juce::ByteOrder::littleEndianInt64 (next);
                    if (marker == markerInt64)
                        value = bits;
                    else
                        value = juce::readUnaligned<double> (&bits);
                    return Skip (8);
                }
                case markerBoolTrue:
                case markerBoolFalse:
                    if (payload != 0)
                        return Truncated();
                    value = (marker == markerBoolTrue);
                    return true;
                case markerString:
                    if (payload == 0 || text[payload - 1] != 0)
                        return Truncated();
                    if (! StrictUtf8::IsValid (text, payload - 1))
                        return Fail ("a text value is not UTF-8");
                    // As var::readFromStream makes it: every byte, its NUL included.
                    value = juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + payload));
                    return Skip (payload);
                case markerBinary:
                    value = juce::MemoryBlock();
                    block = next;
                    blockSize = payload;
                    return Skip (payload);
                // JUCE's reader has no case for this marker: it skips the value and gives void.
                case markerUndefined:  return limits.plainValuesOnly ? Fail ("holds a value of a kind not allowed here")
                                                                     : (payload == 0 || Truncated());
                case markerArray:      return limits.plainValuesOnly ? Fail ("holds a value of a kind not allowed here")
                                                                     : List (payload, depth + 1, value);
                default:               return Fail ("holds a value of an unknown kind");
            }
        }

        // A list value: its item count, then the items, filling the list's length exactly.
        bool List (size_t numBytes, int depth, juce::var& list)
        {
            if (depth > limits.maxDepth)
                return Fail ("nested too deeply");

            const auto* listEnd = next + numBytes;
            int numValues = 0;
            if (! Count (numValues))
                return false;
            // Every item takes at least one byte.
            if (next > listEnd || (size_t) numValues > (size_t) (listEnd - next))
                return Truncated();

            juce::Array<juce::var> items;
            for (int i = 0; i < numValues; ++i)
            {
                juce::var item;
                const juce::uint8* block = nullptr;
                size_t blockSize = 0;
                if (! CountItem() || ! Value (depth, item, block, blockSize))
                    return false;
                items.add (std::move (item));
                if (block != nullptr)
                    Fill (*items.getReference (i).getBinaryData(), block, blockSize);
            }
            list = std::move (items);
            return next == listEnd || Truncated();
        }

        const juce::uint8* next;
        const juce::uint8* const end;
        const Limits& limits;
        int numItems = 0;
        juce::String problem;
    };
}

Result Read (const void* data, size_t size, const Limits& limits)
{
    if (data == nullptr || size == 0)
        return { {}, "empty" };
    if (size > limits.maxBytes)
        return { {}, "larger than " + SizeText (limits.maxBytes) };

    return TreeReader (data, size, limits).Read();
}

Result ReadStream (juce::InputStream& in, const Limits& limits)
{
    const auto tooLarge = "larger than " + SizeText (limits.maxBytes);
    if (in.getTotalLength() - in.getPosition() > (juce::int64) limits.maxBytes)
        return { {}, tooLarge };

    // The length can change while reading; never more than the limit and one byte is read.
    // What the stream announces is read into one block of that size first, so that a large
    // resource file is not copied again each time a growing block runs full.
    juce::MemoryBlock data;
    if (const auto announced = in.getTotalLength() - in.getPosition(); announced > 0)
    {
        data.setSize ((size_t) announced);
        CommitPages (data.getData(), data.getSize());
        data.setSize ((size_t) juce::jmax ((ssize_t) 0, in.read (data.getData(), (size_t) announced)));
    }
    in.readIntoMemoryBlock (data, (ssize_t) (limits.maxBytes + 1 - data.getSize()));
    if (data.getSize() > limits.maxBytes)
        return { {}, tooLarge };
    return Read (data.getData(), data.getSize(), limits);
}

Result ReadFile (const juce::File& file, const Limits& limits)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return { {}, "cannot be opened" };
    return ReadStream (in, limits);
}

int IntOf (const juce::var& value)
{
    if (! value.isDouble())
        return (int) value;

    const auto number = (double) value;
    if (std::isnan (number))
        return 0;
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), number);
}
}
