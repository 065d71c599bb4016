/*
 * Sets up, drives and stops the worker thread that carries out the web requests. Start fills a
 * list of actions and tries to launch the first; each later call of ProcessNextAction takes one
 * more, while run goes round the handlers and sends the messages they gathered. Addresses, token,
 * action list and slots are guarded by the object's own lock. The stream in use has a separate
 * lock, through which CancelDownloads reaches it from another thread.
 */
#include "PSInternet.h"
#include "core/logging/Log.h"
#include "core/ProcessWide.h"
#include "core/PSPrefs.h"
#include "online/web/AccessToken.h"
#include "online/web/ServiceAddress.h"

namespace
{
    const juce::String tokenPlaceholder ("{ACCESS TOKEN}");
}

PSInternet::PSInternet()
    : juce::Thread ("Internet Monitor"),
      catalog (*this)
{
    // The headers are built before SetAccessToken can have supplied a token, so they carry the
    // placeholder in its position.
    jsonHeaders << "Authorization: Bearer " << tokenPlaceholder << "\r\n"
                << "Content-Type: application/json\r\n"
                << "Accept: application/json\r\n";
    SetUpDownloadChannels();
    addActionListener (&catalog);
    // Started last, because run uses the download channels from its first pass on.
    startThread();
}

PSInternet::~PSInternet()
{
    // The stream is cancelled first, so that a request that hangs cannot hold up the stop.
    signalThreadShouldExit();
    // Ends the pause between passes at once. The exit flag is already set, so a stream registered
    // after CancelDownloads has looked is cancelled by SetActiveStream.
    notify();
    CancelDownloads();
    // JUCE kills a thread that is still running after this wait, so it is longer than the 20
    // seconds of requestTimeoutMs.
    stopThread (30000);

    {
        // The streams are dropped only now that the worker, which otherwise deletes them, has been
        // stopped.
        const juce::ScopedLock sl (*this);
        for (auto* slot : { &catalogSlot, &profileSlot, &imageDownloads.slot, &soundDownloads.slot,
                            &getNotificationsRequest, &seenNotificationRequest,
                            &latestReviewsSlot, &productReviewsSlot, &addReviewSlot, &publishSlot })
        {
            slot->stream.reset();
            slot->state = WebRequestSlot::Idle;
        }
    }
    removeActionListener (&catalog);
}

PSInternet* PSInternet::GetInstance()
{
    if (auto* client = ProcessWide<PSInternet>::Get())
        return client;
    return &ProcessWide<PSInternet>::AddUser();
}

PSInternet* PSInternet::GetRunning()
{
    return GetReferenceCount() > 0 ? ProcessWide<PSInternet>::Get() : nullptr;
}

void PSInternet::AddReference()      { ProcessWide<PSInternet>::AddUser(); }
void PSInternet::ReleaseReference()  { ProcessWide<PSInternet>::ReleaseUser(); }
int PSInternet::GetReferenceCount()  { return ProcessWide<PSInternet>::GetUserCount(); }

//==============================================================================
void PSInternet::LoadServiceSettings (const PSPrefs& prefs)
{
    useTestServer = prefs.UseTestServer;
    if (! SetServiceAddresses (prefs.WebServiceAddress, prefs.TestServerAddress))
    {
        LogText ("Web service address refused (https:// only, or http:// to this machine): online features are off");
        const juce::ScopedLock sl (*this);
        // With empty addresses ProcessNextAction returns before it takes an action.
        serviceAddress = testAddress = {};
    }

    juce::String problem;
    const auto token = AccessToken::Read (AccessToken::TokenFile(), problem);
    if (token.isEmpty())
        LogText ("No web service token (" + problem + "): online features are off");
    SetAccessToken (token);
}

bool PSInternet::SetServiceAddresses (const juce::String& service, const juce::String& test)
{
    // Both are checked before either is stored, so one refused address leaves the old pair in
    // force.
    if (! ServiceAddress::IsAllowed (service) || ! ServiceAddress::IsAllowed (test))
        return false;

    const juce::ScopedLock sl (*this);
    serviceAddress = service.trimCharactersAtEnd ("/");
    testAddress = test.trimCharactersAtEnd ("/");
    return true;
}

