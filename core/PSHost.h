// The binary contract between the Zentha shell and an instrument module.
//
// Shell and module are built apart, so everything here is a fixed layout: the objects'
// data fields sit at fixed byte offsets (checked below) and their operations at fixed
// positions in the table of virtual operations. Declaration order is table order under
// the Itanium C++ ABI, so never reorder, insert or remove an operation; a position the
// contract leaves unused keeps a placeholder. A virtual destructor would take two table
// entries under g++, so the objects declare none: the module object is released through
// FreeModule and the host object through its first operation.
//
// Text the shell takes from the module is NUL-terminated 8-bit text, one character per
// byte (U+0000 to U+00FF); text the shell hands to the module is NUL-terminated UTF-8.
// Integers are 32-bit unless stated, bool is one byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <pthread.h>

namespace juce { class Image; class CriticalSection; class String; class var; template <typename> class Point; }

class PSHost;
class InstrumentModule;
class ModuleControl;
class PSComponent;
class PrefPage;

namespace ModuleInterface
{
    // The host API level this shell implements; a resource file must declare the same.
    constexpr int HostApiLevel = 9;

    // Room for the edited text of a label in ModuleControl::payload, terminator included.
    // Longer text is cut to fit; a module's label objects must provide this many bytes.
    constexpr int LabelPayloadCapacity = 1024;

    constexpr int NumJacks = 24;
}

//==============================================================================
// Events the shell sends to InstrumentModule::HandleEvent. Value 0.0, a, b, c 0 and data
// null unless stated.
enum ModuleEvent : int
{
    FileDropped = 22,             // data: full path (UTF-8) of a file dropped on the editor
    StateLoadBegin = 23,          // b: 1 while a host state or a command-line preset is restored
    StateLoadEnd = 24,
    KeyPressed = 37,              // value: 1.0 when still held; data: the key press; nonzero result consumes it
    KeyboardKeyDown = 39,         // a: note
    KeyboardKeyUp = 40,           // a: note
    // A note the module queued on a keyboard is shown or released. a: note, b: the
    // velocity (0..1) truncated to an integer, so 1 only at full velocity; c: channel;
    // value: the velocity itself, 0..1.
    KeyboardNoteShownOn = 41,
    KeyboardNoteShownOff = 42,    // as 41
    MidiPanic = 43,
    MPEModeChanged = 44,          // value: 1.0 when MPE mode is on
    MPEPitchBendRangeChanged = 45,// value: range in semitones, 0 when not in use
    MPEAssignmentsChanged = 46,
    ThemeChanged = 47,            // data: theme name
    QuestionAnswered = 48,        // value: 1.0 yes; data: tag
    PropertiesChanged = 49,
    ContextMenuOpening = 50,      // data: ContextMenuItems
    ContextMenuItemChosen = 51,   // b: index of the chosen module item
    TextEntered = 52,             // data: TextEntryRecord
    EnvelopeChanged = 53,         // data: EnvelopeRecord
    EditorResized = 54,           // b: width, c: height
    TransportJumped = 55
};

// Events the shell sends to ModuleControl::HandleEvent.
enum ControlEvent : int
{
    SoundPlayed = 11,
    SoundStopped = 12,
    ButtonPressed = 13,
    ButtonDragEnter = 14,         // data: the other button's ModuleControl
    ButtonDragExit = 15,          // data: the other button's ModuleControl
    ButtonReleased = 16,
    LabelTextChanged = 17,        // data: the text in payload
    ScrollbarMoved = 18           // a: new start of the visible range
};

//==============================================================================
// Records pointed to by the data argument of some events.
struct ContextMenuItems
{
    const char** items;   // filled by the module, owned by the module
    int32_t count;
};

struct TextEntryRecord
{
    const char* tag;
    const char* text;
};

struct EnvelopeRecord
{
    double attackTime;
    double decayTime;
    double sustainLevel;
    double releaseTime;
    uint8_t flag;
};

//==============================================================================
// A buffer of MIDI events: a run of events, each an int32 sample position, a uint16 length
// n and n message bytes, in ascending sample position.
struct PSMidiBuffer
{
    uint8_t* data;
    int32_t capacity;
    int32_t used;
};

// Walks the events of a PSMidiBuffer without copying them.
class PSMidiBufferReader
{
public:
    explicit PSMidiBufferReader (const PSMidiBuffer* buffer) noexcept
        : pos (buffer != nullptr ? buffer->data : nullptr),
          end (buffer != nullptr && buffer->data != nullptr ? buffer->data + buffer->used : nullptr) {}

    // Returns false when no event is left; otherwise sets the event's fields.
    bool Next (int32_t& samplePosition, const uint8_t*& bytes, int& length) noexcept
    {
        constexpr std::ptrdiff_t headerSize = sizeof (int32_t) + sizeof (uint16_t);
        if (pos == nullptr || end - pos < headerSize)
            return false;

        int32_t position;
        uint16_t size;
        __builtin_memcpy (&position, pos, sizeof (position));
        __builtin_memcpy (&size, pos + sizeof (int32_t), sizeof (size));
        if (end - pos - headerSize < size)
            return false;

        samplePosition = position;
        bytes = pos + headerSize;
        length = size;
        pos += headerSize + size;
        return true;
    }

private:
    const uint8_t* pos;
    const uint8_t* end;
};

// One MIDI message, the argument of PSHost::SendMidiOut.
struct PSMidiMessage
{
    union
    {
        uint8_t inlineBytes[8];   // the bytes themselves when length is at most 8
        const uint8_t* bytes;     // otherwise a pointer to them
    };
    double timeStamp;
    int32_t length;
};

//==============================================================================
// The object a module creates for each of its controls. The shell calls the operations
// below and reads or writes the data fields directly. Positions 51 and 52 depend on the
// kind of control: see the kind classes after this one.
class ModuleControl
{
public:
    virtual void Unused00() {}                                                    //  0
    virtual void SetHandle (int /*handle*/) {}                                    //  1
    virtual void Unused02() {}                                                    //  2
    virtual void Unused03() {}                                                    //  3
    virtual void Unused04() {}                                                    //  4
    virtual const char* GetValueText() { return nullptr; }                        //  5
    virtual double GetValue() { return 0.0; }                                     //  6
    virtual void Unused07() {}                                                    //  7
    virtual void ValueChanged (double /*value*/, int, bool, bool) {}              //  8
    virtual void Unused09() {}  virtual void Unused10() {}  virtual void Unused11() {}
    virtual void Unused12() {}  virtual void Unused13() {}  virtual void Unused14() {}
    virtual void Unused15() {}  virtual void Unused16() {}  virtual void Unused17() {}
    virtual void Unused18() {}  virtual void Unused19() {}  virtual void Unused20() {}
    virtual void Unused21() {}  virtual void Unused22() {}  virtual void Unused23() {}
    virtual void Unused24() {}  virtual void Unused25() {}  virtual void Unused26() {}
    virtual void Unused27() {}  virtual void Unused28() {}  virtual void Unused29() {}
    virtual void Unused30() {}  virtual void Unused31() {}  virtual void Unused32() {}
    virtual void Unused33() {}  virtual void Unused34() {}                        //  9-34
    virtual void MouseMove (int /*x*/, int /*y*/, int /*modifiers*/) {}           // 35
    virtual void MouseExit (int /*modifiers*/) {}                                 // 36
    virtual void LeftMouseDown (int /*x*/, int /*y*/, int /*modifiers*/) {}       // 37
    virtual void LeftMouseUp (int /*x*/, int /*y*/, int /*modifiers*/) {}         // 38
    virtual void RightMouseDown (int /*x*/, int /*y*/, int /*modifiers*/) {}      // 39
    virtual void RightMouseUp (int /*x*/, int /*y*/, int /*modifiers*/) {}        // 40
    virtual void MouseDoubleClick (int /*x*/, int /*y*/, int /*modifiers*/) {}    // 41
    virtual void Unused42() {}  virtual void Unused43() {}
    virtual void Unused44() {}  virtual void Unused45() {}                        // 42-45
    virtual void SetMPEEnabled (bool /*enabled*/) {}                              // 46
    virtual void Unused47() {}                                                    // 47
    virtual double GetMPEValue() { return 0.0; }                                  // 48
    virtual void Unused49() {}                                                    // 49
    virtual void HandleEvent (int /*event*/, double /*value*/, int /*a*/, int /*b*/,
                              int /*c*/, const void* /*data*/) {}                 // 50

