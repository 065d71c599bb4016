// The bounded reader of value-tree streams from outside: good streams read back whole,
// damaged and forged ones are refused with a reason before JUCE's reader sees them.
#include "core/settings/ValueTreeStreamReader.h"
#include "support/ResourceFixtures.h"
#include <gtest/gtest.h>

using namespace ResourceFixtures;

namespace
{
    // The limits a test gets when it names none. The nesting tests take their depths from maxDepth
    // here, so they stay right at the edge if the default changes.
    const ValueTreeStreamReader::Limits defaultLimits;

    // Every kind of value JUCE writes, children, and a list inside a list.
    juce::ValueTree GoodTree()
    {
        // Appending to a void var turns it into an array, so no explicit array is needed. The
        // finished list is ["text", [3]].
        juce::var inner;
        inner.append (3);
        juce::var list;
        list.append ("text");
        list.append (inner);

        // The shifted value, 2 to the power 40, does not fit an int, so it has to be stored as an
        // int64. The block is built with an explicit length because it starts with a zero byte,
        // which would end a C string at once.
        juce::ValueTree root ("root", { { "int", 1 }, { "true", true }, { "false", false }, { "double", 2.5 },
                                        { "text", juce::String (juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f")) },
                                        { "int64", (juce::int64) 1 << 40 }, { "list", list },
                                        { "block", juce::MemoryBlock ("\0\1\2", 3) }, { "void", juce::var() },
                                        { "undefined", juce::var::undefined() } });
        // Two levels below the root and a sibling after them, so the reader has to come back up
        // from "grandchild" and go on with "second".
        juce::ValueTree child ("child", { { "a", "b" } });
        child.appendChild (juce::ValueTree ("grandchild"), nullptr);
        root.appendChild (child, nullptr);
        root.appendChild (juce::ValueTree ("second"), nullptr);
        return root;
    }

    // Wraps outwards: each turn puts the tree so far inside a new parent, so the variable ends as
    // the root. The loop starts at 1 because the first tree already is a level: a depth of 5 means
    // four turns and five levels.
    juce::ValueTree NestedTree (int depth)
    {
        juce::ValueTree tree ("level");
        for (int i = 1; i < depth; ++i)
        {
            juce::ValueTree outer ("level");
            outer.appendChild (tree, nullptr);
            tree = outer;
        }
        return tree;
    }

    // Puts the int 1 inside the given number of lists; a depth of 0 gives the plain int. The list
    // is declared inside the loop so that each turn makes a new array. One list kept across turns
    // would be appended to itself, because copies of an array var share their array.
    juce::var NestedList (int depth)
    {
        juce::var value (1);
        for (int i = 0; i < depth; ++i)
        {
            juce::var list;
            list.append (value);
            value = list;
        }
        return value;
    }

    // The plain char constructor of juce::String is meant for ASCII, so non-ASCII names and texts
    // go through the UTF-8 pointer type.
    juce::String Utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // Passes the block on as a pointer and a length. A test that wants less than the whole block
    // calls the reader directly with its own length.
    ValueTreeStreamReader::Result Read (const juce::MemoryBlock& bytes, const ValueTreeStreamReader::Limits& limits = defaultLimits)
    {
        return ValueTreeStreamReader::Read (bytes.getData(), bytes.getSize(), limits);
    }
}

TEST (ValueTreeStreamReader, AGoodStreamReadsBackWhole)
{
    const auto tree = GoodTree();
    const auto result = Read (TreeBytes (tree));
    // Success means two things: an empty problem text and a valid tree. Refusals show the opposite
    // pair.
    EXPECT_EQ (result.problem, juce::String());
    ASSERT_TRUE (result.tree.isValid());
    EXPECT_TRUE (result.tree.isEquivalentTo (tree)) << result.tree.toXmlString();

    // Exactly at the limits is still fine.
    ValueTreeStreamReader::Limits limits;
    // Trees and lists draw on one depth budget. Five nested trees use all 5 levels; below, the
    // tree "r" is one level and its four lists are the other four. The int in the innermost list
    // costs nothing.
    limits.maxDepth = 5;
    EXPECT_TRUE (Read (TreeBytes (NestedTree (5)), limits).tree.isValid());
    EXPECT_TRUE (Read (TreeBytes (juce::ValueTree ("r", { { "l", NestedList (4) } })), limits).tree.isValid());
    const auto bytes = TreeBytes (tree);
    // Puts maxDepth back to its default, so the next check has the byte limit alone at its edge.
    // maxBytes is inclusive: a stream of exactly that size passes, and the refusal test below uses
    // one byte less.
    limits = {};
    limits.maxBytes = bytes.getSize();
    EXPECT_TRUE (Read (bytes, limits).tree.isValid());
}

// The reader builds the tree itself: for every stream it accepts, it must give exactly the
// tree JUCE's reader gives, compared as the bytes each writes (a loose comparison would let
// an int pass for a double, a void for an undefined or a block's bytes go unread).
TEST (ValueTreeStreamReader, BuildsTheTreeJuceReadsFromTheSameBytes)
{
    // A type name followed by a property count. A count is stored as the number of bytes it takes
    // and then those bytes, lowest first, so 1, 2 is a count of two.
    const auto header = Concat (Text ("root"), Bytes ({ 1, 2 }));
    // A count of zero is the single byte 0, with no value bytes after it.
    const auto noChildren = Bytes ({ 0 });
    // A value is a length, a kind byte and a payload. Here the length takes one byte and is 5: the
    // kind 1 for an int and its four bytes, 7, 0, 0, 0. The blocks below have kind 8, and their
    // length includes the kind byte, so "xy" has length 3 and an empty block has length 1.
    const auto intSeven = Bytes ({ 1, 5, 1, 7, 0, 0, 0 });
    const auto blockXy = Bytes ({ 1, 3, 8, 'x', 'y' });
    const auto blockZ = Bytes ({ 1, 2, 8, 'z' });
    const auto emptyBlock = Bytes ({ 1, 1, 8 });
    const auto undefined = Bytes ({ 1, 1, 9 });
    // Two properties named "a": the second value replaces the first in its place.
    const auto twice = [&] (const juce::MemoryBlock& first, const juce::MemoryBlock& second)
    {
        // The header promises two properties, so exactly two pairs of name and value must follow
        // before the child count. Changing the number of pairs means changing the header too.
        return Concat (Concat (Concat (Concat (Concat (header, Text ("a")), first), Text ("a")), second), noChildren);
    };

    // Covers a filled block, an empty block and a void as list items. A void is written as a bare
    // zero length without a kind byte, so the reader must not expect a kind there.
    juce::var listOfBlocks;
    listOfBlocks.append (juce::MemoryBlock ("abc", 3));
    listOfBlocks.append (juce::MemoryBlock());
    listOfBlocks.append (juce::var());
    juce::var nestedList;
    nestedList.append (listOfBlocks);

    // Shaped as a resource file: a list of entries, each with an id, a type and its bytes.
    juce::ValueTree resources ("resources");
    // Block sizes run from 1 to 19001 bytes. With the kind byte the stored lengths are 2, 1002 and
    // so on up to 19002, so both one-byte and two-byte lengths occur.
    for (int i = 0; i < 20; ++i)
        resources.appendChild (juce::ValueTree ("resource", { { TezzResource::IdKey, IdText (i) }, { TezzResource::TypeKey, i % 4 },
                                                             { TezzResource::DataKey, juce::MemoryBlock ((size_t) i * 1000 + 1, true) } }),
                               nullptr);
    juce::ValueTree resourceFile ("manifest", { { "apiVersion", 3 } });
    resourceFile.appendChild (resources, nullptr);

    struct Case
    {
        const char* label;
        juce::MemoryBlock bytes;
    };
    // Some rows need the comparison by bytes: a NaN is not equal even to itself, while -0.0 equals
    // 0.0, so comparing values would fail on the first and miss a lost sign on the second. The
    // nested trees sit exactly at the default depth limit. The rows built with "twice" pair kinds
    // and sizes both ways round, so a replaced value must leave nothing of the old one behind.
    const Case cases[] {
        { "every kind of value", TreeBytes (GoodTree()) },
        { "a resource file", TreeBytes (resourceFile) },
        { "blocks and void in lists", TreeBytes (juce::ValueTree ("r", { { "l", listOfBlocks }, { "n", nestedList } })) },
        { "doubles of every kind", TreeBytes (juce::ValueTree ("r", { { "nan", std::nan ("") }, { "-0", -0.0 },
                                                                      { "inf", -std::numeric_limits<double>::infinity() },
                                                                      { "min", std::numeric_limits<double>::denorm_min() } })) },
        { "ints at their ends", TreeBytes (juce::ValueTree ("r", { { "i", std::numeric_limits<int>::min() },
                                                                   { "j", std::numeric_limits<juce::int64>::max() } })) },
        { "texts", TreeBytes (juce::ValueTree (Utf8 ("\xe6\x97\xa5"), { { "e", "" }, { Utf8 ("\xf0\x9f\x8e\xb9"), Utf8 ("\xc3\xa9\xf0\x9f\x8e\xb9") } })) },
        { "nested trees", TreeBytes (NestedTree (defaultLimits.maxDepth)) },
        { "a block replaced by an int", twice (blockXy, intSeven) },
        { "an int replaced by a block", twice (intSeven, blockXy) },
        { "a block replaced by another", twice (blockXy, blockZ) },
        { "an empty block replaced by a block", twice (emptyBlock, blockZ) },
        { "a block replaced by an empty one", twice (blockXy, emptyBlock) },
        { "an empty block twice", twice (emptyBlock, emptyBlock) },
        { "undefined written by another program", twice (undefined, undefined) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto result = Read (c.bytes);
        // An assertion rather than an expectation, because the comparison below needs a real tree.
        // It ends the whole test at the first row that is refused.
        ASSERT_TRUE (result.tree.isValid()) << result.problem;

        // The stream refers to the row's bytes without copying them (the false), which is fine as
        // the row outlives it.
        juce::MemoryInputStream in (c.bytes, false);
        const auto juceTree = juce::ValueTree::readFromStream (in);
        // JUCE must have used up the bytes too; otherwise the two trees could match although they
        // came from different lengths of input.
        EXPECT_TRUE (in.isExhausted());
        EXPECT_EQ (TreeBytes (result.tree), TreeBytes (juceTree)) << result.tree.toXmlString() << juceTree.toXmlString();
    }
}

TEST (ValueTreeStreamReader, EveryCutShortStreamIsRefused)
{
    const auto bytes = TreeBytes (GoodTree());
    // Runs from no bytes at all to one byte short of the whole. The last cut removes just the zero
    // child count of "second". JUCE's stream gives a zero when read past its end, so a reader that
    // relied on that would take this cut for a complete tree.
    for (size_t length = 0; length < bytes.getSize(); ++length)
    {
        SCOPED_TRACE ("first " + std::to_string (length) + " bytes");
        const auto result = ValueTreeStreamReader::Read (bytes.getData(), length, defaultLimits);
        EXPECT_FALSE (result.tree.isValid());
        EXPECT_TRUE (result.problem.isNotEmpty());
    }
}

TEST (ValueTreeStreamReader, DamagedAndForgedStreamsAreRefusedWithAReason)
{
    const auto header = Text ("root");
    // Four bytes follow, lowest first: 0x7fffffff, or 2147483647, the largest int. The rows using
    // it claim that many properties, children or bytes with next to nothing behind the claim, so
    // the reader has to compare a count with what is left.
    const auto hugeCount = Bytes ({ 4, 0xff, 0xff, 0xff, 0x7f });
    // Everything up to the value of a single property "a". Each row that uses it adds the value's
    // bytes and, where the fault lies inside the value, a closing 0 as the child count.
    const auto oneProperty = Concat (Concat (header, Bytes ({ 1, 1 })), Text ("a"));
    const auto good = TreeBytes (GoodTree());

    ValueTreeStreamReader::Limits fewItems;
    // The good tree has ten properties on its root alone, so a limit of 5 is passed whatever else
    // counts as an item.
    fewItems.maxItems = 5;
    ValueTreeStreamReader::Limits small;
    small.maxBytes = good.getSize() - 1;

    struct Case
    {
        const char* label;
        juce::MemoryBlock bytes;
        ValueTreeStreamReader::Limits limits;
        // The start of the expected reason, not all of it, so a row need not repeat details such
        // as the size after "larger than".
        const char* problem;
    };
    // The lengths decide most rows. In "list longer than its items" the length is 5, but the kind,
    // the two-byte count of 1 and one void item take 4, leaving a byte over. An int has length 5,
    // so 3 is wrong. In "text without its end" the length 3 covers the kind, 'x' and 'y'; the zero
    // after them is already the child count. The size byte 0x81 has its top bit set, which marks a
    // negative count, here -1.
    const Case cases[] {
        { "empty", {}, defaultLimits, "empty" },
        { "trailing garbage", Concat (good, Bytes ({ 1, 2, 3 })), defaultLimits, "followed by other bytes" },
        { "plain text", juce::MemoryBlock ("a\nb\n", 4), defaultLimits, "damaged or truncated" },
        { "huge property count", Concat (header, hugeCount), defaultLimits, "damaged or truncated" },
        { "huge child count", Concat (Concat (header, Bytes ({ 0 })), hugeCount), defaultLimits, "damaged or truncated" },
        { "huge block length", Concat (oneProperty, Concat (hugeCount, Bytes ({ 8, 'x', 'y', 0, 0 }))), defaultLimits, "damaged or truncated" },
        { "huge text length", Concat (oneProperty, Concat (hugeCount, Bytes ({ 5, 'x', 0, 0 }))), defaultLimits, "damaged or truncated" },
        { "huge list count", Concat (oneProperty, Bytes ({ 1, 6, 7, 4, 0xff, 0xff, 0xff, 0x7f, 0 })), defaultLimits, "damaged or truncated" },
        { "list longer than its items", Concat (oneProperty, Bytes ({ 1, 5, 7, 1, 1, 0, 0, 0 })), defaultLimits, "damaged or truncated" },
        { "negative count", Concat (header, Bytes ({ 0x81, 1, 0 })), defaultLimits, "damaged or truncated" },
        { "count wider than an int", Concat (header, Bytes ({ 5, 1, 0, 0, 0, 0, 0 })), defaultLimits, "damaged or truncated" },
        { "int of the wrong length", Concat (oneProperty, Bytes ({ 1, 3, 1, 0, 0, 0 })), defaultLimits, "damaged or truncated" },
        { "bool with a payload", Concat (oneProperty, Bytes ({ 1, 2, 2, 1, 0 })), defaultLimits, "damaged or truncated" },
        { "text without its end", Concat (oneProperty, Bytes ({ 1, 3, 5, 'x', 'y', 0 })), defaultLimits, "damaged or truncated" },
        { "text not UTF-8", Concat (oneProperty, Bytes ({ 1, 3, 5, 0xc3, 0, 0 })), defaultLimits, "a text value is not UTF-8" },
        { "name not UTF-8", Concat (Bytes ({ 'r', 0xff, 0 }), Bytes ({ 0, 0 })), defaultLimits, "a name is not UTF-8 text" },
        { "empty child type", Concat (Concat (header, Bytes ({ 0, 1, 1 })), Bytes ({ 0, 0, 0, 0 })), defaultLimits, "damaged or truncated" },
        { "unknown value kind", Concat (oneProperty, Bytes ({ 1, 1, 42, 0 })), defaultLimits, "holds a value of an unknown kind" },
        { "deep nesting", TreeBytes (NestedTree (defaultLimits.maxDepth + 1)), defaultLimits, "nested too deeply" },
        { "deep list nesting", TreeBytes (juce::ValueTree ("r", { { "l", NestedList (defaultLimits.maxDepth) } })), defaultLimits, "nested too deeply" },
        { "too many values", good, fewItems, "too many values" },
        { "larger than the limit", good, small, "larger than" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto result = Read (c.bytes, c.limits);
        EXPECT_FALSE (result.tree.isValid());
        // An empty reason fails here as well, since it does not start with the expected words.
        EXPECT_TRUE (result.problem.startsWith (c.problem)) << result.problem;
    }
}

TEST (ValueTreeStreamReader, PlainValuesOnlyRefusesListsAndUndefined)
{
    ValueTreeStreamReader::Limits plain;
    // The other limits keep their defaults, under which the good tree's lists and undefined value
    // pass, so a refusal here comes from this switch.
    plain.plainValuesOnly = true;

    juce::var list;
    list.append (1);
    const juce::ValueTree plainTree ("store", { { "int", 1 }, { "text", "x" }, { "block", juce::MemoryBlock (4, true) },
                                                { "bool", true }, { "double", 0.5 }, { "int64", (juce::int64) 7 },
                                                { "void", juce::var() } });
    EXPECT_TRUE (Read (TreeBytes (plainTree), plain).tree.isEquivalentTo (plainTree));

    // Each value gets a tree of its own, so one refusal cannot hide the other. Void, in the tree
    // above, still counts as a plain value.
    for (const auto& value : { list, juce::var::undefined() })
    {
        const auto result = Read (TreeBytes (juce::ValueTree ("store", { { "a", value } })), plain);
        EXPECT_FALSE (result.tree.isValid());
        EXPECT_EQ (result.problem, "holds a value of a kind not allowed here");
    }
}

TEST (ValueTreeStreamReader, FilesAreReadWithinTheirLimit)
{
    const juce::TemporaryFile temporary;
    const auto& file = temporary.getFile();
    // TemporaryFile picks a name without creating the file, so this check has to come before the
    // first write.
    EXPECT_EQ (ValueTreeStreamReader::ReadFile (file, defaultLimits).problem, "cannot be opened");

    const auto bytes = TreeBytes (GoodTree());
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    EXPECT_TRUE (ValueTreeStreamReader::ReadFile (file, defaultLimits).tree.isEquivalentTo (GoodTree()));

    ValueTreeStreamReader::Limits limits;
    // Far smaller than the good tree's stream. The refusal gives the limit in bytes here and in
    // MiB for the round limit further down.
    limits.maxBytes = 16;
    EXPECT_EQ (ValueTreeStreamReader::ReadFile (file, limits).problem, "larger than 16 bytes");
    limits.maxBytes = 1024 * 1024;
    // One byte over the limit, all zeros. The content would not make a tree either, so the
    // expected text also shows that the size is what gets reported.
    ASSERT_TRUE (file.replaceWithData (juce::MemoryBlock (limits.maxBytes + 1, true).getData(), limits.maxBytes + 1));
    EXPECT_EQ (ValueTreeStreamReader::ReadFile (file, limits).problem, "larger than 1 MiB");
}
