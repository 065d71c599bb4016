// One kind of cached download of the online client, pictures or sounds: the ids waiting,
// the request slot of the one being read and its bytes. Both kinds work alike and differ
// only in address, accepted content types, texts and size limit. Guarded by the client's
// RequestLock, except the current item's bytes, which only the worker touches while the
// slot is in flight.
#pragma once

#include "online/records/DownloadItem.h"
#include "online/web/WebRequestSlot.h"

struct DownloadChannel
{
    juce::String kind;                 // "image": the item's kind and the log's word
    juce::String typeFailName;         // the word of the wrong-type log line
    juce::String statusName;           // the word of the status log line
    juce::String addressPath;          // "/api/images/", followed by the id
    juce::StringArray acceptedTypes;   // whole, case-sensitive Content-Type values
    juce::String startMessage;         // "downloading_image"
    juce::int64 maxBytes = 0;          // longer replies, declared or not, fail

    juce::StringArray queue;           // waiting ids, next first; not the one being read
    WebRequestSlot slot;
    DownloadItem current;
    bool cancelled = false;            // the one being read is dropped at the next turn
};
