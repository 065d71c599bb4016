// The module panel as a component: its backdrop, its size and the size limits that follow.
#include "PSContainer.h"
#include "EightiesAnimation.h"
#include "GuiManager.h"
#include "controls/resources/ResourceManager.h"
#include "core/logging/Log.h"
#include "../core/PSCore.h"
#include "../core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "core/processor/PspluginAudioProcessorEditor.h"
#include "ZenthaArt.h"

namespace
{
    // Room kept free below a module panel that is fitted to the display.
    constexpr int screenHeightMargin = 30;
    constexpr int screenWidthMargin = 15;

    // The main display's usable area, else the first display's. It is empty when there is no
    // display, and SetInitialSize then skips the fitting.
    juce::Rectangle<int> MainDisplayArea()
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        for (const auto& display : displays.displays)
            if (display.isMain)
                return display.userArea;
        return displays.displays.isEmpty() ? juce::Rectangle<int>() : displays.displays.getReference (0).userArea;
    }
}

void PSContainer::LoadBackdropTile()
{
    backdropTile = juce::ImageCache::getFromMemory (ZenthaArt::paneltile_png, ZenthaArt::paneltile_pngSize);
}

void PSContainer::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    // Cleared first, so that a skin without backdrop images does not keep the previous skin's
    // pictures; paint then falls back to the tile.
    backdropSkin.Clear();
    auto* manager = ResourceManager::GetInstance();
    for (const bool hiRes : { false, true })
    {
        const auto id = newSkin.GetImageId (hiRes ? "back hi-res" : "back", "background");
        // Either picture may be missing: the loop goes on to the other, and one loaded picture is
        // enough for HasBackdrop.
        if (id.IsZero() || manager == nullptr)
            continue;
        // "back" is the low-quality set, drawn while the panel is no larger on screen; the
        // picture takes over the reference on success.
        if (auto* resource = manager->FindResource (id, true))
            if (! backdropSkin.LoadResource (resource, hiRes, 1.0f, id))
                manager->ReleaseResource (id);
    }
    repaint();
}

void PSContainer::mouseMove (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        PassMouseMoveToCables (event);
}

void PSContainer::paint (juce::Graphics& g)
{
    if (HasBackdrop())
    {
        const auto area = getLocalBounds();
        backdropSkin.Draw (g, SkinImage::StateNormal, false, 0.0f, &area);
        return;
    }
    if (backdropTile.isValid())
    {
        // The tiling starts at the panel's origin, not at the clip's, so partial repaints join
        // without a seam.
        g.setTiledImageFill (backdropTile, 0, 0, 1.0f);
        g.fillRect (g.getClipBounds());
    }
}

void PSContainer::resized()
{
    if (waitingAnimation != nullptr)
        waitingAnimation->setSize (getWidth(), getHeight());
}

void PSContainer::SetInitialSize (int width, int height, bool fromLayout)
{
    LogText ("Setting plugin content size to " + juce::String (width) + " x " + juce::String (height));
    // This keeps the requested size even when the panel is fitted to the display below, so the
    // size limits follow the request and not the fitted size.
    ContentSize = { 0, 0, width, height };
    auto* gui = core.Gui.get();

    if (! fromLayout)
    {
        const auto area = MainDisplayArea();
        if (! area.isEmpty() && gui != nullptr
            && (width > area.getWidth() || height - screenHeightMargin > area.getHeight()))
        {
            // The panel's own shape: the editor's ratio also counts the toolbar and tab window.
            const double ratio = width / (double) height;
            const int h = area.getHeight() - screenHeightMargin;
            const int w = area.getWidth() - screenWidthMargin;
            // The height that the full free width would give at the panel's ratio; the smaller
            // height wins. A 2000 x 1000 panel on a 1920 x 1040 area has h = 1010, w = 1905 and hw
            // = 952, so it becomes 1905 x 952. A 1000 x 1500 panel has hw = 2857, so the height
            // limits it: 673 x 1010.
            const int hw = (int) (w / ratio);
            height = juce::jmin (h, hw);
            width = h < hw ? (int) (h * ratio) : w;
            LogText ("PSContainer::SetInitialSize() Initial show and fx window was bigger than screen -> resizing to "
                     + juce::String (width) + " x " + juce::String (height));
        }
    }

    if (! GuiManager::IsStandaloneWindowFullScreen())
        setSize (width, height);

    const int cw = ContentSize.getWidth();
    const int ch = ContentSize.getHeight();
    // Fractions are cut off. A content size of 800 x 500 allows 360 x 225 up to 1360 x 850.
    MinimumSize = { 0, 0, (int) (0.45 * cw), (int) (0.45 * ch) };
    MaximumSize = { 0, 0, (int) (1.7 * cw), (int) (1.7 * ch) };

    if (! fromLayout)
    {
        // Action messages are delivered later through the message queue, so listeners find the new
        // size and limits in place.
        sendActionMessage ("Plugin_Initial_Resize");
        return;
    }

    auto* editor = core.Processor != nullptr ? core.Processor->getActiveEditor() : nullptr;
    // With no editor open, a layout change ends here with the panel's size and limits already set.
    if (editor == nullptr || gui == nullptr)
        return;

    const double zoom = gui->GetZoom();
    ContentSize = { 0, 0, width, height };
    const int editorWidth = gui->GetDefaultWidth();
    // The toolbar is added before the zoom is applied, so its height scales with the panel.
    const int editorHeight = ContentSize.getHeight() + (gui->IsToolbarAdded() ? GuiManager::ToolbarHeight : 0);
    // roundToInt takes exact halves to the even number; the tiny addend pushes them up instead.
    // 335 at zoom 1.5 is 502.5 and gives 503, not 502.
    const int zoomedWidth = juce::roundToInt (editorWidth * zoom + 1.5e-8);
    const int zoomedHeight = juce::roundToInt (editorHeight * zoom + 1.5e-8);

    if (auto* ownEditor = dynamic_cast<PspluginAudioProcessorEditor*> (editor))
    {
        if (GuiManager::IsStandaloneWindowFullScreen())
        {
            // In full screen the window sets the size: the editor fills the top-level component,
            // and the zoomed size is not used.
            const auto* top = getParentComponent() != nullptr ? getTopLevelComponent() : this;
            ownEditor->SetEditorSize (top->getWidth(), top->getHeight());
        }
        else
        {
            ownEditor->SetEditorSize (zoomedWidth, zoomedHeight);
        }
    }
    else
    {
        editor->setSize (zoomedWidth, zoomedHeight);
    }
}

void PSContainer::ApplyPreferences()
{
    SetKnobStyleForAllKnobs ((int) PSPrefs::GetInstance()->KnobStyle);
    RepaintAllComponents();
}
