// A patch socket that takes several cables of one jack type. Closed it looks like one jack;
// opened it grows into a round platter with its sub-jacks (plain jacks) on a ring, each
// turned towards the far end of its cable. It asks the module for another sub-jack when
// all are in use and gives spare ones back, recording both for undo. A sub-jack is known
// to presets and undo steps by the multi-jack's name and its index in the ring order.
#pragma once

#include "controls/PSComponent.h"
#include "controls/resources/SkinImage.h"
#include "editor/cables/CableFormats.h"

class CableMgr;
class ColorPicker;
class PopupColorPicker;
class PSJack;

class PSMultiJack : public juce::Component,
                    public PSComponent,
                    public juce::MultiTimer,
                    private juce::ComponentListener,
                    public juce::SettableTooltipClient
{
public:
    static constexpr int HoverOpenTimerId = 10;
    static constexpr int AnimationTimerId = 11;
    static constexpr int AutoCloseTimerId = 12;
    static constexpr int DeleteJacksTimerId = 13;
    static constexpr int AnimationMs = 300;
    // More sub-jacks than this are never made: a stored index beyond it names no jack.
    static constexpr int MaxJacks = CableFormats::MaxSubJacks;

    PSMultiJack (PSCore* core, int jackType);
    ~PSMultiJack() override;

    virtual void AddJack (PSJack* jack);

    int GetJackType() const { return jackType; }
    int GetNumJacks() const { return jacks.size(); }
    PSJack* GetJack (int index) const;
    int IndexOfJack (const PSJack* jack) const;
    bool MoveJack (PSJack* jack, int index);
    int CountConnectedJacks() const;
    bool HasCable() const;
    PSJack* GetFirstConnectedJack() const;
    PSJack* GetFreeJack();
    PSJack* RequestNewJack (bool withUndo);
    bool RemoveJack (int jackHandle, bool withUndo);
    // Grows to count sub-jacks, never beyond MaxJacks.
    void EnsureNumJacks (int count);
    void OnSubJackConnected (bool withUndo);
    void OnSubJackDisconnected (int jackHandle, bool withUndo);

    void OpenPlatter (bool byTouch);
    void ClosePlatter();
    void AnimatePlatter();
    juce::Rectangle<int> GetOpenBounds() const;
    bool IsOpen() const      { return open; }
    bool IsAnimating() const { return animating; }
    void UpdateCables();
    void RerouteCables();
    void SetDragHover (bool on);
    bool IsHovered() const { return hover; }
    void ShowCableMenu (juce::Point<int> screenPoint);
    // The cable menu shows these items; picker is set to the colour picker of its colour
    // sub-menu, which the menu owns.
    juce::PopupMenu BuildCableMenu (PopupColorPicker*& picker);
    // What the menu's choice does, with the colour and random flag the picker holds.
    void ApplyCableMenuChoice (int result, const ColorPicker& picker);

    bool IsDimmed() const { return dimmed; }
    void SetDimmed (bool on) { dimmed = on; }
    void SetRespondsWhileDisabled (bool on) { respondsWhileDisabled = on; }

    // The ring slot a sub-jack's key angle fits: the angular distance between two
    // directions, taken the short way round.
    static float WrappedAngleDistance (float a, float b);

    // The platter's progress clock; tests hand in their own.
    void SetClock (std::function<juce::int64()> newClock) { clock = std::move (newClock); }
    // Where the pointer is on the screen when the hover and auto-close timers look;
    // tests hand in their own.
    void SetPointer (std::function<juce::Point<int>()> newPointer) { pointer = std::move (newPointer); }

    void Destroy() override;
    void ApplySkin (PSSkin& skin) override;
    juce::String GetTypeName() override;
    void SetName (const juce::String& newName) override;
    juce::String GetValueText() override;
    juce::String getTooltip() override { return GetValueText(); }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void enablementChanged() override { repaint(); }
    void visibilityChanged() override;
    void timerCallback (int timerId) override;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    CableMgr* GetCableMgr() const;
    juce::Rectangle<int> ToCableLayer (juce::Rectangle<int> bounds) const;
    bool IsAllowed() const;
    void FollowCollapsedBounds();
    // The sub-jack a press or drag at that point designates.
    PSJack* JackAt (juce::Point<int> point);

    const int jackType;
    juce::Array<juce::WeakReference<PSJack>> jacks;
    juce::Array<juce::WeakReference<PSJack>> removedJacks;
    SkinImage jackPicture { this };
    SkinImage platterPicture { this, "jackplatter" };
    bool respondsWhileDisabled = false;
    bool hover = false;
    bool open = false;
    bool animating = false;
    bool dimmed = false;
    juce::Rectangle<int> collapsedBounds, startBounds, targetBounds;
    juce::int64 animationStart = 0;
    bool dragging = false;
    bool dragStarted = false;
    PSJack* dragSource = nullptr;
    bool openedByPress = false;
    std::function<juce::int64()> clock;
    std::function<juce::Point<int>()> pointer;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PSMultiJack)
    JUCE_DECLARE_NON_COPYABLE (PSMultiJack)
};
