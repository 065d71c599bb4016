#pragma once

// JUCE's leak detector, declared as JUCE declares it but as a member that takes no room.
// JUCE's own declaration adds a byte (padded to a word) to every class that has one in a
// Debug build, so classes the module interface lays over (juce::MidiBuffer under
// PSMidiBuffer) would change size with the build type. The build includes this header
// before any other, in every file that sees JUCE; JUCE keeps a JUCE_LEAK_DETECTOR defined
// before it. The condition is JUCE's own for its Debug builds and its leak checks.
#if (defined (DEBUG) || defined (_DEBUG) || ! (defined (NDEBUG) || defined (_NDEBUG))) \
    && (! defined (JUCE_CHECK_MEMORY_LEAKS) || JUCE_CHECK_MEMORY_LEAKS)
 #define JUCE_LEAK_DETECTOR(OwnerClass) \
        friend class juce::LeakedObjectDetector<OwnerClass>; \
        static const char* getLeakedObjectClassName() noexcept { return #OwnerClass; } \
        [[no_unique_address]] juce::LeakedObjectDetector<OwnerClass> JUCE_JOIN_MACRO (leakDetector, __LINE__);
#endif
