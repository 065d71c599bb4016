/*
 * Builds a settings page at fixed positions and ties its controls to the shared PSPrefs object in
 * both directions. The constructor makes the controls, hides or moves what the product does not
 * offer, and lets Refresh fill them from the settings. After that the listener callbacks write
 * edits straight back and pass some of them on to the open editor through core.Gui, which may be
 * null. buttonClicked tells buttons apart by the pointers kept as members, so these must be set
 * before it or Refresh runs.
 */
#include "app/preferences/InterfacePrefs.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "editor/GuiManager.h"

namespace
{
    // The knob list's ids, one above the position that gives the drag style.
    constexpr int verticalDragId = 1, horizontalDragId = 2, rotaryDragId = 3;
}

InterfacePrefs::InterfacePrefs (PSCore& instanceCore)
    : core (instanceCore)
{
    AddLabel ("doubleClickControlBehavior", "On Control Double-Click:", { 0, 101, 176, 24 }, juce::Justification::centredRight);
    editValue = &AddToggle ("Edit Value", "Edit Value", { 181, 101, 112, 24 });
    centerValue = &AddToggle ("Center Value", "Sets Default Value", { 277, 101, 200, 24 });
    editValue->setRadioGroupId (2);
    centerValue->setRadioGroupId (2);

    tooltipDelay = Own (new juce::Slider ("Tooltip delay time"));
    tooltipDelay->setSliderStyle (juce::Slider::LinearHorizontal);
    // Values snap to steps of 10 counted from 10: a stored 57 is shown as 60 and a stored 5 as 10.
    // Refresh sets the value silently, so the setting keeps its 57 until the slider is moved.
    tooltipDelay->setRange (10.0, 2000.0, 10.0);
    tooltipDelay->setTextBoxStyle (juce::Slider::TextBoxRight, true, 40, 20);
    tooltipDelay->setColour (juce::Slider::thumbColourId, juce::Colour (0xffcdbd23));
    tooltipDelay->setBounds (184, 38, 144, 24);
    tooltipDelay->addListener (this);
    addAndMakeVisible (tooltipDelay);

    AddLabel ("Tooltip Delay Label", "Tooltip Delay:", { 0, 37, 176, 24 }, juce::Justification::centredRight);
    AddLabel ("Mils Text", "milliseconds", { 328, 38, 80, 24 }, juce::Justification::centredLeft);
    showTooltipsOnChange = &AddToggle ("Show Tooltips on Change", "Show Tooltips When Automating Controls", { 16, 173, 400, 24 });
    mouseWheel = &AddToggle ("Mouse Wheeel Moves Control Option", "Mouse Wheel Adjusts Control Value", { 16, 125, 400, 24 });

    defaultWindowSize = &AddButton ("SetDefaultWindowSize", "Reset To Default Window Size", { 16, 8, 200, 24 });

    programChanges = &AddToggle ("ProgramChangesToPreset", "MIDI Program Changes Should Change Current Preset", { 16, 197, 400, 24 });
    askToSave = &AddToggle ("askToSavePresets", "Ask To Save Modified Presets", { 16, 221, 432, 24 });
    tooltipsOnMouseDown = &AddToggle ("Show Tooltips On Mouse Down", "Show Tooltips When Adjusting Controls With Mouse", { 16, 149, 400, 24 });
    AddLabel ("Knob Movement Label", "Knob Movement:\n\n", { 48, 67, 128, 24 }, juce::Justification::centredRight);

    knobStyle = Own (new juce::ComboBox ("Knob Style"));
    knobStyle->setEditableText (false);
    knobStyle->setJustificationType (juce::Justification::centredLeft);
    knobStyle->setTextWhenNothingSelected ({});
    knobStyle->setTextWhenNoChoicesAvailable ("(no choices)");
    // The items must stay in this order, because Refresh selects by id while comboBoxChanged
    // decides by position: Horizontal Drag has id 2 and position 1.
    knobStyle->addItem ("Vertical Drag", verticalDragId);
    knobStyle->addItem ("Horizontal Drag", horizontalDragId);
    knobStyle->addItem ("Rotary Drag", rotaryDragId);
    knobStyle->setBounds (184, 67, 144, 24);
    knobStyle->addListener (this);
    addAndMakeVisible (knobStyle);

    useOpenGL = &AddToggle ("useOpenGL", "Use OpenGL Hardware Acceleration", { 16, 297, 368, 24 });
    useMPE = &AddToggle ("useMPE", "Enable MPE mode", { 16, 271, 368, 24 });
    rememberMappings = &AddToggle ("saveLastMIDIForPlugins", "Remember MIDI Mappings For New Plug-in Instances", { 16, 246, 392, 24 });

    setSize (450, 400);
    // Both calls use the control pointers, so they come after the last control is made.
    ApplyProductOptions();
    Refresh();
}

