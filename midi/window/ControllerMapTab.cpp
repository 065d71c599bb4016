/*
 * Builds the learn button, the mapping table and the scope choice, and ties them to the mapping
 * manager. The manager is the table's model, holds a pointer to the table and broadcasts its
 * changes, so the destructor has to undo these ties. Clicks go to the manager, and the button text
 * is then read back from its state, as it is again on each of its change messages. Selecting the
 * tab starts the manager's live-value timer, and leaving stops it.
 */
#include "midi/window/ControllerMapTab.h"
#include "midi/mapping/ControlMappingManager.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "editor/GuiManager.h"

// The mapping manager is dereferenced here and used again in the destructor, so it must exist
// before the tab and outlive it.
ControllerMapTab::ControllerMapTab (PSCore& owner)
    : manager (*owner.MappingManager), core (owner)
{
    learnButton = std::make_unique<juce::TextButton> ("MIDI Learn");
    learnButton->setName ("learnButton");
    learnButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff808080));
    learnButton->setBounds (5, 5, 104, 24);
    learnButton->setWantsKeyboardFocus (false);
    learnButton->addListener (this);
    addAndMakeVisible (*learnButton);

    table = std::make_unique<juce::TableListBox>();
    table->setName ("controllerTable");
    table->setBounds (5, 35, 432, 600);
    table->setModel (&manager);
    auto& header = table->getHeader();
    const struct { int id; const char* title; int width; } columns[] = {
        { ControlMappingManager::NameColumn, "Name", 130 },   { ControlMappingManager::TypeColumn, "Type", 44 },
        { ControlMappingManager::ValueColumn, "Value", 45 },  { ControlMappingManager::PresetColumn, "Preset", 49 },
        { ControlMappingManager::MinColumn, "Min", 35 },      { ControlMappingManager::MaxColumn, "Max", 35 },
        { ControlMappingManager::CurveColumn, "Curve", 44 }
    };
    // The ids are the manager's own column constants, by which it is asked for cells. Each column
    // can shrink to 30 pixels, and -1 sets no maximum width.
    for (const auto& column : columns)
        header.addColumn (column.title, column.id, column.width, 30, -1, juce::TableHeaderComponent::defaultFlags);
    table->getViewport()->setScrollBarsShown (true, true, true, true);
    table->setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff24192f));
    table->autoSizeAllColumns();
    table->setRowHeight (36);
    table->setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (*table);
    manager.SetTable (table.get());
    manager.addChangeListener (this);

    label = std::make_unique<juce::Label> ("mapping_type", "New Mapping Type:");
    label->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label->setJustificationType (juce::Justification::centredRight);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffd0d0d0));
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label->setBounds (147, 5, 144, 24);
    addAndMakeVisible (*label);

    scopeBox = std::make_unique<juce::ComboBox> ("newPresetType");
    scopeBox->setEditableText (false);
    scopeBox->setJustificationType (juce::Justification::centredLeft);
    scopeBox->setTextWhenNothingSelected ({});
    scopeBox->setTextWhenNoChoicesAvailable ("(no choices)");
    scopeBox->setBounds (296, 7, 89, 22);
    scopeBox->addListener (this);
    scopeBox->addItem ("Global", 1);
    scopeBox->addItem ("Preset", 2);
    // The items must exist before one can be selected. As the listener is already attached,
    // comboBoxChanged runs later from the message loop and normally stores the same choice back.
    scopeBox->setSelectedId (PSPrefs::GetInstance()->bNewMappingsAreGlobal ? 1 : 2, juce::sendNotificationAsync);
    addAndMakeVisible (*scopeBox);

    // Setting the size calls resized(), which uses the table, so the table must exist by now. At
    // 600 by 400 the table becomes 594 by 352, replacing the size given above.
    setSize (600, 400);
    UpdateLearnButton();
}

ControllerMapTab::~ControllerMapTab()
{
    // The manager lets go of the table and of this listener before the table is deleted, so that
    // neither pointer is left dangling.
    manager.SetTable (nullptr);
    manager.removeChangeListener (this);
    learnButton.reset();
    table.reset();
    label.reset();
    scopeBox.reset();
}

void ControllerMapTab::UpdateLearnButton()
{
    learnButton->setButtonText (manager.IsLearning() ? "Stop Learning" : "MIDI Learn");
}

void ControllerMapTab::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &manager)
        UpdateLearnButton();
}

void ControllerMapTab::buttonClicked (juce::Button* button)
{
    if (button != learnButton.get())
        return;
    // A transaction is opened only when learning is about to start, so undo steps recorded from
    // then on gather under this name. Without an editor there is no undo manager here, and
    // learning is still switched.
    if (! manager.IsLearning() && core.Gui != nullptr)
        core.Gui->GetUndoManager().beginNewTransaction ("MIDI Learn");
    manager.SetLearnMode (! manager.IsLearning());
    UpdateLearnButton();
}

void ControllerMapTab::comboBoxChanged (juce::ComboBox* box)
{
    // Only id 1 means global; id 2, or 0 for no selection, stores false.
    if (box == scopeBox.get())
        PSPrefs::GetInstance()->bNewMappingsAreGlobal = scopeBox->getSelectedId() == 1;
}

void ControllerMapTab::OnTabSelected()
{
    manager.SetLiveValueTimer (true);
}

void ControllerMapTab::OnTabDeselected()
{
    manager.SetLiveValueTimer (false);
    manager.SetLearnMode (false);
}

void ControllerMapTab::resized()
{
    // With its corner at (5, 35), the table ends 1 pixel from the right edge and 13 from the
    // bottom.
    table->setSize (getWidth() - 6, getHeight() - 48);
}

void ControllerMapTab::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff24192f));
}
