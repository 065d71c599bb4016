/*
 * Turns skin entries, resources and raw bytes into drawable pictures, and paints them scaled to
 * their owner. Each load path ends in SetStateSvg, LoadBitmapState or SetImage, which fill a
 * Picture with a shared drawable, a decoded bitmap or a promise to decode later. Draw picks a set
 * by on-screen size, decodes what is waiting, falls back to the normal state and may keep a ready
 * rendering for the next call. Textures, shared drawables and resource references taken along the
 * way are given back through Drop, so a picture must be dropped before it is overwritten.
 */
#include "controls/resources/SkinImage.h"
#include "controls/resources/PictureDecoder.h"
#include "controls/resources/PictureSize.h"
#include "controls/resources/PSSkin.h"
#include "controls/resources/ResourceManager.h"
#include "controls/resources/ResourceType.h"
#include "controls/resources/SkinEntryType.h"
#include "controls/resources/SvgDrawableCache.h"
#include "controls/opengl/TessaryGLManager.h"
#include "controls/PSComponent.h"
#include "core/PSCore.h"
#include "core/logging/Log.h"
#include "core/text/TextHelpers.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include <ZenthaArt.h>

// Indexed by the State enum, so the order must match it. The last two are for hit tests and masks,
// and comparisons with StateDisabled rely on them coming after the drawn states.
const char* const SkinImage::StateNames[NumStates] = { "normal", "hover", "pushed", "disabled", "hitTest", "mask" };
const juce::String SkinImage::LowQualitySuffix ("-low-quality");

namespace
{
    // The mean of the absolute horizontal and vertical scale of a component's transform.
    float ComponentScale (const juce::Component* component)
    {
        // A factor of 1 leaves the product in RenderingScale unchanged when there is no such
        // component.
        if (component == nullptr || ! component->isTransformed())
            return 1.0f;
        const auto t = component->getTransform();
        // Scales of 2 across and 1 down give 1.5. The absolute values make a mirrored component
        // count by its size.
        return (std::abs (t.mat00) + std::abs (t.mat11)) * 0.5f;
    }
}

SkinImage::SkinImage (juce::Component* ownerComponent, const juce::String& builtInName)
    : owner (ownerComponent)
{
    if (builtInName.isNotEmpty())
        LoadBuiltIn (builtInName);
}

// The manager is taken over before CopyFrom, so the copied bitmaps are registered with the same
// one. The caching and dimming flags are not copied and start at their defaults.
SkinImage::SkinImage (const SkinImage& other)
    : owner (other.owner),
      textureManager (other.textureManager)
{
    CopyFrom (other);
}

SkinImage::~SkinImage()
{
    // Gives back the drawables, textures and resource references, which the members' own
    // destructors would not do.
    Clear();
}

bool SkinImage::LoadFromSkin (PSSkin& skin, const juce::String& sectionName)
{
    // Clearing comes before the lookups, so a failed load leaves nothing of the previous skin to
    // draw.
    Clear();
    if (skin.FindSection (sectionName) < 0)
        return false;

    auto* manager = ResourceManager::GetInstance();
    if (manager == nullptr)
        return false;

    bool anyLoaded = false;
    // An SVG goes into the full set whichever section names it, so one found in the second pass
    // replaces the full picture of its state from the first.
    for (const bool fullQuality : { true, false })
    {
        const auto section = fullQuality ? sectionName : sectionName + LowQualitySuffix;
        for (int state = 0; state < NumStates; ++state)
        {
            const juce::String entry (StateNames[state]);
            if (skin.GetEntryType (section, entry) != SkinEntryType::Image)
                continue;
            const auto id = skin.GetImageId (section, entry);
            if (id.IsZero())
                continue;

            // Asks for a reference along with the resource. The end of the loop body settles it: a
            // loaded picture keeps it, a failed one gives it back.
            auto* resource = manager->FindResource (id, true);
            if (resource == nullptr)
            {
                // When the manager does not hold the id yet, the entry's data is taken as a file
                // path and the file is loaded under that same id.
                const auto path = skin.GetEntryData (section, entry).toString();
                if (path.isNotEmpty())
                    resource = manager->LoadImageFile (path, id, skin.GetResourceFolder());
            }
            if (resource == nullptr)
                continue;

            bool loaded = false;
            // The bytes are tested for SVG before the resource type is looked at, so an SVG loads
            // even when its resource is not typed as an image.
            if (IsSvgData (resource->GetData(), resource->GetDataSize()))
                loaded = SetStateSvg (state, resource->GetData(), resource->GetDataSize(), 1.0f, id);
            else if (resource->GetType() == ResourceType::Image)
                loaded = LoadBitmapState (resource->GetData(), resource->GetDataSize(), state, fullQuality, 1.0f, id);

            // A loaded picture keeps the reference until it is dropped.
            if (loaded)
                anyLoaded = true;
            else
                manager->ReleaseResource (id);
        }
    }
    return anyLoaded;
}

