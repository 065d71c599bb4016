/*
 * Keeps the list of mappings from MIDI messages and computer keys to controls, and applies
 * incoming input through it. List edits run under MappingLock and end in ListChanged, which
 * rebuilds the index that MIDI is matched against. ProcessMidiMessage only tries the lock; when it
 * is taken, the bytes wait in keptMessages for the next call that gets it or for the value timer.
 * Values arriving off the message thread are parked in the index's slots until ApplyMappedValues
 * shows them. Edits also trigger an async update, which serves the learn queue, refreshes the
 * table and, in a plugin, saves the global mappings.
 */
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mapping/MappedMessage.h"
#include "controls/PSComponent.h"
#include "core/processor/AutoParameter.h"
#include "core/settings/DataFolders.h"
#include "core/logging/Log.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "core/settings/ValueTreeStreamReader.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include <cmath>

namespace
{
    // A flat list of mappings with plain values; the size limit bounds the rest.
    const ValueTreeStreamReader::Limits mappingFileLimits { ControlMappingManager::MaxMappingsFileBytes, 2, 200000, true };

    // Writes the bytes beside the file and renames them over it once they are all on disk;
    // the old file stays as it was otherwise. The reason of a failure, or empty.
    juce::String ReplaceFileWith (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        if (! CreatePrivateFolder (file.getParentDirectory()))
            return "the folder cannot be made";

        // Deletes its file when it goes out of scope, so the early returns below leave no partial
        // file behind.
        juce::TemporaryFile temporary (file);
        {
            // The stream lives in its own block so that it is closed before the size is measured
            // and the file is renamed; some platforms refuse to replace or move an open file.
            juce::FileOutputStream out (temporary.getFile(), 16384);
            if (! out.openedOk())
                return "cannot be opened for writing";
            out.write (bytes.getData(), bytes.getSize());
            out.flush();
            if (out.getStatus().failed())
                return out.getStatus().getErrorMessage();
        }
        // A short final write (a full disk) goes unreported by the stream; the size tells.
        if (temporary.getFile().getSize() != (juce::int64) bytes.getSize())
            return "written short";
        if (! temporary.overwriteTargetFileWithTemporary())
            return "cannot replace the old file";
        return {};
    }

    // Position 0..1 bent by the curve: upwards for a positive curve, downwards for a
    // negative one; 0 and 1 stay where they are.
    double ApplyCurve (double position, double curve)
    {
        if (curve == 0.0 || position == 0.0)
            return position;
        // A curve of 1 takes the square root, so 0.25 becomes 0.5; a curve of -1 squares, so 0.25
        // becomes 0.0625.
        if (curve > 0.0)
            return std::pow (position, 1.0 / (curve + 1.0));
        return std::pow (position, 1.0 - curve);
    }

    bool IsToggledOn (PSComponent& control)
    {
        return control.GetNormalizedValue() >= 0.5;
    }

    bool OnMessageThread()
    {
        // Also false when no message manager exists, in which case the work is treated as coming
        // from another thread.
        return juce::MessageManager::existsAndIsCurrentThread();
    }
}

ControlMappingManager::ControlMappingManager (PSCore& owner)
    : IsKeyCurrentlyDown ([] (int keyCode) { return juce::KeyPress::isKeyCurrentlyDown (keyCode); }),
      core (owner),
      valueTimer (std::make_unique<MappedValueTimer> ([this] { ApplyMappedValues(); }))
{
}

ControlMappingManager::~ControlMappingManager()
{
    // The timers and the pending update are stopped before the list goes, because the value timer
    // and the update both work on it. After the clear the index still points at deleted mappings,
    // so it is rebuilt before the lock is released.
    stopTimer();
    valueTimer.reset();
    cancelPendingUpdate();
    const juce::ScopedLock sl (MappingLock);
    mappings.clear();
    ListChanged();
}

// Numbers without a name here, such as 8, give an empty string.
juce::String ControlMappingManager::GetMMCCommandName (int command)
{
    switch (command)
    {
        case 1: return "Stop";
        case 2: return "Play";
        case 3: return "Deferred Play";
        case 4: return "Fast Forward";
        case 5: return "Rewind";
        case 6: return "Record Start";
        case 7: return "Record Stop";
        case 9: return "Pause";
        default: return {};
    }
}

