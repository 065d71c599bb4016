/*
 * Keeps a skin's value tree and a few values read from it, and answers lookups by section, entry
 * and property name. Load first calls Unload, then takes references from the resource manager and
 * notes each one taken; Unload, which the destructor calls too, gives back those noted. Lookups by
 * name build on FindSection and GetEntry and lean on JUCE's invalid trees and void values, so a
 * missing section or entry needs little special handling.
 */
#include "controls/resources/PSSkin.h"
#include "controls/resources/ResourceManager.h"
#include "controls/resources/SkinDefinition.h"
#include "controls/resources/SkinEntryType.h"

PSSkin::PSSkin()
    : skinTree ("skin", { { SkinDefinition::IdKey, juce::String::repeatedString ("0", 2 * ResourceId::NumBytes) } },
                { juce::ValueTree (SkinDefinition::SectionsKey) })
{
    // A ValueTree is a handle to shared data: this is the child inside skinTree, not a copy of it.
    sections = skinTree.getChildWithName (SkinDefinition::SectionsKey);
}

PSSkin::~PSSkin()
{
    Unload();
}

bool PSSkin::Load (const juce::ValueTree& tree, const juce::File& folder)
{
    // Has to run while id and heldPictures still describe the old skin, or its references would
    // not be given back.
    Unload();

    skinTree = tree;
    resourceFolder = folder;
    id = ResourceId::FromText (tree.getProperty (SkinDefinition::IdKey).toString());
    name = tree.getProperty (SkinDefinition::NameKey).toString();
    const auto size = SkinDefinition::ReadDefaultSize (tree);
    defaultWidth = size.width;
    defaultHeight = size.height;
    hoverIsOverlay = SkinDefinition::ReadHoverIsOverlay (tree);
    sections = tree.getChildWithName (SkinDefinition::SectionsKey);

    // The tree stays readable without an id, but no reference is taken, so Unload has nothing to
    // give back for such a skin.
    if (id.IsZero())
        return false;

    // Ids the manager does not hold are passed over: nothing is taken, nothing given back.
    if (auto* manager = ResourceManager::GetInstance())
    {
        holdsOwnResource = manager->FindResource (id, true) != nullptr;
        // A picture named by three entries comes up three times and is taken and noted three
        // times, so Unload releases it three times.
        for (const auto& pictureId : GetEntryIds())
            if (manager->FindResource (pictureId, true) != nullptr)
                heldPictures.add (pictureId);
    }
    return true;
}

void PSSkin::Unload()
{
    if (id.IsZero())
        return;

    // With the manager already gone nothing can be released; the notes are cleared all the same.
    if (auto* manager = ResourceManager::GetInstance())
    {
        for (const auto& pictureId : heldPictures)
            manager->ReleaseResource (pictureId);
        if (holdsOwnResource)
            manager->ReleaseResource (id);
    }
    heldPictures.clear();
    holdsOwnResource = false;

    // A new empty tree rather than emptying the old one, which its giver may still use.
    skinTree = juce::ValueTree (skinTree.getType());
    // Cleared only after the release above, which needs it.
    id = {};
    name = {};
    defaultWidth = defaultHeight = 0;
    sections = {};
    hoverIsOverlay = false;
}

int PSSkin::FindSection (const juce::String& sectionName) const
{
    // Types are pooled names: comparing them is comparing pointers, where comparing their
    // texts made a knob's film strip of a hundred sections cost thousands of string
    // comparisons and tree copies as it looked each frame up.
    if (sectionName.isEmpty())
        return -1;
    // An unknown name gives an invalid tree, which is no child of sections, so indexOf answers -1.
    return sections.indexOf (sections.getChildWithName (juce::Identifier (sectionName)));
}

juce::String PSSkin::GetSectionName (int index) const
{
    const auto section = sections.getChild (index);
    return section.isValid() ? section.getType().toString() : juce::String();
}

juce::ValueTree PSSkin::GetEntry (const juce::String& sectionName, const juce::String& entryName) const
{
    const int index = FindSection (sectionName);
    // JUCE asserts when an Identifier is made from an empty text, hence the test before the
    // lookup.
    if (index < 0 || entryName.isEmpty())
        return {};
    return sections.getChild (index).getChildWithName (entryName);
}

juce::var PSSkin::GetProperty (const juce::String& sectionName, const juce::String& entryName,
                               const juce::String& propertyName) const
{
    const auto entry = GetEntry (sectionName, entryName);
    if (! entry.isValid() || propertyName.isEmpty())
        return {};
    return entry.getProperty (propertyName);
}

juce::var PSSkin::GetEntryData (const juce::String& sectionName, const juce::String& entryName) const
{
    return GetEntry (sectionName, entryName).getProperty (SkinDefinition::DataKey);
}

int PSSkin::GetEntryType (const juce::String& sectionName, const juce::String& entryName) const
{
    const auto entry = GetEntry (sectionName, entryName);
    if (! entry.isValid())
        return SkinEntryType::None;
    return SkinDefinition::EntryTypeFromText (entry.getProperty (SkinDefinition::TypeKey).toString());
}

ResourceId PSSkin::GetImageId (const juce::String& sectionName, const juce::String& entryName) const
{
    return ResourceId::FromText (GetEntry (sectionName, entryName).getProperty (SkinDefinition::IdKey).toString());
}

ResourceId PSSkin::GetImageIdAt (int sectionIndex, int entryIndex) const
{
    // An index out of range gives an invalid tree, whose children are invalid too, so neither
    // index needs a test.
    const auto entry = sections.getChild (sectionIndex).getChild (entryIndex);
    return ResourceId::FromText (entry.getProperty (SkinDefinition::IdKey).toString());
}

juce::var PSSkin::GetSkinProperty (const juce::String& propertyName) const
{
    if (propertyName.isEmpty())
        return {};
    return skinTree.getProperty (propertyName);
}

void PSSkin::GetResources (juce::Array<TezzResource*>& resources) const
{
    auto* manager = ResourceManager::GetInstance();
    if (id.IsZero() || manager == nullptr)
        return;

    if (auto* own = manager->FindResource (id, false))
        resources.addIfNotAlreadyThere (own);
    // A picture the manager received after Load can turn up here although this skin holds no
    // reference to it.
    for (const auto& pictureId : GetEntryIds())
        if (auto* picture = manager->FindResource (pictureId, false))
            resources.addIfNotAlreadyThere (picture);
}

juce::Array<ResourceId> PSSkin::GetEntryIds() const
{
    juce::Array<ResourceId> ids;
    for (const auto& section : sections)
        for (const auto& entry : section)
        {
            const auto entryId = ResourceId::FromText (entry.getProperty (SkinDefinition::IdKey).toString());
            if (! entryId.IsZero())
                ids.add (entryId);
        }
    return ids;
}
