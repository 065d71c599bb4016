// Resource ids: their text forms and their order.
#include "controls/resources/ResourceId.h"
#include <gtest/gtest.h>

namespace
{
    // A group size of 0 leaves out the spaces toHexString would otherwise put between bytes.
    juce::String Hex (const ResourceId& id) { return juce::String::toHexString (id.GetBytes(), ResourceId::NumBytes, 0); }
}

TEST (ResourceId, TextFormsGiveTheSameBytes)
{
    const juce::String expected ("0123456789abcdef0123456789abcdef");
    // Characters that are not hex digits are skipped and case is ignored. Reading stops after 16
    // bytes, so the extra 0a0b0c in the last text has no effect.
    for (const auto* text : { "0123456789abcdef0123456789ABCDEF",
                              "01234567-89AB-CDEF-0123-456789abcdef",
                              "{01234567-89ab-cdef-0123-456789ABCDEF}",
                              " 01 23 45 67 89 ab cd ef 01 23 45 67 89 ab cd ef ",
                              "0123456789abcdef0123456789abcdef0a0b0c" })
    {
        SCOPED_TRACE (text);
        const auto id = ResourceId::FromText (text);
        EXPECT_EQ (Hex (id), expected);
        EXPECT_FALSE (id.IsZero());
    }
}

TEST (ResourceId, MissingDigitsAreZeroAndZeroNamesNothing)
{
    // Bytes fill from the front: "0102" gives 01, 02 and fourteen zeros.
    EXPECT_EQ (Hex (ResourceId::FromText ("0102")), "01020000000000000000000000000000");
    // A digit without its pair is dropped.
    EXPECT_EQ (Hex (ResourceId::FromText ("01023")), "01020000000000000000000000000000");

    for (const auto* text : { "", "00000000-0000-0000-0000-000000000000", "{}", "- -" })
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (ResourceId::FromText (text).IsZero());
        EXPECT_EQ (ResourceId::FromText (text), ResourceId());
    }
}

TEST (ResourceId, TextRoundTripsAndOrderIsByUnsignedBytes)
{
    const auto id = ResourceId::FromText ("0123456789ABCDEF0123456789ABCDEF");
    // The text is lower case in groups of 8, 4, 4, 4 and 12 digits, whatever the case of the
    // input.
    EXPECT_EQ (id.ToText(), "01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_EQ (ResourceId::FromText (id.ToText()), id);

    // As signed bytes 0x80 would be -128 and sort before 0x7f. The third id ties with the second
    // on its first byte and is decided by the next, 01 against 00.
    const auto low = ResourceId::FromText ("7f");
    const auto high = ResourceId::FromText ("80");
    const auto higherLater = ResourceId::FromText ("8001");
    EXPECT_TRUE (low < high);
    EXPECT_FALSE (high < low);
    EXPECT_TRUE (high < higherLater);
    // Ordered containers rely on no id being less than itself.
    EXPECT_FALSE (id < id);
    EXPECT_NE (low, high);
}
