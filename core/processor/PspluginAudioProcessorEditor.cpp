/*
 * Sizes and scales the editor window around a GUI that belongs to the processor's core and
 * outlives the window. An opening size is worked out in unscaled units, multiplied by a zoom and
 * passed to setSize; resized then reads the scale back from the window's sides and ScaleGui
 * applies it as a transform. Messages from the GUI, its panel and the OpenGL manager meet in
 * actionListenerCallback, which changes the size or gives up OpenGL. Without a module the editor
 * opens at a fixed size and shows a notice, until locating the files succeeds and the normal
 * sizing runs.
 */
#include "core/processor/PspluginAudioProcessorEditor.h"
#include <cmath>
#include "controls/opengl/TessaryGLManager.h"
#include "core/logging/Log.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "midi/mapping/ControlMappingManager.h"

namespace EditorSizing
{
// The minimum is applied before the zoom, so it counts in unscaled units: a default of 400 x 300
// with a minimum of 500 x 200 becomes 500 x 300, and at zoom 1.5 opens as 750 x 450. Fractions are
// cut off, not rounded.
juce::Point<int> OpeningSize (juce::Point<int> defaultSize, juce::Point<int> minimum, double zoom)
{
    auto size = juce::Point<int> (juce::jmax (defaultSize.x, minimum.x), juce::jmax (defaultSize.y, minimum.y));
    if (zoom != 1.0)
        size = { (int) (size.x * zoom), (int) (size.y * zoom) };
    return size;
}

// Derives a size of the given width-to-height ratio when the wanted one does not fit. The size
// comes back unchanged if it fits with its margins, if the area is empty, or if the ratio is zero,
// negative, infinite or not a number, since the division below needs a usable one.
juce::Point<int> FitToArea (juce::Point<int> size, juce::Rectangle<int> area, int widthMargin, int heightMargin, double ratio)
{
    const bool fits = area.getWidth() >= size.x + widthMargin && area.getHeight() >= size.y + heightMargin;
    if (fits || area.isEmpty() || ! (ratio > 0.0 && std::isfinite (ratio)))
        return size;

    // The tighter side decides. With maxHeight 970, maxWidth 1900 and ratio 1.5, the full width
    // would need a height of 1266, so height is the limit and the result is 1455 x 970. With
    // maxHeight 1400 the width is the limit and the result is 1900 x 1266.
    const int maxHeight = area.getHeight() - heightMargin;
    const int maxWidth = area.getWidth() - ScreenWidthMargin;
    const double heightForMaxWidth = maxWidth / ratio;
    if (maxHeight < heightForMaxWidth)
        return { (int) (maxHeight * ratio), maxHeight };
    return { maxWidth, (int) heightForMaxWidth };
}
}

namespace
{
    // The room a title bar needs when the module's panel size is fitted to the display.
    constexpr int initialResizeHeightMargin = 30;
}

// The GUI has to be a child before any sizing, because setSize calls resized, which lays it out.
// OpenGL is attached last, once the editor has its opening size.
PspluginAudioProcessorEditor::PspluginAudioProcessorEditor (PspluginAudioProcessor& audioProcessor)
    : juce::AudioProcessorEditor (audioProcessor), owner (audioProcessor)
{
    LogText ("PspluginAudioProcessorEditor::PspluginAudioProcessorEditor() ENTER instance (" + InstanceLabel() + ")");

    setResizable (true, false);
    addActionListener (this);
    auto* gui = Gui();
    if (gui != nullptr)
    {
        addAndMakeVisible (*gui);
        gui->addActionListener (this);
        // The panel announces the size its module asks for.
        if (auto* panel = gui->FindContainer())
            panel->addActionListener (this);
    }
    // Keys pressed anywhere in the editor reach the mapped controls, or else the module.
    if (auto* core = owner.GetCore(); core != nullptr && core->MappingManager != nullptr)
        addKeyListener (core->MappingManager.get());

    if (HasModule())
    {
        // HasModule implies that gui is not null, so it can be dereferenced here.
        SizeForModule (*gui);
        UpdateAspectRatio();
    }
    else
    {
        setSize (EditorSizing::EmptyWidth, EditorSizing::EmptyHeight);
        ShowMissingModuleNotice();
    }
    AttachOpenGL();

    LogText ("PspluginAudioProcessorEditor::PspluginAudioProcessorEditor() EXIT instance (" + InstanceLabel() + ")");
}

