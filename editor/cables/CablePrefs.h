// The cable settings the cable layer reads: the user's choices (kept in the settings store
// while it has users) and the signal-dot figures derived from the animation intensity.
#pragma once

#include <juce_core/juce_core.h>

class PSPrefs;

struct CablePrefs
{
    bool TransButCurJack = true;
    bool signalAnimationOn = true;
    double Antensity = 0.5;
    float dotSpeed = 200.0f;           // pixels per second
    int dotEmitInterval = 500;         // ms
    bool CablesMoveAway = false;
    bool b3DCables = true;
    bool CableShadows = true;
    double CableThickness = 1.0;
    float TransparencyLevel = 0.3f;
    bool AnimateCables = true;
    juce::uint32 CableColor = 0xfff0eb26;
    bool RandomCableColor = true;
    bool ShowingCables = true;
    bool bDoJackPlatterAnimations = true;

    // The stored choices; the derived dot figures stay as they are.
    void ReadFrom (const PSPrefs& prefs);
    void WriteTo (PSPrefs& prefs) const;
};
