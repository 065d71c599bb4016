// The mapping manager as the model of the MIDI window's mapping table: rows, cell editors,
// their edits with undo, sorting and the live values.
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mapping/MappedMessage.h"
#include "midi/window/CellContainer.h"
#include "midi/window/ControlKnobContainer.h"
#include "controls/MyComboBox.h"
#include "controls/MyCurveControl.h"
#include "controls/PSComponent.h"
#include "controls/undo/ControllerMappingUndo.h"
#include "core/PSCore.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include <algorithm>

namespace
{
    // The editors carry their mapping's control name as a property, because a row number would go
    // stale after a sort or a removal. The knobs use a property of their own; each callback must
    // read the one that its Refresh method set.
    const juce::Identifier mappingTableName { "name" };
    const juce::Identifier mappingTableKnobName { "controlname" };
    // Tells the kind box from the number box: both are MyComboBox objects with the same component
    // name and the same listener, so comboBoxChanged decides by this value which edit was made.
    const juce::Identifier mappingTableBoxType { "type" };
    constexpr int mappingTableKindBox = 2;
    constexpr int mappingTableNumberBox = 3;
    // Pixels for a full live value: a normalized 0.5 gives 17.5, which RefreshLiveValues cuts to
    // 17.
    constexpr double mappingTableBarScale = 35.0;

    // The order must follow MessageKindId from NoteKind on, since RefreshKindBox gives item i the
    // id NoteKind + i: "Note" gets 2 and "Key" gets 6.
    const char* const mappingKindItemTexts[] = { "Note", "CC", "MMC", "Pressure", "Key" };

    // The number of bytes listed is the message length, so one helper makes three-byte notes,
    // two-byte pressure messages and the six-byte MMC message.
    juce::MidiMessage MappingMessageOf (std::initializer_list<juce::uint8> bytes)
    {
        const std::vector<juce::uint8> data (bytes);
        return juce::MidiMessage (data.data(), (int) data.size());
    }

    // The mapping of a new kind, with the kind's fixed first message or key; always channel 1.
    MappingData MappingOfKind (MappingData data, int kindId)
    {
        // The old message goes first, so a mapping turned into a key or an unset one does not keep
        // it. Name, handle, range, curve and scope carry over from the copied record.
        data.message.reset();
        switch (kindId)
        {
            case ControlMappingManager::NoteKind:
                data.controlType = MappingData::Midi;
                // Note 48 (0x30) with velocity 100; the value column can change the note
                // afterwards.
                data.message = MappingMessageOf ({ 0x90, 0x30, 0x64 });
                break;
            case ControlMappingManager::ControllerKind:
                data.controlType = MappingData::Midi;
                data.message = MappingMessageOf ({ 0xb0, 0x30, 0x64 });
                break;
            case ControlMappingManager::MMCKind:
                data.controlType = MappingData::Midi;
                // Command 2 sits in byte 4, the byte that MappedNumberOf reads and
                // MappingWithNumber writes.
                data.message = MappingMessageOf ({ 0xf0, 0x7f, 0x00, 0x06, 0x02, 0xf7 });
                break;
            case ControlMappingManager::PressureKind:
                data.controlType = MappingData::Midi;
                data.message = MappingMessageOf ({ 0xd0, 0x64 });
                break;
            case ControlMappingManager::KeyKind:
                data.controlType = MappingData::Keyboard;
                data.keycode = 'A';
                break;
            default:
                data.controlType = MappingData::None;
                break;
        }
        return data;
    }

    // The mapping answering number n of its own kind instead.
    MappingData MappingWithNumber (MappingData data, int kindId, int n)
    {
        // MIDI data bytes have seven bits, so the mask keeps the high bit clear. Key codes skip
        // the mask because they may be larger.
        const auto byte = (juce::uint8) (n & 0x7f);
        switch (kindId)
        {
            case ControlMappingManager::NoteKind:       data.message = MappingMessageOf ({ 0x90, byte, 0x64 }); break;
            case ControlMappingManager::ControllerKind: data.message = MappingMessageOf ({ 0xb0, byte, 0x64 }); break;
            case ControlMappingManager::MMCKind:
                data.message = MappingMessageOf ({ 0xf0, 0x7f, 0x00, 0x06, byte, 0xf7 });
                break;
            case ControlMappingManager::PressureKind:   data.message = MappingMessageOf ({ 0xd0, 0x64 }); break;
            case ControlMappingManager::KeyKind:        data.keycode = n; break;
            default: break;
        }
        return data;
    }

