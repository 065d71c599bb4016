// The "mpe" child of a preset: written and read back, the older form that names controls
// by handle, and what the reader does with missing, duplicate and out-of-range content.
#include "midi/mpe/MPETestFixture.h"
#include "midi/mpe/MPEStateTree.h"
#include "support/TreeNames.h"

namespace
{
    // Builds one link the way the writer stores it, except that polarity and curve are left out
    // and so read as 0. Tests add or overwrite properties on the returned tree, for example a
    // second setProperty on paramType replaces the dimension given here.
    juce::ValueTree LinkChild (const juce::String& type, const juce::String& name, int dimension, double min = 0.0)
    {
        juce::ValueTree child (type);
        child.setProperty (MPEStateTree::ControlNameKey, name, nullptr);
        child.setProperty (MPEStateTree::ParamTypeKey, dimension, nullptr);
        // Despite its name the property holds the record's absolute flag: 1 is an absolute link,
        // as the round trip below shows for "cutoff".
        child.setProperty (MPEStateTree::RelativeModeKey, 1, nullptr);
        child.setProperty (MPEStateTree::MinKey, min, nullptr);
        child.setProperty (MPEStateTree::MaxKey, 1.0, nullptr);
        child.setProperty (MPEStateTree::AmountKey, 1.0, nullptr);
        return child;
    }

    // Wraps the links in a whole "mpe" tree. The range 48 with its use flag is valid and logs
    // nothing, so a test that compares the log sees just the lines its links cause.
    juce::ValueTree StateWith (std::initializer_list<juce::ValueTree> links)
    {
        juce::ValueTree mpe (MPEStateTree::Type);
        mpe.setProperty (MPEStateTree::PitchBendRangeKey, 48, nullptr);
        mpe.setProperty (MPEStateTree::UsesPitchBendKey, true, nullptr);
        juce::ValueTree controls (MPEStateTree::ControlsType);
        // The trees are appended themselves, not copied. A ValueTree can have one parent, so a
        // link passed here must not go into a second state.
        for (const auto& link : links)
            controls.appendChild (link, nullptr);
        mpe.appendChild (controls, nullptr);
        return mpe;
    }
}

class MPEStateTreeTest : public MPEFixture
{
protected:
    // SaveToValueTree fills a tree it is handed rather than making one, so the caller creates it
    // with the right type first.
    juce::ValueTree Saved()
    {
        juce::ValueTree mpe (MPEStateTree::Type);
        MPE().SaveToValueTree (mpe);
        return mpe;
    }
};

TEST_F (MPEStateTreeTest, WithoutLinksTheTreeHoldsThePitchSettingsAndAnEmptyControlsChild)
{
    MPE().SetPitchBendRange (24, false, false);
    MPE().SetUsesPitchBend (false, false, false);
    const auto mpe = Saved();

    EXPECT_EQ (PropertyNames (mpe), juce::StringArray ("pitchBendRange", "usesPitchBend"));
    // The types matter as well as the values: the in-memory tree holds an int and a bool, not
    // their text.
    EXPECT_TRUE (mpe["pitchBendRange"].isInt());
    EXPECT_TRUE (mpe["usesPitchBend"].isBool());
    ASSERT_EQ (mpe.getNumChildren(), 1);
    EXPECT_EQ (mpe.getChild (0).getType().toString(), "controls");
    EXPECT_EQ (mpe.getChild (0).getNumChildren(), 0);
    // The child is written even with nothing to list, and carries no properties such as a count.
    EXPECT_EQ (mpe.getChild (0).getNumProperties(), 0);

    MPE().ClearAll (false);
    MPE().LoadFromValueTree (mpe);
    EXPECT_EQ (MPE().GetNumAssignments(), 0);
    EXPECT_EQ (MPE().GetPitchBendRange(), 24);
    EXPECT_FALSE (MPE().UsesPitchBend());
}

