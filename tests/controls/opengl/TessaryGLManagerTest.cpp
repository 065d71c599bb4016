// The OpenGL texture manager: which list a registered picture's texture is in, uploads and
// deletions on the render thread of a real context (Mesa's software renderer under Xvfb),
// closing the context, and the probe that reports a driver without buffer objects.
#include <gtest/gtest.h>
#include "support/WaitUntil.h"
#include "controls/opengl/TessaryGLManager.h"
#include "support/ModuleFixture.h"
#include "support/ScopedEnvironment.h"

using namespace juce::gl;
using List = TessaryGLManager::TextureList;

namespace
{
    // Runs every message already posted, and every message those post in turn once.
    void DeliverTwoRoundsOfMessages()
    {
        bool delivered = false;
        // The outer call queues behind everything already posted. When it runs, the inner one
        // queues behind whatever those messages posted, so a report that needs two trips through
        // the queue has arrived before the flag is set.
        juce::MessageManager::callAsync ([&delivered] { juce::MessageManager::callAsync ([&delivered] { delivered = true; }); });
        WaitUntil ([&] { return delivered; });
    }

    juce::Image Filled (juce::Colour colour, int width = 20, int height = 10)
    {
        // The pixels start uninitialised, which is fine because the next line fills the whole
        // image.
        juce::Image image (juce::Image::ARGB, width, height, false);
        image.clear (image.getBounds(), colour);
        return image;
    }

    class MessageCounter : public juce::ActionListener
    {
    public:
        void actionListenerCallback (const juce::String& message) override
        {
            messages.add (message);
            // Once a message arrives on another thread the flag stays false, so one check at the
            // end of a test covers all the messages.
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            // Runs last, after the message is recorded, because the hook may delete the manager
            // that sent it. The listener belongs to the test and outlives that.
            if (onMessage)
                onMessage();
        }

        juce::StringArray messages;
        bool onMessageThread = true;
        std::function<void()> onMessage;
    };

    // A manager whose render passes the test can count and hold back, and that looks, when
    // its context closes, for GL textures left in it.
    class TestManager : public TessaryGLManager
    {
    public:
        using TessaryGLManager::TessaryGLManager;

        void renderOpenGL() override
        {
            // A held pass does none of the manager's work and isn't counted, so the lists stay as
            // the test left them.
            if (held)
                return;
            TessaryGLManager::renderOpenGL();
            // Counted after the manager's own pass, so a test that sees the number rise knows a
            // whole pass has ended.
            ++frames;
        }

        void openGLContextClosing() override
        {
            // The manager must clean up first: the count below is of what it leaves behind, taken
            // while the context can still answer GL calls.
            TessaryGLManager::openGLContextClosing();
            // A fresh context names its textures with small numbers.
            int textures = 0;
            for (GLuint name = 1; name <= 1024; ++name)
                textures += glIsTexture (name) ? 1 : 0;
            // Starts at -1, so a context that never closed can't be mistaken for one that closed
            // with nothing left.
            texturesLeftAtClosing = textures;
        }

        // These are shared between the test's thread and the render thread, hence atomic.
        std::atomic<bool> held { false };
        std::atomic<int> frames { 0 };
        std::atomic<int> texturesLeftAtClosing { -1 };
    };

    // Gives null unless the list holds exactly one texture, so callers check the result before
    // using it. The weak reference also turns null when the manager deletes the texture, which is
    // how the tests see a deletion.
    juce::WeakReference<TezzGLTexture> Only (const TessaryGLManager& manager, List list)
    {
        const auto textures = manager.GetTextures (list);
        return textures.size() == 1 ? textures.getFirst() : nullptr;
    }
}

