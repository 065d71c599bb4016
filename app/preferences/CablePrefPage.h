// The "Cables" page of the settings window: how patch cables look and move (3D, shadow,
// animation, thickness, moving away, the signal-flow dots and their speed, jack
// animations, and which cables the transparency applies to). Each edit goes to the
// settings store and to the cable layer of this page's own instance at once.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "core/PrefPage.h"

class CableMgr;
class PSCore;
struct CablePrefs;

class CablePrefPage : public PrefPage,
                      public juce::Button::Listener,
                      public juce::Slider::Listener
{
public:
    static constexpr int Width = 450;
    static constexpr int Height = 370;

    explicit CablePrefPage (PSCore& core);
    ~CablePrefPage() override;

    // Sets every control from the settings, without notifications.
    void Refresh() override;

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

    juce::ToggleButton showSignalAnimation { "Show Signal Animation" };
    juce::Slider signalAnimation;
    juce::ToggleButton cables3D { "3D Cables" };
    juce::ToggleButton drawShadow { "Draw Shadow" };
    juce::ToggleButton animateCables { "Animate Cables" };
    juce::ToggleButton allCables { "All Cables" };
    juce::Slider cableThickness;
    juce::Label speedLabel;
    juce::ToggleButton moveCablesAway { "Move Cables Away" };
    juce::ToggleButton enableAnimations { "Enable Animations For Jacks" };
    juce::ToggleButton allButHoverJack { "All But Current Jack" };

private:
    CableMgr* GetCableMgr() const;
    // The cable settings the page edits: the cable layer's while there is one, so that its
    // cables change at once, else the settings store's copy of its own.
    CablePrefs& Prefs();
    // Writes the edited settings back to the store.
    void Store();
    void ShowSignalAnimationEnabled (bool on);

    PSCore& core;
    juce::GroupComponent transparent { "Transparent", "Transparent Cables" };
    juce::Label thicknessLabel;
    std::unique_ptr<CablePrefs> ownPrefs;

    JUCE_DECLARE_NON_COPYABLE (CablePrefPage)
};