InterfacePrefs::~InterfacePrefs()
{
    knobStyle->removeListener (this);
}

juce::Label& InterfacePrefs::AddLabel (const juce::String& name, const juce::String& text, juce::Rectangle<int> bounds,
                                       juce::Justification justification)
{
    auto* label = Own (new juce::Label (name, text));
    label->setFont (juce::Font (15.0f, juce::Font::plain));
    label->setJustificationType (justification);
    label->setEditable (false, false, false);
    label->setBounds (bounds);
    addAndMakeVisible (label);
    return *label;
}


// Hides what the product does not offer but keeps the buttons alive, so Refresh and buttonClicked
// can use them without null checks. With OpenGL offered and MPE not, the OpenGL button moves from
// y = 297 up to the hidden MPE button's 271 and closes the gap.
void InterfacePrefs::ApplyProductOptions()
{
    const auto& options = PSPrefs::GetInstance()->Options;
    useMPE->setVisible (options.OfferMPE);
    if (! options.OfferOpenGL)
        useOpenGL->setVisible (false);
    else if (! options.OfferMPE)
        useOpenGL->setTopLeftPosition (useMPE->getPosition());
}

// Sets buttons and slider without running their callbacks, so loading the page neither writes
// those settings again nor opens the restart or MPE messages. Of the two double-click buttons one
// is switched on, and their shared radio group clears the other.
void InterfacePrefs::Refresh()
{
    const auto* prefs = PSPrefs::GetInstance();
    (prefs->DoubleClickToEdit ? editValue : centerValue)->setToggleState (true, juce::dontSendNotification);
    tooltipDelay->setValue (prefs->tooltipDelayMils, juce::dontSendNotification);

    // Another stored style leaves the list as it is.
    if (prefs->KnobStyle == juce::Slider::RotaryVerticalDrag)
        knobStyle->setSelectedId (verticalDragId, juce::sendNotificationAsync);
    else if (prefs->KnobStyle == juce::Slider::RotaryHorizontalDrag)
        knobStyle->setSelectedId (horizontalDragId, juce::sendNotificationAsync);
    else if (prefs->KnobStyle == juce::Slider::Rotary)
        knobStyle->setSelectedId (rotaryDragId, juce::sendNotificationAsync);

    showTooltipsOnChange->setToggleState (prefs->bShowTooltipsWhenAdjustingAControl, juce::dontSendNotification);
    mouseWheel->setToggleState (prefs->bMouseWheelingOverControlsAdjustsValue, juce::dontSendNotification);
    programChanges->setToggleState (prefs->bProgramChangesChangePresets, juce::dontSendNotification);
    askToSave->setToggleState (prefs->bAskToSave, juce::dontSendNotification);
    tooltipsOnMouseDown->setToggleState (prefs->bShowTooltipsOnMouseDown, juce::dontSendNotification);
    useOpenGL->setToggleState (prefs->UseOpenGL, juce::dontSendNotification);
    // buttonClicked compares with this state. If OpenGL was on here, switching it off brings the
    // restart notice, and switching it on again brings none, since there is then nothing left to
    // change.
    openGLAtRefresh = prefs->UseOpenGL;
    // MPE mode is switched off elsewhere (the toolbar); the page only follows it on.
    if (prefs->bMPEMode)
        useMPE->setToggleState (true, juce::dontSendNotification);
    rememberMappings->setToggleState (prefs->bRememberLastPluginControllerInfo, juce::dontSendNotification);
}


