// Publishing a module build: the product is created or updated with a JSON request, then
// the module's three files are uploaded one after another to the build's file list. The
// files are sent straight from where they are, under the names the service expects; no
// copy is made. Every end of the sequence is announced, failures as "publish_failed"
// with the reason in the publish error text.
#include "online/client/PSInternet.h"
#include "core/logging/Log.h"
#include "online/web/ServiceAddress.h"

namespace
{
    constexpr int publishApiVersion = 9;
    // Four stages of equal weight add up to 1.0: the product request and the three uploads.
    constexpr double publishStageWeight = 0.25;

    struct PublishUpload
    {
        // A pointer to member, so the table names which path to use and SendPublishUpload reads it
        // from the current publishInfo under the lock.
        juce::String PublishInfo::* source;
        const char* fileName;
        // Becomes the publish error text when the source path is not absolute, the file does not
        // exist or it cannot be read.
        const char* copyFailure;
    };

    // Stage 2, 3 and 4 of the sequence.
    const PublishUpload publishUploads[] = {
        { &PublishInfo::resourceFile, "module.resource", "Failed to create temp file for resource" },
        { &PublishInfo::windowsCodeFile, "windows.dll", "Failed to create temp file for windows.dll" },
        { &PublishInfo::macCodeFile, "mac", "Failed to create temp file for mac" },
    };

    // Build 1 or less describes a whole new product, with manufacturer and product type. A later
    // build sends only name, API version and comments, because RequestPublish puts the product id
    // into the address instead.
    juce::String PublishBody (const PublishInfo& info)
    {
        const auto quoted = [] (const juce::String& text) { return "\"" + juce::JSON::escapeString (text) + "\""; };
        // The manufacturer id goes in as the number it is; any other text stays a JSON
        // string, so that it cannot add fields of its own to the request.
        const auto& maker = info.manufacturerId;
        // Eighteen digits fit a signed 64-bit integer. An empty id counts as text and becomes "",
        // since nothing at all after the colon would be invalid JSON.
        const bool numeric = maker.isNotEmpty() && maker.length() <= 18 && maker.containsOnly ("0123456789");
        juce::String body;
        if (info.buildNumber <= 1)
            body << "{\"name\": " << quoted (info.name) << ",\"manufacturer_id\": " << (numeric ? maker : quoted (maker))
                 << ",\"build_comments\": " << quoted (info.buildComments) << ",\"api_version\": \"" << publishApiVersion
                 << "\",\"product_type\": \"plugins\"}";
        else
            body << "{\"name\": " << quoted (info.name) << ",\"api_version\": \"" << publishApiVersion
                 << "\",\"build_comments\": " << quoted (info.buildComments) << "}";
        return body;
    }

    // The service's refusal: its message, then the first text of each rejected field.
    juce::String PublishErrorText (int status, const juce::var& answer)
    {
        juce::String text;
        text << "Error code: " << status << ". " << answer.getProperty ("message", {}).toString();
        const auto errors = answer.getProperty ("errors", {});
        for (const auto* key : { "product_type", "product_type_id", "manufacturer_id", "name" })
            if (const auto* texts = errors.getProperty (key, {}).getArray(); texts != nullptr && ! texts->isEmpty())
                text << texts->getFirst().toString();
        return text;
    }
}

// Only prepares the sequence; the requests are sent from Thread_Handle_Publish. Everything about
// the earlier run is reset under one lock, so the handler finds the new info, stage and slot
// together.
void PSInternet::RequestPublish (juce::WeakReference<juce::Component> given, const PublishInfo& info)
{
    const auto who = ResolveRequester (given);
    const auto body = PublishBody (info);
    juce::String address = GetBaseURL() + "/api/products";
    if (info.buildNumber > 1)
        address << "/" << ServiceAddress::EscapePathSegment (info.productId);

    const juce::ScopedLock sl (*this);
    publishInfo = info;
    publishStage = 1;
    publishedProductId = {};
    publishedEditUrl = {};
    publishFinished = false;
    // A cancel left over from the earlier run would end this one at the first look of
    // Thread_Handle_Publish.
    publishCancelled = false;
    publishProgress = 0.0;
    LogText ("Publish json " + body);
    if (! RestartSlot (publishSlot, who, juce::URL (address).withPOSTData (body), true))
    {
        // Without a token or an address nothing can be sent; the dialog still hears of it.
        publishSlot.errorText = "Not signed in to the web service.";
        // Thread_Handle_Publish tests this flag before the slot's state, so the failure is
        // announced even when the slot is idle.
        publishFailedWithoutRequest = true;
    }
}

