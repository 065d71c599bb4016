// The host object's operations on sounds and sound views.
// No sound control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

int PSHost::CreateSound (ModuleControl*)                                        { return 0; }
bool PSHost::LoadSoundFromMemory (int, const void*, int)                        { return false; }
bool PSHost::LoadSoundFromFile (int, const char*)                               { return false; }
bool PSHost::LoadSoundFromResource (int, const char*)                           { return false; }
bool PSHost::LoadSoundFromBuffer (int, const float*, const float*, int, int)    { return false; }
const char* PSHost::GetSoundMetadata (int, const char*)                         { return nullptr; }
int PSHost::ReadSoundSamples (int, int, float*, float*)                         { return 0; }
int PSHost::GetSoundLength (int)                                                { return 0; }
double PSHost::GetSoundSampleRate (int)                                         { return 0.0; }
void PSHost::SetSoundResampling (int, bool)                                     {}
bool PSHost::IsSoundStereo (int)                                                { return false; }
int PSHost::GetSoundPosition (int)                                              { return 0; }
bool PSHost::SetSoundPosition (int, int)                                        { return false; }
bool PSHost::IsSoundLooping (int)                                               { return false; }
void PSHost::SetSoundLooping (int, bool)                                        {}
bool PSHost::IsSoundPlaying (int)                                               { return false; }
void PSHost::PlaySound (int, bool)                                              {}
void PSHost::StopSound (int)                                                    {}
void PSHost::SetSoundTargetSampleRate (int, double)                             {}

int PSHost::CreateSoundView (ModuleControl*, bool, int)                         { return 0; }
void PSHost::SetSoundViewColors (int, int, int, int, int, int, int, int, int, int, int, int, int) {}
void PSHost::SetSoundViewPlayedColor (int, int, int, int, int)                  {}
void PSHost::SetSoundViewWaveformColor (int, int, int, int, int)                {}
void PSHost::SetSoundViewBackgroundColor (int, int, int, int, int)              {}
void PSHost::SetSoundViewColor4 (int, int, int, int, int)                       {}
