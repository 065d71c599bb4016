// One mapping: its stored form with the reader's corrections and refusals, which messages
// it answers, and the texts that show it.
#include "support/MappingFixture.h"
#include "support/ModuleFixture.h"
#include "support/ResourceFixtures.h"
#include "support/TreeNames.h"
#include "midi/mapping/MappedMessage.h"
#include <cmath>
#include <limits>

using ResourceFixtures::Bytes;

namespace
{
    // The bytes are taken as they stand, so a test can also form messages that are incomplete,
    // such as an MMC command without its closing 0xf7.
    juce::MidiMessage Message (std::initializer_list<int> values)
    {
        const auto bytes = Bytes (values);
        return juce::MidiMessage (bytes.getData(), (int) bytes.getSize());
    }

    // Only the start is compared, so the reason that follows may vary, while a second line for the
    // same mapping is still noticed.
    int CountLinesStartingWith (const juce::StringArray& lines, const juce::String& start)
    {
        int count = 0;
        for (const auto& line : lines)
            count += line.startsWith (start) ? 1 : 0;
        return count;
    }
}

// Puts one control named Knob on the panel. Trees that name it resolve to its handle, and trees
// with another name do not.
class MappingTreeTest : public MappingFixture
{
protected:
    MappingTreeTest() : knob (NamedControl ("Knob")) {}

    TestControl& knob;
};

TEST_F (MappingTreeTest, EachKindWritesTheSharedPropertiesInOrderThenItsOwn)
{
    // The second part lists what a kind writes after the six shared properties. A Param mapping
    // adds nothing of its own.
    const std::vector<std::pair<MappingData, juce::StringArray>> rows {
        { MidiMapping (knob, CC (7, 0)), { "data" } },
        { KeyMapping (knob, 'A'), { "keycode" } },
        { [this] { MappingData d = KeyMapping (knob, 0); d.controlType = MappingData::Perform; d.perfControllerName = "Mod Wheel"; return d; }(),
          { "perfControllerName" } },
        { [this] { MappingData d = KeyMapping (knob, 0); d.controlType = MappingData::Param; return d; }(), {} },
    };

    for (const auto& [data, own] : rows)
    {
        SCOPED_TRACE (data.controlType);
        juce::ValueTree tree ("c_0");
        TessaryMapping (core, data).WriteToValueTree (tree);

        // The arrays are compared element by element, so a changed order fails as well as a
        // missing or additional property.
        juce::StringArray expected { "controlName", "controller_min", "controller_max", "controlType", "curve", "isGlobal" };
        expected.addArray (own);
        EXPECT_EQ (PropertyNames (tree), expected);
        // A stored tree keeps the type of every value, so a number written as text would come back
        // as text.
        EXPECT_TRUE (tree.getProperty ("controller_min").isDouble());
        EXPECT_TRUE (tree.getProperty ("controlType").isInt());
        EXPECT_TRUE (tree.getProperty ("isGlobal").isBool());
    }

    juce::ValueTree midi ("c_0");
    // Channel 3 gives the status byte 0xb2, which is 0xb0 plus 3 - 1, followed by controller 7 and
    // value 99. The message is stored whole, though channel and value do not matter when it is
    // matched.
    TessaryMapping (core, MidiMapping (knob, CC (7, 99, 3))).WriteToValueTree (midi);
    const auto* data = midi.getProperty ("data").getBinaryData();
    // The pointer is null when the property is not binary data, so this must stop the test before
    // the comparison reads through it.
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (*data, Bytes ({ 0xb2, 7, 99 }));
}

TEST_F (MappingTreeTest, WhatIsWrittenReadsBackThroughTheStream)
{
    // No helper builds these two kinds, so both start as a key mapping with key code 0 and have
    // their kind changed.
    MappingData perform = KeyMapping (knob, 0);
    perform.controlType = MappingData::Perform;
    perform.perfControllerName = "Breath";
    perform.isGlobal = false;
    MappingData param = KeyMapping (knob, 0, 0.25, 0.5);
    param.controlType = MappingData::Param;

    // The values include a range running down from 1 to 0, one starting at -0.5 and a negative
    // curve. All are within the domain and must come back unchanged.
    for (const auto& data : { MidiMapping (knob, CC (7, 0), 0.2, 0.8, 0.5, false), MidiMapping (knob, MMC (2), 1.0, 0.0, -0.25),
                              MidiMapping (knob, juce::MidiMessage::channelPressureChange (2, 40)),
                              MidiMapping (knob, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), -0.5, 1.0),
                              KeyMapping (knob, 'Q', 0.1, 0.9), perform, param })
    {
        SCOPED_TRACE (TessaryMapping (core, data).GetMappingText());
        juce::ValueTree tree ("c_4");
        TessaryMapping (core, data).WriteToValueTree (tree);
        // The tree goes through its byte form, as in a file, so the types of the values have to
        // survive as well as the values.
        juce::MemoryOutputStream out;
        tree.writeToStream (out);

        const auto read = juce::ValueTree::readFromData (out.getData(), out.getDataSize());
        EXPECT_EQ (TessaryMapping (core, read).Data, data);
    }
}

