// The picture control a module creates: one still picture, optionally rotated, or a list of
// frames (separate pictures, the frames of an animated GIF, or one film strip cut into
// cells, optionally laid out as a grid) of which it shows the current one. The module sets
// the frame, a module callback chooses it at each paint, or the image's timer advances it in
// one of four modes. It also keeps named frame sequences (selected by a theme of the same
// name) and pictures per theme, and loads its pictures only while it is visible.
//
// The frame and animation setters may be called from any thread: they change numbers and
// the timer and repaint through the update queue. Everything that loads pictures runs on
// the message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <memory>
#include <vector>
#include "controls/PSComponent.h"
#include "controls/resources/SkinImage.h"

class PSImage : public juce::Component,
                public PSComponent,
                public juce::SettableTooltipClient,
                public juce::Timer
{
public:
    using FrameCallback = int (*) (void* data);

    enum AnimationMode
    {
        Forward = 0,
        Backward = 1,
        PingPong = 2,          // a cycle ends back at frame 0
        PingPongAtFarEnd = 3   // a cycle ends at the last frame
    };

    PSImage (PSCore* owner, bool multiFrame);
    ~PSImage() override;

    //==============================================================================
    // Pictures. Ids are remembered (once each) and their pictures loaded while the image is
    // visible, else when it is shown. A GIF gives one frame per decoded frame.
    void SetImageResource (const ResourceId& id, const ResourceId& secondId);   // append
    void SetImages (const ResourceId& id, const ResourceId& secondId);          // replace
    // Bytes the module hands over; they have no id, so they are not reloaded after being released.
    void LoadImageData (const void* data, int size);
    void ClearImages (bool forgetIds);
    void AddAnimation (const ResourceId& id, const juce::String& name);
    void SetNamedImage (const juce::String& themeName, const juce::String& pictureName, const juce::String& secondName);
    void RemoveAnimation (const juce::String& name);

    //==============================================================================
    // Frames and animation; any thread.
    int GetNumFrames() const;
    void SetFrame (int frame);
    int GetFrame() const                        { return currentFrame; }
    void SetFilmstrip (bool on, int frameWidth, int frameHeight);
    void SetFrameGrid (int rows, int columns, int count);
    void SetAnimationInterval (int ms, bool restart);
    void SetAnimationSpeed (int ms, float framesPerTick, bool restart);
    void PlayAnimation (int mode, bool loop, int ms, int startFrame);
    void SetAnimationMode (int mode)            { animationMode = mode; }
    void SetAnimationLoop (bool shouldLoop);
    void StopAnimation()                        { stopTimer(); }

    // Message thread.
    void SetFrameCallback (FrameCallback callback, void* data);
    void SetRotationAngle (float radians);
    void SetRotationCentre (juce::Point<float> centre);

    //==============================================================================
    bool IsMultiFrame() const                   { return multiFrame; }
    int GetNumPictures() const                  { return numPictures; }
    const SkinImage* GetPicture (int index) const;
    const juce::Array<ResourceId>& GetPictureIds() const        { return pictureIds; }
    const juce::Array<ResourceId>& GetSecondPictureIds() const  { return secondPictureIds; }
    int GetAnimationMode() const                { return animationMode; }
    bool IsLooping() const                      { return loop; }
    int GetDirection() const                    { return direction; }
    int GetCycles() const                       { return cycles; }
    int GetInterval() const                     { return interval; }
    float GetStep() const                       { return step; }
    bool IsFractional() const                   { return fractional; }
    bool IsFilmstrip() const                    { return filmStrip; }
    int GetRowHeight() const                    { return rowHeight; }
    float GetRotationAngle() const              { return rotationAngle; }
    bool HasRotationCentre() const              { return rotationCentreSet; }
    juce::Point<float> GetRotationCentre() const { return rotationCentre; }
    int GetCurrentAnimation() const             { return currentAnimation; }
    int GetAnimationLength (const juce::String& name) const;
    bool HasNamedImage (const juce::String& themeName) const;

    //==============================================================================
    juce::String GetTypeName() override         { return multiFrame ? "animation" : "image"; }
    bool InterceptsMouseClicks() override       { return IsMouseEnabled(); }
    void Destroy() override;
    void ApplySkin (PSSkin& skin) override;
    void SetTheme (const juce::String& themeName) override;
    void CollectResources (juce::Array<TezzResource*>& resources) override;

    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    void timerCallback() override;
    juce::String getTooltip() override          { return GetValueText(); }
    void mouseMove (const juce::MouseEvent& event) override         { ForwardMouseMove (event); }
    void mouseDrag (const juce::MouseEvent& event) override         { ForwardMouseMove (event); }
    void mouseExit (const juce::MouseEvent& event) override         { ForwardMouseExit (event); }
    void mouseDown (const juce::MouseEvent& event) override         { ForwardMouseDown (event); }
    void mouseUp (const juce::MouseEvent& event) override           { ForwardMouseUp (event); }
    void mouseDoubleClick (const juce::MouseEvent& event) override  { ForwardMouseDoubleClick (event); }

private:
    // A picture and the resource ids it was loaded from (zero for bytes, skins and all but
    // the first frame of a GIF).
    struct Frame
    {
        std::unique_ptr<SkinImage> picture;
        ResourceId id, secondId;
    };

    struct ImageAnimation
    {
        juce::String name;
        std::vector<Frame> frames;
    };

    struct NamedImage
    {
        juce::String themeName;
        ResourceId id, secondId;
    };

    // The pictures of a resource: one per GIF frame, else one (with the second resource as
    // its full-quality set). Takes over the references the caller holds on both resources.
    std::vector<Frame> LoadPictures (TezzResource* resource, const ResourceId& id, TezzResource* second,
                                     const ResourceId& secondId, bool intoLowQuality);
    std::vector<Frame> DecodeGif (const void* data, int size, const ResourceId& id, const juce::String& source);
    // The picture of a frame in the units the module measures it in: the set the module
    // named first (low quality when both are loaded); empty for a set with no size.
    static juce::Rectangle<int> PictureArea (const SkinImage& picture);
    void DrawPicture (juce::Graphics& g, SkinImage& picture, const juce::Rectangle<int>* area, float scaleX, float scaleY);
    void DrawFilmstrip (juce::Graphics& g, SkinImage& strip);
    // Refreshes the counts the other threads read, after the frame list changed.
    void FramesChanged();
    void RememberId (const ResourceId& id, const ResourceId& secondId);
    bool IsLoaded (const ResourceId& id) const;
    void RepaintIfVisible();

    const bool multiFrame;
    std::vector<Frame> frames;
    // The remembered pictures: ids without duplicates, and the second id given with each
    // (zero for none) at the same index.
    juce::Array<ResourceId> pictureIds, secondPictureIds;
    std::atomic<int> numPictures { 0 }, firstPictureWidth { 0 }, firstPictureHeight { 0 };

    std::atomic<int> currentFrame { 0 }, direction { 1 }, animationMode { Forward }, cycles { 0 };
    std::atomic<bool> loop { false }, pendingRestart { false }, fractional { false };
    std::atomic<int> pendingInterval { 0 }, interval { 15 };
    std::atomic<float> step { 1.0f }, position { 0.0f };

    std::atomic<bool> filmStrip { false };
    std::atomic<int> frameWidth { 0 }, frameHeight { 0 };
    std::atomic<int> gridCount { 0 }, gridRows { 0 }, gridColumns { 0 }, rowHeight { 0 };

    FrameCallback frameCallback = nullptr;
    void* frameCallbackData = nullptr;
    juce::Point<float> rotationCentre;
    bool rotationCentreSet = false;
    float rotationAngle = 0.0f;

    std::vector<NamedImage> namedImages;
    std::vector<ImageAnimation> animations;
    int currentAnimation = -1;

    JUCE_DECLARE_NON_COPYABLE (PSImage)
};
