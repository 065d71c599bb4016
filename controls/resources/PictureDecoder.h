// Decodes picture bytes from outside the program (module resources, pictures embedded in
// SVG). JUCE's PNG and JPEG loaders, built against the system's libpng and libjpeg, return
// from the libraries' error handlers where the libraries require them never to return: a
// damaged PNG crashes, a damaged JPEG reads on in a broken state. JUCE's GIF loader writes
// past its picture for some damaged files. So PNG and JPEG bytes are decoded here with the
// libraries' own error handling, and GIF bytes by a decoder of our own.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace PictureDecoder
{
    // The picture, or an invalid image with the reason in problem: bytes that declare an
    // outsize picture (PictureSize), that are damaged, or that are no PNG, JPEG or GIF.
    juce::Image Decode (const void* data, size_t size, juce::String& problem);
}