    // The number the value column shows selected: note, controller, MMC command or key code.
    int MappedNumberOf (const MappingData& data, int kindId)
    {
        if (kindId == ControlMappingManager::KeyKind)
            return data.keycode;
        // With the 1 that RefreshNumberBox adds, -1 becomes id 0, which a JUCE combo box takes as
        // nothing selected.
        if (! data.message.has_value())
            return -1;
        const auto* bytes = data.message->getRawData();
        // An MMC message is f0 7f 00 06 command f7, so its command is byte 4; notes and
        // controllers keep their number in byte 1, after the status byte.
        return kindId == ControlMappingManager::MMCKind ? bytes[4] : bytes[1];
    }

    template <typename Editor>
    Editor* CellEditorOf (juce::Component* existing)
    {
        // The result is null when the cell has no component yet or holds another type of editor;
        // the Refresh methods then build a new one.
        if (auto* holder = dynamic_cast<CellContainer*> (existing))
            return dynamic_cast<Editor*> (holder->GetContent());
        return nullptr;
    }

    // Returns a sign and not the difference: values such as 0.2 and 0.7 differ by less than 1, and
    // a difference cut to int would make them equal.
    int CompareMappingNumbers (double a, double b)
    {
        return a < b ? -1 : (a > b ? 1 : 0);
    }
}

int ControlMappingManager::GetMessageKindId (const MappingData& data)
{
    // Key mappings are decided by their type alone, before any look at the message. A MIDI record
    // without a message, or with one of another kind, counts as unset.
    if (data.controlType == MappingData::Keyboard)
        return KeyKind;
    if (data.controlType != MappingData::Midi || ! data.message.has_value())
        return UnsetKind;

    const auto* bytes = data.message->getRawData();
    const int size = data.message->getRawDataSize();
    if (MappedMessage::IsNote (bytes, size))
        return NoteKind;
    if (MappedMessage::IsController (bytes, size))
        return ControllerKind;
    if (MappedMessage::IsMMC (bytes, size))
        return MMCKind;
    if (MappedMessage::IsChannelPressure (bytes, size))
        return PressureKind;
    return UnsetKind;
}

void ControlMappingManager::SetTable (juce::TableListBox* newTable)
{
    table = newTable;
}

void ControlMappingManager::SetLiveValueTimer (bool on)
{
    if (on)
        startTimer (20);
    else
        stopTimer();
}

//==============================================================================
int ControlMappingManager::getNumRows()
{
    return GetNumMappings();
}

void ControlMappingManager::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    // A row past the end of the list gets a default record, so a row that was just removed can
    // still be painted.
    const auto data = GetMappingData (row);
    const bool presetMapping = data.controlType != MappingData::None && ! data.isGlobal;
    g.fillAll (juce::Colour (presetMapping ? 0xff7e7389 : 0xff5a5a5a));
    g.setColour (juce::Colour (selected ? 0xffa188b9 : 0xff555555));
    g.drawRect (0, 0, width, height, 1);
}

void ControlMappingManager::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    if (column != NameColumn)
        return;

    // The live values follow the list only at the next refresh, so a new row may have none yet.
    if (row >= 0 && row < liveValues.size())
    {
        const int value = liveValues[row];
        g.setColour (juce::Colour (0xffff69b4));
        // The bar grows up from the bottom; its height runs past the cell and is clipped there. In
        // a cell 36 pixels high, a value of 17 starts at y 18.
        g.fillRect (0, height - 1 - value, 2, height);
        g.setColour (juce::Colour (0xff555555));
        g.fillRect (0, height - 2, 2, height);
    }

    juce::String name;
    {
        const juce::ScopedLock sl (MappingLock);
        // OwnedArray gives null for an index outside the list, which covers a row removed since
        // the table last counted.
        if (auto* mapping = mappings[row])
            if (auto control = mapping->GetControl(); control != nullptr)
                name = control->GetDisplayName();
    }
    if (name.isEmpty())
        return;
    g.setColour (juce::Colours::white);
    g.setFont (13.0f);
    g.drawText (name, 4, 0, width - 2, height, juce::Justification::centredLeft, true);
}

