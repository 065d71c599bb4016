// The host object's ADSR envelope operations.
// No envelope control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

int PSHost::CreateADSREnvelope (ModuleControl*)                 { return 0; }
void PSHost::SetEnvelopeAttackRange (int, double, double)       {}
void PSHost::SetEnvelopeDecayRange (int, double, double)        {}
void PSHost::SetEnvelopeSustainRange (int, double, double)      {}
void PSHost::SetEnvelopeReleaseRange (int, double, double)      {}
void PSHost::SetEnvelopeAttack (int, double)                    {}
void PSHost::SetEnvelopeDecay (int, double)                     {}
void PSHost::SetEnvelopeSustain (int, double)                   {}
void PSHost::SetEnvelopeRelease (int, double)                   {}
void PSHost::SetEnvelopeNodesVisible (int, bool)                {}
void PSHost::SetEnvelopeLineColor (int, int, int, int, int)     {}
void PSHost::SetEnvelopeNodeSkin (int, const char*)             {}
void PSHost::SetEnvelopeLineThickness (int, float)              {}
void PSHost::SetEnvelopeAttackSkew (int, double)                {}
void PSHost::SetEnvelopeDecaySkew (int, double)                 {}
void PSHost::SetEnvelopeSustainSkew (int, double)               {}
void PSHost::SetEnvelopeReleaseSkew (int, double)               {}
void PSHost::SetEnvelopeProgress (int, bool, int, double)       {}
void PSHost::SetEnvelopeMarkerSkin (int, const char*)           {}
