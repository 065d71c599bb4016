// The process-wide store of the module's resources (pictures, skins, fonts, sounds), shared
// by every instance and control of the process. It keeps one resource per id, sorted by id,
// and counts its holders: the array's own reference stands for the first holder, every
// further holder takes one with FindResource and gives it back with ReleaseResource, and
// the release that finds only the array's reference left frees the resource.
//
// The module's data queries reach the store from any thread while the message thread adds
// and removes resources, so the array and the font table are guarded by one lock. A pointer
// found without a reference is only valid while some holder keeps the resource.
#pragma once

#include <juce_graphics/juce_graphics.h>
#include "controls/resources/TezzResource.h"
#include "core/settings/ValueTreeStreamReader.h"

class ResourceManager
{
public:
    // How a resource file is read: it comes from outside. Sounds make it large; three
    // levels of trees are all it needs.
    inline static const ValueTreeStreamReader::Limits ResourceFileLimits { 512 * 1024 * 1024, 8, 1000000, false };

    // The process's manager while any instance uses it (ProcessWide: the first user makes
    // it, the last one frees it with every resource and font); null otherwise.
    static ResourceManager* GetInstance();

    ResourceManager() = default;
    ~ResourceManager() = default;

    // Registers every entry of a resource file's "resources" tree whose id is not all zero:
    // an id already held gains a reference, once per call however often the tree names it;
    // the first registration's bytes win; a new font is registered as a typeface and
    // dropped again. The caller gives back each distinct id once. The folder is the
    // resource file's: relative picture paths in its skins are resolved against it.
    void AddResources (const juce::ValueTree& resources, const juce::File& resourceFolder);

    // With addReference the caller becomes a holder and owes one ReleaseResource.
    TezzResource* FindResource (const ResourceId& id, bool addReference);
    // Gives one reference back; an id not held is ignored.
    void ReleaseResource (const ResourceId& id);

    // A picture file named by a skin: ".svg", ".png", ".jpg", ".gif" or ".bmp" in any case,
    // an absolute path or one relative to the resource file's folder (without that folder a
    // relative path names nothing). The caller holds one reference to the result.
    TezzResource* LoadImageFile (const juce::String& path, const ResourceId& id, const juce::File& resourceFolder);
    // The resource with that id, read from the file only when it is not held yet. The
    // caller holds one reference to the result; null for an all-zero id or an unreadable,
    // empty or partly read file.
    TezzResource* LoadFileResource (const ResourceId& id, int type, const juce::File& file);

    // The tree of a resource file, read with ResourceFileLimits. Every instance of a process
    // reads its module's file: while the path, size and modification time stay the same, the
    // tree read first is handed out again instead of reading and copying the file once more.
    // A file that does not read is read again next time.
    ValueTreeStreamReader::Result ReadResourceFile (const juce::File& file);

    // Makes a typeface of a font resource and appends it to the font table under the
    // resource's name; damaged resources and bytes the system refuses are logged.
    void RegisterFont (const TezzResource& resource);
    // The first typeface registered under that name, ignoring case; null for "".
    juce::Typeface::Ptr FindFont (const juce::String& name) const;

    // The picture a bitmap resource holds, decoded once per resource and shared. The cache
    // key belongs to this resource alone: the bytes' address does not, as another resource
    // may later be allocated where a freed one was. An invalid image, with a log line, for
    // bytes that do not decode or declare an outsize picture.
    static juce::Image GetImage (const TezzResource& resource);

private:
    struct FontEntry
    {
        juce::Typeface::Ptr typeface;
        juce::String name;
    };

    // Where the id is or would be inserted. Callers hold the lock.
    int LowerBound (const ResourceId& id) const;
    TezzResource* FindLocked (const ResourceId& id) const;
    // The held resource with the new one's id gains a reference, or the new one is
    // inserted at its sorted place, its array reference standing for the caller. No other
    // counted pointer may exist meanwhile: a count of 1 must mean the array's alone.
    TezzResource* AddOrReference (std::unique_ptr<TezzResource> fresh, bool& inserted);

    juce::CriticalSection lock;
    juce::ReferenceCountedArray<TezzResource> resources;
    // The last resource file read, as it was on disk then; guarded by the lock.
    juce::File readFile;
    juce::int64 readFileSize = -1;
    juce::Time readFileTime;
    juce::ValueTree readTree;
    juce::Array<FontEntry> fonts;

    JUCE_DECLARE_NON_COPYABLE (ResourceManager)
};
