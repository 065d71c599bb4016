// The steps every request of the client goes through: filling its slot, opening the
// stream, reading and judging the reply, and ending the request. Network I/O happens
// without RequestLock; the lock is taken only to read or publish a slot's state.
#include "PSInternet.h"
#include "core/logging/Log.h"
#include "online/web/JsonReply.h"
#include "online/web/ServiceAddress.h"

juce::WeakReference<juce::Component> PSInternet::ResolveRequester (juce::WeakReference<juce::Component> given)
{
    const juce::ScopedLock sl (*this);
    if (given.get() != nullptr)
        requester = given;
    return requester;
}

bool PSInternet::FillSlot (WebRequestSlot& slot, const juce::WeakReference<juce::Component>& who,
                           const juce::URL& url, bool usePost)
{
    const juce::ScopedLock sl (*this);
    if (accessToken.isEmpty() || GetBaseURL().isEmpty() || slot.state != WebRequestSlot::Idle)
        return false;

    slot.requester = who;
    slot.stream.reset();
    slot.state = WebRequestSlot::Requested;
    slot.statusCode = 0;
    slot.responseHeaders.clear();
    slot.errorText = {};
    slot.usePost = usePost;
    slot.url = url;
    slot.headers = jsonHeaders.replace ("{ACCESS TOKEN}", accessToken);
    ++slot.generation;
    return true;
}

bool PSInternet::RestartSlot (WebRequestSlot& slot, const juce::WeakReference<juce::Component>& who,
                              const juce::URL& url, bool usePost)
{
    const juce::ScopedLock sl (*this);
    if (accessToken.isEmpty() || GetBaseURL().isEmpty())
        return false;
    // A stream still in the slot is the worker's to delete: it may be reading it now.
    auto stream = std::move (slot.stream);
    slot.state = WebRequestSlot::Idle;
    FillSlot (slot, who, url, usePost);
    slot.stream = std::move (stream);
    return true;
}

bool PSInternet::EndRequestIfCurrent (WebRequestSlot& slot, int generation)
{
    const juce::ScopedLock sl (*this);
    if (slot.generation != generation)
        return false;
    EndRequest (slot);
    return true;
}

int PSInternet::GetStreamStatus (const WebRequestSlot& slot)
{
    const juce::ScopedLock sl (*this);
    return slot.stream != nullptr ? slot.statusCode : 0;
}

bool PSInternet::OpenRequestedSlot (WebRequestSlot& slot, const juce::String& kindName, const juce::String& badName)
{
    juce::URL url;
    {
        const juce::ScopedLock sl (*this);
        url = slot.url;
    }
    return OpenSlot (slot, url, kindName, badName);
}

int PSInternet::GetSlotGeneration (const WebRequestSlot& slot)
{
    const juce::ScopedLock sl (*this);
    return slot.generation;
}

int PSInternet::GetSlotState (const WebRequestSlot& slot)
{
    const juce::ScopedLock sl (*this);
    return slot.state;
}

bool PSInternet::OpenSlot (WebRequestSlot& slot, const juce::URL& url, const juce::String& kindName, const juce::String& badName)
{
    juce::String headers;
    bool usePost = false;
    int generation = 0;
    {
        const juce::ScopedLock sl (*this);
        generation = slot.generation;
        slot.stream.reset();
        slot.url = url;
        headers = slot.headers;
        usePost = slot.usePost;
    }

    LogText (kindName + " => " + url.toString (true));
    int status = 0;
    juce::StringPairArray responseHeaders;
    auto stream = OpenStream (url, headers, usePost, status, responseHeaders);

    const juce::ScopedLock sl (*this);
    // Replaced while it was opening: the new request opens at the next turn.
    if (slot.generation != generation)
        return false;
    slot.statusCode = status;
    slot.responseHeaders = responseHeaders;
    slot.state = stream != nullptr ? WebRequestSlot::InFlight : WebRequestSlot::Idle;
    slot.stream = std::move (stream);
    if (slot.stream == nullptr)
        LogText ("Bad request for " + badName + " -> Possibly bad access token or no internet");
    return slot.stream != nullptr;
}

