// One named group of a control container: the controls shown together when the group is.
#pragma once

#include <juce_core/juce_core.h>

class PSComponent;

struct ContainerGroup
{
    juce::String Name;
    juce::Array<PSComponent*> Members;

    // Every occurrence of the control leaves the group.
    void Remove (PSComponent* control) { Members.removeAllInstancesOf (control); }
};
