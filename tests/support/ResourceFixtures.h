// Resource-file fixtures made in code for the resource, skin and picture tests: ids, entries,
// small pictures, skin and font resources, and the process's resource manager held for the
// length of a test.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/resources/FontResource.h"
#include "controls/resources/ResourceManager.h"
#include "controls/resources/ResourceType.h"
#include "controls/resources/SkinDefinition.h"
#include "controls/resources/TezzResource.h"
#include "core/ProcessWide.h"

namespace ResourceFixtures
{
    // A UUID text whose last byte is n, and whose first byte is high when asked, so that
    // ids can be made in a known order.
    inline juce::String IdText (int n, int first = 0)
    {
        return juce::String::toHexString (first).paddedLeft ('0', 2) + "000000-0000-0000-0000-0000000000"
               + juce::String::toHexString (n).paddedLeft ('0', 2);
    }

    inline ResourceId Id (int n, int first = 0) { return ResourceId::FromText (IdText (n, first)); }

    inline juce::MemoryBlock TreeBytes (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    inline juce::MemoryBlock Bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (auto v : values)
        {
            const auto byte = (juce::uint8) v;
            block.append (&byte, 1);
        }
        return block;
    }

    inline juce::MemoryBlock Concat (juce::MemoryBlock a, const juce::MemoryBlock& b)
    {
        a.append (b.getData(), b.getSize());
        return a;
    }

    inline juce::MemoryBlock TextBytes (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); }

    // With the terminating zero, as a value-tree stream holds a name.
    inline juce::MemoryBlock Text (const char* text) { return juce::MemoryBlock (text, std::strlen (text) + 1); }

    inline juce::MemoryBlock PngBytes (juce::Colour colour, int width = 3, int height = 2)
    {
        juce::Image image (juce::Image::ARGB, width, height, false);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    inline juce::uint32 Crc32 (const juce::uint8* data, size_t size)
    {
        juce::uint32 crc = 0xffffffff;
        for (size_t i = 0; i < size; ++i)
        {
            crc ^= data[i];
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    // A real picture whose header then claims the given size, with a correct checksum, so
    // that the decoder would believe it.
    inline juce::MemoryBlock PngClaiming (juce::uint32 width, juce::uint32 height)
    {
        auto bytes = PngBytes (juce::Colours::red);
        auto* p = static_cast<juce::uint8*> (bytes.getData());
        for (int i = 0; i < 4; ++i)
        {
            p[16 + i] = (juce::uint8) (width >> (24 - 8 * i));
            p[20 + i] = (juce::uint8) (height >> (24 - 8 * i));
        }
        const auto crc = Crc32 (p + 12, 17);
        for (int i = 0; i < 4; ++i)
            p[29 + i] = (juce::uint8) (crc >> (24 - 8 * i));
        return bytes;
    }

    inline juce::ValueTree Entry (const juce::String& idText, int type, const juce::var& data)
    {
        return juce::ValueTree ("resource", { { TezzResource::IdKey, idText },
                                              { TezzResource::TypeKey, type },
                                              { TezzResource::DataKey, data } });
    }

    inline juce::ValueTree Resources (std::initializer_list<juce::ValueTree> entries)
    {
        juce::ValueTree resources ("resources");
        for (const auto& entry : entries)
            resources.appendChild (entry, nullptr);
        return resources;
    }

    // A skin section entry naming a picture.
    inline juce::ValueTree PictureEntry (const juce::String& state, const juce::String& idText, const juce::String& path = {})
    {
        juce::ValueTree entry (state, { { SkinDefinition::IdKey, idText }, { SkinDefinition::TypeKey, "image" } });
        if (path.isNotEmpty())
            entry.setProperty (SkinDefinition::DataKey, path, nullptr);
        return entry;
    }

    inline juce::ValueTree Skin (const juce::String& idText, std::initializer_list<juce::ValueTree> sectionList)
    {
        juce::ValueTree sections (SkinDefinition::SectionsKey);
        for (const auto& section : sectionList)
            sections.appendChild (section, nullptr);
        return juce::ValueTree ("skin", { { SkinDefinition::IdKey, idText }, { SkinDefinition::NameKey, "test skin" } },
                                { sections });
    }

    inline juce::ValueTree Section (const juce::String& name, std::initializer_list<juce::ValueTree> entries)
    {
        juce::ValueTree section (name);
        for (const auto& entry : entries)
            section.appendChild (entry, nullptr);
        return section;
    }

    inline juce::MemoryBlock FontBytes (const juce::var& fontData, const juce::String& name)
    {
        return TreeBytes (juce::ValueTree ("font", { { FontResource::FontDataKey, fontData },
                                                     { FontResource::FileNameKey, name } }));
    }

    // A font file Debian ships in fonts-dejavu-core.
    inline juce::File SystemFontFile() { return juce::File ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

    // One user of the process's resource manager, as one instance is.
    class ManagerUser
    {
    public:
        ManagerUser() : manager (ProcessWide<ResourceManager>::AddUser()) {}
        ~ManagerUser() { ProcessWide<ResourceManager>::ReleaseUser(); }

        ResourceManager& manager;
    };

    inline int ReferenceCount (ResourceManager& manager, const ResourceId& id)
    {
        auto* resource = manager.FindResource (id, false);
        return resource != nullptr ? resource->getReferenceCount() : 0;
    }
}
