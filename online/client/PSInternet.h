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
#include "online/downloads/DownloadChannel.h"
#include "online/records/NotificationInfo.h"
#include "online/records/PublishInfo.h"
#include "online/records/ReviewInfo.h"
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
    inline static const juce::String DownloadingImageMessage { "downloading_image" };
    inline static const juce::String DownloadingSoundMessage { "downloading_sound" };
    inline static const juce::String DownloadedImagePrefix { "downloaded_image_" };
    inline static const juce::String DownloadedSoundPrefix { "downloaded_sound_" };
    inline static const juce::String DoneMessage { "done" };
    inline static const juce::String NotificationsMessage { "notifications_received" };
    inline static const juce::String NoNotificationsMessage { "no_notifications_received" };
    inline static const juce::String PublishStartMessage { "publish_start" };
    inline static const juce::String PublishSuccessMessage { "publish_success" };
    inline static const juce::String PublishFailedMessage { "publish_failed" };
    inline static const juce::String NoInternetMessage { "no_internet" };
    inline static const juce::String ReviewsPrefix { "review_Product_" };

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
    // The shared client while some user still holds it; null once the last has let it go,
    // where GetInstance would make a new one.
    static PSInternet* GetRunning();
    static void AddReference();
    static void ReleaseReference();
    static int GetReferenceCount();

    // Takes the service addresses and the test-server choice from the settings and the
    // token from the user's token file. An address that is refused leaves the client silent.
    void LoadServiceSettings (const PSPrefs& prefs);
    // False (and nothing changes) when an address is not allowed.
    bool SetServiceAddresses (const juce::String& service, const juce::String& test);
    void SetAccessToken (const juce::String& token);
    // Whether requests can be sent: without a token every builder refuses.
    bool HasAccessToken();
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

    // Stops the request being transferred at this moment and drops the pictures waiting
    // and the one being read; sounds go on.
    void CancelDownloads();

    // Pictures and sounds, fetched one at a time into the catalogue's cache; each stored
    // one is announced as "downloaded_image_<id>" or "downloaded_sound_<id>". Ids that
    // cannot be file names are refused.
    void RequestImage (const juce::String& imageId);
    void RequestSound (const juce::String& soundId);
    // Pictures waiting for their turn, or anything downloaded and not yet stored: what
    // quitting now would lose. The catalogue, the last picture being read and sounds do
    // not count; they are asked for again at the next start.
    bool IsDownloading();
    bool HasDownloadsPending();
    // The ids waiting for their download, next first.
    juce::StringArray GetImageQueue();
    juce::StringArray GetSoundQueue();

    // The user's unread notifications from the service, as last downloaded.
    void RequestNotifications();
    juce::Array<NotificationInfo> GetNotifications();
    // Removes the notification from the list and tells the service it was read.
    void MarkNotificationRead (const juce::String& notificationId);
    // The user's wish to receive notifications, carried to the service.
    void UpdateShowNotifications (bool on);

    // The ratings changed since the last catalogue, merged into the catalogue; the action
    // "getReviews" of the start-up chain.
    void RequestLatestReviews();
    // A product's reviews, kept in GetProductReviews and announced as "review_Product_<id>".
    void RequestProductReviews (const juce::String& productId);
    // Posts the user's review; its product's reviews are fetched again once it is taken.
    // False when nothing was sent: no token, a review still being posted, or a product id
    // that is not a number.
    bool PostReview (const juce::String& productId, const juce::String& title, int rating,
                     const juce::String& comment, const juce::String& username);
    // One record per reviews reply, oldest first.
    juce::Array<ProductReviews> GetProductReviews();
    // The newest record of the product; an empty one when none came.
    ProductReviews GetNewestProductReviews (const juce::String& productId);

    // Publishes a module build: the product request, then the three file uploads. The
    // end arrives as "publish_success", "publish_failed" (reason in GetPublishErrorText)
    // or, after a cancel, "done".
    void RequestPublish (juce::WeakReference<juce::Component> requester, const PublishInfo& info);
    juce::String GetPublishErrorText();
    juce::String GetPublishedEditUrl();
    // Read and set by the publish dialog without the lock. The progress climbs 0.25 a step.
    std::atomic<double> publishProgress { 0.0 };
    std::atomic<bool> publishCancelled { false };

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
    void Thread_Handle_DownloadImage()   { Thread_Handle_Download (imageDownloads); }
    void Thread_Handle_DownloadSound()   { Thread_Handle_Download (soundDownloads); }
    void Thread_Handle_Download (DownloadChannel& channel);
    void SetUpDownloadChannels();
    void QueueDownload (DownloadChannel& channel, const juce::String& id);
    enum class ChunkResult { more, finished, failed };
    ChunkResult ReadDownloadChunk (DownloadChannel& channel, juce::WebInputStream& stream);
    void ProcessFinishedDownloads();
    void Thread_Handle_Notifications();
    void ReadNotifications (const juce::var& json);
    // Under RequestLock: fills the profile slot with the waiting wish when it is idle.
    void SendPendingNotificationWish();
    void Thread_Handle_GetLatestReviews();
    void Thread_Handle_Review_Request();
    void Thread_Handle_AddReview();
    void ParseProductReviews (const juce::var& value);
    void Thread_Handle_Publish();
    void SendPublishUpload (int stage);
    void OpenPublishRequest (const juce::String& kindName);
    // Ends the publish with "publish_failed" and the reason.
    void FailPublish (const juce::String& errorText);

    // Request steps shared by the handlers (PSInternetRequests.cpp).
    juce::WeakReference<juce::Component> ResolveRequester (juce::WeakReference<juce::Component> given);
    // Under RequestLock: an idle slot gets its request, a busy one or a missing token none.
    bool FillSlot (WebRequestSlot& slot, const juce::WeakReference<juce::Component>& requester,
                   const juce::URL& url, bool usePost);
    // Under RequestLock: fills the slot whatever its state; a request waiting or being
    // read in it is abandoned. False only without a token or an address.
    bool RestartSlot (WebRequestSlot& slot, const juce::WeakReference<juce::Component>& requester,
                      const juce::URL& url, bool usePost);
    int GetSlotState (const WebRequestSlot& slot);
    // The status of the slot's open stream; 0 without one.
    int GetStreamStatus (const WebRequestSlot& slot);
    // Opens the request waiting in the slot at the address it holds.
    bool OpenRequestedSlot (WebRequestSlot& slot, const juce::String& kindName, const juce::String& badName);
    int GetSlotGeneration (const WebRequestSlot& slot);
    // Ends the request unless the slot was filled anew since generation; says whether it ended.
    bool EndRequestIfCurrent (WebRequestSlot& slot, int generation);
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
    DownloadChannel imageDownloads, soundDownloads;
    juce::Array<DownloadItem> finishedDownloads;

    WebRequestSlot getNotificationsRequest, seenNotificationRequest;
    juce::Array<NotificationInfo> notifications;
    // Read notifications not yet reported, oldest first: a second read never overwrites
    // the report of the first.
    juce::StringArray notificationsToMarkRead;
    // The wish waiting for the profile slot to be idle: -1 none, 0 off, 1 on.
    int pendingNotificationWish = -1;
    // The profile slot carries the wish, not a profile download.
    bool profileSlotCarriesWish = false;

    WebRequestSlot latestReviewsSlot, productReviewsSlot, addReviewSlot;
    juce::String reviewsProductId, addReviewProductId;
    juce::Array<ProductReviews> productReviews;

    WebRequestSlot publishSlot;
    PublishInfo publishInfo;
    // The step whose answer is awaited: 1 the product, 2 to 4 the files.
    std::atomic<int> publishStage { 0 };
    bool publishFinished = false;
    juce::String publishedProductId, publishedEditUrl;
    // The publish request is being sent: the transfer's progress is the publish's.
    std::atomic<bool> publishOpening { false };
    std::atomic<bool> publishFailedWithoutRequest { false };
    juce::Array<juce::var> catalogPages;
    bool catalogWholeDownload = false;

    // The stream the worker is opening or reading; cancelled from other threads.
    juce::CriticalSection activeStreamLock;
    juce::WebInputStream* activeStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PSInternet)
};
