/*
 * Creates the sockets through the host, owns the socket and cable objects handed to the shell, and
 * counts the cables on each socket. Counts move only in JackConnected and JackDisconnected, and
 * the value texts are made from them when asked. The multi-jack has no count of its own: its text
 * adds up the sockets that carry its name.
 */
#include "PanelJacks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
    constexpr int audioOut = 0, audioIn = 1;
    struct JackPlace { PanelPlace place; int type; };
    const JackPlace plainPlaces[] {
        { { "output", "Output", "OutputJack", 804, 264, 36, 36 }, audioOut },
        { { "envelopeOut", "Envelope Out", "OutputJack", 760, 264, 36, 36 }, audioOut },
        { { "input", "Input", "OutputJack", 804, 214, 36, 36 }, audioIn },
    };
    const PanelPlace modulationPlace { "modulation", "Modulation", nullptr, 760, 214, 36, 36 };
    // A closed multi-jack starts with the ring of six sockets its platter shows.
    constexpr int firstSubJacks = 6;
}

void PanelJacks::Create (const char* layout)
{
    for (const auto& [place, type] : plainPlaces)
    {
        // Held by pointer so that the address given to the host, which findJack later compares,
        // stays the same when the vector grows.
        jacks.push_back (std::make_unique<Jack> (place));
        const int handle = host.CreateJack (jacks.back().get(), type);
        host.SetSkin (handle, place.skin);
        host.SetPosition (handle, place.x, place.y);
        host.SetSize (handle, place.width, place.height);
        host.AddControlToLayout (layout, handle, place.x, place.y);
    }

    modulation = std::make_unique<MultiJack> (*this, modulationPlace);
    modulationHandle = host.CreateMultiJack (modulation.get(), audioIn);
    host.SetPosition (modulationHandle, modulationPlace.x, modulationPlace.y);
    host.SetSize (modulationHandle, modulationPlace.width, modulationPlace.height);
    host.AddControlToLayout (layout, modulationHandle, modulationPlace.x, modulationPlace.y);
    // This has to follow the multi-jack's creation, because addSubJack attaches each socket to
    // modulationHandle.
    for (int i = 0; i < firstSubJacks; ++i)
        addSubJack();
}

int PanelJacks::addSubJack()
{
    // Sub-jacks share the multi-jack's name; the shell tells them apart by their place.
    jacks.push_back (std::make_unique<Jack> (modulationPlace));
    const int handle = host.CreateJack (jacks.back().get(), audioIn);
    host.SetSize (handle, modulationPlace.width, modulationPlace.height);
    host.AddJackToMultiJack (handle, modulationHandle);
    return handle;
}

PanelJacks::Jack* PanelJacks::findJack (ModuleControl* control) const noexcept
{
    // Only addresses are compared, so null or a control that is not one of these sockets gives
    // nullptr, which the callers ignore.
    for (const auto& jack : jacks)
        if (jack.get() == control)
            return jack.get();
    return nullptr;
}

ModuleControl* PanelJacks::CreateCable (int)
{
    cables.push_back (std::make_unique<Cable>());
    // The list keeps ownership; the pointer stays valid until DeleteCable receives it or this
    // object is destroyed.
    return cables.back().get();
}

void PanelJacks::DeleteCable (ModuleControl* cable)
{
    // A pointer not in the list removes nothing. Socket counts are left alone here;
    // JackDisconnected lowers them.
    cables.erase (std::remove_if (cables.begin(), cables.end(), [cable] (const auto& c) { return c.get() == cable; }),
                  cables.end());
}

void PanelJacks::JackConnected (ModuleControl* control, ModuleControl*)
{
    if (auto* jack = findJack (control))
        ++jack->cables;
}

void PanelJacks::JackDisconnected (ModuleControl* control, bool)
{
    // The check for a positive count keeps a disconnect without a matching connect from taking it
    // below zero.
    if (auto* jack = findJack (control); jack != nullptr && jack->cables > 0)
        --jack->cables;
}

int PanelJacks::cablesOnSubJacks() const noexcept
{
    int count = 0;
    // The plain sockets have other names and are skipped. Sub-jacks with 1, 0 and 2 cables give 3.
    for (const auto& jack : jacks)
        if (std::strcmp (jack->name, modulationPlace.name) == 0)
            count += jack->cables;
    return count;
}

const char* PanelJacks::CountText (int count, char (&buffer)[16]) noexcept
{
    // After " cables" and the terminator, 16 bytes leave room for eight digits; snprintf cuts
    // anything longer.
    if (count == 0)
        std::snprintf (buffer, sizeof (buffer), "no cable");
    else
        std::snprintf (buffer, sizeof (buffer), "%d %s", count, count == 1 ? "cable" : "cables");
    return buffer;
}
