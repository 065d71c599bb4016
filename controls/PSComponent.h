// The part every control of the module panel carries beside its JUCE component: its
// handle and names, the link to the module's object for the control, the host parameter,
// the skin, mouse forwarding, the MPE state it writes for the module, and the rule by
// which other threads change it (they queue an update; only the message thread touches
// a component).
//
// A control class derives from its JUCE component class first and from PSComponent
// second, and hands PSComponent a pointer to its own component, so that the component is
// built before PSComponent and destroyed after it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <map>
#include "controls/resources/PSSkin.h"
#include "controls/resources/ResourceId.h"

class AutoParameter;
class GuiManager;
class InstrumentModule;
class ModuleControl;
class PSContainer;
class PSCore;
class TezzResource;
class TSUpdaterBase;
struct MPEAssignment;

class PSComponent : public juce::AsyncUpdater
{
public:
    // The handle the next control receives; shared by every instance of the process.
    static std::atomic<int> NextHandle;
    // Handles above this are refused: a module passing garbage must not run the counter
    // into overflow.
    static constexpr int MaxHandle = 1 << 30;
    // The mouse input source of the last event forwarded to a module control.
    static std::atomic<int> LastMouseSourceIndex;

    // Raises NextHandle to handle + 1 when the handle is at or above it (and handle + 1 stays
    // below MaxHandle), so a used handle is never handed out again.
    static void KeepHandleCounterAbove (int handle);

    PSComponent (PSCore* core, juce::Component* component);

