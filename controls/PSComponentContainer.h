// An invisible control that holds other controls of the panel as children and shows one
// named group of them at a time (pages, tabs, alternative panels). It draws nothing and
// never takes the mouse itself; its children do.
#pragma once

#include <memory>
#include <vector>
#include "controls/ContainerGroup.h"
#include "controls/PSComponent.h"

class PSComponentContainer : public juce::Component,
                             public PSComponent
{
public:
    explicit PSComponentContainer (PSCore* owner);
    // Forgets the children: they belong to the panel's registry, not to the container.
    ~PSComponentContainer() override;

    int GetGroupCount() const;
    // "" outside the range.
    juce::String GetGroupName (int index) const;
    // Deletes every group; the members stay children.
    void ClearGroups();
    // Appends an empty group; the first group of a visible container is shown at once.
    void AddGroup (const juce::String& groupName);
    // Deletes every group with that name.
    void RemoveGroup (const juce::String& groupName);
    // Shows the members of the first group with that name (except those the module hid)
    // and hides every other child. From another thread the request waits for the message
    // thread; a later request replaces an earlier one.
    void ShowGroup (const juce::String& groupName);
    // Every child visible; the number of children.
    int ShowAll();
    // Whether the first group with that name lists the control.
    bool IsInGroup (PSComponent* control, const juce::String& groupName) const;

    ContainerGroup* FindGroup (const juce::String& groupName) const;
    // Makes the control a child when it is not one, then a member of the first group with
    // that name (once).
    void AddToGroup (PSComponent* control, const juce::String& groupName);
    void RemoveFromGroup (PSComponent* control, const juce::String& groupName);

    const juce::Array<PSComponent*>& GetChildren() const { return children; }
    // The name of a show still waiting for the message thread; "" when none waits.
    juce::String GetPendingGroup() const;

    //==============================================================================
    void handleAsyncUpdate() override;
    void Destroy() override;
    void CollectResources (juce::Array<TezzResource*>&) override {}
    bool AddChild (PSComponent* child) override;
    bool RemoveChild (PSComponent* child) override;

private:
    std::vector<std::unique_ptr<ContainerGroup>> groups;
    juce::Array<PSComponent*> children;

    // A show asked for on another thread; the message thread reads it.
    juce::CriticalSection pendingLock;
    juce::String pendingGroupName;
    bool pendingShow = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSComponentContainer)
};