//==============================================================================
void ControlMappingManager::AddMapping (const MappingData& data)
{
    // Built before the lock is taken: MIDI arriving while it is held has to be set aside, so only
    // the add and the index rebuild happen inside.
    auto mapping = std::make_unique<TessaryMapping> (core, data);
    {
        const juce::ScopedLock sl (MappingLock);
        mappings.add (mapping.release());
        ListChanged();
    }
    triggerAsyncUpdate();
}

void ControlMappingManager::UpdateMapping (const MappingData& data)
{
    {
        const juce::ScopedLock sl (MappingLock);
        // Only the newest mapping with this handle is changed, and its data is replaced whole. The
        // mapping object stays, and with it the last controller value that latching toggles are
        // judged by. An unknown handle leaves the list as it is.
        for (int i = mappings.size(); --i >= 0;)
        {
            if (mappings[i]->Data.controlHandle == data.controlHandle)
            {
                mappings[i]->Data = data;
                ListChanged();
                break;
            }
        }
    }
    triggerAsyncUpdate();
}

void ControlMappingManager::RemoveMapping (const MappingData& data)
{
    // Two mappings count as the same when type, control name and the input belonging to that type
    // agree. Range and curve are not compared, so data with an outdated range still finds its
    // mapping. The type None matches nothing.
    const auto answersSameInput = [&data] (const TessaryMapping& mapping)
    {
        if (mapping.Data.controlType != data.controlType || mapping.Data.controlName != data.controlName)
            return false;
        switch (data.controlType)
        {
            case MappingData::Midi:     return data.message.has_value() && mapping.MatchesMessage (*data.message);
            case MappingData::Keyboard: return mapping.Data.keycode == data.keycode;
            case MappingData::Perform:  return mapping.Data.perfControllerName == data.perfControllerName;
            default:                    return false;
        }
    };

    // Declared outside the locked block so that the mapping is deleted after the lock is released,
    // when the index no longer points at it. At most one mapping goes, the newest that matches.
    std::unique_ptr<TessaryMapping> removed;
    {
        const juce::ScopedLock sl (MappingLock);
        for (int i = mappings.size(); --i >= 0;)
        {
            if (answersSameInput (*mappings[i]))
            {
                removed.reset (mappings.removeAndReturn (i));
                ListChanged();
                break;
            }
        }
    }
    triggerAsyncUpdate();
}

void ControlMappingManager::ClearMappings (bool keepGlobal)
{
    // Outlives the locked block, so the mappings are deleted without holding up MIDI.
    juce::OwnedArray<TessaryMapping> removed;
    {
        const juce::ScopedLock sl (MappingLock);
        if (keepGlobal)
        {
            // Mappings of type None stay as well as the global ones. Counting down keeps the
            // indexes still to be visited valid after a removal, but hands the mappings over in
            // reverse order, which does not matter as they are only deleted.
            for (int i = mappings.size(); --i >= 0;)
                if (mappings[i]->Data.controlType != MappingData::None && ! mappings[i]->Data.isGlobal)
                    removed.add (mappings.removeAndReturn (i));
        }
        else
        {
            removed.swapWith (mappings);
        }
        ListChanged();
    }
    triggerAsyncUpdate();
}

void ControlMappingManager::SaveMappingsToValueTree (juce::ValueTree& tree, int scope)
{
    const juce::ScopedLock sl (MappingLock);
    for (int i = 0; i < mappings.size(); ++i)
    {
        const auto& data = mappings[i]->Data;
        if (data.controlType == MappingData::None)
            continue;
        // A scope other than these two writes both kinds.
        if ((scope == PresetMappings && data.isGlobal) || (scope == GlobalMappings && ! data.isGlobal))
            continue;

        // The number is the place in the whole list, so skipped mappings leave gaps: if mapping 0
        // is left out, the first child carries 1. Loading goes through the children in order and
        // needs no unbroken numbering.
        juce::ValueTree child (MappingTree::ChildPrefix + juce::String (i));
        mappings[i]->WriteToValueTree (child);
        tree.appendChild (child, nullptr);
    }
}

void ControlMappingManager::LoadMappingsFromValueTree (const juce::ValueTree& tree, bool clearFirst)
{
    // Read outside the lock: reading looks up controls and may write the log.
    juce::OwnedArray<TessaryMapping> read;
    for (const auto& child : tree)
        read.add (new TessaryMapping (core, child));

    {
        const juce::ScopedLock sl (MappingLock);
        // Takes the same lock again, which a CriticalSection allows its holder. Clearing inside
        // this block means that others who take the lock see either the old list or the complete
        // new one. Global mappings survive the clearing.
        if (clearFirst)
            ClearMappings (true);
        for (auto* mapping : read)
            mappings.add (mapping);
        // Lets go of the pointers without deleting them; both arrays own the mappings at this
        // point, and they would otherwise be deleted twice.
        read.clearQuick (false);
        ListChanged();
    }
    triggerAsyncUpdate();
}