bool SkinImage::LoadResource (TezzResource* resource, bool fullQuality, float opacity, const ResourceId& id)
{
    if (resource == nullptr)
        return false;
    // The old picture may name the same id. Dropping it gives back that picture's own reference,
    // while the caller's keeps the bytes alive for the load below. After a failed load the
    // reference is still the caller's.
    Drop (Set (fullQuality).pictures[StateNormal]);
    if (IsSvgData (resource->GetData(), resource->GetDataSize()))
        return SetStateSvg (StateNormal, resource->GetData(), resource->GetDataSize(), opacity, id);
    return LoadBitmapState (resource->GetData(), resource->GetDataSize(), StateNormal, fullQuality, opacity, id);
}

bool SkinImage::SetStateData (const void* data, int size, int state)
{
    if (! ValidState (state))
        return false;
    Drop (full.pictures[state]);
    if (IsSvgData (data, size))
        return SetStateSvg (state, data, size, 1.0f, {});
    // With a zero id the bitmap is decoded at once, since there is no held resource to decode from
    // later.
    return LoadBitmapState (data, size, state, true, 1.0f, {});
}

bool SkinImage::SetStateSvg (int state, const void* data, int size, float opacity, const ResourceId& id)
{
    if (! ValidState (state))
        return false;
    auto& picture = full.pictures[state];
    Drop (picture);

    auto* cache = SvgDrawableCache::GetInstance();
    auto* drawable = cache != nullptr ? cache->GetDrawable (data, size) : nullptr;
    // On failure the state stays empty and the id is not stored, so the caller still owns its
    // reference.
    if (drawable == nullptr)
        return false;

    picture.loaded = true;
    picture.isSvg = true;
    // Counts as one use of the cache's drawable, which Drop returns through Release.
    picture.drawable = drawable;
    picture.opacity = opacity;
    picture.id = id;
    full.loaded = true;
    const auto area = drawable->getContentArea();
    // The latest SVG sets the size of the full set, rounded to whole units: a content area of 63.6
    // by 40.2 becomes 64 by 40. Draw divides by this size to find its scale.
    full.width = juce::roundToInt (area.getWidth());
    full.height = juce::roundToInt (area.getHeight());
    return true;
}

