// The user's profile: its request, its handler on the worker thread, its reader and the
// accessors through which the message thread reads it.
#include "PSInternet.h"
#include "core/PSPrefs.h"

void PSInternet::RequestUserInfo (juce::WeakReference<juce::Component> given)
{
    const auto who = ResolveRequester (given);
    bool filled = false;
    {
        const juce::ScopedLock sl (*this);
        filled = FillSlot (profileSlot, who, juce::URL (GetBaseURL() + "/api/me"), false);
        if (filled)
            profileSlotCarriesWish = false;
    }
    if (filled)
        sendActionMessage (RefreshingMessage);
}

void PSInternet::Thread_Handle_GetUserInfo()
{
    const auto state = GetSlotState (profileSlot);
    if (state == WebRequestSlot::Requested)
    {
        juce::URL url;
        {
            const juce::ScopedLock sl (*this);
            url = profileSlot.url;
        }
        OpenSlot (profileSlot, url, "Get User Info", "Get User Info");
        return;
    }
    if (state != WebRequestSlot::InFlight)
        return;

    const auto reply = ReadReply (profileSlot, "Get User info");
    if (reply.status == 200 && reply.complete)
    {
        {
            const juce::ScopedLock sl (*this);
            profileSlot.response = reply.json;
        }
        ParseUserInfo (reply.json);
        pendingMessages.add (GotUserInfoMessage);
        EndRequest (profileSlot);
        ProcessNextAction();
        return;
    }

    SetErrorText (profileSlot, reply, "Get User Info");
    EndRequest (profileSlot);
}

void PSInternet::ParseUserInfo (const juce::var& json)
{
    UserInfo info;
    const auto data = json.getProperty ("data", {});
    const auto text = [&data] (const char* key) { return data.getProperty (key, {}).toString(); };

    info.id = text ("id");
    info.name = text ("name");
    info.email = text ("email");
    info.username = text ("username");
    info.allowNotifications = (bool) data.getProperty ("allow_notifications", true);

    if (const auto* roles = data.getProperty ("roles", {}).getArray())
        for (const auto& role : *roles)
            info.roles.add (role.toString());

    if (const auto* makers = data.getProperty ("manufacturers", {}).getArray())
        for (const auto& maker : *makers)
            info.manufacturers.add ({ maker.getProperty ("id", {}).toString(), maker.getProperty ("name", {}).toString(),
                                      maker.getProperty ("slug", {}).toString(), maker.getProperty ("website", {}).toString() });
    info.valid = true;

    bool answersWish = false;
    {
        const juce::ScopedLock sl (*this);
        answersWish = profileSlotCarriesWish;
        userInfo = info;
    }

    // The user's wish to hear from the server, reconciled with what the server has. A
    // profile downloaded while a different wish is awaited sends the wish again; the
    // answer to the wish itself does not, so a server that keeps its own value is not
    // asked over and over.
    if (PSPrefs::GetUserCount() > 0)
    {
        auto* prefs = PSPrefs::GetInstance();
        const bool local = prefs->bLocalWantsNotifications;
        if (! prefs->bAwaitingMessageFromServer)
            prefs->bLocalWantsNotifications = info.allowNotifications;
        else if (local == info.allowNotifications)
            prefs->bAwaitingMessageFromServer = false;
        else if (! answersWish)
            UpdateShowNotifications (local);
    }
}

UserInfo PSInternet::GetUserInfo()
{
    const juce::ScopedLock sl (*this);
    return userInfo;
}

bool PSInternet::HasUserInfo()
{
    const juce::ScopedLock sl (*this);
    return userInfo.valid;
}

bool PSInternet::GetManufacturer (const juce::String& name, ManufacturerInfo& out)
{
    const juce::ScopedLock sl (*this);
    if (! userInfo.valid)
        return false;
    for (const auto& maker : userInfo.manufacturers)
    {
        if (maker.name == name)
        {
            out = maker;
            return true;
        }
    }
    return false;
}
