// The editor drawing through OpenGL, with the product's OpenGL switch forced on: a real
// context (Mesa's software renderer under Xvfb) on the demo panel, the panel's pictures as
// textures of that context, closing and opening again, and the fall-back to software
// drawing when the driver lacks buffer objects.
#include <gtest/gtest.h>
#include "controls/PSKnob.h"
#include "controls/opengl/TessaryGLManager.h"
#include "support/EditorAccess.h"
#include "support/ModuleFixture.h"
#include "support/PlaybackSettings.h"
#include "support/ScopedEnvironment.h"
#include "support/WaitUntil.h"
#include "ZenthaTestPaths.h"

using namespace juce::gl;
using List = TessaryGLManager::TextureList;

namespace
{
    // GL errors the driver reports on the render thread of a context that counts them.
    std::atomic<int> glErrors { 0 };

    void CountError (GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar*, const void*)
    {
        if (type == GL_DEBUG_TYPE_ERROR)
            ++glErrors;
    }

    template <typename Result>
    Result OnRenderThread (juce::OpenGLContext& context, std::function<Result()> function)
    {
        Result result {};
        context.executeOnGLThread ([&] (juce::OpenGLContext&) { result = function(); }, true);
        return result;
    }

    // Whether the texture is a GL texture of the context current here, of that size.
    bool IsTextureOfSize (juce::uint32 id, int width, int height)
    {
        if (glIsTexture (id) != GL_TRUE)
            return false;
        GLint boundBefore = 0, w = 0, h = 0;
        glGetIntegerv (GL_TEXTURE_BINDING_2D, &boundBefore);
        glBindTexture (GL_TEXTURE_2D, id);
        glGetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glBindTexture (GL_TEXTURE_2D, (GLuint) boundBefore);
        return w == width && h == height;
    }

    int Count (const juce::StringArray& lines, const juce::String& line)
    {
        return (int) std::count (lines.begin(), lines.end(), line);
    }

    // Records on which thread the editor paints: the context paints components on its
    // render thread, software drawing happens on the message thread.
    struct PaintRecorder : public juce::Component
    {
        PaintRecorder() { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics&) override
        {
            (juce::MessageManager::existsAndIsCurrentThread() ? onMessageThread : elsewhere)++;
        }

        std::atomic<int> onMessageThread { 0 }, elsewhere { 0 };
    };
}

class EditorOpenGLTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display: run under xvfb-run";
        ModuleFixture::SetUp();
        ProductOptions::ForNewInstances().OfferOpenGL = true;
        TestHome::WriteSettings ({ { "UseOpenGL", "1" }, { "bDoOpenGLCheck", "1" } });
        processor = MakeDemoProcessor();
        ASSERT_NE (processor->GetCore()->Module, nullptr);
        ASSERT_NE (processor->GetCore()->GLManager, nullptr);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        ProductOptions::ForNewInstances() = savedForNewInstances;
        auto* prefs = PSPrefs::GetInstance();
        prefs->Options = savedOptions;
        prefs->bDoOpenGLCheck = true;
        prefs->UseOpenGL = false;
        ModuleFixture::TearDown();
    }

    std::unique_ptr<PspluginAudioProcessor> MakeDemoProcessor()
    {
        auto made = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
        made->prepareToPlay (PlaybackSettings::rate, PlaybackSettings::blockSize);
        return made;
    }

    TessaryGLManager* Manager() { return processor->GetCore()->GLManager.get(); }

    // The editor on the desktop, once its context draws it.
    juce::OpenGLContext* Open()
    {
        editor = OpenEditorOnDesktop (*processor);
        if (! WaitUntil ([this] { return editor->isShowing() && juce::OpenGLContext::getContextAttachedTo (*editor) != nullptr; }))
            return nullptr;
        return juce::OpenGLContext::getContextAttachedTo (*editor);
    }

    // From now on the driver reports every GL error of the context to glErrors.
    void CountErrors (juce::OpenGLContext& context)
    {
        ASSERT_TRUE (OnRenderThread<bool> (context, []
        {
            if (glDebugMessageCallback == nullptr)
                return false;
            glEnable (GL_DEBUG_OUTPUT);
            glEnable (GL_DEBUG_OUTPUT_SYNCHRONOUS);
            glDebugMessageCallback (CountError, nullptr);
            // The counting itself works: one deliberate error is seen.
            glEnable (0);
            return true;
        })) << "the driver offers no debug output";
        ASSERT_EQ (glErrors.exchange (0), 1);
    }

    juce::Array<juce::WeakReference<TezzGLTexture>> AllTextures()
    {
        juce::Array<juce::WeakReference<TezzGLTexture>> all;
        for (auto list : { List::Live, List::Pending, List::ToDelete })
            all.addArray (Manager()->GetTextures (list));
        return all;
    }

    // Every live texture is a GL texture of the context, holding its picture's size.
    void ExpectLiveTexturesOf (juce::OpenGLContext& context)
    {
        for (const auto& texture : Manager()->GetTextures (List::Live))
        {
            ASSERT_NE (texture.get(), nullptr);
            ASSERT_TRUE (texture->HasTexture());
            EXPECT_EQ (texture->GetContext(), &context);
            const auto id = texture->GetTextureId();
            const int width = texture->GetImage()->getWidth(), height = texture->GetImage()->getHeight();
            EXPECT_TRUE (OnRenderThread<bool> (context, [=] { return IsTextureOfSize (id, width, height); }))
                << width << " x " << height;
        }
    }

    // The render thread's pass has taken what was registered or unregistered.
    bool TexturesSettled()
    {
        editor->repaint();
        return Manager()->GetTextures (List::Pending).isEmpty() && Manager()->GetTextures (List::ToDelete).isEmpty();
    }

    ScopedEnvironment softwareRenderer { "LIBGL_ALWAYS_SOFTWARE", juce::String ("1") };
    ProductOptions savedForNewInstances = ProductOptions::ForNewInstances();
    ProductOptions savedOptions = PSPrefs::GetInstance()->Options;
    std::unique_ptr<PspluginAudioProcessor> processor;
    OpenedEditor editor;
};

