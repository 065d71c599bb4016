/*
 * Keeps one owned editor centred in its table cell, optionally widening it first.
 */
#include "midi/window/CellContainer.h"

CellContainer::CellContainer (juce::Component* ownedContent, bool stretchContent, int minimum)
    : content (ownedContent), stretch (stretchContent), minimumWidth (minimum)
{
    addAndMakeVisible (*content);
}

CellContainer::~CellContainer() = default;

void CellContainer::resized()
{
    // A 100-pixel cell gives a 96-pixel editor, unless minimumWidth is larger. Centring comes
    // afterwards because it uses the new size.
    if (stretch)
        content->setSize (juce::jmax (minimumWidth, getWidth() - 4), content->getHeight());
    content->setCentrePosition (getLocalBounds().getCentre());
}
