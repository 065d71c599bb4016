/*
 * Widens the module's text one byte at a time, so no sequence is decoded or rejected as UTF-8.
 */
#include "core/host/ModuleText.h"

juce::String TextFromModule (const char* text)
{
    if (text == nullptr)
        return {};

    juce::String result;
    const auto length = std::strlen (text);
    // JUCE's default UTF-8 storage takes two bytes for characters from 0x80 up.
    result.preallocateBytes (length * 2);
    for (const auto* p = reinterpret_cast<const unsigned char*> (text); *p != 0; ++p)
        result += (juce::juce_wchar) *p;
    return result;
}