    // ADSR envelope payload: four doubles 24 bytes apart.
    struct EnvelopePayload
    {
        double attackTime;   uint8_t gap0[16];
        double decayTime;    uint8_t gap1[16];
        double sustainLevel; uint8_t gap2[16];
        double releaseTime;
    };

    char name[512] {};                  // read once when the control is created
    char displayName[696] {};           // read once when the control is created
    int32_t lineBounds[4] {};           // lines: x, y, width, height, written by the shell
    uint8_t unusedA[200] {};
    uint8_t mpeEnabled = 0;             // set by the module
    uint8_t mpeRelative = 0;            // written by the shell
    uint8_t mpeAssignable = 0;          // set by the module
    uint8_t unusedB = 0;
    uint16_t mpeChangeMarks[16] {};     // written by the shell, one per MIDI channel
    uint8_t unusedC[4] {};
    double mpeMinimum = 0.0;
    double mpeMaximum = 0.0;
    double mpeAmount = 0.0;
    double* mpeValues = nullptr;        // 16 doubles supplied by the module
    uint8_t unusedD[16] {};

    union Payload
    {
        char labelText[ModuleInterface::LabelPayloadCapacity];
        int32_t scrollbarStart;
        EnvelopePayload envelope;
    } payload {};

protected:
    ModuleControl() = default;
    ~ModuleControl() = default;
};

// Jack objects (module API level 0 and 1 hear of connections here).
class ModuleJackControl : public ModuleControl
{
public:
    virtual void JackConnected (ModuleControl* /*otherJack*/) {}                  // 51
    virtual void JackDisconnected (int /*zero*/, bool /*userEdit*/) {}            // 52
};

// Multi-jack objects.
class ModuleMultiJackControl : public ModuleControl
{
public:
    virtual int AddJackRequested() { return 0; }                                  // 51
    virtual bool RemoveJackRequested (int /*handle*/) { return true; }            // 52
};

// Cable objects: what the cable layer reads to send signal dots along a cable.
class ModuleCableControl : public ModuleControl
{
public:
    virtual double GetSignalLevel() { return 0.0; }                              // 51

    // Poly cables: the selector picks one of the two level arrays, of which the first
    // voiceCount entries are in use.
    struct VoiceDescriptor
    {
        uint8_t selector = 0;
        int32_t voiceCount = 0;
    };
    const VoiceDescriptor* voices = nullptr;
    double voiceLevels[2][32] {};
};

// Label objects.
class ModuleLabelControl : public ModuleControl
{
public:
    virtual void Unused51() {}                                                    // 51
    virtual void TextEdited (const char* /*text*/) {}                             // 52
};

// Canvas objects: the returned picture is drawn at the control's origin.
class ModuleCanvasControl : public ModuleControl
{
public:
    virtual void Unused51() {}                                                    // 51
    virtual const juce::Image* RenderCanvas (int /*x*/, int /*y*/, int /*right*/, int /*bottom*/) { return nullptr; } // 52
};

//==============================================================================
// The module object returned by GetModule.
class InstrumentModule
{
public:
    virtual void Unused00() {}                                                    //  0
    virtual void Initialize() = 0;                                                //  1
    virtual void Shutdown() = 0;                                                  //  2
    virtual int HandleEvent (ModuleControl* control, int event, double value,
                             int a, int b, int c, const void* data) = 0;          //  3
    virtual const char* GetValueText (ModuleControl* control) = 0;                //  4
    virtual const void* GetState (int* size) = 0;                                 //  5
    virtual void SetState (const void* data, int size) = 0;                       //  6
    virtual void ProcessSample() = 0;                                             //  7
    virtual void Unused08() {}                                                    //  8
    virtual void ApplyUndoState (const char* /*actionId*/, double /*value*/,
                                 const void* /*data*/) {}                         //  9
    virtual void ValueTextEntered (ModuleControl* /*control*/, double /*value*/,
                                   const char* /*text*/) {}                       // 10
    virtual void Unused11() {}                                                    // 11
    virtual void Unused12() {}                                                    // 12
    virtual ModuleControl* CreateCable (int /*cableType*/) { return nullptr; }    // 13
    virtual void DeleteCable (ModuleControl* /*cable*/) {}                        // 14
    virtual void Prepare (double /*sampleRate*/, int /*blockSize*/) {}            // 15
    virtual void JackConnected (ModuleControl* /*jack*/, ModuleControl* /*other*/) {} // 16
    virtual void JackDisconnected (ModuleControl* /*jack*/, bool /*userEdit*/) {} // 17
    virtual void TimerCallback (int /*timerId*/) {}                               // 18
    virtual void SetHostLevel (int /*level*/) {}                                  // 19

protected:
    InstrumentModule() = default;
    ~InstrumentModule() = default;
};