int ControlMappingManager::FindMappingIndexForHandle (int handle)
{
    const juce::ScopedLock sl (MappingLock);
    // The newest mapping wins when several share a handle. The index holds only until the list
    // next changes, since the lock is released on return.
    for (int i = mappings.size(); --i >= 0;)
        if (mappings[i]->Data.controlHandle == handle)
            return i;
    return -1;
}

juce::String ControlMappingManager::GetMappingTextForHandle (int handle) const
{
    const juce::ScopedLock sl (MappingLock);
    for (int i = mappings.size(); --i >= 0;)
        if (mappings[i]->Data.controlHandle == handle)
            return mappings[i]->GetMappingText();
    return {};
}

int ControlMappingManager::GetNumMappings() const
{
    const juce::ScopedLock sl (MappingLock);
    return mappings.size();
}

MappingData ControlMappingManager::GetMappingData (int index) const
{
    const juce::ScopedLock sl (MappingLock);
    // An index out of range gives null here, and the caller then gets default data.
    if (auto* mapping = mappings[index])
        return mapping->Data;
    return {};
}

//==============================================================================
juce::File ControlMappingManager::GetGlobalMappingsFile (bool mainFile)
{
    auto* prefs = PSPrefs::GetInstance();
    // The empty file stands for "do not remember": SaveGlobalMappings returns on it, and
    // LoadGlobalMappings finds no existing file.
    if (! mainFile && ! prefs->bRememberLastPluginControllerInfo)
        return {};
    return juce::File (prefs->GetProductDataPath ("Settings", false))
               .getChildFile (mainFile ? MainMappingsFileName : PluginMappingsFileName);
}

void ControlMappingManager::SaveGlobalMappings (bool mainFile)
{
    const auto file = GetGlobalMappingsFile (mainFile);
    if (file == juce::File())
        return;

    juce::ValueTree list (MappingTree::ListType);
    // Takes the lock only while the tree is filled, so the slow disk write below does not hold up
    // MIDI.
    SaveMappingsToValueTree (list, GlobalMappings);
    juce::MemoryOutputStream bytes;
    list.writeToStream (bytes);

    if (const auto problem = ReplaceFileWith (file, bytes.getMemoryBlock()); problem.isNotEmpty())
        LogText ("Global MIDI mappings not saved, the old file is kept: " + problem + " (" + file.getFullPathName() + ")");
}

void ControlMappingManager::LoadGlobalMappings (bool mainFile)
{
    const auto file = GetGlobalMappingsFile (mainFile);
    if (! file.existsAsFile())
        return;

    const auto result = ValueTreeStreamReader::ReadFile (file, mappingFileLimits);
    if (! result.tree.isValid())
    {
        LogText ("Global MIDI mappings not read: " + result.problem + " (" + file.getFullPathName() + ")");
        return;
    }
    // Adds to the list and clears nothing. The update it triggers makes a plugin write its own
    // file again soon afterwards.
    LoadMappingsFromValueTree (result.tree, false);
}

void ControlMappingManager::handleAsyncUpdate()
{
    {
        // All taken out first: a single-shot learn that ends on the first empties the queue,
        // and the rest are then applied rather than learnt.
        const juce::ScopedLock sl (MappingLock);
        std::vector<ShortMidiRing::Message> waiting;
        for (ShortMidiRing::Message message; learnQueue.Pop (message);)
            waiting.push_back (message);
        for (const auto& message : waiting)
            LearnFromBytes (message.bytes.data(), message.size);
    }
    // The table may have been closed since the update was triggered; the reference is then null.
    if (auto* shown = table.getComponent())
    {
        shown->updateContent();
        shown->repaint();
    }
    // Several edits made before this callback runs are covered by a single save. Nothing is
    // written when the preference for remembering plugin mappings is off.
    if (IsPlugin())
        SaveGlobalMappings (false);
}

bool ControlMappingManager::IsPlugin() const
{
    // Without a processor the answer is no, so nothing is saved on its behalf.
    return core.Processor != nullptr && core.Processor->wrapperType != juce::AudioProcessor::wrapperType_Standalone;
}