TEST_F (MPEStateTreeTest, LinksRoundTripInOrderWithEverySetting)
{
    auto& a = Control ("cutoff");
    auto& b = Control ("resonance");
    auto& c = Control ("drive");
    // Fills a whole record and stores it. The values differ from link to link, so a field that was
    // swapped, dropped or taken from a neighbour would show in the comparison.
    const auto link = [&] (PSComponent& control, int dimension, int polarity, int absolute, double min, double max,
                           double amount, float curve)
    {
        MPEAssignment record;
        record.dimension = dimension;
        record.polarity = polarity;
        record.absolute = absolute;
        record.min = min;
        record.max = max;
        record.amount = amount;
        record.curve = curve;
        MPE().SetAssignment (control, record, false);
    };
    // The links are made in the order b, a, c while the controls were made as a, b, c. List order
    // can therefore be told apart from the order of the controls, both in the tree and after
    // reading.
    link (b, MPEAssignment::PressureZ, 1, 0, 0.0, 1.0, -0.75, 0.1f);
    link (a, MPEAssignment::PitchX, 0, 1, 0.25, 0.8, 1.0, -0.3f);
    // A third has no exact short form, so a curve that was rounded on the way would fail the exact
    // comparison below. Widening the float to a double and narrowing it again gives the same
    // float.
    link (c, MPEAssignment::TimbreY, 1, 1, 0.1, 0.2, 0.5, 1.0f / 3.0f);
    const auto written = Links();

    const auto mpe = Saved();
    const auto controls = mpe.getChildWithName ("controls");
    ASSERT_EQ (controls.getNumChildren(), 3);
    // The children are named by their position in the list, counting from 0.
    EXPECT_EQ (controls.getChild (0).getType().toString(), "c0");
    EXPECT_EQ (controls.getChild (2).getType().toString(), "c2");
    EXPECT_EQ (PropertyNames (controls.getChild (0)),
               juce::StringArray ({ "mpeControlName", "paramType", "polarity", "relativeMode", "min", "max", "amount", "curve" }));
    EXPECT_EQ (controls.getChild (1)["mpeControlName"].toString(), "cutoff");
    // "cutoff" was linked with absolute 1, and that number is stored unchanged under relativeMode.
    EXPECT_EQ ((int) controls.getChild (1)["relativeMode"], 1);
    EXPECT_TRUE (controls.getChild (0)["curve"].isDouble());

    MPE().ClearAll (false);
    // Drops what the setup and ClearAll may have sent, so that the list compared at the end holds
    // the events of the load alone.
    module.events.clear();
    MPE().LoadFromValueTree (mpe);
    const auto read = Links();
    ASSERT_EQ (read.size(), 3u);
    for (size_t i = 0; i < read.size(); ++i)
    {
        const auto& w = written[i];
        const auto& r = read[i];
        EXPECT_EQ (r.control.get(), w.control.get()) << i;
        EXPECT_EQ ((std::tuple { r.controlName, r.handle, r.dimension, r.polarity, r.absolute, r.min, r.max, r.amount, r.curve }),
                   (std::tuple { w.controlName, w.handle, w.dimension, w.polarity, w.absolute, w.min, w.max, w.amount, w.curve })) << i;
        // Besides the manager's list, the control has its own view of its link, and the load must
        // restore that too.
        ASSERT_NE (r.control->GetMPEAssignment(), nullptr);
        EXPECT_EQ (r.control->GetMPEAssignment()->curve, w.curve);
    }
    // The pitch value, then that the links changed; not the mode.
    EXPECT_EQ (module.events, (std::vector<EventModule::Event> { { ModuleEvent::MPEPitchBendRangeChanged, 48.0 },
                                                                 { ModuleEvent::MPEAssignmentsChanged, 0.0 } }));
}

// The control is renamed after it was linked. Since the reader looks controls up by name, writing
// the name from the time of linking would leave a link that can't be found again.
TEST_F (MPEStateTreeTest, TheWriterTakesTheControlsCurrentName)
{
    auto& control = Control ("old name");
    MPE().AssignControl (control, MPEAssignment::PitchX, 0, 0);
    control.SetName ("new name");
    EXPECT_EQ (Saved().getChildWithName ("controls").getChild (0)["mpeControlName"].toString(), "new name");
}