//==============================================================================
// The host object a module receives from GetModule and keeps for its whole life. The shell
// defines the operations; a module only reads the data fields and calls the operations.
// Operations from 4 on belong to families of controls and services. Until this shell
// offers a family, its operations change nothing: a create operation returns 0 (no
// control) and a getter gives its family's answer for a control or layout that is not there.
class PSHost
{
public:
    // 0: frees what the object owns, then the object itself when deleteObject is set.
    virtual void Destroy (bool deleteObject);
    // 1: levels of an input jack at the current sample (sample value x 5).
    virtual void GetInputJackValue (int jack, double* left, double* right);
    // 2: levels written to an output jack at the current sample.
    virtual void SetOutputJackValue (int jack, double left, double right);
    // 3: the MIDI of the current sample, all stamped at position 0; null when there is none.
    virtual const PSMidiBuffer* GetMidiInput();
    // 4-25: application services.
    // 4: the module panel's content size; the editor follows.
    virtual void SetInitialSize (int width, int height);                          //  4
    // 5: the panel's backdrop, by the name of a skin the resource file lists for "module".
    virtual void SetBackgroundImage (const char* resourceName);
    virtual void ShowAboutBox();                                                  //  6
    // 7: does nothing.
    virtual void ReservedSlot7();
    // 8, 9: a new undo step of the module's own, in a transaction of that name. Undoing and
    // redoing it hand the module's ApplyUndoState the id and a copy of the block (8) or
    // the value (9) given for that direction. The result is the undo manager's.
    virtual bool AddUndoData (const char* actionId, const char* actionName, const void* undoData, int undoSize,
                              const void* redoData, int redoSize);
    virtual bool AddUndoValue (const char* actionId, const char* actionName, double undoValue, double redoValue);
    // 10: an MPE value for every control assigned to that dimension; any thread.
    virtual void SetMPEValue (int dimension, int channel, double bipolarValue, double unipolarValue, bool force);
    // 11: a message box in the editor; message thread only, never while a file chooser is open.
    virtual void ShowMessage (int icon, const char* title, const char* message);
    // 12: the panel scaled by zoom and scrolled to centre the control; handle 0 or zoom 1.0
    // return to the normal view.
    virtual void ZoomToControl (int handle, double zoom);
    // 13: moves the control into an item of its own on the editor's toolbar.
    virtual void AddControlToToolbar (int handle);
    virtual const char* GetProductName();                                         // 14
    // 15-17: the module's timers; each tick calls InstrumentModule::TimerCallback with the id
    // on the message thread.
    virtual void StartTimer (int timerId, int intervalMs);
    virtual void StopTimer (int timerId);
    virtual bool IsTimerRunning (int timerId);
    // 18: answers a question about the host by type; the six arguments before argument and
    // the two after it are ignored. 2: whether an undo or redo is running. 3: logs argument
    // as UTF-8 text, false. 4: the product's data folder with a trailing separator into
    // buffer (room for 2047 bytes, none when null), true. 5: the modifier keys (JUCE flags)
    // into the int argument points to, false. 6: whether this is the standalone program.
    // 7: the mouse source index of the last mouse event a control passed on, into the int
    // argument points to, true. Any other type: false.
    virtual bool Query (int type, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                        void* argument, intptr_t, intptr_t, char* buffer);
    // 19, 20: modal file choosers; the chosen path goes into result (room for 2047 bytes).
    // Message thread only: false elsewhere.
    virtual bool ChooseFileToOpen (const char* title, const char* initialPath, const char* patterns, char* result);
    virtual bool ChooseFileToSave (const char* title, const char* initialPath, const char* patterns, char* result);
    // 21: a text prompt in the editor; OK sends module event 52 with the tag and the text.
    // Message thread only, never while a file chooser is open.
    virtual void AskText (const char* tag, int icon, const char* title, const char* message, const char* initialText);
    // 22: runs function (data) on the message thread and returns its result; from another
    // thread the caller waits.
    virtual void* CallOnMessageThread (void* (*function) (void*), void* data);
    // 23: a file extension, dot included, that the module takes when a file is dropped.
    virtual void AddStringToList (const char* text);
    virtual bool HasPresetCategory (const char* name);                            // 24
    // 25: the current state saved as a new user preset.
    virtual bool SavePreset (const char* name, const char* category);

    // 26-43, 310, 312: operations on a control of any kind, named by its handle. A handle
    // that names no control changes nothing and gives false. Value (26), skin (32),
    // enablement (33), visibility (34) and position (35) may be set from any thread; the
    // others are meant for the message thread and, called elsewhere, wait for it.
    // 26: the control's value; the host is told when asked.
    virtual void SetValue (int handle, double value, bool notifyHost);
    // 27, 28: the child control's component joins or leaves the parent's.
    virtual bool AddChildControl (int parentHandle, int childHandle);
    virtual bool RemoveChildControl (int parentHandle, int childHandle);
    // 29: does nothing.
    virtual void ReservedSlot29();
    // 30: the control's place among its parent's children; out of range: in front.
    virtual void SetZOrder (int handle, int index);
    // 31: opacity, 0..1.
    virtual void SetAlpha (int handle, double alpha);
    // 32: the control's skin, by its name in the manifest under the control's type.
    virtual void SetSkin (int handle, const char* resourceName);
    virtual void SetEnabled (int handle, bool enabled);                           // 33
    // 34: ignored for a control placed in the toolbar.
    virtual void SetVisible (int handle, bool visible);
    virtual void SetPosition (int handle, int x, int y);                         // 35
    virtual void SetSize (int handle, int width, int height);                    // 36
    // 37: whether the control's mouse events reach its module control.
    virtual void SetWantsMouseEvents (int handle, bool wants);
    // 38: the control goes on the message thread (called elsewhere, it is queued there),
    // once no other thread uses it: the audio thread may be applying a mapped value to it
    // and the host's thread a parameter, calling into the module meanwhile. So on the
    // message thread a module must not hold, across this call, a lock of its own that it
    // takes in those calls: that thread would wait for the module, and this call for it.
    virtual void DeleteControl (int handle);
    // 39: the control's host parameter index; in a plug-in the control makes its host parameter.
    virtual void SetParameterIndex (int handle, int index);
    // 40: the control's own edits make no undo steps.
    virtual void DisableUndo (int handle);
    // 41: mouse presses reach the module control also while the control is disabled.
    virtual void SetMouseDownWhenDisabled (int handle, bool on);
    virtual void BringToFront (int handle, bool grabFocus);                       // 42
    virtual void SendToBack (int handle);                                         // 43

    // 44-57: knobs. Setters of a knob change nothing for a handle that names another kind
    // of control; the conversions then answer 0.
    // 44: a continuous knob over minimum..maximum showing the default value.
    virtual int CreateKnob (ModuleControl* control, double minimum, double maximum, double defaultValue);
    // 45: the arc in degrees clockwise from twelve o'clock; an end not past the start goes
    // one turn further.
    virtual void SetKnobRotaryRange (int handle, float startDegrees, float endDegrees);
    // 46: pixels for a full drag = 250 / sensitivity, within 25..1000.
    virtual void SetKnobDragSensitivity (int handle, double sensitivity);
    // 47: range, value and double-click value, ring drawn from the middle, steps (0 or
    // fewer: continuous); the default also becomes the knob's default value.
    virtual void SetKnobRange (int handle, double minimum, double maximum, double defaultValue,
                               bool panLike, int steps);
    // 48: the ring, by its name in the manifest's "dial-ring" category; an unknown name
    // changes nothing.
    virtual void SetKnobRingSkin (int handle, const char* resourceName);
    // 49: false: the ring shows the ring value of slot 50 instead of the knob's value.
    virtual void SetKnobRingFollowsValue (int handle, bool follows);
    virtual void SetKnobRingValue (int handle, double value);                   // 50
    virtual void SetKnobSkew (int handle, double skew, bool symmetric);         // 51
    // 52: the value at the middle of the travel; ignored unless strictly inside the range.
    virtual void SetKnobSkewMidPoint (int handle, double midValue);
    // 53-55: between values and proportions of the knob's travel, skew included.
    virtual double KnobValueToNormalized (int handle, double value);
    virtual double GetKnobNormalizedValue (int handle);
    virtual double KnobNormalizedToValue (int handle, double proportion);
    // 56: which of "knobBack", "knobTop" and "knobToppermost" turn with the value.
    virtual void SetKnobImageRotation (int handle, bool back, bool top, bool topmost);
    // 57: stepped knobs drag linearly and wrap around past either end.
    virtual void SetKnobLinearSteps (int handle, bool linear);

