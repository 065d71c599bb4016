// The host object's curve control operations.
// No curve control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"
#include <juce_graphics/juce_graphics.h>

int PSHost::CreateCurveControl (ModuleControl*)                             { return 0; }
void PSHost::SetCurveRange (int, float, float)                              {}
void PSHost::SetCurveStartValue (int, float)                                {}
void PSHost::SetCurveEndValue (int, float)                                  {}
void PSHost::SetCurveControlPoint1 (int, float, float)                      {}
void PSHost::SetCurveControlPoint2 (int, float, float)                      {}
void PSHost::SetCurveLineThickness (int, float)                             {}
void PSHost::SetCurveOutlineThickness (int, float)                          {}
void PSHost::SetCurveRoundedCorners (int, bool)                             {}
void PSHost::SetCurveEditable (int, bool)                                   {}
void PSHost::SetCurveHorizontal (int, bool)                                 {}
void PSHost::SetCurveBackgroundColor (int, int, int)                        {}
void PSHost::SetCurveLineColor (int, int, int)                              {}
void PSHost::SetCurveOutlineColor (int, int, int)                           {}
void PSHost::SetCurveGuideColor (int, int, int)                             {}
void PSHost::SetCurveType (int, int)                                        {}
void PSHost::SetCurveSymmetry (int, int)                                    {}
bool PSHost::IsCurveEditable (int)                                          { return false; }
bool PSHost::IsCurveEditable2 (int)                                         { return true; }
int PSHost::GetCurveSymmetry (int)                                          { return 0; }
// A new curve is quadratic.
int PSHost::GetCurveType (int)                                              { return 1; }
void PSHost::GetCurveControlPointPositions (int, float*, float*)            {}
void PSHost::GetCurveEndPointPositions (int, float*, float*)                {}
void PSHost::GetCurveNormalizedControlPoints (int, float*, float*, float*, float*) {}
juce::Point<float> PSHost::EvaluateCurve (int, float)                       { return {}; }
juce::Point<float> PSHost::EvaluateCurve2 (int, float)                      { return {}; }