    //==============================================================================
    // The operations the control classes override, in slot order.
    ~PSComponent() override;                                                      //  0
    void handleAsyncUpdate() override;                                            //  1
    // Disposes of the whole control; the base only unloads the skin.
    virtual void Destroy();                                                       //  2
    virtual bool HasState();                                                      //  3
    virtual void LoadState (const juce::ValueTree& state);                        //  4
    virtual void SaveState (juce::ValueTree& state);                              //  5
    // The resources of the held skin and of every theme's skin.
    virtual void CollectResources (juce::Array<TezzResource*>& resources);        //  6
    virtual void CollectExtraResources (juce::Array<TezzResource*>& resources);   //  7
    virtual void ApplySkin (PSSkin& skin);                                        //  8
    virtual void OnSkinUnloaded();                                                //  9
    virtual void UnloadSkin();                                                    // 10
    virtual juce::String GetTypeName();                                           // 11
    virtual void SetName (const juce::String& newName);                           // 12
    virtual void SetDisplayName (const juce::String& newName);                    // 13
    virtual juce::String GetValueText();                                          // 14
    virtual bool ShowsValueTooltip();                                             // 15
    // Message thread only.
    virtual void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage);   // 16
    virtual void SetNormalizedValue (double value, bool updateControl, bool notifyModule,
                                     bool sendChangeMessage);                     // 17
    virtual void SetDoublePropertyValue (double value, const juce::String& propertyName,
                                         bool updateControl, bool notifyModule);  // 18
    virtual double NormalizedToValue (double normalized);                         // 19
    virtual double ValueToNormalized (double value);                              // 20
    virtual double GetNormalizedValue();                                          // 21
    virtual double GetValue();                                                    // 22
    virtual bool IsValueControl();                                                // 23
    virtual bool CanEditValue();                                                  // 24
    virtual bool IsInRadioGroup();                                                // 25
    virtual bool HasPopupMenu();                                                  // 26
    // A value typed into the value editor; non-finite values are dropped.
    virtual void SetValueFromText (double value, const juce::String& text);       // 27
    // Message thread only.
    virtual void SetSize (int width, int height);                                 // 28
    virtual void SetPosition (int x, int y);                                      // 29
    virtual bool AddChild (PSComponent* child);                                   // 30
    virtual bool RemoveChild (PSComponent* child);                                // 31
    virtual bool IsDiscrete();                                                    // 32
    virtual int GetNumSteps();                                                    // 33
    virtual bool IsMouseEnabled();                                                // 34
    virtual bool InterceptsMouseClicks();                                         // 35
    virtual void NotifyHost();                                                    // 36
    // A rectangle of zero width and height stands for the whole control.
    virtual void RepaintThreadSafe (juce::Rectangle<int> area, bool defer);       // 37
    virtual void SetNormalizedValueThreadSafe (double value, bool updateControl, bool notifyModule,
                                               bool sendChangeMessage);           // 38
    virtual void SetValueThreadSafe (double value, bool updateControl, bool notifyModule,
                                     bool sendChangeMessage);                     // 39
    virtual void SetDoublePropertyValueThreadSafe (double value, const juce::String& propertyName,
                                                   bool updateControl, bool notifyModule);   // 40
    virtual void SetTheme (const juce::String& themeName);                        // 41
    virtual ResourceId GetResourceId (const juce::String& resourceName);          // 42
    // The control's shape for highlighting: 0 with the local bounds in the rectangle,
    // 1 with a path, 2 for none.
    virtual int GetOutline (juce::Rectangle<int>* bounds, juce::Path* path);      // 43

    // Whether a value set off the message thread with notifyModule reaches the module at
    // once on the calling thread, the queue then carrying only the display. Knobs and
    // sliders answer true: a module reacting to host automation hears of it even while
    // the message thread is busy. Every other control tells the module when the queue
    // applies the change.
    virtual bool TellsModuleAtOnce() { return false; }
    // A push button's host parameter is either on or off.
    virtual bool IsPushButton() { return false; }
    // Whether the tree holds this control's state; a control that stores its state under
    // other names than its own answers for them.
    virtual bool IsStateStoredIn (const juce::ValueTree& state);
    // A toggle outside any radio group: mapped MIDI and keys flip it rather than set it to
    // the input's position. Its GetNormalizedValue (0 off, 1 on) is then read on the audio
    // thread.
    virtual bool IsLatchingToggle() { return false; }
    // The value SetNormalizedValue gives the control for a proportion. Any thread.
    virtual double ValueForProportion (double proportion);

    //==============================================================================
    // Any thread.
    void SetEnabledThreadSafe (bool enabled);
    // Does nothing while the control sits in a toolbar slot.
    void SetVisibleThreadSafe (bool visible);
    // True when the skin holds pictures, or when the change was queued.
    bool UpdateSkin (const ResourceId& id);
    // Pushes the control's proportion to its host parameter when it differs from the
    // parameter's value; with a gesture around the change when asked.
    void NotifyHostWithGesture (bool withGesture);
    void BeginHostGesture();
    void EndHostGesture();
    // The value a saved state holds for the control: its own, unless the host has set its
    // parameter to a value the control has not taken yet; then the value the parameter
    // stands for, so that a state saved at once holds what the host set. Any thread.
    double ValueToSave (double ownValue);
    // A drag of the value, as knobs and faders have it: at its start one "Set <name>" undo
    // transaction and one host gesture (a second start inside a press opens no second
    // gesture); at its end one undo step from the start value, or the preset marked
    // modified when the control makes no undo steps, and the gesture closed.
    void BeginValueGesture();
    void EndValueGesture (double startValue, double endValue);

    // Message thread.
    void SetSkinByName (const juce::String& skinName);
    void SetThemeSkin (const juce::String& themeName, const juce::String& skinName);
    // Releases the current skin and loads the skin resource with that id; ApplySkin when it
    // holds pictures. The result is the new skin-loaded flag.
    bool ReloadSkin (const ResourceId& id);

    // Sets the handle (and with alsoComponentID the component ID); a registered control
    // moves to its new place in the panel's registry. Handles below 1 or above MaxHandle
    // are refused.
    void SetHandle (int newHandle, bool alsoComponentID);
    // Stores the index; outside the standalone program makes the control's one host
    // parameter, named after the display name.
    void BindHostParameter (int index);
    // Gives up ownership of the parameter this control made, for the processor to take
    // over; the control keeps pointing at it. Null when there is none to give.
    AutoParameter* HandOverHostParameter();
    // A module loaded after the host took the placeholder parameters: the placeholder at
    // this control's index becomes its parameter, with the names and the value the
    // control's own would have had, and the control's own goes.
    void TakeOverHostParameter (AutoParameter& placeholder);

    // From the MPE manager: a copy of the record (null: none), written into the module control.
    void SetMPEAssignment (const MPEAssignment* assignment);
    // Audio thread, under the MPE manager's lock: one channel's value, -1..1.
    void SetMPEValue (int channel, double value, bool force, bool clear);

    // The control's context menu, shown at a point in screen coordinates; message thread.
    // False when the control was deleted while the menu was open: the caller must not
    // touch it again.
    bool ShowPopupMenu (juce::Point<int> screenPoint, bool midiItemsOnly);
    // MIDI learn is running in this instance.
    bool IsMidiLearnRunning() const;
    // While MIDI learn runs, offers the control as the one to learn for; true when taken.
    bool OfferAsLearnTarget();
    // The learn highlight, drawn last by the mappable controls while MIDI learn runs.
    void PaintMappingOverlayWhileLearning (juce::Graphics& g);
    // A file chooser the module opened is showing: presses then reach neither the module
    // nor the host.
    bool IsFileChooserOpen() const;
    // Marks the next SetValue as the module's: its change shows no value tooltip. Any thread.
    void SuppressNextValueTooltip()                 { noValueTooltipOnce = true; }
    // Whether this SetValue is the module's; clears the mark, which serves one call only.
    bool TakeNoValueTooltipMark()                   { return noValueTooltipOnce.exchange (false); }
    // Shown again, the control reloads its remembered skin; hidden, it gives the skin up
    // while "bUnloadSkinsWhenControlsAreHidden" is on.
    void FollowVisibilityForSkin (bool nowVisible);

    // Called from the control classes' JUCE mouse handlers.
    void ForwardMouseMove (const juce::MouseEvent& event);
    void ForwardMouseDrag (const juce::MouseEvent& event);
    void ForwardMouseDown (const juce::MouseEvent& event);
    void ForwardMouseUp (const juce::MouseEvent& event);
    void ForwardMouseDoubleClick (const juce::MouseEvent& event);
    void ForwardMouseExit (const juce::MouseEvent& event);
    // Pointer moves over the panel and some controls also reach the cable layer, when the
    // panel has one: cables move out of the pointer's way, and click-to-connect ends once
    // Ctrl is no longer held.
    void PassMouseMoveToCables (const juce::MouseEvent& event);

    void SetWantsMouseEvents (bool wants);
    void SetMouseDownWhenDisabled (bool on) { mouseDownWhenDisabled = on; }
    // The component takes clicks on itself and lets its children take them exactly when
    // InterceptsMouseClicks answers true.
    void ApplyMouseInterception();
    void SetAlpha (float alpha);
    void SetZOrder (int index);
    // Replaces the drawing transform by the identity sheared by x and y, then repaints.
    void SetShear (float x, float y);
    double GetScale() const;
    void SetScale (double scale);
    bool IsOnScreen() const;
    // One of the component's first 50 ancestors is a control container: the container
    // places and shows the control, layouts leave it alone.
    bool IsInComponentContainer() const;

    //==============================================================================
    int GetHandle() const                           { return handle; }
    juce::Component* GetComponent() const           { return component; }
    ModuleControl* GetModuleControl() const         { return moduleControl; }
    // Null detaches the control: it then never reaches the module's object again.
    void SetModuleControl (ModuleControl* control)  { moduleControl = control; }
    const juce::String& GetName() const             { return name; }
    const juce::String& GetDisplayName() const      { return displayName; }

    bool IsPlacedInToolbar() const                  { return placedInToolbar; }
    void SetPlacedInToolbar (bool placed)           { placedInToolbar = placed; }
    // The module hid the control (containers keep such controls hidden).
    bool IsHiddenByModule() const                   { return hiddenByModule; }
    void SetHiddenByModule (bool hidden)            { hiddenByModule = hidden; }
    bool WantsMouseEvents() const                   { return wantsMouseEvents; }
    bool GetMouseDownWhenDisabled() const           { return mouseDownWhenDisabled; }
    bool RecordsUndo() const                        { return recordsUndo; }
    void SetRecordsUndo (bool records)              { recordsUndo = records; }
    bool IsParameterControl() const                 { return parameterControl; }
    bool HasPlainTooltip() const                    { return plainTooltip; }
    void SetPlainTooltip (bool plain)               { plainTooltip = plain; }
    // Set by the value controls (knobs, sliders, switches, buttons): their value tooltip
    // compares proportions before asking for the text, and hovering them starts one.
    bool HasValueTooltip() const                    { return valueTooltip; }
    void SetValueTooltip (bool on)                  { valueTooltip = on; }

    const juce::AffineTransform& GetTransform() const { return transform; }
    float GetShearX() const                         { return shearX; }
    float GetShearY() const                         { return shearY; }

    bool HasDefault() const                         { return hasDefault; }
    double GetDefaultValue() const                  { return defaultValue; }
    void SetDefaultValue (double value)             { defaultValue = value; hasDefault = true; }
    const juce::String& GetDefaultValueText() const { return defaultValueText; }
    void SetDefaultValueText (const juce::String& text) { defaultValueText = text; }

    AutoParameter* GetHostParameter() const         { return hostParameter; }
    // The host parameter once the processor has taken it over, which is when a host can set
    // it and when it starts from the control's value; null before.
    AutoParameter* GetHostParameterInUse() const    { return ownHostParameter == nullptr ? hostParameter : nullptr; }
    int GetParameterIndex() const                   { return parameterIndex; }
    bool IsHostGestureOpen() const                  { return hostGestureOpen; }
    const MPEAssignment* GetMPEAssignment() const   { return mpeAssignment.get(); }

    PSSkin& GetSkin()                               { return skin; }
    bool IsSkinLoaded() const                       { return skinLoaded; }
    const juce::String& GetCurrentSkinName() const  { return currentSkinName; }
    bool GetHoverIsOverlay() const                  { return hoverIsOverlay; }

    PSCore* GetCore() const                         { return core; }
    InstrumentModule* GetModule() const;
    GuiManager* GetGuiManager() const;
    // The instance's undo manager; null without an editor root.
    juce::UndoManager* GetUndoManager() const;
    PSContainer* GetContainer() const;
    int GetWidth() const;
    int GetHeight() const;
    // The component or one of its parents is disabled; a control without one never is.
    bool IsDisabled() const;
    // Marks the current preset modified: what a control's own edit does when it makes no
    // undo step.
    void MarkPresetModified();

    // Hands an update to the instance's update queue; dropped when there is none.
    void QueueUpdate (std::unique_ptr<TSUpdaterBase> update);

