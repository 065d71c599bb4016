// MIDI learn of the mapping manager: learn mode and its target, learning MIDI messages kept
// by the audio thread and computer keys, unlearning, and the highlight over the controls.
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mapping/MappedMessage.h"
#include "controls/PSComponent.h"
#include "controls/undo/ControllerMappingUndo.h"
#include "controls/updates/ThreadSafeTessaryComponentManager.h"
#include "controls/updates/TSUpdaters.h"
#include "core/logging/Log.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

namespace
{
    bool IsLearnableKind (const juce::uint8* bytes, int size)
    {
        using namespace MappedMessage;
        return IsNote (bytes, size) || IsController (bytes, size) || IsChannelPressure (bytes, size) || IsMMC (bytes, size);
    }

    // Cuts the dump at 16 bytes so that a long system exclusive message cannot flood the log: 20
    // bytes give 16 two-digit groups and a trailing " ...".
    juce::String HexBytes (const juce::uint8* bytes, int size)
    {
        return juce::String::toHexString (bytes, juce::jmin (size, 16), 1) + (size > 16 ? " ..." : "");
    }
}

bool ControlMappingManager::IsLearnable (const PSComponent& control)
{
    return control.IsParameterControl() && control.GetParameterIndex() >= 0;
}

bool ControlMappingManager::IsLearning() const
{
    return learning;
}

bool ControlMappingManager::IsSingleShotLearn() const
{
    const juce::ScopedLock sl (MappingLock);
    return singleShotLearn;
}

juce::String ControlMappingManager::GetLearnTargetName() const
{
    const juce::ScopedLock sl (MappingLock);
    return learnTargetName;
}

PSComponent* ControlMappingManager::GetLearnTarget() const
{
    // The target is kept as a handle and not as a pointer, so a control that has left the panel
    // yields null here. Handle 0 means no target.
    const int handle = learnTargetHandle;
    auto* gui = core.Gui.get();
    auto* panel = gui != nullptr ? gui->FindContainer() : nullptr;
    if (handle == 0 || panel == nullptr)
        return nullptr;
    return panel->FindComponentByHandle (handle).get();
}

void ControlMappingManager::SetLearnMode (bool on)
{
    {
        // The lock is re-entrant, and LearnInput relies on that: it calls this method with the
        // lock already held.
        const juce::ScopedLock sl (MappingLock);
        if (learning == on)
            return;
        learning = on;
        learnTargetName.clear();
        learnTargetHandle = 0;
        singleShotLearn = false;
        // Emptied under the same lock as the target, because QueueForLearning fills it under that
        // lock: a message meant for the old target must not become the mapping of the next one.
        learnQueue.Clear();
    }

    if (auto* gui = core.Gui.get())
        if (auto* panel = gui->FindContainer())
            panel->RepaintAllComponents();
    RepaintEditor();
    sendChangeMessage();
}

bool ControlMappingManager::SetLearnTarget (PSComponent* control, bool singleShot)
{
    if (control == nullptr || ! IsLearnable (*control))
        return false;

    // Remembered so that the control losing the highlight can be repainted after the lock is
    // released.
    int previousHandle = 0;
    {
        const juce::ScopedLock sl (MappingLock);
        if (singleShot)
        {
            // Set directly and not through SetLearnMode, which would drop the target, empty the
            // queue and repaint every control.
            learning = true;
            singleShotLearn = true;
        }
        else if (! learning)
        {
            return false;
        }
        previousHandle = learnTargetHandle;
        // Name and handle change together: mappings are matched by the name, while the handle
        // finds the control on the panel and doubles as the test for having a target.
        learnTargetName = control->GetName();
        learnTargetHandle = control->GetHandle();
    }

    if (previousHandle != 0 && previousHandle != control->GetHandle())
        if (auto* gui = core.Gui.get())
            if (auto* panel = gui->FindContainer())
                if (auto previous = panel->FindComponentByHandle (previousHandle); previous != nullptr)
                    previous->RepaintThreadSafe ({}, false);
    control->RepaintThreadSafe ({}, false);
    RepaintEditor();
    sendChangeMessage();
    return true;
}

//==============================================================================
bool ControlMappingManager::QueueForLearning (const juce::uint8* bytes, int size)
{
    // Without a target the message plays as if learning were off, but drives no mapping.
    if (learnTargetHandle == 0)
        return false;
    // A message too long for the queue, or one arriving while it is full, is dropped.
    learnQueue.Push (bytes, size);
    // Learning changes the list and records undo steps, so it is left to the message thread. The
    // result is true even when Push dropped the message, so the event counts as consumed either
    // way.
    triggerAsyncUpdate();
    return true;
}

void ControlMappingManager::LearnFromMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (MappingLock);
    LearnFromBytes (message.getRawData(), message.getRawDataSize());
}