bool SkinImage::LoadBitmapState (const void* data, int size, int state, bool fullQuality, float opacity, const ResourceId& id)
{
    if (! ValidState (state))
        return false;
    auto& set = Set (fullQuality);
    auto& picture = set.pictures[state];
    Drop (picture);

    std::pair<int, int> side;
    if (CanDecodeWhenDrawn (data, size, state, id))
    {
        // The header gives the size without decoding. The optional has a value here, because
        // CanDecodeWhenDrawn has just checked the same bytes.
        side = *PictureSize::DeclaredPngSize (data, (size_t) size);
        picture.pending = true;
    }
    else
    {
        const auto image = DecodeBitmap (data, size, id);
        // A failed decode leaves the state empty and the set's size as it was.
        if (! image.isValid())
            return false;
        picture.bitmap = image;
        // The member is registered rather than the local image, because the manager is given an
        // address and the local ends with this block.
        RegisterTexture (picture.bitmap);
        side = { image.getWidth(), image.getHeight() };
    }

    // Also set for a waiting picture, so HasPicture and IsLoaded count it before its pixels exist.
    picture.loaded = true;
    picture.opacity = opacity;
    picture.id = id;
    set.loaded = true;
    // The hit area and the mask are sized to whatever is drawn; they never size the set.
    if (state <= StateDisabled)
    {
        // The last drawn state loaded decides: a normal picture of 64 by 64 followed by a disabled
        // one of 60 by 60 leaves the set at 60 by 60.
        set.width = side.first;
        set.height = side.second;
    }
    return true;
}

bool SkinImage::CanDecodeWhenDrawn (const void* data, int size, int state, const ResourceId& id)
{
    // Hit areas and masks are read by hit tests and layouts, not drawn.
    if (state > StateDisabled || id.IsZero() || data == nullptr || size <= 0)
        return false;
    // Checks both the manager already in use and the one the owner would supply, since the first
    // is null until something has been registered.
    if (textureManager != nullptr || OwnersTextureManager() != nullptr)
        return false;
    // An outsize picture is refused, and logged, while loading.
    if (! PictureSize::DeclaredPngSize (data, (size_t) size) || PictureSize::FindProblem (data, (size_t) size).isNotEmpty())
        return false;

    // DecodeWaiting will find the picture again by id alone, so waiting is allowed only when the
    // manager's resource for that id holds these very bytes. The lookup takes no extra reference.
    auto* manager = ResourceManager::GetInstance();
    const auto* resource = manager != nullptr ? manager->FindResource (id, false) : nullptr;
    return resource != nullptr && resource->GetData() == data;
}

void SkinImage::DecodeWaiting (Picture& picture)
{
    if (! picture.pending)
        return;
    // Cleared before the attempt, so a picture that fails to decode is not tried again at each
    // repaint.
    picture.pending = false;

    // The picture holds a reference to its resource, so the manager still has it.
    auto* manager = ResourceManager::GetInstance();
    if (const auto* resource = manager != nullptr ? manager->FindResource (picture.id, false) : nullptr)
        picture.bitmap = ResourceManager::GetImage (*resource);
    // A failed picture keeps its id, so Drop still gives back the resource reference.
    if (picture.bitmap.isValid())
        RegisterTexture (picture.bitmap);
    else
        picture.loaded = false;
}

juce::Image SkinImage::DecodeBitmap (const void* data, int size, const ResourceId& id)
{
    if (data == nullptr || size <= 0)
        return {};

    // JUCE's image cache keys by the bytes' address, which a later resource may reuse and
    // then show the freed one's picture; the manager's cache is keyed by the resource itself.
    if (auto* manager = ResourceManager::GetInstance(); manager != nullptr && ! id.IsZero())
        if (auto* resource = manager->FindResource (id, false); resource != nullptr && resource->GetData() == data)
            return ResourceManager::GetImage (*resource);

    // Reached for bytes that are not those of a held resource. The decoder's reason for a refusal
    // goes to the log, and the caller sees an invalid image.
    juce::String problem;
    auto image = PictureDecoder::Decode (data, (size_t) size, problem);
    if (! image.isValid())
        LogText ("Picture of " + juce::String (size) + " bytes not shown: " + problem);
    return image;
}

bool SkinImage::SetImage (const juce::Image& image, const ResourceId& id)
{
    auto& picture = full.pictures[StateNormal];
    // Dropped even when the new image is invalid, which leaves the normal state empty. It also
    // removes the old ready rendering, which Draw would otherwise show in place of the new frame.
    Drop (picture);
    if (! image.isValid())
        return false;

    picture.loaded = true;
    picture.bitmap = image;
    RegisterTexture (picture.bitmap);
    // Drop will release this id, so a caller passing a non-zero one must hold a reference to hand
    // over.
    picture.id = id;
    full.loaded = true;
    full.width = image.getWidth();
    full.height = image.getHeight();
    return true;
}