//==============================================================================
void ControlMappingManager::ListChanged()
{
    // Must be called with MappingLock held, after each change to the list or to a mapping's data:
    // the index entries point straight at the mappings and would otherwise name deleted ones or
    // match old inputs.
    matchIndex.Rebuild (mappings);
}

bool ControlMappingManager::ProcessMidiMessage (const juce::MidiMessage& message)
{
    return ProcessMidiMessage (message.getRawData(), message.getRawDataSize());
}

bool ControlMappingManager::ProcessMidiMessage (const juce::uint8* bytes, int size)
{
    using namespace MappedMessage;
    // Start, Continue and Stop are looked at too, but no mapping answers them and they are
    // never learnt: they reach the module.
    if (! (IsNote (bytes, size) || IsController (bytes, size) || IsChannelPressure (bytes, size) || IsMMC (bytes, size)))
        return false;

    // Tried rather than waited for, so that the thread delivering MIDI is not held up by a list
    // edit or a save.
    const juce::ScopedTryLock sl (MappingLock);
    if (! sl.isLocked())
    {
        // Applied (or learnt) once the lock is free; a full ring drops it.
        keptMessages.Push (bytes, size);
        // The caller needs an answer now, before the message has been applied. While a learn
        // target is set the message is claimed; otherwise only a mapped note is, judged by its
        // number alone. A controller is passed on, just as ApplyMappedMessage does not consume it.
        if (learning && learnTargetHandle != 0)
            return true;
        return IsNote (bytes, size) && matchIndex.IsNoteMapped (bytes[1]);
    }

    // Older messages go first; applied later, they would overwrite this newer value.
    ApplyKeptMessages();
    if (learning)
        return QueueForLearning (bytes, size);
    return ApplyMappedMessage (bytes, size);
}

// The caller must hold MappingLock. Results are dropped because ProcessMidiMessage has already
// answered for these messages.
void ControlMappingManager::ApplyKeptMessages()
{
    ShortMidiRing::Message kept;
    while (keptMessages.Pop (kept))
    {
        if (learning)
            QueueForLearning (kept.bytes.data(), kept.size);
        else
            ApplyMappedMessage (kept.bytes.data(), kept.size);
    }
}

bool ControlMappingManager::ApplyMappedMessage (const juce::MidiMessage& message)
{
    return ApplyMappedMessage (message.getRawData(), message.getRawDataSize());
}

