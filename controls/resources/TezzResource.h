// One module resource: its id, its kind and its bytes, shared by every instance and control
// of the process through the resource manager, which counts its holders.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include "controls/resources/ResourceId.h"

class PSSkin;

class TezzResource : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<TezzResource>;

    inline static const juce::Identifier IdKey { "id" };
    inline static const juce::Identifier TypeKey { "type" };
    inline static const juce::Identifier DataKey { "data" };

    // Files named by skins come from outside; no picture is anywhere near this size.
    static constexpr juce::int64 MaxFileBytes = 256 * 1024 * 1024;

    // From an entry of the resource file's "resources" tree. The resource keeps the folder
    // of the file it came from: the skins it holds name picture files relative to it. Its
    // bytes are the entry's data block itself, not a copy (a resource file's pictures are
    // megabytes): the resource keeps the entry, and a resource file's tree is never
    // changed once read.
    TezzResource (const juce::ValueTree& entry, const juce::File& resourceFolder);
    // From a file; the resource stays empty with type 0 unless every byte of a regular file
    // of at most MaxFileBytes was read.
    TezzResource (const ResourceId& id, int type, const juce::File& file);

    // Fills id, type and data from a resource entry: type and bytes only for an id that is
    // not all zero; a "data" value that is no data block leaves the bytes empty.
    void ReadFromTree (const juce::ValueTree& entry);

    // Reads the bytes as a skin and hands it to the skin's load. Callers check the type.
    bool LoadSkin (PSSkin& skin) const;

    const ResourceId& GetId() const { return id; }
    int GetType() const { return type; }
    // The bytes stay at one address for the resource's whole life.
    const void* GetData() const { return data; }
    int GetDataSize() const { return (int) dataSize; }
    // The file path of a resource read from a file; empty otherwise.
    const juce::String& GetSourceName() const { return sourceName; }
    const juce::File& GetResourceFolder() const { return resourceFolder; }
    // A number no other resource of this process ever gets, unlike the id (a resource can
    // be freed and its id registered again with other bytes) and the bytes' address (which
    // the next allocation may reuse). Decoded pictures are cached under it.
    juce::int64 GetSerial() const { return serial; }

private:
    ResourceId id;
    int type = 0;
    // Where the bytes are: a file's are read into fileBytes, an entry's stay in the entry.
    juce::MemoryBlock fileBytes;
    juce::ValueTree entry;
    const void* data = nullptr;
    size_t dataSize = 0;
    juce::String sourceName;
    juce::File resourceFolder;
    const juce::int64 serial;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TezzResource)
    JUCE_DECLARE_NON_COPYABLE (TezzResource)
};
