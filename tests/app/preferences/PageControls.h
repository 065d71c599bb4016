// A settings page's control found by its kind and component name, as a test reaches it.
#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

template <typename ControlClass>
ControlClass& FindPageControl (juce::Component& page, const juce::String& name)
{
    for (auto* child : page.getChildren())
        if (auto* control = dynamic_cast<ControlClass*> (child); control != nullptr && child->getName() == name)
            return *control;
    ADD_FAILURE() << name;
    static ControlClass none;
    return none;
}
