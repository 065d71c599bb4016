/*
 * Keeps the list of MPE links and feeds expression values through it to the linked controls. Store
 * and the removal methods change the list under AssignmentLock and give the control its own copy
 * of the link, or take it away; the module and the editor window are then told. ApplyMPEValue
 * walks the same list under the same lock, so a link cannot vanish while a value is being applied.
 * The pitch bend range and its on/off state are held beside the list, travel through undo as one
 * number with 0 for off, and are saved and loaded together with the links.
 */
#include "midi/mpe/MPEManager.h"
#include <algorithm>
#include <cmath>
#include "midi/mpe/MPEStateTree.h"
#include "controls/undo/MPEPitchUndo.h"
#include "controls/undo/MPEUndo.h"
#include "controls/PSComponent.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "core/PSPrefs.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

namespace
{
    // Dimension 3 of ApplyMPEValue: the channel's value of every link returns to 0.
    constexpr int ResetChannel = 3;
    constexpr int HighlightBoxSize = 25;

    // Forwards puts relative links before absolute ones.
    int CompareModes (const MPEAssignment& a, const MPEAssignment& b, bool forwards)
    {
        if (a.absolute == b.absolute)
            return 0;
        // Equal modes returned above, so a smaller flag means that a is relative and b absolute.
        // The result is negative when a belongs first, as the sort expects.
        return (a.absolute < b.absolute) == forwards ? -1 : 1;
    }

    // Forwards puts the larger value first.
    int CompareDescending (double a, double b, bool forwards)
    {
        if (a == b)
            return 0;
        // With 0.8 against 0.3, forwards gives true == true and so -1, placing 0.8 first;
        // backwards gives 1 and places it last.
        return (a > b) == forwards ? -1 : 1;
    }

    juce::String DisplayNameOf (const MPEAssignment& assignment)
    {
        // The control may be gone while its link is still listed, in which case the name stored in
        // the link stands in.
        auto* control = assignment.control.get();
        return control != nullptr ? control->GetDisplayName() : assignment.controlName;
    }
}

MPEManager::MPEManager (PSCore& owner) : core (owner) {}

MPEManager::~MPEManager() = default;

//==============================================================================
int MPEManager::GetNumAssignments() const
{
    const juce::ScopedLock sl (AssignmentLock);
    return (int) assignments.size();
}

bool MPEManager::GetAssignmentAt (int index, MPEAssignment& out) const
{
    const juce::ScopedLock sl (AssignmentLock);
    if (! juce::isPositiveAndBelow (index, (int) assignments.size()))
        return false;
    // The caller gets a copy, which stays usable after the lock is released and the list changes.
    out = assignments[(size_t) index];
    return true;
}

bool MPEManager::FindAssignment (const PSComponent* control, MPEAssignment& out) const
{
    const juce::ScopedLock sl (AssignmentLock);
    const int index = IndexOf (control);
    if (index < 0)
        return false;
    out = assignments[(size_t) index];
    return true;
}

int MPEManager::IndexOf (const PSComponent* control) const
{
    // Without this test a null argument would match the first link whose control has been
    // destroyed, as its weak reference also gives null. This method takes no lock itself; its
    // callers hold AssignmentLock, because the index is good only until the list changes.
    if (control == nullptr)
        return -1;
    for (size_t i = 0; i < assignments.size(); ++i)
        if (assignments[i].control.get() == control)
            return (int) i;
    return -1;
}

//==============================================================================
void MPEManager::AssignControl (PSComponent& control, int dimension, int polarity, int absolute)
{
    // Range, amount and curve keep the record's defaults, so assigning a control that is already
    // linked also resets those three.
    MPEAssignment assignment;
    assignment.dimension = dimension;
    assignment.polarity = polarity;
    assignment.absolute = absolute;
    Store (control, assignment, true);
}

void MPEManager::SetAssignment (PSComponent& control, const MPEAssignment& assignment, bool withUndo)
{
    Store (control, assignment, withUndo);
}