TEST_F (EditorOpenGLTest, ThePanelsPicturesBecomeTexturesOfTheEditorsContextAndLeaveWithIt)
{
    // The panel's bitmaps wait for a context from the moment the module built the panel.
    const auto registered = Manager()->GetTextures (List::Pending);
    ASSERT_GT (registered.size(), 0);
    juce::Array<const juce::Image*> images;
    for (const auto& texture : registered)
        images.addIfNotAlreadyThere (texture->GetImage());
    EXPECT_TRUE (Manager()->GetTextures (List::Live).isEmpty());

    auto* found = dynamic_cast<PSKnob*> (PanelOf (*processor).FindComponentByName ("cutoff").get());
    ASSERT_NE (found, nullptr);
    auto& knob = *found;
    const auto knobSkin = knob.GetSkin().GetId();

    for (int opening = 1; opening <= 2; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening));
        auto* context = Open();
        ASSERT_NE (context, nullptr) << "no OpenGL context could be made on this display";
        ASSERT_TRUE (WaitUntil ([this] { return TexturesSettled() && ! Manager()->GetTextures (List::Live).isEmpty(); }));
        if (opening == 1)
        {
            juce::Array<const juce::Image*> uploaded;
            for (const auto& texture : Manager()->GetTextures (List::Live))
                uploaded.addIfNotAlreadyThere (texture->GetImage());
            // Every one of them; controls may load more as the editor opens.
            for (const auto* image : images)
                EXPECT_TRUE (uploaded.contains (image));
        }
        ExpectLiveTexturesOf (*context);
        CountErrors (*context);

        // A skin applied again: its old pictures' textures go with the next frame, the new
        // pictures' textures come with it.
        const auto before = Manager()->GetTextures (List::Live);
        ASSERT_TRUE (knob.ReloadSkin (knobSkin));
        ASSERT_TRUE (WaitUntil ([this] { return TexturesSettled(); }));
        EXPECT_GT (std::count_if (before.begin(), before.end(), [] (const auto& t) { return t.get() == nullptr; }), 0);
        EXPECT_EQ (Manager()->GetTextures (List::Live).size(), before.size());
        ExpectLiveTexturesOf (*context);

        // Closing deletes every texture; the pictures stay with the panel.
        const auto textures = AllTextures();
        editor.reset();
        EXPECT_EQ (glErrors.load(), 0);
        EXPECT_TRUE (AllTextures().isEmpty());
        for (const auto& texture : textures)
            EXPECT_EQ (texture.get(), nullptr);

        // Pictures registered while no editor is open wait for the next context.
        ASSERT_TRUE (knob.ReloadSkin (knobSkin));
        EXPECT_FALSE (Manager()->GetTextures (List::Pending).isEmpty());
    }
}

