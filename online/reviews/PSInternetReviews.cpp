// Ratings and reviews: the ratings that changed since the last catalogue (one step of the
// action chain, which goes on whatever the answer), the reviews of one product, and a
// review posted by the user, after which that product's reviews are fetched again.
#include "online/client/PSInternet.h"
#include "core/logging/Log.h"
#include "online/web/ServiceAddress.h"

void PSInternet::RequestLatestReviews()
{
    // The date is copied before RequestLock is taken: CatalogLock is never taken inside it.
    const auto since = catalog.GetCatalogUpdateDate();
    const auto who = ResolveRequester ({});
    RestartSlot (latestReviewsSlot, who, juce::URL (GetBaseURL() + "/api/products/ratings").withParameter ("changes_since", since), false);
}

// The id is stored only if the slot took the request, and under the same lock, so the message sent
// with the answer names the product that was asked for.
void PSInternet::RequestProductReviews (const juce::String& productId)
{
    const auto who = ResolveRequester ({});
    const juce::ScopedLock sl (*this);
    if (RestartSlot (productReviewsSlot, who, juce::URL (GetBaseURL() + "/api/products/" + ServiceAddress::EscapePathSegment (productId) + "/reviews"), false))
        reviewsProductId = productId;
}

// True means that the review is waiting in its slot, not that the service accepted it; that is
// found out in Thread_Handle_AddReview. False means that nothing was queued.
bool PSInternet::PostReview (const juce::String& productId, const juce::String& title, int rating,
                             const juce::String& comment, const juce::String& username)
{
    // The product id goes into the body as a number, so only digits are let through; the
    // texts are written as proper JSON strings, whatever quotes they hold.
    if (productId.isEmpty() || ! productId.containsOnly ("0123456789") || productId.length() > 18)
    {
        LogText ("PostReview refused: the product id is not a number");
        return false;
    }
    juce::String body;
    // For product 12 and rating 5 the body starts {"product_id": 12,"title": "Good","rating": 5.
    // JSON::toString supplies the quotes around each text, so none are added here.
    body << "{\"product_id\": " << productId
         << ",\"title\": " << juce::JSON::toString (title)
         << ",\"rating\": " << rating
         << ",\"comment\": " << juce::JSON::toString (comment)
         << ",\"username\": " << juce::JSON::toString (username) << "}";

    const auto who = ResolveRequester ({});
    const juce::ScopedLock sl (*this);
    // If the slot refuses, addReviewProductId is left alone and still belongs to the review posted
    // before.
    if (! FillSlot (addReviewSlot, who, juce::URL (GetBaseURL() + "/api/reviews").withPOSTData (body), true))
        return false;
    addReviewProductId = productId;
    LogText ("PostReview json " + body);
    return true;
}

// Returns a copy made under the lock, so the caller can go through it while new replies are added.
juce::Array<ProductReviews> PSInternet::GetProductReviews()
{
    const juce::ScopedLock sl (*this);
    return productReviews;
}

// ParseProductReviews appends each reply and keeps the older ones, so the search from the end
// meets the newest record first. An unknown product gives an empty record, recognisable by its
// empty productId.
ProductReviews PSInternet::GetNewestProductReviews (const juce::String& productId)
{
    const juce::ScopedLock sl (*this);
    for (int i = productReviews.size(); --i >= 0;)
        if (productReviews.getReference (i).productId == productId)
            return productReviews.getReference (i);
    return {};
}

void PSInternet::Thread_Handle_GetLatestReviews()
{
    const auto state = GetSlotState (latestReviewsSlot);
    if (state == WebRequestSlot::Requested)
    {
        OpenRequestedSlot (latestReviewsSlot, "Get Latest Reviews", "Thread_Handle_GetLatestReviews");
        return;
    }
    // Remembered before the reply is read. If the slot is restarted in the meantime, the number no
    // longer matches and this answer is dropped.
    const auto generation = GetSlotGeneration (latestReviewsSlot);
    const auto status = GetStreamStatus (latestReviewsSlot);
    if (state != WebRequestSlot::InFlight || status == 0)
        return;

    juce::var ratings;
    if (status == 200)
    {
        // A reply that broke off is passed on as a void value, not as half a list.
        const auto reply = ReadReply (latestReviewsSlot, "Get Latest Reviews");
        ratings = reply.complete ? reply.json : juce::var();
    }
    else
    {
        LogText ("Get Latest Reviews Status Code = " + juce::String (status));
    }
    // The slot is released before the chain moves on. An outdated answer does not advance the
    // chain either; that is left to the request which replaced it.
    if (! EndRequestIfCurrent (latestReviewsSlot, generation))
        return;

    if (status == 200)
        catalog.UpdateCatalogReviews (ratings);
    // The chain goes on after any answer: ratings are a nicety.
    ProcessNextAction();
}

