/*
 * Gathers the form into one PublishInfo, checks it, hands it to the PSInternet client and follows
 * the client until a success or failure message arrives. A press of the publish button copies the
 * fields into info, lets the listeners change it and then checks the result, so what is checked is
 * also what is sent. SetPublishing switches the running state as a whole: button text, progress
 * bar, timer and the subscription to the client's messages. After a success the frame is closed
 * and dropped before the success box opens; after a failure or a cancel the form stays open with
 * its fields as they were.
 */
#include "PublishDialog.h"
#include "PublishSuccessDialog.h"
#include "SafeDialog.h"
#include "SafeMsgDialog.h"
#include "core/system/ExternalOpener.h"
#include "editor/dialogs/DialogCaption.h"
#include "editor/toolbar/ToolbarArt.h"
#include "online/client/PSInternet.h"

namespace
{
    const juce::Colour publishText { 0xffffffff };
    const juce::Colour publishProblem { 0xffff0000 };

    // Null when the art has no such file or the data cannot be read as a drawing; paint tests for
    // that and leaves the picture out.
    std::unique_ptr<juce::Drawable> PublishPicture (const char* fileName)
    {
        int size = 0;
        const char* data = ToolbarArt::FindFile (fileName, size);
        return data != nullptr ? juce::Drawable::createFromImageData (data, (size_t) size) : nullptr;
    }
}

PublishDialog::PublishDialog (PSInternet& onlineClient, juce::Component* ownerComponent, const PublishInfo& given)
    : client (onlineClient), info (given), owner (ownerComponent)
{
    // The box needs a component to appear over, so the dialog itself stands in when there is no
    // owner.
    messageBox = std::make_unique<SafeMsgDialog> (this, ownerComponent != nullptr ? ownerComponent : this);
    successDialog = std::make_unique<PublishSuccessDialog>();

    AddDialogCaption (*this, nameCaption, "Name:", { 28, 10, 100, 24 }, publishText);
    // The texts put in for a missing name or build number are for display: the fields are
    // read-only and are not copied back, so info keeps what the owner gave.
    nameField.setText (info.name.isNotEmpty() ? info.name : juce::String ("My Silly Module"), false);
    nameField.setReadOnly (true);
    nameField.setBounds (140, 10, 250, 24);
    addAndMakeVisible (nameField);

    AddDialogCaption (*this, buildCaption, "Build#:", { 28, 38, 100, 24 }, publishText);
    buildField.setText (info.buildNumber > 0 ? juce::String (info.buildNumber) : juce::String ("1 (should come from server)"), false);
    buildField.setReadOnly (true);
    buildField.setBounds (140, 38, 250, 24);
    addAndMakeVisible (buildField);

    AddDialogCaption (*this, manufacturerCaption, "Manufacturer:", { 400, 10, 110, 24 }, publishText);
    manufacturerBox.setTextWhenNoChoicesAvailable ("(no choices)");
    // Item ids start at 1 because a ComboBox uses 0 for "nothing selected".
    int itemId = 1;
    for (const auto& maker : client.GetUserInfo().manufacturers)
        manufacturerBox.addItem (maker.name, itemId++);
    manufacturerBox.setBounds (520, 10, 209, 24);
    manufacturerBox.addListener (this);
    addAndMakeVisible (manufacturerBox);

    SetUpFileRow (files[0], "Resource File:", 110);
    SetUpFileRow (files[1], "Windows Plugin:", 210);
    SetUpFileRow (files[2], "macOS Plugin:", 260);
    // These come after SetUpFileRow and send a change message, so textEditorTextChanged fills the
    // info label for a path the owner supplied. An empty path changes nothing, sends nothing and
    // leaves the "(Enter path)" set there.
    files[0].path.setText (info.resourceFile, true);
    files[1].path.setText (info.windowsCodeFile, true);
    files[2].path.setText (info.macCodeFile, true);

    AddDialogCaption (*this, notesCaption, "Notes:", { 28, 325, 100, 24 }, publishText);
    notesField.setMultiLine (true, true);
    notesField.setReturnKeyStartsNewLine (true);
    notesField.setText (info.buildComments, false);
    notesField.setBounds (140, 325, 589, 50);
    addAndMakeVisible (notesField);

    progressBar.setBounds (28, 385, 590, 28);
    progressBar.setTextToDisplay ("Publishing...");
    // Added without being made visible; SetPublishing shows it while a publish runs.
    addChildComponent (progressBar);
    publishButton.setBounds (629, 385, 100, 28);
    publishButton.addListener (this);
    addAndMakeVisible (publishButton);

    resourcePicture = PublishPicture ("publish-resource.svg");
    codePicture = PublishPicture ("publish-code.svg");
    setSize (760, 425);
}

