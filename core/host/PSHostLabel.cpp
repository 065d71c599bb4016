// The host object's label operations.
// No label control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

int PSHost::CreateLabel (ModuleControl*, const char*)                           { return 0; }
void PSHost::SetLabelText (int, const char*)                                    {}
void PSHost::SetLabelTextColor (int, int, int, int, int)                        {}
void PSHost::SetLabelBackgroundColor (int, int, int, int, int)                  {}
void PSHost::SetLabelOutlineColor (int, int, int, int, int)                     {}
void PSHost::SetLabelEditBackgroundColor (int, int, int, int, int)              {}
void PSHost::SetLabelFont (int, const char*, int, bool, bool)                   {}
void PSHost::SetLabelJustification (int, int)                                   {}
void PSHost::SetLabelHoverColor (int, int, int, int, int)                       {}
void PSHost::SetLabelHoverEnabled (int, bool)                                   {}
void PSHost::SetLabelNumeric (int, bool)                                        {}
void PSHost::SetLabelNumberRange (int, int, int)                                {}
void PSHost::SetLabelNumberStep (int, int)                                      {}
void PSHost::SetLabelWheelStepping (int, bool)                                  {}
void PSHost::SetLabelEditTextColor (int, int, int, int, int)                    {}
void PSHost::SetLabelEditOutlineColor (int, int, int, int, int)                 {}
void PSHost::SetLabelBorderSize (int, int)                                      {}
void PSHost::SetLabelEditable (int, bool, bool)                                 {}
void PSHost::SetLabelMultiLine (int, bool)                                      {}
void PSHost::SetLabelFontHorizontalScale (int, double)                          {}
void PSHost::SetLabelFontSize (int, float)                                      {}
void PSHost::SetLabelLineSpacing (int, float)                                   {}
void PSHost::SetLabelMaxLines (int, int)                                        {}
void PSHost::SetLabelAllowHorizontalCompression (int, bool)                     {}
void PSHost::SetLabelThemeColors (int, const char*, int, int, int, int, int, int, int, int,
                                  int, int, int, int, int, int, int, int) {}