void MPEManager::Store (PSComponent& control, MPEAssignment assignment, bool withUndo)
{
    // The identity fields are taken from the control whatever the caller passed in. This comes
    // before MakeValid, whose log line uses the name. A refused record returns before the undo
    // history, the list or the control is touched.
    assignment.handle = control.GetHandle();
    assignment.controlName = control.GetName();
    assignment.control = &control;
    if (! assignment.MakeValid ({}))
        return;

    auto* undoManager = withUndo ? GetUndoManager() : nullptr;
    bool appended = false;
    {
        const juce::ScopedLock sl (AssignmentLock);
        const int index = IndexOf (&control);
        if (index >= 0)
        {
            if (undoManager != nullptr)
            {
                undoManager->beginNewTransaction ("Change MPE");
                // The old link has to be handed to the undo step here, before the line below
                // overwrites it.
                undoManager->perform (new MPEUndo (core, assignments[(size_t) index], assignment));
            }
            assignments[(size_t) index] = assignment;
        }
        else
        {
            assignments.push_back (assignment);
            appended = true;
            if (undoManager != nullptr)
            {
                undoManager->beginNewTransaction ("Add MPE");
                undoManager->perform (new MPEUndo (core, MPEUndo::Add, assignment));
            }
        }
        // Done under the lock, so that the list and the control's copy change together for other
        // code that takes it.
        control.SetMPEAssignment (&assignment);
    }

    // Replacing a link leaves the set of linked controls as it was, so the module is told only
    // about an added one.
    if (appended)
        SendEvent (ModuleEvent::MPEAssignmentsChanged, 0.0);
    control.RepaintThreadSafe ({}, false);
    RefreshWindow();
}

void MPEManager::RemoveAssignment (PSComponent& control, bool withUndo)
{
    auto* undoManager = withUndo ? GetUndoManager() : nullptr;
    {
        const juce::ScopedLock sl (AssignmentLock);
        const int index = IndexOf (&control);
        if (index >= 0)
        {
            if (undoManager != nullptr)
            {
                undoManager->beginNewTransaction ("Remove MPE");
                // The undo step needs the link's values, so it is created before the entry is
                // erased.
                undoManager->perform (new MPEUndo (core, MPEUndo::Remove, assignments[(size_t) index]));
            }
            assignments.erase (assignments.begin() + index);
            control.SetMPEAssignment (nullptr);
            control.RepaintThreadSafe ({}, false);
        }
    }
    // Sent after the lock is released, and also when the control had no link to remove.
    SendEvent (ModuleEvent::MPEAssignmentsChanged, 0.0);
    RefreshWindow();
}

void MPEManager::RemoveAssignmentAt (int index, bool withUndo)
{
    auto* undoManager = withUndo ? GetUndoManager() : nullptr;
    {
        const juce::ScopedLock sl (AssignmentLock);
        if (juce::isPositiveAndBelow (index, (int) assignments.size()))
        {
            // A copy rather than a reference, since it must outlast changes to the list during
            // this removal.
            const auto assignment = assignments[(size_t) index];
            // No transaction is begun here: the step joins the one already open. ClearAll relies
            // on this to make many removals a single undo step.
            if (undoManager != nullptr)
                undoManager->perform (new MPEUndo (core, MPEUndo::Remove, assignment));
            // A link whose control no longer exists is still erased below; there is just nothing
            // to repaint or unlink.
            if (auto* control = assignment.control.get())
            {
                control->RepaintThreadSafe ({}, false);
                control->SetMPEAssignment (nullptr);
            }
            assignments.erase (assignments.begin() + index);
        }
    }
    SendEvent (ModuleEvent::MPEAssignmentsChanged, 0.0);
    RefreshWindow();
}