// The reader repairs a bad range or curve and keeps the mapping's input. A bad kind, message or
// key code is refused instead, which leaves the control but no usable input.
TEST_F (MappingTreeTest, TheReaderCorrectsOrRefusesWhatLiesOutsideItsDomainWithOneLogLine)
{
    const ScopedShellLog shellLog;
    // NaN and infinity are doubles by type, so a check of the type alone would let them through.
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Row
    {
        const char* what;
        // What the tree holds. The remaining fields are what the mapping must look like after
        // reading.
        juce::NamedValueSet properties;
        double minimum, maximum, curve;
        int type;
        // False for refused MIDI data, and also for data that is simply absent.
        bool hasMessage;
        // Absent values take their defaults silently; a line is due when something present was
        // changed or refused.
        bool logged;
    };

    // A complete controller message: channel 1, controller 7, value 0. Rows about other properties
    // use it, so that the message gives no cause for a correction.
    const auto cc7 = juce::var (Bytes ({ 0xb0, 7, 0 }));
    // A range of 1.5 to 3 loses both ends and becomes 0 to 1. Curves of 2.5 and -7 become 1 and
    // -1, while an infinite one becomes 0. A bad kind reads as 0 with no message even if the data
    // is good, but bad data leaves the kind at 1. The system exclusive message of 100000 bytes has
    // a correct start and end and is still refused.
    const std::vector<Row> rows {
        { "a range above 1 goes back to the defaults",
          { { "controlName", "Knob" }, { "controller_min", 1.5 }, { "controller_max", 3.0 }, { "controlType", 1 }, { "data", cc7 } },
          0.0, 1.0, 0.0, 1, true, true },
        { "a range below 0 is kept",
          { { "controlName", "Knob" }, { "controller_min", -0.5 }, { "controller_max", 0.5 }, { "controlType", 1 }, { "data", cc7 } },
          -0.5, 0.5, 0.0, 1, true, false },
        { "missing values take their defaults",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", cc7 } },
          0.0, 1.0, 0.0, 1, true, false },
        { "a range end that is no number takes its default",
          { { "controlName", "Knob" }, { "controller_min", nan }, { "controller_max", "high" }, { "controlType", 1 }, { "data", cc7 } },
          0.0, 1.0, 0.0, 1, true, true },
        { "a steep curve is clamped",
          { { "controlName", "Knob" }, { "curve", 2.5 }, { "controlType", 1 }, { "data", cc7 } },
          0.0, 1.0, 1.0, 1, true, true },
        { "a steep negative curve is clamped",
          { { "controlName", "Knob" }, { "curve", -7 }, { "controlType", 1 }, { "data", cc7 } },
          0.0, 1.0, -1.0, 1, true, true },
        { "a curve that is no number is flat",
          { { "controlName", "Knob" }, { "curve", std::numeric_limits<double>::infinity() }, { "controlType", 1 }, { "data", cc7 } },
          0.0, 1.0, 0.0, 1, true, true },
        { "an unknown kind is refused",
          { { "controlName", "Knob" }, { "controlType", 9 }, { "data", cc7 } }, 0.0, 1.0, 0.0, 0, false, true },
        { "a negative kind is refused",
          { { "controlName", "Knob" }, { "controlType", -1 } }, 0.0, 1.0, 0.0, 0, false, true },
        { "a kind that is no whole number is refused",
          { { "controlName", "Knob" }, { "controlType", 1.5 }, { "data", cc7 } }, 0.0, 1.0, 0.0, 0, false, true },
        { "a MIDI mapping without data has no message",
          { { "controlName", "Knob" }, { "controlType", 1 } }, 0.0, 1.0, 0.0, 1, false, false },
        { "data that is text is refused",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", "B0 07 00" } }, 0.0, 1.0, 0.0, 1, false, true },
        { "empty data is refused",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", juce::var (juce::MemoryBlock()) } }, 0.0, 1.0, 0.0, 1, false, true },
        { "a note cut short is refused",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", juce::var (Bytes ({ 0x90, 60 })) } }, 0.0, 1.0, 0.0, 1, false, true },
        { "a controller with a byte too many is refused",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", juce::var (Bytes ({ 0xb0, 7, 0, 0 })) } }, 0.0, 1.0, 0.0, 1, false, true },
        { "bytes without a status byte are refused",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", juce::var (Bytes ({ 0x3c, 0x40, 0x7f })) } }, 0.0, 1.0, 0.0, 1, false, true },
        { "a data byte above 127 is refused",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", juce::var (Bytes ({ 0xb0, 7, 0x80 })) } }, 0.0, 1.0, 0.0, 1, false, true },
        { "an unterminated system exclusive message is refused",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", juce::var (Bytes ({ 0xf0, 0x7f, 0x7f, 6, 2 })) } }, 0.0, 1.0, 0.0, 1, false, true },
        { "a lone end of exclusive is refused",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", juce::var (Bytes ({ 0xf7 })) } }, 0.0, 1.0, 0.0, 1, false, true },
        { "a huge system exclusive message is refused",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", [] { juce::MemoryBlock b (100000, true); b[0] = (char) 0xf0; b[99999] = (char) 0xf7; return juce::var (b); }() } },
          0.0, 1.0, 0.0, 1, false, true },
        { "a system exclusive message that is no MMC command is refused",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", juce::var (Bytes ({ 0xf0, 0x43, 0x10, 0x4c, 0, 0xf7 })) } }, 0.0, 1.0, 0.0, 1, false, true },
        { "an MMC command is taken",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", juce::var (Bytes ({ 0xf0, 0x7f, 0x7f, 6, 2, 0xf7 })) } }, 0.0, 1.0, 0.0, 1, true, false },
        { "a Start byte is taken",
          { { "controlName", "Knob" }, { "controlType", 1 }, { "data", juce::var (Bytes ({ 0xfa })) } }, 0.0, 1.0, 0.0, 1, true, false },
        { "a key code that is no number is refused",
          { { "controlName", "Knob" }, { "controlType", 2 }, { "keycode", "A" } }, 0.0, 1.0, 0.0, 2, false, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Captures the lines of this row alone.
        const LogCapture rowLog;
        // The name c_3 is repeated in the expected log line, which tells the user which entry of
        // the list was meant.
        juce::ValueTree tree ("c_3");
        for (const auto& property : row.properties)
            tree.setProperty (property.name, property.value, nullptr);

        const TessaryMapping mapping (core, tree);
        // Name and handle are right in every row: a refused kind or message does not detach the
        // mapping from its control.
        EXPECT_EQ (mapping.Data.controlName, "Knob");
        EXPECT_EQ (mapping.Data.controlHandle, knob.GetHandle());
        // Exact comparison of doubles works here, because a value is either passed through
        // unchanged or replaced by a constant.
        EXPECT_EQ (mapping.Data.controller_min, row.minimum);
        EXPECT_EQ (mapping.Data.controller_max, row.maximum);
        EXPECT_EQ (mapping.Data.curve, row.curve);
        EXPECT_EQ (mapping.Data.controlType, row.type);
        EXPECT_EQ (mapping.Data.message.has_value(), row.hasMessage);
        // No row sets isGlobal, so this checks that a mapping without it is global.
        EXPECT_TRUE (mapping.Data.isGlobal);
        // At most one line per mapping, however much was wrong: the row with NaN as one range end
        // and text as the other still gives a single line.
        EXPECT_EQ (CountLinesStartingWith (rowLog.Lines(), "MIDI mapping of \"Knob\" (c_3) corrected: "), row.logged ? 1 : 0)
            << rowLog.Lines().joinIntoString ("\n");
    }
}

TEST_F (MappingTreeTest, AMappingOfAControlThatIsNotOnThePanelReadsAsKindZero)
{
    juce::ValueTree tree ("c_0");
    TessaryMapping (core, MidiMapping (knob, CC (7, 0), 0.2, 0.8, 0.5, false)).WriteToValueTree (tree);
    // The rest of the tree stays valid, so the unknown name alone decides the result.
    tree.setProperty ("controlName", "Gone", nullptr);

    const TessaryMapping mapping (core, tree);
    // Apart from the name this is a default MappingData: the stored range, curve and message are
    // not carried over.
    MappingData expected;
    expected.controlName = "Gone";
    EXPECT_EQ (mapping.Data, expected);
    // The stored message would have fitted, but a mapping of kind 0 answers nothing.
    EXPECT_FALSE (mapping.MatchesMessage (CC (7, 0)));
}

// Matching compares the type of message and its number. Channel, velocity and controller value are
// left out, so one mapping serves every channel.
TEST_F (MappingTreeTest, AMappingAnswersItsNoteControllerCommandOrPressureOnAnyChannel)
{
    struct Row
    {
        juce::MidiMessage mapped, incoming;
        bool matches;
    };
    // The fixed velocity of 100 plays no part in matching.
    const auto noteOn = [] (int channel, int note) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); };
    // Note on and note off stand for the same key in both directions. For MMC the device byte may
    // differ, 0x01 against 0x7f, but the closing 0xf7 and the 0x7f after 0xf0 are required. Equal
    // numbers of different types do not match, such as controller 60 and note 60. Pitch wheel,
    // program change, polyphonic aftertouch, Start and Stop do not match even themselves.
    const std::vector<Row> rows {
        { noteOn (1, 60), juce::MidiMessage::noteOff (3, 60), true },
        { noteOn (1, 60), noteOn (16, 60), true },
        { noteOn (1, 60), noteOn (1, 61), false },
        { juce::MidiMessage::noteOff (1, 60), noteOn (2, 60), true },
        { CC (7, 0), CC (7, 127, 16), true },
        { CC (7, 0), CC (8, 0), false },
        { MMC (2), Message ({ 0xf0, 0x7f, 0x01, 0x06, 0x02, 0xf7 }), true },
        { MMC (2), MMC (1), false },
        { MMC (2), Message ({ 0xf0, 0x7f, 0x7f, 0x06, 0x02 }), false },
        { MMC (2), Message ({ 0xf0, 0x7e, 0x7f, 0x06, 0x02, 0xf7 }), false },
        { juce::MidiMessage::channelPressureChange (1, 10), juce::MidiMessage::channelPressureChange (9, 90), true },
        { CC (60, 0), noteOn (1, 60), false },
        { noteOn (1, 7), CC (7, 0), false },
        { juce::MidiMessage::pitchWheel (1, 8192), juce::MidiMessage::pitchWheel (1, 8192), false },
        { juce::MidiMessage::programChange (1, 3), juce::MidiMessage::programChange (1, 3), false },
        { juce::MidiMessage::aftertouchChange (1, 60, 10), juce::MidiMessage::aftertouchChange (1, 60, 10), false },
        { juce::MidiMessage::midiStart(), juce::MidiMessage::midiStart(), false },
        { juce::MidiMessage::midiStop(), juce::MidiMessage::midiStop(), false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mapped.getDescription() + " <- " + row.incoming.getDescription());
        EXPECT_EQ (TessaryMapping (core, MidiMapping (knob, row.mapped)).MatchesMessage (row.incoming), row.matches);
    }

    // A MIDI mapping can be without a message, for example after its data was refused, so matching
    // must not read the empty optional.
    MappingData withoutMessage = MidiMapping (knob, CC (7, 0));
    withoutMessage.message.reset();
    EXPECT_FALSE (TessaryMapping (core, withoutMessage).MatchesMessage (CC (7, 0)));
    // The kind decides, not the presence of a message: this key mapping carries a fitting
    // controller message and still does not answer it.
    MappingData key = KeyMapping (knob, 'A');
    key.message = CC (7, 0);
    EXPECT_FALSE (TessaryMapping (core, key).MatchesMessage (CC (7, 0)));
}

// The mapping text is put together from the kind and the short form of the number.
TEST_F (MappingTreeTest, TextsNameTheKindAndTheNumber)
{
    MappingData perform = KeyMapping (knob, 0);
    perform.controlType = MappingData::Perform;
    perform.perfControllerName = "Mod Wheel";

    struct Row
    {
        MappingData data;
        const char* kind;
        // The long form, from GetNumberText (false), which adds the name of a controller if it has
        // one.
        const char* number;
        // The short form, from GetNumberText (true).
        const char* numberOnly;
        const char* mapping;
    };
    // Controller 7 has a name and controller 3 has none, so the two forms differ for the first
    // only. MMC command 8 has no name, which leaves the mapping text ending in a space. Pressure
    // has no number, and its word is not repeated in the mapping text. A message of another type
    // falls back to its description.
    const std::vector<Row> rows {
        { MidiMapping (knob, CC (7, 0)), "MIDI CC", "7 (Volume (coarse))", "7", "MIDI CC 7" },
        { MidiMapping (knob, CC (3, 0)), "MIDI CC", "3", "3", "MIDI CC 3" },
        { MidiMapping (knob, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1)), "MIDI Note", "C4", "C4", "MIDI Note C4" },
        { MidiMapping (knob, juce::MidiMessage::noteOff (1, 61)), "MIDI Note", "C#4", "C#4", "MIDI Note C#4" },
        { MidiMapping (knob, MMC (2)), "MIDI MMC", "Play", "Play", "MIDI MMC Play" },
        { MidiMapping (knob, MMC (8)), "MIDI MMC", "", "", "MIDI MMC " },
        { MidiMapping (knob, juce::MidiMessage::channelPressureChange (1, 5)), "MIDI Pressure", "Pressure", "Pressure", "MIDI Pressure" },
        { MidiMapping (knob, juce::MidiMessage::programChange (1, 4)), "MIDI", "Program change 4 Channel 1",
          "Program change 4 Channel 1", "MIDI Program change 4 Channel 1" },
        { KeyMapping (knob, 'A'), "Keyboard", "A", "A", "Keyboard A" },
        { perform, "Perform", "Mod Wheel", "Mod Wheel", "Perform Mod Wheel" },
    };

    for (const auto& row : rows)
    {
        const TessaryMapping mapping (core, row.data);
        EXPECT_EQ (mapping.GetKindText(), row.kind);
        EXPECT_EQ (mapping.GetNumberText (false), row.number);
        EXPECT_EQ (mapping.GetNumberText (true), row.numberOnly);
        EXPECT_EQ (mapping.GetMappingText(), row.mapping);
    }
}

TEST (MMCCommandNames, NameTheEightCommandsAndNothingElse)
{
    // The named commands are 1 to 7 and 9. The gaps at 8 and 10 and the ends 0 and 127 give an
    // empty text, which the mapping texts then show as it is.
    const std::vector<std::pair<int, const char*>> rows {
        { 0, "" }, { 1, "Stop" }, { 2, "Play" }, { 3, "Deferred Play" }, { 4, "Fast Forward" }, { 5, "Rewind" },
        { 6, "Record Start" }, { 7, "Record Stop" }, { 8, "" }, { 9, "Pause" }, { 10, "" }, { 127, "" },
    };
    for (const auto& [command, name] : rows)
        EXPECT_EQ (ControlMappingManager::GetMMCCommandName (command), name) << command;
}

// The status byte fixes the length, and the data bytes after it must be below 128. This is the
// shape that stored data needs before it is taken as a message.
TEST (MappedMessageShape, AStoredMessageIsOneWholeMessageOfItsStatus)
{
    // 0xd3 takes one data byte, so 5 alone is whole and 5, 5 is too long; 0x90 takes two and 0xfa
    // none. System exclusive may have any length, even nothing between 0xf0 and 0xf7, but it must
    // be closed and may hold no status byte inside. Being well formed is not enough for a mapping:
    // the reader also refuses exclusive messages that are no MMC command.
    const std::vector<std::pair<juce::MemoryBlock, bool>> rows {
        { Bytes ({ 0x90, 60, 100 }), true },    { Bytes ({ 0x80, 60, 0 }), true },   { Bytes ({ 0xd3, 5 }), true },
        { Bytes ({ 0xc0, 5 }), true },          { Bytes ({ 0xe0, 0, 64 }), true },   { Bytes ({ 0xfa }), true },
        { Bytes ({ 0xf0, 0x7f, 0x7f, 6, 2, 0xf7 }), true },                          { Bytes ({ 0xf0, 0xf7 }), true },
        { Bytes ({ 0xf2, 1, 2 }), true },       { Bytes ({ 0xd3, 5, 5 }), false },   { Bytes ({ 0xc0 }), false },
        { Bytes ({ 0x90, 60 }), false },        { Bytes ({ 0x90, 60, 200 }), false }, { Bytes ({ 0x40 }), false },
        { Bytes ({ 0xf7 }), false },            { Bytes ({ 0xf0, 0x90, 0xf7 }), false }, { Bytes ({ 0xf0, 1, 2 }), false },
        { Bytes ({ 0xfa, 0 }), false },         { juce::MemoryBlock(), false },
    };
    // The empty block arrives with size 0 and no bytes to read, so the size has to be checked
    // before the status byte.
    for (const auto& [bytes, wellFormed] : rows)
        EXPECT_EQ (MappedMessage::IsWellFormed (bytes.getData(), bytes.getSize()), wellFormed)
            << juce::String::toHexString (bytes.getData(), (int) bytes.getSize());
}
