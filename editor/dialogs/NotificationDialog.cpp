/*
 * Shows one notification as a clickable picture with optional text below it, once the picture can
 * be had. SetNotification asks the catalogue for it: if it is there, Show runs at once; if not,
 * the dialog listens to the client until a message names that picture, then shows it. The
 * listening flag mirrors the registration with the client, so adding and removing stay paired.
 * Each showing gets a new frame.
 */
#include "NotificationDialog.h"
#include "SafeDialog.h"
#include "core/logging/Log.h"
#include "core/system/ExternalOpener.h"
#include "online/client/PSInternet.h"

// The client is kept by reference and must outlive the dialog, whose destructor may still
// unregister from it.
NotificationDialog::NotificationDialog (PSCore* owningCore, PSInternet& onlineClient)
    : core (owningCore), client (onlineClient)
{
    addAndMakeVisible (descriptionField);
    // The editor serves as static text: read-only, with no caret, scroll bars or menu. The colours
    // with alpha 00 hide its background, selection and outline, so the dialog's own fill shows
    // through.
    descriptionField.setMultiLine (true, true);
    descriptionField.setReturnKeyStartsNewLine (false);
    descriptionField.setReadOnly (true);
    descriptionField.setScrollbarsShown (false);
    descriptionField.setCaretVisible (false);
    descriptionField.setPopupMenuEnabled (false);
    descriptionField.setColour (juce::TextEditor::textColourId, juce::Colour (0xFFFFFFFF));
    descriptionField.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00495358));
    descriptionField.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x00000000));
    descriptionField.setColour (juce::CaretComponent::caretColourId, juce::Colour (0x00000000));
    descriptionField.setText ({});
    descriptionField.setBounds (8, 120, 440, 80);
    setSize (600, 400);
    descriptionField.setBorder (juce::BorderSize<int> (0));
    descriptionField.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    descriptionField.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
}

NotificationDialog::~NotificationDialog()
{
    // Unregistering comes first so that no message can reach a half-destroyed dialog; the frame
    // then lets go of its content before it is freed.
    StopListening();
    if (frame != nullptr && frame->GetContent() == this)
        frame->Close();
    frame.reset();
    imageView.reset();
}

void NotificationDialog::SetNotification (juce::Component* host, const NotificationInfo& newNotification)
{
    // Taken before the early return below, so a showing still to come uses the latest host.
    owner = host;
    // The same notification again while its picture is on its way (the first paint and the
    // list's arrival both show it): a second download of the picture would only hold up
    // quitting.
    if (listening && newNotification.id == notification.id && newNotification.imageID == notification.imageID)
        return;
    // Replaces a notification still being waited for; if the earlier picture arrives later, its ID
    // no longer matches and it is ignored.
    notification = newNotification;
    if (client.GetCatalog().GetImage (notification.imageID, image, false))
    {
        // Ends a wait that an earlier notification may have left running.
        StopListening();
        Show();
        return;
    }

    // GetImage has asked for the picture; its arrival is announced by the client.
    if (! std::exchange (listening, true))
        client.addActionListener (this);
}

void NotificationDialog::actionListenerCallback (const juce::String& message)
{
    if (! message.contains (PSInternet::DownloadedImagePrefix))
        return;
    // What remains after the prefix is the image ID: the prefix followed by " 42" gives "42".
    const auto imageId = message.replace (PSInternet::DownloadedImagePrefix, {}).trim();
    if (imageId != notification.imageID)
        return;

    // One attempt only: whether the picture loads or not, the wait ends below.
    if (client.GetCatalog().GetImage (imageId, image, false))
        Show();
    else
        LogText ("Image downloaded - but problem loading it?");
    StopListening();
}

void NotificationDialog::Show()
{
    if (! image.isValid() || owner == nullptr)
        return;

    // Replacing the view destroys the previous one, which also takes it off the dialog.
    imageView = std::make_unique<juce::ImageComponent> (juce::String());
    imageView->setBounds (5, 5, image.getWidth(), image.getHeight());
    imageView->setImage (image);
    imageView->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Passes the picture's mouse events to this dialog's mouseUp.
    imageView->addMouseListener (this, false);
    addAndMakeVisible (*imageView);

    auto height = image.getHeight();
    if (notification.description.isNotEmpty())
    {
        descriptionField.setVisible (true);
        descriptionField.setText (notification.description, true);
        juce::AttributedString text;
        text.setJustification (juce::Justification::left);
        text.setWordWrap (juce::AttributedString::byWord);
        text.append (notification.description, descriptionField.getFont());
        juce::TextLayout layout;
        // Wraps the text at the picture's width to learn its height. For a 400 x 200 picture and a
        // text 30.6 high, the field is 30 + 15 = 45 high and starts at y = 210, so the dialog
        // becomes 410 x 255.
        layout.createLayout (text, (float) image.getWidth());
        const auto fieldHeight = (int) layout.getHeight() + 15;
        descriptionField.setBounds (5, image.getHeight() + 10, image.getWidth(), fieldHeight);
        height = image.getHeight() + 10 + fieldHeight;
    }
    else
    {
        descriptionField.setVisible (false);
    }
    setSize (image.getWidth() + 10, height);

    // A frame still showing this dialog must release it before a new one takes it as content.
    if (frame != nullptr && frame->GetContent() == this)
        frame->Close();
    frame = std::make_unique<SafeDialog> (core != nullptr, false, false);
    frame->listener = this;
    frame->Show (owner, this, notification.title, "notificationDlg");
    // Marked only once shown, so a notification whose picture fails to load isn't marked read
    // here.
    client.MarkNotificationRead (notification.id);
}

void NotificationDialog::mouseUp (const juce::MouseEvent& event)
{
    // Releases on the dialog's own surface arrive here as well; only those on the picture open the
    // link.
    if (imageView != nullptr && event.eventComponent == imageView.get())
        ExternalOpener::OpenAddress (notification.link);
}

// Also drops a wait for a newer notification's picture, which would otherwise reopen the dialog
// after the user closed it.
bool NotificationDialog::OnCloseButton (juce::String)
{
    StopListening();
    return true;
}

void NotificationDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF282828));
}

// May be called whether or not the dialog is registered: the exchange clears the flag, and only a
// flag that was set leads to a removal.
void NotificationDialog::StopListening()
{
    if (std::exchange (listening, false))
        client.removeActionListener (this);
}
