// The module's popup menus: item texts with markup become the menu tree JUCE shows.
#include "core/PSCore.h"
#include "core/host/PopupMenuMarkup.h"
#include "editor/GuiManager.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
    // The menu as one line: "text=id" items with "*" when ticked and "!" when disabled,
    // "name*{...}" submenus, "|" separators.
    juce::String Describe (const juce::PopupMenu& menu)
    {
        // Submenus recurse, so nesting shows as nested braces. The tick mark is put before the
        // disabled mark, which is why an item with both reads "Both=1*!".
        juce::StringArray parts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            const juce::String marks = juce::String (item.isTicked ? "*" : "") + (item.isEnabled ? "" : "!");
            if (item.isSeparator)
                parts.add ("|");
            else if (item.subMenu != nullptr)
                parts.add (item.text + marks + "{" + Describe (*item.subMenu) + "}");
            else
                parts.add (item.text + "=" + juce::String (item.itemID) + marks);
        }
        return parts.joinIntoString (", ");
    }

    juce::String Describe (const std::vector<const char*>& items, int tickedIndex)
    {
        // A null entry in the vector is handed on as it is; the "missing text" row depends on
        // that.
        return Describe (BuildModulePopupMenu (items.data(), (int) items.size(), tickedIndex));
    }

    struct MenuCase
    {
        const char* what;
        std::vector<const char*> items;
        // Zero-based position in items, or -1 for no tick by index. Item ids are that position
        // plus one: index 2 ticks "Three", whose id is 3.
        int tickedIndex;
        const char* menu;   // UTF-8
    };
}

TEST (PopupMenuMarkup, ItemTextsBecomeTheMenuTree)
{
    // Every entry uses up an id, shown or not. In the first row the separator takes 2, so Beta is
    // 3; in the third row it takes 4, so Noise is 5 although it sits inside Wave.
    const MenuCase cases[] {
        { "separator, disabled and ticked", { "Alpha", "{sep}", "Beta{disabled}", "Gamma{ticked}" }, -1,
          "Alpha=1, |, Beta=3!, Gamma=4*" },
        { "skip uses up a position; ticked by index", { "One", "{skip}", "Three" }, 2, "One=1, Three=3*" },
        { "one submenu where its name first appears", { "{{Wave}}Saw", "{{Wave}}Square", "Off", "{{Wave}}{sep}", "{{Wave}}Noise" }, -1,
          "Wave{Saw=1, Square=2, |, Noise=5}, Off=3" },
        { "new submenus show the tick all the way", { "{{A}}{{B}}Deep{ticked}" }, -1, "A*{B*{Deep=1*}}" },
        { "an existing submenu does not", { "{{A}}X", "{{A}}{{B}}Deep{ticked}" }, -1, "A{X=1, B*{Deep=2*}}" },
        { "text before the braces is dropped", { "Pre{{Sub}}Item" }, -1, "Sub{Item=1}" },
        { "an existing submenu holding the ticked item", { "{{A}}X", "{{A}}Y" }, 1, "A*{X=1, Y=2*}" },
        { "every mark removed", { "{ticked}Both{disabled}{ticked}" }, -1, "Both=1*!" },
        { "markup is case-sensitive", { "{SEP}", "Item{Ticked}" }, -1, "{SEP}=1, Item{Ticked}=2" },
        { "names are per level", { "{{A}}{{A}}X", "{{A}}Y" }, -1, "A{A{X=1}, Y=2}" },
        { "unclosed braces are plain text", { "A{{B" }, -1, "A{{B=1" },
        { "one character per byte", { "Caf\xe9" }, -1, "Caf\xc3\xa9=1" },
        { "a missing text is empty", { "A", nullptr, "C" }, -1, "A=1, =2, C=3" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (Describe (c.items, c.tickedIndex), juce::String (juce::CharPointer_UTF8 (c.menu)));
    }
}

TEST (PopupMenuMarkup, NoListGivesAnEmptyMenu)
{
    // The array holds two usable texts, so in the first two calls only the count can make the menu
    // empty; the third has a count but no array.
    const char* items[] { "A", "B" };
    EXPECT_EQ (BuildModulePopupMenu (items, 0, -1).getNumItems(), 0);
    EXPECT_EQ (BuildModulePopupMenu (items, -3, -1).getNumItems(), 0);
    EXPECT_EQ (BuildModulePopupMenu (nullptr, 2, -1).getNumItems(), 0);
}

TEST (PopupMenuMarkup, NothingToShowOrTheWrongThreadAnswersMinusOne)
{
    PSCore core (nullptr);
    auto& panel = core.Gui->GetContainer();

    // The count is 2 here, yet nothing is left to show once both entries are skipped. The next
    // call covers a list that is empty from the start.
    const char* skipped[] { "{skip}", "{skip}" };
    EXPECT_EQ (ShowModulePopupMenu (panel, skipped, 2, -1, nullptr), -1);
    EXPECT_EQ (ShowModulePopupMenu (panel, nullptr, 0, -1, nullptr), -1);

    const char* items[] { "A", "B" };
    // Starts at a value other than -1, so the check can only pass if the call on the other thread
    // answered. These items would make a menu, which leaves the thread as the reason for -1. The
    // join comes before the read, so the two threads never touch answer at once.
    int answer = 0;
    std::thread other ([&] { answer = ShowModulePopupMenu (panel, items, 2, -1, nullptr); });
    other.join();
    EXPECT_EQ (answer, -1);
}
