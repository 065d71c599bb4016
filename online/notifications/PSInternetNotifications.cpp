// The user's notifications from the web service: the unread list, the reports of the
// ones shown, and the user's wish to receive them at all. Reports wait in a queue, one
// request each, so that no report overwrites another before it was sent; a wish made
// while the profile request is busy waits and goes out once it is idle.
#include "online/client/PSInternet.h"
#include "core/logging/Log.h"
#include "core/PSPrefs.h"
#include "core/system/ExternalOpener.h"
#include "online/web/ServiceAddress.h"

// Uses RestartSlot rather than FillSlot, so a new request replaces one still under way instead of
// being refused. The slot's generation then changes, and Thread_Handle_Notifications discards the
// older reply. The empty argument keeps the requester set last.
void PSInternet::RequestNotifications()
{
    const auto who = ResolveRequester ({});
    RestartSlot (getNotificationsRequest, who, juce::URL (GetBaseURL() + "/api/notifications").withParameter ("has_read", "false"), false);
}

juce::Array<NotificationInfo> PSInternet::GetNotifications()
{
    const juce::ScopedLock sl (*this);
    return notifications;
}

// Takes the notification off the list at once and queues its report for the worker. An id not in
// the list is ignored, so a second call for the same one sends no second report.
void PSInternet::MarkNotificationRead (const juce::String& notificationId)
{
    const juce::ScopedLock sl (*this);
    for (int i = 0; i < notifications.size(); ++i)
    {
        if (notifications.getReference (i).id == notificationId)
        {
            notifications.remove (i);
            notificationsToMarkRead.add (notificationId);
            return;
        }
    }
}

// Records the user's wish and sends it if the server may hold a different value. Preferences are
// touched only when a user exists. The awaiting flag set here is cleared by ParseUserInfo, once a
// profile arrives that agrees with the local wish.
void PSInternet::UpdateShowNotifications (bool on)
{
    const bool hasPrefs = PSPrefs::GetUserCount() > 0;
    auto* prefs = hasPrefs ? PSPrefs::GetInstance() : nullptr;
    const bool awaiting = hasPrefs && prefs->bAwaitingMessageFromServer;

    const juce::ScopedLock sl (*this);
    // Equal values are enough only when nothing is awaited. If the profile says on, "off" is under
    // way and the user returns to on, the values match, yet the wish must be sent or "off" would
    // stand.
    if (on == userInfo.allowNotifications && ! awaiting)
    {
        if (hasPrefs)
            prefs->bLocalWantsNotifications = on;
        pendingNotificationWish = -1;
        return;
    }

    if (hasPrefs)
        prefs->bAwaitingMessageFromServer = true;
    LogText ("Update Show Notifications to -> " + juce::String (on ? "1" : "0"));
    // Holds one wish: -1 for none, 0 for off, 1 for on. A newer wish overwrites a waiting one, so
    // just the last choice goes out.
    pendingNotificationWish = on ? 1 : 0;
    SendPendingNotificationWish();
}

// Does nothing while no wish waits or the profile slot is busy. The wish shares that slot with
// RequestUserInfo, so its reply goes through Thread_Handle_GetUserInfo and is read as a profile.
void PSInternet::SendPendingNotificationWish()
{
    const juce::ScopedLock sl (*this);
    if (pendingNotificationWish < 0 || profileSlot.state != WebRequestSlot::Idle)
        return;

    const juce::String body (pendingNotificationWish == 1 ? R"({"notifications": true})" : R"({"notifications": false})");
    if (FillSlot (profileSlot, requester, juce::URL (GetBaseURL() + "/api/me/settings").withPOSTData (body), true))
    {
        // Set under the same lock that filled the slot, so the worker cannot pick up the request
        // with the flag of an earlier one. If FillSlot refuses, the wish stays waiting.
        profileSlotCarriesWish = true;
        pendingNotificationWish = -1;
    }
}

