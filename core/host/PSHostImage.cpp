// The host object's image operations.
// No image control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"
#include <juce_graphics/juce_graphics.h>

int PSHost::CreateImage (ModuleControl*, bool)                                  { return 0; }
void PSHost::SetImage (int, const char*)                                        {}
void PSHost::AddImage (int, const char*)                                        {}
void PSHost::AddImageFromMemory (int, const void*, int)                         {}
void PSHost::ClearImages (int)                                                  {}
int PSHost::GetImageFrameCount (int)                                            { return 0; }
void PSHost::SetImageFrame (int, int)                                           {}
int PSHost::GetImageFrame (int)                                                 { return 0; }
void PSHost::StartImageStepAnimation (int, int, float, bool)                    {}
void PSHost::StartImageAnimation (int, int, bool)                               {}
void PSHost::SetImageAnimationFlag (int, bool)                                  {}
void PSHost::SetImageAnimationMode (int, int)                                   {}
void PSHost::PlayImageAnimation (int, int, bool, int, int)                      {}

const void* PSHost::GetImageData (int, const char*, int* size)
{
    if (size != nullptr)
        *size = 0;
    return nullptr;
}

void PSHost::ReleaseImageResource (int, const char*)                            {}
void PSHost::SetImageWithFullQuality (int, const char*, const char*)            {}
void PSHost::AddImageWithFullQuality (int, const char*, const char*)            {}
void PSHost::SetImageFilmstrip (int, bool, int, int)                            {}
void PSHost::SetImageFrameGrid (int, int, int, int)                             {}
void PSHost::StopImageAnimation (int)                                           {}
void PSHost::SetImageFrameCallback (int, int (*) (void*), void*)                {}
void PSHost::SetImageRotation (int, float)                                      {}
void PSHost::SetImageRotationCenter (int, juce::Point<float>)                   {}
void PSHost::SetImageThemeImages (int, const char*, const char*, const char*)   {}
void PSHost::AddImageAnimation (int, const char*, const char*)                  {}
