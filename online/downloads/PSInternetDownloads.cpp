// Pictures and sounds: one download at a time per kind, read in chunks on the worker
// thread, each finished one stored in the catalogue's cache and announced by its id.
// A download is finished only when every byte it declared has arrived (or, without a
// declared length, when the reply has ended cleanly); any shorter end fails the item.
#include "online/client/PSInternet.h"
#include "core/logging/Log.h"
#include "online/catalog/CacheId.h"
#include "online/web/ServiceAddress.h"

namespace
{
    // The upper limit for one read, and so for what one turn of Thread_Handle_Download takes from
    // a stream. A larger value keeps the worker longer in a single read.
    constexpr int downloadChunkBytes = 32768;

    void ConfigureDownloadChannel (DownloadChannel& channel, const char* kind, const char* typeFailName, const char* statusName,
                                   const char* addressPath, juce::StringArray types, const juce::String& startMessage,
                                   juce::int64 maxBytes)
    {
        channel.kind = kind;
        channel.typeFailName = typeFailName;
        channel.statusName = statusName;
        channel.addressPath = addressPath;
        channel.acceptedTypes = std::move (types);
        channel.startMessage = startMessage;
        channel.maxBytes = maxBytes;
    }

    // The next waiting id becomes the one being read.
    void TakeNextDownload (DownloadChannel& channel)
    {
        // Needs RequestLock and a queue that is not empty. Clearing the whole item puts
        // bytesReceived back to 0 and empties the data block, which is how ReadDownloadChunk
        // recognises a first chunk; bytes left from the previous item would end up in the new one.
        channel.current = {};
        channel.current.kind = channel.kind;
        channel.current.id = channel.queue[0];
        channel.queue.remove (0);
        channel.cancelled = false;
    }
}

// Has to run before the first request: until then a channel has an empty address path, no accepted
// types and a maxBytes of 0, so every reply would be refused. The kind texts also matter later,
// because ProcessFinishedDownloads compares them to choose the cache.
void PSInternet::SetUpDownloadChannels()
{
    ConfigureDownloadChannel (imageDownloads, "image", "image", "Image", "/api/images/",
                              { "image/png", "image/jpg", "image/jpeg", "image/gif" }, DownloadingImageMessage, 16 * 1024 * 1024);
    ConfigureDownloadChannel (soundDownloads, "sound", "Sound", "Sound", "/api/sounds/",
                              { "audio/mpeg", "audio/mp3", "audio/ogg" }, DownloadingSoundMessage, 64 * 1024 * 1024);
}

void PSInternet::RequestImage (const juce::String& imageId)   { QueueDownload (imageDownloads, imageId); }
void PSInternet::RequestSound (const juce::String& soundId)   { QueueDownload (soundDownloads, soundId); }

// Adds an id to the channel and, when its slot is idle, prepares the request for the worker.
// Nothing is opened here, so the caller does not wait for the network. Without an access token or
// a base address the id is dropped silently.
void PSInternet::QueueDownload (DownloadChannel& channel, const juce::String& id)
{
    // The id becomes part of the address and later the key under which the catalogue stores the
    // bytes, so it is checked before it can enter the queue.
    if (! CacheId::IsValid (id))
    {
        LogText ("Download of " + channel.kind + " refused: the id is not a plain id");
        return;
    }

    const juce::ScopedLock sl (*this);
    if (accessToken.isEmpty() || GetBaseURL().isEmpty())
        return;

    const auto position = channel.queue.indexOf (id);
    if (position < 0)
    {
        channel.queue.add (id);
        // The worker sets a slot to Idle only together with an empty queue, so the id just added
        // is the one TakeNextDownload picks. In any other state the worker reaches the id by
        // itself when the current download ends.
        if (channel.slot.state == WebRequestSlot::Idle)
        {
            // The worker deletes a stream left in the slot when it opens the next one.
            channel.slot.requester = requester;
            channel.slot.state = WebRequestSlot::Requested;
            channel.slot.statusCode = 0;
            channel.slot.responseHeaders.clear();
            channel.slot.usePost = false;
            channel.slot.headers = jsonHeaders.replace ("{ACCESS TOKEN}", accessToken);
            TakeNextDownload (channel);
        }
    }
    else if (position > 0)
    {
        // Asked for again: it goes second, behind the next one, never ahead of it.
        channel.queue.move (position, 1);
    }
}

bool PSInternet::IsDownloading()
{
    const juce::ScopedLock sl (*this);
    return ! imageDownloads.queue.isEmpty() || ! finishedDownloads.isEmpty();
}

