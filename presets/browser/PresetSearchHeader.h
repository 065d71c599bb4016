// The controls above the browser's category list: the collection box, the preset type
// buttons, the search field, the refresh button and the pin. It keeps no preset data: each
// choice goes out as an action message that the browser turns into preset manager calls.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "presets/browser/SearchEditBox.h"

class PresetSearchHeader : public juce::Component,
                           public juce::ActionBroadcaster,
                           public juce::TextEditor::Listener,
                           public juce::ComboBox::Listener,
                           public juce::Button::Listener
{
public:
    inline static const juce::String SearchChanged { "search_changed" };
    inline static const juce::String CollectionChanged { "search_collection_changed" };
    inline static const juce::String ShowAll { "show_presets_all" };
    inline static const juce::String ShowEffects { "show_presets_fx" };
    inline static const juce::String ShowInstruments { "show_presets_insts" };
    inline static const juce::String RefreshPresets { "refresh_presets" };
    static constexpr int HeaderHeight = 70;

    PresetSearchHeader();
    ~PresetSearchHeader() override;

    // Refills the collection box with "<All Collections>" and the names; the chosen
    // collection stays chosen while it is among them.
    void SetCollections (const juce::StringArray& names);
    // Hides the type buttons and moves the search field and the pin up into their row.
    void HideTypeButtons();

    juce::String GetSearchText() { return searchField.GetEditor().getText(); }
    SearchEditBox& GetSearchField() { return searchField; }
    juce::ComboBox& GetCollectionBox() { return collectionBox; }
    juce::TextButton& GetAllButton() { return allButton; }
    juce::TextButton& GetEffectsButton() { return effectsButton; }
    juce::TextButton& GetInstrumentsButton() { return instrumentsButton; }
    juce::DrawableButton& GetRefreshButton() { return refreshButton; }
    juce::DrawableButton& GetPinToggle() { return pinToggle; }
    int GetHeaderHeight() const { return headerHeight; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button* button) override;

    juce::String pendingCollection;
    juce::String currentCollection;

private:
    juce::ComboBox collectionBox { "Collection Drop" };
    juce::TextButton allButton { "All Button" };
    juce::TextButton effectsButton { "FX Button" };
    juce::TextButton instrumentsButton { "Inst Button" };
    SearchEditBox searchField;
    juce::DrawableButton refreshButton { "refresh", juce::DrawableButton::ImageStretched };
    juce::DrawableButton pinToggle { "pin", juce::DrawableButton::ImageStretched };
    int headerHeight = HeaderHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSearchHeader)
};
