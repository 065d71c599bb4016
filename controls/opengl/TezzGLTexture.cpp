/*
 * Ties a picture's GL texture to the context current at its upload, and makes no release call
 * while another context, or none, is current.
 */
#include "controls/opengl/TezzGLTexture.h"

using namespace juce::gl;

TezzGLTexture::TezzGLTexture (const juce::Image* imageToShow)
    : image (imageToShow)
{
}

TezzGLTexture::~TezzGLTexture()
{
    ReleaseTexture();
}

void TezzGLTexture::Upload()
{
    glBindTexture (GL_TEXTURE_2D, 0);
    texture.loadImage (*image);
    context = juce::OpenGLContext::getCurrentContext();
}

void TezzGLTexture::ReleaseTexture()
{
    if (HasTexture() && context == juce::OpenGLContext::getCurrentContext())
        texture.release();
}
