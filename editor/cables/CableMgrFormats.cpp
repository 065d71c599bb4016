// The cable layer's reader and writer of the preset's cables and of the editor state.
// A stored cable that cannot be made again costs one log line and is skipped.
#include "editor/cables/CableMgr.h"
#include "controls/PSJack.h"
#include "controls/PSMultiJack.h"
#include "core/PSCore.h"
#include "core/logging/Log.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableFormats.h"
#include "editor/cables/JackNames.h"

namespace
{
    // Writes the ARGB value as bare hex digits: the default colour becomes "fff0eb26", which
    // LoadStateFromValueTree reads back with getHexValue32.
    juce::String HexOf (juce::Colour colour)
    {
        return juce::String::toHexString ((int) colour.getARGB());
    }

    // The jack one end of a stored cable names; null, with the reason in why, when there is
    // none. A sub-jack index beyond what a multi-jack may hold names nothing.
    PSJack* StoredJack (PSCore& core, const juce::String& name, int index, juce::String& why)
    {
        if (index == CableFormats::PlainJackIndex)
        {
            auto* jack = JackNames::Resolve (core, { name, index });
            if (jack == nullptr)
                why = "could not find jack " + name;
            return jack;
        }

        auto* multiJack = JackNames::FindMultiJack (core, name);
        if (multiJack == nullptr)
        {
            why = "could not find multijack " + name;
            return nullptr;
        }
        // Checked before the multi-jack is asked to grow, so a damaged preset cannot demand an
        // absurd number of sub-jacks.
        if (! CableFormats::IsStorableIndex (index))
        {
            why = "jack index " + juce::String (index) + " out of range on multijack " + name;
            return nullptr;
        }
        // With 4 sub-jacks, index 3 asks for 4 and index 5 asks for 6, while index 2 is taken as
        // it is.
        if (index + 1 >= multiJack->GetNumJacks())
            multiJack->EnsureNumJacks (index + 1);
        return multiJack->GetJack (index);
    }
}

void CableMgr::SaveCablesToValueTree (juce::ValueTree& tree)
{
    for (int i = 0; i < cables.size(); ++i)
    {
        auto* cable = cables.getUnchecked (i);
        auto* startJack = cable->GetStartJack();
        auto* endJack = cable->GetEndJack();
        // A cable with a loose end is left out, but entries are named by position in the list: if
        // the second of three is loose, the names carry 0 and 2. The reader goes by child order,
        // so such gaps do no harm.
        if (startJack == nullptr || endJack == nullptr)
            continue;

        const auto first = JackNames::NameOf (*startJack);
        const auto second = JackNames::NameOf (*endJack);
        juce::ValueTree entry (juce::String::formatted (CableFormats::EntryPattern, i));
        entry.setProperty (CableFormats::Jack1Name, first.name, nullptr);
        entry.setProperty (CableFormats::Jack1Index, first.index, nullptr);
        entry.setProperty (CableFormats::Jack2Name, second.name, nullptr);
        entry.setProperty (CableFormats::Jack2Index, second.index, nullptr);
        entry.setProperty (CableFormats::Colour, HexOf (cable->GetColor()), nullptr);
        tree.appendChild (entry, nullptr);
    }
}

// Adds to the cables that exist and removes none. A jack that already has a cable makes its entry
// fail, so the caller has to clear the old cables first if the preset is to replace them.
void CableMgr::LoadCablesFromValueTree (const juce::ValueTree& tree)
{
    const int count = tree.getNumChildren();
    if (count > CableFormats::MaxStoredCables)
        LogText ("The preset names " + juce::String (count) + " cables; only the first "
                 + juce::String (CableFormats::MaxStoredCables) + " are read.");

    for (int i = 0; i < juce::jmin (count, CableFormats::MaxStoredCables); ++i)
    {
        const auto stored = CableFormats::ReadEntry (tree.getChild (i));
        const auto& name1 = stored.name1;
        const auto& name2 = stored.name2;
        // Picked anew for each entry without a stored colour, so such cables may differ when
        // random colours are on.
        const auto colour = stored.hasColour ? juce::Colour (stored.argb) : GetNewCableColor();

        juce::String why;
        auto* jack1 = StoredJack (core, name1, stored.index1, why);
        // The second end is looked up after the first is found, so the logged reason belongs to
        // the end that failed first.
        auto* jack2 = jack1 != nullptr ? StoredJack (core, name2, stored.index2, why) : nullptr;
        if (jack1 == nullptr || jack2 == nullptr)
        {
            LogText ("Failed to connect cable (" + name1 + ") to (" + name2 + "): " + why + ".");
            continue;
        }
        // A jack holds one cable. When two entries name the same jack, the earlier one wins and
        // the later one is logged and skipped.
        if (jack1->GetCable() != nullptr || jack2->GetCable() != nullptr)
        {
            LogText ("Jacks already have a cable.");
            continue;
        }
        if (jack1->GetJackType() != jack2->GetMatchingType())
        {
            LogText ("Jacks input/outputs don't match!");
            continue;
        }
        // Loading records no undo step. The colour is set afterwards because ConnectCable may
        // return null for a pair it cannot join.
        if (auto* cable = ConnectCable (jack1->GetHandle(), jack2->GetHandle(), false, nullptr))
            cable->SetColor (colour);
    }
}

void CableMgr::SaveStateToValueTree (juce::ValueTree& state)
{
    juce::ValueTree tree (CableFormats::StateType);
    // A ValueTree is a shared reference, so the properties set after appending still end up in the
    // caller's state.
    state.appendChild (tree, nullptr);
    tree.setProperty (CableFormats::TransparencyLevel, (double) transparency, nullptr);
    tree.setProperty (CableFormats::RandomCableColor, randomColor, nullptr);
    tree.setProperty (CableFormats::CableColor, HexOf (cableColor), nullptr);
    tree.setProperty (CableFormats::ShowCables, showCables, nullptr);
}

void CableMgr::LoadStateFromValueTree (const juce::ValueTree& state)
{
    const auto tree = state.getChildWithName (CableFormats::StateType);
    if (! tree.isValid())
        return;

    const double level = tree.getProperty (CableFormats::TransparencyLevel, (double) transparency);
    // NaN would slip through jlimit, since its comparisons are all false, so a value that is not
    // finite keeps the current level. A finite 1.7 becomes 1.0.
    transparency = (float) juce::jlimit (0.0, 1.0, std::isfinite (level) ? level : (double) transparency);
    randomColor = tree.getProperty (CableFormats::RandomCableColor, randomColor);
    // Unlike the other settings, a missing colour returns to the default rather than keeping the
    // current one.
    cableColor = tree.hasProperty (CableFormats::CableColor)
                     ? juce::Colour ((juce::uint32) tree[CableFormats::CableColor].toString().getHexValue32())
                     : juce::Colour (0xfff0eb26);
    showCables = tree.getProperty (CableFormats::ShowCables, showCables);
    repaint();
}