juce::Component* ControlMappingManager::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    // The table hands over the old component: it must come back as the result or be deleted here.
    // This pointer deletes it on every path that does not release it.
    std::unique_ptr<juce::Component> unused (existing);
    if (row < 0 || row >= GetNumMappings() || column == NameColumn)
        return nullptr;

    const auto data = GetMappingData (row);
    const int kindId = GetMessageKindId (data);
    juce::Component* editor = nullptr;
    switch (column)
    {
        case TypeColumn:
            editor = RefreshKindBox (data, unused.get());
            break;
        case ValueColumn:
            // Channel pressure has no number to choose, so its cell stays empty.
            if (kindId != PressureKind)
                editor = RefreshNumberBox (data, kindId, unused.get());
            break;
        case PresetColumn:
            editor = RefreshScopeToggle (data, unused.get());
            break;
        case MinColumn:
        case MaxColumn:
            if (kindId != UnsetKind && kindId != MMCKind)
                editor = RefreshRangeKnob (data, column, unused.get());
            break;
        case CurveColumn:
            if (kindId == ControllerKind || kindId == PressureKind)
                editor = RefreshCurve (data, unused.get());
            break;
        default:
            break;
    }
    // The old editor is being reused: letting go of it keeps the destructor from deleting what the
    // table is about to show. When both are null this does nothing.
    if (editor == unused.get())
        unused.release();
    return editor;
}

juce::Component* ControlMappingManager::RefreshKindBox (const MappingData& data, juce::Component* existing)
{
    auto* box = CellEditorOf<MyComboBox> (existing);
    auto* holder = existing;
    if (box == nullptr || box->getProperties()[mappingTableBoxType] != juce::var (mappingTableKindBox))
    {
        box = new MyComboBox ("type", core.Gui.get(), 1, 0);
        box->getProperties().set ("transparent", "on");
        box->setSize (40, 16);
        box->setOpaque (false);
        box->addListener (this);
        for (int i = 0; i < (int) std::size (mappingKindItemTexts); ++i)
            box->addItem (mappingKindItemTexts[i], NoteKind + i);
        holder = new CellContainer (box, true, 20);
    }
    box->getProperties().set (mappingTableName, data.controlName);
    box->getProperties().set (mappingTableBoxType, mappingTableKindBox);
    const int kindId = GetMessageKindId (data);
    // Silent, because a notification would reach comboBoxChanged and the refresh would look like
    // an edit by the user. An unset mapping has id 1, for which no item exists, so its box shows
    // no text.
    if (box->getSelectedId() != kindId)
        box->setSelectedId (kindId, juce::dontSendNotification);
    return holder;
}

juce::Component* ControlMappingManager::RefreshNumberBox (const MappingData& data, int kindId, juce::Component* existing)
{
    auto* box = CellEditorOf<MyComboBox> (existing);
    auto* holder = existing;
    if (box == nullptr || box->getProperties()[mappingTableBoxType] != juce::var (mappingTableNumberBox))
    {
        box = new MyComboBox ("type", core.Gui.get(), 1, 0);
        box->setSize (40, 16);
        box->addListener (this);
        holder = new CellContainer (box, true, 20);
    }
    box->getProperties().set (mappingTableName, data.controlName);
    box->getProperties().set (mappingTableBoxType, mappingTableNumberBox);
    // Filled again on every refresh, as a reused box may still list the numbers of the mapping's
    // former kind.
    FillNumberBox (*box, kindId);
    // Ids are the number plus 1, because id 0 is reserved in a JUCE combo box: note 0 has id 1 and
    // note 127 has id 128. comboBoxChanged takes the 1 off again.
    const int selected = MappedNumberOf (data, kindId) + 1;
    if (box->getSelectedId() != selected)
        box->setSelectedId (selected, juce::dontSendNotification);
    return holder;
}

void ControlMappingManager::FillNumberBox (juce::ComboBox& box, int kindId)
{
    box.clear (juce::dontSendNotification);
    if (auto* tableBox = dynamic_cast<MyComboBox*> (&box))
        tableBox->SetMinimumColumns (kindId == MMCKind ? 1 : kindId == NoteKind ? 11 : 7);

    switch (kindId)
    {
        case NoteKind:
            // Names use sharps and count middle C as octave 4: note 60 shows as "C4" and note 48
            // as "C3".
            for (int note = 0; note < 128; ++note)
                box.addItem (juce::MidiMessage::getMidiNoteName (note, true, true, 4), note + 1);
            break;
        case ControllerKind:
            for (int number = 0; number < 128; ++number)
            {
                juce::String text (number);
                if (const auto* name = juce::MidiMessage::getControllerName (number))
                    text << " (" << name << ")";
                box.addItem (text, number + 1);
            }
            break;
        case MMCKind:
            // Commands without a name are left out; the ids still follow the command number, so
            // gaps do not shift them.
            for (int command = 1; command <= 9; ++command)
                if (const auto name = GetMMCCommandName (command); name.isNotEmpty())
                    box.addItem (name, command + 1);
            break;
        case KeyKind:
            // Only letters and digits are offered. Learning accepts other keys too; such a code
            // matches no item and the box stays blank.
            for (int key = 'A'; key <= 'Z'; ++key)
                box.addItem (juce::KeyPress (key).getTextDescription(), key + 1);
            for (int key = '0'; key <= '9'; ++key)
                box.addItem (juce::KeyPress (key).getTextDescription(), key + 1);
            break;
        default:
            break;
    }
}

