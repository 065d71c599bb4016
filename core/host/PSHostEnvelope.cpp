// The host object's ADSR envelope operations: segments 0 attack, 1 decay, 2 sustain,
// 3 release. A module may call them from any thread; the envelope carries out each change
// on the message thread, in the order the calls came (PSGuiEnvelope::Apply).
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/PSCore.h"
#include "controls/PSGuiADSREnvelope.h"

using HostLookup::Find;

namespace
{
    using Adsr = PSGuiADSREnvelope;

    // Hands the change to the envelope the handle names; nothing for any other handle.
    void ChangeEnvelope (void* owner, int handle, std::function<void (PSGuiADSREnvelope&)> change)
    {
        // Apply hands back the base type, so the wrapper casts it down again. The cast holds
        // because Find only returned an envelope of the ADSR type. The change is moved into the
        // wrapper, which may run after this method has returned, so it must own what it uses and
        // not refer to the caller's locals.
        if (const auto found = Find<PSGuiADSREnvelope> (owner, handle); auto* envelope = found.get())
            envelope->Apply ([change = std::move (change)] (PSGuiEnvelope& e) { change (static_cast<PSGuiADSREnvelope&> (e)); });
    }

    // Turns the text into an id at the time of the call; null gives a default id and is never
    // handed to the string conversion.
    ResourceId EnvelopeSkinId (const char* text)
    {
        return text != nullptr ? ResourceId::FromText (juce::String::fromUTF8 (text)) : ResourceId();
    }
}

int PSHost::CreateADSREnvelope (ModuleControl* control)
{
    return AdoptControl (*new PSGuiADSREnvelope (static_cast<PSCore*> (Owner)), control);
}

// Like the other setters here, it captures by copy, so the two limits are still there when the
// change is carried out. Neither their order nor their values are checked at this point.
void PSHost::SetEnvelopeAttackRange (int handle, double minimum, double maximum)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetSegmentTimeRange (Adsr::Attack, minimum, maximum); });
}

void PSHost::SetEnvelopeDecayRange (int handle, double minimum, double maximum)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetSegmentTimeRange (Adsr::Decay, minimum, maximum); });
}

// Sustain is a level and not a length of time, so it has a range call of its own and does not go
// through SetSegmentTimeRange.
void PSHost::SetEnvelopeSustainRange (int handle, double minimum, double maximum)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetSustainRange (minimum, maximum); });
}

void PSHost::SetEnvelopeReleaseRange (int handle, double minimum, double maximum)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetSegmentTimeRange (Adsr::Release, minimum, maximum); });
}

void PSHost::SetEnvelopeAttack (int handle, double time)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetSegmentTime (Adsr::Attack, time); });
}

void PSHost::SetEnvelopeDecay (int handle, double time)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetSegmentTime (Adsr::Decay, time); });
}

// Sets a level, where the attack, decay and release setters set a time; it therefore names no
// segment.
void PSHost::SetEnvelopeSustain (int handle, double level)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetSustain (level); });
}

void PSHost::SetEnvelopeRelease (int handle, double time)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetSegmentTime (Adsr::Release, time); });
}

void PSHost::SetEnvelopeNodesVisible (int handle, bool visible)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetNodesVisible (visible); });
}

void PSHost::SetEnvelopeLineColor (int handle, int red, int green, int blue, int alpha)
{
    // Each part is cut to its low eight bits, so 256 becomes 0 and -1 becomes 255. The cast comes
    // before the shift because 255 shifted left by 24 does not fit in a signed int. Red 255, green
    // 128, blue 0 and alpha 255 give 0xffff8000.
    const auto argb = ((juce::uint32) (alpha & 0xff) << 24) | ((juce::uint32) (red & 0xff) << 16)
                    | ((juce::uint32) (green & 0xff) << 8) | (juce::uint32) (blue & 0xff);
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetLineColor (argb); });
}

void PSHost::SetEnvelopeNodeSkin (int handle, const char* resourceId)
{
    // The id is made before the change is handed over, and the lambda keeps the id and not the
    // pointer: the module's text need not outlive this call. Capturing resourceId itself would
    // leave a late change reading text that may be gone.
    const auto id = EnvelopeSkinId (resourceId);
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetNodeSkin (id); });
}

void PSHost::SetEnvelopeLineThickness (int handle, float thickness)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetLineThickness (thickness); });
}

void PSHost::SetEnvelopeAttackSkew (int handle, double x)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetTimeSkew (Adsr::Attack, x); });
}

void PSHost::SetEnvelopeDecaySkew (int handle, double x)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetTimeSkew (Adsr::Decay, x); });
}

// Goes to the level's own skew call for the same reason as the range: sustain has no time to skew.
void PSHost::SetEnvelopeSustainSkew (int handle, double x)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetSustainLevelSkew (x); });
}

void PSHost::SetEnvelopeReleaseSkew (int handle, double x)
{
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetTimeSkew (Adsr::Release, x); });
}

void PSHost::SetEnvelopeProgress (int handle, bool visible, int segment, double fraction)
{
    // The module moves the marker as it renders: from there it reaches the display without
    // a heap call, only the newest position waiting.
    if (! HostLookup::OnMessageThread())
    {
        // Leaves out ChangeEnvelope on purpose, since building its std::function may take memory
        // from the heap.
        if (const auto found = Find<Adsr> (Owner, handle); auto* envelope = found.get())
            envelope->PostProgress (visible, segment, fraction);
        // Returns even when no envelope was found, so a call from another thread never falls
        // through to the path below.
        return;
    }
    // On the message thread the marker takes the same path as the other changes and keeps its
    // place among them.
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetProgress (visible, segment, fraction, false); });
}

// Resolves the text before handing the change over, as SetEnvelopeNodeSkin does and for the same
// reason.
void PSHost::SetEnvelopeMarkerSkin (int handle, const char* resourceId)
{
    const auto id = EnvelopeSkinId (resourceId);
    ChangeEnvelope (Owner, handle, [=] (Adsr& e) { e.SetMarkerSkin (id); });
}
