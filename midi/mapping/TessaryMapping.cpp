/*
 * Turns a mapping into stored properties and back, decides whether an incoming MIDI message
 * belongs to it, and builds the texts that show it. Data.controlType steers nearly all of this: it
 * selects which of message, keycode or perfControllerName is written, read, compared or shown.
 * Reading first looks up the control by name through the GUI and goes no further without one;
 * after that, bad values are replaced or refused one by one and gathered into one log line.
 * Matching and the texts share the same MappedMessage tests, so a message counts as the same kind
 * in both places.
 */
#include "midi/mapping/TessaryMapping.h"
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mapping/MappedMessage.h"
#include "controls/PSComponent.h"
#include "core/logging/Log.h"
#include "core/PSCore.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include <cmath>
#include <limits>

const char* const TessaryMapping::KindTexts[MappingData::NumControlTypes] = { "", "MIDI", "Keyboard", "Perform", "Param" };

namespace
{
    // A stored whole number; nothing when the value is of another kind or out of range.
    std::optional<int> ReadWholeNumber (const juce::var& value)
    {
        // A flag counts as a number here: true gives 1 and false gives 0.
        if (value.isInt() || value.isBool())
            return (int) value;
        if (value.isInt64() || value.isDouble())
        {
            // The range is tested before the cast, because converting an out-of-range double to
            // int is undefined. 7.0 is taken as 7, while 7.5 fails the floor test and 3000000000
            // fails the upper limit.
            const auto number = (double) value;
            if (std::isfinite (number) && number == std::floor (number)
                && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                return (int) number;
        }
        return {};
    }

    juce::String NumberText (double value)
    {
        return juce::String (value, 6, false);
    }
}

TessaryMapping::TessaryMapping (const TessaryMapping& other)
    : Data (other.Data), core (other.core)
{
}

TessaryMapping::TessaryMapping (PSCore& owner, const juce::ValueTree& tree) : core (owner)
{
    ReadFromValueTree (tree);
}

TessaryMapping::TessaryMapping (PSCore& owner, const MappingData& data) : Data (data), core (owner)
{
}

void TessaryMapping::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (MappingTree::controlName, Data.controlName, nullptr);
    tree.setProperty (MappingTree::controllerMin, Data.controller_min, nullptr);
    tree.setProperty (MappingTree::controllerMax, Data.controller_max, nullptr);
    tree.setProperty (MappingTree::controlType, Data.controlType, nullptr);
    tree.setProperty (MappingTree::curve, Data.curve, nullptr);
    tree.setProperty (MappingTree::isGlobal, Data.isGlobal, nullptr);

    // Only the property belonging to the current kind is added. A MIDI mapping without a message
    // adds no data, and reading such a tree back gives a MIDI mapping without a message and logs
    // nothing about it.
    switch (Data.controlType)
    {
        case MappingData::Midi:
            if (Data.message.has_value())
                tree.setProperty (MappingTree::data,
                                  juce::MemoryBlock (Data.message->getRawData(), (size_t) Data.message->getRawDataSize()),
                                  nullptr);
            break;
        case MappingData::Keyboard:
            tree.setProperty (MappingTree::keycode, Data.keycode, nullptr);
            break;
        case MappingData::Perform:
            tree.setProperty (MappingTree::perfControllerName, Data.perfControllerName, nullptr);
            break;
        default:
            break;
    }
}

