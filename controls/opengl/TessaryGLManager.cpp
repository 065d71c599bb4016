/*
 * Moves each texture through three lists under one lock: registering puts it in the pending list,
 * the next frame uploads it and makes it live, and unregistering a live one hands it to the delete
 * list for a later frame to empty. The driver probe runs in the same frame callback, ahead of the
 * textures, and its answer travels back as a posted message.
 */
#include "controls/opengl/TessaryGLManager.h"
#include "core/logging/Log.h"

const char* const TessaryGLManager::UnsupportedMessage = "OPENGL_UNSUPPORTED";

bool TessaryGLManager::DriverHasBufferObjects()
{
    // The gl functions are pointers that JUCE fills in for a context; null means this one was not
    // found.
    return juce::gl::glBindBuffer != nullptr;
}

TessaryGLManager::TessaryGLManager (std::function<bool()> bufferObjectCheck)
    : hasBufferObjects (std::move (bufferObjectCheck))
{
    self = this;
}

TessaryGLManager::~TessaryGLManager()
{
    const juce::ScopedLock lock (TextureLock);
    DeleteAll (pendingTextures);
    DeleteAll (liveTextures);
    DeleteAll (texturesToDelete);
}

void TessaryGLManager::renderOpenGL()
{
    // The exchange disarms the probe as it reads it, so one ArmProbe gives one check, and an
    // unarmed frame never calls hasBufferObjects.
    if (probeArmed.exchange (false) && ! hasBufferObjects())
    {
        // Listeners are called on the message thread, never from here.
        juce::MessageManager::callAsync ([manager = self]
        {
            if (auto* m = manager.get())
                m->sendActionMessage (UnsupportedMessage);
        });
    }
    ProcessTextures (false);
}

void TessaryGLManager::openGLContextClosing()
{
    ProcessTextures (true);
}

void TessaryGLManager::RegisterTexture (const juce::Image* image)
{
    const juce::ScopedLock lock (TextureLock);
    pendingTextures.add (new TezzGLTexture (image));
}

void TessaryGLManager::UnregisterTexture (const juce::Image* image)
{
    const juce::ScopedLock lock (TextureLock);
    for (int i = 0; i < liveTextures.size(); ++i)
    {
        if (auto* texture = liveTextures.getReference (i).get(); texture != nullptr && texture->GetImage() == image)
        {
            texturesToDelete.add (liveTextures.removeAndReturn (i));
            break;
        }
    }

    // Never uploaded: nothing for the render thread to do.
    for (int i = pendingTextures.size(); --i >= 0;)
    {
        // Walks backwards so that a removal does not shift entries still to be visited; references
        // whose texture is gone are dropped too.
        if (auto* texture = pendingTextures.getReference (i).get(); texture == nullptr || texture->GetImage() == image)
        {
            delete texture;
            pendingTextures.remove (i);
        }
    }
}

void TessaryGLManager::ArmProbe()
{
    LogText ("Testing Open GL");
    probeArmed = true;
}

void TessaryGLManager::ProcessTextures (bool releaseAll)
{
    const juce::ScopedLock lock (TextureLock);

    for (auto& reference : pendingTextures)
    {
        if (auto* texture = reference.get())
        {
            // A null or invalid image goes live without a GL texture and is not tried again, since
            // later passes upload from the pending list alone.
            if (! texture->HasTexture() && texture->GetImage() != nullptr && texture->GetImage()->isValid())
                texture->Upload();
            liveTextures.add (reference);
        }
    }
    pendingTextures.clear();

    DeleteAll (texturesToDelete);
    if (releaseAll)
        DeleteAll (liveTextures);
}

juce::Array<juce::WeakReference<TezzGLTexture>> TessaryGLManager::GetTextures (TextureList which) const
{
    const juce::ScopedLock lock (TextureLock);
    switch (which)
    {
        case TextureList::Live:     return liveTextures;
        case TextureList::Pending:  return pendingTextures;
        case TextureList::ToDelete: return texturesToDelete;
    }
    return {};
}

void TessaryGLManager::DeleteAll (Textures& textures)
{
    for (auto& reference : textures)
    {
        if (auto* texture = reference.get())
        {
            texture->ReleaseTexture();
            delete texture;
        }
    }
    textures.clear();
}
