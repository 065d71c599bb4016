// The host object's on-screen keyboard operations.
// No keyboard control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

int PSHost::CreateKeyboard (ModuleControl*, int)                                    { return 0; }
void PSHost::SetKeyboardColors (int, int, int, int, int, int, int, int, int, int, int) {}
void PSHost::SetKeyboardKeySizes (int, float, float, float)                         {}
void PSHost::SetKeyboardRange (int, int, int)                                       {}
void PSHost::SetKeyboardShowArrowButtons (int, bool)                                {}
void PSHost::SetKeyboardScrollButtonWidth (int, int)                                {}
void PSHost::SetKeyboardVelocity (int, float, bool)                                 {}
void PSHost::SetKeyboardMidiChannel (int, int)                                      {}
bool PSHost::IsKeyboardNoteOn (int, int, int)                                       { return false; }
void PSHost::KeyboardNoteOn (int, int, int, float)                                  {}
void PSHost::KeyboardNoteOff (int, int, int, float)                                 {}
void PSHost::KeyboardAllNotesOff (int, int)                                         {}
void PSHost::SetKeyboardNoteText (int, int, const char*)                            {}
void PSHost::RemoveKeyboardNoteText (int, int)                                      {}
void PSHost::ClearKeyboardNoteTexts (int)                                           {}
void PSHost::SetKeyboardKeyPressForNote (int, int, int)                             {}
void PSHost::RemoveKeyboardKeyPressForNote (int, int)                               {}
void PSHost::SetKeyboardKeyPressOctave (int, int)                                   {}
void PSHost::SetKeyboardShowKeyPressLabels (int, bool)                              {}
void PSHost::SetKeyboardMiddleCOctave (int, int)                                    {}
int PSHost::GetKeyboardMiddleCOctave (int)                                          { return 0; }
void PSHost::SetKeyboardOrientation (int, int)                                      {}
void PSHost::KeyboardProcessMidi (int, const PSMidiBuffer*)                         {}