// Needs a GUI. The standalone program restores its last window from the preferences, while a
// plug-in takes zoom and tab state from the GUI object, which keeps them while the editor is
// closed.
void PspluginAudioProcessorEditor::SizeForModule (GuiManager& gui)
{
    auto& prefs = *PSPrefs::GetInstance();
    const bool hasDefaultSize = ! gui.GetContentSize().isEmpty();
    int width = gui.GetDefaultWidth();
    int height = DefaultHeight();
    double zoom = 1.0;

    if (IsStandalone())
    {
        bool showTab = prefs.bShowingTab;
        // A width of -1 means that no window has been saved; default size and zoom 1 then stay in
        // force.
        if (prefs.WindowWidth != -1)
        {
            // With a default size the saved zoom is enough: 800 x 600 at 1.5 reopens as 1200 x
            // 900. Without one there is nothing to multiply, so the saved pixel size is used as it
            // is and zoom stays 1.
            if (hasDefaultSize)
            {
                gui.SetZoom (prefs.WindowZoom, false);
                zoom = prefs.WindowZoom;
            }
            else
            {
                width = prefs.WindowWidth;
                height = prefs.WindowHeight;
            }
            showTab = prefs.bLastStandaloneShowTab;
        }

        gui.ShowTabWindow (showTab, prefs.lastTabShowing, false);
        if (gui.HasTabWindow() && hasDefaultSize)
        {
            gui.SetZoom (zoom, false);
            // The width was read before the tab window was shown, so its room is added by hand,
            // still in unscaled units.
            width += GuiManager::TabWindowWidth;
        }
    }
    else
    {
        zoom = gui.PendingZoom;
        gui.ShowTabWindow (gui.TabShown, gui.TabIndex, false);
        // Read again after ShowTabWindow, so that the figures match the tab state just set.
        width = gui.GetDefaultWidth();
        height = DefaultHeight();
    }

    const auto minimum = gui.GetMinimumSize();
    auto size = EditorSizing::OpeningSize ({ width, height }, { minimum.getWidth(), minimum.getHeight() }, zoom);
    LogText ("PspluginAudioProcessorEditor::PspluginAudioProcessorEditor() lastZoom = " + juce::String (zoom)
             + " adjusting width and height to (" + juce::String (size.x) + "," + juce::String (size.y) + ")");

    // The GUI outlives the editor, so this flag limits the fit to the screen to its first showing;
    // reopening the editor keeps the size worked out above.
    if (! gui.ShownInEditor)
    {
        const auto requested = size;
        gui.AdjustDimensionsToFitOnscreen (size.x, size.y);
        if (size != requested)
            LogText ("PspluginAudioProcessorEditor::PspluginAudioProcessorEditor() Initial show and fx window was bigger than screen -> resizing to "
                     + juce::String (size.x) + " x " + juce::String (size.y));
    }

    setSize (size.x, size.y);
    UpdateResizeLimits();
    gui.ShownInEditor = true;
}

// The GUI, its panel and the managers live on in the core, so each registration made with them has
// to be undone here, or they would call a deleted editor.
PspluginAudioProcessorEditor::~PspluginAudioProcessorEditor()
{
    LogText ("PspluginAudioProcessorEditor::~PspluginAudioProcessorEditor() ENTER instance (" + InstanceLabel() + ")");

    if (auto* core = owner.GetCore(); core != nullptr && core->MappingManager != nullptr)
        removeKeyListener (core->MappingManager.get());

    auto* gui = Gui();
    if (HasModule())
    {
        auto& prefs = *PSPrefs::GetInstance();
        // The tab state is kept for both kinds of host, the window size just for the standalone
        // program. The zoom is not saved here, as ScaleGui keeps it up to date.
        prefs.bShowingTab = gui->HasTabWindow();
        if (IsStandalone())
        {
            prefs.WindowWidth = getWidth();
            prefs.WindowHeight = getHeight();
            prefs.bLastStandaloneShowTab = gui->HasTabWindow();
        }
    }

    // Detached while the renderer still exists and before the GUI is taken out, so that no frame
    // is drawn from a half-dismantled editor.
    if (openGLContext.isAttached())
        openGLContext.detach();
    if (auto* core = owner.GetCore(); core != nullptr && core->GLManager != nullptr)
        core->GLManager->removeActionListener (this);

    if (gui != nullptr)
    {
        gui->removeActionListener (this);
        if (auto* panel = gui->FindContainer())
            panel->removeActionListener (this);
        // Unhooks the GUI without deleting it; the core keeps ownership and the next editor adds
        // it again.
        removeChildComponent (gui);
    }
    removeActionListener (this);

    LogText ("PspluginAudioProcessorEditor::~PspluginAudioProcessorEditor() EXIT instance (" + InstanceLabel() + ")");
}

