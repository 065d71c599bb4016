/*
 * Shows a single picture, a sequence of frames, a film strip or a named animation, and steps
 * through the frames on a timer. Pictures arrive by resource id, as raw data or from a skin; after
 * a change to the frame list FramesChanged must run, because frame counts and cell sizes use the
 * values it caches. Ids are remembered apart from the pictures, so that visibilityChanged can load
 * what was put off or dropped while hidden. timerCallback advances currentFrame according to the
 * mode, and paint chooses what to draw for it.
 */
#include "controls/PSImage.h"
#include "controls/resources/AnimatedGifLoader.h"
#include "controls/resources/ResourceManager.h"
#include "core/logging/Log.h"
#include "core/PSPrefs.h"
#include "editor/PSContainer.h"
#include <algorithm>
#include <cmath>

namespace
{
    bool IsGifData (const void* data, int size)
    {
        const auto* bytes = static_cast<const char*> (data);
        // The null and length tests come first, so no byte is read from missing or short data.
        return data != nullptr && size >= 4 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F';
    }

    // Halves go to the even neighbour.
    int RoundedFramePosition (float position)
    {
        return (int) std::nearbyint (position);
    }
}

PSImage::PSImage (PSCore* owner, bool isMultiFrame)
    : PSComponent (owner, this), multiFrame (isMultiFrame)
{
    // The image only displays: clicks pass through to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

PSImage::~PSImage()
{
    stopTimer();
    ClearImages (false);
    animations.clear();
}

void PSImage::Destroy()
{
    // The skin is unloaded while the object is still whole; after the delete nothing may touch it,
    // and it must have been created with new.
    UnloadSkin();
    delete this;
}

//==============================================================================
void PSImage::FramesChanged()
{
    // The count and the first picture's size are kept as plain values so that SetFrame can limit a
    // frame on another thread without reading the vector.
    numPictures = (int) frames.size();
    const auto area = frames.empty() || frames.front().picture == nullptr ? juce::Rectangle<int>()
                                                                          : PictureArea (*frames.front().picture);
    firstPictureWidth = area.getWidth();
    firstPictureHeight = area.getHeight();
}

juce::Rectangle<int> PSImage::PictureArea (const SkinImage& picture)
{
    // The low quality picture sets the size when there is one, the high quality one otherwise. An
    // empty area means that neither is loaded.
    const bool low = picture.IsLoaded (false);
    if (! low && ! picture.IsLoaded (true))
        return {};
    return { picture.GetWidth (! low), picture.GetHeight (! low) };
}

void PSImage::RememberId (const ResourceId& id, const ResourceId& secondId)
{
    // A repeated id keeps the partner it came with first. Both arrays grow and are cleared
    // together, so that one index names a pair.
    if (pictureIds.contains (id))
        return;
    pictureIds.add (id);
    secondPictureIds.add (secondId);
}

bool PSImage::IsLoaded (const ResourceId& id) const
{
    const auto hasPicture = [&id] (const std::vector<Frame>& list)
    {
        return std::any_of (list.begin(), list.end(), [&id] (const Frame& f) { return f.id == id; });
    };
    // An animation's pictures stay loaded while hidden and never join the frames.
    return hasPicture (frames)
        || std::any_of (animations.begin(), animations.end(), [&hasPicture] (const ImageAnimation& a) { return hasPicture (a.frames); });
}

void PSImage::RepaintIfVisible()
{
    if (isVisible())
        repaint();
}

std::vector<PSImage::Frame> PSImage::DecodeGif (const void* data, int size, const ResourceId& id, const juce::String& source)
{
    juce::MemoryInputStream in (data, (size_t) size, false);
    juce::Array<juce::Image> images;
    juce::String problem;
    AnimatedGifLoader::LoadFrames (in, images, problem);
    if (problem.isNotEmpty())
        LogText ("Image \"" + GetName() + "\": the GIF " + source + " " + problem);

    std::vector<Frame> result;
    for (const auto& image : images)
    {
        Frame frame { std::make_unique<SkinImage> (this), {}, {} };
        // Only the first frame holds the resource's reference.
        frame.id = result.empty() ? id : ResourceId();
        frame.picture->SetImage (image, frame.id);
        result.push_back (std::move (frame));
    }
    // With no frame to carry it, the reference the caller obtained for the resource is given back
    // here.
    if (result.empty() && ! id.IsZero())
        if (auto* manager = ResourceManager::GetInstance())
            manager->ReleaseResource (id);
    return result;
}

std::vector<PSImage::Frame> PSImage::LoadPictures (TezzResource* resource, const ResourceId& id, TezzResource* second,
                                                   const ResourceId& secondId, bool intoLowQuality)
{
    auto* manager = ResourceManager::GetInstance();
    if (resource != nullptr && IsGifData (resource->GetData(), resource->GetDataSize()))
    {
        // A GIF fills the frames by itself, so the second picture is not used and its reference is
        // given back.
        if (second != nullptr && manager != nullptr)
            manager->ReleaseResource (secondId);
        return DecodeGif (resource->GetData(), resource->GetDataSize(), id, "resource " + id.ToText());
    }

    Frame frame { std::make_unique<SkinImage> (this), id, second != nullptr ? secondId : ResourceId() };
    // With a second picture the first goes into the low quality slot and the second into the high
    // one. A single picture goes into the high slot unless the caller asks for low, as
    // AddAnimation does. A failed load gives its reference back.
    if (resource != nullptr && ! frame.picture->LoadResource (resource, ! intoLowQuality && second == nullptr, 1.0f, id)
        && manager != nullptr)
        manager->ReleaseResource (id);
    if (second != nullptr && ! frame.picture->LoadResource (second, true, 1.0f, secondId) && manager != nullptr)
        manager->ReleaseResource (secondId);
    std::vector<Frame> result;
    result.push_back (std::move (frame));
    return result;
}

void PSImage::SetImageResource (const ResourceId& id, const ResourceId& secondId)
{
    if (id.IsZero())
        return;
    // Remembered before the visibility test: a hidden image loads nothing now, and
    // visibilityChanged returns to the id when it is shown.
    RememberId (id, secondId);
    if (! isVisible())
        return;

    auto* manager = ResourceManager::GetInstance();
    auto* resource = manager != nullptr ? manager->FindResource (id, true) : nullptr;
    auto* second = manager != nullptr && ! secondId.IsZero() ? manager->FindResource (secondId, true) : nullptr;
    if (resource == nullptr)
    {
        // No frame will be made to own the second picture, so its reference is given back.
        if (second != nullptr)
            manager->ReleaseResource (secondId);
        return;
    }
    // The pictures are appended, so repeated calls build up a sequence; SetImages is the call that
    // replaces.
    for (auto& frame : LoadPictures (resource, id, second, secondId, second != nullptr))
        frames.push_back (std::move (frame));
    FramesChanged();
    repaint();
}

void PSImage::SetImages (const ResourceId& id, const ResourceId& secondId)
{
    ClearImages (false);
    // Without this RememberId would skip an id it already knows, and a new second picture for it
    // would be lost.
    pictureIds.clear();
    secondPictureIds.clear();
    SetImageResource (id, secondId);
}

void PSImage::LoadImageData (const void* data, int size)
{
    if (IsGifData (data, size))
    {
        for (auto& frame : DecodeGif (data, size, {}, "of " + juce::String (size) + " bytes"))
            frames.push_back (std::move (frame));
    }
    else
    {
        Frame frame { std::make_unique<SkinImage> (this), {}, {} };
        frame.picture->LoadBitmapState (data, size, SkinImage::StateNormal, true, 1.0f, {});
        frames.push_back (std::move (frame));
    }
    FramesChanged();
    // Pictures from raw data have no id to be loaded by. The ids of earlier pictures go too, so
    // that the next showing does not load them on top of this data.
    pictureIds.clear();
    secondPictureIds.clear();
    RepaintThreadSafe ({}, false);
}

void PSImage::ClearImages (bool forgetIds)
{
    frames.clear();
    // Brings the cached count and size down to 0, which GetNumFrames relies on. The animations are
    // left as they are.
    FramesChanged();
    if (forgetIds)
    {
        pictureIds.clear();
        secondPictureIds.clear();
    }
    RepaintIfVisible();
}

void PSImage::AddAnimation (const ResourceId& id, const juce::String& animationName)
{
    if (id.IsZero() || animationName.isEmpty())
        return;
    // An animation loads its pictures at once, even while the image is hidden.
    RememberId (id, {});
    auto* manager = ResourceManager::GetInstance();
    auto* resource = manager != nullptr ? manager->FindResource (id, true) : nullptr;
    if (resource == nullptr)
        return;

    // A name already in use gets the new frames at its end, so several calls can build one
    // animation.
    auto found = std::find_if (animations.begin(), animations.end(), [&animationName] (const ImageAnimation& a) { return a.name == animationName; });
    if (found == animations.end())
        found = animations.insert (animations.end(), ImageAnimation { animationName, {} });
    for (auto& frame : LoadPictures (resource, id, nullptr, {}, true))
        found->frames.push_back (std::move (frame));
}

void PSImage::SetNamedImage (const juce::String& themeName, const juce::String& pictureName, const juce::String& secondName)
{
    auto* panel = GetContainer();
    NamedImage named { themeName, {}, {} };
    if (panel != nullptr)
    {
        // Names are resolved when the theme is registered and only the ids are kept, so the
        // container is needed now and not when SetTheme picks the entry.
        named.id = panel->FindResourceID (pictureName, "image");
        if (secondName.isNotEmpty())
            named.secondId = panel->FindResourceID (secondName, "image");
    }
    // There is one entry for a theme: registering it again replaces the old one.
    namedImages.erase (std::remove_if (namedImages.begin(), namedImages.end(),
                                       [&themeName] (const NamedImage& n) { return n.themeName == themeName; }),
                       namedImages.end());
    namedImages.push_back (named);
}

void PSImage::RemoveAnimation (const juce::String& animationName)
{
    const auto found = std::find_if (animations.begin(), animations.end(), [&animationName] (const ImageAnimation& a) { return a.name == animationName; });
    if (found == animations.end())
        return;
    const auto index = (int) (found - animations.begin());
    animations.erase (found);
    // currentAnimation is an index, so it has to follow the erase: removing animation 0 while 2 is
    // current leaves 1, the same animation. Removing the current one gives -1, and paint goes back
    // to the plain frames.
    if (currentAnimation == index)
        currentAnimation = -1;
    else if (currentAnimation > index)
        --currentAnimation;
}

int PSImage::GetAnimationLength (const juce::String& animationName) const
{
    for (const auto& animation : animations)
        if (animation.name == animationName)
            return (int) animation.frames.size();
    return 0;
}

bool PSImage::HasNamedImage (const juce::String& themeName) const
{
    return std::any_of (namedImages.begin(), namedImages.end(), [&themeName] (const NamedImage& n) { return n.themeName == themeName; });
}

const SkinImage* PSImage::GetPicture (int index) const
{
    return juce::isPositiveAndBelow (index, (int) frames.size()) ? frames[(size_t) index].picture.get() : nullptr;
}

//==============================================================================
int PSImage::GetNumFrames() const
{
    if (! filmStrip)
        return numPictures;
    // A given count wins over any measuring, as the last row of a grid need not be full.
    if (gridCount > 0)
        return gridCount;
    // A cell width of 0 would divide by zero: such a strip has no frames.
    if (numPictures == 0 || firstPictureWidth <= 0 || frameWidth <= 0)
        return 0;
    // A strip 640 pixels wide with cells of 64 has 10 frames; a remainder narrower than a cell is
    // dropped, so 650 gives 10 too.
    return firstPictureWidth / frameWidth;
}

void PSImage::SetFrame (int frame)
{
    int count = GetNumFrames();
    // The list of animations is read on the message thread only; other threads limit the frame by
    // the cached count.
    if (juce::MessageManager::existsAndIsCurrentThread() && juce::isPositiveAndBelow (currentAnimation, (int) animations.size()))
        count = (int) animations[(size_t) currentAnimation].frames.size();
    // With a count of 0 only the lower bound applies, so a frame can be chosen before its pictures
    // are there.
    if (frame < 0)
        frame = 0;
    else if (frame >= count && count > 0)
        frame = count - 1;
    currentFrame = frame;
    // Fractional stepping counts on from position, so it has to follow the frame.
    position = (float) frame;
    RepaintThreadSafe ({}, false);
}

void PSImage::SetFilmstrip (bool on, int width, int height)
{
    filmStrip = on;
    frameWidth = width;
    frameHeight = height;
}

void PSImage::SetFrameGrid (int rows, int columns, int count)
{
    gridRows = juce::jmax (0, rows);
    gridColumns = juce::jmax (0, columns);
    gridCount = juce::jmax (0, count);
    // The row height is measured from the first picture loaded at this moment and is 0 without
    // one, so the picture has to be in place before this call. A picture 300 pixels high in 3 rows
    // gives 100.
    rowHeight = numPictures > 0 && firstPictureHeight > 0 && gridRows > 0 ? firstPictureHeight / gridRows : 0;
}

void PSImage::SetAnimationInterval (int ms, bool restart)
{
    fractional = false;
    interval = ms;
    pendingInterval = ms;
    if (restart)
    {
        startTimer (ms);
        pendingRestart = false;
    }
    else
    {
        // The running tick finishes with its old length and timerCallback then takes up the new
        // one. A timer that is stopped is not started by this path.
        pendingRestart = true;
    }
}

void PSImage::SetAnimationSpeed (int ms, float framesPerTick, bool restart)
{
    step = framesPerTick;
    fractional = true;
    interval = ms;
    // The fraction left from earlier stepping is dropped, so that the new speed starts exactly on
    // the frame being shown.
    position = (float) currentFrame;
    pendingInterval = ms;
    if (restart)
    {
        startTimer (ms);
        pendingRestart = false;
    }
    else
    {
        // A stopped timer would never reach the pending restart, so it is started here.
        if (! isTimerRunning())
            startTimer (ms);
        pendingRestart = true;
    }
}

void PSImage::PlayAnimation (int mode, bool shouldLoop, int ms, int startFrame)
{
    const int count = GetNumFrames();
    const int last = juce::jmax (0, count - 1);
    loop = shouldLoop;
    animationMode = mode;
    // A start at or past the end would show nothing until the first tick.
    int start = startFrame >= count ? last : startFrame;
    cycles = 0;
    // PingPong also begins with direction -1, but timerCallback subtracts the direction in that
    // mode, so it runs upwards first. A negative start frame means the last frame in these two
    // modes and frame 0 in the others.
    if (mode == Backward || mode == PingPong)
    {
        direction = -1;
        if (start < 0)
            start = last;
    }
    else
    {
        direction = 1;
        if (start < 0)
            start = 0;
    }
    currentFrame = start;
    position = (float) start;
    // Stopped and started again, so that the first frame stays for a full interval.
    stopTimer();
    startTimer (ms);
    RepaintThreadSafe ({}, false);
}

void PSImage::SetAnimationLoop (bool shouldLoop)
{
    loop = shouldLoop;
    // This also sets a timer going again that the end of a run without a loop had stopped.
    startTimer (interval);
    RepaintThreadSafe ({}, false);
}

void PSImage::SetFrameCallback (FrameCallback callback, void* data)
{
    frameCallback = callback;
    frameCallbackData = callback != nullptr ? data : nullptr;
}

void PSImage::SetRotationAngle (float radians)
{
    rotationAngle = radians;
    repaint();
}

void PSImage::SetRotationCentre (juce::Point<float> centre)
{
    rotationCentre = centre;
    rotationCentreSet = true;
    // The centre has no effect on an image that is not turned, so no repaint is needed then.
    if (rotationAngle != 0.0f)
        repaint();
}

//==============================================================================
void PSImage::timerCallback()
{
    // A change of interval made without a restart takes effect here, between two ticks. Its value
    // was stored before the flag was raised, so the flag never announces an interval that is not
    // there yet.
    if (pendingRestart)
    {
        interval = pendingInterval.load();
        if (fractional)
            position = (float) currentFrame;
        startTimer (interval);
        pendingRestart = false;
    }

    const int n = GetNumFrames();
    const int last = juce::jmax (0, n - 1);
    const bool stepped = fractional;
    // The tick works on copies and writes them back once at the end, so that half a step is not
    // seen.
    int frame = currentFrame;
    float pos = position;
    int dir = direction;
    const auto moved = [&] (float by)
    {
        pos += by;
        return RoundedFramePosition (pos);
    };
    // Without a loop the timer stops, yet the current tick still finishes and stores the frame to
    // rest on.
    const auto endCycle = [this] { ++cycles; if (! loop) stopTimer(); };

    switch (animationMode)
    {
        case Forward:
            // With 4 frames and a step of 1.5 the position goes 1.5, 3.0, 4.5 and the frame 2, 3,
            // 4; the 4 wraps to 0 and the position starts again from 0, without the fraction. With
            // no loop the last frame stays.
            frame = stepped ? moved (step) : frame + 1;
            if (frame >= n)
            {
                endCycle();
                // With no frames there is nothing to wrap into: stay on 0.
                frame = loop ? (n > 0 ? frame % n : 0) : last;
                pos = (float) frame;
            }
            else if (! stepped)
            {
                pos = (float) frame;
            }
            break;

        case Backward:
            // Going below 0 wraps to the last frame when looping and rests on frame 0 otherwise.
            frame = stepped ? moved (-step) : frame - 1;
            if (frame < 0)
            {
                endCycle();
                frame = loop ? last : 0;
                pos = (float) frame;
            }
            else if (! stepped)
            {
                pos = (float) frame;
            }
            break;

        case PingPong:
        {
            // Minus the direction is the way the frame moves. With 4 frames from 0 the order is 1,
            // 2, 3, 3, 2, 1, 0, 0, 1: each end shows twice, as the tick that turns round does not
            // move. A cycle counts when the run is back at the start.
            const int next = stepped ? moved (-(float) dir * step) : frame - dir;
            if (next >= n)
            {
                dir = -dir;
                frame = last;
                pos = (float) frame;
            }
            else if (next < 0)
            {
                endCycle();
                if (loop)
                    dir = -dir;
                frame = 0;
                pos = 0.0f;
            }
            else
            {
                frame = next;
                if (! stepped)
                    pos = (float) frame;
            }
            break;
        }

        case PingPongAtFarEnd:
        {
            const int e = stepped ? moved ((float) dir * step) : frame + dir;
            // Two frames a tick at a step of 1.0: the frame moves by the direction and by the step.
            frame = (int) ((float) e + (float) dir * step);
            // The cycle counts at the far end, and the low end only turns round. With 6 frames, a
            // step of 1.0 and whole-frame ticks the order from 0 is 2, 4, 5, 3, 1, 0.
            if (frame >= n)
            {
                endCycle();
                dir = -dir;
                frame = last;
                pos = (float) frame;
            }
            else if (frame < 0)
            {
                frame = 0;
                dir = -dir;
                pos = 0.0f;
            }
            else if (! stepped)
            {
                pos = (float) frame;
            }
            break;
        }

        // An unknown mode leaves the frame where it is while the timer goes on.
        default:
            break;
    }

    currentFrame = frame;
    position = pos;
    direction = dir;
    if (isShowing())
        repaint();
}

//==============================================================================
void PSImage::DrawPicture (juce::Graphics& g, SkinImage& picture, const juce::Rectangle<int>* area, float scaleX, float scaleY)
{
    // The centre is handed over only once one has been set; until then the picture gets a null
    // pointer.
    picture.Draw (g, SkinImage::StateNormal, rotationAngle != 0.0f, rotationAngle, area,
                  rotationCentreSet ? &rotationCentre : nullptr, scaleX, scaleY);
}

void PSImage::DrawFilmstrip (juce::Graphics& g, SkinImage& strip)
{
    const auto stripArea = PictureArea (strip);
    // A set that holds only a hit area or a mask has no size to cut cells from.
    if (stripArea.isEmpty())
        return;

    const int frame = currentFrame, width = frameWidth, height = frameHeight;
    const int rows = gridRows, columns = gridColumns;
    // The strip is moved left so that the wanted cell lies at the origin: frame 3 with cells of 64
    // puts it at x = -192.
    auto area = stripArea.withPosition (-frame * width, 0);
    // A grid counts along the rows: with 4 columns frame 6 is column 2 of row 1, so the strip
    // moves left by 2 cells and up by one row height.
    if (rows > 0 && columns > 0)
        area.setPosition (-(frame % columns) * width, -(frame / columns) * rowHeight);
    // The cell is stretched to fill the component; a cell size of 0 is drawn at its natural scale
    // to avoid the division.
    const float scaleX = width > 0 ? (float) getWidth() / (float) width : 1.0f;
    const float scaleY = height > 0 ? (float) getHeight() / (float) height : 1.0f;
    DrawPicture (g, strip, &area, scaleX, scaleY);
}

void PSImage::paint (juce::Graphics& g)
{
    if (frames.empty())
        return;
    if (! multiFrame)
    {
        DrawPicture (g, *frames.front().picture, nullptr, 1.0f, 1.0f);
        return;
    }

    // When a callback is set it decides the frame at each paint and overrides what the timer or
    // SetFrame stored.
    if (frameCallback != nullptr)
        currentFrame = frameCallback (frameCallbackData);
    const int frame = currentFrame;

    // The order decides what wins: a film strip comes before a current animation, and that before
    // the plain frames. For the last two a frame out of range draws nothing.
    if (filmStrip)
    {
        DrawFilmstrip (g, *frames.front().picture);
        return;
    }
    if (juce::isPositiveAndBelow (currentAnimation, (int) animations.size()))
    {
        auto& animation = animations[(size_t) currentAnimation];
        if (juce::isPositiveAndBelow (frame, (int) animation.frames.size()))
            DrawPicture (g, *animation.frames[(size_t) frame].picture, nullptr, 1.0f, 1.0f);
        return;
    }
    if (juce::isPositiveAndBelow (frame, (int) frames.size()))
        DrawPicture (g, *frames[(size_t) frame].picture, nullptr, 1.0f, 1.0f);
}

//==============================================================================
void PSImage::ApplySkin (PSSkin& newSkin)
{
    // The skin's pictures replace those on show, but the remembered ids are kept.
    ClearImages (false);
    const auto addFromSkin = [this, &newSkin] (const juce::String& sectionName)
    {
        Frame frame { std::make_unique<SkinImage> (this), {}, {} };
        frame.picture->LoadFromSkin (newSkin, sectionName);
        frames.push_back (std::move (frame));
    };
    // The sections frame0, frame1 and so on are read up to the first number missing, so a gap ends
    // the sequence: with frame0, frame1 and frame3 only two are loaded.
    if (! multiFrame)
        addFromSkin ("image");
    else
        for (int i = 0; newSkin.FindSection ("frame" + juce::String (i)) >= 0; ++i)
            addFromSkin ("frame" + juce::String (i));
    FramesChanged();
    RepaintIfVisible();
}

void PSImage::SetTheme (const juce::String& themeName)
{
    if (multiFrame)
    {
        // With several frames a theme selects the animation of that name; an unknown name keeps
        // the current one.
        for (size_t i = 0; i < animations.size(); ++i)
            if (animations[i].name == themeName)
                currentAnimation = (int) i;
        RepaintIfVisible();
        return;
    }
    currentAnimation = -1;
    for (const auto& named : namedImages)
        if (named.themeName == themeName)
        {
            // SetImages takes its ids by reference, so they are handed over from a copy and not
            // from inside the list being walked.
            const auto chosen = named;
            SetImages (chosen.id, chosen.secondId);
            return;
        }
}

void PSImage::CollectResources (juce::Array<TezzResource*>& resources)
{
    for (const auto& frame : frames)
    {
        // A frame can hold two resources, one for each quality, and both have to be reported.
        const ResourceId ids[] { frame.id, frame.secondId };
        AddResourcesById (ids, 2, resources);
    }
    PSComponent::CollectResources (resources);
}

void PSImage::visibilityChanged()
{
    if (! isVisible())
    {
        if (PSPrefs::GetInstance()->bUnloadSkinsWhenControlsAreHidden)
        {
            if (IsSkinLoaded())
                UnloadSkin();
            // The ids stay, so the pictures can be loaded again on the next showing.
            ClearImages (false);
        }
        return;
    }

    FollowVisibilityForSkin (true);
    // The loop fills the lists again through RememberId and SetImageResource, so it runs over
    // copies. The lists must be empty first, since RememberId passes over an id it already holds.
    const auto ids = pictureIds;
    const auto secondIds = secondPictureIds;
    pictureIds.clear();
    secondPictureIds.clear();
    for (int i = 0; i < ids.size(); ++i)
    {
        const auto secondId = secondIds[i];
        // Pictures that stayed loaded, including those of animations, are only remembered again;
        // loading them here would add them to the frames a second time.
        if (IsLoaded (ids[i]))
            RememberId (ids[i], secondId);
        else
            SetImageResource (ids[i], secondId);
    }
}