juce::String PSInternet::GetPublishErrorText()
{
    const juce::ScopedLock sl (*this);
    return publishSlot.errorText;
}

juce::String PSInternet::GetPublishedEditUrl()
{
    const juce::ScopedLock sl (*this);
    return publishedEditUrl;
}

// The common end for refusals and bad input. The text is stored before the message is queued, and
// under the same lock, so whoever reacts to the message finds its reason in GetPublishErrorText.
void PSInternet::FailPublish (const juce::String& errorText)
{
    LogText ("Publish failed => " + errorText);
    const juce::ScopedLock sl (*this);
    publishSlot.errorText = errorText;
    pendingMessages.add (PublishFailedMessage);
    EndRequest (publishSlot);
}

// One look at the publish slot, meant to be repeated. A call either opens the product request or
// takes one answer; the answers to stages 1 to 3 start the next upload in the same call, and the
// answer to stage 4 ends the run with success.
void PSInternet::Thread_Handle_Publish()
{
    // The exchange clears the flag as it reads it, so one refused request gives one message.
    if (publishFailedWithoutRequest.exchange (false))
        pendingMessages.add (PublishFailedMessage);

    const auto state = GetSlotState (publishSlot);
    if (state == WebRequestSlot::Idle)
        return;

    // Tested ahead of the state, so a cancel ends the run whether the request is still waiting to
    // be opened or already on its way. It ends with DoneMessage and not as a failure.
    if (publishCancelled)
    {
        pendingMessages.addIfNotAlreadyThere (DoneMessage);
        EndRequest (publishSlot);
        return;
    }

    if (state == WebRequestSlot::Requested)
    {
        // A later build without an id would be posted to an address that ends in an empty segment,
        // so it is stopped before anything is sent.
        bool missingId = false;
        {
            const juce::ScopedLock sl (*this);
            missingId = publishInfo.buildNumber > 1 && publishInfo.productId.isEmpty();
        }
        if (missingId)
        {
            FailPublish ("No product id: a later build needs the product it belongs to.");
            return;
        }
        pendingMessages.add (PublishStartMessage);
        OpenPublishRequest ("Publish");
        return;
    }

    // Status 0 means that there is no answer yet; a later call looks again.
    const auto status = GetStreamStatus (publishSlot);
    if (state != WebRequestSlot::InFlight || status == 0)
        return;

    int stage = 0;
    {
        const juce::ScopedLock sl (*this);
        stage = publishStage;
        LogText ("Publish Status Code = " + juce::String (status) + " for url => " + publishSlot.url.toString (true));
    }
    // Read before the status is judged, because a refusal carries its reasons in the body too.
    const auto reply = ReadReply (publishSlot, "Publish");

    if (status != 200 && status != 201)
    {
        LogText ("Publish error => " + (reply.complete ? juce::JSON::toString (reply.json, true) : juce::String ("(no whole reply)")));
        FailPublish (PublishErrorText (status, reply.json));
        return;
    }

    // Only the first answer describes the product. Its id replaces the one given by the caller in
    // all upload addresses, also for a later build.
    if (stage == 1)
    {
        const auto product = reply.json.getProperty ("data", {});
        const auto id = product.getProperty ("id", {}).toString();
        {
            const juce::ScopedLock sl (*this);
            publishSlot.response = reply.json;
            publishedProductId = id;
            publishedEditUrl = product.getProperty ("edit_url", {}).toString();
        }
        if (id.isEmpty())
        {
            FailPublish ("The web service returned no product id.");
            return;
        }
        // Done after the lock is released, since CatalogLock is never taken inside RequestLock.
        catalog.UpdateProductFromJSON (product);
    }

    // Stage 1 leads to upload 2, and so on up to 4. The answer to stage 4 falls through to the
    // success below.
    if (stage >= 1 && stage <= 3)
    {
        SendPublishUpload (stage + 1);
        return;
    }

    const juce::ScopedLock sl (*this);
    publishFinished = true;
    publishProgress = 1.0;
    pendingMessages.add (PublishSuccessMessage);
    EndRequest (publishSlot);
}