void TessaryMapping::ReadFromValueTree (const juce::ValueTree& tree)
{
    // The name has to be set before GetControl runs, since the lookup uses Data.controlName. If no
    // control is found, the fields other than the name keep the values they had.
    Data.controlName = tree.getProperty (MappingTree::controlName).toString();
    const auto control = GetControl();
    if (control == nullptr)
        return;
    Data.controlHandle = control->GetHandle();

    juce::StringArray corrections;

    // A range end above 1 is taken as the default, as earlier versions did; one that is no
    // number at all as well.
    const auto readRangeEnd = [&] (const juce::Identifier& key, double fallback, double aboveOne)
    {
        const auto stored = tree.getProperty (key, fallback);
        const auto value = (double) stored;
        // The stored type is tested as well as the value: the text "0.5" would convert to 0.5, yet
        // it is refused and the fallback used.
        if (! std::isfinite (value) || ! (stored.isDouble() || stored.isInt() || stored.isInt64() || stored.isBool()))
        {
            corrections.add (key.toString() + " " + stored.toString() + " -> " + NumberText (fallback));
            return fallback;
        }
        if (value > 1.0)
        {
            corrections.add (key.toString() + " " + NumberText (value) + " -> " + NumberText (aboveOne));
            return aboveOne;
        }
        return value;
    };
    // The two ends differ in what replaces a value above 1: a stored 1.5 becomes 0 for the minimum
    // but 1 for the maximum, so neither is simply limited to the nearest bound.
    Data.controller_min = readRangeEnd (MappingTree::controllerMin, 0.0, 0.0);
    Data.controller_max = readRangeEnd (MappingTree::controllerMax, 1.0, 1.0);

    {
        const auto stored = tree.getProperty (MappingTree::curve, 0.0);
        const auto value = (double) stored;
        if (! std::isfinite (value) || ! (stored.isDouble() || stored.isInt() || stored.isInt64() || stored.isBool()))
        {
            corrections.add ("curve " + stored.toString() + " -> 0");
            Data.curve = 0.0;
        }
        else
        {
            // Unlike the range ends, the curve is limited to the nearest bound: 1.7 becomes 1 and
            // -3 becomes -1. The comparison below logs it only when limiting changed the value.
            Data.curve = juce::jlimit (-1.0, 1.0, value);
            if (Data.curve != value)
                corrections.add ("curve " + NumberText (value) + " -> " + NumberText (Data.curve));
        }
    }

    const auto storedType = tree.getProperty (MappingTree::controlType, MappingData::None);
    const auto type = ReadWholeNumber (storedType);
    // A refused type leaves controlType as it was, which the switch below then uses. For a type of
    // 4 the test passes, and 5 is refused, as the kinds number five.
    if (type.has_value() && juce::isPositiveAndBelow (*type, (int) MappingData::NumControlTypes))
        Data.controlType = *type;
    else
        corrections.add ("controlType " + storedType.toString() + " refused");

    switch (Data.controlType)
    {
        case MappingData::Midi:
            if (const auto* block = tree.getProperty (MappingTree::data).getBinaryData())
            {
                const auto* bytes = static_cast<const juce::uint8*> (block->getData());
                const int size = (int) block->getSize();
                // The order of these branches matters: bytes[0] is read only once IsWellFormed has
                // accepted the block. A refused block leaves Data.message untouched while the
                // mapping keeps its MIDI kind, which is why later code checks has_value before
                // using the message.
                if (! MappedMessage::IsWellFormed (bytes, block->getSize()))
                    corrections.add ("data of " + juce::String ((juce::int64) block->getSize())
                                     + " bytes is no MIDI message, refused");
                // Of the system-exclusive messages only MMC commands are ever mapped.
                else if (bytes[0] == 0xf0 && ! MappedMessage::IsMMC (bytes, size))
                    corrections.add ("system-exclusive data that is no MMC command refused");
                else
                    Data.message = juce::MidiMessage (bytes, size);
            }
            else if (tree.hasProperty (MappingTree::data))
            {
                corrections.add ("data that is no byte block refused");
            }
            break;
        case MappingData::Keyboard:
            // A missing keycode reads as 0 without a log entry; only a stored value that is no
            // whole number is refused.
            if (const auto key = ReadWholeNumber (tree.getProperty (MappingTree::keycode, 0)))
                Data.keycode = *key;
            else
                corrections.add ("keycode " + tree.getProperty (MappingTree::keycode).toString() + " refused");
            break;
        case MappingData::Perform:
            Data.perfControllerName = tree.getProperty (MappingTree::perfControllerName).toString();
            break;
        default:
            break;
    }

    // A tree without this property makes the mapping global.
    Data.isGlobal = (bool) tree.getProperty (MappingTree::isGlobal, true);

    if (! corrections.isEmpty())
        LogText ("MIDI mapping of \"" + Data.controlName + "\" (" + tree.getType().toString() + ") corrected: "
                 + corrections.joinIntoString (", "));
}

