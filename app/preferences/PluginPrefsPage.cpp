/*
 * Rebuilds a page of JUCE controls as look-alikes and sends the user's edits back to the original.
 * The constructor walks the page's children, CopyControl makes a plain control for each kind it
 * knows and listens to buttons, sliders, list boxes and text editors, and the constructor then
 * adds what all copies share, such as bounds. The callbacks pass on the control's name with its
 * new value, so a copy's name must equal the original's. State comes over from the original once,
 * while copying.
 */
#include "app/preferences/PluginPrefsPage.h"

namespace
{
    // The colour the source resolves for each id (its own or its look-and-feel's).
    void CopyMirrorColours (juce::Component& source, juce::Component& copy, std::initializer_list<int> colourIds)
    {
        for (const int id : colourIds)
            copy.setColour (id, source.findColour (id, false));
    }

    // At namespace scope the array behind this list lives as long as the list itself, so using it
    // later from CopyControl is valid.
    const std::initializer_list<int> mirrorTextColourIds {
        juce::Label::backgroundColourId, juce::Label::textColourId, juce::TextEditor::textColourId,
        juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId
    };
}

PluginPrefsPage::PluginPrefsPage (PrefPage& page)
    : modulePage (page)
{
    // Named by its title, the name its button has and "lastPrefPage" keeps.
    const char* title = modulePage.GetPageName();
    setName (title != nullptr ? juce::String::fromUTF8 (title) : juce::String());
    setComponentID (getName());

    for (auto* child : modulePage.getChildren())
    {
        auto copy = CopyControl (*child);
        if (copy == nullptr)
            continue;
        copy->setName (child->getName());
        copy->setEnabled (child->isEnabled());
        copy->setHelpText (child->getHelpText());
        copy->setBounds (child->getBounds());
        addAndMakeVisible (*copy);
        mirroredControls.add (copy.release());
    }

    setSize (modulePage.getWidth(), modulePage.getHeight());
}