bool SkinImage::LoadBuiltIn (const juce::String& name)
{
    // Earlier pictures go even when the name is unknown, and the result is then false.
    Clear();
    if (name == "jackplatter")
        SetStateSvg (StateNormal, ZenthaArt::jackplatter_svg, ZenthaArt::jackplatter_svgSize, 1.0f, {});
    return full.loaded || low.loaded;
}

// Works on an empty picture too, and a second call releases nothing twice, because the reset at
// the end clears the drawable, the images and the id.
void SkinImage::Drop (Picture& picture)
{
    if (picture.drawable != nullptr)
        if (auto* cache = SvgDrawableCache::GetInstance())
            cache->Release (picture.drawable);
    // Textures are unregistered while the members still hold their images, so this must come
    // before the reset.
    if (picture.bitmap.isValid())
        UnregisterTexture (picture.bitmap);
    if (picture.cached.isValid())
        UnregisterTexture (picture.cached);
    if (! picture.id.IsZero())
        if (auto* manager = ResourceManager::GetInstance())
            manager->ReleaseResource (picture.id);
    picture = Picture();
}

void SkinImage::Clear()
{
    for (auto* set : { &full, &low })
    {
        for (auto& picture : set->pictures)
            Drop (picture);
        // Width and height keep their old values, so they have a meaning only while the set is
        // loaded.
        set->loaded = false;
    }
}

// The renderings of both sets are compared against the single cachedOwnerBounds, so they go
// together. The pictures themselves stay, which lets Draw call this and carry on with the picture
// it has chosen.
void SkinImage::DropCaches()
{
    for (auto* set : { &full, &low })
    {
        for (auto& picture : set->pictures)
        {
            if (picture.cached.isValid())
                UnregisterTexture (picture.cached);
            picture.cached = {};
        }
    }
}

void SkinImage::RegisterTexture (const juce::Image& image)
{
    // Asked of the owner's instance at the first registration, and again once that manager
    // has gone (the editor deletes it when the driver falls short). Pictures loaded before
    // an editor opens wait in the manager for the first frame of its context.
    if (textureManager == nullptr)
        textureManager = OwnersTextureManager();
    if (auto* manager = textureManager.get())
        manager->RegisterTexture (&image);
}

void SkinImage::UnregisterTexture (const juce::Image& image)
{
    // The owner is not asked here: only the manager that was given the texture can drop it, and
    // once that one has gone there is nothing to undo.
    if (auto* manager = textureManager.get())
        manager->UnregisterTexture (&image);
}

TessaryGLManager* SkinImage::OwnersTextureManager() const
{
    // Null when the owner has been deleted, is not a PSComponent, or has no core or no manager.
    // The pictures then work without textures.
    const auto* control = dynamic_cast<const PSComponent*> (owner.getComponent());
    const auto* core = control != nullptr ? control->GetCore() : nullptr;
    return core != nullptr ? core->GLManager.get() : nullptr;
}

