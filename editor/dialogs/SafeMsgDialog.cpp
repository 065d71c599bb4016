/*
 * Shows one message box at a time and hands its answer to the owner. A request either queues
 * behind the box on show or fills in the content, runs LayoutContent, places the buttons and calls
 * Open; that order matters because button positions depend on the computed width and row. Each
 * button carries its answer code as its component ID, which buttonClicked reads and passes to the
 * owner with the frame's name and userData. Once the owner agrees to close, the text field and
 * toggle are cleared, the frame closes and the next waiting request runs.
 */
#include "SafeMsgDialog.h"
#include "SafeDialog.h"
#include "core/logging/Log.h"
#include "ZenthaArt.h"

SafeMsgDialog::SafeMsgDialog (SafeDialogListener* ownerListener, juce::Component* hostComponent)
    : owner (ownerListener), host (hostComponent)
{
    // Three buttons cover the largest box, yes, no and cancel. They are reused from box to box and
    // become children only in SetUpButton.
    for (int i = 0; i < 3; ++i)
    {
        auto* button = buttons.add (new juce::TextButton());
        button->addListener (this);
        button->setWantsKeyboardFocus (true);
        button->setExplicitFocusOrder (i);
    }

    body.setJustificationType (juce::Justification::topLeft);
    // The text is measured to the label's width: no border may narrow it.
    body.setBorderSize ({});
    body.setWantsKeyboardFocus (false);
    body.getProperties().set ("multiLine", "on");
    addAndMakeVisible (body);

    toggle.setSize (500, 24);
    // Added hidden, because LayoutContent reserves a row for the toggle whenever it is visible.
    addChildComponent (toggle);

    icon.setImagePlacement (juce::RectanglePlacement::centred);
    addAndMakeVisible (icon);
}

SafeMsgDialog::~SafeMsgDialog()
{
    textField.reset();
    // The frame holds this object as listener and content, so it is released while the members are
    // still alive.
    frame.reset();
}

void SafeMsgDialog::SetIcon (int kind)
{
    juce::Image picture;
    switch (kind)
    {
        case questionIcon:
            picture = juce::ImageCache::getFromMemory (ZenthaArt::icon_question_png, ZenthaArt::icon_question_pngSize);
            break;
        case warningIcon:
            picture = juce::ImageCache::getFromMemory (ZenthaArt::icon_warning_png, ZenthaArt::icon_warning_pngSize);
            break;
        case informationIcon:
            picture = juce::ImageCache::getFromMemory (ZenthaArt::icon_information_png, ZenthaArt::icon_information_pngSize);
            break;
        // Any other kind leaves the picture null and the icon 0 by 0, so the body then starts at
        // twice the margin.
        default:
            break;
    }
    icon.setImage (picture);
    icon.setSize (picture.getWidth(), picture.getHeight());
}

void SafeMsgDialog::BeginShowing (int kind, const juce::String& bodyText, const juce::var& data)
{
    userData = data;
    SetIcon (kind);
    body.setText (bodyText, juce::dontSendNotification);
    // Hides buttons left from the previous box; SetUpButton shows again just the ones this box
    // uses.
    for (auto* button : buttons)
        button->setVisible (false);
}

// Stacks body, text field, button row and toggle from top to bottom, then sizes the box around
// them. The text, icon, field and toggle visibility must be set beforehand, since each affects the
// result.
void SafeMsgDialog::LayoutContent()
{
    juce::AttributedString text;
    text.append (body.getText(), getLookAndFeel().getLabelFont (body));
    juce::TextLayout layout;
    layout.createLayout (text, maxTextWidth);
    // Rounded up: a text cut short by a fraction of a pixel would break into two lines.
    body.setSize ((int) std::ceil (layout.getWidth()), (int) juce::jmax (40.0f, layout.getHeight() + 4.0f * (float) margin));

    icon.setTopLeftPosition (margin, margin);
    body.setTopLeftPosition (icon.getRight() + margin, margin);

    int width = juce::jmax (120, body.getRight() + margin);
    int y = body.getBottom() + margin;

    if (textField != nullptr)
    {
        width = juce::jmax (width, 250);
        // The x position and this width add up to width - margin, so the field ends one margin
        // short of the right edge.
        textField->setBounds (icon.getRight() + margin, y, width - 2 * margin - icon.getRight(), 24);
        y += textField->getHeight();
    }

    buttonRowY = y;

    if (toggle.isVisible())
    {
        // The buttons start at y + margin and are buttonHeight tall, so the toggle sits directly
        // beneath them. The second margin added to y below is the gap under the toggle.
        toggle.setTopLeftPosition (margin, y + margin + buttonHeight);
        y += toggle.getHeight() + 2 * margin + buttonHeight;
    }
    else
    {
        y += 2 * margin + buttonHeight;
    }

    setSize (width, juce::jmax (80, y));
}