// Switching between the two double-click buttons can call this twice, once for the button that
// goes off. That call has on == false and matches no branch, so the setting is written by the
// button that went on, whichever call comes first.
void InterfacePrefs::buttonClicked (juce::Button* button)
{
    auto* prefs = PSPrefs::GetInstance();
    const bool on = button->getToggleState();

    if (button == editValue && on)                 prefs->DoubleClickToEdit = true;
    else if (button == centerValue && on)          prefs->DoubleClickToEdit = false;
    else if (button == showTooltipsOnChange)       prefs->bShowTooltipsWhenAdjustingAControl = on;
    else if (button == mouseWheel)                 prefs->bMouseWheelingOverControlsAdjustsValue = on;
    else if (button == programChanges)             prefs->bProgramChangesChangePresets = on;
    else if (button == askToSave)                  prefs->bAskToSave = on;
    else if (button == tooltipsOnMouseDown)        prefs->bShowTooltipsOnMouseDown = on;
    else if (button == rememberMappings)           prefs->bRememberLastPluginControllerInfo = on;
    else if (button == defaultWindowSize)          ResetToDefaultWindowSize (core);
    else if (button == useOpenGL)
    {
        prefs->UseOpenGL = on;
        if (on != openGLAtRefresh)
            ShowRestartNotice (on);
    }
    else if (button == useMPE)
    {
        // Stored before the check for an editor, so the choice is kept even when there is no
        // GuiManager to tell.
        prefs->bMPEMode = on;
        if (core.Gui == nullptr)
            return;
        core.Gui->SetMPEMode (on);
        if (on && prefs->bDisplayMPEWarning)
            core.Gui->ShowMessage ("mpeWarning", "MPE Controller Required!",
                                   "MPE Mode requires an MPE-compatible MIDI controller. Without a proper MPE controller, "
                                       + prefs->DisplayName + " will only play a single voice.",
                                   2, false, {}, true, "Do Not Show This Again");
    }
}

void InterfacePrefs::ShowRestartNotice (bool openGLOn)
{
    if (core.Gui == nullptr)
        return;
    const auto& product = PSPrefs::GetInstance()->DisplayName;
    auto body = "This change will be made when " + product + " is restarted.";
    if (openGLOn)
        body << "\n\nWarning: If your computer does not support hardware acceleration, this may actually slow down "
             << product << " or increase CPU usage.";
    core.Gui->ShowMessage ("restart_tessary", "Restart of " + product + " Required", body, 3, false, {}, false, {});
}

void InterfacePrefs::sliderValueChanged (juce::Slider* slider)
{
    const int delay = (int) slider->getValue();
    PSPrefs::GetInstance()->tooltipDelayMils = delay;
    if (core.Gui != nullptr)
        core.Gui->SetTooltipDelay (delay);
}

// A selection made by Refresh arrives here too, a little later, and writes back the style it came
// from: a stored RotaryHorizontalDrag selects id 2, which is position 1, which gives
// RotaryHorizontalDrag again. With nothing selected the position is -1, which counts as vertical.
void InterfacePrefs::comboBoxChanged (juce::ComboBox* comboBox)
{
    const int position = comboBox->getSelectedItemIndex();
    PSPrefs::GetInstance()->KnobStyle = position <= 0 ? juce::Slider::RotaryVerticalDrag
                                      : position == 1 ? juce::Slider::RotaryHorizontalDrag
                                                      : juce::Slider::Rotary;
}

void InterfacePrefs::ResetToDefaultWindowSize (PSCore& core)
{
    auto* gui = core.Gui.get();
    if (gui == nullptr)
        return;
    const int width = gui->GetDefaultWidth();
    // The width is the manager's default, while the height follows the current content: 600 high
    // needs 600 without the toolbar and 600 + ToolbarHeight with it.
    const int height = gui->GetContentSize().getHeight() + (gui->IsToolbarAdded() ? GuiManager::ToolbarHeight : 0);

    if (auto* editor = gui->GetEditor())
        editor->setSize (width, height);
    else if (auto* window = gui->GetDocumentWindow())
        window->centreWithSize (width, height);
}