void MPEManager::ClearAll (bool withUndo)
{
    auto* undoManager = withUndo ? GetUndoManager() : nullptr;
    if (undoManager != nullptr)
        undoManager->beginNewTransaction ("Clear MPE");

    // Going from the end keeps the remaining indices right: with three links, 2, 1 and 0 are
    // removed. Counting upwards would skip entries, because each erase moves the later ones down.
    for (int i = GetNumAssignments(); --i >= 0;)
        RemoveAssignmentAt (i, withUndo);

    if (pitchBendRange != MPEStateTree::DefaultPitchBendRange || ! usesPitchBend)
    {
        // RecordPitchChange reads the current range and on/off state as the old values, so it must
        // run before the two assignments below.
        if (undoManager != nullptr)
            RecordPitchChange (*undoManager, MPEStateTree::DefaultPitchBendRange);
        usesPitchBend = true;
        pitchBendRange = MPEStateTree::DefaultPitchBendRange;
        SendEvent (ModuleEvent::MPEPitchBendRangeChanged, pitchBendRange);
    }
    RefreshWindow();
}

void MPEManager::ForgetControl (PSComponent& control)
{
    const juce::ScopedLock sl (AssignmentLock);
    // The match goes through the weak reference, so this has to be called while that reference
    // still resolves to the control. Nothing else happens here: no undo step, no event and no
    // change to the control.
    assignments.erase (std::remove_if (assignments.begin(), assignments.end(),
                                       [&] (const MPEAssignment& a) { return a.control.get() == &control; }),
                       assignments.end());
}

//==============================================================================
void MPEManager::SortAssignments (int columnId, bool forwards)
{
    const juce::ScopedLock sl (AssignmentLock);
    // The list itself is reordered, so the new order is also the one saved and the one indices
    // refer to. Stability keeps links that compare equal in their earlier order, which lets a sort
    // by one column refine a previous sort by another.
    std::stable_sort (assignments.begin(), assignments.end(), [&] (const MPEAssignment& a, const MPEAssignment& b)
    {
        return CompareAssignments (a, b, columnId, forwards) < 0;
    });
    RefreshWindow();
}

int MPEManager::CompareAssignments (const MPEAssignment& a, const MPEAssignment& b, int columnId, bool forwards)
{
    switch (columnId)
    {
        case 1:
            // The operands are swapped for forwards, so names then run from Z to A, and backwards
            // from A to Z. The dimension column below does the same.
            return forwards ? DisplayNameOf (b).compare (DisplayNameOf (a)) : DisplayNameOf (a).compare (DisplayNameOf (b));
        case 2:
        {
            const auto first = GetDimensionName (a.dimension, false), second = GetDimensionName (b.dimension, false);
            return forwards ? second.compare (first) : first.compare (second);
        }
        case 3:
            return CompareModes (a, b, forwards);
        case 4:
            // Forwards puts unipolar links first, backwards bipolar ones. Links of the same
            // polarity are equal, so that the sort keeps their order.
            if (a.absolute != b.absolute)
                return CompareModes (a, b, forwards);
            if (a.polarity == b.polarity)
                return 0;
            return (a.polarity == 1) == forwards ? 1 : -1;
        case 5:
            if (a.absolute != b.absolute)
                return CompareModes (a, b, forwards);
            // The modes are equal at this point, so testing a alone is enough. Absolute links are
            // ordered by their minimum and relative ones by their amount, values that would mean
            // nothing compared with each other.
            return a.absolute == 1 ? CompareDescending (a.min, b.min, forwards)
                                   : CompareDescending (a.amount, b.amount, forwards);
        case 6:
            // The direction is inverted, so forwards puts the smallest curve first, unlike the
            // value column above.
            return CompareDescending (a.curve, b.curve, ! forwards);
        default:
            return 0;
    }
}

