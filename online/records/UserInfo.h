// The user's profile as the web service reports it, with the manufacturers the user
// belongs to. Plain values, copied out to whoever asks.
#pragma once

#include <juce_core/juce_core.h>

struct ManufacturerInfo
{
    juce::String id, name, slug, website;
};

struct UserInfo
{
    bool valid = false;
    juce::String id, name, email, username;
    juce::StringArray roles;
    bool allowNotifications = false;
    juce::Array<ManufacturerInfo> manufacturers;
};