void ControlMappingManager::LearnFromBytes (const juce::uint8* bytes, int size)
{
    // The size is clamped because the cast to size_t would turn -1 into a huge length. This test
    // comes before the one for learn mode, so a refused message is not applied either.
    if (! IsLearnableKind (bytes, size) || ! MappedMessage::IsWellFormed (bytes, (size_t) juce::jmax (0, size)))
    {
        LogText ("MIDI learn refused a message that is no single note, controller, pressure or MMC message: "
                 + HexBytes (bytes, size));
        return;
    }

    // A single-shot learn ended on an earlier message of the same batch.
    if (! learning)
    {
        ApplyMappedMessage (bytes, size);
        return;
    }
    if (learnTargetHandle == 0)
        return;

    MappingData input;
    input.controlType = MappingData::Midi;
    input.message = juce::MidiMessage (bytes, size);
    // The lambda below holds this by reference, which works because input outlives the LearnInput
    // call.
    const auto& message = *input.message;
    // The control at once takes the value of the input that ended a single-shot learn.
    if (LearnInput (input, [&message] (const TessaryMapping& mapping) { return mapping.MatchesMessage (message); }))
        ApplyMappedMessage (bytes, size);
}

bool ControlMappingManager::LearnFromKey (int keyCode)
{
    // The target is checked first: a key pressed before any control is picked leaves every
    // mapping alone.
    if (learnTargetHandle == 0)
        return false;

    MappingData input;
    input.controlType = MappingData::Keyboard;
    input.keycode = keyCode;
    const auto answers = [keyCode] (const TessaryMapping& mapping)
    {
        return mapping.Data.controlType == MappingData::Keyboard && mapping.Data.keycode == keyCode;
    };
    // One press and release: a momentary control ends at its minimum, a toggle flips once.
    if (LearnInput (input, answers))
    {
        HandleMappedKey (keyCode, true);
        HandleMappedKey (keyCode, false);
    }
    // True even when the target already had this key, so that the key counts as used by learning.
    return true;
}

bool ControlMappingManager::LearnInput (const MappingData& input, const std::function<bool (const TessaryMapping&)>& answers)
{
    // True means that the target's first mapping answers this input already: nothing is added and
    // no undo step is recorded, yet a single-shot learn still ends below.
    if (! ReplaceTargetsFirstMapping (answers))
        AddLearntMapping (input);
    if (! singleShotLearn)
        return false;
    // Has to follow AddLearntMapping, which reads the target's name and handle that this call
    // clears.
    SetLearnMode (false);
    return true;
}

bool ControlMappingManager::ReplaceTargetsFirstMapping (const std::function<bool (const TessaryMapping&)>& keep)
{
    // Only the first mapping with the target's name is considered; further mappings of the same
    // control stay. The loop ends after a removal, so it never goes on with shifted indices.
    for (int i = 0; i < mappings.size(); ++i)
    {
        if (mappings[i]->Data.controlName != learnTargetName)
            continue;
        if (keep (*mappings[i]))
            return true;

        // Taken out of the list but kept alive to the end of the block, since the undo step still
        // needs its data.
        const std::unique_ptr<TessaryMapping> removed (mappings.removeAndReturn (i));
        ListChanged();
        RecordUndo (ControllerMappingUndo::Removal, removed->Data);
        triggerAsyncUpdate();
        break;
    }
    return false;
}

void ControlMappingManager::AddLearntMapping (MappingData data)
{
    // The input carries only its type and its message or key; the control, the starting range and
    // curve, and the scope are filled in here.
    data.controlName = learnTargetName;
    data.controlHandle = learnTargetHandle;
    data.controller_min = learnMinimum;
    data.controller_max = learnMaximum;
    data.curve = learnCurve;
    data.isGlobal = PSPrefs::GetInstance()->bNewMappingsAreGlobal;

    mappings.add (new TessaryMapping (core, data));
    ListChanged();
    RecordUndo (ControllerMappingUndo::Addition, data);
    triggerAsyncUpdate();
    RepaintControl (data.controlName);
}

//==============================================================================
void ControlMappingManager::UnlearnControl (PSComponent* control)
{
    if (control == nullptr)
        return;

    {
        const juce::ScopedLock sl (MappingLock);
        int found = -1;
        // Stops at the first match, the same mapping that learning would replace and that the
        // overlay labels.
        for (int i = 0; i < mappings.size() && found < 0; ++i)
            if (mappings[i]->Data.controlName == control->GetName())
                found = i;
        if (found < 0)
            return;

        // Recorded before the removal, because remove deletes the mapping that owns this data.
        RecordUndo (ControllerMappingUndo::Removal, mappings[found]->Data);
        control->RepaintThreadSafe ({}, true);
        mappings.remove (found);
        ListChanged();
    }
    triggerAsyncUpdate();
    sendChangeMessage();
}

