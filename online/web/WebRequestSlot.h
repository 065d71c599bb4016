// One kind of web request of the online client: at most one request at a time, filled by
// its builder and carried out over several passes of the client's worker thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct WebRequestSlot
{
    enum State { Idle = 0, Requested = 1, InFlight = 2 };

    int state = Idle;
    int statusCode = 0;
    juce::URL url;
    juce::String headers;
    // Touched only by the worker thread, or under the client's RequestLock.
    std::unique_ptr<juce::WebInputStream> stream;
    juce::StringPairArray responseHeaders;
    juce::String errorText;
    int pageNumber = 0, lastPage = 0;
    juce::var response;
    bool usePost = false;
    // Counts the requests put into the slot, so that the worker can tell that a request
    // was replaced while it read the previous one's reply.
    int generation = 0;
    juce::WeakReference<juce::Component> requester;
};