PublishDialog::~PublishDialog()
{
    // The timer and the client's messages both call into this object, so they are cut off before
    // anything they use is taken apart.
    stopTimer();
    ListenToClient (false);
    // The frame lets go of its content here, while this is still a whole component. The test skips
    // a frame that has already been closed and holds no content.
    if (frame != nullptr && frame->GetContent() == this)
        frame->Close();
    frame.reset();
    messageBox.reset();
    successDialog.reset();
}

// Lays out one file row at height y: caption, path and locate button on a line, and the info label
// 25 pixels below. The row must be an element of files, since the listeners find it again by
// comparing addresses.
void PublishDialog::SetUpFileRow (FileRow& row, const juce::String& caption, int y)
{
    AddDialogCaption (*this, row.caption, caption, { 130, y, 120, 24 }, publishText);
    row.path.setBounds (260, y, 330, 24);
    row.path.addListener (this);
    addAndMakeVisible (row.path);
    row.locate.setBounds (600, y, 100, 24);
    row.locate.addListener (this);
    addAndMakeVisible (row.locate);
    row.info.setBounds (260, y + 25, 330, 20);
    row.info.setText ("(Enter path)", juce::dontSendNotification);
    row.info.setColour (juce::Label::textColourId, publishText);
    addAndMakeVisible (row.info);
}

void PublishDialog::Show()
{
    // The frame is kept between calls and made again after a successful publish has dropped it. It
    // is modal, keeps its size when the content changes, and cannot be resized.
    if (frame == nullptr)
        frame = std::make_unique<SafeDialog> (true, false, false);
    frame->listener = this;
    // Without an owner the host is null, and SafeDialog::Show then returns without showing
    // anything.
    frame->Show (owner != nullptr ? owner.getComponent() : nullptr, this, "Publish To The Corvane Cloud", "publishDlg");
}

// Judges a path as it is typed, with the same conditions CheckFiles applies later: absolute,
// existing and not empty. A good file of 1536 bodies of one byte gives "1.5KB (" followed by its
// date and time; an empty file gives "0.0KB" in the problem colour.
juce::String PublishDialog::FileInfoText (const juce::String& path, juce::Colour& colour)
{
    colour = publishText;
    if (path.isEmpty())
        return "(Enter path)";

    // A juce::File must be built from an absolute path. Half-typed or relative text becomes the
    // null file instead, which does not exist and so reads "missing!".
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (! file.existsAsFile())
    {
        colour = publishProblem;
        return "missing!";
    }
    const auto size = file.getSize();
    if (size == 0)
        colour = publishProblem;
    return juce::String ((double) size / 1024.0, 1) + "KB (" + file.getLastModificationTime().toString (true, true, false, false) + ")";
}

void PublishDialog::textEditorTextChanged (juce::TextEditor& editor)
{
    // One listener serves all three path fields, so the row is found by the address of the editor
    // that changed.
    for (auto& row : files)
    {
        if (&editor != &row.path)
            continue;
        juce::Colour colour;
        row.info.setText (FileInfoText (row.path.getText(), colour), juce::dontSendNotification);
        row.info.setColour (juce::Label::textColourId, colour);
    }
}

void PublishDialog::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &manufacturerBox)
        return;
    // The name is kept along with the id because the refusal box quotes it, while the permission
    // check goes by the id.
    info.manufacturerName = manufacturerBox.getText();
    ManufacturerInfo maker;
    if (client.GetManufacturer (info.manufacturerName, maker))
        info.manufacturerId = maker.id;
}

