// The pictures of one element of a control's look (a knob's top, a button face, a panel
// background) for each control state, in a full-quality set and an optional low-quality set
// that small on-screen sizes draw instead of resampling a large picture. Pictures come from
// a skin, a resource, raw bytes or the program's own artwork; each one that names a resource
// holds a reference to it until the picture is dropped. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/resources/ResourceId.h"

class PSSkin;
class TessaryGLManager;
class TezzResource;

class SkinImage
{
public:
    enum State
    {
        StateNormal = 0,
        StateHover,
        StatePushed,
        StateDisabled,
        StateHitTest,
        StateMask,
        NumStates
    };

    // The entry names of the states in a skin section, in state order.
    static const char* const StateNames[NumStates];
    static const juce::String LowQualitySuffix;
    // A missing "disabled" picture is stood in for by "normal" under black at this alpha.
    static constexpr juce::uint8 DimAlpha = 76;

    SkinImage() = default;
    // For an owner component (may be null); a non-empty name loads that built-in picture.
    explicit SkinImage (juce::Component* owner, const juce::String& builtInName = {});
    SkinImage (const SkinImage& other);
    SkinImage& operator= (const SkinImage&) = delete;
    ~SkinImage();

    // Loads the section's pictures and its "-low-quality" twin; false when the skin has no
    // such section or no picture loaded.
    bool LoadFromSkin (PSSkin& skin, const juce::String& sectionName);
    // One resource into the "normal" picture of a set (SVG always into the full set). On
    // success the picture takes over the caller's reference to the id.
    bool LoadResource (TezzResource* resource, bool fullQuality, float opacity, const ResourceId& id);
    // Raw SVG text or bitmap file bytes into one state of the full set, holding no resource.
    bool SetStateData (const void* data, int size, int state);
    bool SetStateSvg (int state, const void* data, int size, float opacity, const ResourceId& id);
    bool LoadBitmapState (const void* data, int size, int state, bool fullQuality, float opacity, const ResourceId& id);
    // A decoded image (an animation frame) becomes the full set's "normal" picture.
    bool SetImage (const juce::Image& image, const ResourceId& id);
    // "jackplatter" is the only built-in picture; any other name loads nothing.
    bool LoadBuiltIn (const juce::String& name);
    void Clear();

    // Draws the state's picture scaled to the area (the owner's bounds when none is given),
    // optionally rotated about the pivot (the area's centre when none is given), then scaled
    // about the origin by scaleX and scaleY.
    void Draw (juce::Graphics& g, int state, bool rotate = false, float angle = 0.0f,
               const juce::Rectangle<int>* area = nullptr, const juce::Point<float>* pivot = nullptr,
               float scaleX = 1.0f, float scaleY = 1.0f);
    // Draws only the part inside the clip rectangle, without rotation or extra scaling.
    void DrawClipped (juce::Rectangle<int> clip, juce::Graphics& g, int state, const juce::Rectangle<int>* area = nullptr);

    // Whether the point of an owner of width by height falls on an opaque pixel of the
    // "hitTest" bitmap.
    bool HitTest (int x, int y, int width, int height) const;
    // Whether HitTest has a picture to test: only a bitmap has pixels, so a "hitTest"
    // picture drawn as SVG leaves the owner to its own hit test.
    bool HasHitTestPicture() const { return FindBitmap (StateHitTest) != nullptr; }
    // The "mask" bitmap at exactly that size; invalid when there is none.
    juce::Image GetMask (int width, int height) const;

    // A stood-in "disabled" picture is dimmed by an ellipse over the area instead of a
    // rectangle: for round pictures such as knob layers.
    void SetEllipticalDimming (bool elliptical) { ellipticalDimming = elliptical; }

    // Owners that draw the same picture often at one size keep a ready rendering of it.
    void SetCacheRendering (bool shouldCache) { cacheRendering = shouldCache; }
    void DropCaches();

