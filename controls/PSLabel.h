// The text control a module creates: a JUCE label with the module's font, colours and
// layout. The user may edit it (single or double click opens the editor), it may change its
// text colour while the mouse is over it, take colours per theme, and work as a whole-number
// entry field that takes typing, dragging and the wheel. Every text change that is announced
// reaches the module's label object once. Editable and numeric labels are saved with
// presets; a preset load sets the text without telling the module, which restores its own
// state itself.
#pragma once

#include "controls/CNumberEditor.h"
#include "controls/PSComponent.h"
#include "controls/lookandfeel/LabelDrawingSettings.h"

class PSLabel : public juce::Label,
                public PSComponent,
                public juce::Label::Listener,
                public CNumberEditor,
                public LabelDrawingSettings
{
public:
    struct ThemeColours
    {
        juce::String theme;
        juce::uint32 text, hoverText, background, outline;
    };

    explicit PSLabel (PSCore* ownerCore);
    ~PSLabel() override;

    // Any thread: off the message thread the text is queued and set, number check included,
    // when the queue applies it, so the check never races a drag or the wheel.
    void SetText (const juce::String& text, bool dontNotify);

    // An embedded font resource of that name wins; otherwise a system typeface (the designs'
    // "Trebuchet" is "Trebuchet MS", "Arial Black" is Arial in its Black style).
    void SetFont (const juce::String& typefaceName, int height, bool bold, bool italic);
    void SetFontHeight (float height);
    // 0 or less counts as 1.
    void SetFontHorizontalScale (double scale);
    void SetExtraKerning (float kerning);
    const juce::Font& GetLabelFont() const      { return labelFont; }

    // The normal text colour, which the text takes back when the mouse leaves.
    void SetTextColour (juce::uint32 argb);
    void SetHoverColour (juce::uint32 argb)     { hoverColour = argb; }
    void SetHoverEnabled (bool on);
    void SetLabelJustification (int justificationFlags);
    void SetBorder (int size);
    void SetEditable (bool onSingleClick, bool onDoubleClick);
    void SetMultiLine (bool on);
    void SetMaxLines (int lines);
    void SetAllowHorizontalCompression (bool allow);
    void SetLineSpacing (float spacing)         { lineSpacing = spacing; }
    // Switched on, the current text is read as the number.
    void SetNumeric (bool on);
    void SetNamedColors (const juce::String& theme, juce::uint32 text, juce::uint32 hoverText,
                         juce::uint32 background, juce::uint32 outline);

    juce::uint32 GetTextColourField() const     { return textColour; }
    juce::uint32 GetHoverColour() const         { return hoverColour; }
    bool IsHoverEnabled() const                 { return hoverEnabled; }
    const juce::Array<ThemeColours>& GetThemeColours() const { return themeColours; }

    //==============================================================================
    void NumberChanged (int number) override;
    void SetNumberEditing (bool on) override;

    float GetLineSpacing() const override       { return lineSpacing; }
    juce::Point<float> GetShear() const override { return { GetShearX(), GetShearY() }; }

    void handleAsyncUpdate() override;
    void Destroy() override;
    bool HasState() override;
    void LoadState (const juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    bool InterceptsMouseClicks() override;
    void SetTheme (const juce::String& themeName) override;

    //==============================================================================
    void labelTextChanged (juce::Label*) override;
    using juce::Label::editorShown;
    void editorShown (juce::Label*, juce::TextEditor& textEditor) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

protected:
    juce::TextEditor* createEditorComponent() override;
    void textWasEdited() override;

private:
    // The module's label object hears of the text when it differs from what its payload holds.
    void TellModule();
    // Numeric: the text is checked and, when refused, replaced by the number (logged).
    void CheckNumberText (const juce::String& text);

    juce::Font labelFont;
    bool multiLine = false;
    juce::String pendingText;
    bool pendingTextWaiting = false;
    juce::uint32 hoverColour = 0xff000000;
    juce::uint32 textColour = 0xff000000;
    bool hoverEnabled = false;
    bool hovering = false;
    float lineSpacing = 0.0f;
    juce::Array<ThemeColours> themeColours;

    JUCE_DECLARE_NON_COPYABLE (PSLabel)
};