// Four children give two links. The unknown name is dropped although its handle fits "cutoff",
// handle 0 finds nothing, and the other two are linked in tree order. Had the first child fallen
// back on its handle, "cutoff" would stand at position 0 instead of "resonance".
TEST_F (MPEStateTreeTest, ControlsAreFoundByNameAndOnlyNamelessChildrenByHandle)
{
    auto& byName = Control ("cutoff");
    auto& byHandle = Control ("resonance");

    auto unknownName = LinkChild ("c0", "no such control", 1);
    unknownName.setProperty ("mpeControlID", byName.GetHandle(), nullptr);
    // An empty name counts as no name, which is what lets the handle be used.
    auto handleOnly = LinkChild ("c1", "", 2);
    handleOnly.setProperty ("mpeControlID", byHandle.GetHandle(), nullptr);
    auto handleZero = LinkChild ("c2", "", 0);
    handleZero.setProperty ("mpeControlID", 0, nullptr);
    const auto named = LinkChild ("c3", "cutoff", 0);

    MPE().LoadFromValueTree (StateWith ({ unknownName, handleOnly, handleZero, named }));
    const auto links = Links();
    ASSERT_EQ (links.size(), 2u);
    EXPECT_EQ (links[0].control.get(), &byHandle);
    // The record is completed from the control that was found: the child's own name was empty.
    EXPECT_EQ (links[0].controlName, "resonance");
    EXPECT_EQ (links[0].handle, byHandle.GetHandle());
    EXPECT_EQ (links[0].dimension, 2);
    EXPECT_EQ (links[1].control.get(), &byName);
}

// The order of the children decides, not the number in their type name, and a type that doesn't
// follow the "c" pattern is read like the others.
TEST_F (MPEStateTreeTest, ChildrenAreReadInTheirOrderWhateverTheirNames)
{
    Control ("first");
    Control ("second");
    MPE().LoadFromValueTree (StateWith ({ LinkChild ("c5", "second", 1), LinkChild ("whatever", "first", 2) }));
    EXPECT_EQ (LinkedNames(), (std::vector<juce::String> { "second", "first" }));
}

// The later child wins but takes over the earlier one's place: "cutoff" stays at position 0 before
// "other", now with dimension 2 and min 0.4.
TEST_F (MPEStateTreeTest, ASecondChildForTheSameControlReplacesTheFirst)
{
    auto& control = Control ("cutoff");
    Control ("other");
    MPE().LoadFromValueTree (StateWith ({ LinkChild ("c0", "cutoff", 0, 0.1), LinkChild ("c1", "other", 1),
                                          LinkChild ("c2", "cutoff", 2, 0.4) }));
    const auto links = Links();
    ASSERT_EQ (links.size(), 2u);
    EXPECT_EQ (links[0].controlName, "cutoff");
    EXPECT_EQ (links[0].dimension, 2);
    EXPECT_EQ (links[0].min, 0.4);
    // The control must see the replacing record too, not the first one with its 0.1.
    EXPECT_EQ (control.GetMPEAssignment()->min, 0.4);
}

// A child with nothing but a name still makes a link. Absent numbers become 0, even max and
// amount, and dimension 0 is a valid one, so the link isn't refused.
TEST_F (MPEStateTreeTest, MissingValuesReadAsZero)
{
    auto& control = Control ("cutoff");
    juce::ValueTree bare ("c0");
    bare.setProperty ("mpeControlName", "cutoff", nullptr);
    MPE().LoadFromValueTree (StateWith ({ bare }));
    ASSERT_EQ (Links().size(), 1u);
    const auto link = Links()[0];
    EXPECT_EQ ((std::tuple { link.dimension, link.polarity, link.absolute, link.min, link.max, link.amount, link.curve }),
               (std::tuple { 0, 0, 0, 0.0, 0.0, 0.0, 0.0f }));
    // The zero maximum is passed on to the module object as well.
    EXPECT_EQ (ModuleOf (control).mpeMaximum, 0.0);
}

