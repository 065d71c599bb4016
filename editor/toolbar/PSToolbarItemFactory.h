// Makes the toolbar's items by id and says which items a product's toolbar shows, from the
// product options and the deliverable. Controls the module moves onto the toolbar get
// generic items numbered from 10000.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSCore;

class PSToolbarItemFactory : public juce::ToolbarItemFactory
{
public:
    enum ToolbarItemId
    {
        NewPreset = 3,
        SavePreset = 5,
        PresetDisplay = 6,
        PreviousPreset = 7,
        NextPreset = 8,
        Undo = 9,
        Redo = 10,
        Settings = 11,
        Zoom = 12,
        Oversampling = 13,
        MidiLearn = 14,
        MPE = 15,
        Tempo = 16,
        Transparency = 17,
        CableColour = 18,
        ShowHideCables = 19,
        QwertyKeyboard = 20,
        MidiPanic = 21,
        Help = 23,
        UpdateAvailable = 24,
        FirstModuleItem = 10000,
        LastModuleItem = 10500
    };

    explicit PSToolbarItemFactory (PSCore* core);

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;
    juce::ToolbarItemComponent* createItem (int itemId) override;

    // The id the next module item takes.
    int NextModuleItemId = FirstModuleItem;

private:
    static bool InStandalone();
    juce::ToolbarItemComponent* MakeItem (int itemId);

    PSCore* core;
};