// Does nothing without a manager or with OpenGL switched off. JUCE requires the renderer to be set
// before the context is attached.
void PspluginAudioProcessorEditor::AttachOpenGL()
{
    auto* core = owner.GetCore();
    auto* manager = core != nullptr ? core->GLManager.get() : nullptr;
    auto& prefs = *PSPrefs::GetInstance();
    if (manager == nullptr || ! prefs.IsOpenGLOn (false))
        return;

    openGLContext.setRenderer (manager);
    openGLContext.attachTo (*this);
    if (prefs.bDoOpenGLCheck)
    {
        // Listening starts before the probe is armed, so its verdict cannot be missed.
        // UnsupportedMessage then leads to FallBackToSoftwareDrawing.
        manager->addActionListener (this);
        manager->ArmProbe();
    }
}

void PspluginAudioProcessorEditor::FallBackToSoftwareDrawing()
{
    LogText ("Testing Open GL: FAILED!");
    // Detaching closes the context on its render thread, which deletes every texture.
    openGLContext.detach();
    // Has to follow the detach, as the context holds a plain pointer to this manager. With the
    // manager gone, later editors of this instance return early from AttachOpenGL.
    if (auto* core = owner.GetCore())
        core->GLManager.reset();
    PSPrefs::GetInstance()->UseOpenGL = false;
}

//==============================================================================
GuiManager* PspluginAudioProcessorEditor::Gui() const
{
    auto* core = owner.GetCore();
    return core != nullptr ? core->Gui.get() : nullptr;
}

// True guarantees that core, GUI and module all exist; callers dereference them on the strength of
// this check.
bool PspluginAudioProcessorEditor::HasModule() const
{
    return Gui() != nullptr && owner.GetCore()->Module != nullptr;
}

