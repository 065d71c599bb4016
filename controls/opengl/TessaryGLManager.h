// The renderer attached to an editor's OpenGL context: it keeps an OpenGL texture for each
// bitmap the instance's skin pictures hold. Pictures register and unregister on the message
// thread; the render thread makes, fills and deletes the textures, where the context is
// current. Once armed, its next frame also checks that the driver offers buffer objects and
// reports "OPENGL_UNSUPPORTED" when it does not, so that the editor can draw in software.
#pragma once

#include <juce_opengl/juce_opengl.h>
#include <atomic>
#include <functional>
#include "controls/opengl/TezzGLTexture.h"

class TessaryGLManager : public juce::OpenGLRenderer,
                         public juce::ActionBroadcaster
{
public:
    static const char* const UnsupportedMessage;

    // Whether the functions loaded for the current context include glBindBuffer.
    static bool DriverHasBufferObjects();

    // The check the probe runs on the render thread; tests hand in their own driver answer.
    explicit TessaryGLManager (std::function<bool()> bufferObjectCheck = DriverHasBufferObjects);
    // Deletes every texture object; GL textures only where their context is current.
    ~TessaryGLManager() override;

    void newOpenGLContextCreated() override {}
    // Render thread: the probe while armed, then the textures' pass.
    void renderOpenGL() override;
    // Render thread, when the editor detaches the context: uploads what is pending and
    // deletes every texture.
    void openGLContextClosing() override;

    // Message thread. The image is read by the next frame's upload, so it must stay alive
    // until UnregisterTexture has returned.
    void RegisterTexture (const juce::Image* image);
    // Message thread: the picture may delete its image as soon as this returns.
    void UnregisterTexture (const juce::Image* image);
    // Message thread: the next frame checks the driver once.
    void ArmProbe();
    bool IsProbeArmed() const { return probeArmed.load(); }

    // Render thread, context current: uploads the pending textures and deletes those
    // unregistered since the last pass (with releaseAll also every live one).
    void ProcessTextures (bool releaseAll);

    enum class TextureList { Live, Pending, ToDelete };
    // A copy of one of the lists, taken under the lock.
    juce::Array<juce::WeakReference<TezzGLTexture>> GetTextures (TextureList which) const;

    // Guards the three lists; the render thread holds it for a whole pass, uploads included.
    juce::CriticalSection TextureLock;

private:
    using Textures = juce::Array<juce::WeakReference<TezzGLTexture>>;

    static void DeleteAll (Textures& textures);

    std::atomic<bool> probeArmed { false };
    std::function<bool()> hasBufferObjects;
    Textures liveTextures, pendingTextures, texturesToDelete;
    // Made on the message thread, so that the render thread only copies it.
    juce::WeakReference<TessaryGLManager> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TessaryGLManager)
    JUCE_DECLARE_NON_COPYABLE (TessaryGLManager)
};