// A subclass of a known control comes out as the plain JUCE class. Values are set silently and the
// listener is added last, so copying a button, slider or text editor reports no edit.
std::unique_ptr<juce::Component> PluginPrefsPage::CopyControl (juce::Component& source)
{
    if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&source))
    {
        auto copy = std::make_unique<juce::ToggleButton> (toggle->getButtonText());
        // Radio groups work among siblings, so the copies form a group of their own on this page.
        // The copy has no parent yet, so switching it on below clears no other button.
        copy->setRadioGroupId (toggle->getRadioGroupId(), juce::dontSendNotification);
        copy->setToggleState (toggle->getToggleState(), juce::dontSendNotification);
        copy->addListener (this);
        return copy;
    }
    if (auto* button = dynamic_cast<juce::TextButton*> (&source))
    {
        auto copy = std::make_unique<juce::TextButton> (button->getButtonText());
        copy->addListener (this);
        return copy;
    }
    if (auto* slider = dynamic_cast<juce::Slider*> (&source))
    {
        auto copy = std::make_unique<juce::Slider> (slider->getSliderStyle(), slider->getTextBoxPosition());
        // The range comes before the value, because a new slider runs from 0 to 10 and would clip
        // a value of 50 to 10. A maximum below the minimum is raised to it: 5 to 2 becomes 5 to 5.
        copy->setRange (slider->getMinimum(), juce::jmax (slider->getMinimum(), slider->getMaximum()), slider->getInterval());
        copy->setValue (slider->getValue(), juce::dontSendNotification);
        CopyMirrorColours (source, *copy, { juce::Slider::thumbColourId, juce::Slider::backgroundColourId,
                                            juce::Slider::trackColourId, juce::Slider::rotarySliderFillColourId,
                                            juce::Slider::rotarySliderOutlineColourId, juce::Slider::textBoxTextColourId,
                                            juce::Slider::textBoxBackgroundColourId, juce::Slider::textBoxHighlightColourId,
                                            juce::Slider::textBoxOutlineColourId });
        copy->addListener (this);
        return copy;
    }
    if (auto* comboBox = dynamic_cast<juce::ComboBox*> (&source))
    {
        auto copy = std::make_unique<juce::ComboBox>();
        copy->setEditableText (comboBox->isTextEditable());
        copy->setJustificationType (comboBox->getJustificationType());
        copy->setTextWhenNothingSelected (comboBox->getTextWhenNothingSelected());
        copy->setTextWhenNoChoicesAvailable (comboBox->getTextWhenNoChoicesAvailable());
        // An entry without text or with id 0 cannot be chosen in a list box.
        for (int i = 0; i < comboBox->getNumItems(); ++i)
        {
            const auto text = comboBox->getItemText (i);
            const int id = comboBox->getItemId (i);
            if (text.isNotEmpty() && id != 0)
                copy->addItem (text, id);
        }
        // The notification is asynchronous, so it can reach the listener added below, at a time
        // when the constructor has given the copy its name.
        copy->setSelectedId (comboBox->getSelectedId(), juce::sendNotificationAsync);
        // Set after the id, so that text matching no entry, as an editable box may hold, is what
        // ends up shown.
        copy->setText (comboBox->getText(), juce::sendNotificationAsync);
        CopyMirrorColours (source, *copy, mirrorTextColourIds);
        CopyMirrorColours (source, *copy, { juce::ComboBox::backgroundColourId, juce::ComboBox::textColourId,
                                            juce::ComboBox::outlineColourId, juce::ComboBox::buttonColourId,
                                            juce::ComboBox::arrowColourId, juce::ComboBox::focusedOutlineColourId });
        copy->addListener (this);
        return copy;
    }
    if (auto* editor = dynamic_cast<juce::TextEditor*> (&source))
    {
        auto copy = std::make_unique<juce::TextEditor> (juce::String(), editor->getPasswordCharacter());
        copy->setText (editor->getText(), false);
        CopyMirrorColours (source, *copy, mirrorTextColourIds);
        copy->addListener (this);
        return copy;
    }
    if (auto* group = dynamic_cast<juce::GroupComponent*> (&source))
    {
        auto copy = std::make_unique<juce::GroupComponent> (group->getName(), group->getText());
        CopyMirrorColours (source, *copy, { juce::GroupComponent::outlineColourId, juce::GroupComponent::textColourId });
        return copy;
    }
    if (auto* label = dynamic_cast<juce::Label*> (&source))
    {
        auto copy = std::make_unique<juce::Label> (label->getName(), label->getText());
        copy->setJustificationType (label->getJustificationType());
        CopyMirrorColours (source, *copy, { juce::Label::backgroundColourId, juce::Label::textColourId });
        return copy;
    }
    return nullptr;
}

void PluginPrefsPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void PluginPrefsPage::buttonClicked (juce::Button* button)
{
    // A radio button switched off by its group was not clicked: the module's own group
    // does the same when the clicked one reaches it.
    if (button->getRadioGroupId() != 0 && ! button->getToggleState())
        return;
    // Just the name is passed, not the state. With copy A on and copy B off in one group, a click
    // on B also switches A off; A's call ends above, and B alone is reported.
    modulePage.ClickButton (button->getName().toRawUTF8());
}

void PluginPrefsPage::sliderValueChanged (juce::Slider* slider)
{
    modulePage.SetSliderValue (slider->getName().toRawUTF8(), slider->getValue());
}

void PluginPrefsPage::comboBoxChanged (juce::ComboBox* comboBox)
{
    // Reported by id, since skipped entries can shift positions: if the first of three was left
    // out, the second is at position 0 here and at 1 in the module's box.
    modulePage.SetComboBoxId (comboBox->getName().toRawUTF8(), comboBox->getSelectedId());
}

void PluginPrefsPage::labelTextChanged (juce::Label* label)
{
    modulePage.SetControlText (label->getName().toRawUTF8(), label->getText().toRawUTF8());
}

void PluginPrefsPage::textEditorTextChanged (juce::TextEditor& editor)
{
    // getText returns a temporary string, so the raw pointer is valid until this call returns and
    // no longer.
    modulePage.SetControlText (editor.getName().toRawUTF8(), editor.getText().toRawUTF8());
}