    // 58-70: push buttons. 59-69 also take a toggle, acting on its button part (its off
    // state). A handle naming another kind of control changes nothing; 70 then answers false.
    virtual int CreateButton (ModuleControl* control);                            // 58
    // 59: the state-0 picture, by name in "overlay" or else "image".
    virtual void SetButtonImage (int handle, const char* name);
    // 60: the picture of state 0-3 (normal, hover, pushed, disabled); an unknown name
    // clears states 1-3 and leaves state 0.
    virtual void SetButtonStateImage (int handle, const char* name, int state);
    // 61: repeated clicks while held: after 500 ms, then every 150 ms.
    virtual void SetButtonAutoRepeat (int handle, bool repeat);
    virtual void SetButtonContentVisible (int handle, bool shown);               // 62
    // 63: x, y, width, height for the picture and text; width 0 switches it off.
    virtual void SetButtonContentArea (int handle, const int area[4]);
    virtual void SetButtonFont (int handle, const char* typeface, int size, bool bold, bool italic); // 64
    virtual void SetButtonText (int handle, const char* text);                   // 65
    virtual void SetButtonTextJustification (int handle, int justificationCode); // 66
    virtual void SetButtonDragAcross (int handle, bool on);                      // 67
    // 68, 69: 0xAARRGGBB; 69 for state 0-5.
    virtual void SetButtonTextColor (int handle, int argb);
    virtual void SetButtonStateTextColor (int handle, int argb, int state);
    // 70: drags the one file out of the panel, to be copied; true when it was dropped.
    virtual bool StartFileDrag (int handle, const char* path);

    // 71-87, 305: sliders. Setters change nothing for a handle that names another kind of
    // control; the conversions then answer 0.
    // 71: style 1 is vertical, anything else horizontal; steps as for knobs.
    virtual int CreateSlider (ModuleControl* control, int style, double minimum, double maximum,
                              double defaultValue, int steps);
    virtual void SetSliderSkew (int handle, double skew, bool symmetric);       // 72
    virtual void SetSliderSkewMidPoint (int handle, double midValue);           // 73
    virtual void SetSliderRange (int handle, double minimum, double maximum, double defaultValue, int steps); // 74
    // 75: pixels for a full drag = the slider's length now x sensitivity, within 25..1000.
    virtual void SetSliderDragSensitivity (int handle, double sensitivity);
    // 76: the handle's size; the handle picture's own size switches the custom size off.
    virtual void SetSliderThumbSize (int handle, int width, int height);
    // 77: the thickness of the track across the slider; its full cross size switches it off.
    virtual void SetSliderTrackThickness (int handle, int pixels);
    // 78: true: a press does not move the handle to the mouse.
    virtual void SetSliderRelativeDrag (int handle, bool relative);
    virtual void SetSliderTrackInsetMin (int handle, int pixels);               // 79
    virtual void SetSliderTrackInsetMax (int handle, int pixels);               // 80
    virtual double SliderValueToNormalized (int handle, double value);          // 81
    virtual double GetSliderNormalizedValue (int handle);                       // 82
    virtual double SliderNormalizedToValue (int handle, double proportion);     // 83
    virtual void SetSliderHitPathShift (int handle, int bottomShift, int topShift);          // 84
    virtual void SetSliderHandleMargins (int handle, int top, int bottom);                   // 85
    virtual void SetSliderHitPathEnabled (int handle, bool on);                              // 86
    virtual void SetSliderHitPathMargins (int handle, int left, int right, int top, int bottom); // 87

    // 88-91: multi-position switches; the positions come from the skin's "state0",
    // "state1", ... sections.
    virtual int CreateSwitch (ModuleControl* control, int defaultValue);         // 88
    // 89: 0 before the skin gave positions, and for a handle naming no switch.
    virtual int GetSwitchPositionCount (int handle);
    // 90: pixels for a full drag = sensitivity x 40, held to 5..1000.
    virtual void SetSwitchDragSensitivity (int handle, double sensitivity);
    // 91: the default value and the Alt+click value; the current value stays.
    virtual void SetSwitchDefault (int handle, int value);

    // 92-114, 306, 307: labels. Colours here are four ints red, green, blue, alpha, each
    // taken as its low 8 bits.
    // 92: a label showing the text; the module hears nothing of it.
    virtual int CreateLabel (ModuleControl* control, const char* text);
    // 93: on a change of the text, the module's label object hears of it (TextEdited, then
    // control event 17) on the message thread.
    virtual void SetLabelText (int handle, const char* text);
    virtual void SetLabelTextColor (int handle, int red, int green, int blue, int alpha);           // 94
    virtual void SetLabelBackgroundColor (int handle, int red, int green, int blue, int alpha);     // 95
    virtual void SetLabelOutlineColor (int handle, int red, int green, int blue, int alpha);        // 96
    virtual void SetLabelEditBackgroundColor (int handle, int red, int green, int blue, int alpha); // 97
    // 98: a font resource of the module with that name wins over a system typeface.
    virtual void SetLabelFont (int handle, const char* typeface, int size, bool bold, bool italic);
    // 99: JUCE justification flags as they are.
    virtual void SetLabelJustification (int handle, int flags);
    // 100, 101: the text colour while the mouse is over the label, when hover is on.
    virtual void SetLabelHoverColor (int handle, int red, int green, int blue, int alpha);
    virtual void SetLabelHoverEnabled (int handle, bool on);
    // 102-105: editing the text as a whole number within a range, by step.
    virtual void SetLabelNumeric (int handle, bool on);
    virtual void SetLabelNumberRange (int handle, int minimum, int maximum);
    virtual void SetLabelNumberStep (int handle, int step);
    virtual void SetLabelWheelStepping (int handle, bool on);
    virtual void SetLabelEditTextColor (int handle, int red, int green, int blue, int alpha);       // 106
    virtual void SetLabelEditOutlineColor (int handle, int red, int green, int blue, int alpha);    // 107
    virtual void SetLabelBorderSize (int handle, int size);                                         // 108
    virtual void SetLabelEditable (int handle, bool onSingleClick, bool onDoubleClick);             // 109
    virtual void SetLabelMultiLine (int handle, bool on);                                           // 110
    // 111: a scale of 0 or less counts as 1.0.
    virtual void SetLabelFontHorizontalScale (int handle, double scale);
    virtual void SetLabelFontSize (int handle, float height);                                       // 112
    // 113: 0 is none.
    virtual void SetLabelLineSpacing (int handle, float spacing);
    virtual void SetLabelMaxLines (int handle, int lines);                                          // 114

    // 115-118: LEDs; the brightness is the control's value.
    virtual int CreateLED (ModuleControl* control);                                                 // 115
    // 116: lit at once and off again after ms.
    virtual void FlashLED (int handle, int ms);
    // 117: lit for onMs of every periodMs, in step with every LED of the same period.
    virtual void BlinkLED (int handle, int periodMs, int onMs);
    virtual void StopLEDBlink (int handle);                                                         // 118

    virtual int CreateAnalogVUMeter (ModuleControl* control);                                       // 119

    // 120-123: digital counters; the number is the control's value.
    virtual int CreateDigitalCounter (ModuleControl* control, int digits);                          // 120
    // 121, 122: the digit cells, entry 0 the rightmost; a mask lights bars 1 top, 2 top
    // left, 4 top right, 8 middle, 16 bottom left, 32 bottom right, 64 bottom.
    virtual void ClearDigitalCounterDigits (int handle, int index);
    virtual void SetDigitalCounterDigit (int handle, int index, int mask);
    virtual void SetDigitalCounterJustification (int handle, int justificationCode);                // 123

    // 124-127: ellipses. Colours as for labels; alpha 0 draws no fill or outline.
    virtual int CreateEllipse (ModuleControl* control);                                             // 124
    virtual void SetEllipseFillColor (int handle, int red, int green, int blue, int alpha);         // 125
    virtual void SetEllipseOutlineColor (int handle, int red, int green, int blue, int alpha);      // 126
    virtual void SetEllipseOutlineThickness (int handle, int pixels);                               // 127

