// The base of the window's own pages: every control at a fixed place, owned by the page,
// which is the listener of each toggle and button; the page's dark background.
#pragma once

#include "core/PrefPage.h"

class FixedLayoutPrefPage : public PrefPage,
                            public juce::Button::Listener
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff282828)); }
    void resized() override {}

protected:
    // The page owns every control it makes.
    template <typename ControlClass>
    ControlClass* Own (ControlClass* control)
    {
        controls.add (control);
        return control;
    }

    juce::ToggleButton& AddToggle (const juce::String& name, const juce::String& text, juce::Rectangle<int> bounds)
    {
        auto* toggle = Own (new juce::ToggleButton (text));
        return Place (*toggle, name, bounds);
    }

    juce::TextButton& AddButton (const juce::String& name, const juce::String& text, juce::Rectangle<int> bounds)
    {
        auto* button = Own (new juce::TextButton (text));
        return Place (*button, name, bounds);
    }

private:
    template <typename ButtonClass>
    ButtonClass& Place (ButtonClass& button, const juce::String& name, juce::Rectangle<int> bounds)
    {
        button.setName (name);
        button.setBounds (bounds);
        button.addListener (this);
        addAndMakeVisible (button);
        return button;
    }

    juce::OwnedArray<juce::Component> controls;
};
