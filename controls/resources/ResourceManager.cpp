/*
 * Keeps resources in an array sorted by id, where a binary search serves lookup, insertion and
 * removal alike. Files are read and fonts built outside the lock, so a resource found missing may
 * have been added by another thread meanwhile; AddOrReference therefore searches again under the
 * lock before inserting. Whoever obtains a resource with a reference must later call
 * ReleaseResource for it. Fonts take another path: their typefaces go into a separate table
 * searched by name. Decoded pictures are held in JUCE's image cache, not here.
 */
#include "controls/resources/ResourceManager.h"
#include "controls/resources/FontResource.h"
#include "controls/resources/PictureDecoder.h"
#include "controls/resources/ResourceType.h"
#include "core/logging/Log.h"
#include "core/text/PlatformFonts.h"
#include "core/ProcessWide.h"
#include <set>

namespace
{
    // Cache keys of decoded pictures: a resource's serial with a tag far above any address
    // JUCE uses as a key for pictures decoded from memory.
    constexpr juce::int64 imageCacheTag = (juce::int64) 0x5a45000000000000LL;

    juce::String Describe (const TezzResource& resource)
    {
        const auto& source = resource.GetSourceName();
        return resource.GetId().ToText() + (source.isEmpty() ? juce::String() : " (" + source + ")");
    }

    bool HasPictureExtension (const juce::String& path)
    {
        // The dot must come after the last separator: "skins.v2/back" has its dot at 5 and its
        // slash at 8, so it has no extension.
        const int lastDot = path.lastIndexOfChar ('.');
        const int lastSeparator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
        if (lastDot < 0 || lastDot < lastSeparator)
            return false;

        static const juce::StringArray accepted { ".svg", ".png", ".jpg", ".gif", ".bmp" };
        return accepted.contains (path.substring (lastDot).toLowerCase());
    }
}

ResourceManager* ResourceManager::GetInstance()
{
    return ProcessWide<ResourceManager>::Get();
}

void ResourceManager::AddResources (const juce::ValueTree& resourceEntries, const juce::File& resourceFolder)
{
    // One reference per id and call: the caller gives back each id it registered once, so
    // an id written twice in one file must not take two.
    std::set<ResourceId> seen;
    for (const auto& entry : resourceEntries)
    {
        const auto id = ResourceId::FromText (entry.getProperty (TezzResource::IdKey).toString());
        // FindResource takes this call's reference when the id is already held, so it has to run
        // last, after zero and repeated ids are ruled out.
        if (id.IsZero() || ! seen.insert (id).second || FindResource (id, true) != nullptr)
            continue;

        bool inserted = false;
        auto* added = AddOrReference (std::make_unique<TezzResource> (entry, resourceFolder), inserted);
        // When another thread inserted the id first, inserted is false and the reference has been
        // taken on its resource; only the thread that inserted a font registers it.
        if (! inserted || added->GetType() != ResourceType::Font)
            continue;

        // Fonts live on in the font table; the resource itself is not kept.
        RegisterFont (*added);
        // Gives back the reference from AddOrReference. The caller's own later release of a font
        // id then finds nothing held and is ignored.
        ReleaseResource (id);
    }
}

TezzResource* ResourceManager::FindResource (const ResourceId& id, bool addReference)
{
    const juce::ScopedLock sl (lock);
    auto* resource = FindLocked (id);
    if (resource != nullptr && addReference)
        resource->incReferenceCount();
    return resource;
}

void ResourceManager::ReleaseResource (const ResourceId& id)
{
    // Declared before the lock so that it is destroyed after it: the resource is freed once the
    // lock has been given up.
    TezzResource::Ptr removed;
    const juce::ScopedLock sl (lock);
    auto* resource = FindLocked (id);
    if (resource == nullptr)
        return;

    // Three holders mean a count of 3: two releases lower it to 1, and the third removes the
    // resource from the array. FindLocked returns a plain pointer, as a counted one would raise
    // the count tested here.
    if (resource->getReferenceCount() == 1)
        removed = resources.removeAndReturn (LowerBound (id));
    else
        resource->decReferenceCount();
}

TezzResource* ResourceManager::LoadImageFile (const juce::String& path, const ResourceId& id, const juce::File& resourceFolder)
{
    if (! HasPictureExtension (path))
        return nullptr;

    // Never the working folder: that is wherever the host happened to start.
    if (! juce::File::isAbsolutePath (path) && resourceFolder == juce::File())
        return nullptr;
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : resourceFolder.getChildFile (path);
    return LoadFileResource (id, ResourceType::Image, file);
}

