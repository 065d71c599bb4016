/*
 * Edits one CablePrefs object through toggles and sliders and hands it to PSPrefs after each edit.
 * That object belongs to the cable manager while there is one and otherwise to the page, a
 * difference that Prefs() hides. Refresh() goes the other way, from the settings to the controls,
 * and sends no notifications, so that loading does not count as editing. Signal animation has no
 * flag of its own: an Antensity of 0 means off, and the slider gives levels from 0.1 to 1.0.
 */
#include "app/preferences/CablePrefPage.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "editor/cables/CableMgr.h"
#include "editor/cables/CablePrefs.h"

namespace
{
    void SetUpCablePageLabel (juce::Label& label, const juce::String& name, const juce::String& text)
    {
        label.setName (name);
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (15.0f, juce::Font::plain));
        label.setJustificationType (juce::Justification::centredRight);
        label.setEditable (false, false, false);
    }

    // The range starts at 0.1, so the slider cannot reach the 0 that means no signal animation.
    // JUCE also limits values set from code, so a 0 shows as 0.1. The text box is read-only.
    void SetUpCablePageSlider (juce::Slider& slider, const juce::String& name, int boxWidth, juce::uint32 thumb)
    {
        slider.setName (name);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setRange (0.1, 1.0, 0.1);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, true, boxWidth, 20);
        slider.setColour (juce::Slider::thumbColourId, juce::Colour (thumb));
    }
}

CablePrefPage::CablePrefPage (PSCore& owner) : core (owner)
{
    // Added first, so the frame lies behind the two radio buttons at y 128, inside its span from
    // 104 to 168.
    transparent.setTextLabelPosition (juce::Justification::centredLeft);
    transparent.setBounds (16, 104, 368, 64);
    addAndMakeVisible (transparent);

    showSignalAnimation.setName ("Show Signal Animation");
    showSignalAnimation.setBounds (16, 176, 176, 24);
    SetUpCablePageSlider (signalAnimation, "Signal Animation", 40, 0xffb9b012);
    signalAnimation.setBounds (264, 176, 120, 24);
    cables3D.setName ("3DCables");
    cables3D.setBounds (16, 40, 192, 24);
    drawShadow.setName ("Draw Shadow");
    drawShadow.setBounds (224, 40, 192, 24);
    animateCables.setName ("Animate Cables");
    animateCables.setBounds (16, 8, 224, 24);
    allCables.setName ("All Cables");
    // Shares its group id with allButHoverJack, so turning one on turns the other off. Refresh()
    // relies on this and sets just the one that should be on.
    allCables.setRadioGroupId (1);
    allCables.setBounds (32, 128, 112, 24);
    SetUpCablePageLabel (thicknessLabel, "Cable Thickness Label", "Cable Thickness:");
    thicknessLabel.setBounds (32, 72, 120, 24);
    SetUpCablePageSlider (cableThickness, "Cable Thickness", 30, 0xffd2c817);
    cableThickness.setBounds (160, 72, 96, 24);
    SetUpCablePageLabel (speedLabel, "Speed Label", "Speed:\n");
    speedLabel.setBounds (200, 176, 55, 24);
    moveCablesAway.setName ("Move Cables Away");
    moveCablesAway.setBounds (224, 8, 160, 24);
    enableAnimations.setName ("Enable Animations");
    enableAnimations.setBounds (16, 208, 400, 24);
    allButHoverJack.setName ("All But Hover Jack");
    allButHoverJack.setRadioGroupId (1);
    allButHoverJack.setBounds (152, 128, 216, 24);

    for (auto* toggle : { &showSignalAnimation, &cables3D, &drawShadow, &animateCables, &allCables, &moveCablesAway,
                          &enableAnimations, &allButHoverJack })
    {
        addAndMakeVisible (toggle);
        toggle->addListener (this);
    }
    for (auto* slider : { &signalAnimation, &cableThickness })
    {
        addAndMakeVisible (slider);
        slider->addListener (this);
    }
    addAndMakeVisible (thicknessLabel);
    addAndMakeVisible (speedLabel);

    setSize (Width, Height);
    Refresh();
}

// Defined here, where CablePrefs is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
CablePrefPage::~CablePrefPage() = default;

// Asked anew on each use instead of being kept, so callers have to allow for null each time.
CableMgr* CablePrefPage::GetCableMgr() const
{
    return core.GetCableMgr();
}

// The page's own copy is filled at the first call without a manager and then kept, so edits made
// through the returned reference last between calls.
CablePrefs& CablePrefPage::Prefs()
{
    if (auto* mgr = GetCableMgr())
        return mgr->GetCablePrefs();
    if (ownPrefs == nullptr)
    {
        ownPrefs = std::make_unique<CablePrefs>();
        ownPrefs->ReadFrom (*PSPrefs::GetInstance());
    }
    return *ownPrefs;
}

