// The socket at the end of a patch cable. The module makes one per signal input or output
// and gives it a type; types come in complementary pairs (0/1 audio, 2/3 MIDI, 4/5 poly)
// and a cable joins a jack only to one of the other type of its pair. The jack draws its
// skin and the plug of its cable, turns mouse gestures into cable-layer operations, offers
// the cable menu on a right click, and tells the module when it gains or loses a cable.
// It may be one of the sub-jacks of a multi-jack, which is then its parent.
#pragma once

#include "controls/PSComponent.h"
#include "controls/resources/SkinImage.h"

class Cable;
class CableMgr;
class PSMultiJack;
class ColorPicker;
class PopupColorPicker;

class PSJack : public juce::Component,
               public PSComponent
{
public:
    static constexpr int DefaultPlugDotSize = 15;

    PSJack (PSCore* core, int jackType);
    ~PSJack() override;

    // The type a cable from a jack of this type may end in.
    static int MatchingType (int jackType);
    static juce::String TypeNameFor (int jackType);

    int GetJackType() const      { return jackType; }
    int GetMatchingType() const  { return MatchingType (jackType); }
    int GetCableHandle() const   { return cableHandle; }
    int GetPlugDotSize() const   { return plugDotSize; }
    bool IsHovered() const       { return hover; }
    Cable* GetCable() const;
    PSMultiJack* GetMultiJack() const;
    CableMgr* GetCableMgr() const;
    juce::Point<float> ToCableMgrPoint (juce::Point<float> point) const;
    // Told by the cable layer whenever a cable is plugged in (a handle) or taken out (0);
    // userAction marks a change recorded for undo.
    void SetCableHandle (int newHandle, bool userAction);
    void ShowCableMenu (juce::Point<int> point);
    // The cable menu shows these items; picker is set to the colour picker of its colour
    // sub-menu, which the menu owns.
    juce::PopupMenu BuildCableMenu (PopupColorPicker*& picker);
    // The cable menu of a jack or multi-jack: the colour sub-menu (item 1), titled for the
    // jack's own cables when it has any, else for new cables, and the disconnect item (2).
    static juce::PopupMenu MakeCableMenu (bool plugged, const juce::String& disconnectText, PopupColorPicker*& picker);
    // What the menu's choice does, with the colour and random flag the picker holds.
    void ApplyCableMenuChoice (int result, const ColorPicker& picker);

    void Destroy() override;
    void ApplySkin (PSSkin& skin) override;
    juce::String GetTypeName() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override { ForwardMouseDoubleClick (e); }
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void enablementChanged() override { repaint(); }
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;

private:
    const int jackType;
    int cableHandle = 0;
    bool hover = false;
    bool dragging = false;
    int plugDotSize = DefaultPlugDotSize;
    SkinImage pictures { this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (PSJack)
    JUCE_DECLARE_NON_COPYABLE (PSJack)
};