TEST_F (EditorOpenGLTest, AnEditorDrawsThroughOpenGLAndChecksTheDriverOnce)
{
    ASSERT_NE (Open(), nullptr);
    // Components are painted on the context's render thread.
    PaintRecorder recorder;
    recorder.setBounds (editor->getLocalBounds());
    editor->addAndMakeVisible (recorder);
    ASSERT_TRUE (WaitUntil ([&] { recorder.repaint(); return recorder.elsewhere > 0; }));
    // A repaint is the render thread's alone. Before the context's first frame, and now and
    // then on a busy machine, JUCE also paints through the window on the message thread, so
    // the check asks for a repaint that the render thread alone answered.
    EXPECT_TRUE (WaitUntil ([&]
    {
        recorder.onMessageThread = 0;
        recorder.elsewhere = 0;
        recorder.repaint();
        return WaitUntil ([&] { return recorder.elsewhere > 0; }) && recorder.onMessageThread == 0;
    }));
    editor->removeChildComponent (&recorder);

    // Mesa offers buffer objects: the check passes quietly and OpenGL stays on.
    ASSERT_TRUE (WaitUntil ([this] { return ! Manager()->IsProbeArmed(); }));
    DeliverPostedMessages();
    EXPECT_NE (processor->GetCore()->GLManager, nullptr);
    EXPECT_TRUE (PSPrefs::GetInstance()->UseOpenGL);
    EXPECT_EQ (Count (log.Lines(), "Testing Open GL"), 1);
    EXPECT_EQ (Count (log.Lines(), "Testing Open GL: FAILED!"), 0);
    editor.reset();

    // Without "bDoOpenGLCheck" the editor still draws through OpenGL but checks nothing.
    PSPrefs::GetInstance()->bDoOpenGLCheck = false;
    ASSERT_NE (Open(), nullptr);
    EXPECT_FALSE (Manager()->IsProbeArmed());
    EXPECT_EQ (Count (log.Lines(), "Testing Open GL"), 1);
}

TEST_F (EditorOpenGLTest, ADriverWithoutBufferObjectsTurnsOpenGLOffForGood)
{
    // The instance's manager as the product makes it, but with a driver that falls short.
    processor->GetCore()->GLManager = std::make_unique<TessaryGLManager> ([] { return false; });
    const juce::WeakReference<TessaryGLManager> manager (Manager());

    // Only a frame of the editor's context runs the check.
    editor = OpenEditorOnDesktop (*processor);
    ASSERT_TRUE (WaitUntil ([&] { return manager == nullptr; }));
    EXPECT_EQ (processor->GetCore()->GLManager, nullptr);
    EXPECT_EQ (juce::OpenGLContext::getContextAttachedTo (*editor), nullptr);
    EXPECT_FALSE (PSPrefs::GetInstance()->UseOpenGL);
    const auto lines = log.Lines();
    EXPECT_TRUE (lines.contains ("PspluginAudioProcessorEditor::actionListenerCallback message=OPENGL_UNSUPPORTED"));
    EXPECT_TRUE (lines.contains ("Testing Open GL: FAILED!"));

    // The editor goes on drawing, now in software on the message thread.
    PaintRecorder recorder;
    recorder.setBounds (editor->getLocalBounds());
    editor->addAndMakeVisible (recorder);
    ASSERT_TRUE (WaitUntil ([&] { recorder.repaint(); return recorder.onMessageThread > 0; }));
    editor->removeChildComponent (&recorder);

    // The setting is stored off, and the next instance makes no manager and no context.
    editor.reset();
    processor.reset();
    const auto stored = TestHome::ReadSettings();
    EXPECT_NE (std::find (stored.begin(), stored.end(), std::make_pair (juce::String ("UseOpenGL"), juce::String ("0"))),
               stored.end());
    processor = MakeDemoProcessor();
    EXPECT_EQ (processor->GetCore()->GLManager, nullptr);
    editor = OpenEditorOnDesktop (*processor);
    ASSERT_TRUE (WaitUntil ([this] { return editor->isShowing(); }));
    EXPECT_EQ (juce::OpenGLContext::getContextAttachedTo (*editor), nullptr);
}