// Position 0 is the leftmost button. With a count of 3, position 2 ends one margin from the right
// edge, and position 0 lies two steps of buttonWidth + margin further left. It reads the current
// width, so LayoutContent must have run.
int SafeMsgDialog::RightAlignedX (int position, int count) const
{
    return getWidth() - margin - buttonWidth - (count - 1 - position) * (buttonWidth + margin);
}

void SafeMsgDialog::SetUpButton (int index, const juce::String& caption, int code, const juce::KeyPress& key, int x)
{
    auto& button = *buttons[index];
    button.setButtonText (caption);
    button.setComponentID (juce::String (code));
    // Without this a reused button would keep its old key: button 0 answers to 'o' in ShowOk and
    // to 'y' in a yes/no box.
    button.clearShortcuts();
    if (key.isValid())
        button.addShortcut (key);
    addAndMakeVisible (button);
    button.toFront (false);
    button.setBounds (x, buttonRowY + margin, buttonWidth, buttonHeight);
}

void SafeMsgDialog::ShowOk (juce::String name, int kind, juce::String title, juce::String bodyText, juce::String okText,
                            juce::var data)
{
    // The lambda copies the arguments, so the queued request can run after this call has returned.
    if (WaitWhileShowing ([=] { ShowOk (name, kind, title, bodyText, okText, data); }))
        return;
    BeginShowing (kind, bodyText, data);
    LayoutContent();
    SetUpButton (0, okText.isEmpty() ? TRANS ("OK") : okText, okResult, juce::KeyPress ('o'),
                 getWidth() / 2 - buttonWidth / 2);
    focusTarget = buttons[0];
    Open (title, name);
}

void SafeMsgDialog::ShowOkWithToggle (juce::String name, int kind, juce::String title, juce::String bodyText,
                                      juce::String toggleText, juce::String okText, juce::var data)
{
    // Checked before the toggle is touched, because the toggle may belong to the box on show. The
    // same check inside ShowOk then finds nothing showing and goes on.
    if (WaitWhileShowing ([=] { ShowOkWithToggle (name, kind, title, bodyText, toggleText, okText, data); }))
        return;
    toggle.setVisible (true);
    toggle.setToggleState (false, juce::dontSendNotification);
    toggle.setButtonText (toggleText);
    ShowOk (name, kind, title, bodyText, okText, data);
}

void SafeMsgDialog::AskYesNo (juce::String name, int kind, juce::String title, juce::String bodyText,
                              juce::String yesText, juce::String noText, juce::var data)
{
    if (WaitWhileShowing ([=] { AskYesNo (name, kind, title, bodyText, yesText, noText, data); }))
        return;
    AskYesNoWithFocus (name, kind, title, bodyText, yesText, noText, data, false);
}

void SafeMsgDialog::AskYesNoWithToggle (juce::String name, int kind, juce::String title, juce::String bodyText,
                                        juce::String toggleText, juce::String yesText, juce::String noText,
                                        juce::var data)
{
    if (WaitWhileShowing ([=] { AskYesNoWithToggle (name, kind, title, bodyText, toggleText, yesText, noText, data); }))
        return;
    toggle.setVisible (true);
    toggle.setToggleState (false, juce::dontSendNotification);
    toggle.setButtonText (toggleText);
    AskYesNoWithFocus (name, kind, title, bodyText, yesText, noText, data, true);
}

// Does not check for a box on show; both callers have done so before they get here.
void SafeMsgDialog::AskYesNoWithFocus (const juce::String& name, int kind, const juce::String& title,
                                       const juce::String& bodyText, const juce::String& yesText,
                                       const juce::String& noText, const juce::var& data, bool focusYes)
{
    BeginShowing (kind, bodyText, data);
    LayoutContent();
    SetUpButton (0, yesText.isEmpty() ? TRANS ("Yes") : yesText, yesResult, juce::KeyPress ('y'), RightAlignedX (0, 2));
    SetUpButton (1, noText.isEmpty() ? TRANS ("No") : noText, noResult, juce::KeyPress ('n'), RightAlignedX (1, 2));
    focusTarget = buttons[focusYes ? 0 : 1];
    Open (title, name);
}

void SafeMsgDialog::AskYesNoCancel (juce::String name, juce::String title, juce::String bodyText, juce::String yesText,
                                    juce::String noText, juce::String cancelText, juce::var data)
{
    if (WaitWhileShowing ([=] { AskYesNoCancel (name, title, bodyText, yesText, noText, cancelText, data); }))
        return;
    BeginShowing (questionIcon, bodyText, data);
    LayoutContent();
    SetUpButton (0, yesText.isEmpty() ? TRANS ("Yes") : yesText, yesResult, juce::KeyPress ('y'), RightAlignedX (0, 3));
    SetUpButton (1, noText.isEmpty() ? TRANS ("No") : noText, noResult, juce::KeyPress ('n'), RightAlignedX (1, 3));
    SetUpButton (2, cancelText.isEmpty() ? TRANS ("Cancel") : cancelText, cancelResult, juce::KeyPress ('c'),
                 RightAlignedX (2, 3));
    focusTarget = buttons[2];
    Open (title, name);
}

