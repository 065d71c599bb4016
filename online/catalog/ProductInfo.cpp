/*
 * Orders products by the leading number of their id, then by the id text, so that 0 comes back
 * only for identical ids.
 */
#include "ProductInfo.h"

juce::int64 ProductIdComparator::IdNumber (const juce::String& id)
{
    auto t = id.getCharPointer();
    while (t.isWhitespace())
        ++t;

    bool negative = false;
    if (*t == '-' || *t == '+')
        negative = (t.getAndAdvance() == '-');

    constexpr juce::int64 limit = std::numeric_limits<juce::int64>::max() / 10 - 9;
    juce::int64 value = 0;
    // Below limit there is room for one more digit; from there on the result sticks at the
    // maximum, which can be negated without overflow.
    for (; t.isDigit(); ++t)
        value = value < limit ? value * 10 + (*t - '0') : std::numeric_limits<juce::int64>::max();

    return negative ? -value : value;
}

int ProductIdComparator::compareElements (const ProductInfo& first, const ProductInfo& second)
{
    const auto a = IdNumber (first.productID), b = IdNumber (second.productID);
    if (a != b)
        return a < b ? -1 : 1;

    const auto byText = first.productID.compare (second.productID);
    return byText < 0 ? -1 : (byText > 0 ? 1 : 0);
}
