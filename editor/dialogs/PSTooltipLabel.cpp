/*
 * Scans the desktop's mouse sources when Return arrives and takes the first whose button is down
 * inside the text field; the label's own handler, which ends the edit, runs only when none is
 * found.
 */
#include "PSTooltipLabel.h"

void PSTooltipLabel::textEditorReturnKeyPressed (juce::TextEditor& field)
{
    auto& desktop = juce::Desktop::getInstance();
    const float globalScale = desktop.getGlobalScaleFactor();
    for (const auto& source : desktop.getMouseSources())
    {
        if (! source.isDragging())
            continue;

        auto screenPoint = source.getScreenPosition();
        if (globalScale != 1.0f)
            screenPoint /= globalScale;
        const auto point = field.getLocalPoint (nullptr, screenPoint);
        if (field.getLocalBounds().toFloat().contains (point))
        {
            field.setHighlightedRegion ({});
            field.setCaretPosition (field.getTextIndexAt (juce::roundToInt (point.x), juce::roundToInt (point.y)));
            // Leaving here skips the base handler, so the editor stays open.
            return;
        }
    }

    juce::Label::textEditorReturnKeyPressed (field);
}
