// The editor window the host or the standalone program opens. It shows the instance's
// editor root, which it adopts but does not own: the root lives as long as the processor.
// The editor sizes the root, scales it for zoom, and keeps the host window's aspect ratio
// and size limits in line with the module panel. With OpenGL on, it draws through an OpenGL
// context whose renderer is the instance's texture manager.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "core/processor/MissingModuleNotice.h"
#include <juce_opengl/juce_opengl.h>

class PspluginAudioProcessor;
class GuiManager;

// The editor's sizing rules, apart from any component so that they can be checked without
// a window. Sizes are (width, height).
namespace EditorSizing
{
    // The size of an editor whose instance has no module to show.
    constexpr int EmptyWidth = 700;
    constexpr int EmptyHeight = 450;
    // Room a fitted window leaves free across the screen.
    constexpr int ScreenWidthMargin = 10;

    // An editor's first size: the default size raised to the minimum, then zoomed
    // (truncated) unless the zoom is 1.
    juce::Point<int> OpeningSize (juce::Point<int> defaultSize, juce::Point<int> minimum, double zoom);

    // The size unchanged while it fits the area with the margins; otherwise the largest
    // size of the given width-to-height ratio that leaves 10 pixels across and the height
    // margin down free.
    juce::Point<int> FitToArea (juce::Point<int> size, juce::Rectangle<int> area,
                                int widthMargin, int heightMargin, double ratio);
}

class PspluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::ActionListener,
                                     public juce::ActionBroadcaster
{
public:
    explicit PspluginAudioProcessorEditor (PspluginAudioProcessor& audioProcessor);
    ~PspluginAudioProcessorEditor() override;

    // The editor root draws everything.
    void paint (juce::Graphics&) override {}
    void resized() override;
    void parentSizeChanged() override {}

    void actionListenerCallback (const juce::String& message) override;

    void ApplyZoom (double scale);
    void SetEditorSize (int width, int height);
    void UpdateResizeLimits();
    void UpdateAspectRatio();

private:
    GuiManager* Gui() const;
    bool HasModule() const;
    bool IsStandalone() const;
    juce::String InstanceLabel() const;
    // The panel's content height with the toolbar's.
    int DefaultHeight() const;
    void SizeForModule (GuiManager& gui);
    void ScaleGui (double horizontalScale, double verticalScale);
    void ResizeForTabWindow (bool shown);
    // Without a module: the notice naming the missing files, whose button locates them and
    // loads the module; the panel then takes the editor over.
    void ShowMissingModuleNotice();
    void LocateModule();
    // With "UseOpenGL" on and a texture manager: attaches the context, and with
    // "bDoOpenGLCheck" arms the manager's check of the driver.
    void AttachOpenGL();
    // The driver failed the check: software drawing for this instance and later starts.
    void FallBackToSoftwareDrawing();

    PspluginAudioProcessor& owner;
    std::unique_ptr<MissingModuleNotice> missingModuleNotice;
    juce::OpenGLContext openGLContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PspluginAudioProcessorEditor)
};
