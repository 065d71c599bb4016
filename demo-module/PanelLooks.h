// The demo's pages and looks. The header's PAGE button switches the panel between the
// "Main" layout (the instrument) and the "Extras" layout (a page whose container shows one
// group of controls at a time, chosen by two buttons); its LOOK button switches between the
// dark and the light theme. Each page is a control container covering the panel, so that a
// layout needs to list only the pages and the header buttons.
#pragma once

#include <memory>
#include <vector>

#include "PanelActionButton.h"
#include "PanelIndicator.h"
#include "PSHost.h"

class PanelLooks
{
public:
    static constexpr const char* MainLayout = "Main";
    static constexpr const char* ExtrasLayout = "Extras";
    static constexpr const char* DarkTheme = "Dark";
    static constexpr const char* LightTheme = "Light";

    explicit PanelLooks (PSHost& hostObject) noexcept : host (hostObject) {}

    // Message thread, after every other control of the panel: the controls with handles
    // from the first one up to the last one made before these make the main page.
    void Create (int firstMainHandle, int panelWidth, int panelHeight);
    // The shell's theme event tells which look is on, whoever chose it. True when taken.
    bool HandleEvent (int event, const void* data);

    void ShowOtherPage();
    void ShowOtherLook();
    void ShowGroup (int group);

    int GetMainPage() const noexcept { return mainPage; }
    int GetExtrasPage() const noexcept { return extrasPage; }
    int GetGroups() const noexcept { return groups; }
    bool IsLightLook() const noexcept { return lightLook; }

private:
    int create (int handle, const PanelPlace& place);
    int makeButton (const PanelPlace& place, const char* text, std::function<void()> action);
    void createExtrasPage (int width, int height);
    void colourForThemes (int labelHandle);

    PSHost& host;
    std::vector<std::unique_ptr<PanelActionButton>> buttons;
    std::vector<std::unique_ptr<PanelIndicator>> indicators;
    int pageButton = 0, mainPage = 0, extrasPage = 0, groups = 0;
    bool lightLook = false;
};
