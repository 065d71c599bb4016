// What a tab of the MIDI window hears when it becomes, or stops being, the current tab.
#pragma once

class TabPanelEvents
{
public:
    virtual ~TabPanelEvents() = default;
    virtual void OnTabSelected() {}
    virtual void OnTabDeselected() {}
};
