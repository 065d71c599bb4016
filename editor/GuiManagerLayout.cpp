// The editor root's layout: toolbar, tab window, panel or zoom viewport, status strip and
// the dialogs' backdrop, in a normal window and in a full-screen standalone window.
#include "GuiManager.h"
#include "PSContainer.h"
#include "../core/PSCore.h"
#include "../core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "dialogs/SafeDialogManager.h"
#include "midi/window/TabbedPanel.h"
#include "online/status/WebStatusNoticeWindow.h"

// The notifications are not shown from inside the paint: the flag and the async update hand that
// to handleAsyncUpdate, which runs once painting is over. The exchange lets only the first paint
// of this component through.
void GuiManager::paint (juce::Graphics& g)
{
    if (! firstPaintDone.exchange (true))
    {
        firstPaintJob = true;
        triggerAsyncUpdate();
    }
    if (IsStandaloneWindowFullScreen())
        g.fillAll (juce::Colours::black);
}

// Compares the full-screen state with that of the last layout to catch entering and leaving, then
// picks one of three layouts. A plug-in editor skips the comparison and takes the normal one.
void GuiManager::resized()
{
    const bool standalone = GetStandaloneApp() != nullptr;
    const bool fullScreen = IsStandaloneWindowFullScreen();
    if (standalone)
    {
        const auto panelSize = container != nullptr ? juce::Point<int> (container->ContentSize.getWidth(), container->ContentSize.getHeight())
                                                    : juce::Point<int>();
        if (wasFullScreen && ! fullScreen)
        {
            // The panel changed while full screen: the stored zoom sizes the window anew.
            if (panelSize != fullScreenPanelSize || (tabWindow != nullptr) != fullScreenHadTabWindow)
            {
                // While this flag is set StoreZoomOfLayout leaves WindowZoom alone, so a layout
                // that comes before the async update cannot overwrite the zoom about to be
                // restored.
                zoomFromSettingsJob = true;
                // The early return skips the assignment further down. Without this line the next
                // resize would count as leaving full screen again. The children keep their old
                // bounds until SetZoom runs.
                wasFullScreen = false;
                triggerAsyncUpdate();
                return;
            }
        }
        else if (! wasFullScreen && fullScreen)
        {
            // Remembered on entry, so that leaving can tell whether the panel size or the tab
            // window changed in between.
            fullScreenPanelSize = panelSize;
            fullScreenHadTabWindow = tabWindow != nullptr;
        }
    }
    wasFullScreen = fullScreen;

    if (standalone && fullScreen)
    {
        if (zoomViewport != nullptr)
            LayoutFullScreenViewport();
        else
            LayoutFullScreen();
    }
    else
    {
        LayoutNormal();
    }
}

// Places the two fixed parts and returns what is left for the panel. A 1000 wide window with a 300
// wide tab window leaves x 300 and width 700. The minimums keep the remainder from going negative
// in a tiny window.
juce::Rectangle<int> GuiManager::PlaceToolbarAndTabWindow()
{
    const int width = getWidth();
    const int height = getHeight();
    int toolbarHeight = 0;
    if (IsToolbarAdded() && (core.Module != nullptr || zoomViewport != nullptr) && toolbar.isVisible())
    {
        toolbarHeight = juce::jmin (height, ToolbarHeight);
        toolbar.setBounds (0, 0, width, toolbarHeight);
    }
    const int tabWidth = tabWindow != nullptr ? juce::jmin (width, TabWindowWidth) : 0;
    if (tabWindow != nullptr)
        tabWindow->setBounds (0, toolbarHeight, tabWidth, height - toolbarHeight);
    return { tabWidth, toolbarHeight, width - tabWidth, height - toolbarHeight };
}

void GuiManager::LayoutNormal()
{
    if (getWidth() <= 0)
        return;
    const auto rest = PlaceToolbarAndTabWindow();
    // The viewport sits one pixel inside the free area on each side, so 700 leaves 698.
    if (zoomViewport != nullptr)
        zoomViewport->setBounds (rest.getX() + 1, rest.getY() + 1, juce::jmax (0, rest.getWidth() - 2),
                                 juce::jmax (0, rest.getHeight() - 2));
    else if (container != nullptr)
        container->setBounds (rest);

    PlaceStatusStrip();
    if (auto* dialogs = SafeDialogManager::GetInstance())
        dialogs->SetBackgroundSize (*this, getWidth(), getHeight());
    StoreZoomOfLayout();
}

// Called by the normal layout only: the full-screen layouts compute FitZoom instead, and that must
// not replace the zoom the user chose.
void GuiManager::StoreZoomOfLayout()
{
    // Before an editor shows this component its transform is no zoom the user chose.
    if (core.Module == nullptr || ! ShownInEditor)
        return;
    auto* prefs = PSPrefs::GetInstance();
    const bool standalone = core.Processor != nullptr
                            && core.Processor->wrapperType == juce::AudioProcessor::wrapperType_Standalone;
    if (! standalone)
    {
        // A host that resizes the window zooms too, and the next editor opens at that zoom.
        prefs->lastPluginZoom = GetZoom();
        PendingZoom = GetZoom();
    }
    else if (! IsStandaloneWindowFullScreen() && ! zoomFromSettingsJob)
    {
        prefs->WindowZoom = GetZoom();
    }
}

