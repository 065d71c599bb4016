/*
 * Looks up embedded pictures by file name and loads them into the states of a SkinImage.
 */
#include "editor/toolbar/ToolbarArt.h"
#include "controls/resources/SkinImage.h"
#include "ZenthaArt.h"

const char* ToolbarArt::Find (const juce::String& name, int& size)
{
    return FindFile (name + ".svg", size);
}

// Names must match exactly, including case. A miss gives null and sets size to 0.
const char* ToolbarArt::FindFile (const juce::String& fileName, int& size)
{
    for (int i = 0; i < ZenthaArt::namedResourceListSize; ++i)
        if (fileName == ZenthaArt::originalFilenames[i])
            return ZenthaArt::getNamedResource (ZenthaArt::namedResourceList[i], size);
    size = 0;
    return nullptr;
}

bool ToolbarArt::LoadState (SkinImage& pictures, const juce::String& name, int state)
{
    int size = 0;
    const char* data = Find (name, size);
    return data != nullptr && pictures.SetStateData (data, size, state);
}

// Only the normal picture decides the result; missing hover or pushed pictures do not count as
// failure.
bool ToolbarArt::LoadSet (SkinImage& pictures, const juce::String& key)
{
    const bool normal = LoadState (pictures, key + "-normal", SkinImage::StateNormal);
    LoadState (pictures, key + "-hover", SkinImage::StateHover);
    LoadState (pictures, key + "-pushed", SkinImage::StatePushed);
    return normal;
}
