// The skin model every control holds: a skin definition loaded from a skin resource, with
// the queries the control classes make of it. While loaded it holds a reference to its own
// resource and to every picture resource its entries name that the resource manager held
// when it was loaded, and gives exactly those back when unloaded. Message thread only.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include "controls/resources/ResourceId.h"

class TezzResource;

class PSSkin
{
public:
    // Empty: a tree of type "skin" with an empty "Sections" child and an all-zero "ID".
    PSSkin();
    ~PSSkin();

    // Replaces the model by the tree; true when its "ID" names a resource. The folder is
    // that of the resource file the skin came from: relative picture paths in the skin's
    // "Data" entries are resolved against it.
    bool Load (const juce::ValueTree& tree, const juce::File& resourceFolder = {});
    // Gives back every held resource and empties the model.
    void Unload();

    // The index of the first section with exactly that name, or -1.
    int FindSection (const juce::String& sectionName) const;
    int GetSectionCount() const { return sections.getNumChildren(); }
    // "" for an index out of range.
    juce::String GetSectionName (int index) const;
    // An invalid tree when the section or the entry is missing.
    juce::ValueTree GetEntry (const juce::String& sectionName, const juce::String& entryName) const;
    // Void when the section, the entry or the property is missing.
    juce::var GetProperty (const juce::String& sectionName, const juce::String& entryName,
                           const juce::String& propertyName) const;
    juce::var GetEntryData (const juce::String& sectionName, const juce::String& entryName) const;
    // A SkinEntryType; none when the entry is missing.
    int GetEntryType (const juce::String& sectionName, const juce::String& entryName) const;
    // All zero when the entry is missing.
    ResourceId GetImageId (const juce::String& sectionName, const juce::String& entryName) const;
    ResourceId GetImageIdAt (int sectionIndex, int entryIndex) const;
    // A root property; void when absent.
    juce::var GetSkinProperty (const juce::String& propertyName) const;

    // Appends the skin's own resource and the resource of every entry with an id, each when
    // the resource manager holds it and the array does not have it yet. Takes no reference.
    void GetResources (juce::Array<TezzResource*>& resources) const;

    const ResourceId& GetId() const { return id; }
    const juce::String& GetName() const { return name; }
    int GetDefaultWidth() const { return defaultWidth; }
    int GetDefaultHeight() const { return defaultHeight; }
    bool GetHoverIsOverlay() const { return hoverIsOverlay; }
    bool IsLoaded() const { return ! id.IsZero(); }
    const juce::File& GetResourceFolder() const { return resourceFolder; }

private:
    // Every non-zero entry id, section by section and entry by entry.
    juce::Array<ResourceId> GetEntryIds() const;

    juce::ValueTree skinTree;
    ResourceId id;
    juce::String name;
    int defaultWidth = 0;
    int defaultHeight = 0;
    juce::ValueTree sections;
    bool hoverIsOverlay = false;
    juce::File resourceFolder;

    // Exactly the references taken at load time, given back at unload.
    bool holdsOwnResource = false;
    juce::Array<ResourceId> heldPictures;

    JUCE_DECLARE_NON_COPYABLE (PSSkin)
};