void PublishDialog::buttonClicked (juce::Button* button)
{
    if (button == &publishButton)
        OnPublishPressed();
    else if (button == &files[0].locate)
        Locate (files[0], "Locate the resource file", "*.resource");
    else if (button == &files[1].locate)
        Locate (files[1], "Locate the windows data file", "*.dll");
    else if (button == &files[2].locate)
        Locate (files[2], "Locate the macos data file", "*");
}

void PublishDialog::Locate (FileRow& row, const juce::String& title, const juce::String& pattern)
{
    // The chooser is a member because launchAsync returns at once and the object must outlive the
    // call. A second press replaces the earlier chooser.
    chooser = std::make_unique<juce::FileChooser> (title, juce::File(), pattern);
    juce::Component::SafePointer<PublishDialog> self (this);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [self, &row] (const juce::FileChooser& chosen)
                          {
                              // The dialog may be gone when the user answers, and row is a part of
                              // it, so self is tested before row is touched. A dismissed chooser
                              // returns the null file, which leaves the path as it was. The change
                              // message then refreshes the info label.
                              if (self != nullptr && chosen.getResult() != juce::File())
                                  row.path.setText (chosen.getResult().getFullPathName(), true);
                          });
}

// The publish button's one handler for both of its roles: it cancels while a publish runs and
// otherwise starts one. Nothing is requested until the listeners have run and both checks have
// passed.
void PublishDialog::OnPublishPressed()
{
    // A cancel must always work, whatever the fields hold now.
    if (isPublishing)
    {
        // The client is told through a flag and not waited for. SetPublishing (false) then ends
        // the subscription, so a result that still arrives for the cancelled publish opens no
        // further box.
        client.publishCancelled = true;
        ShowBox ("pub_cancel", {}, {});
        SetPublishing (false);
        return;
    }

    info.buildComments = notesField.getText();
    info.resourceFile = files[0].path.getText();
    info.windowsCodeFile = files[1].path.getText();
    info.macCodeFile = files[2].path.getText();
    // The listeners run after the fields are copied, so their changes win over what was typed, and
    // before the checks, so their changes are checked too. Counting down lets a listener remove
    // itself during the call without another being skipped.
    for (int i = listeners.size(); --i >= 0;)
        listeners[i]->PreparePublishInfo (info);

    if (! CheckFiles())
        return;
    if (! IsUsersManufacturer (info.manufacturerId))
    {
        ShowBox ("pub_bad_publisher_id", {}, {});
        return;
    }
    client.RequestPublish (juce::WeakReference<juce::Component> (owner.getComponent()), info);
    SetPublishing (true);
}

// Shows at most one box, for the first problem found, in the order resource, Windows, macOS. All
// three paths are required, even for a build meant for one platform.
bool PublishDialog::CheckFiles()
{
    if (info.resourceFile.isEmpty() || info.windowsCodeFile.isEmpty() || info.macCodeFile.isEmpty())
    {
        ShowBox ("pub_missing_data", "All Files Must Be Set!", "Please fill in all the data.");
        return false;
    }
    const auto usable = [] (const juce::String& path)
    {
        const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
        return file.existsAsFile() && file.getSize() > 0;
    };
    if (! usable (info.resourceFile))
        ShowBox ("resource_file_missing", "Resource File Problem!", "The resource file either doesn't exist or is of size 0 bytes!");
    else if (! usable (info.windowsCodeFile))
        ShowBox ("win_file_missing", "Windows Code File Problem!", "The windows release code file either doesn't exist or is of size 0 bytes!");
    else if (! usable (info.macCodeFile))
        ShowBox ("mac_file_missing", "Mac Code File Problem!", "The macos release code file either doesn't exist or is of size 0 bytes!");
    else
        return true;
    return false;
}

// Compares the id with the user's current list on each call, so a user without manufacturers is
// refused whatever the id.
bool PublishDialog::IsUsersManufacturer (const juce::String& manufacturerId)
{
    for (const auto& maker : client.GetUserInfo().manufacturers)
        if (maker.id == manufacturerId)
            return true;
    return false;
}