// Finds the entries for this input in the index, brings their controls up to date, holds those
// controls, and then works out a position from 0 to 1 for each and scales it to the mapping's
// range. Needs MappingLock, since it walks the index and changes its slots. The result says
// whether the message is used up, which happens for mapped notes only.
bool ControlMappingManager::ApplyMappedMessage (const juce::uint8* bytes, int size)
{
    const bool isNote = MappedMessage::IsNote (bytes, size);
    const bool isController = MappedMessage::IsController (bytes, size);
    const bool isPressure = MappedMessage::IsChannelPressure (bytes, size);
    bool consumed = false;
    // Mappings of one input mostly share their curve: the bent position is worked out once.
    double lastPosition = -1.0, lastCurve = 0.0, lastBent = 0.0;

    const auto [first, last] = matchIndex.Find (bytes, size);
    if (first == last)
        return false;

    // Held to the end of this event, all with one turn of the hold lock: the message thread
    // may be deleting any of them.
    const auto registryChanges = PSContainer::RegistryChanges.load();
    // The registry count was read before the lookup, so a component registered or removed
    // meanwhile leaves the slot marked with the older count, and the next event looks it up again.
    for (auto* entry = first; entry != last; ++entry)
        if (auto& slot = *entry->slot; ! slot.resolved || slot.resolvedAt != registryChanges)
            ResolveSlot (slot, registryChanges);
    const bool onMessageThread = OnMessageThread();
    ControlHold::Batch batch (onMessageThread);
    // All controls are taken before the first is set, because setting one can run code that
    // deletes another.
    for (auto* entry = first; entry != last; ++entry)
        entry->slot->held = batch.Take (entry->slot->control);
    batch.EndTaking();

    for (auto* entry = first; entry != last; ++entry)
    {
        auto& mapping = *entry->mapping;
        auto& slot = *entry->slot;
        // Set before the control is checked: a mapped note is used up even if its control does not
        // exist at the moment.
        if (isNote)
            consumed = true;

        auto* control = slot.held;
        if (control == nullptr)
            continue;

        const bool latching = control->IsLatchingToggle();
        // A flip still on its way to the display is where the toggle stands.
        const auto isOn = [&]
        {
            // Two quick presses on an off toggle with range 0 to 1 show why: the first parks 1.0,
            // the second reads that as on and parks 0.0. The control itself would still say off
            // and be switched on twice.
            return slot.pending.load (std::memory_order_acquire) ? slot.value.load() >= 0.5 : IsToggledOn (*control);
        };
        double position = 0.0;
        bool apply = true;

        if (isController)
        {
            const int value = bytes[2];
            if (latching)
            {
                // Flips only when the value rises through 64. After a 0, the values 70, 100, 20,
                // 90 flip at 70 and at 90; 100 does nothing because the value was already high.
                apply = value >= 64 && mapping.LastControllerValue < 64;
                position = isOn() ? 0.0 : 1.0;
            }
            else
            {
                position = value / 127.0;
            }
            // Remembered even when nothing is applied, so that dropping below 64 readies the next
            // flip.
            mapping.LastControllerValue = value;
        }
        else if (isPressure)
        {
            position = bytes[1] / 127.0;
        }
        else if (isNote)
        {
            // A note-on with velocity 0 is a release by MIDI convention.
            const bool noteOn = (bytes[0] & 0xf0) == 0x90 && bytes[2] > 0;
            if (latching)
            {
                // Only the press flips a latching toggle; acting on the release too would undo it
                // at once.
                apply = noteOn;
                position = isOn() ? 0.0 : 1.0;
            }
            else
            {
                position = noteOn ? 1.0 : 0.0;
            }
        }
        // An MMC command sets its controls to their minimum.

        if (! apply)
            continue;

        const auto& data = mapping.Data;
        // The starting position of -1 lies outside 0 to 1, so the first entry is always worked
        // out.
        if (position != lastPosition || data.curve != lastCurve)
        {
            lastPosition = position;
            lastCurve = data.curve;
            lastBent = ApplyCurve (position, data.curve);
        }
        // A minimum above the maximum reverses the control: with 1 and 0, a position of 0.25 gives
        // 0.75. Position 0 gives controller_min, which is what an MMC command relies on.
        SetMappedControl (slot, *control, data.controller_min + (data.controller_max - data.controller_min) * lastBent,
                          onMessageThread);
    }
    return consumed;
}

void ControlMappingManager::ResolveSlot (MappingIndex::ControlSlot& slot, juce::uint32 registryChanges)
{
    auto* gui = core.Gui.get();
    auto* panel = gui != nullptr ? gui->FindContainer() : nullptr;
    slot.control = panel != nullptr ? panel->FindComponentByName (slot.name) : juce::WeakReference<PSComponent>();
    // Marked as resolved even when no panel or control was found, so a missing control is not
    // searched for on each event, only after the registry count has changed.
    slot.resolvedAt = registryChanges;
    slot.resolved = true;
}

void ControlMappingManager::SetMappedControl (MappingIndex::ControlSlot& slot, PSComponent& control, double value,
                                              bool onMessageThread)
{
    auto* parameter = control.GetHostParameter();
    // On the message thread the control can be set and shown right away, so nothing is parked in
    // the slot.
    if (onMessageThread)
    {
        if (parameter != nullptr)
        {
            parameter->setValue ((float) value);
            parameter->Value = (float) value;
        }
        control.SetNormalizedValueThreadSafe (value, true, true, true);
        return;
    }

    // The parameter takes the value the control is about to show, so that showing it pushes
    // nothing back to the host.
    if (parameter != nullptr)
        parameter->Value = (float) value;
    const bool toldAtOnce = control.TellsModuleAtOnce();
    if (toldAtOnce)
        control.SetNormalizedValue (value, false, true, true);
    // The lock orders these with the message thread's reading; they only need to be atomic.
    slot.value.store (value, std::memory_order_relaxed);
    // A control that was told at once has already passed the value to the module, so showing it
    // later must not tell the module again.
    slot.notifyModule.store (! toldAtOnce, std::memory_order_relaxed);
    // A newer event overwrites a value that has not been shown yet: of three values arriving
    // between two timer runs, only the last is shown.
    slot.pending.store (true, std::memory_order_relaxed);
    valuesWaiting.store (true, std::memory_order_relaxed);
}

