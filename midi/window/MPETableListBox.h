// The table of the MPE tab: the six columns of an MPE link, 36-pixel rows.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSCore;

class MPETableListBox : public juce::TableListBox
{
public:
    explicit MPETableListBox (PSCore& core);

private:
    PSCore& core;

    JUCE_DECLARE_NON_COPYABLE (MPETableListBox)
};