// Takes stage 2, 3 or 4; any other number would index outside the table. Puts the file's upload
// into the slot that held the previous request and opens it at once.
void PSInternet::SendPublishUpload (int stage)
{
    const auto& upload = publishUploads[stage - 2];
    juce::File source;
    juce::String productId;
    int buildNumber = 0;
    {
        const juce::ScopedLock sl (*this);
        // The path is taken as it stands, without being resolved, so that an empty or relative one
        // reaches the test below and fails there.
        source = juce::File::createFileWithoutCheckingPath (publishInfo.*(upload.source));
        productId = publishedProductId;
        buildNumber = publishInfo.buildNumber;
    }

    // The whole file is held in memory. It is read outside the lock, so a slow disk does not hold
    // up other threads that need the lock.
    juce::MemoryBlock data;
    if (! juce::File::isAbsolutePath (source.getFullPathName()) || ! source.existsAsFile() || ! source.loadFileAsData (data))
    {
        FailPublish (upload.copyFailure);
        return;
    }

    const auto url = juce::URL (GetBaseURL() + "/api/products/" + ServiceAddress::EscapePathSegment (productId)
                                + "/builds/" + juce::String (buildNumber) + "/files")
                         .withDataToUpload ("file", upload.fileName, data, "application/octet-stream");
    LogText ("Publish URL => " + url.toString (true));
    {
        const juce::ScopedLock sl (*this);
        // Set before the request is opened, because postDataSendProgress works out the progress
        // from it while the data goes out.
        publishStage = stage;
        publishSlot.url = url;
        publishSlot.statusCode = 0;
        publishSlot.state = WebRequestSlot::Requested;
        // JUCE adds the multipart type of its own: a second Content-Type would be invalid.
        juce::StringArray lines;
        lines.addLines (publishSlot.headers);
        // An empty line would end the header block early.
        lines.removeEmptyStrings();
        // Runs backwards, so that removing a line does not shift those still to be looked at.
        for (int i = lines.size(); --i >= 0;)
            if (lines[i].startsWithIgnoreCase ("Content-Type:"))
                lines.remove (i);
        publishSlot.headers = lines.joinIntoString ("\r\n") + "\r\n";
    }
    OpenPublishRequest ("Publish upload");
}

// The flag marks the time in which data is sent; outside it postDataSendProgress leaves the
// publish progress alone. On success the slot stays in use, and Thread_Handle_Publish picks up the
// answer.
void PSInternet::OpenPublishRequest (const juce::String& kindName)
{
    publishOpening = true;
    const bool opened = OpenRequestedSlot (publishSlot, kindName, "publish");
    publishOpening = false;
    if (opened)
        return;

    // A cancel stops the transfer itself; that is no failure.
    if (publishCancelled)
    {
        pendingMessages.addIfNotAlreadyThere (DoneMessage);
        EndRequest (publishSlot);
        return;
    }
    const juce::ScopedLock sl (*this);
    // A connection lost during an upload is announced by NoInternetMessage and then the failure;
    // for the product request only the failure is queued here.
    if (publishStage > 1)
        pendingMessages.add (NoInternetMessage);
    publishSlot.errorText = "The web service could not be reached.";
    pendingMessages.add (PublishFailedMessage);
    EndRequest (publishSlot);
}

// JUCE calls this while a body is being sent, and false stops the transfer. With 50 of 200 bytes
// sent in stage 3, the progress is (3 - 1 + 0.25) * 0.25 = 0.5625. A total of 0 counts as a
// finished stage, which avoids a division by zero.
bool PSInternet::postDataSendProgress (juce::WebInputStream&, int bytesSent, int totalBytes)
{
    if (publishOpening)
    {
        const auto stage = publishStage.load();
        const auto fraction = totalBytes > 0 ? juce::jlimit (0.0, 1.0, (double) bytesSent / (double) totalBytes) : 1.0;
        if (stage >= 1 && stage <= 4)
            publishProgress = (stage - 1 + fraction) * publishStageWeight;
        if (publishCancelled)
            return false;
    }
    // Applies to other requests as well: a thread that is asked to stop does not finish its
    // transfer.
    return ! threadShouldExit();
}