std::unique_ptr<juce::WebInputStream> PSInternet::OpenStream (juce::URL url, const juce::String& headers, bool usePost,
                                                               int& statusCode, juce::StringPairArray& responseHeaders)
{
    constexpr int maxRedirects = 10;
    for (int hop = 0;; ++hop)
    {
        if (threadShouldExit())
            return {};

        // JUCE's transfer layer would follow a redirect to any host with the token, so
        // redirects are followed here, and only within the origin asked.
        auto stream = std::make_unique<juce::WebInputStream> (url, usePost);
        stream->withExtraHeaders (headers).withConnectionTimeout (requestTimeoutMs).withNumRedirectsToFollow (0);

        SetActiveStream (stream.get());
        const bool connected = stream->connect (this);
        SetActiveStream (nullptr);

        statusCode = stream->getStatusCode();
        // A connection that gave no status is a failed one: nothing will ever arrive on it.
        // One with a status is a reply, even when the connection already broke while it
        // was being opened (a short body cut off can arrive whole with its headers): its
        // reader finds the error and fails that request alone.
        if (! connected || statusCode <= 0)
        {
            statusCode = juce::jmax (0, statusCode);
            return {};
        }
        responseHeaders = stream->getResponseHeaders();

        const auto location = responseHeaders.getValue ("Location", {});
        if (statusCode < 300 || statusCode >= 400 || statusCode == 304 || location.isEmpty())
            return stream;

        const auto from = url.toString (true);
        const auto next = ServiceAddress::Resolve (from, location);
        if (hop >= maxRedirects || ! ServiceAddress::IsAllowed (next)
            || ! (ServiceAddress::OriginOf (next) == ServiceAddress::OriginOf (from)))
        {
            LogText ("Redirect not followed: it leads to another address or goes on too long");
            return stream;
        }

        url = juce::URL (next);
        if (statusCode == 303)
            usePost = false;
    }
}

PSInternet::Reply PSInternet::ReadReply (WebRequestSlot& slot, const juce::String& kindName)
{
    Reply reply;
    juce::WebInputStream* stream = nullptr;
    {
        const juce::ScopedLock sl (*this);
        if (slot.state != WebRequestSlot::InFlight || slot.stream == nullptr)
            return reply;
        reply.status = slot.statusCode;
        stream = slot.stream.get();
    }
    LogText (kindName + " Status Code = " + juce::String (reply.status));

    // Only this thread deletes the slot's stream, so it stays valid while it is read.
    juce::MemoryOutputStream body;
    const auto declared = stream->getTotalLength();
    bool tooLarge = declared > JsonReply::maxBytes;
    SetActiveStream (stream);
    while (! tooLarge && ! threadShouldExit())
    {
        char buffer[65536];
        const auto got = stream->read (buffer, (int) sizeof (buffer));
        if (got <= 0)
            break;
        body.write (buffer, (size_t) got);
        tooLarge = (juce::int64) body.getDataSize() > JsonReply::maxBytes;
    }
    SetActiveStream (nullptr);

    const auto size = (juce::int64) body.getDataSize();
    if (tooLarge)
    {
        LogText (kindName + " reply refused: larger than " + juce::String (JsonReply::maxBytes) + " bytes");
        return reply;
    }
    if (stream->isError() || threadShouldExit() || (declared >= 0 && size != declared))
    {
        LogText (kindName + " reply cut off after " + juce::String (size) + " bytes");
        return reply;
    }

    // The reply's size only: bodies can hold the user's personal data.
    LogText (kindName + " reply: " + juce::String (size) + " bytes");
    reply.complete = true;
    reply.json = JsonReply::Parse (body.toString());
    return reply;
}

void PSInternet::SetErrorText (WebRequestSlot& slot, const Reply& reply, const juce::String& kindName)
{
    juce::String text;
    text << "Error code: " << reply.status << ". ";
    if (reply.complete)
        text << reply.json.getProperty ("message", {}).toString();
    else
        text << "The reply did not arrive whole.";

    LogText (kindName + " failed => " + text);
    const juce::ScopedLock sl (*this);
    slot.errorText = text;
}

void PSInternet::EndRequest (WebRequestSlot& slot)
{
    const juce::ScopedLock sl (*this);
    slot.state = WebRequestSlot::Idle;
    slot.stream.reset();
}