// True from the moment the worker hands over a finished item until ProcessFinishedDownloads takes
// it.
bool PSInternet::HasDownloadsPending()
{
    const juce::ScopedLock sl (*this);
    return ! finishedDownloads.isEmpty();
}

// Returns a copy made under the lock, so the caller can walk it while the worker takes ids out.
// The id being read is not in it.
juce::StringArray PSInternet::GetImageQueue()
{
    const juce::ScopedLock sl (*this);
    return imageDownloads.queue;
}

juce::StringArray PSInternet::GetSoundQueue()
{
    const juce::ScopedLock sl (*this);
    return soundDownloads.queue;
}

// Moves one channel forward by one step per call: it opens the requested download, or reads one
// chunk of the open one. It loops only when a download has ended and another id waits, which is
// then opened in the same call. State is copied out under the lock, and the network is used
// without it.
void PSInternet::Thread_Handle_Download (DownloadChannel& channel)
{
    for (;;)
    {
        juce::String id, headers;
        juce::WebInputStream* stream = nullptr;
        int state = WebRequestSlot::Idle, status = 0;
        bool dropped = false;
        juce::String contentType;
        {
            const juce::ScopedLock sl (*this);
            state = channel.slot.state;
            if (state == WebRequestSlot::Idle)
                return;
            id = channel.current.id;
            if (state == WebRequestSlot::Requested)
            {
                // Set before the connection is opened, while the lock is still held: during the
                // slow OpenStream call QueueDownload then sees a busy slot and just appends its
                // id.
                channel.slot.state = WebRequestSlot::InFlight;
                if (finishedDownloads.isEmpty())
                    pendingMessages.add (channel.startMessage);
                channel.slot.stream.reset();
                headers = channel.slot.headers;
            }
            else
            {
                // The plain pointer stays valid after the lock is released because this worker
                // handler is what resets the channel's stream.
                stream = channel.slot.stream.get();
                status = channel.slot.statusCode;
                dropped = channel.cancelled;
                contentType = channel.slot.responseHeaders.getValue ("Content-Type", {});
            }
        }

        if (state == WebRequestSlot::Requested)
        {
            const juce::URL url (GetBaseURL() + channel.addressPath + ServiceAddress::EscapePathSegment (id));
            LogText ("Start Download for " + channel.kind + " " + id);
            juce::StringPairArray responseHeaders;
            auto opened = OpenStream (url, headers, false, status, responseHeaders);

            const juce::ScopedLock sl (*this);
            channel.slot.url = url;
            // No stream means the connection failed or the thread is stopping. An HTTP error still
            // gives a stream, and is judged by its status at the next turn.
            if (opened == nullptr)
            {
                // Every waiting id is dropped; its caller asks again when it needs it.
                channel.slot.state = WebRequestSlot::Idle;
                channel.queue.clear();
                channel.current = {};
                return;
            }
            channel.slot.stream = std::move (opened);
            channel.slot.statusCode = status;
            channel.slot.responseHeaders = responseHeaders;
            return;
        }

        // A cancelled download passes this test even without a stream, so that it reaches the
        // common end below and the next id gets its turn.
        if (! dropped && (stream == nullptr || status == 0))
            return;

        if (dropped)
        {
            LogText ("Download of " + channel.kind + " " + id + " cancelled");
        }
        else if (status == 200 && channel.acceptedTypes.contains (contentType))
        {
            const auto result = ReadDownloadChunk (channel, *stream);
            if (result == ChunkResult::more)
                return;
            const juce::ScopedLock sl (*this);
            // The cancel flag is looked at again under the lock, because it can be set while the
            // chunk is being read. The item is copied to finishedDownloads here, before the common
            // end clears it.
            if (result == ChunkResult::finished && ! channel.cancelled)
            {
                LogText ("Finished Download for " + channel.kind + " " + id);
                finishedDownloads.add (channel.current);
            }
        }
        else if (status == 200)
        {
            LogText ("Get " + channel.statusName + " Status Code = " + juce::String (status));
            LogText ("Download " + channel.typeFailName + " failed. ID " + id + " . Type wrong. Type = " + contentType);
        }
        else
        {
            LogText ("Download " + channel.kind + " failed. ID " + id + " . Error code: " + juce::String (status) + ". ");
        }

        // The end of one download: the next waiting id starts in this same turn.
        const juce::ScopedLock sl (*this);
        // Finished, failed, wrongly typed and cancelled downloads all end here, so one bad item
        // does not stop the queue. The next one reuses the slot's headers.
        channel.slot.stream.reset();
        if (channel.queue.isEmpty())
        {
            channel.current = {};
            channel.cancelled = false;
            // Both channels share the message list, so the message is not added twice when
            // pictures and sounds run out before it is sent.
            pendingMessages.addIfNotAlreadyThere (DoneMessage);
            channel.slot.state = WebRequestSlot::Idle;
            return;
        }
        TakeNextDownload (channel);
        channel.slot.state = WebRequestSlot::Requested;
    }
}