void PublishDialog::SetPublishing (bool on)
{
    if (on)
    {
        // This method is public and can be called without OnPublishPressed, so it makes the
        // membership check itself. A refusal returns before any state has changed.
        if (! IsUsersManufacturer (info.manufacturerId))
        {
            ShowBox ("pub_bad_publisher_id", {}, {});
            return;
        }
        publishButton.setButtonText ("Cancel");
        progress = 0.0;
        progressBar.setVisible (true);
        // Four updates a second; timerCallback copies the client's figure into progress.
        startTimer (250);
        isPublishing = true;
        ListenToClient (true);
        return;
    }

    isPublishing = false;
    stopTimer();
    progressBar.setVisible (false);
    publishButton.setButtonText ("Publish");
    ListenToClient (false);
}

void PublishDialog::timerCallback()
{
    // The bar was constructed on a reference to progress and redraws from it, so storing the value
    // is enough.
    progress = client.publishProgress;
}

void PublishDialog::actionListenerCallback (const juce::String& message)
{
    if (message == PSInternet::PublishSuccessMessage)
    {
        // The running state ends before any box opens, so the button offers a new publish again
        // and the subscription is gone.
        SetPublishing (false);
        if (frame != nullptr && frame->GetContent() == this)
            frame->Close();
        // The success box brings a frame of its own, so this one can go first. The next Show
        // builds a fresh one.
        frame.reset();
        successDialog->Show (owner.getComponent(), client.GetPublishedEditUrl());
    }
    else if (message == PSInternet::PublishFailedMessage)
    {
        SetPublishing (false);
        ShowBox ("pub_fail", "Publish Failed!", client.GetPublishErrorText());
    }
}

bool PublishDialog::OnDialogResult (juce::String dialogName, int result, juce::var)
{
    // Of the boxes shown here, the cancel question alone has an answer to act on; a yes opens the
    // account page given in info.
    if (dialogName == "pub_cancel" && result == SafeMsgDialog::yesResult)
        ExternalOpener::OpenAddress (info.accountUrl);
    return true;
}

// The name selects the box. For the cancel question and the manufacturer refusal the texts are
// fixed here and the title and body passed in are ignored, which is why callers leave them empty.
void PublishDialog::ShowBox (const juce::String& name, const juce::String& title, const juce::String& body)
{
    if (name == "pub_cancel")
        messageBox->AskYesNo (name, SafeMsgDialog::warningIcon, "Publish Canceled!",
                              "Your publish was canceled.  Would you like to go to your account online to clean things up?", {}, {}, {});
    else if (name == "pub_bad_publisher_id")
        messageBox->ShowOk (name, SafeMsgDialog::warningIcon, "Incorrect Manufacturer",
                            "You are not part of the manufacturer '" + info.manufacturerName + "' and cannot publish this module!", {}, {});
    else
        messageBox->ShowOk (name, SafeMsgDialog::warningIcon, title, body, {}, {});
}

void PublishDialog::ListenToClient (bool on)
{
    // Keeps adding and removing in pairs, so SetPublishing (false) and the destructor can call
    // this whether or not a subscription exists.
    if (on == listening)
        return;
    listening = on;
    if (on)
        client.addActionListener (this);
    else
        client.removeActionListener (this);
}

void PublishDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
    g.setColour (juce::Colour (0xffd5d5d5));
    // The upper outline surrounds the resource row, which runs from y 110 to 155; the lower one,
    // from 193 to 313, surrounds both code rows, which end at 305. Moving a row in the constructor
    // means moving these too.
    g.drawRoundedRectangle ({ 28.0f, 70.0f, 701.0f, 113.0f }, 10.0f, 1.0f);
    g.drawRoundedRectangle ({ 30.0f, 193.0f, 699.0f, 120.0f }, 10.0f, 1.0f);
    if (resourcePicture != nullptr)
        resourcePicture->drawWithin (g, { 53.0f, 96.0f, 69.0f, 54.0f }, juce::RectanglePlacement::centred, 1.0f);
    if (codePicture != nullptr)
        codePicture->drawWithin (g, { 57.0f, 228.0f, 69.0f, 54.0f }, juce::RectanglePlacement::centred, 1.0f);
}