void GuiManager::LayoutFullScreen()
{
    if (getWidth() <= 0)
        return;
    // Must come before ComputeFitZoom, which reads the toolbar's height.
    const auto rest = PlaceToolbarAndTabWindow();
    if (! OutsideResize)
    {
        // The editor window applies this zoom and gives the bounds back with the guard set.
        FitZoom = ComputeFitZoom();
    }
    else if (container != nullptr)
    {
        const auto content = container->ContentSize;
        const int tabExtra = tabWindow != nullptr ? TabWindowWidth : 0;
        // Centres the panel in the space beside the tab window: width 1400, tab 300 and content
        // 800 give 300 + 150 = 450. A panel larger than the space starts at its edge instead of at
        // a negative offset.
        const int x = tabExtra + juce::jmax (0, (getWidth() - rest.getX() - content.getWidth()) / 2);
        const int y = (toolbar.isVisible() ? toolbar.getBottom() : 0)
                      + juce::jmax (0, (getHeight() - rest.getY() - content.getHeight()) / 2);
        container->setBounds (x, y, content.getWidth(), content.getHeight());
    }
    PlaceStatusStrip();
    if (auto* dialogs = SafeDialogManager::GetInstance())
        dialogs->SetBackgroundSize (*this, getWidth(), getHeight());
}

void GuiManager::LayoutFullScreenViewport()
{
    // The last two arguments also stop scrolling by wheel or drag while the bars are hidden.
    if (zoomViewport != nullptr)
        zoomViewport->setScrollBarsShown (false, false, false, false);
    if (getWidth() <= 0)
        return;
    const auto rest = PlaceToolbarAndTabWindow();
    // Unlike the layout without a viewport, the content is placed in both passes; only the zoom is
    // left alone when the resize comes from outside.
    if (! OutsideResize)
        FitZoom = ComputeFitZoom();
    if (zoomViewport != nullptr)
        zoomViewport->setBounds (rest.getX() + 1, rest.getY() + 1, juce::jmax (0, rest.getWidth() - 2),
                                 juce::jmax (0, rest.getHeight() - 2));
    PlaceStatusStrip();
    if (auto* dialogs = SafeDialogManager::GetInstance())
        dialogs->SetBackgroundSize (*this, getWidth(), getHeight());
}

double GuiManager::ComputeFitZoom() const
{
    const double width = getWidth();
    const double height = getHeight();
    // With no width or no panel to measure, the previous zoom stands.
    if (width < 1 || container == nullptr)
        return FitZoom;

    const double toolbarExtra = toolbar.isVisible() ? toolbar.getHeight() : 0;
    const double tabExtra = tabWindow != nullptr ? TabWindowWidth : 0;
    const double defaultWidth = container->ContentSize.getWidth();
    const double defaultHeight = container->ContentSize.getHeight();
    const double maximumWidth = container->MaximumSize.getWidth();
    const double maximumHeight = container->MaximumSize.getHeight();
    const double viewportInset = zoomViewport != nullptr ? 1 : 0;
    // Tab window and toolbar scale with the panel, so they count towards the shape to fit.
    const double aspect = (defaultWidth + tabExtra) / (defaultHeight + toolbarExtra);
    // Nearest integer with ties to even, after a nudge against representation error.
    const auto nearest = [] (double v) { return std::nearbyint (v + 1.5e-8); };

    // Content 800 by 560 with a 40 high toolbar has aspect 800 / 600. In 1920 by 1080 the height
    // limits, w becomes 1440 and the zoom 1.8. A maximum width of 1200 cuts w to 1200 and the zoom
    // to 1.5.
    double w = width, h = height;
    if (width / height > aspect)
        w = nearest (height * aspect);
    else if (width / height < aspect)
        h = nearest (width / aspect);

    if (w > maximumWidth + tabExtra)
    {
        w = juce::jmin (width - viewportInset, maximumWidth + tabExtra);
        // Each cut recomputes the other side, because the checks below must see the reduced size.
        h = std::trunc (w / aspect);
    }
    if (h > maximumHeight + toolbarExtra)
    {
        h = juce::jmin (height - viewportInset, maximumHeight + toolbarExtra);
        w = std::trunc (h * aspect);
    }
    if (w > width)
    {
        w = width - viewportInset;
        h = std::trunc (w / aspect);
    }
    // Only w is corrected here, since the result depends on the width alone.
    if (h > height)
        w = std::trunc ((height - viewportInset) * aspect);
    return w / (defaultWidth + tabExtra);
}

// The strip lies over the bottom edge; no layout reserves room for it. It is therefore placed
// after the panel and raised, without taking the keyboard focus.
void GuiManager::PlaceStatusStrip()
{
    if (StatusStrip == nullptr)
        return;
    const int height = juce::jmin (getHeight(), StatusStripHeight);
    const juce::Rectangle<int> bounds (0, getHeight() - height, getWidth(), height);
    // A fade still running would go on drawing the strip where it was. It ends first: its
    // end position is the old place, which the new bounds then replace.
    if (StatusStrip->getBounds() != bounds && container != nullptr && ! container->GetRegisteredComponents().isEmpty())
        if (auto* strip = dynamic_cast<WebStatusNoticeWindow*> (StatusStrip))
            strip->FinishAnimations();
    StatusStrip->setBounds (bounds);
    StatusStrip->toFront (false);
}
