// The host object's operations on the drawn shapes: ellipses, lines and rectangles.
// No shape control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

int PSHost::CreateEllipse (ModuleControl*)                          { return 0; }
void PSHost::SetEllipseFillColor (int, int, int, int, int)          {}
void PSHost::SetEllipseOutlineColor (int, int, int, int, int)       {}
void PSHost::SetEllipseOutlineThickness (int, int)                  {}

int PSHost::CreateLine (ModuleControl*)                             { return 0; }
void PSHost::SetLineColor (int, int, int, int, int)                 {}
void PSHost::SetLineThickness (int, float)                          {}
void PSHost::SetLineStart (int, int, int)                           {}
void PSHost::SetLineEnd (int, int, int)                             {}
void PSHost::SetLinePoints (int, int, int, int, int)                {}
void PSHost::SetLineArrow (int, bool)                               {}
void PSHost::SetLineArrowheadWidth (int, float)                     {}
void PSHost::SetLineArrowheadLength (int, float)                    {}

int PSHost::CreateRectangle (ModuleControl*)                        { return 0; }
void PSHost::SetRectangleFillColor (int, int, int, int, int)        {}
void PSHost::SetRectangleOutlineColor (int, int, int, int, int)     {}
void PSHost::SetRectangleOutlineThickness (int, int)                {}
void PSHost::SetRectangleCornerSize (int, int)                      {}
