/*
 * Turns two end points, a thickness and arrowhead sizes into a component rectangle and draws the
 * line inside it. The setters for points and sizes pass their input through ShapeLimits first,
 * then store it and refresh the bounds or just repaint. The margin links the two halves:
 * UpdateBounds() derives it and grows the rectangle by it, and paint() uses it to find the line
 * again inside that rectangle. A change to the points, thickness, arrow flag or arrowhead width
 * therefore has to go through UpdateBounds().
 */
#include "controls/PSLine.h"
#include <cstdlib>
#include "controls/ShapeLimits.h"
#include "core/PSHost.h"
#include "editor/GuiManager.h"

PSLine::PSLine (PSCore* owner) : PSComponent (owner, this)
{
    setInterceptsMouseClicks (false, false);
}

void PSLine::Destroy()
{
    UnloadSkin();
    delete this;
}

//==============================================================================
void PSLine::UpdateMargin()
{
    // Half the stroke lies on each side of the ideal line, so half the widest part is enough. With
    // a minimum of 1, thickness 4 and arrowhead width 10, the margin is 2 without an arrow and 5
    // with one.
    margin = juce::jmax (GetMinimumMargin(), thickness / 2.0f);
    if (arrow)
        margin = juce::jmax (margin, arrowheadWidth / 2.0f);
}

void PSLine::UpdatePosition()
{
    UpdateMargin();
    setTopLeftPosition ((int) ((float) juce::jmin (x1, x2) - margin), (int) ((float) juce::jmin (y1, y2) - margin));
}

void PSLine::UpdateSize()
{
    UpdateMargin();
    const int grown = (int) (2.0f * margin);
    setSize (std::abs (x1 - x2) + grown, std::abs (y1 - y2) + grown);
}

void PSLine::UpdateBounds()
{
    UpdateMargin();
    UpdatePosition();
    UpdateSize();

    if (auto* control = GetModuleControl())
    {
        control->lineBounds[0] = getX();
        control->lineBounds[1] = getY();
        control->lineBounds[2] = getWidth();
        control->lineBounds[3] = getHeight();
    }
    repaint();
}

//==============================================================================
void PSLine::SetColor (juce::uint32 argb)
{
    colour = argb;
    repaint();
}

void PSLine::SetThickness (float pixels)
{
    // A rejected size leaves the previous thickness and bounds untouched.
    if (! ShapeLimits::LimitSize (pixels, *this, "thickness"))
        return;
    thickness = pixels;
    UpdateBounds();
}

void PSLine::SetStart (int x, int y)
{
    const auto point = ShapeLimits::LimitPoint ({ x, y }, *this);
    x1 = point.x;
    y1 = point.y;
    UpdateBounds();
    RepaintEditor ({});
}

void PSLine::SetEnd (int x, int y)
{
    const auto point = ShapeLimits::LimitPoint ({ x, y }, *this);
    x2 = point.x;
    y2 = point.y;
    UpdateBounds();
    RepaintEditor ({});
}

void PSLine::SetPoints (int newX1, int newY1, int newX2, int newY2)
{
    // This has to come before the points change, while getBounds() still gives the old area.
    RepaintEditor (getBounds().expanded (1));
    const auto start = ShapeLimits::LimitPoint ({ newX1, newY1 }, *this);
    const auto end = ShapeLimits::LimitPoint ({ newX2, newY2 }, *this);
    x1 = start.x;
    y1 = start.y;
    x2 = end.x;
    y2 = end.y;
    UpdateBounds();
}

void PSLine::SetArrow (bool isArrow)
{
    arrow = isArrow;
    UpdateBounds();
}

void PSLine::SetArrowheadWidth (float pixels)
{
    if (! ShapeLimits::LimitSize (pixels, *this, "arrowhead width"))
        return;
    arrowheadWidth = pixels;
    UpdateBounds();
}

void PSLine::SetArrowheadLength (float pixels)
{
    if (! ShapeLimits::LimitSize (pixels, *this, "arrowhead length"))
        return;
    arrowheadLength = pixels;
    // The length plays no part in the margin, so the bounds stay as they are.
    repaint();
}

// An empty area stands for the whole editor. Without an editor root (or before the line
// is on it) the parent repaints instead.
void PSLine::RepaintEditor (juce::Rectangle<int> areaInParent)
{
    auto* parent = getParentComponent();
    juce::Component* root = GetGuiManager();
    if (root == nullptr || parent == nullptr || ! root->isParentOf (parent))
        root = parent;
    if (root == nullptr)
        return;

    if (areaInParent.isEmpty())
        root->repaint();
    else
        root->repaint (root == parent ? areaInParent : root->getLocalArea (parent, areaInParent));
}

//==============================================================================
void PSLine::paint (juce::Graphics& g)
{
    const float t = thickness;
    if (t <= 0.0f || juce::Colour (colour).getAlpha() == 0)
        return;

    g.setColour (juce::Colour (colour));
    const float m = margin;
    const bool drawsArrow = arrow && arrowheadWidth > 0.0f && arrowheadLength > 0.0f;

    if (! drawsArrow && x1 == x2)
    {
        // The line's centre sits one margin in from the left edge, so the bar starts half a
        // thickness before it: margin 2 and thickness 4 give x = 0.
        g.fillRect (m - t / 2.0f, m, t, (float) std::abs (y1 - y2));
        return;
    }
    if (! drawsArrow && y1 == y2)
    {
        g.fillRect (m, m - t / 2.0f, (float) std::abs (x1 - x2), t);
        return;
    }

    // The points are in the parent's coordinates, so the component's origin is subtracted. A line
    // from (10, 10) to (50, 30) with margin 2 has its origin at (8, 8) and runs locally from (2,
    // 2) to (42, 22).
    const juce::Line<float> line ((float) (x1 - getX()), (float) (y1 - getY()), (float) (x2 - getX()), (float) (y2 - getY()));
    if (drawsArrow)
        g.drawArrow (line, t, arrowheadWidth, arrowheadLength);
    else
        g.drawLine (line, t);
}