// The stored range is kept within 2 to 96, and a missing one becomes 48. A missing use flag reads
// as false. The range is kept even when pitch bend is unused, but the module is then sent 0: a
// stored 24 with the flag off stays 24 and is sent as 0.0.
TEST_F (MPEStateTreeTest, PitchSettingsAreReadWithinTheirRange)
{
    struct Case
    {
        const char* what;
        juce::var range;          // void: no property
        juce::var uses;
        int expectedRange;
        bool expectedUse;
        double expectedEvent;
        const char* logLine;      // null: no line
    };
    // A missing range is logged only when pitch bend is in use. The log shows the number after its
    // conversion to int: 1e300 ends at the largest int, 2147483647, and is cut to 96, while "abc"
    // converts to 0 and is raised to 2.
    const Case cases[] = {
        { "as stored",           24,    true,  24, true,  24.0, nullptr },
        { "unused",              24,    false, 24, false, 0.0,  nullptr },
        { "no use flag",         24,    {},    24, false, 0.0,  nullptr },
        { "used without range",  {},    true,  48, true,  48.0, "MPE settings without a pitch-bend range: 48 used" },
        { "unused, no range",    {},    false, 48, false, 0.0,  nullptr },
        { "zero",                0,     true,  2,  true,  2.0,  "MPE pitch-bend range 0 out of range: 2 used" },
        { "too high",            200,   true,  96, true,  96.0, "MPE pitch-bend range 200 out of range: 96 used" },
        { "huge double",         1e300, true,  96, true,  96.0, "MPE pitch-bend range 2147483647 out of range: 96 used" },
        { "not a number",        "abc", true,  2,  true,  2.0,  "MPE pitch-bend range 0 out of range: 2 used" },
    };
    for (const auto& c : cases)
    {
        // This tree has no controls child at all, and the load still has to send its events.
        juce::ValueTree mpe (MPEStateTree::Type);
        if (! c.range.isVoid())
            mpe.setProperty (MPEStateTree::PitchBendRangeKey, c.range, nullptr);
        if (! c.uses.isVoid())
            mpe.setProperty (MPEStateTree::UsesPitchBendKey, c.uses, nullptr);

        // A capture for each case, so that its line count doesn't include the lines of the cases
        // before it.
        const LogCapture caseLog;
        module.events.clear();
        MPE().LoadFromValueTree (mpe);
        EXPECT_EQ (MPE().GetPitchBendRange(), c.expectedRange) << c.what;
        EXPECT_EQ (MPE().UsesPitchBend(), c.expectedUse) << c.what;
        ASSERT_GE (module.events.size(), 2u) << c.what;
        // Counted from the end: the last event is the one after the pitch value, and earlier ones
        // don't matter here.
        EXPECT_EQ (module.events[module.events.size() - 2], (EventModule::Event { ModuleEvent::MPEPitchBendRangeChanged, c.expectedEvent })) << c.what;

        const auto lines = caseLog.Lines();
        EXPECT_EQ (lines.size(), c.logLine != nullptr ? 1 : 0) << c.what << ": " << lines.joinIntoString (" | ");
        // The count above doesn't stop the test, so a case whose line is missing must not go on to
        // compare it.
        if (c.logLine != nullptr && ! lines.isEmpty())
        {
            EXPECT_EQ (lines[0], c.logLine) << c.what;
        }
    }
}

// A value out of range is mended and the link kept, but a dimension that doesn't exist refuses the
// link, as no substitute is chosen. Each of the three children gives one line, in tree order.
TEST_F (MPEStateTreeTest, LinksOutOfTheirDomainsAreRefusedOrMendedWithOneLogLine)
{
    auto& control = Control ("cutoff");
    Control ("other");
    auto wild = LinkChild ("c0", "cutoff", 1);
    wild.setProperty ("curve", 5.0, nullptr);
    wild.setProperty ("min", -0.5, nullptr);
    // Polarity 3 becomes 0 rather than the nearer 1, unlike min and curve, which stop at the limit
    // they passed.
    wild.setProperty ("polarity", 3, nullptr);
    auto noDimension = LinkChild ("c1", "other", 7);
    auto hugeDimension = LinkChild ("c2", "other", 0);
    // Overwrites the valid 0 with a number far below the int range. It is converted to the
    // smallest int, -2147483648, and must not wrap round to a dimension that exists.
    hugeDimension.setProperty ("paramType", -1e300, nullptr);

    const LogCapture caseLog;
    MPE().LoadFromValueTree (StateWith ({ wild, noDimension, hugeDimension }));
    ASSERT_EQ (Links().size(), 1u);
    EXPECT_EQ (Links()[0].curve, 1.0f);
    EXPECT_EQ (Links()[0].min, 0.0);
    EXPECT_EQ (Links()[0].polarity, 0);
    // The control gets the mended record, not the values as stored.
    EXPECT_EQ (control.GetMPEAssignment()->curve, 1.0f);

    // The three mended fields share one line, which names just what was changed and the value it
    // now has.
    EXPECT_EQ (caseLog.Lines(), juce::StringArray ({
        "MPE link of \"cutoff\" in a preset out of range, now polarity 0, min 0, curve 1",
        "MPE link of \"other\" in a preset refused: dimension 7 is none of X, Y, Z",
        "MPE link of \"other\" in a preset refused: dimension -2147483648 is none of X, Y, Z" }));
}
