// What the module panel shows until the module's resource file is read: a night scene of
// four vector layers, a floor of glowing lines in perspective and pulsing stars.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <memory>

class EightiesAnimation : public juce::Component,
                          public juce::MultiTimer
{
public:
    static constexpr int TimerId = 5000;
    static constexpr int TimerIntervalMs = 60;
    static constexpr float PhaseStep = 0.03f;
    static constexpr float DimmestStars = 0.2f;

    EightiesAnimation() = default;

    // Parses the four layers (again); true only when all four exist.
    bool LoadArt();
    // Runs the animation, loading the art first when needed; without art it stays still.
    void Start();

    bool IsArtLoaded() const        { return artLoaded; }
    bool IsRunning() const          { return running; }
    float GetPhase() const          { return phase; }
    float GetStarOpacity() const    { return starOpacity; }
    const juce::AffineTransform& GetStarTransform() const { return starTransform; }

    void paint (juce::Graphics& g) override;
    void timerCallback (int timerId) override;

private:
    enum Layer { Backdrop, Ridges, Stars, Emblem, NumLayers };

    bool artLoaded = false;
    bool running = false;
    std::array<std::unique_ptr<juce::Drawable>, NumLayers> layers;
    juce::AffineTransform starTransform;
    float phase = 0.0f;
    float starOpacity = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EightiesAnimation)
};
