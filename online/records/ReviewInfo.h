// What users wrote about a product: one review, and the reviews of one product as one
// reply of the web service delivered them.
#pragma once

#include <juce_core/juce_core.h>

struct ReviewInfo
{
    juce::String title;
    int rating = 0;
    juce::String comment, username;
    juce::String createdAt;     // the server's text, unchanged
};

struct ProductReviews
{
    juce::String productId;
    juce::Array<ReviewInfo> reviews;
    double averageRating = 0.0;
    int numReviews = 0;         // the server's count, not the number of reviews kept
};
