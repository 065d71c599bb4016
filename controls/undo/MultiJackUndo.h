// The undo step of a sub-jack a multi-jack gained or gave back. It keeps the multi-jack's
// name, the jack's index and its handle; a jack made again takes its old handle back, so
// that cables and mappings that name the handle find it.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSCore;
class PSJack;
class PSMultiJack;

class MultiJackUndo : public juce::UndoableAction
{
public:
    enum Kind { JackAdded = 0, JackRemoved = 1, Nothing = 2 };

    // Recorded after the change: adding the step only arms it.
    MultiJackUndo (PSCore& core, int kind, const PSMultiJack& multiJack, const PSJack& jack);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 32; }

private:
    bool Add (PSMultiJack& multiJack);
    bool Remove (PSMultiJack& multiJack);
    bool Apply (bool adding);

    PSCore& core;
    int kind;
    juce::String multiJackName;
    int jackIndex;
    int jackHandle;
    bool skipFirstPerform = true;

    JUCE_DECLARE_NON_COPYABLE (MultiJackUndo)
};