juce::Component* ControlMappingManager::RefreshScopeToggle (const MappingData& data, juce::Component* existing)
{
    auto* toggle = CellEditorOf<juce::ToggleButton> (existing);
    auto* holder = existing;
    if (toggle == nullptr)
    {
        toggle = new juce::ToggleButton();
        toggle->getProperties().set ("style", "custom_checkbox_slider");
        toggle->setSize (31, 17);
        toggle->addListener (this);
        holder = new CellContainer (toggle, false, 40);
        holder->setSize (40, 36);
    }
    toggle->getProperties().set (mappingTableName, data.controlName);
    // On means a preset mapping, the reverse of isGlobal; buttonClicked turns it back.
    toggle->setToggleState (! data.isGlobal, juce::dontSendNotification);
    return holder;
}

juce::Component* ControlMappingManager::RefreshRangeKnob (const MappingData& data, int column, juce::Component* existing)
{
    auto* holder = dynamic_cast<ControlKnobContainer*> (existing);
    if (holder == nullptr)
    {
        holder = new ControlKnobContainer (&core);
        // The name is given once, at creation, and sliderValueChanged and sliderDragEnded use it
        // to tell which end of the range changes.
        holder->GetKnob().setName (column == MinColumn ? "min" : "max");
        holder->GetKnob().addListener (this);
    }
    auto& knob = holder->GetKnob();
    knob.getProperties().set (mappingTableKnobName, data.controlName);
    knob.setValue (column == MinColumn ? data.controller_min : data.controller_max, juce::dontSendNotification);
    return holder;
}

juce::Component* ControlMappingManager::RefreshCurve (const MappingData& data, juce::Component* existing)
{
    auto* curve = CellEditorOf<MyCurveControl> (existing);
    auto* holder = existing;
    if (curve == nullptr)
    {
        curve = new MyCurveControl (&core);
        curve->SetLevels (0.0f, 0.5f, 1.0f);
        curve->setSize (41, 29);
        curve->SetBackgroundColor (0xff24232f, PSCurveControl::AllStates);
        curve->SetOutlineColor (0xff373743, PSCurveControl::AllStates);
        curve->SetLineThickness (1.0f);
        curve->SetGuideColor (0xffc747b2, PSCurveControl::AllStates);
        curve->SetLineColor (0xffffffff, PSCurveControl::AllStates);
        curve->SetLineColor (0xffff0000, 0);
        curve->addChangeListener (this);
        holder = new CellContainer (curve, false, 40);
        holder->setSize (40, 36);
    }
    curve->getProperties().set (mappingTableName, data.controlName);
    // The curve control works from 0 to 1 and the mapping from -1 to 1: a curve of 0 becomes 0.5,
    // and 0.5 becomes 0.75. changeListenerCallback applies the inverse.
    curve->SetCurveAmount ((float) ((data.curve + 1.0) * 0.5));
    return holder;
}

void ControlMappingManager::cellClicked (int row, int, const juce::MouseEvent& event)
{
    // A weak reference, because the control is used after the lock is released; holding the lock
    // while the menu is opened would keep the audio thread from its mappings.
    juce::WeakReference<PSComponent> control;
    {
        const juce::ScopedLock sl (MappingLock);
        if (auto* mapping = mappings[row])
            control = mapping->GetControl();
    }
    if (control == nullptr)
        return;

    if (event.mods.isPopupMenu())
    {
        control->ShowPopupMenu (event.getScreenPosition(), true);
        return;
    }
    // A short fade shows which control the row drives.
    if (auto* component = control->GetComponent(); component != nullptr && component->isVisible())
    {
        // fadeIn does nothing for a component that is already visible at full opacity, so the
        // alpha is dropped first. It would also bring up a hidden component, hence the visibility
        // test above.
        component->setAlpha (0.0f);
        juce::Desktop::getInstance().getAnimator().fadeIn (component, 250);
    }
}

