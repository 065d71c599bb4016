// One patch cable between two jacks of the module panel. It is a control of the instance
// (handle, names, the module's object for it) but no component: the cable layer owns it
// and its drawers paint it. It keeps its geometry (end points, a sagging quadratic curve,
// the 3D back stroke and the shadow), animates the sag towards its resting or pushed-away
// shape, and carries the signal dots. Coordinates are the cable layer's.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/PSComponent.h"

class CableMgr;
class PSJack;

class Cable : public PSComponent
{
public:
    static constexpr float ShadowOffset = 7.0f;
    static constexpr int VoiceLevelCount = 32;

    Cable (PSCore& core, CableMgr& mgr, int type);
    ~Cable() override;

    PSJack* GetStartJack (bool refresh = false);
    PSJack* GetEndJack (bool refresh = false);
    int GetStartJackHandle() const { return startJackHandle; }
    int GetEndJackHandle() const   { return endJackHandle; }
    int GetPairStart() const       { return pairStart; }
    int GetPairEnd() const         { return pairEnd; }
    int GetType() const            { return type; }

    // Plugs the cable; false, with both ends loose, when the two jacks have the same type.
    bool SetJacks (int startHandle, int endHandle, bool withUndo);
    bool UpdatePosition (bool animate, bool force);
    void SetLooseEnd (juce::Point<float> point);
    void RebuildPaths (bool animate);
    void AnimateSag (bool force);
    void MoveAwayFromMouse (juce::Point<float> pointer);
    void SetColor (juce::Colour colour);
    juce::Colour GetColor() const { return color; }
    void InvalidateArea();
    juce::Rectangle<int> GetDrawBounds() const;
    void DrawCable (juce::Graphics& g, float opacity);
    void DrawPlugs (juce::Graphics& g, bool startEnd, bool endEnd, bool inJackCoordinates);

    // The mean level of a poly cable's voices: the count is the module's, so it is held to
    // the arrays' size, and no voices means no level.
    static double MeanVoiceLevel (const double* levels, int voiceCount);
    void EmitSignalDot();
    void StepSignalDots();
    void InvalidateSignalDots();
    void ClearSignalDots();
    void DrawSignalDots (juce::Graphics& g);
    int GetNumSignalDots() const { return (int) dots.size(); }

    bool IsLoose() const                 { return loose; }
    bool IsMovingAway() const            { return movingAway; }
    // The sag animation has yet to bring the curve to its target.
    bool IsSwinging() const              { return currentMid != targetMid; }
    float GetWidth() const               { return width; }
    float GetLength() const              { return length; }
    juce::Point<float> GetStart() const  { return start; }
    juce::Point<float> GetEnd() const    { return end; }
    juce::Point<float> GetCurrentMid() const { return currentMid; }
    void SetCurrentMid (juce::Point<float> mid) { currentMid = mid; }
    juce::Point<float> GetTargetMid() const  { return targetMid; }
    const juce::Path& GetBody() const    { return body; }
    const juce::Path& GetGuide() const   { return guide; }
    const juce::Path& GetShadow() const  { return shadow; }
    const juce::Path& GetBack() const    { return back; }

    // Plug picture sides, as the plug artwork is drawn.
    static juce::Point<int> PlugPictureSize (int type);

private:
    juce::Point<float> ExactCentre (PSJack& jack) const;
    juce::Point<float> WholePixelCentre (PSJack& jack) const;
    float WidthFromJacks();
    void RebuildBody();
    juce::Component* DrawerFor() const;
    void BuildOutlines (float scale, bool thinBody);
    static void FillOutline (juce::Graphics& g, const juce::Path& outline);
    static void DrawPlugPicture (juce::Graphics& g, int type, juce::Rectangle<float> area);

    struct SignalDot { float distance, x, y; };

    CableMgr& mgr;
    ModuleControl* cableObject = nullptr;
    int startJackHandle = 0, endJackHandle = 0;
    juce::WeakReference<PSComponent> startJack, endJack;
    int pairStart = 0, pairEnd = 0;
    int type;
    float width = 8.0f;
    juce::Rectangle<int> lastArea { 0, 0, 10000000, 10000000 };
    juce::Point<float> start, end;
    bool loose = false;
    bool built = false;
    juce::Colour color;
    std::vector<SignalDot> dots;
    juce::Path body, back, guide, shadow;
    // Stroke outlines of shadow, back and body, filled when drawing.
    juce::Path shadowOutline, backOutline, bodyOutline;
    bool outlinesBuilt = false, outlineThinBody = false;
    float outlineScale = 0.0f, outlineWidth = 0.0f;
    float length = 0.0f;
    float direction = 1.0f;
    float sagFactor = 1.0f;
    juce::Point<float> currentMid, targetMid, naturalMid;
    bool movingAway = false;
    bool pushSide = false;
    int sagPause = 0;
    juce::Point<float> nearest;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Cable)
    JUCE_DECLARE_NON_COPYABLE (Cable)
};