void SkinImage::CopyFrom (const SkinImage& other)
{
    // Clearing first would destroy the source of a copy onto itself.
    if (&other == this)
        return;
    Clear();

    auto* cache = SvgDrawableCache::GetInstance();
    auto* manager = ResourceManager::GetInstance();
    for (const bool fullQuality : { true, false })
    {
        const auto& from = other.Set (fullQuality);
        auto& to = Set (fullQuality);
        for (int state = 0; state < NumStates; ++state)
        {
            const auto& source = from.pictures[state];
            auto& picture = to.pictures[state];
            picture.loaded = source.loaded;
            picture.isSvg = source.isSvg;
            picture.pending = source.pending;
            picture.opacity = source.opacity;
            // JUCE images share their pixels when copied, so this costs no second decode. The
            // ready rendering is left behind, since it was made for the source's owner bounds.
            picture.bitmap = source.bitmap;
            if (picture.bitmap.isValid())
                RegisterTexture (picture.bitmap);
            if (source.drawable != nullptr && cache != nullptr)
                picture.drawable = cache->AddReference (source.drawable);
            // The id is stored only once a reference has been obtained, so Drop never releases one
            // that this picture does not hold.
            if (! source.id.IsZero() && manager != nullptr && manager->FindResource (source.id, true) != nullptr)
                picture.id = source.id;
        }
        to.loaded = from.loaded;
        to.width = from.width;
        to.height = from.height;
    }
}

// An area of 50 by 50 whose owner sits at (10, 10) in a top-level component scaled by 2 moves to
// (10, 10), then becomes 100 by 100 at (20, 20).
juce::Rectangle<float> SkinImage::TopLevelArea (juce::Rectangle<int> area) const
{
    auto mapped = area.toFloat();
    // As JUCE maps a point to its parent: the position first, then the transform. The
    // top-level component's own position on the desktop does not change the size.
    for (auto* c = owner.getComponent(); c != nullptr; c = c->getParentComponent())
    {
        if (c->getParentComponent() != nullptr)
            mapped += c->getPosition().toFloat();
        if (c->isTransformed())
            mapped = mapped.transformedBy (c->getTransform());
    }
    return mapped;
}

float SkinImage::DisplayScale()
{
    // There is no display without an X server.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return display != nullptr ? (float) display->scale : 1.0f;
}

float SkinImage::RenderingScale() const
{
    auto* component = owner.getComponent();
    // Zero tells MakeCachedRendering to make nothing. It relies on a positive result meaning that
    // the owner exists.
    if (component == nullptr)
        return 0.0f;
    auto* gui = component->findParentComponentOfClass<GuiManager>();
    if (gui == nullptr)
        return 0.0f;
    // An editor scaled by 1.5 with an unscaled or absent container on a display of scale 2 gives 3
    // pixels per unit.
    return ComponentScale (gui) * ComponentScale (component->findParentComponentOfClass<PSContainer>()) * DisplayScale();
}

