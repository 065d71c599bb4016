/*
 * Builds two full-panel containers, shows one at a time by choosing a layout, and swaps the
 * panel's theme. Create must run last in the panel's construction, because it sweeps up controls
 * by their handle numbers. The button callbacks then lead to the ShowOther and ShowGroup methods,
 * which ask the host for the change. The current page is read back from the host, and the current
 * look comes from its theme event. The button and indicator objects stay owned here, since the
 * host is given plain pointers to them.
 */
#include "PanelLooks.h"

#include <cstring>
#include <string>

namespace
{
    // In the header between the transpose buttons and the GATE lamp's caption.
    const PanelPlace pagePlace { "page", "Page", "StepButton", 546, 13, 52, 24 };
    const PanelPlace lookPlace { "look", "Look", "StepButton", 604, 13, 52, 24 };
    // A width of zero makes create leave the size alone; both pages get the panel's size from
    // their makers instead.
    const PanelPlace mainPagePlace { "mainPage", "Main Page", nullptr, 0, 0, 0, 0 };
    const PanelPlace extrasPagePlace { "extrasPage", "Extras Page", nullptr, 0, 0, 0, 0 };
    // A plain plate over the instrument's wells, which the backdrop draws on every page.
    const PanelPlace extrasPlatePlace { "extrasPlate", "Extras Plate", nullptr, 16, 56, 868, 568 };
    const PanelPlace extrasTitlePlace { "extrasTitle", "Extras Title", nullptr, 20, 8, 220, 36 };
    const PanelPlace groupButtonPlaces[2] {
        { "groupA", "Group A", "StepButton", 40, 80, 56, 24 },
        { "groupB", "Group B", "StepButton", 104, 80, 56, 24 },
    };
    // The group container, and one label per group inside it.
    const PanelPlace groupsPlace { "extrasGroups", "Extras Groups", nullptr, 40, 120, 820, 400 };
    // These places count from the corner of the groups container, not the panel: the second label
    // ends at 420 + 400 = 820 across and 200 + 200 = 400 down, exactly the container's size.
    const PanelPlace groupLabelPlaces[2] {
        { "groupALabel", "Group A Label", nullptr, 0, 0, 400, 200 },
        { "groupBLabel", "Group B Label", nullptr, 420, 200, 400, 200 },
    };
    // These names identify the groups to the host, so adding a group, filling it and showing it
    // must all use the same ones.
    const char* const groupNames[2] { "A", "B" };
    const char* const groupTexts[2] { "GROUP A", "GROUP B" };

    constexpr const char* buttonFont = "DejaVu Sans Condensed Bold";
    constexpr int buttonInk = (int) 0xffe2ddd3;
}

int PanelLooks::create (int handle, const PanelPlace& place)
{
    if (place.skin != nullptr)
        host.SetSkin (handle, place.skin);
    host.SetPosition (handle, place.x, place.y);
    if (place.width > 0)
        host.SetSize (handle, place.width, place.height);
    return handle;
}

// The object goes into the vector before the host gets its pointer. The vector holds unique_ptrs,
// so a later push_back may move the pointers but leaves the object at its address.
int PanelLooks::makeButton (const PanelPlace& place, const char* text, std::function<void()> action)
{
    buttons.push_back (std::make_unique<PanelActionButton> (place, std::move (action)));
    const int handle = create (host.CreateButton (buttons.back().get()), place);
    host.SetButtonText (handle, text);
    host.SetButtonFont (handle, buttonFont, 11, true, false);
    host.SetButtonTextColor (handle, buttonInk);
    host.SetButtonContentVisible (handle, true);
    return handle;
}

// Each theme gets four colours of red, green, blue and alpha. The first two are the same ink, and
// the last is fully transparent.
void PanelLooks::colourForThemes (int labelHandle)
{
    host.SetLabelThemeColors (labelHandle, DarkTheme, 0xe2, 0xdd, 0xd3, 0xff, 0xe2, 0xdd, 0xd3, 0xff, 0x14, 0x15, 0x17, 0xc0, 0, 0, 0, 0);
    host.SetLabelThemeColors (labelHandle, LightTheme, 0x23, 0x23, 0x26, 0xff, 0x23, 0x23, 0x26, 0xff, 0xc2, 0xbe, 0xb6, 0xc0, 0, 0, 0, 0);
}

