/*
 * Shows the instance's MPE links in a table and edits its pitch-bend settings and the highlight of
 * MPE-capable controls. The MPE manager holds the actual state: the widgets send edits to it, and
 * Refresh copies its state back into them. The tab itself remembers only whether the user wants
 * the highlight, because the highlight is switched off whenever the tab is left.
 */
#include "midi/window/MPETab.h"
#include "midi/window/MPETableListBox.h"
#include "midi/window/MPETableModel.h"
#include "midi/mpe/MPEManager.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

MPETab::MPETab (PSCore& owner)
    : core (owner)
{
    table = std::make_unique<MPETableListBox> (core);
    table->setName ("mpeTable");
    table->setBounds (5, 35, 348, 376);
    addAndMakeVisible (*table);

    bendRange = std::make_unique<juce::Slider> (juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft);
    bendRange->setName ("bendRange");
    bendRange->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 25, 20);
    bendRange->setRange (2.0, 96.0, 1.0);
    bendRange->addListener (this);
    bendRange->setBounds (192, 6, 72, 24);
    addAndMakeVisible (*bendRange);

    pitchBendToggle = std::make_unique<juce::ToggleButton> (TRANS ("Pitch Bend Range (+/-):"));
    pitchBendToggle->setName ("Pitch Bend Range");
    pitchBendToggle->addListener (this);
    pitchBendToggle->setBounds (5, 5, 187, 24);
    addAndMakeVisible (*pitchBendToggle);

    showButton = std::make_unique<juce::TextButton> (TRANS ("Show"));
    showButton->setName ("Show MPE Controls");
    showButton->addListener (this);
    showButton->setBounds (280, 6, 65, 24);
    addAndMakeVisible (*showButton);

    setSize (600, 400);

    model = std::make_unique<MPETableModel> (core);
    table->setModel (model.get());
    // Table and model point at each other, so both must exist before they are joined.
    model->SetTable (table.get());
    showMPEControls = PSPrefs::GetInstance()->bShowMPEHighlitedControls;
    // Refresh touches the table, the slider and both buttons, so it comes after all of them are
    // built.
    Refresh();
}

MPETab::~MPETab()
{
    // The table goes before the model because it holds a plain pointer to it.
    table.reset();
    bendRange.reset();
    pitchBendToggle.reset();
    showButton.reset();
    model.reset();
}

void MPETab::SetHighlight (bool on)
{
    core.MPE->SetShowHighlight (on);
    // The switch is set even without an editor; only the repaint needs one.
    if (core.Gui != nullptr)
        if (auto* panel = core.Gui->FindContainer())
            panel->RepaintAllComponents();
}

void MPETab::OnTabSelected()
{
    // The remembered wish is compared with the manager's present state, so the controls are
    // repainted only when the highlight really changes.
    if (showMPEControls && ! core.MPE->GetShowHighlight())
        SetHighlight (true);
    UpdateShowButton();
}

void MPETab::OnTabDeselected()
{
    // Only the manager's switch goes off. The wish and the preference stay, so the next selection
    // brings the highlight back.
    if (core.MPE->GetShowHighlight())
        SetHighlight (false);
    UpdateShowButton();
}

void MPETab::UpdateShowButton()
{
    showButton->setButtonText (core.MPE->GetShowHighlight() ? "Hide" : "Show");
}

void MPETab::Refresh()
{
    table->updateContent();
    table->repaint();
    const bool used = core.MPE->UsesPitchBend();
    bendRange->setEnabled (used);
    // Neither widget may notify here: a slider message would lead to SetPitchBendRange, which
    // records an undo step and switches pitch bend on, although nobody edited anything.
    pitchBendToggle->setToggleState (used, juce::dontSendNotification);
    bendRange->setValue (core.MPE->GetPitchBendRange(), juce::dontSendNotification);
    UpdateShowButton();
}

void MPETab::buttonClicked (juce::Button* button)
{
    if (button == pitchBendToggle.get())
    {
        // The toggle has already flipped when the click arrives, so its state is the new setting.
        core.MPE->SetUsesPitchBend (pitchBendToggle->getToggleState(), true, true);
        bendRange->setEnabled (pitchBendToggle->getToggleState());
    }
    else if (button == showButton.get())
    {
        SetHighlight (! core.MPE->GetShowHighlight());
        // Only a click on this button changes the wish, which is also stored as a preference for
        // tabs created later.
        showMPEControls = core.MPE->GetShowHighlight();
        PSPrefs::GetInstance()->bShowMPEHighlitedControls = showMPEControls;
        UpdateShowButton();
    }
}

void MPETab::sliderValueChanged (juce::Slider* slider)
{
    // The slider moves in whole steps from 2 to 96, so the cast loses nothing.
    if (slider == bendRange.get())
        core.MPE->SetPitchBendRange ((int) bendRange->getValue(), true, true);
}

void MPETab::resized()
{
    // At 600 by 400 the table is 592 by 352, leaving 3 pixels on the right and 13 below.
    table->setSize (getWidth() - 8, getHeight() - 48);
}

void MPETab::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff24192f));
}
