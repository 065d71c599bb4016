// The process-wide client of the maker's web service, shared by every instance (each
// instance hub counts as one user). Its "Internet Monitor" thread carries out every
// request: builders on any thread fill a request slot, the thread opens and reads the
// stream on later passes and reports through the broadcaster, whose messages arrive on
// the message thread. A short list of actions drives the start-up sequence: the user's
// profile, then the catalogue.
//
// Locks: RequestLock (this object) guards the slots, the action list, the catalogue pages
// and the profile. It is never held during network I/O, so the message thread never waits
// on the network. The catalogue's CatalogLock is taken only after RequestLock has been
// released; RequestLock is never taken while CatalogLock is held.
//
// Other parts of the shell announce what they did through the broadcaster
// ("saved_preset" after a preset file was written).
#pragma once

#include "online/catalog/Catalog.h"
#include "online/records/UserInfo.h"
#include "online/web/WebRequestSlot.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>

class PSPrefs;

class PSInternet : public juce::WebInputStream::Listener,
                   public juce::ActionBroadcaster,
                   public juce::Thread,
                   public juce::CriticalSection   // RequestLock
{
public:
    inline static const juce::String SavedPresetMessage { "saved_preset" };
    inline static const juce::String RefreshingMessage { "refreshing_from_server" };
    inline static const juce::String GotUserInfoMessage { "got_user_info" };
    inline static const juce::String CatalogInfoMessage { "catalog_getInfo" };
    inline static const juce::String CatalogSuccessMessage { "catalog_getInfo_success" };
    inline static const juce::String CatalogFailMessage { "catalog_getInfo_fail" };

    // The product's own service; settings may point elsewhere (https only).
    inline static const juce::String DefaultServiceAddress { "https://api.tavrenaudio.com" };
    inline static const juce::String DefaultTestAddress { "https://test-api.tavrenaudio.com" };

    // The longest a connection may take to open, and a reply may stall.
    static constexpr int requestTimeoutMs = 20000;
    // A catalogue is never longer than this many pages, whatever the server says.
    static constexpr int maxCatalogPages = 1000;

    PSInternet();
    ~PSInternet() override;

    // The shared client; created when there is none yet, and then kept for the process.
    static PSInternet* GetInstance();
    static void AddReference();
    static void ReleaseReference();
    static int GetReferenceCount();

    // Takes the service addresses and the test-server choice from the settings and the
    // token from the user's token file. An address that is refused leaves the client silent.
    void LoadServiceSettings (const PSPrefs& prefs);
    // False (and nothing changes) when an address is not allowed.
    bool SetServiceAddresses (const juce::String& service, const juce::String& test);
    void SetAccessToken (const juce::String& token);
    juce::String GetBaseURL() const;

    void Start (juce::WeakReference<juce::Component> requester);
    void ProcessNextAction();

    void RequestUserInfo (juce::WeakReference<juce::Component> requester);
    // An empty id asks for the whole catalogue, page by page; an id for that product alone.
    void RequestCatalog (juce::WeakReference<juce::Component> requester, const juce::String& productId);

    // True once a whole-catalogue download has handled its final page.
    bool IsCatalogDownloadComplete();
    juce::Array<juce::var> TakeCatalogPages();

    UserInfo GetUserInfo();
    bool HasUserInfo();
    bool GetManufacturer (const juce::String& name, ManufacturerInfo& out);

    // Stops the request being transferred at this moment.
    void CancelDownloads();
    // True from a catalogue request until its reply has been read.
    bool IsDownloading();

    Catalog& GetCatalog()   { return catalog; }

    std::atomic<bool> useTestServer { false };
    // Set when a module load found a newer program published; the next update prompt
    // takes it.
    std::atomic<bool> UpdateAvailableFlag { false };
    // Seconds since 1970 of the last complete catalogue download; kept in the settings.
    std::atomic<juce::int64> lastCatalogCheck { 0 };

private:
    void run() override;
    bool postDataSendProgress (juce::WebInputStream&, int, int) override;

    void Thread_Handle_UpdateCatalog();
    void Thread_Handle_GetUserInfo();
    void ParseUserInfo (const juce::var& json);

    // Request steps shared by the handlers (PSInternetRequests.cpp).
    juce::WeakReference<juce::Component> ResolveRequester (juce::WeakReference<juce::Component> given);
    // Under RequestLock: an idle slot gets its request, a busy one or a missing token none.
    bool FillSlot (WebRequestSlot& slot, const juce::WeakReference<juce::Component>& requester,
                   const juce::URL& url, bool usePost);
    int GetSlotState (const WebRequestSlot& slot);
    // Opens the slot's request; it becomes InFlight, or Idle with the bad-request line.
    bool OpenSlot (WebRequestSlot& slot, const juce::URL& url, const juce::String& kindName, const juce::String& badName);
    // Connects without RequestLock, following redirects only within the same origin.
    std::unique_ptr<juce::WebInputStream> OpenStream (juce::URL url, const juce::String& headers, bool usePost,
                                                       int& statusCode, juce::StringPairArray& responseHeaders);
    struct Reply
    {
        int status = 0;
        bool complete = false;     // the whole body arrived within the size limit
        juce::var json;
    };
    Reply ReadReply (WebRequestSlot& slot, const juce::String& kindName);
    void SetErrorText (WebRequestSlot& slot, const Reply& reply, const juce::String& kindName);
    void EndRequest (WebRequestSlot& slot);
    juce::URL CatalogPageURL (int page) const;
    void SetActiveStream (juce::WebInputStream* stream);

    Catalog catalog;
    juce::String serviceAddress { DefaultServiceAddress }, testAddress { DefaultTestAddress };
    juce::String accessToken;
    juce::String jsonHeaders;
    UserInfo userInfo;
    juce::StringArray actionList;
    juce::StringArray pendingMessages;     // worker thread only
    juce::WeakReference<juce::Component> requester;

    WebRequestSlot catalogSlot, profileSlot;
    juce::Array<juce::var> catalogPages;
    bool catalogWholeDownload = false;

    // The stream the worker is opening or reading; cancelled from other threads.
    juce::CriticalSection activeStreamLock;
    juce::WebInputStream* activeStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PSInternet)
};