//==============================================================================
void MPEManager::SetPitchBendRange (int range, bool withUndo, bool withTransactionName)
{
    // Limiting comes before the comparison, so a request beyond the highest range does nothing
    // when that range is already set and in use. The same range still goes on when pitch bend is
    // off, because setting a range also switches it on.
    range = juce::jlimit (MPEStateTree::LowestPitchBendRange, MPEStateTree::HighestPitchBendRange, range);
    if (range == pitchBendRange && usesPitchBend)
        return;

    if (auto* undoManager = withUndo ? GetUndoManager() : nullptr)
    {
        // A caller passing false for the name gets this step added to the transaction that is
        // already open.
        if (withTransactionName)
            undoManager->beginNewTransaction ("Set MPE Pitch Range");
        RecordPitchChange (*undoManager, range);
    }
    usesPitchBend = true;
    pitchBendRange = range;
    SendEvent (ModuleEvent::MPEPitchBendRangeChanged, pitchBendRange);
    RefreshWindow();
}

void MPEManager::SetUsesPitchBend (bool on, bool withUndo, bool withTransactionName)
{
    if (on == usesPitchBend)
        return;

    if (auto* undoManager = withUndo ? GetUndoManager() : nullptr)
    {
        if (withTransactionName)
            undoManager->beginNewTransaction ("Use MPE Pitch Range");
        // Switching off is recorded as a change to 0, and switching on as a change to the
        // remembered range. pitchBendRange itself is not altered here, so it survives a period of
        // being off.
        undoManager->perform (new MPEPitchUndo (core, GetPitchValue(), on ? pitchBendRange : 0));
    }
    usesPitchBend = on;
    SendEvent (ModuleEvent::MPEPitchBendRangeChanged, GetPitchValue());
    RefreshWindow();
}

void MPEManager::RecordPitchChange (juce::UndoManager& undoManager, int newRange)
{
    // One pitch value cannot say "off, with range r": a step that switches pitch bend on
    // comes first, so that undoing the range step before it leaves pitch bend off again.
    if (! usesPitchBend)
        undoManager.perform (new MPEPitchUndo (core, 0, newRange));
    if (pitchBendRange != newRange)
        undoManager.perform (new MPEPitchUndo (core, pitchBendRange, newRange));
}

void MPEManager::ApplyPitchValue (int pitchValue)
{
    // Zero means off and must be handled before the limiting below, which would turn it into an
    // ordinary range. The range is left alone so that it can be used again later. This method
    // records no undo step.
    if (pitchValue == 0)
    {
        if (! usesPitchBend)
            return;
        usesPitchBend = false;
        SendEvent (ModuleEvent::MPEPitchBendRangeChanged, 0.0);
        RefreshWindow();
        return;
    }

    if (pitchValue == pitchBendRange && usesPitchBend)
        return;
    usesPitchBend = true;
    pitchBendRange = juce::jlimit (MPEStateTree::LowestPitchBendRange, MPEStateTree::HighestPitchBendRange, pitchValue);
    SendEvent (ModuleEvent::MPEPitchBendRangeChanged, pitchBendRange);
    RefreshWindow();
}

//==============================================================================
void MPEManager::SetShowHighlight (bool on)
{
    if (on == showHighlight)
        return;
    showHighlight = on;
    if (auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr)
        panel->RepaintAllComponents();
}

void MPEManager::ApplyMPEValue (int dimension, int channel, double value, double bipolarValue, bool force)
{
    // Accepts 0 to 3: the three dimensions and the reset. Any other number is ignored.
    if (! juce::isPositiveAndNotGreaterThan (dimension, ResetChannel))
        return;

    // No hold on the controls is needed: a control's links leave the list under this lock
    // (ForgetControl) before its destruction clears what SetMPEValue reads, the link and the
    // module's object, both the control's own members.
    const juce::ScopedLock sl (AssignmentLock);
    for (const auto& assignment : assignments)
    {
        auto* control = assignment.control.get();
        if (control == nullptr)
            continue;

        // The reset comes before the dimension test because it applies to links of all dimensions.
        if (dimension == ResetChannel)
        {
            control->SetMPEValue (channel, 0.0, false, true);
            continue;
        }
        if (dimension != assignment.dimension)
            continue;

        // Bipolar links in relative mode take the bipolar form of the value.
        double x = assignment.polarity == 1 && assignment.absolute == 0 ? bipolarValue : value;
        // Only this link is skipped. A link that takes the other form of the value can still
        // receive it.
        if (std::isnan (x))
            continue;
        // A positive curve raises small values and a negative one lowers them. With curve 1 the
        // exponent is 1 / 2, so 0.25 becomes 0.5; with curve -1 it is 2, so 0.25 becomes 0.0625.
        // The power is taken of the absolute value and the sign put back afterwards, since a
        // negative base with a fractional exponent gives no number: -0.25 with curve 1 becomes
        // -0.5.
        if (assignment.curve != 0.0f && x != 0.0)
        {
            const double curve = assignment.curve;
            const double exponent = curve > 0.0 ? 1.0 / (curve + 1.0) : 1.0 - curve;
            x = std::copysign (std::pow (std::abs (x), exponent), x);
        }
        control->SetMPEValue (channel, x, force, false);
    }
}