    // 128-150, 308, 311: images, by picture names of the manifest's "image" category.
    // 128: a multi-frame image draws its current frame, otherwise its first.
    virtual int CreateImage (ModuleControl* control, bool multiFrame);
    // 129, 130: the frames replaced by, or added from, the named picture (every frame of a GIF).
    virtual void SetImage (int handle, const char* name);
    virtual void AddImage (int handle, const char* name);
    // 131: the bytes are copied.
    virtual void AddImageFromMemory (int handle, const void* data, int size);
    virtual void ClearImages (int handle);                                                          // 132
    virtual int GetImageFrameCount (int handle);                                                    // 133
    virtual void SetImageFrame (int handle, int frame);                                             // 134
    virtual int GetImageFrame (int handle);                                                         // 135
    // 136-140, 147: the frame animation. Modes: 0 forward, 1 backward, 2 and 3 back and
    // forth, a cycle ending at frame 0 (2) or at the last frame (3).
    virtual void StartImageStepAnimation (int handle, int intervalMs, float framesPerTick, bool restart); // 136
    virtual void StartImageAnimation (int handle, int intervalMs, bool restart);                    // 137
    virtual void SetImageAnimationFlag (int handle, bool loop);                                     // 138
    virtual void SetImageAnimationMode (int handle, int mode);                                      // 139
    virtual void PlayImageAnimation (int handle, int mode, bool loop, int intervalMs, int startFrame); // 140
    // 141: the named picture's bytes, with their count in size; null with size 0 when there
    // are none. The bytes stay valid until ReleaseImageResource with the same name.
    virtual const void* GetImageData (int handle, const char* name, int* size);
    virtual void ReleaseImageResource (int handle, const char* name);                               // 142
    // 143, 144: one frame of a picture and its full-quality picture (none: null or "").
    virtual void SetImageWithFullQuality (int handle, const char* image, const char* fullQualityImage);
    virtual void AddImageWithFullQuality (int handle, const char* image, const char* fullQualityImage);
    // 145, 146: frames cut from one picture, in a row of cells or in a grid.
    virtual void SetImageFilmstrip (int handle, bool on, int frameWidth, int frameHeight);
    virtual void SetImageFrameGrid (int handle, int rows, int columns, int frameCount);
    virtual void StopImageAnimation (int handle);                                                   // 147
    // 148: at each paint, on the message thread, callback (data) picks the frame; null removes it.
    virtual void SetImageFrameCallback (int handle, int (*callback) (void* data), void* data);
    // 149, 150: the angle in radians and the centre in picture pixels (unset: the middle).
    virtual void SetImageRotation (int handle, float radians);
    virtual void SetImageRotationCenter (int handle, juce::Point<float> centre);

    // 151-171, 230, 231: on-screen keyboards.
    // 151: 0 horizontal, 1 vertical facing left, 2 vertical facing right.
    virtual int CreateKeyboard (ModuleControl* control, int orientation);
    // 152: ten 0xAARRGGBB colours.
    virtual void SetKeyboardColors (int handle, int whiteKeys, int blackKeys, int keySeparators,
                                    int mouseOverOverlay, int keyDownOverlay, int octaveLabelText,
                                    int keyText, int scrollButtonBackground, int scrollButtonArrows,
                                    int shadow);
    // 153: the white keys' width in pixels; the black keys' width and length as parts of a white key's.
    virtual void SetKeyboardKeySizes (int handle, float whiteKeyWidth, float blackKeyWidthRatio,
                                      float blackKeyLengthRatio);
    virtual void SetKeyboardRange (int handle, int lowestNote, int highestNote);                    // 154
    virtual void SetKeyboardShowArrowButtons (int handle, bool shown);                              // 155
    virtual void SetKeyboardScrollButtonWidth (int handle, int pixels);                             // 156
    // 157: velocity 0..1 of mouse-played notes, or from the click position within the key.
    virtual void SetKeyboardVelocity (int handle, float velocity, bool useMousePosition);
    // 158: channel 1..16 of mouse-played notes.
    virtual void SetKeyboardMidiChannel (int handle, int channel);
    // 159: any thread.
    virtual bool IsKeyboardNoteOn (int handle, int channel, int note);
    // 160, 161: any thread; the key shows on the message thread, which then sends module
    // event 41 or 42 (the velocity whole in its value, truncated in b).
    virtual void KeyboardNoteOn (int handle, int channel, int note, float velocity);
    virtual void KeyboardNoteOff (int handle, int channel, int note, float velocity);
    // 162: channel 0 or below: every channel.
    virtual void KeyboardAllNotesOff (int handle, int channel);
    virtual void SetKeyboardNoteText (int handle, int note, const char* text);                      // 163
    virtual void RemoveKeyboardNoteText (int handle, int note);                                     // 164
    virtual void ClearKeyboardNoteTexts (int handle);                                               // 165
    // 166-169: computer keys: the key code plays the note noteOffset above C of the octave.
    virtual void SetKeyboardKeyPressForNote (int handle, int keyCode, int noteOffset);
    virtual void RemoveKeyboardKeyPressForNote (int handle, int noteOffset);
    virtual void SetKeyboardKeyPressOctave (int handle, int octave);
    virtual void SetKeyboardShowKeyPressLabels (int handle, bool shown);
    // 170, 171: the octave number shown for middle C.
    virtual void SetKeyboardMiddleCOctave (int handle, int octave);
    virtual int GetKeyboardMiddleCOctave (int handle);

    // 172-180: lines, between two points in the panel's coordinates. The line writes its
    // bounds into the module's object (lineBounds). Colours as for labels.
    virtual int CreateLine (ModuleControl* control);                                                // 172
    virtual void SetLineColor (int handle, int red, int green, int blue, int alpha);                // 173
    virtual void SetLineThickness (int handle, float pixels);                                       // 174
    virtual void SetLineStart (int handle, int x, int y);                                           // 175
    virtual void SetLineEnd (int handle, int x, int y);                                             // 176
    virtual void SetLinePoints (int handle, int x1, int y1, int x2, int y2);                        // 177
    // 178-180: an arrowhead at the end point, drawn while its width and length are above 0.
    virtual void SetLineArrow (int handle, bool arrow);
    virtual void SetLineArrowheadWidth (int handle, float pixels);
    virtual void SetLineArrowheadLength (int handle, float pixels);

    // 181-185: rectangles. Colours as for ellipses.
    virtual int CreateRectangle (ModuleControl* control);                                           // 181
    virtual void SetRectangleFillColor (int handle, int red, int green, int blue, int alpha);       // 182
    virtual void SetRectangleOutlineColor (int handle, int red, int green, int blue, int alpha);    // 183
    virtual void SetRectangleOutlineThickness (int handle, int pixels);                             // 184
    virtual void SetRectangleCornerSize (int handle, int pixels);                                   // 185

    // 186-193: scroll bars. A user's move writes the new start into the module's object
    // (scrollbarStart) and sends control event 18; moves made here send nothing.
    virtual int CreateScrollbar (ModuleControl* control, bool vertical, bool autoHide);             // 186
    virtual void SetScrollbarRange (int handle, int minimum, int maximum);                          // 187
    virtual void SetScrollbarVisibleSize (int handle, int size);                                    // 188
    virtual void SetScrollbarStepSize (int handle, int step);                                       // 189
    virtual void SetScrollbarPosition (int handle, int start);                                      // 190
    virtual void SetScrollbarThumbColor (int handle, int red, int green, int blue, int alpha);      // 191
    virtual void SetScrollbarBackgroundColor (int handle, int red, int green, int blue, int alpha); // 192
    virtual void SetScrollbarThumbCornerSize (int handle, double radius);                           // 193

