// One build of an instrument module to publish to the maker's web service.
#pragma once

#include <juce_core/juce_core.h>

struct PublishInfo
{
    juce::String name;
    juce::String productId;          // the product on the service; needed from build 2 on
    juce::String accountUrl;         // offered after a cancelled publish
    juce::String buildComments;
    juce::String manufacturerName;
    juce::String manufacturerId;
    int buildNumber = 1;             // 1 or less creates the product
    juce::String windowsCodeFile, macCodeFile, resourceFile;   // full paths
};