// Appends at most one chunk to the current item and tells whether to go on. A declared length of
// 80000 is read as 32768, 32768 and 14464 bytes if every read is filled; a shorter read just takes
// more turns.
PSInternet::ChunkResult PSInternet::ReadDownloadChunk (DownloadChannel& channel, juce::WebInputStream& stream)
{
    auto& item = channel.current;
    const auto total = stream.getTotalLength();
    const auto failWith = [&] (const juce::String& why)
    {
        LogText ("Download " + channel.kind + " failed. ID " + item.id + " . " + why);
        return ChunkResult::failed;
    };

    // Tested before the block is sized, so a huge declared length allocates nothing.
    if (total > channel.maxBytes)
        return failWith ("Too large: " + juce::String (total) + " bytes");
    // A declared length of 0 finishes here without a read.
    if (total >= 0 && item.bytesReceived >= total)
        return ChunkResult::finished;

    // A declared length sizes the block once; without one it grows chunk by chunk.
    const auto wanted = total >= 0 ? juce::jmin ((juce::int64) downloadChunkBytes, total - item.bytesReceived)
                                   : (juce::int64) downloadChunkBytes;
    // An empty block marks the first chunk. Later chunks leave the size alone and write behind the
    // bytes already received.
    if (total >= 0 && item.data.getSize() == 0)
        item.data.setSize ((size_t) total);
    else if (total < 0)
        item.data.ensureSize ((size_t) (item.bytesReceived + wanted));

    SetActiveStream (&stream);
    const auto got = stream.read (static_cast<char*> (item.data.getData()) + item.bytesReceived, (int) wanted);
    SetActiveStream (nullptr);
    if (got > 0)
        item.bytesReceived += got;

    // Comes before the length tests, so a stream that reports an error fails even if the byte
    // count has reached the declared length.
    if (threadShouldExit() || stream.isError())
        return failWith ("The connection failed after " + juce::String (item.bytesReceived) + " bytes");

    if (total >= 0)
    {
        if (item.bytesReceived == total)
            return ChunkResult::finished;
        if (got <= 0)
            return failWith ("The reply ended after " + juce::String (item.bytesReceived) + " of " + juce::String (total) + " bytes");
        return ChunkResult::more;
    }

    // Without a declared length the limit can be tested only after reading, so the block may pass
    // it by up to one chunk before the item fails.
    if (item.bytesReceived > channel.maxBytes)
        return failWith ("Too large: more than " + juce::String (channel.maxBytes) + " bytes");
    if (got > 0)
        return ChunkResult::more;
    if (! stream.isExhausted())
        return failWith ("The reply ended early after " + juce::String (item.bytesReceived) + " bytes");
    // Cuts off the room reserved for a chunk that never came: after reads of 32768, 7232 and 0
    // bytes the block holds 72768 bytes and shrinks to 40000.
    item.data.setSize ((size_t) item.bytesReceived);
    return ChunkResult::finished;
}

// Stores what the worker has finished and then announces it. The list is swapped out under the
// lock, so the saving does not hold up the worker or the callers that queue ids.
void PSInternet::ProcessFinishedDownloads()
{
    juce::Array<DownloadItem> finished;
    {
        const juce::ScopedLock sl (*this);
        finished.swapWith (finishedDownloads);
    }
    if (finished.isEmpty())
        return;

    juce::StringArray stored;
    for (const auto& item : finished)
    {
        const auto size = (size_t) item.bytesReceived;
        // An item whose save fails is left out of the announcements.
        if (item.kind == imageDownloads.kind && catalog.SaveImageFromMemory (item.id, item.data.getData(), size))
            stored.add (DownloadedImagePrefix + item.id);
        else if (item.kind == soundDownloads.kind && catalog.SaveSoundFromMemory (item.id, item.data.getData(), size))
            stored.add (DownloadedSoundPrefix + item.id);
    }
    // Sent after the whole batch is stored, so a listener reacting to the first id can already
    // find the others.
    for (const auto& message : stored)
        sendActionMessage (message);
}
