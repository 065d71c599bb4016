// What the shell does with a picture resource's bytes, for the fuzz targets that reach
// them: the bitmap decoders, every frame of a GIF (as an animated image reads it) and the
// SVG parser, each given the whole of the bytes whatever they claim to be.
#pragma once

#include "controls/resources/AnimatedGifLoader.h"
#include "controls/resources/PictureDecoder.h"
#include "controls/resources/SvgDrawableCache.h"
#include "controls/resources/TezzResource.h"

inline void DecodePicture (const TezzResource& resource, SvgDrawableCache& cache)
{
    juce::String problem;
    PictureDecoder::Decode (resource.GetData(), (size_t) resource.GetDataSize(), problem);
    juce::MemoryInputStream in (resource.GetData(), (size_t) resource.GetDataSize(), false);
    juce::Array<juce::Image> frames;
    AnimatedGifLoader::LoadFrames (in, frames, problem);
    if (auto* drawable = cache.GetDrawable (resource.GetData(), resource.GetDataSize()))
        cache.Release (drawable);
}
