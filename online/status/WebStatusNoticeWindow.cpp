/*
 * Turns the action messages of the online client and its catalogue into a text, a row of dots and
 * two timers. Each new message is looked up in a rule table that picks the text and either
 * ShowBusy or ShowFinal. The dots timer runs while work is shown; the hide timer stops both timers
 * and takes the strip away. The last message is remembered, so repeats change nothing until the
 * strip has been hidden.
 */
#include "WebStatusNoticeWindow.h"
#include "online/client/PSInternet.h"

namespace
{
    // The two closing kinds also call ArmClosing. For busyThenClosing that is what starts the hide
    // timer, since ShowBusy does not; ShowFinal starts it by itself.
    enum class StripKind { busy, busyThenClosing, final, finalThenClosing };

    struct StripRule
    {
        const char* message;
        const char* text;       // null: the text stays
        StripKind kind;
    };

    // The catalogue's busy messages carry no text of their own; they say the client is
    // syncing, so that a text left from earlier work ("Saved") is never shown for them.
    const StripRule stripRules[] {
        { "refreshing_from_server", "Syncing With Server..", StripKind::busy },
        { "catalog_getInfo", "Syncing With Server..", StripKind::busy },
        { "catalog_getInfo_success", "Syncing With Server..", StripKind::busy },
        { "full_catalog_received", "Syncing With Server..", StripKind::busy },
        { "downloading_image", "Downloading Images", StripKind::busy },
        { "downloading_sound", "Downloading Sound", StripKind::busy },
        { "saved_preset", "Saved", StripKind::busyThenClosing },
        { "catalog_getInfo_fail", "Failed To Sync With The Server..", StripKind::finalThenClosing },
        { "done", nullptr, StripKind::finalThenClosing },
    };
}

WebStatusNoticeWindow::WebStatusNoticeWindow (PSInternet& onlineClient) : client (onlineClient)
{
    client.addActionListener (this);
    client.GetCatalog().addActionListener (this);
    setInterceptsMouseClicks (false, false);
    setOpaque (true);
    setVisible (false);
}

WebStatusNoticeWindow::~WebStatusNoticeWindow()
{
    // The client is held by reference only. Once its reference count is 0 it is not touched, as
    // there may be no object left to unregister from.
    if (PSInternet::GetReferenceCount() > 0)
    {
        client.removeActionListener (this);
        client.GetCatalog().removeActionListener (this);
    }
    animator.cancelAllAnimations (false);
}

void WebStatusNoticeWindow::actionListenerCallback (const juce::String& message)
{
    if (message == lastMessage)
        return;
    lastMessage = message;

    if (message == "no_internet")
    {
        text = NoInternetText;
        ShowFinal();
        return;
    }

    for (const auto& rule : stripRules)
    {
        if (message != rule.message)
            continue;
        if (rule.text != nullptr)
            text = rule.text;
        if (rule.kind == StripKind::busy || rule.kind == StripKind::busyThenClosing)
            ShowBusy();
        else
            ShowFinal();
        if (rule.kind == StripKind::busyThenClosing || rule.kind == StripKind::finalThenClosing)
            ArmClosing();
        return;
    }
    // "got_user_info" and every message the strip does not know end the busy state.
    ShowFinal();
}

void WebStatusNoticeWindow::ShowBusy()
{
    // A strip that is already fully visible is not faded in again.
    if (! isVisible() || getAlpha() < 1.0f)
        animator.fadeIn (this, fadeInMs);
    // A running timer is left alone, so a series of busy messages does not throw the dots back to
    // zero.
    if (! isTimerRunning (DotsTimerId))
    {
        dots = 0;
        startTimer (DotsTimerId, dotsPeriodMs);
    }
    repaint();
}

// Does not fade the strip in: a final message changes the text of a strip already on screen and
// starts the countdown.
void WebStatusNoticeWindow::ShowFinal()
{
    repaint();
    dots = 0;
    stopTimer (DotsTimerId);
    startTimer (HideTimerId, hideDelayMs);
}

void WebStatusNoticeWindow::ArmClosing()
{
    if (! isVisible())
        return;
    repaint();
    dots = 0;
    startTimer (HideTimerId, hideDelayMs);
}

void WebStatusNoticeWindow::timerCallback (int timerId)
{
    if (timerId == DotsTimerId)
    {
        // Counts 0 to 7 and starts again, which at 500 ms a step makes a round of four seconds.
        dots = dots + 1 > maxDots ? 0 : dots + 1;
        repaint();
        return;
    }

    stopTimer (DotsTimerId);
    stopTimer (HideTimerId);
    // Forgotten, so that the same message can bring the strip back later.
    lastMessage = {};
    // A strip that is not on screen has nothing to fade and is hidden directly.
    if (isShowing())
        animator.fadeOut (this, fadeOutMs);
    else
        setVisible (false);
}

void WebStatusNoticeWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF141414));
    g.setColour (juce::Colour (0xFF17B4B4));
    const int left = 5;
    g.drawText (text + juce::String::repeatedString (".", dots), left, 0, juce::jmax (0, getWidth() - left), getHeight(),
                juce::Justification::centredLeft, true);
}
