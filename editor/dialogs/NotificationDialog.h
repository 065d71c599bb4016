// Shows one notification from the web service inside the editor: its picture, its text
// under the picture and its title in the frame's title bar. A click on the picture opens
// the notification's link. The picture is shown only once it is in the catalogue's cache;
// until then the dialog waits for its download. Showing it reports the notification read.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "SafeDialogListener.h"
#include "online/records/NotificationInfo.h"

class PSCore;
class PSInternet;
class SafeDialog;

class NotificationDialog : public juce::Component,
                           public SafeDialogListener,
                           public juce::TextEditor::Listener,
                           public juce::ActionListener
{
public:
    NotificationDialog (PSCore* core, PSInternet& client);
    ~NotificationDialog() override;

    // Shows the notification over the host at once when its picture is cached, otherwise
    // once the picture has arrived.
    void SetNotification (juce::Component* host, const NotificationInfo& notification);
    void Show();

    void actionListenerCallback (const juce::String& message) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool OnCloseButton (juce::String dialogName) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    SafeDialog* GetFrame() const                { return frame.get(); }
    juce::ImageComponent* GetImageView() const  { return imageView.get(); }
    juce::TextEditor& GetDescriptionField()     { return descriptionField; }
    bool IsWaitingForPicture() const            { return listening; }

private:
    void StopListening();

    PSCore* core;
    PSInternet& client;
    NotificationInfo notification;
    std::unique_ptr<SafeDialog> frame;
    std::unique_ptr<juce::ImageComponent> imageView;
    juce::Image image;
    juce::Component::SafePointer<juce::Component> owner;
    juce::TextEditor descriptionField { "description" };
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationDialog)
};
