/*
 * Keeps two records of the controls it holds: a flat list of children, and named groups with their
 * own member lists. Showing a group walks the child list and sets each child's visibility from its
 * membership, so a child in no group is hidden by any successful show. Visibility is changed on
 * the message thread; a show asked for elsewhere leaves its name under a lock and triggers an
 * async update, which calls the same method again there. The groups are owned here, the controls
 * are not.
 */
#include "PSComponentContainer.h"
#include <algorithm>
#include <utility>

PSComponentContainer::PSComponentContainer (PSCore* owner) : PSComponent (owner, this)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, true);
}

PSComponentContainer::~PSComponentContainer()
{
    groups.clear();
    children.clear();
}

int PSComponentContainer::GetGroupCount() const
{
    return (int) groups.size();
}

juce::String PSComponentContainer::GetGroupName (int index) const
{
    if (index < 0 || index >= GetGroupCount())
        return {};
    return groups[(size_t) index]->Name;
}

void PSComponentContainer::ClearGroups()
{
    groups.clear();
}

void PSComponentContainer::AddGroup (const juce::String& groupName)
{
    auto group = std::make_unique<ContainerGroup>();
    group->Name = groupName;
    groups.push_back (std::move (group));
    // The new group is still empty, so on the message thread this hides every child already added.
    // AddToGroup leaves visibility alone, so members added afterwards need another ShowGroup to
    // appear.
    if (groups.size() == 1 && isVisible())
        ShowGroup (groupName);
}

void PSComponentContainer::RemoveGroup (const juce::String& groupName)
{
    // remove_if only moves the survivors forward; erase then cuts the tail and frees the groups.
    // Pointers that FindGroup gave out for them dangle afterwards, while the children keep the
    // visibility they had.
    groups.erase (std::remove_if (groups.begin(), groups.end(),
                                  [&] (const auto& group) { return group->Name == groupName; }),
                  groups.end());
}

ContainerGroup* PSComponentContainer::FindGroup (const juce::String& groupName) const
{
    for (const auto& group : groups)
        if (group->Name == groupName)
            return group.get();
    return nullptr;
}

void PSComponentContainer::ShowGroup (const juce::String& groupName)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        // The name is handed over under the lock: the message thread reads it in the update.
        {
            const juce::ScopedLock sl (pendingLock);
            pendingGroupName = groupName;
            pendingShow = true;
        }
        triggerAsyncUpdate();
        return;
    }

    const auto* group = FindGroup (groupName);
    // An unknown name changes nothing: the group on display stays.
    if (group == nullptr)
        return;

    // Members are shown first and the rest hidden after, so that a control never
    // disappears for a moment when it is in the group being shown.
    juce::Array<PSComponent*> toHide;
    for (auto* child : children)
    {
        if (group->Members.contains (child) && ! child->IsHiddenByModule())
            child->SetVisibleThreadSafe (true);
        else
            toHide.add (child);
    }
    for (auto* child : toHide)
        child->SetVisibleThreadSafe (false);
}

int PSComponentContainer::ShowAll()
{
    for (auto* child : children)
        child->SetVisibleThreadSafe (true);
    return children.size();
}

bool PSComponentContainer::IsInGroup (PSComponent* control, const juce::String& groupName) const
{
    const auto* group = FindGroup (groupName);
    return group != nullptr && group->Members.contains (control);
}

void PSComponentContainer::AddToGroup (PSComponent* control, const juce::String& groupName)
{
    if (control == nullptr || groupName.isEmpty())
        return;
    if (! children.contains (control))
        AddChild (control);
    if (auto* group = FindGroup (groupName))
        group->Members.addIfNotAlreadyThere (control);
}

void PSComponentContainer::RemoveFromGroup (PSComponent* control, const juce::String& groupName)
{
    if (control == nullptr || groupName.isEmpty())
        return;
    if (auto* group = FindGroup (groupName))
        group->Remove (control);
}

juce::String PSComponentContainer::GetPendingGroup() const
{
    const juce::ScopedLock sl (pendingLock);
    return pendingShow ? pendingGroupName : juce::String();
}

void PSComponentContainer::handleAsyncUpdate()
{
    PSComponent::handleAsyncUpdate();

    juce::String groupName;
    {
        const juce::ScopedLock sl (pendingLock);
        // The base class uses the same callback, so an update can arrive with no show waiting.
        if (! pendingShow)
            return;
        pendingShow = false;
        groupName = std::exchange (pendingGroupName, {});
    }
    // The lock is already released here, and this is the message thread, so the call takes the
    // direct path instead of posting again.
    ShowGroup (groupName);
}

void PSComponentContainer::Destroy()
{
    UnloadSkin();
    delete this;
}

bool PSComponentContainer::AddChild (PSComponent* child)
{
    // A container cannot hold itself or one of its own ancestors.
    if (child == nullptr || child->GetComponent() == nullptr || child->GetComponent()->isParentOf (this)
        || child == this)
        return false;
    children.addIfNotAlreadyThere (child);
    // addChildComponent leaves the visible flag alone, so a new child does not appear merely by
    // being added.
    addChildComponent (child->GetComponent());
    return true;
}

bool PSComponentContainer::RemoveChild (PSComponent* child)
{
    if (child == nullptr)
        return false;
    // A pointer left behind in a group would make IsInGroup go on reporting a control that has
    // left.
    for (auto& group : groups)
        group->Remove (child);
    children.removeAllInstancesOf (child);
    if (child->GetComponent() == nullptr)
        return false;
    removeChildComponent (child->GetComponent());
    return true;
}