void PSInternet::SetAccessToken (const juce::String& token)
{
    const juce::ScopedLock sl (*this);
    // An unusable token does not keep the earlier one alive: the stored token becomes empty and
    // HasAccessToken answers false.
    accessToken = AccessToken::IsUsable (token) ? token : juce::String();
}

bool PSInternet::HasAccessToken()
{
    const juce::ScopedLock sl (*this);
    return accessToken.isNotEmpty();
}

juce::String PSInternet::GetBaseURL() const
{
    const juce::ScopedLock sl (*this);
    return useTestServer ? testAddress : serviceAddress;
}

//==============================================================================
void PSInternet::Start (juce::WeakReference<juce::Component> given)
{
    LogText ("PSInternet::Start - enter");
    ResolveRequester (given);
    {
        const juce::ScopedLock sl (*this);
        actionList.clear();
        actionList.add ("getUserInfo");
        actionList.add ("getCatalog");
        // Ratings change more often than the catalogue; they are refreshed at each start.
        actionList.add ("getReviews");
        actionList.add ("getNotifications");
    }
    ProcessNextAction();
    LogText ("PSInternet::Start - exit");
}

void PSInternet::ProcessNextAction()
{
    juce::String action;
    juce::WeakReference<juce::Component> who;
    {
        const juce::ScopedLock sl (*this);
        // Without a token or address the list stays as it is, so a later call can still work
        // through it. GetBaseURL takes the same lock again, which a JUCE CriticalSection allows
        // its owner.
        if (accessToken.isEmpty() || GetBaseURL().isEmpty() || actionList.isEmpty())
            return;
        LogText ("Actions remaining => " + actionList.joinIntoString (","));
        action = actionList[0];
        actionList.remove (0);
        who = requester;
    }

    // The builders run after this method has let go of the lock, with the action and requester
    // copied under it.
    if (action == "getUserInfo")
        RequestUserInfo (who);
    else if (action == "getCatalog")
        RequestCatalog (who, {});
    else if (action == "getReviews")
        RequestLatestReviews();
    else if (action == "getNotifications")
        RequestNotifications();
}

void PSInternet::run()
{
    while (! threadShouldExit())
    {
        Thread_Handle_UpdateCatalog();
        Thread_Handle_DownloadImage();
        Thread_Handle_DownloadSound();
        Thread_Handle_GetUserInfo();
        SendPendingNotificationWish();
        Thread_Handle_Publish();
        Thread_Handle_Review_Request();
        Thread_Handle_AddReview();
        Thread_Handle_GetLatestReviews();
        Thread_Handle_Notifications();
        ProcessFinishedDownloads();

        // Messages go out once per pass, after the finished downloads have been processed and with
        // no lock taken by this loop.
        for (const auto& message : pendingMessages)
            sendActionMessage (message);
        pendingMessages.clear();

        // Waiting pictures and stored-to-be downloads keep the loop going; sounds do not.
        bool busy = false;
        {
            const juce::ScopedLock sl (*this);
            busy = ! imageDownloads.queue.isEmpty() || ! finishedDownloads.isEmpty();
        }
        if (! busy)
            wait (50);
    }
}


void PSInternet::CancelDownloads()
{
    LogText ("PSInternet::CancelDownloads(false)");
    {
        // The worker ends a picture it is reading at its next turn: it alone deletes streams.
        const juce::ScopedLock sl (*this);
        imageDownloads.queue.clear();
        // A picture that is only requested has no open stream yet, so its slot can be freed here;
        // one in flight just gets a flag.
        if (imageDownloads.slot.state == WebRequestSlot::Requested)
        {
            imageDownloads.slot.state = WebRequestSlot::Idle;
            imageDownloads.current = {};
        }
        else if (imageDownloads.slot.state == WebRequestSlot::InFlight)
        {
            imageDownloads.cancelled = true;
        }
    }
    {
        const juce::ScopedLock sl (activeStreamLock);
        if (activeStream != nullptr)
            activeStream->cancel();
    }
    LogText ("PSInternet::CancelDownloads exit");
}

void PSInternet::SetActiveStream (juce::WebInputStream* stream)
{
    const juce::ScopedLock sl (activeStreamLock);
    // The pointer owns nothing. Null has to be passed before the stream is deleted, or
    // CancelDownloads would call cancel on a dead object.
    activeStream = stream;
    // A stop asked for just before the stream was registered still reaches it.
    if (stream != nullptr && threadShouldExit())
        stream->cancel();
}
