// The reusable message box of the editor: an icon, a text that wraps, optionally a
// one-line text field or a toggle, and one to three buttons, shown modally in a dialog
// frame over its host. The answer reaches the owner's OnDialogResult with the dialog name,
// the button's result code and the caller's user data; the owner decides there whether
// the box closes. A request made while the box shows waits until it closes, so that no
// question is pushed away unanswered. Every showing is logged as "MsgDlg: " with the title
// and the text.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "SafeDialogListener.h"
#include <deque>
#include <functional>

class SafeDialog;

class SafeMsgDialog : public juce::Component,
                      public juce::Button::Listener,
                      public SafeDialogListener,
                      public juce::AsyncUpdater
{
public:
    enum IconKind
    {
        questionIcon = 1,
        warningIcon = 2,
        informationIcon = 3
    };

    enum Result
    {
        cancelResult = 0,
        okResult = 1,
        noResult = 2,
        yesResult = 3
    };

    SafeMsgDialog (SafeDialogListener* owner, juce::Component* host);
    ~SafeMsgDialog() override;

    // An empty button text keeps the default caption ("OK", "Yes", "No", "Cancel").
    void ShowOk (juce::String name, int kind, juce::String title, juce::String body, juce::String okText,
                 juce::var userData);
    void ShowOkWithToggle (juce::String name, int kind, juce::String title, juce::String body,
                           juce::String toggleText, juce::String okText, juce::var userData);
    void AskYesNo (juce::String name, int kind, juce::String title, juce::String body, juce::String yesText,
                   juce::String noText, juce::var userData);
    void AskYesNoWithToggle (juce::String name, int kind, juce::String title, juce::String body,
                             juce::String toggleText, juce::String yesText, juce::String noText, juce::var userData);
    // Always with the question icon.
    void AskYesNoCancel (juce::String name, juce::String title, juce::String body, juce::String yesText,
                         juce::String noText, juce::String cancelText, juce::var userData);
    void AskForText (juce::String name, int kind, juce::String title, juce::String body, juce::String defaultText,
                     juce::var userData, juce::String okText);

    // The text field's text; empty when the box has no text field.
    juce::String GetResponseText() const;
    // The frame exists and holds the box.
    bool IsShowing() const;
    // Requests waiting for the showing one to close.
    int GetNumWaiting() const { return (int) waiting.size(); }

    SafeDialog* GetFrame() const                { return frame.get(); }
    juce::TextButton& GetButton (int index)     { return *buttons[index]; }
    juce::TextEditor* GetTextField() const      { return textField.get(); }
    juce::Label& GetBody()                      { return body; }
    juce::ImageComponent& GetIcon()             { return icon; }
    juce::Component* GetFocusTarget() const     { return focusTarget; }

    // Its own frame's close button (or Escape): the owner decides.
    bool OnCloseButton (juce::String dialogName) override;

    void buttonClicked (juce::Button* button) override;
    void handleAsyncUpdate() override;

    // Public so that the owner reads its state while it handles the answer.
    juce::ToggleButton toggle;

private:
    void SetIcon (int kind);
    void BeginShowing (int kind, const juce::String& bodyText, const juce::var& data);
    void LayoutContent();
    // Caption, result code, key and place of one button of the variant's row.
    void SetUpButton (int index, const juce::String& caption, int code, const juce::KeyPress& key, int x);
    // The x of a button in a right-aligned row of the given count.
    int RightAlignedX (int position, int count) const;
    void AskYesNoWithFocus (const juce::String& name, int kind, const juce::String& title, const juce::String& bodyText,
                            const juce::String& yesText, const juce::String& noText, const juce::var& data, bool focusYes);
    void Open (const juce::String& title, const juce::String& name);
    void ClearExtras();
    // True when the box is showing: the request then waits its turn.
    bool WaitWhileShowing (std::function<void()> request);
    // After the box closed: shows the oldest waiting request.
    void ShowNextWaiting();

    const float maxTextWidth = 500.0f;
    const int margin = 10;
    const int buttonWidth = 70;
    const int buttonHeight = 24;
    juce::OwnedArray<juce::TextButton> buttons;
    std::unique_ptr<juce::TextEditor> textField;
    juce::Label body;
    int buttonRowY = 0;
    juce::ImageComponent icon;
    std::unique_ptr<SafeDialog> frame;
    juce::var userData;
    SafeDialogListener* owner;
    juce::Component* host;
    juce::Component* focusTarget = nullptr;
    std::deque<std::function<void()>> waiting;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SafeMsgDialog)
};
