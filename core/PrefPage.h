// A page of the settings window. The built-in pages derive from it, and so do the pages the
// instrument module hands in: the shell never shows a module's page itself but a copy of
// its controls, and passes the user's edits back through the control operations below,
// which act on the page's own control of that name as if the user had used it.
//
// The module is compiled against this same declaration: the order of the virtual
// operations is part of the module interface and must not change. Everything is inline so
// that the module needs nothing from the shell's library to derive from it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PrefPage : public juce::Component
{
public:
    // Sets the page's controls from the settings; the window calls it each time it opens.
    virtual void Refresh() {}
    // The window is closing while this page shows.
    virtual void PanelClosing() {}
    // The page's title, also its button's text; null for none.
    virtual const char* GetPageName() { return nullptr; }
    // The button picture for a state (0 normal, 1 pointer over, 2 pressed): SVG text or
    // image bytes; null for none.
    virtual const void* GetIconData (int /*state*/) { return nullptr; }
    virtual int GetIconDataSize (int /*state*/) { return 0; }

    // A text editor gets the text with a change message, a label with a message to its
    // listeners; other kinds of control are left alone.
    virtual void SetControlText (const char* controlName, const char* text)
    {
        auto* control = FindControl (controlName);
        const auto newText = juce::String::fromUTF8 (text != nullptr ? text : "");
        if (auto* editor = dynamic_cast<juce::TextEditor*> (control))
            editor->setText (newText, true);
        else if (auto* label = dynamic_cast<juce::Label*> (control))
            label->setText (newText, juce::sendNotification);
    }

    virtual void SetSliderValue (const char* controlName, double value)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (FindControl (controlName)))
            slider->setValue (value, juce::sendNotification);
    }

    // The click is posted, so it happens after this call returns.
    virtual void ClickButton (const char* controlName)
    {
        if (auto* button = dynamic_cast<juce::Button*> (FindControl (controlName)))
            button->triggerClick();
    }

    virtual void SetComboBoxId (const char* controlName, int itemId)
    {
        if (auto* comboBox = dynamic_cast<juce::ComboBox*> (FindControl (controlName)))
            comboBox->setSelectedId (itemId, juce::sendNotificationAsync);
    }

protected:
    // The first direct child of that name; two controls of one name act as the first.
    juce::Component* FindControl (const char* controlName) const
    {
        const auto name = juce::String::fromUTF8 (controlName != nullptr ? controlName : "");
        for (auto* child : getChildren())
            if (child->getName() == name)
                return child;
        return nullptr;
    }
};