// Hands over the whole object, so an edit has to be in Prefs() before this runs.
void CablePrefPage::Store()
{
    Prefs().WriteTo (*PSPrefs::GetInstance());
}

void CablePrefPage::ShowSignalAnimationEnabled (bool on)
{
    signalAnimation.setEnabled (on);
    speedLabel.setEnabled (on);
}

void CablePrefPage::Refresh()
{
    // The manager's settings are reloaded first, because the controls below are set from that same
    // object.
    if (auto* mgr = GetCableMgr())
        mgr->GetCablePrefs().ReadFrom (*PSPrefs::GetInstance());
    const auto& prefs = Prefs();
    // With a notification, a stored 0 could come back through sliderValueChanged() as 0.1 when the
    // slider stood higher, which would switch the animation on.
    signalAnimation.setValue (prefs.Antensity, juce::dontSendNotification);
    cables3D.setToggleState (prefs.b3DCables, juce::dontSendNotification);
    drawShadow.setToggleState (prefs.CableShadows, juce::dontSendNotification);
    animateCables.setToggleState (prefs.AnimateCables, juce::dontSendNotification);
    (prefs.TransButCurJack ? allButHoverJack : allCables).setToggleState (true, juce::dontSendNotification);
    moveCablesAway.setToggleState (prefs.CablesMoveAway, juce::dontSendNotification);
    cableThickness.setValue (prefs.CableThickness, juce::dontSendNotification);
    enableAnimations.setToggleState (prefs.bDoJackPlatterAnimations, juce::dontSendNotification);

    // An exact comparison is enough, since buttonClicked() passes exactly 0.0 for off.
    const bool animationOn = prefs.Antensity != 0.0;
    showSignalAnimation.setToggleState (animationOn, juce::dontSendNotification);
    ShowSignalAnimationEnabled (animationOn);
}

void CablePrefPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void CablePrefPage::sliderValueChanged (juce::Slider* slider)
{
    auto* mgr = GetCableMgr();
    if (slider == &signalAnimation)
    {
        // With a manager the level goes through its setter instead of straight into its settings.
        // Store() follows in both cases, as it copies from Prefs().
        if (mgr != nullptr)
            mgr->SetSignalAnimation (signalAnimation.getValue(), true);
        else
            Prefs().Antensity = signalAnimation.getValue();
        Store();
    }
    else if (slider == &cableThickness)
    {
        // These are the limits of the slider's own range: 0.05 would become 0.1, and 1.4 would
        // become 1.0. The manager is given the limited value too.
        Prefs().CableThickness = juce::jlimit (0.1, 1.0, cableThickness.getValue());
        Store();
        if (mgr != nullptr)
            mgr->SetCableThickness (Prefs().CableThickness);
    }
    if (mgr != nullptr)
        mgr->repaint();
}

void CablePrefPage::buttonClicked (juce::Button* button)
{
    auto& prefs = Prefs();
    auto* mgr = GetCableMgr();
    // Choosing one transparency radio button also reports the one that went off. The tests of "on"
    // below ignore that report: after a click on allButHoverJack, allCables arrives with false and
    // leaves TransButCurJack true. Without them it could write the opposite choice.
    const bool on = button->getToggleState();

    if (button == &showSignalAnimation)
    {
        // The slider keeps its place while the animation is off, so a level of 0.6 goes to 0.0 and
        // back to 0.6. After a Refresh() with a stored 0 the slider stands at 0.1, and that
        // becomes the level.
        const double level = on ? juce::jmax (0.1, signalAnimation.getValue()) : 0.0;
        if (mgr != nullptr)
            mgr->SetSignalAnimation (level, true);
        else
            prefs.Antensity = level;
        ShowSignalAnimationEnabled (on);
    }
    else if (button == &cables3D)         prefs.b3DCables = on;
    else if (button == &drawShadow)       prefs.CableShadows = on;
    else if (button == &animateCables)    prefs.AnimateCables = on;
    else if (button == &moveCablesAway)   prefs.CablesMoveAway = on;
    else if (button == &enableAnimations) prefs.bDoJackPlatterAnimations = on;
    else if (button == &allCables && on)       prefs.TransButCurJack = false;
    else if (button == &allButHoverJack && on) prefs.TransButCurJack = true;

    Store();
    if (mgr != nullptr)
    {
        // Positions are updated before the redraw, so that the cables are drawn where the new
        // settings put them.
        mgr->UpdateAllCablePositions();
        mgr->RedrawAllCables();
    }
}