    // 194-212: sounds the module reads itself; the shell never mixes them into the output.
    // Every sound slot also takes a sound view. Positions and lengths count samples at the
    // target rate while resampling. For a handle that names no sound, the answers are 0,
    // 0.0, false or null.
    // 194: a sound has no place on the panel.
    virtual int CreateSound (ModuleControl* control);
    // 195-198: true when loaded; a failed load leaves the sound empty. 195 copies the bytes
    // (0 bytes empty the sound); 198 copies left, and right or else left again, as two channels.
    virtual bool LoadSoundFromMemory (int handle, const void* data, int size);
    virtual bool LoadSoundFromFile (int handle, const char* path);
    virtual bool LoadSoundFromResource (int handle, const char* name);
    virtual bool LoadSoundFromBuffer (int handle, const float* left, const float* right, int numSamples,
                                      int sampleRate);
    // 199: null when absent or empty; valid until the next call for the same sound.
    virtual const char* GetSoundMetadata (int handle, const char* key);
    // 200: the next samples into the arrays (right may be null); the count written.
    virtual int ReadSoundSamples (int handle, int numSamples, float* left, float* right);
    virtual int GetSoundLength (int handle);                                                        // 201
    virtual double GetSoundSampleRate (int handle);                                                 // 202
    virtual void SetSoundResampling (int handle, bool on);                                          // 203
    virtual bool IsSoundStereo (int handle);                                                        // 204
    virtual int GetSoundPosition (int handle);                                                      // 205
    // 206: false, moving nothing, for a position outside the sound.
    virtual bool SetSoundPosition (int handle, int position);
    virtual bool IsSoundLooping (int handle);                                                       // 207
    virtual void SetSoundLooping (int handle, bool looping);                                        // 208
    virtual bool IsSoundPlaying (int handle);                                                       // 209
    // 210, 211: the sound's module object hears control events 11 and 12 on the calling thread.
    virtual void PlaySound (int handle, bool deleteWhenStopped);
    virtual void StopSound (int handle);
    virtual void SetSoundTargetSampleRate (int handle, double rate);                                // 212

    // 213-218: sound views: sounds that show their waveform on the panel. Colours as for
    // labels.
    virtual int CreateSoundView (ModuleControl* control, bool interactive, int resolutionMs);       // 213
    // 214: red, green and blue of the played part, the waveform, the background and the
    // fourth colour, each opaque.
    virtual void SetSoundViewColors (int handle, int playedRed, int playedGreen, int playedBlue,
                                     int waveformRed, int waveformGreen, int waveformBlue,
                                     int backgroundRed, int backgroundGreen, int backgroundBlue,
                                     int color4Red, int color4Green, int color4Blue);
    virtual void SetSoundViewPlayedColor (int handle, int red, int green, int blue, int alpha);     // 215
    virtual void SetSoundViewWaveformColor (int handle, int red, int green, int blue, int alpha);   // 216
    virtual void SetSoundViewBackgroundColor (int handle, int red, int green, int blue, int alpha); // 217
    virtual void SetSoundViewColor4 (int handle, int red, int green, int blue, int alpha);          // 218

    // 219-221: latching toggles; a radio group id above 0 makes the toggle a member of that
    // group among the panel's toggles.
    virtual int CreateToggle (ModuleControl* control, bool initialState, int radioGroupId); // 219
    // 220: the on-state picture of state 0-3, by name in "overlay"; a picture loaded also
    // shows the content.
    virtual void SetToggleOverlayImage (int handle, const char* name, int state);
    // 221: the on-state text colour of state 0-5, from the low 8 bits of each component.
    virtual void SetToggleOnTextColor (int handle, int red, int green, int blue, int alpha, int state);

    virtual int CreateVUMeter (ModuleControl* control);                                             // 222

    // 223-226: canvases the module paints itself (ModuleCanvasControl::RenderCanvas).
    virtual int CreateCanvas (ModuleControl* control, int width, int height);                       // 223
    // 224: the module paints at twice the size, drawn at half scale.
    virtual void SetCanvasHighResolution (int handle, bool on);
    // 225, 226: any thread.
    virtual void RepaintCanvas (int handle);
    virtual void RepaintCanvasArea (int handle, int x, int y, int width, int height);

    // 227-229: patch jacks and multi-jacks. Jack types come in pairs, the two directions of
    // 0 and 1 audio, 2 and 3 MIDI, 4 and 5 polyphonic.
    virtual int CreateJack (ModuleControl* control, int jackType);                                  // 227
    // 228: the jack becomes a sub-jack of the multi-jack.
    virtual void AddJackToMultiJack (int jackHandle, int multiJackHandle);
    virtual int CreateMultiJack (ModuleControl* control, int jackType);                             // 229

    // 230, 231: on-screen keyboards, continued.
    // 230: 1 or 2 vertical as for CreateKeyboard, anything else horizontal.
    virtual void SetKeyboardOrientation (int handle, int orientation);
    // 231: every note-on and note-off of the buffer within the keyboard's range, shown as
    // by 160 and 161; any thread.
    virtual void KeyboardProcessMidi (int handle, const PSMidiBuffer* midi);

    // 232-257: curve controls. Colours are 0xAARRGGBB for state 0 normal, 1 mouse over,
    // 2 dragging or 3; state 5 sets all four.
    virtual int CreateCurveControl (ModuleControl* control);                                        // 232
    // 233: the range from the smaller to the larger; the values and points are clamped into it.
    virtual void SetCurveRange (int handle, float a, float b);
    virtual void SetCurveStartValue (int handle, float value);                                      // 234
    virtual void SetCurveEndValue (int handle, float value);                                        // 235
    virtual void SetCurveControlPoint1 (int handle, float x, float y);                              // 236
    // 237: used by cubic curves only.
    virtual void SetCurveControlPoint2 (int handle, float x, float y);
    virtual void SetCurveLineThickness (int handle, float thickness);                               // 238
    virtual void SetCurveOutlineThickness (int handle, float thickness);                            // 239
    virtual void SetCurveRoundedCorners (int handle, bool rounded);                                 // 240
    virtual void SetCurveEditable (int handle, bool editable);                                      // 241
    // 242: true: from the left edge to the right edge; false: from the top to the bottom.
    virtual void SetCurveHorizontal (int handle, bool horizontal);
    virtual void SetCurveBackgroundColor (int handle, int argb, int state);                         // 243
    virtual void SetCurveLineColor (int handle, int argb, int state);                               // 244
    virtual void SetCurveOutlineColor (int handle, int argb, int state);                            // 245
    // 246: the dashed straight line from the start to the end point.
    virtual void SetCurveGuideColor (int handle, int argb, int state);
    // 247: 0 cubic, 1 quadratic.
    virtual void SetCurveType (int handle, int type);
    // 248: 0 free; 1 control point 1's x follows its y; 2 its y follows its x.
    virtual void SetCurveSymmetry (int handle, int mode);
    // 249-257: for a handle that names no curve, 249 answers false, 250 true, 251 0, 252 1
    // (quadratic), 256 and 257 (0, 0); 253-255 leave their outputs as they were.
    virtual bool IsCurveEditable (int handle);                                                      // 249
    virtual bool IsCurveEditable2 (int handle);                                                     // 250
    virtual int GetCurveSymmetry (int handle);                                                      // 251
    virtual int GetCurveType (int handle);                                                          // 252
    // 253: pixel positions x, y of the control points; point2 only for a cubic curve.
    virtual void GetCurveControlPointPositions (int handle, float point1[2], float point2[2]);
    // 254: pixel positions x, y of the start and end points.
    virtual void GetCurveEndPointPositions (int handle, float start[2], float end[2]);
    // 255: the control points as proportions of the range, swapped for a vertical curve.
    virtual void GetCurveNormalizedControlPoints (int handle, float* x1, float* y1, float* x2, float* y2);
    // 256, 257: the point of the curve at t, 0..1. The point comes back by value (in a vector
    // register on x86-64).
    virtual juce::Point<float> EvaluateCurve (int handle, float t);
    virtual juce::Point<float> EvaluateCurve2 (int handle, float t);