//==============================================================================
void MPEManager::SendStateToModule()
{
    const auto* prefs = PSPrefs::GetInstance();
    // The mode counts as on only when MPE is both offered in the options and switched on.
    SendEvent (ModuleEvent::MPEModeChanged, prefs->Options.OfferMPE && prefs->bMPEMode ? 1.0 : 0.0);
    SendEvent (ModuleEvent::MPEPitchBendRangeChanged, GetPitchValue());
    SendEvent (ModuleEvent::MPEAssignmentsChanged, 0.0);
}

void MPEManager::PaintMPEOverlay (juce::Graphics& g, PSComponent& control)
{
    const auto* prefs = PSPrefs::GetInstance();
    auto* moduleControl = control.GetModuleControl();
    auto* component = control.GetComponent();
    if (! prefs->Options.OfferMPE || ! prefs->bMPEMode || ! showHighlight
        || moduleControl == nullptr || moduleControl->mpeAssignable == 0 || component == nullptr)
        return;

    const int width = component->getWidth(), height = component->getHeight();
    juce::String label;
    bool linked = false;
    {
        // FindAssignment takes the same lock again, which works because a JUCE critical section
        // may be re-entered by the thread holding it. Only the label is taken out of the block, so
        // the drawing below runs without the lock.
        const juce::ScopedLock sl (AssignmentLock);
        MPEAssignment assignment;
        linked = FindAssignment (&control, assignment);
        if (linked)
            label = GetDimensionName (assignment.dimension, false);
    }

    // The blue tint covers linked and unlinked controls alike and shows what can be assigned; the
    // yellow box below marks those that have a link.
    g.setColour (juce::Colour (0xff33559d).withAlpha (0.5f));
    g.fillRect (0, 0, width, height);
    if (! linked)
        return;

    // A square box centred on the control, at most 25 or 26 pixels wide.
    juce::Rectangle<int> box (1, 1, juce::jmax (width - 2, 0), juce::jmax (height - 2, 0));
    // The longer side is trimmed equally at both ends. A control of 60 by 40 starts with a box of
    // 58 by 38 at 1, 1; d is 10, giving 38 by 38 at 11, 1. That is wider than 25, so it is reduced
    // by 6 on each side to 26 by 26 at 17, 7.
    if (box.getWidth() > box.getHeight())
    {
        const int d = (box.getWidth() - box.getHeight()) / 2;
        box = box.withX (box.getX() + d).withWidth (box.getWidth() - 2 * d);
    }
    else
    {
        const int d = (box.getHeight() - box.getWidth()) / 2;
        box = box.withY (box.getY() + d).withHeight (box.getHeight() - 2 * d);
    }
    if (box.getWidth() > HighlightBoxSize)
        box = box.reduced ((box.getWidth() - HighlightBoxSize) / 2);

    g.setColour (juce::Colour (0xffffe600));
    g.fillRect (box);
    g.setColour (juce::Colour (0xff000000));
    g.drawRect (box, 1);
    g.drawFittedText (label, box, juce::Justification::centred, 3);
}