TezzResource* ResourceManager::LoadFileResource (const ResourceId& id, int type, const juce::File& file)
{
    if (id.IsZero())
        return nullptr;
    // On a hit the reference taken here is the one the caller owes back, and the file is not
    // touched.
    if (auto* held = FindResource (id, true))
        return held;

    auto fresh = std::make_unique<TezzResource> (id, type, file);
    // The type turns to Empty when reading failed; such a resource must not be stored, or later
    // calls would find it and not try the file again.
    if (fresh->GetType() == ResourceType::Empty)
        return nullptr;
    bool inserted = false;
    // The flag is not needed: inserted or already held, the caller has exactly one reference.
    return AddOrReference (std::move (fresh), inserted);
}

ValueTreeStreamReader::Result ResourceManager::ReadResourceFile (const juce::File& file)
{
    // Taken before the read: if the file changes while being read, the older stamp is stored, the
    // next comparison fails and the file is read again.
    const auto size = file.getSize();
    const auto modified = file.getLastModificationTime();
    {
        const juce::ScopedLock sl (lock);
        // A ValueTree shares its data when copied, so callers must treat the result as read-only:
        // a change would show up for everyone who gets this tree later.
        if (readTree.isValid() && file == readFile && size == readFileSize && modified == readFileTime)
            return { readTree, {} };
    }

    auto read = ValueTreeStreamReader::ReadFile (file, ResourceFileLimits);
    if (read.tree.isValid())
    {
        const juce::ScopedLock sl (lock);
        readFile = file;
        readFileSize = size;
        readFileTime = modified;
        readTree = read.tree;
    }
    return read;
}

void ResourceManager::RegisterFont (const TezzResource& resource)
{
    const FontResource font (resource.GetData(), (size_t) resource.GetDataSize());
    if (font.GetProblem().isNotEmpty())
    {
        LogText ("Font resource " + Describe (resource) + " could not be read: " + font.GetProblem());
        return;
    }

    // Stands in when the resource holds no font bytes. It must outlive fontFile, which may refer
    // to it.
    const juce::MemoryBlock none;
    const auto& fontFile = font.GetFontData() != nullptr ? *font.GetFontData() : none;
    juce::String problem;
    auto typeface = CreateTypefaceFromFontFile (fontFile.getData(), fontFile.getSize(), problem);
    if (typeface == nullptr)
    {
        LogText ("Font resource " + Describe (resource) + " not used: " + problem);
        return;
    }

    // Only the append needs the lock; the typeface is made before it.
    const juce::ScopedLock sl (lock);
    fonts.add ({ typeface, font.GetFileName() });
}

juce::Typeface::Ptr ResourceManager::FindFont (const juce::String& name) const
{
    if (name.isEmpty())
        return nullptr;

    const juce::ScopedLock sl (lock);
    // Entries are appended, so the earliest registration of a name wins.
    for (const auto& font : fonts)
        if (font.name.equalsIgnoreCase (name))
            return font.typeface;
    return nullptr;
}

juce::Image ResourceManager::GetImage (const TezzResource& resource)
{
    // The tag fills the top 16 bits and the serial the bits below: serial 5 gives
    // 0x5a45000000000005.
    const auto key = imageCacheTag | resource.GetSerial();
    if (auto cached = juce::ImageCache::getFromHashCode (key); cached.isValid())
        return cached;

    juce::String problem;
    auto image = PictureDecoder::Decode (resource.GetData(), (size_t) resource.GetDataSize(), problem);
    // Failures are not cached: each further request decodes and logs again.
    if (! image.isValid())
    {
        LogText ("Picture resource " + Describe (resource) + " " + problem);
        return {};
    }
    juce::ImageCache::addImageToCache (image, key);
    return image;
}

int ResourceManager::LowerBound (const ResourceId& id) const
{
    // Ids before low are smaller than the sought one, those from high on are not. With A, C, E
    // held, D narrows 0..3 to 2..3 and then 2..2: the place to insert it. An id above all others
    // gives resources.size(), which FindLocked checks for.
    int low = 0, high = resources.size();
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if (resources.getObjectPointerUnchecked (middle)->GetId() < id)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

TezzResource* ResourceManager::FindLocked (const ResourceId& id) const
{
    const int index = LowerBound (id);
    if (index >= resources.size())
        return nullptr;
    auto* resource = resources.getObjectPointerUnchecked (index);
    return resource->GetId() == id ? resource : nullptr;
}

TezzResource* ResourceManager::AddOrReference (std::unique_ptr<TezzResource> fresh, bool& inserted)
{
    const juce::ScopedLock sl (lock);
    inserted = false;
    if (auto* held = FindLocked (fresh->GetId()))
    {
        held->incReferenceCount();
        return held;
    }
    inserted = true;
    // Ownership passes to the array, whose insertion raises the count from 0 to 1. When the id was
    // held already, the unique_ptr deletes the unused copy instead.
    auto* added = fresh.release();
    resources.insert (LowerBound (added->GetId()), added);
    return added;
}
