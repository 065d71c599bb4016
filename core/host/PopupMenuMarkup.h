// Popup menus of the module: a flat list of item texts whose markup makes separators,
// skipped positions, ticked and disabled items and nested submenus. The module never sees
// menu ids; it gets back the position of the chosen text in its list.
//
// Markup of one text at list position i:
//   "{sep}"          a separator in the top menu
//   "{skip}"         nothing; position i is used up
//   "{ticked}"       anywhere in the text: the item is ticked
//   "{disabled}"     anywhere in the text: the item is disabled
//   "{{name}}rest"   the item "rest" belongs to submenu "name" (nestable; "{sep}" as the
//                    rest makes a separator in the submenu)
// Anything else is an item with id i + 1.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

class PSContainer;

// One node of the menu being built: the root, a submenu, a separator or an item.
struct TSubMenuStuff
{
    juce::String text;
    std::unique_ptr<juce::PopupMenu> menu;   // the root and submenus only
    bool subMenuTicked = false;
    bool enabled = true;
    bool ticked = false;
    bool isSubMenu = false;
    bool isSeparator = false;
    int itemId = 0;
    std::vector<std::shared_ptr<TSubMenuStuff>> children;
};

// Finds or makes the submenus the text's "{{name}}" parts name, starting below parent, and
// leaves the text after the last of them in text. Without such a part, or when a "{{" has
// no "}}" after it, no (further) submenu is named and the text stays as it is.
TSubMenuStuff& ResolveSubMenuPath (juce::String& text, TSubMenuStuff& parent, bool ticked);

// Fills the node's menu from its children, each submenu completed before it is copied in.
void FillPopupMenu (TSubMenuStuff& node);

// The menu the module's list makes (8-bit text, one character per byte; a null list or a
// count below 1 makes an empty menu). The item at tickedIndex is ticked as well.
juce::PopupMenu BuildModulePopupMenu (const char* const* items, int count, int tickedIndex);

// Shows the menu synchronously at the centre of the control, or at the mouse without one,
// and returns the list position of the chosen text; -1 when dismissed, when the menu is
// empty or when called off the message thread.
int ShowModulePopupMenu (PSContainer& panel, const char* const* items, int count, int tickedIndex,
                         juce::Component* control);
