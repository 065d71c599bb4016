// A settings page as a module builds one: plain JUCE controls as direct children, its
// title and pictures through the page operations, and a record of every edit the shell
// reports back, by operation and control name.
#pragma once

#include "core/PrefPage.h"
#include <string>
#include <vector>

// Each recording override notes the call first and then passes it to PrefPage, so the controls
// still react as on an ordinary page and the reports keep the order of the calls.
class FakeModulePage : public PrefPage
{
public:
    // Keeps the pointer and not a copy, so the text must outlive the page. A null title is allowed
    // and makes a page without a picture.
    explicit FakeModulePage (const char* pageTitle) : title (pageTitle) { setSize (420, 300); }

    const char* GetPageName() override { return title; }
    const void* GetIconData (int) override { return title != nullptr ? icon : nullptr; }
    // Goes with GetIconData: both depend on the title, so a null picture has size 0. The closing
    // zero is not counted.
    int GetIconDataSize (int) override { return title != nullptr ? (int) std::strlen (icon) : 0; }

    void SetControlText (const char* name, const char* text) override
    {
        reports.push_back ("text " + std::string (name) + "=" + text);
        PrefPage::SetControlText (name, text);
    }
    void SetSliderValue (const char* name, double value) override
    {
        // The fraction is cut off: 2.9 on a slider named Gain is reported as "slider Gain=2".
        reports.push_back ("slider " + std::string (name) + "=" + std::to_string ((int) value));
        PrefPage::SetSliderValue (name, value);
    }
    void ClickButton (const char* name) override
    {
        reports.push_back ("click " + std::string (name));
        PrefPage::ClickButton (name);
    }
    void SetComboBoxId (const char* name, int id) override
    {
        reports.push_back ("combo " + std::string (name) + "=" + std::to_string (id));
        PrefPage::SetComboBoxId (name, id);
    }

    template <typename Control, typename... Args>
    Control& Add (const juce::String& name, juce::Rectangle<int> bounds, Args&&... args)
    {
        // The page owns the control from the next line on, so the returned reference is good as
        // long as the page lives. The name set here is the one a test uses to tell controls apart
        // in the reports.
        auto* control = new Control (std::forward<Args> (args)...);
        owned.add (control);
        control->setName (name);
        control->setBounds (bounds);
        addAndMakeVisible (control);
        return *control;
    }

    const char* title;
    std::vector<std::string> reports;

private:
    inline static const char* icon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 29 29"><rect width="29" height="29" fill="#79797a"/></svg>)";
    juce::OwnedArray<juce::Component> owned;
};