TEST (TessaryGLManager, RegistrationWaitsForAFrameAndUnregisteringAPendingPictureDeletesIt)
{
    // No context is attached, so no render pass runs and nothing leaves the pending list by
    // itself.
    TessaryGLManager manager;
    auto a = Filled (juce::Colours::red), b = Filled (juce::Colours::green), never = Filled (juce::Colours::blue);

    manager.RegisterTexture (&a);
    manager.RegisterTexture (&b);
    manager.RegisterTexture (&a);
    const auto pending = manager.GetTextures (List::Pending);
    // Registering a picture twice makes two entries, kept in order: a, b, a.
    ASSERT_EQ (pending.size(), 3);
    EXPECT_EQ (pending[0]->GetImage(), &a);
    EXPECT_FALSE (pending[0]->HasTexture());
    EXPECT_TRUE (manager.GetTextures (List::Live).isEmpty());

    // Pictures are told apart by address, and this one was never registered, so the list keeps its
    // three entries.
    manager.UnregisterTexture (&never);
    EXPECT_EQ (manager.GetTextures (List::Pending).size(), 3);

    // Every pending texture of the picture goes at once; none ever had a GL texture.
    manager.UnregisterTexture (&a);
    EXPECT_EQ (pending[0].get(), nullptr);
    EXPECT_EQ (pending[2].get(), nullptr);
    EXPECT_EQ (Only (manager, List::Pending).get(), pending[1].get());
    EXPECT_TRUE (manager.GetTextures (List::ToDelete).isEmpty());
    EXPECT_TRUE (manager.GetTextures (List::Live).isEmpty());
}

TEST (TessaryGLManager, DestructionDeletesEveryTextureObject)
{
    auto manager = std::make_unique<TessaryGLManager>();
    auto image = Filled (juce::Colours::red);
    manager->RegisterTexture (&image);
    const auto texture = Only (*manager, List::Pending);
    ASSERT_NE (texture.get(), nullptr);
    manager.reset();
    EXPECT_EQ (texture.get(), nullptr);
}

// Each test gets a real context that repaints continuously, so the manager's passes run on the
// render thread while the test waits for their results. A test that must look at a state between
// two passes calls Hold() first.
class TessaryGLManagerContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display: run under xvfb-run";

        // The driver's answer comes from a flag of the test, so a driver without buffer objects
        // can be played on one that has them.
        manager = std::make_unique<TestManager> ([this] { return driverHasBufferObjects.load(); });
        window.setSize (32, 32);
        // The context needs a native window to attach to, which the component has once it is on
        // the desktop.
        window.addToDesktop (0);
        window.setVisible (true);
        // JUCE wants the renderer and the painting mode set before the context is attached.
        context.setRenderer (manager.get());
        context.setComponentPaintingEnabled (false);
        context.setContinuousRepainting (true);
        context.attachTo (window);
        ASSERT_TRUE (WaitUntil ([this] { return manager->frames > 0; })) << "no OpenGL context could be made on this display";
    }

    void TearDown() override
    {
        // Detaching comes first: it ends the render passes and lets the manager delete its GL
        // textures while it still exists. This also runs after a skipped SetUp or a test that
        // deleted the manager, when both steps have nothing to do.
        context.detach();
        manager.reset();
    }

    // Stops render passes; any pass already under way has ended when this returns.
    void Hold()
    {
        // The flag is set before the empty job is queued. The other way round, a new pass could
        // start between the two and still change the lists.
        manager->held = true;
        context.executeOnGLThread ([] (juce::OpenGLContext&) {}, true);
    }

    template <typename Result>
    Result OnRenderThread (std::function<Result()> function)
    {
        Result result {};
        // The call blocks until the job has run, which is what makes capturing locals by reference
        // valid. If the job didn't run, the caller would get the zero or false result set above.
        context.executeOnGLThread ([&] (juce::OpenGLContext&) { result = function(); }, true);
        return result;
    }

    bool IsTexture (juce::uint32 id) { return OnRenderThread<bool> ([id] { return glIsTexture (id) == GL_TRUE; }); }

    // The first texel of the texture as RGBA.
    juce::uint32 FirstTexel (juce::uint32 id)
    {
        return OnRenderThread<juce::uint32> ([id]
        {
            glBindTexture (GL_TEXTURE_2D, id);
            GLint width = 0, height = 0;
            glGetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
            // glGetTexImage writes the whole level, so the buffer is sized from the texture's own
            // width and height. Rows of four-byte texels need no padding under GL's default
            // alignment.
            std::vector<juce::uint8> pixels ((size_t) (width * height * 4));
            glGetTexImage (GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            glBindTexture (GL_TEXTURE_2D, 0);
            // Packs red into the top byte and alpha into the lowest, whatever order the image
            // keeps in memory. A texture without size gives 0.
            return pixels.empty() ? 0u : (juce::uint32) (pixels[0] << 24 | pixels[1] << 16 | pixels[2] << 8 | pixels[3]);
        });
    }

    std::atomic<bool> driverHasBufferObjects { true };
    // Set when the fixture is built, before SetUp makes the context, because Mesa reads it when it
    // chooses a driver.
    ScopedEnvironment softwareRenderer { "LIBGL_ALWAYS_SOFTWARE", juce::String ("1") };
    std::unique_ptr<TestManager> manager;
    juce::Component window;
    // Declared last and so destroyed first, before the window and the manager it refers to.
    juce::OpenGLContext context;
};

