// One notification from the web service: a picture with a title, an optional text and a
// link.
#pragma once

#include <juce_core/juce_core.h>

struct NotificationInfo
{
    juce::String id, title, description, imageID, imageURL, link, manufacturerID, productID;
    bool hasRead = false;
};
