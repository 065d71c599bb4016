// The momentary push button a module creates: 1 while the left button holds it down, 0
// after. It draws one skin picture per state, optionally a picture and a text on top, can
// run a host gesture on its parameter, and can be a drag-across button: a press dragged
// over other drag-across buttons tells each of them when the drag touches it and leaves it.
// The shell also builds buttons for its own panels, without a module object.
#pragma once

#include "PSComponent.h"
#include "controls/resources/SkinImage.h"

class PSButton : public juce::Button,
                 public PSComponent,
                 public juce::DragAndDropContainer
{
public:
    static constexpr int NumPaintStates = 6;
    static constexpr int NumPictureStates = 4;
    // A click callback counts as a repeat click only this long after the press.
    static constexpr int RepeatClickDelayMs = 500;

    explicit PSButton (PSCore* owner);
    ~PSButton() override = default;

    virtual void SetDragAcross (bool on);
    // The overlay flag: whether any overlay picture holds a picture.
    virtual void UpdateOverlayFlag();

    // Overlay picture of a state 0-3; an all-zero id clears it, an unknown id changes nothing.
    void SetStateImage (const ResourceId& id, int state);
    void SetText (const juce::String& newText);
    void SetTextColour (juce::uint32 argb);
    // States 0-5; no repaint.
    void SetStateTextColour (juce::uint32 argb, int state);
    void SetTextJustification (int flags);
    void SetFont (const juce::String& typefaceName, float height, bool bold, bool italic);
    void SetContentVisible (bool visible);
    // Width and height both 0 switch the area off.
    void SetContentArea (int x, int y, int width, int height);
    void SetAutoRepeat (bool on);

    bool GetDragAcross() const                  { return dragAcross; }
    bool HasOverlay() const                     { return overlayFlag; }
    bool IsContentVisible() const               { return contentVisible; }
    const juce::String& GetText() const         { return text; }
    juce::uint32 GetTextColour (int state) const { return textColours[juce::jlimit (0, NumPaintStates - 1, state)]; }
    int GetTextJustification() const            { return justification; }
    const juce::Font& GetFont() const           { return font; }
    bool IsContentAreaOn() const                { return contentAreaOn; }
    juce::Rectangle<int> GetContentArea() const { return contentArea; }
    const ResourceId& GetOverlayId (int state) const { return overlayIds[juce::jlimit (0, NumPictureStates - 1, state)]; }
    bool IsPressed() const                      { return pressed; }
    // The buttons this button's drag touches now.
    juce::Array<PSButton*> GetDraggedOver() const;
    void SetShowsValueTooltip (bool shows)      { showsValueTooltip = shows; }

    // The click callback; public so that a click from any source can be told apart.
    using juce::Button::clicked;
    void clicked() override;

    //==============================================================================
    void Destroy() override;
    bool HasState() override                { return false; }
    void ApplySkin (PSSkin& skin) override;
    void CollectResources (juce::Array<TezzResource*>& resources) override;
    juce::String GetTypeName() override;
    bool ShowsValueTooltip() override       { return showsValueTooltip; }
    // 1 from 0.5 on, else 0.
    void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    double NormalizedToValue (double proportion) override { return proportion; }
    double ValueToNormalized (double v) override          { return v; }
    double GetNormalizedValue() override    { return value; }
    double GetValue() override              { return value; }
    bool IsValueControl() override          { return false; }
    bool CanEditValue() override            { return false; }
    bool IsInRadioGroup() override          { return false; }
    bool IsDiscrete() override              { return false; }
    bool InterceptsMouseClicks() override   { return true; }
    bool IsPushButton() override            { return true; }

    //==============================================================================
    juce::String getTooltip() override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

protected:
    // A left press that MIDI learn did not take, and the release of that press (a right
    // release that opens the menu is none). The disabled test, the learn offer, the menu
    // and forwarding to the module stay with the mouse handlers.
    virtual void StartPress (const juce::MouseEvent& event);
    virtual void EndPress (const juce::MouseEvent& event);
    void TellModule (double newValue);
    // Tells the module the value only when its own differs.
    void TellModuleOfChange();
    void SendControlEvent (int event, const void* data);
    // A right-button release that did not move opens the control menu: true when handled.
    bool HandleMenuRelease (const juce::MouseEvent& event);
    // The overlay picture at its own size, centred or in the content area, then the text.
    void DrawContent (juce::Graphics& g, SkinImage* overlay, juce::uint32 argb);
    // Loads a picture resource into an overlay; false when the id names no resource.
    static bool LoadOverlay (SkinImage& overlay, const ResourceId& id);
    static bool AnyPicture (const juce::OwnedArray<SkinImage>& overlays);

    SkinImage skinPictures { this };
    juce::OwnedArray<SkinImage> overlays;
    ResourceId overlayIds[NumPictureStates];
    bool overlayFlag = false;
    bool contentVisible = false;
    juce::uint32 textColours[NumPaintStates] { 0xff000000 };
    // Set by a press of this button; cleared by its release and by the click callback.
    bool pressed = false;
    // Set by a press of this button and cleared only by its release: a repeat click must
    // not keep the release from ending what the press began.
    bool pressStarted = false;
    bool releasing = false;
    juce::int64 mouseDownTime = 0;
    double value = 0.0;

private:
    void UpdateDragAcross (const juce::MouseEvent& event);

    juce::String text;
    juce::String typefaceName;
    juce::Font font;
    float fontHeight;
    int justification = juce::Justification::centred;
    bool contentAreaOn = false;
    juce::Rectangle<int> contentArea;
    bool dragAcross = false;
    juce::Array<juce::Component::SafePointer<PSButton>> draggedOver;
    bool showsValueTooltip = true;

    JUCE_DECLARE_NON_COPYABLE (PSButton)
};
