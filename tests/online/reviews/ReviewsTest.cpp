// Ratings and reviews against the loopback server: the ratings step never ends the
// start-up chain, what a reviews reply keeps, and a posted review.
#include "support/OnlineFixture.h"

namespace
{
    using Reviews = OnlineFixture;
    using Reply = LoopbackServer::Reply;

    // Three entries that differ in one respect each: the first is whole, the second has an empty
    // username, the third has no rating. The tests below expect the second to be dropped and the
    // third to be kept.
    const std::string productReviewsReply = R"({"product_id":101,"avg_rating":4.2,"num_reviews":3,"data":[)"
        R"({"title":"Warm","rating":5,"comment":"Lovely pads","username":"ann","created_at":"2024-01-02"},)"
        R"({"title":"Nameless","rating":4,"comment":"no user","username":""},)"
        R"({"title":"Odd","comment":"no rating","username":"bob"}]})";
}

TEST_F (Reviews, TheRatingsStepHandsOnToTheNextActionWhateverItsAnswer)
{
    // The failing answer goes first, and each pass has its own server and client, so the request
    // count below starts from nothing.
    for (const int status : { 404, 200 })
    {
        SCOPED_TRACE (status);
        LoopbackServer local;
        local.Script ("/api/me", { 200, OnlineJson::Profile() });
        local.Script ("/api/products", { 200, OnlineJson::Page (1, 1, { "101" }) });
        local.Script ("/api/products/ratings", { status, R"({"data":[{"product_id":101,"avg_rating":4.2,"num_reviews":3}]})" });
        local.Script ("/api/notifications", { 200, R"({"data":[]})" });
        auto& online = MakeClientFor (local);

        online.Start ({});
        // This message comes from the notifications step, whose scripted list is empty. Its
        // arrival after a 404 shows that a failed ratings step still hands on.
        ASSERT_TRUE (Arrives (messages, PSInternet::NoNotificationsMessage));

        const auto asked = local.RequestsTo ("/api/products/ratings");
        ASSERT_EQ (asked.size(), 1u);
        EXPECT_EQ (asked[0].method, "GET");
        EXPECT_TRUE (LogHas ("Get Latest Reviews => " + local.BaseAddress() + "/api/products/ratings"));
        EXPECT_TRUE (LogHas ("Get Latest Reviews Status Code = " + juce::String (status)));

        ProductInfo record;
        ASSERT_GE (online.GetCatalog().FindProduct ("101", record), 0);
        // The ratings entry is matched to the catalogue by product_id 101. With 200 its count of 3
        // reaches the product; with 404 the product stays listed with 0.
        EXPECT_EQ (record.num_reviews, status == 200 ? 3 : 0);
    }
}

TEST_F (Reviews, AReviewsReplyKeepsOnlyWholeReviewsInTheServersOrder)
{
    server.Script ("/api/products/101/reviews", { 200, productReviewsReply });
    auto& online = MakeClient();
    online.RequestProductReviews ("101");
    ASSERT_TRUE (Arrives (messages, "review_Product_101"));

    auto kept = online.GetProductReviews();
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (kept[0].productId, "101");
    EXPECT_DOUBLE_EQ (kept[0].averageRating, 4.2);
    EXPECT_EQ (kept[0].numReviews, 3);
    ASSERT_EQ (kept[0].reviews.size(), 2);
    EXPECT_EQ (kept[0].reviews[0].title, "Warm");
    EXPECT_EQ (kept[0].reviews[0].rating, 5);
    EXPECT_EQ (kept[0].reviews[0].createdAt, "2024-01-02");
    EXPECT_EQ (kept[0].reviews[1].title, "Odd");
    // A missing rating reads as 0 and does not cost the review its place, unlike the empty
    // username of "Nameless".
    EXPECT_EQ (kept[0].reviews[1].rating, 0);

    // A failing reply keeps nothing and says nothing.
    messages.messages.clear();
    server.Script ("/api/products/102/reviews", { 500, "{}" });
    online.RequestProductReviews ("102");
    // No message announces a failure, so the log line is the only thing to wait for. Delivering
    // what is posted afterwards gives a wrong message its chance to show before its absence is
    // checked.
    ASSERT_TRUE (WaitUntil ([&] { return LogHas ("Get Product Reviews Status Code = 500"); }));
    DeliverPostedMessages();
    EXPECT_EQ (online.GetProductReviews().size(), 1);
    EXPECT_FALSE (messages.messages.contains ("review_Product_102"));
}

TEST_F (Reviews, APostedReviewIsValidJsonAndItsReviewsAreFetchedAgain)
{
    server.Script ("/api/reviews", { 201, "{}" });
    server.Script ("/api/products/101/reviews", { 200, productReviewsReply });
    auto& online = MakeClient();

    // Quotes, a backslash, a line break and braces would break the body, or change its text, if
    // they were pasted in without escaping.
    const juce::String title ("He said \"wow\""), comment ("Back\\slash,\nnew line and \"quotes\": {}");
    ASSERT_TRUE (online.PostReview ("101", title, 4, comment, "ann"));
    // This message belongs to the fetch that follows the accepted post, so the post is already
    // recorded when it is read below.
    ASSERT_TRUE (Arrives (messages, "review_Product_101"));

    const auto posted = server.RequestsTo ("/api/reviews");
    ASSERT_EQ (posted.size(), 1u);
    EXPECT_EQ (posted[0].method, "POST");
    const juce::String body (posted[0].body);
    // The raw text is checked because parsing would hide it: the id was passed as a string and
    // must go out as a bare number, first in the body.
    EXPECT_TRUE (body.startsWith (R"({"product_id": 101,"title": )")) << body;
    const auto parsed = juce::JSON::parse (body);
    EXPECT_EQ ((int) parsed["product_id"], 101);
    EXPECT_EQ (parsed["title"].toString(), title);
    EXPECT_EQ ((int) parsed["rating"], 4);
    EXPECT_EQ (parsed["comment"].toString(), comment);
    EXPECT_EQ (parsed["username"].toString(), "ann");
    EXPECT_EQ (parsed.getDynamicObject()->getProperties().size(), 5);
    EXPECT_TRUE (LogHas ("AddReview Status Code = 201"));
    EXPECT_EQ (server.RequestsTo ("/api/products/101/reviews").size(), 1u);
}

TEST_F (Reviews, ARefusedReviewIsLoggedAndNotFollowedUp)
{
    server.Script ("/api/reviews", { 422, R"({"message":"Already reviewed"})" });
    auto& online = MakeClient();
    // An id that is not a plain number, or is empty, is refused by the return value. The single
    // request counted at the end proves that neither of these two reached the server.
    EXPECT_FALSE (online.PostReview ("101 OR 1", "t", 5, "c", "u"));
    EXPECT_FALSE (online.PostReview ("", "t", 5, "c", "u"));
    ASSERT_TRUE (online.PostReview ("101", "t", 5, "c", "u"));

    ASSERT_TRUE (WaitUntil ([&] { return LogHas ("Error = "); }));
    EXPECT_TRUE (LogHas ("AddReview Status Code = 422"));
    EXPECT_GE (log.Lines()[log.IndexOf ("Error = ")].indexOf ("Already reviewed"), 0);
    // The condition is never true, so this waits out its whole time and gives an unwanted
    // follow-up request the chance to arrive before the counts.
    WaitUntil ([] { return false; }, 200);
    EXPECT_EQ (server.RequestsTo ("/api/reviews").size(), 1u);
    EXPECT_TRUE (server.RequestsTo ("/api/products/101/reviews").empty());
}