void SafeMsgDialog::AskForText (juce::String name, int kind, juce::String title, juce::String bodyText,
                                juce::String defaultText, juce::var data, juce::String okText)
{
    if (WaitWhileShowing ([=] { AskForText (name, kind, title, bodyText, defaultText, data, okText); }))
        return;
    BeginShowing (kind, bodyText, data);

    // The field exists only for boxes that ask for text, since LayoutContent makes room for it
    // whenever it is not null.
    if (textField == nullptr)
    {
        textField = std::make_unique<juce::TextEditor> ("Text Input");
        textField->setMultiLine (false, false);
        textField->setReturnKeyStartsNewLine (false);
        textField->setReadOnly (false);
        textField->setCaretVisible (true);
        textField->setPopupMenuEnabled (true);
        // Return reaches the OK button's shortcut and Escape the frame's close button.
        textField->setEscapeAndReturnKeysConsumed (false);
    }
    addAndMakeVisible (*textField);
    textField->setText (defaultText, true);

    LayoutContent();
    SetUpButton (0, okText.isNotEmpty() ? okText : TRANS ("OK"), okResult, juce::KeyPress (juce::KeyPress::returnKey),
                 RightAlignedX (0, 2));
    // The empty key gives Cancel no shortcut.
    SetUpButton (1, TRANS ("Cancel"), cancelResult, {}, RightAlignedX (1, 2));
    focusTarget = textField.get();
    Open (title, name);
    // Focus and selection are applied again from the message loop, after this call has returned.
    triggerAsyncUpdate();
}

void SafeMsgDialog::Open (const juce::String& title, const juce::String& name)
{
    LogText ("MsgDlg: " + title + ". Body => " + body.getText());

    frame.reset();
    frame = std::make_unique<SafeDialog> (true, false, false);
    // Set before Show, so that callbacks made while the frame is being shown already reach this
    // object.
    frame->listener = this;
    frame->Show (host, this, title, name);

    if (focusTarget != nullptr && IsShowing() && focusTarget->isShowing())
        focusTarget->grabKeyboardFocus();
}

// The field is dropped when the box closes, so the owner has to read the text inside
// OnDialogResult or OnCloseButton; later the result is empty.
juce::String SafeMsgDialog::GetResponseText() const
{
    return textField != nullptr ? textField->getText() : juce::String();
}

bool SafeMsgDialog::IsShowing() const
{
    // The frame object outlives Close, so a non-null frame is not enough; having a parent tells
    // that the content is still in it.
    return frame != nullptr && getParentComponent() != nullptr;
}

void SafeMsgDialog::ClearExtras()
{
    textField.reset();
    toggle.setVisible (false);
}

// True means the request was queued and the caller must return without changing any part of the
// box.
bool SafeMsgDialog::WaitWhileShowing (std::function<void()> request)
{
    if (! IsShowing())
        return false;
    waiting.push_back (std::move (request));
    return true;
}

void SafeMsgDialog::ShowNextWaiting()
{
    if (waiting.empty() || IsShowing())
        return;
    // Taken off the queue before it runs, so that it is not run twice and the queue can grow
    // meanwhile. Its box then makes the remaining requests wait for the next close.
    auto next = std::move (waiting.front());
    waiting.pop_front();
    next();
}

void SafeMsgDialog::buttonClicked (juce::Button* button)
{
    if (owner == nullptr || frame == nullptr)
        return;

    const int code = button->getComponentID().getIntValue();
    const juce::Component::SafePointer<SafeMsgDialog> self (this);
    // A box the owner requests in this call is queued, as this one is still showing. The owner may
    // also delete this object, so self is tested before any member is read.
    const bool close = owner->OnDialogResult (frame->GetDialogName(), code, userData);
    if (self == nullptr || ! close || frame == nullptr)
        return;

    // Clearing comes before ShowNextWaiting, which may set up a field or toggle for the next box.
    ClearExtras();
    frame->Close();
    ShowNextWaiting();
}

bool SafeMsgDialog::OnCloseButton (juce::String)
{
    // Without an owner the close button simply closes the box.
    bool result = true;
    if (owner != nullptr && frame != nullptr)
        result = owner->OnCloseButton (frame->GetDialogName());

    if (result)
        textField.reset();
    toggle.setVisible (false);
    if (! result || waiting.empty())
        return result;

    // The frame is closed here, so that the next request can take its place at once.
    frame->Close();
    ShowNextWaiting();
    // False because the closing is already done, and frame may by now hold the next box.
    return false;
}

void SafeMsgDialog::handleAsyncUpdate()
{
    // The box may have been closed between the trigger and this call, taking the field with it.
    if (textField == nullptr)
        return;
    if (textField->isShowing())
        textField->grabKeyboardFocus();
    // The whole text selected from its start, so that the caret ends at its end.
    textField->setCaretPosition (0);
    textField->setHighlightedRegion ({ 0, textField->getTotalNumChars() });
}