void SkinImage::Draw (juce::Graphics& g, int state, bool rotate, float angle, const juce::Rectangle<int>* area,
                      const juce::Point<float>* pivot, float scaleX, float scaleY)
{
    if ((! full.loaded && ! low.loaded) || ! ValidState (state))
        return;

    // Changing the quality also applies any pending save of the graphics state.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const auto* ownerComponent = owner.getComponent();
    const auto bounds = area != nullptr ? *area
                      : ownerComponent != nullptr ? ownerComponent->getLocalBounds()
                                                  : juce::Rectangle<int>();
    const float displayScale = DisplayScale();

    // With one set loaded there is no choice to make, and its pictures serve at any size.
    bool useFull = full.loaded;
    if (full.loaded && low.loaded)
    {
        const auto onScreen = TopLevelArea (bounds);
        int width = (int) onScreen.getWidth();
        int height = (int) onScreen.getHeight();
        if (displayScale != 1.0f)
        {
            width = (int) ((float) width * displayScale);
            height = (int) ((float) height * displayScale);
        }
        // The full set is used only when both sides exceed the low set's. With a low set of 64 by
        // 64, an area shown at 75 by 75 takes the full set, and one at 60 by 60, or at exactly 64
        // by 64, the low set.
        useFull = width > low.width && height > low.height;
    }
    auto& set = Set (useFull);

    bool dim = false;
    auto* picture = &set.pictures[state];
    // Decoding comes before the test of loaded, because a failed decode clears that flag and sends
    // the state to its fallback.
    DecodeWaiting (*picture);
    if (! picture->loaded)
    {
        // The fallback stays within the chosen set. A missing hover or pushed picture shows as
        // plain normal; only a missing disabled one is dimmed.
        picture = &set.pictures[StateNormal];
        DecodeWaiting (*picture);
        dim = state == StateDisabled;
    }

    // A set holding only a hit area or a mask has no size to scale from.
    if (picture->loaded && set.width > 0 && set.height > 0)
    {
        bool drawn = false;
        if (picture->cached.isValid() && ownerComponent != nullptr)
        {
            const auto ownerBounds = TopLevelArea (ownerComponent->getLocalBounds());
            // Sizes alone are compared, so moving the owner keeps the rendering. The tolerance of
            // one unit absorbs rounding in the transforms.
            if (std::abs (ownerBounds.getWidth() - cachedOwnerBounds.getWidth()) <= 1.0f
                && std::abs (ownerBounds.getHeight() - cachedOwnerBounds.getHeight()) <= 1.0f)
            {
                // A bitmap is drawn at the opacity of the graphics' current colour; the
                // caller's last colour, often a transparent one, must not fade the picture.
                const juce::Graphics::ScopedSaveState opaque (g);
                g.setOpacity (1.0f);
                // The rendering is stretched over the bounds without the angle, pivot or extra
                // scale, so caching is for owners that draw without them.
                g.drawImage (picture->cached, bounds.toFloat(), juce::RectanglePlacement::stretchToFit);
                drawn = true;
            }
            else
            {
                // The picture is then drawn directly below, and a rendering for the new size can
                // be made in the same call.
                DropCaches();
            }
        }

        if (! drawn)
        {
            // A picture 200 wide in an area 100 wide gives 0.5. The sizes were checked above, so
            // neither division is by zero.
            const float ratioX = (float) bounds.getWidth() / (float) set.width;
            const float ratioY = (float) bounds.getHeight() / (float) set.height;
            const bool scaled = bounds.getWidth() != set.width || bounds.getHeight() != set.height;

            juce::AffineTransform transform;
            if (scaled)
                transform = juce::AffineTransform::scale (ratioX, ratioY);
            if (rotate)
            {
                // The pivot is given in picture units from the picture's corner. At a ratio of
                // 0.5, (100, 50) becomes (50, 25), which matches the picture as already scaled.
                // The translation to the area must therefore follow the rotation.
                const auto centre = pivot != nullptr
                    ? (scaled ? juce::Point<float> (pivot->x * ratioX, pivot->y * ratioY) : *pivot)
                    : juce::Point<float> ((float) bounds.getWidth() / 2.0f, (float) bounds.getHeight() / 2.0f);
                transform = transform.rotated (angle, centre.x, centre.y);
            }
            if (area != nullptr)
                transform = transform.translated ((float) bounds.getX(), (float) bounds.getY());
            if (scaleX != 1.0f || scaleY != 1.0f)
                transform = transform.scaled (scaleX, scaleY);

            if (picture->isSvg)
                picture->drawable->draw (g, picture->opacity, transform);
            else if (! g.isClipEmpty())
            {
                const juce::Graphics::ScopedSaveState opaque (g);
                g.setOpacity (1.0f);
                g.drawImageTransformed (picture->bitmap, transform);
            }

            // Made after the direct drawing, so this call is already complete and later ones can
            // use the rendering.
            if (cacheRendering)
                MakeCachedRendering (*picture, ratioX, ratioY);
        }
    }

    if (dim)
    {
        // An alpha of 76 out of 255 is about 30 percent black. It covers the unrotated bounds,
        // over whichever way the picture was drawn.
        g.setColour (juce::Colours::black.withAlpha (DimAlpha));
        if (ellipticalDimming)
            g.fillEllipse (bounds.toFloat());
        else
            g.fillRect (bounds);
    }
}