protected:
    void SetParameterControl (bool isParameter)     { parameterControl = isParameter; }
    // Adds the resource each non-zero id names, once, without taking a reference: the
    // pictures a control loaded by id rather than from its skin.
    static void AddResourcesById (const ResourceId* ids, int numIds, juce::Array<TezzResource*>& resources);

private:
    friend class PSContainer;
    friend class juce::WeakReference<PSComponent>;
    friend class ControlHold;

    static bool IsMessageThread();
    // The mouse gate: wanted, and the component enabled unless a press may pass anyway.
    bool PassesMouseGate (bool isMouseDown) const;
    // Past the gate, notes the event's mouse source and answers the module's object to
    // tell (null without one); null as well when the gate stops the event.
    ModuleControl* AdmitMouseEvent (const juce::MouseEvent& event, bool isMouseDown);
    void ForwardMouseButton (const juce::MouseEvent& event, bool isMouseDown);
    void MarkMPEChannels();

    ModuleControl* moduleControl = nullptr;
    std::atomic<bool> placedInToolbar { false };
    juce::String name;
    juce::String displayName;
    std::atomic<bool> wantsMouseEvents { false };
    std::atomic<bool> mouseDownWhenDisabled { false };
    std::atomic<bool> recordsUndo { true };
    PSCore* const core;
    juce::AffineTransform transform;
    float shearX = 0.0f;
    float shearY = 0.0f;
    int handle;
    juce::Component* const component;
    PSSkin skin;
    bool skinLoaded = false;
    bool parameterControl = false;
    bool hasDefault = false;
    double defaultValue = 0.0;
    juce::String defaultValueText;
    AutoParameter* hostParameter = nullptr;
    // The parameter this control made, until the processor takes it over.
    std::unique_ptr<AutoParameter> ownHostParameter;
    bool hostParameterMade = false;
    bool hostGestureOpen = false;
    bool plainTooltip = false;
    bool valueTooltip = false;
    std::unique_ptr<MPEAssignment> mpeAssignment;
    int parameterIndex = -1;
    std::map<juce::String, juce::String> themeSkins;
    juce::String currentSkinName;
    bool hoverIsOverlay = false;
    std::atomic<bool> hiddenByModule { false };
    std::atomic<bool> noValueTooltipOnce { false };
    juce::WeakReference<PSComponent>::Master masterReference;
    // Threads other than the message thread using the control now (ControlHold), and
    // whether its destruction has begun to wait for them; holdsEnded under the hold lock.
    std::atomic<int> holds { 0 };
    bool holdsEnded = false;

    JUCE_DECLARE_NON_COPYABLE (PSComponent)
};