// Serves two independent requests per turn, first the report of a read notification, then the
// list. The report part does not return early, so reports cannot hold back the list.
void PSInternet::Thread_Handle_Notifications()
{
    {
        const juce::ScopedLock sl (*this);
        if (seenNotificationRequest.state == WebRequestSlot::Idle && ! notificationsToMarkRead.isEmpty())
        {
            const auto id = notificationsToMarkRead[0];
            const juce::URL url (GetBaseURL() + "/api/notifications/" + ServiceAddress::EscapePathSegment (id) + "/read");
            // The id leaves the queue only once the slot has accepted it; without an access token
            // it keeps waiting.
            if (FillSlot (seenNotificationRequest, requester, url.withPOSTData (juce::MemoryBlock()), true))
                notificationsToMarkRead.remove (0);
        }
    }

    // Read after the slot may have been filled above, so a new report is opened in this same turn.
    const auto seenState = GetSlotState (seenNotificationRequest);
    if (seenState == WebRequestSlot::Requested)
    {
        OpenRequestedSlot (seenNotificationRequest, "Seen Notification API", "seenNotificationRequest Thread_Handle_Notifications");
    }
    else if (seenState == WebRequestSlot::InFlight && GetStreamStatus (seenNotificationRequest) != 0)
    {
        LogText ("RequestSeen Notification API Result Code = " + juce::String (GetStreamStatus (seenNotificationRequest)));
        // Any status ends the report, and its body is not read. The next queued id can fill the
        // slot at the following turn.
        EndRequest (seenNotificationRequest);
    }

    const auto listState = GetSlotState (getNotificationsRequest);
    if (listState == WebRequestSlot::Requested)
    {
        OpenRequestedSlot (getNotificationsRequest, "Get Notifications API", "getNotificationsRequest Thread_Handle_Notifications");
        return;
    }
    const auto listStatus = GetStreamStatus (getNotificationsRequest);
    if (listState != WebRequestSlot::InFlight || listStatus == 0)
        return;

    // Remembered because ReadReply runs without the lock, and RequestNotifications may restart the
    // slot meanwhile. A reply from an older generation is not published.
    const auto generation = GetSlotGeneration (getNotificationsRequest);
    LogText ("Get Notifications API Result Code = " + juce::String (listStatus));
    if (listStatus == 200)
    {
        const auto reply = ReadReply (getNotificationsRequest, "Get Notifications");
        const juce::ScopedLock sl (*this);
        if (reply.complete && getNotificationsRequest.generation == generation)
        {
            getNotificationsRequest.response = reply.json;
            ReadNotifications (reply.json);
        }
    }
    // Ending the slot unconditionally would set a request that was restarted during the read back
    // to Idle, and it would be lost.
    EndRequestIfCurrent (getNotificationsRequest, generation);
}

void PSInternet::ReadNotifications (const juce::var& json)
{
    // A reply without "data" leaves the old list in place and sends no message. If "data" is there
    // but is not an array, the list becomes empty.
    if (! json.isObject() || ! json.hasProperty ("data"))
        return;

    juce::Array<NotificationInfo> list;
    if (const auto* entries = json["data"].getArray())
    {
        for (const auto& entry : *entries)
        {
            if ((bool) entry.getProperty ("has_read", false))
                continue;
            // The default stands in for a missing key only; a key present with null gives an empty
            // text.
            const auto text = [&entry] (const char* key, const juce::var& absent = {})
            {
                return entry.getProperty (key, absent).toString();
            };
            NotificationInfo record;
            record.id = text ("id");
            record.title = text ("title");
            record.description = text ("description");
            record.imageID = text ("image_id", 0);
            record.imageURL = text ("image_url");
            record.link = text ("link", ExternalOpener::MakerAddress);
            record.manufacturerID = text ("manufacturer_id");
            record.productID = text ("product_id");
            // A missing "image_id" becomes "0" and passes, while an empty one drops the record, as
            // does a missing "id".
            if (record.id.isNotEmpty() && record.imageID.isNotEmpty() && record.link.isNotEmpty())
                list.add (record);
        }
    }

    {
        const juce::ScopedLock sl (*this);
        notifications = list;
    }
    // Sent after the list is stored, so a listener that calls GetNotifications gets the new one.
    sendActionMessage (list.isEmpty() ? NoNotificationsMessage : NotificationsMessage);
}
