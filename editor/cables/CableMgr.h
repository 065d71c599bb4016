// The patch-cable layer of one instance's editor: a see-through component over the whole
// module panel that owns every cable, lists every jack, makes and removes cables with the
// module's knowledge, picks the colour of new cables, holds how cables are shown and runs
// the timers that animate them. Only a product that offers cables makes one; everything
// else treats a missing cable layer as no cables at all. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>
#include "editor/cables/CablePrefs.h"

class Cable;
class CableMgrCableDrawer;
class CableMgrSignalDrawer;
class DragCableDrawer;
class PSCore;
class PSJack;
class PSMultiJack;

class CableMgr : public juce::Component,
                 public juce::MultiTimer,
                 private juce::ComponentListener
{
public:
    static constexpr int DotStepTimer = 0;
    static constexpr int DotEmitTimer = 1;
    static constexpr int SagTimer = 2;
    static constexpr int NoJackType = 6;

    explicit CableMgr (PSCore& core);
    ~CableMgr() override;

    // Cable type (0 audio, 1 MIDI, 2 poly) of a cable from a jack of that type.
    static int CableTypeForJackType (int jackType);

    void AddJack (PSJack* jack);
    void RemoveJack (PSJack* jack);
    PSJack* FindJack (int handle) const;
    PSJack* GetHoverJack() const;
    Cable* FindCable (int cableHandle) const;
    const juce::OwnedArray<Cable>& GetCables() const { return cables; }
    const juce::Array<PSJack*>& GetJacks() const     { return jacks; }

    Cable* NewCable (int cableType);
    // A cable from the jack with the start handle to the one with the end handle; null when
    // no jack has the start handle, or when the two cannot be joined (then nothing is kept).
    Cable* ConnectCable (int startJackHandle, int endJackHandle, bool withUndo, const juce::Colour* colour);
    bool RemoveCable (int cableHandle, bool withUndo);
    void RemoveAllCables();
    void UpdateAllCablePositions();
    // Builds every cable's paths again at once: a changed look shows without waiting for
    // the cable's next move.
    void RedrawAllCables();

    juce::Colour GetNewCableColor() const;
    void SetCableColor (bool random, juce::Colour colour);
    void SetTransparency (float level);
    void SetShowCables (bool show);
    void SetCableThickness (double thickness);
    void SetSignalAnimation (double intensity, bool store);
    void ApplyCablePrefs();
    CablePrefs& GetCablePrefs() { return prefs; }

    float GetTransparency() const      { return transparency; }
    juce::Colour GetCableColor() const { return cableColor; }
    bool IsRandomColor() const         { return randomColor; }
    bool IsShowingCables() const       { return showCables; }
    int GetDotTimerInterval() const    { return dotTimerInterval; }

    // The preset's "cables" child and the editor state's "cableMgr" child.
    void SaveCablesToValueTree (juce::ValueTree& tree);
    void LoadCablesFromValueTree (const juce::ValueTree& tree);
    void SaveStateToValueTree (juce::ValueTree& state);
    void LoadStateFromValueTree (const juce::ValueTree& state);

    // The jack under the pointer: its cables are drawn opaque and carry signal dots.
    void SetHoverJack (int jackHandle);
    int GetHoverJackHandle() const { return hoverJackHandle; }

    // Pointer gestures: click-to-connect with Ctrl held, and dragging cables.
    void OnMouseMove (const juce::MouseEvent& e);
    void SetConnectMode (bool on);
    bool IsConnectMode() const { return connectMode; }
    void OnJackClicked (PSJack* jack);
    void OnMultiJackClicked (PSMultiJack* multiJack);
    void BeginCableDrag (PSJack* jack, juce::Point<float> point, bool grabAll);
    void ContinueCableDrag (juce::Point<float> point, const juce::MouseEvent& e);
    void EndCableDrag (juce::Point<float> point);
    void DimIncompatibleMultiJacks (bool on, PSJack* jack);
    Cable* GetDraggedCable() const { return draggedCable.get(); }
    // The alert a click that finds no free jack gives; tests count it.
    std::function<void()> onAlert;

    // False during a drag: multi-jacks then neither grow nor shrink.
    bool IsMultiJackResizeAllowed() const { return multiJackResizeAllowed; }
    void SetMultiJackResizeAllowed (bool allowed) { multiJackResizeAllowed = allowed; }
    // The cable whose loose end follows the pointer; its area is repainted on the drag drawer.
    bool IsDragged (const Cable& cable) const;

    CableMgrCableDrawer& GetCableDrawer()   { return *cableDrawer; }
    CableMgrSignalDrawer& GetSignalDrawer() { return *signalDrawer; }
    DragCableDrawer& GetDragDrawer()        { return *dragDrawer; }
    PSCore& GetCore() const                 { return core; }

    void resized() override;
    void timerCallback (int timerId) override;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void parentHierarchyChanged() override;
    void RecreateDrawerBuffer();
    void Alert();
    // The jack or multi-jack of the panel at a point of this layer.
    juce::Component* ComponentAt (juce::Point<float> point) const;
    static PSJack* FreeJackOf (PSMultiJack* multiJack);
    void DropCable (Cable& cable, juce::Point<float> point);
    // Writes the cable settings back to the settings store while it has users.
    void StorePrefs();
    static bool IsStandalone();

    PSCore& core;
    float transparency = 0.8f;
    bool randomColor = true;
    juce::Colour cableColor { 0xfff0eb26 };
    bool showCables = true;
    juce::OwnedArray<Cable> cables;
    juce::Array<PSJack*> jacks;
    int hoverJackHandle = 0;
    bool multiJackResizeAllowed = true;
    juce::WeakReference<Cable> draggedCable;
    bool connectMode = false;
    int rememberedType = NoJackType;
    juce::Component::SafePointer<PSJack> rememberedJack;
    juce::Component::SafePointer<PSMultiJack> rememberedMultiJack;
    juce::Component::SafePointer<juce::Component> fixedJack;
    juce::Component::SafePointer<PSMultiJack> lastHoveredMultiJack;
    bool newCableDrag = false;
    bool dimmedThisDrag = false;
    juce::Point<float> dragStart;
    std::unique_ptr<CableMgrCableDrawer> cableDrawer;
    std::unique_ptr<CableMgrSignalDrawer> signalDrawer;
    std::unique_ptr<DragCableDrawer> dragDrawer;
    int dotTimerInterval = 150;
    bool restartEmitTimer = false;
    CablePrefs prefs;
    juce::Component* watchedParent = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CableMgr)
};
