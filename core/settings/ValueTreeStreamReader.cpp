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

    juce::String SizeText (size_t numBytes)
    {
        constexpr size_t mebibyte = 1024 * 1024;
        return numBytes % mebibyte == 0 ? juce::String ((juce::int64) (numBytes / mebibyte)) + " MiB"
                                        : juce::String ((juce::int64) numBytes) + " bytes";
    }

    // Walks the bytes as ValueTree::readFromStream reads them, stops at the first thing that
    // reader would mishandle, and builds the tree JUCE would build on the way. JUCE's reader
    // copies each data block twice (into a block of its own, then into the value); here
    // each block is copied once, straight into the tree: a resource file's pictures are
    // megabytes of fresh memory whose page faults cost more than the copying. The bytes are
    // either all in memory, or a stream of a known length read through a small window, its
    // larger data blocks read straight into the blocks that keep them.
    class TreeReader
    {
    public:
        TreeReader (const void* data, size_t size, const Limits& rules)
            : next (static_cast<const juce::uint8*> (data)), end (next + size), limits (rules) {}

        TreeReader (juce::InputStream& in, size_t length, const Limits& rules)
            : stream (&in), unread (length), limits (rules) {}

        Result Read()
        {
            juce::ValueTree tree;
            if (! Tree (1, tree))
                return { {}, problem };
            // A stream that grew after it told its length has bytes beyond it.
            juce::uint8 beyond;
            if (Left() != 0 || (stream != nullptr && stream->read (&beyond, 1) > 0))
                return { {}, "followed by other bytes" };
            return { tree, {} };
        }

    private:
        static constexpr size_t windowChunk = 64 * 1024;

        // The bytes not read yet, in the window and still in the stream.
        size_t Left() const { return (size_t) (end - next) + unread; }
        size_t Held() const { return (size_t) (end - next); }

        // Makes the next numBytes bytes readable at next; callers have checked that they are
        // left. A stream that ends before the length it told is truncated.
        bool Ensure (size_t numBytes)
        {
            const auto held = Held();
            if (held >= numBytes)
                return true;
            if (numBytes > Left())
                return Truncated();

            // A window that must widen doubles, never past what is left to read.
            auto capacity = juce::jmax (windowChunk, numBytes, windowCapacity);
            if (numBytes > windowCapacity)
                capacity = juce::jmin (juce::jmax (capacity, 2 * windowCapacity), Left());
            if (capacity > windowCapacity)
            {
                juce::HeapBlock<juce::uint8> larger (capacity);
                if (held > 0)
                    std::memcpy (larger.get(), next, held);
                window.swapWith (larger);
                windowCapacity = capacity;
            }
            else if (held > 0)
            {
                std::memmove (window.get(), next, held);
            }

            const auto toRead = juce::jmin (windowCapacity - held, unread);
            const auto numRead = stream->read (window.get() + held, toRead);
            next = window.get();
            end = next + held + (size_t) juce::jmax ((ssize_t) 0, numRead);
            if (numRead != (ssize_t) toRead)
            {
                unread = 0;
                return Truncated();
            }
            unread -= toRead;
            return true;
        }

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
            if (! Ensure (numBytes))
                return false;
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
            if (! Ensure (1))
                return false;
            const int sizeByte = *next++;
            const int numBytes = sizeByte & 0x7f;
            if ((sizeByte & 0x80) != 0 || numBytes > 4 || (size_t) numBytes > Left())
                return Truncated();
            if (! Ensure ((size_t) numBytes))
                return false;

            juce::uint32 bits = 0;
            for (int i = 0; i < numBytes; ++i)
                bits |= (juce::uint32) next[i] << (8 * i);
            next += numBytes;
            value = (int) bits;
            return value >= 0 || Truncated();
        }

        // A data block's bytes, copied into the block that holds them in the tree: what the
        // window holds of them from there, the rest read from the stream straight into it.
        bool ReadBlock (juce::MemoryBlock& block, size_t numBytes)
        {
            if (numBytes == 0)
            {
                block.reset();
                return true;
            }
            block.setSize (numBytes);
            CommitPages (block.getData(), numBytes);
            auto* target = static_cast<juce::uint8*> (block.getData());
            const auto fromWindow = juce::jmin (numBytes, Held());
            if (fromWindow > 0)
                std::memcpy (target, next, fromWindow);
            next += fromWindow;

            const auto rest = numBytes - fromWindow;
            if (rest == 0)
                return true;
            if (rest > unread)
                return Truncated();
            const auto numRead = stream->read (target + fromWindow, rest);
            if (numRead != (ssize_t) rest)
            {
                unread = 0;
                return Truncated();
            }
            unread -= rest;
            return true;
        }

        // A type or property name: UTF-8, not empty, NUL-terminated.
        bool Name (juce::String& name)
        {
            // A name longer than the window widens it until its NUL is in.
            size_t searched = 0;
            const juce::uint8* nul = nullptr;
            while ((nul = Held() > searched ? static_cast<const juce::uint8*> (std::memchr (next + searched, 0, Held() - searched))
                                            : nullptr) == nullptr)
            {
                searched = Held();
                if (unread == 0)
                    return Truncated();
                if (! Ensure (searched + 1))
                    return false;
            }
            if (nul == next)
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
            size_t blockSize = 0;
            if (! Value (depth, value, blockSize))
                return false;

            tree.setProperty (name, value, nullptr);
            return ! value.isBinaryData() || ReadBlock (*tree.getPropertyPointer (name)->getBinaryData(), blockSize);
        }

        // var::writeToStream: the length of what follows (0 for void), a marker, the value.
        // A data block's bytes are left unread, with an empty block as the value and their
        // length in blockSize: the caller reads them into the block where it is kept.
        bool Value (int depth, juce::var& value, size_t& blockSize)
        {
            int length = 0;
            if (! Count (length))
                return false;
            if (length == 0)
                return true;
            if ((size_t) length > Left())
                return Truncated();
            if (! Ensure (1))
                return false;

            const auto marker = *next++;
            const auto payload = (size_t) length - 1;
            switch (marker)
            {
                case markerInt:
                    if (payload != 4 || ! Ensure (4))
                        return Truncated();
                    value = (int) juce::ByteOrder::littleEndianInt (next);
                    return Skip (4);
                case markerInt64:
                case markerDouble:
                {
                    if (payload != 8 || ! Ensure (8))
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
                {
                    if (payload == 0 || ! Ensure (payload))
                        return Truncated();
                    const auto* text = reinterpret_cast<const char*> (next);
                    if (text[payload - 1] != 0)
                        return Truncated();
                    if (! StrictUtf8::IsValid (text, payload - 1))
                        return Fail ("a text value is not UTF-8");
                    // As var::readFromStream makes it: every byte, its NUL included.
                    value = juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + payload));
                    return Skip (payload);
                }
                case markerBinary:
                    value = juce::MemoryBlock();
                    blockSize = payload;
                    return true;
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

            // Where the list ends, as the bytes left after it.
            const auto leftAfterList = Left() - numBytes;
            int numValues = 0;
            if (! Count (numValues))
                return false;
            // Every item takes at least one byte.
            if (Left() < leftAfterList || (size_t) numValues > Left() - leftAfterList)
                return Truncated();

            juce::Array<juce::var> items;
            for (int i = 0; i < numValues; ++i)
            {
                juce::var item;
                size_t blockSize = 0;
                if (! CountItem() || ! Value (depth, item, blockSize))
                    return false;
                items.add (std::move (item));
                if (items.getReference (i).isBinaryData() && ! ReadBlock (*items.getReference (i).getBinaryData(), blockSize))
                    return false;
            }
            list = std::move (items);
            return Left() == leftAfterList || Truncated();
        }

        const juce::uint8* next = nullptr;
        const juce::uint8* end = nullptr;
        juce::InputStream* const stream = nullptr;
        size_t unread = 0;
        juce::HeapBlock<juce::uint8> window;
        size_t windowCapacity = 0;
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
    const auto announced = in.getTotalLength() - in.getPosition();
    if (announced > (juce::int64) limits.maxBytes)
        return { {}, tooLarge };
    if (announced > 0)
        return TreeReader (in, (size_t) announced, limits).Read();

    // A stream that tells no length is read whole first, never more than the limit and one
    // byte.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) (limits.maxBytes + 1));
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
