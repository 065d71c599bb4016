// The preset browser: a panel that drops down over the editor below the toolbar's preset
// display, with the search header and the category list on the left and the preset columns
// on the right. It holds no preset data; it shows the manager's lists and hands every user
// action to the manager. A left click outside it hides it, and so does a load unless the
// browser is pinned.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "presets/browser/CategoryListBox.h"
#include "presets/browser/CategoryListBoxModel.h"
#include "presets/browser/MultiColumnListBox.h"
#include "presets/browser/PresetListBoxModel.h"
#include "presets/browser/PresetSearchHeader.h"

class PresetManager;

class PresetDropList : public juce::Component,
                       public juce::ChangeListener,
                       public juce::ActionListener,
                       public juce::ComponentListener,
                       public juce::ActionBroadcaster
{
public:
    inline static const juce::String ShowingMessage { "preset-drop-showing" };
    inline static const juce::String HidingMessage { "preset-drop-hiding" };

    explicit PresetDropList (PresetManager& manager);
    ~PresetDropList() override;

    // Shows the panel inside the parent with its top-left corner at the position; nothing
    // when it already shows.
    void Show (juce::Component* parent, juce::Point<int> position);
    // Hides the panel, first clearing the manager's search when asked.
    void Hide (bool clearSearch);
    bool IsShowing() const { return getParentComponent() != nullptr; }
    // Reads the lists again after the manager rebuilt them, and the collections it offers
    // when they may have changed.
    void Refresh (bool collectionsChanged);
    void SelectPresetRow (int row);
    void SetCollectionText (const juce::String& collection);

    MultiColumnListBox& GetPresetList() { return presetList; }
    PresetListBoxModel& GetPresetModel() { return presetModel; }
    CategoryListBox& GetCategoryList() { return categoryList; }
    CategoryListBoxModel& GetCategoryModel() { return categoryModel; }
    PresetSearchHeader& GetHeader() { return header; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void actionListenerCallback (const juce::String& message) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    int maxWidth = 700;
    int maxHeight = 600;
    // Once set, rows the manager selects keep the preset columns' scroll position.
    bool keepScroll = false;

private:
    void SelectCurrentCategoryRow();
    void RepaintCategoryRow (int row);
    void SetCategoryHover (int row);
    void FillCollections();

    PresetManager& presets;
    CategoryListBox categoryList { "Category List Box" };
    CategoryListBoxModel categoryModel;
    PresetListBoxModel presetModel;
    MultiColumnListBox presetList;
    PresetSearchHeader header;
    juce::Component::SafePointer<juce::Component> listenedParent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDropList)
};