void PanelLooks::Create (int firstMainHandle, int panelWidth, int panelHeight)
{
    pageButton = makeButton (pagePlace, "EXTRAS", [this] { ShowOtherPage(); });
    // The page button's handle marks the end of the main page, which relies on the host numbering
    // controls in the order they are made. If the first handle is 5 and this button gets 40,
    // handles 5 to 39 move into the container. Making any main-page control after this button
    // would leave it out.
    const int lastMainHandle = pageButton - 1;
    const int lookButton = makeButton (lookPlace, "LOOK", [this] { ShowOtherLook(); });

    // Every control made so far moves onto the main page, where it keeps its place. A
    // handle this panel does not know (another instance's) is passed over by the shell.
    indicators.push_back (std::make_unique<PanelIndicator> (mainPagePlace));
    mainPage = create (host.CreateContainer (indicators.back().get()), mainPagePlace);
    host.SetSize (mainPage, panelWidth, panelHeight);
    for (int handle = firstMainHandle; handle <= lastMainHandle; ++handle)
        host.AddControlToContainer (mainPage, handle);
    host.ShowAllContainerControls (mainPage);

    createExtrasPage (panelWidth, panelHeight);

    // Both header buttons are listed in both layouts and belong to neither container, so they stay
    // in reach whichever page shows. The pages must exist by now, as their handles are used here.
    for (const char* layout : { MainLayout, ExtrasLayout })
    {
        host.AddLayout (layout, panelWidth, panelHeight);
        host.AddControlToLayout (layout, std::strcmp (layout, MainLayout) == 0 ? mainPage : extrasPage, 0, 0);
        host.AddControlToLayout (layout, pageButton, pagePlace.x, pagePlace.y);
        host.AddControlToLayout (layout, lookButton, lookPlace.x, lookPlace.y);
    }
    host.SelectLayout (MainLayout);
}

void PanelLooks::createExtrasPage (int width, int height)
{
    indicators.push_back (std::make_unique<PanelIndicator> (extrasPagePlace));
    extrasPage = create (host.CreateContainer (indicators.back().get()), extrasPagePlace);
    host.SetSize (extrasPage, width, height);

    indicators.push_back (std::make_unique<PanelIndicator> (extrasPlatePlace));
    const int plate = create (host.CreateLabel (indicators.back().get(), ""), extrasPlatePlace);
    // The plate's text is empty, so its first two colours are fully transparent; the other two are
    // opaque and differ by theme.
    host.SetLabelThemeColors (plate, DarkTheme, 0, 0, 0, 0, 0, 0, 0, 0, 0x2a, 0x2b, 0x2f, 0xff, 0x05, 0x05, 0x06, 0xff);
    host.SetLabelThemeColors (plate, LightTheme, 0, 0, 0, 0, 0, 0, 0, 0, 0xd5, 0xd2, 0xcb, 0xff, 0x86, 0x82, 0x7a, 0xff);
    host.AddControlToContainer (extrasPage, plate);

    indicators.push_back (std::make_unique<PanelIndicator> (extrasTitlePlace));
    const int title = create (host.CreateLabel (indicators.back().get(), "ZENTHA | EXTRAS"), extrasTitlePlace);
    host.SetLabelFont (title, buttonFont, 19, true, false);
    host.SetLabelJustification (title, 33);   // left, vertically centred
    colourForThemes (title);
    host.AddControlToContainer (extrasPage, title);

    // The loop variable is captured by value, so each button keeps its own group number after the
    // loop has ended.
    for (int group = 0; group < 2; ++group)
        host.AddControlToContainer (extrasPage, makeButton (groupButtonPlaces[group], groupTexts[group], [this, group] { ShowGroup (group); }));

    indicators.push_back (std::make_unique<PanelIndicator> (groupsPlace));
    groups = create (host.CreateContainer (indicators.back().get()), groupsPlace);
    host.AddControlToContainer (extrasPage, groups);
    // Both groups are added before any label is put into one by name.
    for (const char* name : groupNames)
        host.AddContainerGroup (groups, name);

    for (int group = 0; group < 2; ++group)
    {
        indicators.push_back (std::make_unique<PanelIndicator> (groupLabelPlaces[group]));
        const int label = create (host.CreateLabel (indicators.back().get(), groupTexts[group]), groupLabelPlaces[group]);
        host.SetLabelFont (label, buttonFont, 40, true, false);
        host.SetLabelJustification (label, 36);   // centred
        colourForThemes (label);
        host.AddControlToContainerGroup (groups, label, groupNames[group]);
    }
    host.ShowAllContainerControls (extrasPage);
    // Starts the page with the first group showing; this needs the container's handle and its
    // groups, so it comes last.
    ShowGroup (0);
}

bool PanelLooks::HandleEvent (int event, const void* data)
{
    if (event != ModuleEvent::ThemeChanged || data == nullptr)
        return false;
    // The data is the shell's text object, whose first field points to the name's UTF-8 text.
    const char* name = *static_cast<const char* const*> (data);
    // Any name other than the light theme's, a null one included, counts as dark.
    lightLook = name != nullptr && std::strcmp (name, LightTheme) == 0;
    return true;
}

// The caption names the page the next press leads to, not the one showing. Any layout other than
// the main one, even one unknown here, leads back to the main page and sets the caption to EXTRAS.
void PanelLooks::ShowOtherPage()
{
    const bool onMain = std::strcmp (host.LayoutName, MainLayout) == 0;
    host.SelectLayout (onMain ? ExtrasLayout : MainLayout);
    host.SetButtonText (pageButton, onMain ? "MAIN" : "EXTRAS");
}

// The flag is not flipped here: HandleEvent sets it when the host announces the new theme, so a
// theme chosen elsewhere also makes the next press go the right way.
void PanelLooks::ShowOtherLook()
{
    host.SetTheme (lightLook ? DarkTheme : LightTheme);
}

// Zero picks the first group and every other number the second, so the name lookup cannot leave
// the array.
void PanelLooks::ShowGroup (int group)
{
    host.ShowContainerGroup (groups, groupNames[group == 0 ? 0 : 1]);
}