void ControlMappingManager::sortOrderChanged (int column, bool forwards)
{
    const auto nameOf = [] (const TessaryMapping& mapping)
    {
        const auto control = mapping.GetControl();
        return control != nullptr ? control->GetDisplayName() : juce::String();
    };
    // Negative: a goes first.
    const auto compare = [&] (const TessaryMapping& a, const TessaryMapping& b) -> int
    {
        const int direction = forwards ? -1 : 1;
        switch (column)
        {
            case NameColumn:   return direction * nameOf (a).compare (nameOf (b));
            case TypeColumn:   return direction * a.GetKindText().compare (b.GetKindText());
            case ValueColumn:  return direction * a.GetNumberText (false).compare (b.GetNumberText (false));
            // Forwards puts the preset mappings first; the other columns forwards put the greatest first.
            case PresetColumn: return -direction * ((int) a.Data.isGlobal - (int) b.Data.isGlobal);
            case MinColumn:    return direction * CompareMappingNumbers (a.Data.controller_min, b.Data.controller_min);
            case MaxColumn:    return direction * CompareMappingNumbers (a.Data.controller_max, b.Data.controller_max);
            // The curve forwards puts the smallest first.
            case CurveColumn:  return -direction * CompareMappingNumbers (a.Data.curve, b.Data.curve);
            default:           return 0;
        }
    };

    {
        const juce::ScopedLock sl (MappingLock);
        // Stable, so rows that compare equal keep their order. The order matters beyond the
        // display: learning replaces a control's first mapping, while the cell editors work on its
        // last one. The pointers only trade places; the array still owns the same objects.
        std::stable_sort (mappings.begin(), mappings.end(),
                          [&] (const TessaryMapping* a, const TessaryMapping* b) { return compare (*a, *b) < 0; });
        ListChanged();
    }
    triggerAsyncUpdate();
}

//==============================================================================
PSComponent* ControlMappingManager::FindControl (const juce::String& controlName)
{
    auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr;
    return panel != nullptr ? panel->FindComponentByName (controlName).get() : nullptr;
}

int ControlMappingManager::FindRowForControlName (const juce::String& controlName)
{
    auto* control = FindControl (controlName);
    // A control that is not on the panel gives -1, and the callbacks then leave the list alone.
    return control != nullptr ? FindMappingIndexForHandle (control->GetHandle()) : -1;
}

void ControlMappingManager::ReplaceMapping (int index, const MappingData& data)
{
    // Made before the lock is taken, so that the audio thread is kept out only briefly. If the
    // index is outside the list, the unique_ptr deletes the object.
    auto replacement = std::make_unique<TessaryMapping> (core, data);
    const juce::ScopedLock sl (MappingLock);
    if (juce::isPositiveAndBelow (index, mappings.size()))
    {
        // The last argument deletes the old mapping, so ListChanged has to follow before the lock
        // is released and the audio thread can use the index again.
        mappings.set (index, replacement.release(), true);
        ListChanged();
    }
}

void ControlMappingManager::RecordChange (const juce::String& transactionName, const MappingData& before, const MappingData& after)
{
    if (core.Gui == nullptr)
        return;
    auto& undo = core.Gui->GetUndoManager();
    // Each edit starts its own transaction, so one undo takes back one edit.
    undo.beginNewTransaction (transactionName);
    undo.perform (new ControllerMappingUndo (core, before, after));
}

void ControlMappingManager::comboBoxChanged (juce::ComboBox* changed)
{
    auto* box = dynamic_cast<MyComboBox*> (changed);
    if (box == nullptr)
        return;
    const int row = FindRowForControlName (box->getProperties()[mappingTableName].toString());
    if (row < 0)
        return;

    const auto before = GetMappingData (row);
    const int kindId = GetMessageKindId (before);
    const int chosen = box->getSelectedId();
    MappingData after;
    juce::String transaction;
    if ((int) box->getProperties()[mappingTableBoxType] == mappingTableKindBox)
    {
        // Going on with the kind already set would replace the mapping's number with the kind's
        // first one.
        if (chosen == kindId)
            return;
        after = MappingOfKind (before, chosen);
        transaction = "Mapped MIDI Control Type Changed";
    }
    else
    {
        after = MappingWithNumber (before, kindId, chosen - 1);
        transaction = "Mapped MIDI Control Changed";
    }

    RecordChange (transaction, before, after);
    ReplaceMapping (row, after);
    if (auto* control = FindControl (before.controlName))
        if (auto* component = control->GetComponent())
            component->repaint();
    triggerAsyncUpdate();
}