    void CopyFrom (const SkinImage& other);

    bool IsLoaded (bool fullQuality) const { return Set (fullQuality).loaded; }
    // Whether either set holds a picture for that state itself, not a stand-in.
    bool HasPicture (int state) const
    {
        return ValidState (state) && (full.pictures[state].loaded || low.pictures[state].loaded);
    }
    int GetWidth (bool fullQuality) const { return Set (fullQuality).width; }
    int GetHeight (bool fullQuality) const { return Set (fullQuality).height; }
    // The size a picture is drawn at by itself: the full set's, else the low set's; 1 x 1
    // without a picture.
    juce::Point<int> GetNaturalSize() const
    {
        const bool fullQuality = full.loaded;
        if (! fullQuality && ! low.loaded)
            return { 1, 1 };
        return { juce::jmax (1, GetWidth (fullQuality)), juce::jmax (1, GetHeight (fullQuality)) };
    }
    // Gives the owner that size.
    void FitOwnerToPicture()
    {
        if (auto* component = owner.getComponent())
            component->setSize (GetNaturalSize().x, GetNaturalSize().y);
    }

private:
    struct Picture
    {
        bool loaded = false;
        bool isSvg = false;
        // A PNG of a held resource waiting to be decoded when it is first drawn: most
        // frames of a film strip, and the set that the on-screen size does not choose,
        // are never shown.
        bool pending = false;
        juce::Image bitmap;
        // Shared from the SVG drawable cache, which owns it.
        juce::DrawableComposite* drawable = nullptr;
        float opacity = 1.0f;
        ResourceId id;
        juce::Image cached;
    };

    struct PictureSet
    {
        Picture pictures[NumStates];
        int width = 0;
        int height = 0;
        bool loaded = false;
    };

    PictureSet& Set (bool fullQuality) { return fullQuality ? full : low; }
    const PictureSet& Set (bool fullQuality) const { return fullQuality ? full : low; }

    void Drop (Picture& picture);
    // Every bitmap and ready rendering is an OpenGL texture of the owner's instance while it
    // exists, when the owner is a control of an instance that draws through OpenGL.
    void RegisterTexture (const juce::Image& image);
    void UnregisterTexture (const juce::Image& image);
    TessaryGLManager* OwnersTextureManager() const;
    static bool ValidState (int state) { return state >= 0 && state < NumStates; }
    // The bitmap of a held resource comes from the resource manager's decoded-picture
    // cache; other bytes are decoded here.
    static juce::Image DecodeBitmap (const void* data, int size, const ResourceId& id);
    // Whether a drawn state's picture can wait until it is drawn: a PNG held by the
    // resource manager, whose header gives the size. Not for pictures that become OpenGL
    // textures, which the manager uploads before the first frame draws them.
    bool CanDecodeWhenDrawn (const void* data, int size, int state, const ResourceId& id);
    // Decodes a waiting picture; one that does not decode is no longer loaded, so that
    // its state falls back as if it had never loaded.
    void DecodeWaiting (Picture& picture);
    // The hitTest or mask bitmap, full set first.
    const Picture* FindBitmap (int state) const;

    // The owner's area (or the given one) in top-level coordinates, so the editor's zoom counts.
    juce::Rectangle<float> TopLevelArea (juce::Rectangle<int> area) const;
    static float DisplayScale();
    // The scale the owner is drawn at on screen, for renderings made at screen resolution;
    // 0 when the owner is in no editor.
    float RenderingScale() const;
    void MakeCachedRendering (Picture& picture, float ratioX, float ratioY);

    juce::Component::SafePointer<juce::Component> owner;
    // The manager this picture's textures are registered with; it may go first (the editor
    // deletes it when the driver falls short).
    juce::WeakReference<TessaryGLManager> textureManager;
    PictureSet full, low;
    bool cacheRendering = false;
    bool ellipticalDimming = false;
    juce::Rectangle<float> cachedOwnerBounds;
};
