#include "presets/database/FavoritesFile.h"
#include "presets/PresetPaths.h"
#include "core/text/SafeXmlText.h"

namespace FavoritesFile
{
namespace
{
    // Thousands of favourites and 20 recents fit many times over.
    constexpr juce::int64 maxFileSize = 16 * 1024 * 1024;
}

bool Write (const juce::File& file, const juce::ValueTree& stuff)
{
    const auto xml = stuff.createXml();
    if (xml == nullptr)
        return false;
    return PresetPaths::WriteAtomically (file, [&xml] (juce::OutputStream& out)
    {
        xml->writeTo (out);
        // The text's terminator belongs to the file.
        return out.writeByte (0);
    });
}

ReadOutcome Read (const juce::File& file, juce::ValueTree& stuff)
{
    juce::FileInputStream in (file);
    if (! in.openedOk() || file.isDirectory())
        return ReadOutcome::Missing;

    stuff = {};
    if (in.getTotalLength() > maxFileSize)
        return ReadOutcome::Read;

    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes);
    // Up to the first zero byte: the file ends with one.
    const auto* chars = static_cast<const char*> (bytes.getData());
    const auto length = bytes.isEmpty() ? 0 : (int) strnlen (chars, bytes.getSize());
    // JUCE's reader hangs or reads out of bounds on some texts; only well-formed XML is
    // given to it.
    if (! SafeXmlText::IsWellFormed (chars, (size_t) length))
        return ReadOutcome::Read;
    if (const auto xml = juce::parseXML (juce::String::fromUTF8 (chars, length)))
        stuff = juce::ValueTree::fromXml (*xml);
    return ReadOutcome::Read;
}
}