void SkinImage::MakeCachedRendering (Picture& picture, float ratioX, float ratioY)
{
    const float k = RenderingScale();
    if (k <= 0.0f)
        return;
    const auto* ownerComponent = owner.getComponent();
    const float targetWidth = (float) ownerComponent->getWidth() * k;
    const float targetHeight = (float) ownerComponent->getHeight() * k;
    // A bitmap drawn at its own size is already ready to use, so only a scaled one gets a
    // rendering. An SVG gets one whenever both target sides reach a pixel.
    if (picture.isSvg ? (targetWidth < 1.0f || targetHeight < 1.0f) : (ratioX == 1.0f && ratioY == 1.0f))
        return;
    // A scaled bitmap may still have a target of 0.6 pixels, which truncates to 0 and cannot make
    // an image.
    if ((int) targetWidth <= 0 || (int) targetHeight <= 0)
        return;

    juce::Image rendering (juce::Image::ARGB, (int) targetWidth, (int) targetHeight, true);
    juce::Graphics rg (rendering);
    rg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The ratio takes the picture to its area and k takes that to screen pixels. A picture 200
    // wide, drawn 100 wide at k = 2, is rendered at scale 1 into 200 pixels.
    const auto transform = juce::AffineTransform::scale (ratioX * k, ratioY * k);
    // At the picture's own opacity: the ready rendering must look like the direct drawing.
    if (picture.isSvg)
        picture.drawable->draw (rg, picture.opacity, transform);
    else
        rg.drawImageTransformed (picture.bitmap, transform);

    if (picture.cached.isValid())
        UnregisterTexture (picture.cached);
    picture.cached = rendering;
    RegisterTexture (picture.cached);
    // Recorded in the same top-level coordinates that Draw compares, so a later change of zoom or
    // owner size shows up as a mismatch.
    cachedOwnerBounds = TopLevelArea (ownerComponent->getLocalBounds());
}

void SkinImage::DrawClipped (juce::Rectangle<int> clip, juce::Graphics& g, int state, const juce::Rectangle<int>* area)
{
    // Restores the caller's clip region on return. The clip rectangle is in the graphics'
    // coordinates, not relative to the area.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip);
    Draw (g, state, false, 0.0f, area);
}

const SkinImage::Picture* SkinImage::FindBitmap (int state) const
{
    for (const auto* set : { &full, &low })
    {
        // The state is not range-checked, so callers must pass a valid one. Hit areas and masks
        // are never left waiting for a decode, so their bitmap can be read here without changing
        // the picture.
        const auto& picture = set->pictures[state];
        if (picture.loaded && ! picture.isSvg)
            return &picture;
    }
    return nullptr;
}

bool SkinImage::HitTest (int x, int y, int width, int height) const
{
    const auto* picture = FindBitmap (StateHitTest);
    // An owner without area has no point to scale into the picture.
    if (picture == nullptr || width <= 0 || height <= 0)
        return false;

    const auto& image = picture->bitmap;
    // Scales the point into the bitmap: x = 50 of a width of 100 becomes 100 in a bitmap 200 wide.
    if (image.getWidth() != width)
        x = juce::roundToInt ((double) x * image.getWidth() / width);
    if (image.getHeight() != height)
        y = juce::roundToInt ((double) y * image.getHeight() / height);
    // Rounding can step past the last pixel: x = 99 of 100 in a bitmap 40 wide gives 39.6, rounded
    // to 40, which counts as a miss.
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight())
        return false;
    // The faintest alpha above zero is a hit. A bitmap without an alpha channel is hit all over.
    return image.getPixelAt (x, y).getAlpha() != 0;
}

juce::Image SkinImage::GetMask (int width, int height) const
{
    const auto* picture = FindBitmap (StateMask);
    if (picture == nullptr || width <= 0 || height <= 0)
        return {};
    const auto& image = picture->bitmap;
    // The returned image shares its pixels with the stored mask, so a caller that wants to change
    // it must make its own copy first.
    if (image.getWidth() == width && image.getHeight() == height)
        return image;
    return image.rescaled (width, height, juce::Graphics::mediumResamplingQuality);
}