void ControlMappingManager::UnlearnAll()
{
    {
        const juce::ScopedLock sl (MappingLock);
        // The steps are recorded while the mappings still exist; clear deletes them.
        for (auto* mapping : mappings)
            RecordUndo (ControllerMappingUndo::Removal, mapping->Data);
        mappings.clear();
        ListChanged();
    }
    if (auto* gui = core.Gui.get())
        if (auto* panel = gui->FindContainer())
            panel->RepaintAllComponents();
    triggerAsyncUpdate();
    sendChangeMessage();
}

void ControlMappingManager::RecordUndo (int kind, const MappingData& data)
{
    // Begins no transaction of its own, unlike RecordChange: the removal and the addition made for
    // one learnt input join the caller's transaction and are undone together. The undo manager
    // takes over the new action.
    if (auto* gui = core.Gui.get())
        gui->GetUndoManager().perform (new ControllerMappingUndo (core, (ControllerMappingUndo::Kind) kind, data));
}

void ControlMappingManager::RepaintControl (const juce::String& name)
{
    if (auto* gui = core.Gui.get())
        if (auto* panel = gui->FindContainer())
            if (auto control = panel->FindComponentByName (name); control != nullptr)
                control->RepaintThreadSafe ({}, true);
}

void ControlMappingManager::RepaintEditor()
{
    if (auto* gui = core.Gui.get())
        gui->GetUpdateQueue().AddUpdater (std::make_unique<TSRepainter> (static_cast<juce::Component*> (gui), juce::Rectangle<int>()));
}

//==============================================================================
void ControlMappingManager::PaintMappingOverlay (juce::Graphics& g, PSComponent& control)
{
    juce::String targetName;
    bool singleShot = false;
    {
        const juce::ScopedLock sl (MappingLock);
        targetName = learnTargetName;
        singleShot = singleShotLearn;
    }
    const bool isTarget = learnTargetHandle != 0 && control.GetName() == targetName;
    if ((singleShot && ! isTarget) || control.GetParameterIndex() < 0)
        return;

    juce::Rectangle<int> bounds;
    juce::Path path;
    // The result picks the shape: 0 fills the bounds, 1 fills the path, and any other value gets
    // no highlight.
    const int outline = control.GetOutline (&bounds, &path);
    if (outline != 0 && outline != 1)
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.setColour (juce::Colour (isTarget ? 0xff0000ffu : 0xff800080u).withAlpha (0.3f));
    if (outline == 1)
        g.fillPath (path);
    else
        g.fillRect (bounds);

    if (isTarget)
    {
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        if (outline == 1)
            g.strokePath (path, juce::PathStrokeType (1.0f));
        else
            g.drawRect (bounds, 1);
    }

    juce::Rectangle<int> box;
    if (outline == 1)
    {
        const auto centre = path.getBounds().getCentre().toInt();
        // A path gets a fixed 50 by 25 box around its centre: a centre at (100, 60) gives a left
        // edge of 75 and a top of 48.
        box = { centre.x - 25, centre.y - 12, 50, 25 };
    }
    else
    {
        box = { bounds.getX() + 1, bounds.getY() + 1, juce::jmax (0, bounds.getWidth() - 2), juce::jmax (0, bounds.getHeight() - 2) };
    }

    // Copies: the text is made outside the lock.
    juce::String label;
    {
        juce::OwnedArray<TessaryMapping> copies;
        {
            const juce::ScopedLock sl (MappingLock);
            for (auto* mapping : mappings)
                copies.add (new TessaryMapping (*mapping));
        }
        for (auto* copy : copies)
        {
            if (copy->Data.controlName == control.GetName())
            {
                label = copy->GetNumberText (true);
                break;
            }
        }
        if (label.isEmpty())
            return;
    }

    const int width = box.getWidth(), height = box.getHeight();
    // Shrinks the longer side around its middle; an odd leftover pixel goes to the box, so both
    // margins stay equal. A box 60 wide and 30 high moves right by 17 and becomes 26 wide, leaving
    // 17 on each side; one of 20 by 31 moves down by 5 and becomes 21 high.
    if (width < height)
        box = box.withY (box.getY() + (height - width) / 2).withHeight (width + (height - width) % 2);
    else if (width > 25)
        box = box.withX (box.getX() + (width - 25) / 2).withWidth (25 + (width - 25) % 2);

    g.setColour (juce::Colour (isTarget ? 0xffffff00u : 0xffffffe0u));
    g.fillRect (box);
    g.setColour (juce::Colours::black);
    g.drawRect (box, 1);
    g.drawFittedText (label, box, juce::Justification::centred, 3);
}
