/*
 * Splits the item into a content area and a label by toolbar style, tells the subclass when the
 * area has been worked out, and lets it draw there. The area is stored by resized and read by
 * paintButton.
 */
#include "editor/toolbar/MyBorderToolbarItem.h"

MyBorderToolbarItem::MyBorderToolbarItem (int id, const juce::String& label)
    : juce::ToolbarItemComponent (id, label, true)
{
    setName (label);
}

void MyBorderToolbarItem::resized()
{
    if (getStyle() == juce::Toolbar::textOnly)
        contentArea = {};
    else
    {
        // With text the content gets 55% of the height: of 40 pixels it takes 22, and with no
        // border the label starts at 22 and gets the other 18.
        const int height = getStyle() == juce::Toolbar::iconsWithText ? juce::roundToInt (getHeight() * 0.55)
                                                                       : getHeight() - 2 * border;
        contentArea = { border, border, getWidth() - 2 * border, height };
    }
    contentAreaChanged (contentArea);
}

void MyBorderToolbarItem::paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    if (drawBackground)
        getLookAndFeel().paintToolbarButtonBackground (g, getWidth(), getHeight(), isMouseOver, isMouseDown, *this);

    if (getStyle() != juce::Toolbar::iconsOnly)
    {
        const int indent = contentArea.getX();
        const bool withText = getStyle() == juce::Toolbar::iconsWithText;
        const int y = withText ? contentArea.getBottom() + indent / 2 : 0;
        const int height = withText ? getHeight() - contentArea.getHeight() : getHeight();
        getLookAndFeel().paintToolbarButtonLabel (g, indent, y, getWidth() - indent * 2, height, getButtonText(), *this);
    }

    if (contentArea.isEmpty())
        return;
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (contentArea);
    // Subclasses draw from (0, 0) of their own area; the saved state brings the origin and clip
    // back on return.
    g.setOrigin (contentArea.getPosition());
    paintButtonArea (g, contentArea.getWidth(), contentArea.getHeight(), isMouseOver, isMouseDown);
}
