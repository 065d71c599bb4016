// The host object's image operations: pictures by name from the manifest's "image"
// category, frames, film strips and the frame animation. The frame and animation
// operations (133-140, 147) may come from any thread; the others load pictures or edit the
// image's tables and come from the message thread.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/host/ModuleText.h"
#include "controls/PSImage.h"
#include "controls/resources/ResourceManager.h"

using HostLookup::Find;

namespace
{
    // A picture name through the manifest; null, "" and unknown names give the zero id.
    ResourceId ResolveImageName (const PSComponent& image, const char* name)
    {
        // Names are looked up through the panel that holds the image, so an image without a panel
        // gets the zero id for any name.
        auto* panel = image.GetContainer();
        const auto text = TextFromModule (name);
        if (panel == nullptr || text.isEmpty())
            return {};
        return panel->FindResourceID (text, "image");
    }
}

int PSHost::CreateImage (ModuleControl* control, bool multiFrame)
{
    return AdoptControl (*new PSImage (static_cast<PSCore*> (Owner), multiFrame), control);
}

// An unknown name is not refused: the zero id is passed on to the image like any other. The empty
// second id stands for no full quality picture.
void PSHost::SetImage (int handle, const char* name)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetImages (ResolveImageName (*image, name), {});
}

// Differs from SetImage only in the call it ends in, SetImageResource where that one uses
// SetImages.
void PSHost::AddImage (int handle, const char* name)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetImageResource (ResolveImageName (*image, name), {});
}

void PSHost::AddImageFromMemory (int handle, const void* data, int size)
{
    // Tested before the lookup, so LoadImageData is only called with a pointer and a size of at
    // least 1.
    if (data == nullptr || size <= 0)
        return;
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->LoadImageData (data, size);
}

void PSHost::ClearImages (int handle)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->ClearImages (true);
}

// Answers 0 when the handle names no image, so a loop over the frames simply does not run.
int PSHost::GetImageFrameCount (int handle)
{
    const auto found = Find<PSImage> (Owner, handle);
    return found.get() != nullptr ? found.get()->GetNumFrames() : 0;
}

void PSHost::SetImageFrame (int handle, int frame)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetFrame (frame);
}

// Here 0 also stands for no image, so it cannot show by itself that the handle is valid.
int PSHost::GetImageFrame (int handle)
{
    const auto found = Find<PSImage> (Owner, handle);
    return found.get() != nullptr ? found.get()->GetFrame() : 0;
}

// Hands over the interval and the step per tick together; the step is a float, so it need not be a
// whole frame. StartImageAnimation passes the interval without a step.
void PSHost::StartImageStepAnimation (int handle, int intervalMs, float framesPerTick, bool restart)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetAnimationSpeed (intervalMs, framesPerTick, restart);
}

void PSHost::StartImageAnimation (int handle, int intervalMs, bool restart)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetAnimationInterval (intervalMs, restart);
}

void PSHost::SetImageAnimationFlag (int handle, bool loop)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetAnimationLoop (loop);
}

void PSHost::SetImageAnimationMode (int handle, int mode)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetAnimationMode (mode);
}

// Passes mode, loop, interval and first frame in one call, where the separate setters would take
// several and leave the image between two settings for a moment.
void PSHost::PlayImageAnimation (int handle, int mode, bool loop, int intervalMs, int startFrame)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->PlayAnimation (mode, loop, intervalMs, startFrame);
}

// Answers the data of a named picture and writes its length to size, which may be null if the
// caller does not want it. The image itself only serves to resolve the name.
const void* PSHost::GetImageData (int handle, const char* name, int* size)
{
    // Cleared first, so that each early return leaves 0 beside the null answer and the caller
    // never sees an old length.
    if (size != nullptr)
        *size = 0;
    const auto found = Find<PSImage> (Owner, handle);
    auto* image = found.get();
    auto* manager = ResourceManager::GetInstance();
    if (image == nullptr || manager == nullptr)
        return nullptr;
    const auto id = ResolveImageName (*image, name);
    // The zero id means that the name was not resolved, so the manager is not asked for it.
    auto* resource = id.IsZero() ? nullptr : manager->FindResource (id, true);
    if (resource == nullptr)
        return nullptr;
    if (size != nullptr)
        *size = resource->GetDataSize();
    // No copy is made here: the pointer is the one the resource answers. The caller must not free
    // it.
    return resource->GetData();
}

// Needs an image only for its panel, which resolves the name. The release goes to the shared
// manager and not to the image, so it is not limited to the control named by the handle.
void PSHost::ReleaseImageResource (int handle, const char* name)
{
    const auto found = Find<PSImage> (Owner, handle);
    auto* image = found.get();
    auto* manager = ResourceManager::GetInstance();
    if (image == nullptr || manager == nullptr)
        return;
    // An unresolved name ends here and the manager is never asked to release the zero id.
    if (const auto id = ResolveImageName (*image, name); ! id.IsZero())
        manager->ReleaseResource (id);
}

// Each name is resolved on its own. A null or empty second name gives the zero id, which makes the
// call the same as SetImage.
void PSHost::SetImageWithFullQuality (int handle, const char* name, const char* fullQualityName)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetImages (ResolveImageName (*image, name), ResolveImageName (*image, fullQualityName));
}

// The counterpart of AddImage: with a null or empty second name it does exactly what that one
// does.
void PSHost::AddImageWithFullQuality (int handle, const char* name, const char* fullQualityName)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetImageResource (ResolveImageName (*image, name), ResolveImageName (*image, fullQualityName));
}

void PSHost::SetImageFilmstrip (int handle, bool on, int frameWidth, int frameHeight)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetFilmstrip (on, frameWidth, frameHeight);
}

void PSHost::SetImageFrameGrid (int handle, int rows, int columns, int frameCount)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetFrameGrid (rows, columns, frameCount);
}

void PSHost::StopImageAnimation (int handle)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->StopAnimation();
}

// The function and its data pointer are passed on as they are, with no wrapper around them. The
// module has to keep both valid for as long as the image may call.
void PSHost::SetImageFrameCallback (int handle, int (*callback) (void*), void* data)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetFrameCallback (callback, data);
}

// The angle is passed on in radians with no conversion: a quarter turn is about 1.5708, not 90.
void PSHost::SetImageRotation (int handle, float radians)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetRotationAngle (radians);
}

void PSHost::SetImageRotationCenter (int handle, juce::Point<float> centre)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetRotationCentre (centre);
}

// The theme and both picture names go to the image as text. Unlike the other operations that take
// picture names, this one does not resolve them to ids here, so an unknown name is not turned into
// the zero id at this point.
void PSHost::SetImageThemeImages (int handle, const char* theme, const char* name, const char* fullQualityName)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->SetNamedImage (TextFromModule (theme), TextFromModule (name), TextFromModule (fullQualityName));
}

// The two names are treated differently: the first is a picture and is resolved to an id, the
// second is only a label and stays text.
void PSHost::AddImageAnimation (int handle, const char* name, const char* animationName)
{
    if (const auto found = Find<PSImage> (Owner, handle); auto* image = found.get())
        image->AddAnimation (ResolveImageName (*image, name), TextFromModule (animationName));
}