void ControlMappingManager::buttonClicked (juce::Button* button)
{
    const auto controlName = button->getProperties()[mappingTableName].toString();
    const int row = FindRowForControlName (controlName);
    if (row < 0)
        return;

    const auto before = GetMappingData (row);
    auto after = before;
    after.isGlobal = ! button->getToggleState();
    {
        const juce::ScopedLock sl (MappingLock);
        if (auto* mapping = mappings[row])
            mapping->Data.isGlobal = after.isGlobal;
        ListChanged();
    }
    RecordChange ("Mapped MIDI Control Changed", before, after);
    if (auto* control = FindControl (controlName))
        if (auto* component = control->GetComponent())
            component->repaint();
    triggerAsyncUpdate();
}

void ControlMappingManager::sliderValueChanged (juce::Slider* slider)
{
    // A row of -1 needs no test, as the lookup below gives null for it. No undo step is recorded
    // here, because this runs for every change during a drag.
    const int row = FindRowForControlName (slider->getProperties()[mappingTableKnobName].toString());
    const juce::ScopedLock sl (MappingLock);
    if (auto* mapping = mappings[row])
    {
        (slider->getName() == "max" ? mapping->Data.controller_max : mapping->Data.controller_min) = slider->getValue();
        ListChanged();
    }
}

void ControlMappingManager::sliderDragEnded (juce::Slider* slider)
{
    auto* knob = dynamic_cast<ControllerMinMaxKnob*> (slider);
    const int row = knob != nullptr ? FindRowForControlName (knob->getProperties()[mappingTableKnobName].toString()) : -1;
    if (row < 0)
        return;

    // The list already holds the final value, set live by sliderValueChanged, so the state before
    // the drag is rebuilt from the knob's start value. When the minimum is dragged from 0.2 to
    // 0.7, before gets 0.2 and after 0.7; a drag that ends where it began records nothing.
    auto before = GetMappingData (row);
    auto after = before;
    const bool isMax = knob->getName() == "max";
    (isMax ? before.controller_max : before.controller_min) = knob->DragStartValue;
    (isMax ? after.controller_max : after.controller_min) = knob->getValue();
    if (before != after)
        RecordChange ("Mapped MIDI Control Changed", before, after);
    triggerAsyncUpdate();
}

void ControlMappingManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* curve = dynamic_cast<MyCurveControl*> (source);
    if (curve == nullptr)
        return;
    const int row = FindRowForControlName (curve->getProperties()[mappingTableName].toString());
    if (row < 0)
        return;

    // The inverse of the scaling in RefreshCurve, limited to the mapping's range: 0.75 gives 0.5.
    const auto curveOf = [] (double amount) { return juce::jlimit (-1.0, 1.0, 2.0 * amount - 1.0); };
    {
        const juce::ScopedLock sl (MappingLock);
        if (auto* mapping = mappings[row])
            mapping->Data.curve = curveOf (curve->GetValue());
        ListChanged();
    }
    // While the drag lasts only the mapping changes; the one undo step leads from the curve at the
    // start of the gesture to the final one.
    if (! curve->IsDragging())
    {
        const auto after = GetMappingData (row);
        auto before = after;
        before.curve = curveOf (curve->GetValueAtGestureStart());
        if (before != after)
            RecordChange ("Mapped MIDI Control Changed", before, after);
    }
    if (IsPlugin())
        SaveGlobalMappings (false);
}

//==============================================================================
void ControlMappingManager::timerCallback()
{
    RefreshLiveValues();
}

void ControlMappingManager::RefreshLiveValues()
{
    juce::Array<int> changedRows;
    {
        const juce::ScopedLock sl (MappingLock);
        // New rows start at 0, and a row whose control is not found keeps the value it had.
        liveValues.resize (mappings.size());
        for (int row = 0; row < mappings.size(); ++row)
        {
            const auto control = mappings[row]->GetControl();
            if (control == nullptr)
                continue;
            const int value = (int) (control->GetNormalizedValue() * mappingTableBarScale);
            if (value != liveValues[row])
            {
                liveValues.set (row, value);
                changedRows.add (row);
            }
        }
    }
    // Done after the lock is released, and only for rows whose pixel value changed, since the
    // timer brings this round every 20 ms.
    if (auto* shown = table.getComponent())
        for (const int row : changedRows)
            shown->repaintRow (row);
}