juce::WeakReference<PSComponent> TessaryMapping::GetControl() const
{
    // The lookup runs anew on each call, so it follows the panel as it is now. A missing GUI or
    // panel gives a null reference, just like a name that is not found.
    auto* gui = core.Gui.get();
    auto* panel = gui != nullptr ? gui->FindContainer() : nullptr;
    if (panel == nullptr)
        return {};
    return panel->FindComponentByName (Data.controlName);
}

bool TessaryMapping::MatchesMessage (const juce::MidiMessage& message) const
{
    return MatchesMessage (message.getRawData(), message.getRawDataSize());
}

bool TessaryMapping::MatchesMessage (const juce::uint8* bytes, int size) const noexcept
{
    if (Data.controlType != MappingData::Midi || ! Data.message.has_value())
        return false;

    const auto* own = Data.message->getRawData();
    const int ownSize = Data.message->getRawDataSize();
    using namespace MappedMessage;

    // The incoming message picks the kind, and the mapping's own message must then pass the same
    // test before its bytes are compared. A mapping holding 90 3C 64 answers 85 3C 00: both are
    // notes and byte 1 is 3C in each, while the status channel and velocity are ignored. For an
    // MMC command the number compared is byte 4. Kinds without a branch, such as pitch bend, match
    // nothing.
    if (IsNote (bytes, size))
        return IsNote (own, ownSize) && own[1] == bytes[1];
    if (IsController (bytes, size))
        return IsController (own, ownSize) && own[1] == bytes[1];
    if (IsMMC (bytes, size))
        return IsMMC (own, ownSize) && own[4] == bytes[4];
    if (IsChannelPressure (bytes, size))
        return IsChannelPressure (own, ownSize);
    return false;
}

juce::String TessaryMapping::GetKindText() const
{
    // Guards the array index below. A MIDI message that fits none of the four tests leaves the
    // text at plain "MIDI".
    if (! juce::isPositiveAndBelow (Data.controlType, (int) MappingData::NumControlTypes))
        return {};

    juce::String text (KindTexts[Data.controlType]);
    if (Data.controlType == MappingData::Midi && Data.message.has_value())
    {
        const auto* bytes = Data.message->getRawData();
        const int size = Data.message->getRawDataSize();
        if (MappedMessage::IsNote (bytes, size))
            text << " Note";
        else if (MappedMessage::IsController (bytes, size))
            text << " CC";
        else if (MappedMessage::IsMMC (bytes, size))
            text << " MMC";
        else if (MappedMessage::IsChannelPressure (bytes, size))
            text << " Pressure";
    }
    return text;
}

juce::String TessaryMapping::GetNumberText (bool numberOnly) const
{
    switch (Data.controlType)
    {
        case MappingData::Midi:
        {
            if (! Data.message.has_value())
                return {};
            const auto& message = *Data.message;
            const auto* bytes = message.getRawData();
            const int size = message.getRawDataSize();

            // Middle C is numbered as octave 4, so note 60 reads "C4" and note 61 reads "C#4".
            if (MappedMessage::IsNote (bytes, size))
                return juce::MidiMessage::getMidiNoteName (bytes[1], true, true, 4);
            if (MappedMessage::IsController (bytes, size))
            {
                juce::String text (bytes[1]);
                // Some controller numbers have no name; the null result then leaves the bare
                // number.
                if (! numberOnly)
                    if (const auto* name = juce::MidiMessage::getControllerName (bytes[1]))
                        text << " (" << name << ")";
                return text;
            }
            if (MappedMessage::IsChannelPressure (bytes, size))
                return "Pressure";
            if (MappedMessage::IsMMC (bytes, size))
                return ControlMappingManager::GetMMCCommandName (bytes[4]);
            return message.getDescription();
        }
        case MappingData::Keyboard:
            return juce::KeyPress (Data.keycode).getTextDescription();
        case MappingData::Perform:
            return Data.perfControllerName;
        default:
            return {};
    }
}

juce::String TessaryMapping::GetMappingText() const
{
    // Channel pressure has no number, and GetNumberText answers "Pressure" for it. Joining the two
    // texts would give "MIDI Pressure Pressure".
    if (Data.controlType == MappingData::Midi && Data.message.has_value()
        && MappedMessage::IsChannelPressure (Data.message->getRawData(), Data.message->getRawDataSize()))
        return GetKindText();
    return GetKindText() + " " + GetNumberText (true);
}
