// The latching two-state button a module creates, alone or as a member of a radio group.
// It flips on the press, is saved with presets, records an undo step per click and has a
// second set of pictures and text colours for its "on" state. A radio member turns the
// other members of its group off (JUCE's radio group of the parent component).
#pragma once

#include "PSButton.h"

class PSToggle : public PSButton
{
public:
    PSToggle (PSCore* owner, int radioGroupId);
    ~PSToggle() override = default;

    // The on-state overlay of a state 0-3; a picture found also shows the content.
    void SetStateImage (const ResourceId& id, int state);
    // States 0-5; no repaint.
    void SetOnTextColour (juce::uint32 argb, int state);
    juce::uint32 GetOnTextColour (int state) const { return onTextColours[juce::jlimit (0, NumPaintStates - 1, state)]; }
    const ResourceId& GetOnOverlayId (int state) const { return onOverlayIds[juce::jlimit (0, NumPictureStates - 1, state)]; }

    // Sets the state without telling anyone; a member created on turns the group's other
    // members off, equally silently.
    void SetInitialState (bool on);

    // A radio member ignores it: a toggle of a group is never a drag-across target.
    void SetDragAcross (bool on) override;
    void UpdateOverlayFlag() override;

    using juce::Button::clicked;
    void clicked() override;

    //==============================================================================
    bool HasState() override                { return true; }
    void LoadState (const juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    void ApplySkin (PSSkin& skin) override;
    void CollectResources (juce::Array<TezzResource*>& resources) override;
    juce::String GetTypeName() override;
    void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    void SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    // On from one half up.
    double ValueForProportion (double proportion) override;
    // releaseGroup: the other members switched off by this change record no undo step.
    void SetValueThreadSafe (double value, bool updateControl, bool notifyModule, bool releaseGroup) override;
    bool IsValueControl() override          { return true; }
    bool IsInRadioGroup() override          { return getRadioGroupId() != 0; }
    bool IsPushButton() override            { return false; }
    bool IsLatchingToggle() override        { return getRadioGroupId() == 0; }

    // Marks the other members of the radio group to skip their next undo step.
    void ReleaseGroup();
    void SkipNextUndo()                     { skipNextUndo = true; }

    //==============================================================================
    bool hitTest (int x, int y) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

protected:
    void StartPress (const juce::MouseEvent& event) override;
    void EndPress (const juce::MouseEvent& event) override;

private:
    SkinImage onPictures { this };
    juce::OwnedArray<SkinImage> onOverlays;
    ResourceId onOverlayIds[NumPictureStates];
    juce::uint32 onTextColours[NumPaintStates] { 0xff000000 };
    bool skipNextUndo = false;

    JUCE_DECLARE_NON_COPYABLE (PSToggle)
};