TEST_F (TessaryGLManagerContextTest, UploadsOnTheRenderThreadAndDeletesOnTheFrameAfterUnregistering)
{
    auto image = Filled (juce::Colour (0xffff8000));
    manager->RegisterTexture (&image);
    ASSERT_TRUE (WaitUntil ([this] { return manager->GetTextures (List::Live).size() == 1; }));
    EXPECT_TRUE (manager->GetTextures (List::Pending).isEmpty());

    const auto texture = Only (*manager, List::Live);
    ASSERT_NE (texture.get(), nullptr);
    ASSERT_TRUE (texture->HasTexture());
    EXPECT_EQ (texture->GetContext(), &context);
    const auto id = texture->GetTextureId();
    EXPECT_TRUE (IsTexture (id));
    // The ARGB colour ffff8000 reads back as RGBA ff 80 00 ff, which shows that red and blue
    // haven't changed places.
    EXPECT_EQ (FirstTexel (id), 0xff8000ffu);

    // Unregistered, the texture waits for the next pass with its GL texture intact.
    Hold();
    manager->UnregisterTexture (&image);
    EXPECT_TRUE (manager->GetTextures (List::Live).isEmpty());
    EXPECT_EQ (Only (*manager, List::ToDelete).get(), texture.get());
    // Jobs for the render thread still run while passes are held, so the GL texture can be
    // queried.
    EXPECT_TRUE (IsTexture (id));

    manager->held = false;
    ASSERT_TRUE (WaitUntil ([this] { return manager->GetTextures (List::ToDelete).isEmpty(); }));
    EXPECT_EQ (texture.get(), nullptr);
    EXPECT_FALSE (IsTexture (id));

    // Unregistering again finds nothing and changes nothing.
    manager->UnregisterTexture (&image);
    EXPECT_TRUE (manager->GetTextures (List::Live).isEmpty());
    EXPECT_TRUE (manager->GetTextures (List::ToDelete).isEmpty());
}

TEST_F (TessaryGLManagerContextTest, ClosingTheContextEmptiesAllListsAndLeavesNoTextures)
{
    auto live = Filled (juce::Colours::red), toDelete = Filled (juce::Colours::green), pending = Filled (juce::Colours::blue);
    manager->RegisterTexture (&live);
    manager->RegisterTexture (&toDelete);
    ASSERT_TRUE (WaitUntil ([this] { return manager->GetTextures (List::Live).size() == 2; }));

    // With passes held, the three pictures stay one in each list: one live, one unregistered but
    // not yet deleted, one not yet uploaded.
    Hold();
    manager->UnregisterTexture (&toDelete);
    manager->RegisterTexture (&pending);
    juce::Array<juce::WeakReference<TezzGLTexture>> all;
    for (auto list : { List::Live, List::ToDelete, List::Pending })
        all.addArray (manager->GetTextures (list));
    ASSERT_EQ (all.size(), 3);

    // Returns after the context has closed, so the lists can be checked at once without waiting.
    context.detach();

    for (auto list : { List::Live, List::ToDelete, List::Pending })
        EXPECT_TRUE (manager->GetTextures (list).isEmpty());
    for (const auto& texture : all)
        EXPECT_EQ (texture.get(), nullptr);
    EXPECT_EQ (manager->texturesLeftAtClosing.load(), 0);

    // A picture registered without a context waits for the next one.
    auto later = Filled (juce::Colours::white);
    manager->RegisterTexture (&later);
    EXPECT_EQ (manager->GetTextures (List::Pending).size(), 1);
}

