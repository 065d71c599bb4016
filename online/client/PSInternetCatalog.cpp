// The catalogue download: page after page of the whole catalogue, or one product, each
// page handed to the catalogue in memory as parsed JSON.
#include "PSInternet.h"
#include "core/logging/Log.h"
#include "core/PSPrefs.h"
#include "online/web/ServiceAddress.h"
#include <climits>
#include <cmath>

namespace
{
    constexpr int catalogApiVersion = 9;

    // A page count as the server wrote it, limited to int.
    int CatalogPageCount (const juce::var& value)
    {
        if (value.isDouble())
            return (int) juce::jlimit (-1.0e9, 1.0e9, std::isnan ((double) value) ? 0.0 : (double) value);
        return (int) juce::jlimit<juce::int64> (INT_MIN, INT_MAX, (juce::int64) value);
    }
}

juce::URL PSInternet::CatalogPageURL (int page) const
{
    const auto ecosystem = PSPrefs::GetInstance()->EcosystemId;
    juce::URL url (GetBaseURL() + "/api/products");
    url = url.withParameter ("api_version", juce::String (catalogApiVersion));
    // The first page names the ecosystem last, the later ones before the server version.
    if (page == 1)
        return url.withParameter ("server_api", "2").withParameter ("page", "1").withParameter ("ecosystem_id", ecosystem);
    return url.withParameter ("ecosystem_id", ecosystem).withParameter ("server_api", "2").withParameter ("page", juce::String (page));
}

void PSInternet::RequestCatalog (juce::WeakReference<juce::Component> given, const juce::String& productId)
{
    const auto who = ResolveRequester (given);
    const auto url = productId.isEmpty() ? CatalogPageURL (1)
                                         : juce::URL (GetBaseURL() + "/api/products/" + ServiceAddress::EscapePathSegment (productId));

    const juce::ScopedLock sl (*this);
    if (FillSlot (catalogSlot, who, url, false))
    {
        catalogSlot.pageNumber = catalogSlot.lastPage = 0;
        // Only a download of the whole catalogue may drop the products it did not name.
        catalogWholeDownload = productId.isEmpty();
    }
}

void PSInternet::Thread_Handle_UpdateCatalog()
{
    const auto state = GetSlotState (catalogSlot);
    if (state == WebRequestSlot::Requested)
    {
        pendingMessages.add (CatalogInfoMessage);
        juce::URL url;
        {
            const juce::ScopedLock sl (*this);
            url = catalogSlot.url;
        }
        OpenSlot (catalogSlot, url, "Update Catalog", "updateCatalog");
        return;
    }
    if (state != WebRequestSlot::InFlight)
        return;

    int pagesHandled = 0, lastPage = 0;
    bool whole = false;
    {
        const juce::ScopedLock sl (*this);
        pagesHandled = catalogSlot.pageNumber;
        lastPage = catalogSlot.lastPage;
        whole = catalogWholeDownload;
    }

    auto reply = ReadReply (catalogSlot, "Get Catalog page (" + juce::String (pagesHandled + 1) + "/" + juce::String (lastPage) + ")");
    if (threadShouldExit())
    {
        EndRequest (catalogSlot);
        return;
    }

    const auto meta = reply.json.getProperty ("meta", {});
    const auto serverLastPage = meta.isObject() ? CatalogPageCount (meta.getProperty ("last_page", 0)) : 0;
    if (reply.status == 200 && reply.complete && serverLastPage > maxCatalogPages)
    {
        LogText ("Catalogue refused: the server reports " + juce::String (serverLastPage) + " pages");
        reply.complete = false;
    }

    if (reply.status != 200 || ! reply.complete)
    {
        SetErrorText (catalogSlot, reply, "Update Catalog");
        pendingMessages.add (CatalogFailMessage);
        EndRequest (catalogSlot);
        return;
    }

    {
        const juce::ScopedLock sl (*this);
        catalogSlot.response = reply.json;
        catalogPages.add (reply.json);
    }
    pendingMessages.addIfNotAlreadyThere (CatalogSuccessMessage);

    if (meta.isObject() && whole)
    {
        // Our own count of pages decides the next one: a server that never advances its
        // "current_page" cannot keep the download going for ever.
        const auto handled = pagesHandled + 1;
        const auto last = juce::jmax (handled, serverLastPage);
        {
            const juce::ScopedLock sl (*this);
            catalogSlot.pageNumber = handled;
            catalogSlot.lastPage = last;
        }
        if (handled < last)
        {
            OpenSlot (catalogSlot, CatalogPageURL (handled + 1), "Update Catalog", "updateCatalog");
            return;
        }
    }

    lastCatalogCheck = juce::Time::currentTimeMillis() / 1000;
    EndRequest (catalogSlot);
    ProcessNextAction();
}

bool PSInternet::IsCatalogDownloadComplete()
{
    const juce::ScopedLock sl (*this);
    return catalogWholeDownload && catalogSlot.state == WebRequestSlot::Idle && catalogSlot.pageNumber == catalogSlot.lastPage;
}

juce::Array<juce::var> PSInternet::TakeCatalogPages()
{
    const juce::ScopedLock sl (*this);
    auto pages = std::move (catalogPages);
    catalogPages.clear();
    return pages;
}