    // 258: a popup menu of the item texts (markup: PopupMenuMarkup.h) at the control, or at
    // the mouse for a handle that names none; the chosen text's position or -1. Message
    // thread only: -1 elsewhere.
    virtual int ShowPopupMenu (const char** items, int count, int tickedIndex, int handle);
    // 259: queues a MIDI message at the current sample.
    virtual void SendMidiOut (const PSMidiMessage* message);
    // 260: the module's own oversampling factor.
    virtual void SetOversampling (int factor);
    // 261: a Yes/No question in the editor; the answer comes back as module event 48 with
    // the tag. Message thread only, never while a file chooser is open.
    virtual void AskQuestion (const char* tag, const char* title, const char* message);
    // 262-268: the property store every instance of the product shares. Each change rewrites
    // the store's file; the other instances hear of it through module event 49.
    virtual bool HasProperty (const char* name);
    virtual bool RemoveProperty (const char* name);
    // 264: a void value when absent.
    virtual juce::var GetProperty (const char* name);
    // 265: the byte size of a data block; 0 for anything else.
    virtual int GetPropertyDataSize (const char* name);
    // 266: copies a data block's bytes; false, writing nothing, for anything else.
    virtual bool GetPropertyData (const char* name, void* destination);
    virtual void SetPropertyData (const char* name, const void* data, int size);  // 267
    // 268: ints, bools, doubles, int64s and strings are kept; any other kind is stored void.
    virtual void SetProperty (const char* name, const juce::var* value);

    // 269-277: control containers, which show one named group of their child controls at a
    // time. Group names need not be unique; a name reaches the first group of that name.
    // 269: the first group added to a visible container is shown at once.
    virtual void AddContainerGroup (int handle, const char* name);
    virtual int CreateContainer (ModuleControl* control);                                           // 270
    // 271: every group of that name; its members stay children of the container.
    virtual void RemoveContainerGroup (int handle, const char* name);
    // 272: the group's members shown (unless the module hid them), the other children
    // hidden; any thread.
    virtual void ShowContainerGroup (int handle, const char* name);
    // 273: the control also becomes a child of the container.
    virtual void AddControlToContainerGroup (int containerHandle, int controlHandle, const char* group);
    virtual void RemoveControlFromContainerGroup (int containerHandle, int controlHandle, const char* group); // 274
    // 275, 276: the control becomes a child of the container, not made visible.
    virtual void AddControlToContainer (int containerHandle, int controlHandle);
    virtual void AddControlToContainer2 (int containerHandle, int controlHandle);
    // 277: every child shown; any thread.
    virtual void ShowAllContainerControls (int handle);

    // 278-296: ADSR envelopes: segments 0 attack, 1 decay, 2 sustain, 3 release.
    virtual int CreateADSREnvelope (ModuleControl* control);                                        // 278
    // 279-282: time ranges of segments 0, 1 and 3; 281 the level range of 1 and 2.
    virtual void SetEnvelopeAttackRange (int handle, double minimum, double maximum);
    virtual void SetEnvelopeDecayRange (int handle, double minimum, double maximum);
    virtual void SetEnvelopeSustainRange (int handle, double minimum, double maximum);
    virtual void SetEnvelopeReleaseRange (int handle, double minimum, double maximum);
    // 283-286: clamped into their ranges.
    virtual void SetEnvelopeAttack (int handle, double time);
    virtual void SetEnvelopeDecay (int handle, double time);
    virtual void SetEnvelopeSustain (int handle, double level);
    virtual void SetEnvelopeRelease (int handle, double time);
    virtual void SetEnvelopeNodesVisible (int handle, bool visible);                                // 287
    // 288: each component taken as its low 8 bits.
    virtual void SetEnvelopeLineColor (int handle, int red, int green, int blue, int alpha);
    // 289, 296: a skin by its resource id written as hexadecimal text.
    virtual void SetEnvelopeNodeSkin (int handle, const char* resourceId);
    virtual void SetEnvelopeLineThickness (int handle, float thickness);                            // 290
    // 291-294: skew = 1 / x; x of 0 or less changes nothing.
    virtual void SetEnvelopeAttackSkew (int handle, double x);
    virtual void SetEnvelopeDecaySkew (int handle, double x);
    virtual void SetEnvelopeSustainSkew (int handle, double x);
    virtual void SetEnvelopeReleaseSkew (int handle, double x);
    // 295: the progress marker at fraction 0..1 of the segment, or hidden; any thread.
    virtual void SetEnvelopeProgress (int handle, bool visible, int segment, double fraction);
    virtual void SetEnvelopeMarkerSkin (int handle, const char* resourceId);                        // 296

    // 297-300: layouts: named panel sizes with a position for each control they list.
    virtual void AddLayout (const char* name, int width, int height);                               // 297
    virtual void RemoveLayout (const char* name);                                                   // 298
    // 299: false when no layout has that name.
    virtual bool AddControlToLayout (const char* layoutName, int handle, int x, int y);
    // 300: the name goes into LayoutName and the layout of that name is applied; any thread.
    virtual void SelectLayout (const char* name);

    // 301-303: the module's pages in the settings window; the pages stay the module's.
    virtual void AddPrefPage (PrefPage* page);
    virtual void SetPrefPagesFirst (bool first);
    virtual void RemovePrefPage (PrefPage* page);
    // 304: title-bar maximise button of the standalone program's window; nothing in a plug-in.
    virtual void SetStandaloneMaximiseButton (bool on);
    // 305: lets the handle travel past the track ends by first and second pixels; both
    // are 0 while off.
    virtual void SetSliderHandleOverhang (int handle, bool on, int first, int second);
    // 306, 307: labels, continued.
    virtual void SetLabelAllowHorizontalCompression (int handle, bool allow);                       // 306
    // 307: the text, hover, background and outline colours the label takes when the panel
    // takes that theme.
    virtual void SetLabelThemeColors (int handle, const char* theme,
                                      int textRed, int textGreen, int textBlue, int textAlpha,
                                      int hoverRed, int hoverGreen, int hoverBlue, int hoverAlpha,
                                      int backgroundRed, int backgroundGreen, int backgroundBlue, int backgroundAlpha,
                                      int outlineRed, int outlineGreen, int outlineBlue, int outlineAlpha);
    // 308: the picture, and its full-quality picture or "", the image takes when the panel
    // takes that theme.
    virtual void SetImageThemeImages (int handle, const char* theme, const char* image, const char* fullQualityImage);
    // 309: the panel and every control take that theme; the module then hears event 47.
    virtual void SetTheme (const char* name);
    // 310: the control is drawn sheared by x and y.
    virtual void SetShear (int handle, float shearX, float shearY);
    // 311: the named picture's frames added to the image's animation of that name, which a
    // multi-frame image selects when the panel takes a theme of the same name.
    virtual void AddImageAnimation (int handle, const char* image, const char* name);
    // 312: the mouse is over the control (or one of its children) or drags it.
    virtual bool IsMouseOverOrDragging (int handle, bool includeChildren);