// Same course as the latest ratings, but outside the action chain. A status other than 200 is
// logged and ends the request without a message.
void PSInternet::Thread_Handle_Review_Request()
{
    const auto state = GetSlotState (productReviewsSlot);
    if (state == WebRequestSlot::Requested)
    {
        OpenRequestedSlot (productReviewsSlot, "Get Product Reviews", "Thread_Handle_Review_Request");
        return;
    }
    const auto generation = GetSlotGeneration (productReviewsSlot);
    const auto status = GetStreamStatus (productReviewsSlot);
    if (state != WebRequestSlot::InFlight || status == 0)
        return;

    if (status != 200)
    {
        LogText ("Get Product Reviews Status Code = " + juce::String (status));
        EndRequestIfCurrent (productReviewsSlot, generation);
        return;
    }

    const auto reply = ReadReply (productReviewsSlot, "Get Product Reviews");
    // Held from the generation test to the end of the request. RequestProductReviews needs the
    // same lock, so neither the slot nor reviewsProductId can change in between.
    const juce::ScopedLock sl (*this);
    if (productReviewsSlot.generation != generation)
        return;
    // An incomplete reply is parsed as a void value, which gives a record without reviews; the
    // message is queued all the same.
    const auto json = reply.complete ? reply.json : juce::var();
    productReviewsSlot.response = json;
    ParseProductReviews (json);
    pendingMessages.add (ReviewsPrefix + reviewsProductId);
    EndRequest (productReviewsSlot);
}

// Turns one reply into a record and appends it. Missing fields take empty or zero defaults, and a
// reply without a "data" array still adds a record. The product id is the one in the reply, not
// the one requested.
void PSInternet::ParseProductReviews (const juce::var& value)
{
    ProductReviews record;
    record.productId = value.getProperty ("product_id", {}).toString();
    record.averageRating = (double) value.getProperty ("avg_rating", 0.0);
    record.numReviews = (int) value.getProperty ("num_reviews", 0);

    if (const auto* list = value.getProperty ("data", {}).getArray())
    {
        for (const auto& item : *list)
        {
            ReviewInfo review;
            review.title = item.getProperty ("title", {}).toString();
            review.rating = (int) item.getProperty ("rating", 0);
            review.comment = item.getProperty ("comment", {}).toString();
            review.username = item.getProperty ("username", {}).toString();
            review.createdAt = item.getProperty ("created_at", {}).toString();
            // A review without title, comment or user name is left out, so the list can be shorter
            // than numReviews.
            if (review.title.isNotEmpty() && review.comment.isNotEmpty() && review.username.isNotEmpty())
                record.reviews.add (review);
        }
    }

    // The caller already holds this lock; a JUCE critical section may be entered again by the same
    // thread.
    const juce::ScopedLock sl (*this);
    productReviews.add (record);
}

// Success sends no message of its own: the product's reviews are requested again, and the message
// that follows their arrival tells listeners. A refusal is only logged.
void PSInternet::Thread_Handle_AddReview()
{
    const auto state = GetSlotState (addReviewSlot);
    if (state == WebRequestSlot::Requested)
    {
        OpenRequestedSlot (addReviewSlot, "Thread_Handle_AddReview", "Thread_Handle_AddReview");
        return;
    }
    const auto status = GetStreamStatus (addReviewSlot);
    if (state != WebRequestSlot::InFlight || status == 0)
        return;

    LogText ("AddReview Status Code = " + juce::String (status));
    if (status == 200 || status == 201)
    {
        juce::String productId;
        {
            // Copied while the slot is still in use, because a new PostReview may overwrite the id
            // once the request has ended.
            const juce::ScopedLock sl (*this);
            productId = addReviewProductId;
        }
        EndRequest (addReviewSlot);
        RequestProductReviews (productId);
        return;
    }

    const auto reply = ReadReply (addReviewSlot, "AddReview");
    LogText ("Error = " + (reply.complete ? juce::JSON::toString (reply.json, true) : juce::String ("(no whole reply)")));
    EndRequest (addReviewSlot);
}
