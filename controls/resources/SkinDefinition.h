// The stored form of a skin, the data of a skin resource: a value-tree stream whose root
// holds the skin's id, name, default size and further named values, and whose "Sections"
// child holds named sections of named entries (a picture per control state, colours, data).
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include "core/settings/ValueTreeStreamReader.h"

namespace SkinDefinition
{
    inline const juce::Identifier IdKey { "ID" };
    inline const juce::Identifier NameKey { "Name" };
    inline const juce::Identifier SectionsKey { "Sections" };
    inline const juce::Identifier TypeKey { "Type" };
    inline const juce::Identifier DataKey { "Data" };
    inline const juce::Identifier HoverIsOverlayKey { "hoverIsOverlay" };
    // Tried in this order; the first that gives any text is the size.
    inline const juce::Identifier DefaultSizeKeys[] { "defaultSize", "DefaultSize", "defaultsize" };
    // Read only when none of the size keys gives any text.
    inline const juce::Identifier DefaultWidthKey { "defaultWidth" };
    inline const juce::Identifier DefaultHeightKey { "defaultHeight" };

    // The skin resource's bytes come from the module's resource file: they are checked
    // before JUCE reads them.
    ValueTreeStreamReader::Result Read (const void* data, size_t size);

    struct Size
    {
        int width = 0;
        int height = 0;
    };

    // "w,h" from the first size key with text (commas inside double quotes do not split;
    // anything but two fields is 0 by 0); else "defaultWidth" and "defaultHeight" when both
    // are digits alone; else 0 by 0.
    Size ReadDefaultSize (const juce::ValueTree& skin);

    // True only for the text "1" (which a boolean true and the number 1 also give).
    bool ReadHoverIsOverlay (const juce::ValueTree& skin);

    // A SkinEntryType: one of the words image, color, data, audio in any case, or the
    // text's leading integer when it lies between 0 and 4; anything else is none.
    int EntryTypeFromText (const juce::String& text);
}