TEST_F (TessaryGLManagerContextTest, ProbeReportsADriverWithoutBufferObjectsOncePerArming)
{
    LogCapture log;
    ScopedShellLog shellLog;
    MessageCounter listener;
    manager->addActionListener (&listener);
    // Both the listener and the driver's answer are in place before arming, since the very next
    // pass may run the probe.
    driverHasBufferObjects = false;

    for (int arming = 1; arming <= 2; ++arming)
    {
        manager->ArmProbe();
        ASSERT_TRUE (WaitUntil ([&] { return listener.messages.size() == arming; }));
        EXPECT_FALSE (manager->IsProbeArmed());

        // Later frames stay quiet until the probe is armed again.
        const int frames = manager->frames;
        // Three more passes and two rounds of messages give a repeated report time to be sent and
        // to arrive before the count is checked.
        ASSERT_TRUE (WaitUntil ([&] { return manager->frames >= frames + 3; }));
        DeliverTwoRoundsOfMessages();
        EXPECT_EQ (listener.messages.size(), arming);
    }

    EXPECT_EQ (listener.messages, juce::StringArray ({ "OPENGL_UNSUPPORTED", "OPENGL_UNSUPPORTED" }));
    EXPECT_TRUE (listener.onMessageThread);
    EXPECT_TRUE (log.Lines().contains ("Testing Open GL"));
    // The listener is a local and goes away before TearDown deletes the manager, so it is taken
    // off first.
    manager->removeActionListener (&listener);
}

TEST_F (TessaryGLManagerContextTest, ProbeStaysQuietWhenTheDriverOffersBufferObjects)
{
    // The manager's own check, on the render thread of a context that has loaded its functions.
    ASSERT_TRUE (OnRenderThread<bool> ([] { return TessaryGLManager::DriverHasBufferObjects(); }));

    // Built without a driver check of its own, so the probe uses the manager's real one.
    auto real = std::make_unique<TestManager>();
    // JUCE takes a new renderer only while the context is detached.
    context.detach();
    context.setRenderer (real.get());
    context.attachTo (window);
    MessageCounter listener;
    real->addActionListener (&listener);
    real->ArmProbe();
    ASSERT_TRUE (WaitUntil ([&] { return real->frames >= 2; }));
    DeliverTwoRoundsOfMessages();

    // Disarmed means that the probe did run, so the empty message list below is its answer and not
    // the lack of one.
    EXPECT_FALSE (real->IsProbeArmed());
    EXPECT_TRUE (listener.messages.isEmpty());
    // This manager is a local, so the context must let go of it before the test returns.
    context.detach();
    real->removeActionListener (&listener);
}

TEST_F (TessaryGLManagerContextTest, AFailedProbeLetsTheListenerDetachTheContextAndDeleteTheManager)
{
    // What the editor does with the message: draw in software from now on.
    auto image = Filled (juce::Colours::red);
    manager->RegisterTexture (&image);
    // With a live texture, closing the context has real GL work to do inside the listener's
    // callback.
    ASSERT_TRUE (WaitUntil ([this] { return manager->GetTextures (List::Live).size() == 1; }));
    const auto texture = Only (*manager, List::Live);

    MessageCounter listener;
    listener.onMessage = [this]
    {
        // Detaching waits for the render thread, so the report has to come through the message
        // thread; made from within the pass itself, the call would wait for itself.
        context.detach();
        manager.reset();
    };
    manager->addActionListener (&listener);
    driverHasBufferObjects = false;
    manager->ArmProbe();

    ASSERT_TRUE (WaitUntil ([this] { return manager == nullptr; }));
    EXPECT_FALSE (context.isAttached());
    EXPECT_EQ (texture.get(), nullptr);
    EXPECT_EQ (listener.messages.size(), 1);
}