bool PspluginAudioProcessorEditor::IsStandalone() const
{
    return owner.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

juce::String PspluginAudioProcessorEditor::InstanceLabel() const
{
    auto* core = owner.GetCore();
    return core != nullptr ? core->GetInstanceLabel() : juce::String();
}

// Unscaled height of the panel plus the toolbar, if there is one. The caller must have made sure
// that a GUI exists.
int PspluginAudioProcessorEditor::DefaultHeight() const
{
    auto* gui = Gui();
    return gui->GetContentSize().getHeight() + (gui->IsToolbarAdded() ? GuiManager::ToolbarHeight : 0);
}

//==============================================================================
void PspluginAudioProcessorEditor::resized()
{
    auto* gui = Gui();
    if (gui == nullptr)
        return;

    gui->setBounds (getLocalBounds());
    if (! HasModule())
    {
        if (missingModuleNotice != nullptr)
            missingModuleNotice->setBounds (getLocalBounds().withSizeKeepingCentre (MissingModuleNotice::Width,
                                                                                    MissingModuleNotice::Height));
        return;
    }

    const int defaultWidth = gui->GetDefaultWidth();
    const int defaultHeight = DefaultHeight();
    // A panel without a size cannot be scaled to the window.
    if (defaultWidth <= 0 || defaultHeight <= 0)
        return;

    // For a default of 800 x 600, a window of 1200 x 901 gives 1.5 across; 600 * 1.5 is 900,
    // within one pixel of 901, so 1.5 is used both ways. At 1200 x 950 the gap is 50 and the
    // scales stay apart, 1.5 and about 1.58.
    double horizontalScale = getWidth() / (double) defaultWidth;
    double verticalScale = getHeight() / (double) defaultHeight;
    if (GuiManager::IsStandaloneWindowFullScreen())
        // The layout has just worked out the zoom at which the panel fills the screen.
        horizontalScale = verticalScale = gui->FitZoom;
    else if (std::abs (getHeight() - defaultHeight * horizontalScale) <= 1.0)
        // A window of the editor's own shape is one zoom: scaling each way from its rounded
        // sides would read the zoom back a little off (1.5 as 1.5005) and store that.
        verticalScale = horizontalScale;

    ScaleGui (horizontalScale, verticalScale);
}

void PspluginAudioProcessorEditor::ShowMissingModuleNotice()
{
    if (Gui() == nullptr)
        return;

    missingModuleNotice = std::make_unique<MissingModuleNotice>();
    missingModuleNotice->ShowMissingFiles (owner.GetMissingModuleFiles());
    // The chooser runs after the click has been handled, and the load may remove the notice.
    missingModuleNotice->onLocate = [editor = juce::Component::SafePointer<PspluginAudioProcessorEditor> (this)]
    {
        // The editor may be closed before the posted call runs; the SafePointer is then null and
        // the request is dropped.
        juce::MessageManager::callAsync ([editor]
        {
            if (editor != nullptr)
                editor->LocateModule();
        });
    };
    addAndMakeVisible (*missingModuleNotice);
    // The editor got its size before the notice existed, so the layout is run once more to centre
    // it.
    resized();
}

// On failure the notice stays and lists what is missing now, so the user can try again. On success
// the editor goes through the same sizing as one opened with its module.
void PspluginAudioProcessorEditor::LocateModule()
{
    if (! owner.LocateAndLoadModule())
    {
        if (missingModuleNotice != nullptr)
            missingModuleNotice->ShowMissingFiles (owner.GetMissingModuleFiles());
        return;
    }

    missingModuleNotice.reset();
    SizeForModule (*Gui());
    UpdateAspectRatio();
    // setSize calls resized just when the size changes; this call applies the scale even if the
    // window already had the right size.
    resized();
}

void PspluginAudioProcessorEditor::ApplyZoom (double scale)
{
    if (HasModule())
        ScaleGui (scale, scale);
}

// Needs a module. The GUI's bounds are the window divided by the scale: at 1.5 a window of 1200 x
// 900 gives it 800 x 600, which the transform draws at full window size.
void PspluginAudioProcessorEditor::ScaleGui (double horizontalScale, double verticalScale)
{
    auto& gui = *Gui();
    const auto transform = juce::AffineTransform::scale ((float) horizontalScale, (float) verticalScale);
    gui.setTransform (transform);
    // Bounds that follow the zoom: a full-screen layout then centres the panel instead of
    // working out the fit zoom again.
    gui.OutsideResize = true;
    const auto previous = gui.getBounds();
    gui.setBounds (getLocalBounds().transformedBy (transform.inverted()));
    // A new zoom alone can leave the bounds as they were; the layout runs all the same, as
    // it keeps the zoom settings in step with what the window shows.
    if (gui.getBounds() == previous)
        gui.resized();
    gui.OutsideResize = false;

    // Full screen and minimised windows are left out so that their scale does not replace the
    // user's zoom. The isShowing test also keeps the sizing during construction from storing one.
    if (IsStandalone() && isShowing() && ! GuiManager::IsStandaloneWindowFullScreen())
    {
        auto* peer = getPeer();
        if (peer == nullptr || ! peer->isMinimised())
            PSPrefs::GetInstance()->WindowZoom = gui.GetZoom();
    }

    // Sent after the layout, with the size in window pixels, not in the GUI's unscaled units.
    owner.GetCore()->Module->HandleEvent (nullptr, ModuleEvent::EditorResized, 0.0, 0, getWidth(), getHeight(), nullptr);
}

// Ratio and limits are refreshed first, so that they describe the GUI as it is now. In full screen
// the window keeps the screen's size and just the GUI inside it is resized.
void PspluginAudioProcessorEditor::SetEditorSize (int width, int height)
{
    if (HasModule())
        UpdateAspectRatio();
    UpdateResizeLimits();

    if (GuiManager::IsStandaloneWindowFullScreen())
    {
        if (auto* gui = Gui())
            gui->setSize (width, height);
    }
    else
    {
        setSize (width, height);
    }
}

void PspluginAudioProcessorEditor::UpdateResizeLimits()
{
    auto* gui = Gui();
    if (gui == nullptr)
        return;

    const auto minimum = gui->GetMinimumSize();
    const auto maximum = gui->GetMaximumSize();
    // A ratio of 0 tells the constrainer not to hold any shape, so negative values are raised to
    // it. An empty panel leaves the current ratio alone.
    if (HasModule() && ! gui->GetContentSize().isEmpty())
        getConstrainer()->setFixedAspectRatio (juce::jmax (gui->GetAspectRatio(), 0.0));
    setResizeLimits (minimum.getWidth(), minimum.getHeight(), maximum.getWidth(), maximum.getHeight());
}

void PspluginAudioProcessorEditor::UpdateAspectRatio()
{
    if (HasModule())
        getConstrainer()->setFixedAspectRatio (juce::jmax (Gui()->GetAspectRatio(), 0.0));
}

//==============================================================================
void PspluginAudioProcessorEditor::actionListenerCallback (const juce::String& message)
{
    LogText ("PspluginAudioProcessorEditor::actionListenerCallback message=" + message);
    // Handled before the GUI check, as the fallback works without one.
    if (message == TessaryGLManager::UnsupportedMessage)
    {
        FallBackToSoftwareDrawing();
        return;
    }

    auto* gui = Gui();
    if (gui == nullptr)
        return;

    if (message == "Plugin_Initial_Resize")
    {
        // The window takes the default size without a zoom, so resized finds scale 1 unless the
        // display forces a smaller size.
        UpdateResizeLimits();
        const juce::Point<int> defaultSize (gui->GetDefaultWidth(), DefaultHeight());
        auto size = defaultSize;
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        {
            const int tabRoom = gui->HasTabWindow() ? GuiManager::TabWindowWidth : 0;
            size = EditorSizing::FitToArea (defaultSize, display->userArea, tabRoom, initialResizeHeightMargin,
                                            gui->GetAspectRatio());
            if (size != defaultSize)
                LogText ("PspluginAudioProcessorEditor::actionListenerCallback message == PLUGIN_INITIAL_RESIZE Initial show and fx window was bigger than screen -> resizing to "
                         + juce::String (size.x) + " x " + juce::String (size.y));
        }
        setSize (size.x, size.y);
        UpdateAspectRatio();
    }
    else if (message == "TAB_PANEL_SHOWN" || message == "TAB_PANEL_HIDDEN")
    {
        ResizeForTabWindow (message == "TAB_PANEL_SHOWN");
    }
}

// Changes the width by the tab window's room while keeping the present scale, so the panel does
// not appear to grow or shrink.
void PspluginAudioProcessorEditor::ResizeForTabWindow (bool shown)
{
    auto& gui = *Gui();
    if (GuiManager::IsStandaloneWindowFullScreen())
    {
        auto* window = findParentComponentOfClass<juce::ResizableWindow>();
        auto* content = window != nullptr ? window->getContentComponent() : nullptr;
        // The window cannot grow here, so the GUI takes the whole content area. This comes before
        // ApplyZoom because the layout it sets off works out FitZoom.
        gui.setSize (content != nullptr ? content->getWidth() : getWidth(),
                     content != nullptr ? content->getHeight() : getHeight());
        ApplyZoom (gui.FitZoom);
        return;
    }

    // Both sides are divisors below.
    if (gui.getWidth() <= 0 || gui.getHeight() <= 0)
        return;

    // The GUI still has its old, unscaled width. If it is 800 in a window of 1200, the scale is
    // 1.5, and a tab window of 200 units would make the window (800 + 200) * 1.5 = 1500 wide.
    const double horizontalScale = getWidth() / (double) gui.getWidth();
    const double verticalScale = getHeight() / (double) gui.getHeight();
    const int change = shown ? GuiManager::TabWindowWidth : -GuiManager::TabWindowWidth;
    const int width = juce::roundToInt ((gui.getWidth() + change) * horizontalScale);
    const int height = juce::roundToInt (gui.getHeight() * verticalScale);
    LogText ("PspluginAudioProcessorEditor::actionListenerCallback horizScale:" + juce::String (horizontalScale)
             + " vertScale: " + juce::String (verticalScale) + " to new size of (" + juce::String (width) + ","
             + juce::String (height) + ")");

    // The old ratio no longer matches once the width alone changes, so it is released for the
    // resize and the new one is set afterwards.
    getConstrainer()->setFixedAspectRatio (0.0);
    setSize (width, height);
    UpdateAspectRatio();
}
