// A row of digit cells drawn from skin pictures, like a seven-segment display. In numeric
// mode it shows a whole number (unlit leading zeros, a minus sign made of the middle bar);
// in segment mode the module lights the bars of each cell itself.
#pragma once

#include <vector>
#include "controls/PSComponent.h"
#include "controls/resources/SkinImage.h"

class PSDigitalCounter : public juce::Component,
                         public PSComponent,
                         public juce::SettableTooltipClient
{
public:
    // More digits than nine overflow the range of an int.
    static constexpr int MaxDigits = 9;
    static constexpr int NumSegments = 7;
    // The segment picture names in mask bit order: 1 top, 2 top left, 4 top right, 8 middle,
    // 16 bottom left, 32 bottom right, 64 bottom.
    static const char* const SegmentNames[NumSegments];

    explicit PSDigitalCounter (PSCore* owner);
    ~PSDigitalCounter() override = default;

    // Limited to 1..9 (logged when outside); sets the range for that many digits and the
    // number 0. The digit cells stay as they are.
    void SetNumDigits (int digits);
    // Segment mode. A negative index does nothing more; a larger one than the row holds
    // names its leftmost cell; a cell past the list's end is appended.
    void SetDigit (int index, int mask);
    // Segment mode. A negative index clears cells 0 to 6, appending where the list is shorter.
    void ClearDigits (int index);
    void SetJustification (int justificationFlags);

    int GetNumDigits() const                    { return numDigits; }
    int GetNumber() const                       { return number; }
    int GetMinimum() const                      { return minimum; }
    int GetMaximum() const                      { return maximum; }
    int GetJustification() const                { return justification; }
    bool IsNumericMode() const                  { return numericMode; }
    const std::vector<int>& GetDigitList() const { return digitList; }

    //==============================================================================
    // The number truncated towards zero and limited to the range; NaN is refused.
    void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    double GetValue() override                  { return number; }
    void ApplySkin (PSSkin& skin) override;
    void OnSkinUnloaded() override;
    void Destroy() override;
    juce::String GetTypeName() override;

    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    juce::String getTooltip() override          { return GetValueText(); }
    void mouseMove (const juce::MouseEvent& event) override         { ForwardMouseMove (event); }
    void mouseDrag (const juce::MouseEvent& event) override         { ForwardMouseDrag (event); }
    void mouseDown (const juce::MouseEvent& event) override         { ForwardMouseDown (event); }
    void mouseUp (const juce::MouseEvent& event) override           { ForwardMouseUp (event); }
    void mouseDoubleClick (const juce::MouseEvent& event) override  { ForwardMouseDoubleClick (event); }
    void mouseExit (const juce::MouseEvent& event) override         { ForwardMouseExit (event); }

private:
    static bool HasPictures (const SkinImage& picture) { return picture.IsLoaded (true) || picture.IsLoaded (false); }
    void PaintNumber (juce::Graphics& g, juce::Rectangle<int> cell);
    void PaintSegments (juce::Graphics& g, juce::Rectangle<int> cell);

    SkinImage back { this };
    SkinImage numOff { this };
    SkinImage numOffLead { this };
    // Digits 0-9, their leftmost-cell forms, the seven segments.
    juce::OwnedArray<SkinImage> nums, numLeads, segments;

    int numDigits = 2;
    int number = 0;
    int maximum = 99;
    int minimum = -9;
    int justification = juce::Justification::centred;
    bool numericMode = true;
    bool nanLogged = false;
    std::vector<int> digitList { 0, 0 };

    JUCE_DECLARE_NON_COPYABLE (PSDigitalCounter)
};
