/*
 * Turns a flat list of marked-up texts into a JUCE popup menu and the user's choice back into a
 * list position. BuildModulePopupMenu first grows a tree of nodes, stripping the marks and letting
 * ResolveSubMenuPath pick the node each entry belongs to; FillPopupMenu then copies the tree into
 * menus from the deepest level up. The tree is needed because JUCE copies a submenu when it is
 * added, while a later list entry may still add to an earlier submenu. ShowModulePopupMenu runs
 * both passes and shows the result.
 */
#include "core/host/PopupMenuMarkup.h"
#include "core/host/ModuleText.h"
#include "core/PSCore.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

namespace
{
    const juce::String separatorText ("{sep}");
    const juce::String skipText ("{skip}");
    const juce::String tickedMark ("{ticked}");
    const juce::String disabledMark ("{disabled}");
    const juce::String subMenuOpen ("{{");
    const juce::String subMenuClose ("}}");

    // The menu made here stays empty until FillPopupMenu runs; until then the node's children hold
    // the content.
    std::shared_ptr<TSubMenuStuff> MakeSubMenu (const juce::String& name)
    {
        auto node = std::make_shared<TSubMenuStuff>();
        node->text = name;
        node->menu = std::make_unique<juce::PopupMenu>();
        node->isSubMenu = true;
        return node;
    }

    void AddSeparator (TSubMenuStuff& target)
    {
        auto node = std::make_shared<TSubMenuStuff>();
        node->isSeparator = true;
        target.children.push_back (std::move (node));
    }

    // The editor's zoom: the mean of the absolute scale factors of the editor root.
    double EditorZoom (PSContainer& panel)
    {
        const auto& gui = panel.GetCore().Gui;
        if (gui == nullptr)
            return 1.0;
        // Absolute values keep a mirrored axis from cancelling the other: factors of -2 and 2 give
        // 2, not 0.
        const auto transform = gui->getTransform();
        return (std::abs (transform.mat00) + std::abs (transform.mat11)) / 2.0;
    }
}

TSubMenuStuff& ResolveSubMenuPath (juce::String& text, TSubMenuStuff& parent, bool ticked)
{
    auto* node = &parent;
    // For "{{A}}{{B}}Cut" the first turn enters A and leaves "{{B}}Cut", the second enters B and
    // leaves "Cut", and the third finds no mark and stops. Each full turn shortens the text, so
    // the loop ends.
    for (;;)
    {
        const int open = text.indexOf (subMenuOpen);
        // The search for the end starts behind the opening mark, so a stray "}}" earlier in the
        // text is not taken for it.
        const int close = open < 0 ? -1 : text.indexOf (open + subMenuOpen.length(), subMenuClose);
        if (close < 0)
            break;

        const auto name = text.substring (open + subMenuOpen.length(), close);
        // Whatever stood before the opening mark goes too: "x{{A}}y" leaves "y".
        text = text.substring (close + subMenuClose.length());

        auto& children = node->children;
        // Names are compared exactly and only within this level, so entries far apart in the list
        // share one submenu, while an item of the same text is passed over.
        const auto existing = std::find_if (children.begin(), children.end(),
                                            [&] (const auto& child) { return child->isSubMenu && child->text == name; });
        if (existing != children.end())
        {
            node = existing->get();
        }
        else
        {
            // A submenu made for a ticked item shows the tick on its way down.
            children.push_back (MakeSubMenu (name));
            node = children.back().get();
            node->subMenuTicked = ticked;
        }
    }

    // An existing submenu shows the tick only when the ticked item sits directly in it.
    if (ticked && node != &parent)
        node->subMenuTicked = true;
    return *node;
}

// The node and every submenu below it must already own a menu. Entries are appended, so a second
// call on the same node would double them.
void FillPopupMenu (TSubMenuStuff& node)
{
    for (const auto& child : node.children)
    {
        if (! child->children.empty())
            FillPopupMenu (*child);

        if (child->isSubMenu)
            node.menu->addSubMenu (child->text, *child->menu, true, nullptr, child->subMenuTicked);
        else if (child->isSeparator)
            node.menu->addSeparator();
        else
            node.menu->addItem (child->itemId, child->text, child->enabled, child->ticked);
    }
}

juce::PopupMenu BuildModulePopupMenu (const char* const* items, int count, int tickedIndex)
{
    TSubMenuStuff root;
    root.menu = std::make_unique<juce::PopupMenu>();

    // The index also counts separators and skipped texts, so "Cut", "{sep}", "Paste" get the ids 1
    // and 3 for the two items.
    for (int i = 0; items != nullptr && i < count; ++i)
    {
        auto text = TextFromModule (items[i]);
        if (text == separatorText)
        {
            AddSeparator (root);
            continue;
        }
        if (text == skipText)
            continue;

        // The marks are taken out before the submenu path is read, so one placed inside "{{name}}"
        // does not become part of the name.
        const bool ticked = i == tickedIndex || text.contains (tickedMark);
        text = text.replace (tickedMark, {});
        const bool enabled = ! text.contains (disabledMark);
        text = text.replace (disabledMark, {});

        auto& target = ResolveSubMenuPath (text, root, ticked);
        // The text has changed since the first test: "{{A}}{sep}" is now "{sep}", and target is A.
        if (text == separatorText)
        {
            AddSeparator (target);
            continue;
        }

        auto item = std::make_shared<TSubMenuStuff>();
        item->text = text;
        item->enabled = enabled;
        item->ticked = ticked;
        item->itemId = i + 1;
        target.children.push_back (std::move (item));
    }

    FillPopupMenu (root);
    return std::move (*root.menu);
}

int ShowModulePopupMenu (PSContainer& panel, const char* const* items, int count, int tickedIndex,
                         juce::Component* control)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return -1;

    auto menu = BuildModulePopupMenu (items, count, tickedIndex);
    // JUCE does not count separators as items, so a menu of separators alone is not shown either.
    if (menu.getNumItems() == 0)
        return -1;

    auto target = juce::Desktop::getMousePosition();
    if (control != nullptr)
    {
        const auto zoom = EditorZoom (panel);
        // The control's own size is unzoomed while the target is in screen coordinates. A control
        // of 80 by 20 at zoom 1.5 gives an offset of 60 and 15.
        target = control->getScreenPosition() + juce::Point<int> ((int) (control->getWidth() / 2.0 * zoom),
                                                                  (int) (control->getHeight() / 2.0 * zoom));
    }

    // JUCE answers 0 when nothing was chosen, which gives -1.
    return menu.showAt (juce::Rectangle<int> (target.x, target.y, 0, 0)) - 1;
}
