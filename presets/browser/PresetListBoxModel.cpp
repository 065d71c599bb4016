/*
 * Draws the presets of the current category and passes clicks and Return to the manager as row
 * numbers. The highlight comes from selectedRow, kept here, and from the owner's hoverIndex, not
 * from the selected flag the list box passes in. Both count rows of the full list, so the columns
 * share them, and code that moves the selection from outside has to set selectedRow and repaint as
 * well.
 */
#include "presets/browser/PresetListBoxModel.h"
#include "presets/browser/MultiColumnListBox.h"
#include "presets/PresetManager.h"
#include "editor/toolbar/ToolbarArt.h"

PresetListBoxModel::PresetListBoxModel (PresetManager& manager, MultiColumnListBox* ownerList)
    : owner (ownerList), presets (manager)
{
    ToolbarArt::LoadState (starImage, "browser-star", SkinImage::StateNormal);
    ToolbarArt::LoadState (starImageSelected, "browser-star-selected", SkinImage::StateNormal);
}

int PresetListBoxModel::getNumRows()
{
    return presets.GetNumPresetsInCategory();
}

void PresetListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    PresetInfo info;
    presets.GetPresetInfo (row, info);
    const auto text = info.displayName + (info.bIsEditedFactoryPreset ? "*" : "");
    const int hover = owner != nullptr ? owner->hoverIndex : -1;
    const auto& looks = owner != nullptr ? owner->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
    const bool highlighted = row == selectedRow || row == hover;

    auto textColour = juce::Colour (0xFF000000);
    if (row == selectedRow)
    {
        g.fillAll (looks.findColour (juce::ListBox::textColourId));
    }
    else if (row == hover)
    {
        g.fillAll (juce::Colour (0xFFE4D3FF));
    }
    else
    {
        g.fillAll (looks.findColour (juce::ListBox::backgroundColourId));
        textColour = looks.findColour (juce::ListBox::textColourId);
    }

    if (info.presetID.isNotEmpty() && presets.IsFavorite (info.presetID))
    {
        // In a row 24 high the star starts at 12 - 4 - 1 = 7 and is 9 high, which leaves 7 pixels
        // above it and 8 below.
        const juce::Rectangle<int> starArea (2, juce::jmax (0, (int) (height * 0.5 - 4)) - 1, 9, 9);
        (highlighted ? starImageSelected : starImage).Draw (g, SkinImage::StateNormal, false, 0.0f, &starArea);
    }

    g.setColour (textColour);
    // The star's space is kept on rows without one too, so the names line up. At a width of 225
    // the text starts at 14 and is 207 wide, ending 4 pixels before the edge.
    const int inset = juce::jmin (width, 10);
    g.drawText (text, inset + 4, 0, juce::jmax (width - inset - 8, 0), juce::jmax (height, 0),
                juce::Justification::centredLeft, true);
}

void PresetListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || event.mods.isPopupMenu())
    {
        if (owner != nullptr)
        {
            // A right click lights the row without loading it or moving selectedRow. The whole
            // owner is repainted, because the row lit before may be in another column.
            owner->hoverIndex = row;
            owner->repaint();
        }
        PresetInfo info;
        presets.GetPresetInfo (row, info);
        presets.ShowPresetMenu (event.getScreenPosition(), info);
        return;
    }
    // Set before the load, so a repaint that the load brings about already shows the new row.
    selectedRow = row;
    presets.LoadPresetAtIndex (row);
}

void PresetListBoxModel::returnKeyPressed (int lastRowSelected)
{
    // The arrow keys of MultiColumnListBox arrive here as well, so stepping through the list loads
    // each preset it lands on.
    selectedRow = lastRowSelected;
    presets.LoadPresetAtIndex (lastRowSelected);
}
