// The OpenGL texture of one registered skin picture: the GL texture (made on the render
// thread, in the context current there) and the picture's image it is filled from.
#pragma once

#include <juce_opengl/juce_opengl.h>

class TezzGLTexture
{
public:
    // The image is not owned: its picture keeps it alive until it has unregistered it.
    explicit TezzGLTexture (const juce::Image* image);
    // Deletes the GL texture only where that is possible (ReleaseTexture); otherwise the
    // texture is left to the context that made it.
    ~TezzGLTexture();

    // Render thread, context current: a new GL texture of the image's size holding its pixels.
    void Upload();
    // Deletes the GL texture when the context that made it is current on this thread.
    void ReleaseTexture();

    bool HasTexture() const { return texture.getTextureID() != 0; }
    juce::uint32 GetTextureId() const { return (juce::uint32) texture.getTextureID(); }
    juce::OpenGLContext* GetContext() const { return context; }
    const juce::Image* GetImage() const { return image; }

private:
    juce::OpenGLTexture texture;
    juce::OpenGLContext* context = nullptr;
    const juce::Image* image = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TezzGLTexture)
    JUCE_DECLARE_NON_COPYABLE (TezzGLTexture)
};