juce::String MPEManager::GetDimensionName (int dimension, bool withRole)
{
    switch (dimension)
    {
        case MPEAssignment::PitchX:    return withRole ? "X (Pitch)" : "X";
        case MPEAssignment::TimbreY:   return withRole ? "Y (Timbre)" : "Y";
        case MPEAssignment::PressureZ: return withRole ? "Z (Pressure)" : "Z";
        default:                       return {};
    }
}

//==============================================================================
void MPEManager::SaveToValueTree (juce::ValueTree& tree)
{
    const juce::ScopedLock sl (AssignmentLock);
    MPEStateTree::WritePitchSettings (tree, pitchBendRange, usesPitchBend);
    juce::ValueTree controls (MPEStateTree::ControlsType);
    // The child can be attached while still empty, because a ValueTree is a handle to shared data:
    // links appended to controls afterwards show up in tree too.
    tree.appendChild (controls, nullptr);

    for (size_t i = 0; i < assignments.size(); ++i)
    {
        const auto& assignment = assignments[i];
        auto* control = assignment.control.get();
        // A living control's present name is preferred over the one kept in the link, as loading
        // finds controls by name.
        const auto name = control != nullptr ? control->GetName() : assignment.controlName;
        controls.appendChild (MPEStateTree::WriteLink (assignment, name, (int) i), nullptr);
    }
}

void MPEManager::LoadFromValueTree (const juce::ValueTree& tree)
{
    // The old links go first, without undo, so that controls not named in the new tree lose their
    // copies as well. It runs before the lock is taken and sends its own events.
    ClearAll (false);
    {
        const juce::ScopedLock sl (AssignmentLock);
        usesPitchBend = MPEStateTree::ReadUsesPitchBend (tree);
        pitchBendRange = MPEStateTree::ReadPitchBendRange (tree);

        auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr;
        for (const auto& child : tree.getChildWithName (MPEStateTree::ControlsType))
        {
            auto assignment = MPEStateTree::ReadLink (child);
            // Without a panel the links are dropped, but the pitch settings read above still
            // apply.
            if (! assignment.has_value() || panel == nullptr)
                continue;

            // By name; only a child without a name falls back to the handle.
            const bool byName = assignment->controlName.isNotEmpty();
            const auto found = byName ? panel->FindComponentByName (assignment->controlName)
                                      : panel->FindComponentByHandle (assignment->handle);
            auto* control = found.get();
            if (control == nullptr)
                continue;

            assignment->control = control;
            assignment->controlName = control->GetName();
            // Handles from the tree may differ from those in the current panel, so a control found
            // by name supplies its own.
            if (byName)
                assignment->handle = control->GetHandle();

            // One link per control: a later child for the same control replaces the earlier.
            if (const int index = IndexOf (control); index >= 0)
                assignments[(size_t) index] = *assignment;
            else
                assignments.push_back (*assignment);
            // The control gets the link as finally resolved, after its name, handle and reference
            // have been filled in.
            control->SetMPEAssignment (&*assignment);
        }
    }

    SendEvent (ModuleEvent::MPEPitchBendRangeChanged, GetPitchValue());
    SendEvent (ModuleEvent::MPEAssignmentsChanged, 0.0);
    RefreshWindow();
}

//==============================================================================
juce::UndoManager* MPEManager::GetUndoManager() const
{
    // Null without a GUI; callers then make their change without recording it.
    return core.Gui != nullptr ? &core.Gui->GetUndoManager() : nullptr;
}

void MPEManager::RefreshWindow()
{
    // The tab is refreshed only from the message thread. A call from another thread leaves it as
    // it is, without waiting or posting a message.
    if (core.Gui != nullptr && juce::MessageManager::existsAndIsCurrentThread())
        core.Gui->RefreshMPETab();
}

void MPEManager::SendEvent (int event, double value)
{
    if (core.Module != nullptr)
        core.Module->HandleEvent (nullptr, event, value, 0, 0, 0, nullptr);
}
