// The thin strip along the bottom of each editor that tells the user what the online
// client is doing: it fades in while work runs, shows a short text followed by moving
// dots, and fades out a few seconds after the work ends. Clicks pass through it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSInternet;

class WebStatusNoticeWindow : public juce::Component,
                              public juce::ActionListener,
                              public juce::MultiTimer
{
public:
    static constexpr int DotsTimerId = 1;
    static constexpr int HideTimerId = 2;
    static constexpr int dotsPeriodMs = 500;
    static constexpr int hideDelayMs = 6000;
    static constexpr int fadeInMs = 300;
    static constexpr int fadeOutMs = 6000;
    static constexpr int maxDots = 7;

    inline static const juce::String SyncingText { "Syncing With Server.." };
    inline static const juce::String NoInternetText { "The Tavren Audio web service cannot be reached.." };

    // Listens to the client and its catalogue while it lives.
    explicit WebStatusNoticeWindow (PSInternet& client);
    ~WebStatusNoticeWindow() override;

    void actionListenerCallback (const juce::String& message) override;
    void timerCallback (int timerId) override;
    void paint (juce::Graphics& g) override;

    // Running fades jump to their ends.
    void FinishAnimations() { animator.cancelAllAnimations (true); }
    bool IsAnimating() const { return animator.isAnimating(); }

    const juce::String& GetText() const { return text; }
    int GetDots() const { return dots; }

private:
    void ShowBusy();
    void ShowFinal();
    void ArmClosing();

    PSInternet& client;
    juce::String lastMessage;
    juce::String text;
    int dots = 0;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE (WebStatusNoticeWindow)
};