// Run by the value timer. Copies the parked values out under the lock and shows them after
// releasing it. The copies refer to their controls weakly, as showing one value may delete the
// control of another.
void ControlMappingManager::ApplyMappedValues()
{
    {
        const juce::ScopedLock sl (MappingLock);
        // Without this, a message set aside while the lock was taken would wait until more MIDI
        // came in.
        ApplyKeptMessages();
        // The flag saves a walk through all slots when nothing is waiting. Each exchange clears
        // its mark while taking it, so a value is shown once.
        if (valuesWaiting.exchange (false, std::memory_order_acq_rel))
            for (auto& slot : matchIndex.GetSlots())
                if (slot->pending.exchange (false, std::memory_order_acq_rel))
                    valuesToShow.push_back ({ slot->control, slot->value.load(), slot->notifyModule.load() });
    }

    // Outside the lock: showing a value may call the module and the host.
    for (auto& shown : valuesToShow)
        if (auto* control = shown.control.get())
            control->SetNormalizedValue (shown.value, true, shown.notifyModule, true);
    // Keeps the vector's capacity for the next run.
    valuesToShow.clear();
}

//==============================================================================
bool ControlMappingManager::HandleMappedKey (int keyCode, bool down)
{
    const juce::ScopedLock sl (MappingLock);
    // While learning, keys go to the learner and no mapping is applied.
    if (learning)
        return LearnFromKey (keyCode);

    bool handled = false;

    for (auto* mapping : mappings)
    {
        if (mapping->Data.controlType != MappingData::Keyboard || mapping->Data.keycode != keyCode)
            continue;
        // The key counts as handled even when its control cannot be found, so it does not go on to
        // the module.
        handled = true;

        const auto found = mapping->GetControl();
        auto* control = found.get();
        if (control == nullptr)
            continue;

        double position;
        if (control->IsLatchingToggle())
        {
            // A latching toggle flips on the press alone, and for that reason its key is not put
            // into heldKeys.
            if (! down)
                continue;
            position = IsToggledOn (*control) ? 0.0 : 1.0;
        }
        else if (down)
        {
            // Remembered so that keyStateChanged can find the release. Key repeat and several
            // mappings of one key arrive here more than once, hence no duplicates.
            heldKeys.addIfNotAlreadyThere (keyCode);
            position = 1.0;
        }
        else
        {
            heldKeys.removeFirstMatchingValue (keyCode);
            position = 0.0;
        }

        const auto& data = mapping->Data;
        // The curve is left out because the position is 0 or 1, which ApplyCurve would not move.
        control->SetNormalizedValueThreadSafe (data.controller_min + (data.controller_max - data.controller_min) * position,
                                               true, true, true);
    }
    return handled;
}

bool ControlMappingManager::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Mappings come first; the module sees only keys that no mapping answers and that were not
    // taken for learning.
    if (HandleMappedKey (key.getKeyCode(), true))
        return true;
    if (core.Module == nullptr)
        return false;

    // 1.0 while the key is still held with the same shift, control and alt keys.
    constexpr int modifierMask = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                                 | juce::ModifierKeys::altModifier;
    const auto current = juce::ModifierKeys::getCurrentModifiers();
    const bool sameModifiers = (key.getModifiers().getRawFlags() & modifierMask) == (current.getRawFlags() & modifierMask);
    const double value = IsKeyCurrentlyDown (key.getKeyCode()) && sameModifiers ? 1.0 : 0.0;
    return core.Module->HandleEvent (nullptr, ModuleEvent::KeyPressed, value, 0, 0, 0, &key) != 0;
}

bool ControlMappingManager::keyStateChanged (bool isKeyDown, juce::Component*)
{
    // Presses arrive through keyPressed; only releases are of interest here.
    if (isKeyDown)
        return false;

    juce::Array<int> held;
    {
        const juce::ScopedLock sl (MappingLock);
        // Copied because HandleMappedKey removes released keys from heldKeys while the loop below
        // runs.
        held = heldKeys;
    }

    bool handled = false;
    // The callback does not say which key was released, so each remembered key is checked.
    // HandleMappedKey stands before the "or": the other way round, the first handled release would
    // keep the rest from being delivered, and their controls would stay at the pressed value.
    for (int i = held.size(); --i >= 0;)
        if (! IsKeyCurrentlyDown (held[i]))
            handled = HandleMappedKey (held[i], false) || handled;
    return handled;
}