    // A module may hold the audio lock to keep its own work from interleaving with a
    // block: AudioLock holds a recursive pthread mutex at its start.
    void LockAudio() noexcept   { pthread_mutex_lock (reinterpret_cast<pthread_mutex_t*> (AudioLock)); }
    void UnlockAudio() noexcept { pthread_mutex_unlock (reinterpret_cast<pthread_mutex_t*> (AudioLock)); }

    // The shell's own view of the lock, and the setter of HostFilePath; modules don't call these.
    juce::CriticalSection& GetAudioLock() noexcept;
    void SetHostFilePath (const juce::String& path);
    // What every create slot does once it has built the control: keeps the module's object,
    // names the control from it, registers it with the panel, shows it in front of the
    // panel's other children. Returns the control's handle.
    int AdoptControl (PSComponent& control, ModuleControl* moduleControl);

    void* Owner;                  // the instance hub; opaque to the module
    int64_t CallCount;            // ProcessSample calls since the last preparation
    bool CallParity;              // flips after every ProcessSample call
    uint8_t unusedA[7];
    double Tempo;                 // beats per minute
    int32_t TimeSigNumerator;
    int32_t TimeSigDenominator;
    double SampleRate;            // the rate the module runs at, oversampling included
    int32_t ReservedA;
    int32_t ReservedB;
    int32_t NumInputChannels;     // of the current block
    int32_t NumOutputChannels;    // of the current block
    int32_t ReservedC;
    int32_t ReservedD;
    double TimeInSeconds;         // play position of the block
    double PpqPosition;           // play position of the block in quarter notes
    int64_t SampleIndex;          // index in the block of the output sample being rendered
    PSMidiBuffer* MidiOut;        // collects the module's MIDI output of the block
    bool IsPlaying;
    bool IsLoading;               // no block is rendered while set
    uint8_t unusedB[6];
    alignas (8) unsigned char AudioLock[48]; // held by the shell for every whole block
    const char* HostFilePath;     // UTF-8 path of the file holding the host code
    bool OutputHold;              // while set, oversampled output writes nothing
    uint8_t unusedC[7];
    double LastBlockStart;        // host position in samples of the previous block
    int32_t LastBlockSize;        // sample count of the previous block
    char LayoutName[1024];        // the layout last selected by the module
    uint8_t unusedD[4];

private:
    friend class PSCore;
    explicit PSHost (void* owner);
    ~PSHost();
    PSHost (const PSHost&) = delete;
    PSHost& operator= (const PSHost&) = delete;
};

//==============================================================================
// A small object handed to the module beside PSHost: a log.
class PSResources
{
public:
    virtual void Reserved();                                                      // 0
    virtual void LogMessage (const char* text);                                   // 1

    PSHost* Host;

    void Destroy();   // the shell frees it; modules don't call this

private:
    friend class PSCore;
    explicit PSResources (PSHost* host) : Host (host) {}
    ~PSResources() = default;
};

//==============================================================================
// The library exports, looked up by name.
#define ZENTHA_MODULE_EXPORT extern "C" __attribute__ ((visibility ("default")))

extern "C"
{
    using GetModuleFunction = InstrumentModule* (*) (PSHost* host);   // required
    using GetAPIVersionFunction = int (*)();                          // optional: level 0 without it
    using FreeModuleFunction = void (*) (InstrumentModule* module);   // optional
}

//==============================================================================
// The layout both sides rely on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert (sizeof (void*) == 8, "the module interface is 64-bit only");
static_assert (sizeof (PSHost) == 1224);
static_assert (offsetof (PSHost, Owner) == 8);
static_assert (offsetof (PSHost, CallCount) == 16);
static_assert (offsetof (PSHost, CallParity) == 24);
static_assert (offsetof (PSHost, Tempo) == 32);
static_assert (offsetof (PSHost, TimeSigNumerator) == 40);
static_assert (offsetof (PSHost, TimeSigDenominator) == 44);
static_assert (offsetof (PSHost, SampleRate) == 48);
static_assert (offsetof (PSHost, ReservedA) == 56);
static_assert (offsetof (PSHost, ReservedB) == 60);
static_assert (offsetof (PSHost, NumInputChannels) == 64);
static_assert (offsetof (PSHost, NumOutputChannels) == 68);
static_assert (offsetof (PSHost, ReservedC) == 72);
static_assert (offsetof (PSHost, ReservedD) == 76);
static_assert (offsetof (PSHost, TimeInSeconds) == 80);
static_assert (offsetof (PSHost, PpqPosition) == 88);
static_assert (offsetof (PSHost, SampleIndex) == 96);
static_assert (offsetof (PSHost, MidiOut) == 104);
static_assert (offsetof (PSHost, IsPlaying) == 112);
static_assert (offsetof (PSHost, IsLoading) == 113);
static_assert (offsetof (PSHost, AudioLock) == 120);
static_assert (sizeof (pthread_mutex_t) <= sizeof (PSHost::AudioLock));
static_assert (offsetof (PSHost, HostFilePath) == 168);
static_assert (offsetof (PSHost, OutputHold) == 176);
static_assert (offsetof (PSHost, LastBlockStart) == 184);
static_assert (offsetof (PSHost, LastBlockSize) == 192);
static_assert (offsetof (PSHost, LayoutName) == 196);

static_assert (offsetof (ModuleControl, name) == 8);
static_assert (offsetof (ModuleControl, displayName) == 520);
static_assert (offsetof (ModuleControl, lineBounds) == 1216);
static_assert (offsetof (ModuleControl, mpeEnabled) == 1432);
static_assert (offsetof (ModuleControl, mpeRelative) == 1433);
static_assert (offsetof (ModuleControl, mpeAssignable) == 1434);
static_assert (offsetof (ModuleControl, mpeChangeMarks) == 1436);
static_assert (offsetof (ModuleControl, mpeMinimum) == 1472);
static_assert (offsetof (ModuleControl, mpeMaximum) == 1480);
static_assert (offsetof (ModuleControl, mpeAmount) == 1488);
static_assert (offsetof (ModuleControl, mpeValues) == 1496);
static_assert (offsetof (ModuleControl, payload) == 1520);
static_assert (offsetof (ModuleControl::EnvelopePayload, decayTime) == 24);
static_assert (offsetof (ModuleControl::EnvelopePayload, sustainLevel) == 48);
static_assert (offsetof (ModuleControl::EnvelopePayload, releaseTime) == 72);

static_assert (sizeof (PSResources) == 16);
static_assert (offsetof (PSResources, Host) == 8);

static_assert (sizeof (PSMidiBuffer) == 16);
static_assert (offsetof (PSMidiMessage, timeStamp) == 8);
static_assert (offsetof (PSMidiMessage, length) == 16);
static_assert (offsetof (ContextMenuItems, count) == 8);
static_assert (offsetof (TextEntryRecord, text) == 8);
static_assert (offsetof (EnvelopeRecord, flag) == 32);
#pragma GCC diagnostic pop
