// The developer's dialog for publishing a build of an instrument module to the maker's
// web service: manufacturer, notes and the three module files, checked before anything is
// sent; then the publish runs with its progress shown, can be cancelled at any time, and
// ends in a failure box with the service's reason or in the success box with the
// product's edit page.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "SafeDialogListener.h"
#include "online/records/PublishInfo.h"

class PSInternet;
class PublishSuccessDialog;
class SafeDialog;
class SafeMsgDialog;

class PublishDialog : public juce::Component,
                      public juce::ActionListener,
                      public juce::Timer,
                      public SafeDialogListener,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener,
                      public juce::ComboBox::Listener
{
public:
    // Told before each publish; may fill in or change any field.
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void PreparePublishInfo (PublishInfo& info) = 0;
    };

    // info: the name, product id, account page and build number the owner supplies; the
    // manufacturer box lists the user's manufacturers.
    PublishDialog (PSInternet& client, juce::Component* owner, const PublishInfo& info);
    ~PublishDialog() override;

    void Show();
    void SetPublishing (bool on);
    bool IsPublishing() const   { return isPublishing; }

    void addListener (Listener* listener)      { listeners.add (listener); }
    void removeListener (Listener* listener)   { listeners.removeFirstMatchingValue (listener); }

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void actionListenerCallback (const juce::String& message) override;
    void timerCallback() override;
    bool OnDialogResult (juce::String dialogName, int result, juce::var userData) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    // The info label's text and colour for a path field's text.
    static juce::String FileInfoText (const juce::String& path, juce::Colour& colour);

    const PublishInfo& GetInfo() const          { return info; }
    double GetProgress() const                  { return progress; }
    SafeDialog* GetFrame() const                { return frame.get(); }
    SafeMsgDialog& GetMessageBox()              { return *messageBox; }
    PublishSuccessDialog& GetSuccessDialog()    { return *successDialog; }
    juce::TextButton& GetPublishButton()        { return publishButton; }
    juce::ComboBox& GetManufacturerBox()        { return manufacturerBox; }
    juce::TextEditor& GetNotesField()           { return notesField; }
    juce::TextEditor& GetPathField (int index)  { return files[index].path; }
    juce::Label& GetInfoLabel (int index)       { return files[index].info; }
    juce::ProgressBar& GetProgressBar()         { return progressBar; }

private:
    struct FileRow
    {
        juce::Label caption, info;
        juce::TextEditor path;
        juce::TextButton locate { "Locate..." };
    };

    void SetUpFileRow (FileRow& row, const juce::String& caption, int y);
    void Locate (FileRow& row, const juce::String& title, const juce::String& pattern);
    bool IsUsersManufacturer (const juce::String& manufacturerId);
    void ShowBox (const juce::String& name, const juce::String& title, const juce::String& body);
    void OnPublishPressed();
    bool CheckFiles();
    void ListenToClient (bool on);

    PSInternet& client;
    PublishInfo info;
    std::unique_ptr<SafeDialog> frame;
    double progress = 0.0;
    juce::Component::SafePointer<juce::Component> owner;
    bool isPublishing = false;
    bool listening = false;
    std::unique_ptr<SafeMsgDialog> messageBox;
    std::unique_ptr<PublishSuccessDialog> successDialog;
    juce::Array<Listener*> listeners;

    juce::Label nameCaption, buildCaption, manufacturerCaption, notesCaption;
    juce::TextEditor nameField, buildField, notesField;
    juce::ComboBox manufacturerBox;
    FileRow files[3];          // resource, Windows, macOS
    juce::TextButton publishButton { "Publish..." };
    juce::ProgressBar progressBar { progress };
    std::unique_ptr<juce::Drawable> resourcePicture, codePicture;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PublishDialog)
    JUCE_DECLARE_NON_COPYABLE (PublishDialog)
};
