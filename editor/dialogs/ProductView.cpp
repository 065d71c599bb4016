/*
 * Shows one catalogue product at a time with its rating, reviews and sounds, and a form to write a
 * review. Reviews the client already holds are shown at once while a request goes out for newer
 * ones. Answers come back as action messages made of a prefix and an id, which is compared with
 * the product shown or the sound waited for. ShowProduct refills the view for a new choice, and
 * the view listens to the client from Show until it is closed.
 */
#include "ProductView.h"
#include "SafeDialog.h"
#include "core/logging/Log.h"
#include "core/system/ExternalOpener.h"
#include "editor/dialogs/DialogCaption.h"
#include "online/client/PSInternet.h"
#include "plugin/ProductCatalogIds.h"

namespace
{
    const juce::Colour viewText { 0xffffffff };

    juce::String ReviewsText (const ProductReviews& reviews)
    {
        juce::String text;
        for (const auto& review : reviews.reviews)
        {
            text << review.title << "  (" << review.rating << "/5)  by " << review.username;
            if (review.createdAt.isNotEmpty())
                text << ", " << review.createdAt;
            text << "\n" << review.comment << "\n\n";
        }
        return text.trimEnd();
    }
}

ProductView::ProductView (PSCore* owningCore, PSInternet& onlineClient)
    : core (owningCore), client (onlineClient)
{
    AddDialogCaption (*this, productCaption, "Product:", { 10, 10, 80, 24 }, viewText);
    productBox.setTextWhenNoChoicesAvailable ("(no products)");
    productBox.setBounds (100, 10, 280, 24);
    productBox.addListener (this);
    addAndMakeVisible (productBox);
    ratingSummary.setColour (juce::Label::textColourId, viewText);
    ratingSummary.setBounds (390, 10, 200, 24);
    addAndMakeVisible (ratingSummary);

    reviewsField.setMultiLine (true, true);
    reviewsField.setReadOnly (true);
    reviewsField.setCaretVisible (false);
    reviewsField.setScrollbarsShown (true);
    reviewsField.setBounds (10, 44, 580, 170);
    addAndMakeVisible (reviewsField);

    AddDialogCaption (*this, titleCaption, "Title:", { 10, 226, 80, 24 }, viewText);
    titleField.setBounds (100, 226, 300, 24);
    addAndMakeVisible (titleField);
    AddDialogCaption (*this, ratingCaption, "Rating:", { 410, 226, 80, 24 }, viewText);
    // Item ids equal the star counts, so getSelectedId is the rating to send; 5 is preselected so
    // that there is one from the start.
    for (int stars = 1; stars <= 5; ++stars)
        ratingBox.addItem (juce::String (stars), stars);
    ratingBox.setSelectedId (5, juce::dontSendNotification);
    ratingBox.setBounds (500, 226, 90, 24);
    addAndMakeVisible (ratingBox);
    AddDialogCaption (*this, commentCaption, "Comment:", { 10, 258, 80, 24 }, viewText);
    commentField.setMultiLine (true, true);
    commentField.setReturnKeyStartsNewLine (true);
    commentField.setBounds (100, 258, 490, 60);
    addAndMakeVisible (commentField);

    statusLabel.setColour (juce::Label::textColourId, viewText);
    statusLabel.setBounds (10, 326, 470, 24);
    addAndMakeVisible (statusLabel);
    postButton.setBounds (490, 326, 100, 24);
    postButton.addListener (this);
    addAndMakeVisible (postButton);

    AddDialogCaption (*this, soundCaption, "Sounds:", { 10, 366, 80, 24 }, viewText);
    soundBox.setTextWhenNoChoicesAvailable ("(no sounds)");
    soundBox.setBounds (100, 366, 280, 24);
    addAndMakeVisible (soundBox);
    playButton.setBounds (390, 366, 90, 24);
    playButton.addListener (this);
    addAndMakeVisible (playButton);

    setSize (600, 400);
}

ProductView::~ProductView()
{
    // The client and the frame both point to this view, so both ties are cut while its members
    // still exist.
    ListenToClient (false);
    if (frame != nullptr && frame->GetContent() == this)
        frame->Close();
    frame.reset();
}

void ProductView::Show (juce::Component* host)
{
    FillProductBox();
    // Keeps the product shown last if it is still listed, else takes ProductCatalogIds::plugin,
    // else the first. An empty list gives an empty id, and ShowProduct then shows the empty state.
    auto shown = product.productID;
    if (! productIds.contains (shown))
        shown = productIds.contains (ProductCatalogIds::plugin) ? juce::String (ProductCatalogIds::plugin) : productIds[0];
    ShowProduct (shown);

    if (frame == nullptr)
        frame = std::make_unique<SafeDialog> (core != nullptr, false, false);
    frame->listener = this;
    frame->scaleToFitHost = true;
    frame->Show (host, this, "Reviews and Sounds", "productView");
    ListenToClient (true);
}

void ProductView::FillProductBox()
{
    productBox.clear (juce::dontSendNotification);
    productIds.clear();
    for (const auto& record : client.GetCatalog().GetProducts())
    {
        if (record.productID.isEmpty() || record.bHideProduct)
            continue;
        // The list is filled in step with the box: an item's id is its index plus one, so the
        // third listed product has index 2 and id 3. JUCE keeps id 0 for no selection.
        productIds.add (record.productID);
        productBox.addItem (record.name.isNotEmpty() ? record.name : record.productID, productIds.size());
    }
}

void ProductView::ShowProduct (const juce::String& productId)
{
    product = {};
    if (productId.isNotEmpty())
        client.GetCatalog().FindProduct (productId, product);
    // An id that is not listed gives -1 + 1 = 0, no selection. Without dontSendNotification,
    // comboBoxChanged would call ShowProduct again.
    productBox.setSelectedId (productIds.indexOf (productId) + 1, juce::dontSendNotification);

    soundBox.clear (juce::dontSendNotification);
    for (int i = 0; i < product.sounds.size(); ++i)
        soundBox.addItem (product.sounds[i], i + 1);
    soundBox.setSelectedItemIndex (0, juce::dontSendNotification);
    playButton.setEnabled (! product.sounds.isEmpty());

    // What came before is shown at once; the answer to the new request replaces it.
    reviews = client.GetNewestProductReviews (product.productID);
    ShowReviews();
    // Cleared before UpdateForm, which may put its token hint here.
    SetStatus ({});
    if (product.productID.isNotEmpty())
        client.RequestProductReviews (product.productID);
    UpdateForm();
}

void ProductView::ShowReviews()
{
    if (product.productID.isEmpty())
    {
        ratingSummary.setText ({}, juce::dontSendNotification);
        reviewsField.setText ("The catalogue holds no products yet.", false);
        return;
    }
    ratingSummary.setText (reviews.numReviews > 0 ? "Rated " + juce::String (reviews.averageRating, 1) + " of 5 by "
                                                        + juce::String (reviews.numReviews) + " users"
                                                  : juce::String ("No ratings yet"),
                           juce::dontSendNotification);
    reviewsField.setText (reviews.reviews.isEmpty() ? juce::String ("No reviews yet.") : ReviewsText (reviews), false);
}

// Runs with each ShowProduct, so a token that comes while the view is open counts from the next
// product choice or Show.
void ProductView::UpdateForm()
{
    // Without a token the service takes no review, so the form is not offered.
    const bool canPost = client.HasAccessToken() && product.productID.isNotEmpty();
    for (auto* control : std::initializer_list<juce::Component*> { &titleField, &ratingBox, &commentField, &postButton })
        control->setEnabled (canPost);
    if (! client.HasAccessToken())
        SetStatus ("Reviews can be written once this computer has a web service token.");
}

void ProductView::PostReview()
{
    const auto title = titleField.getText().trim();
    const auto comment = commentField.getText().trim();
    if (title.isEmpty() || comment.isEmpty())
    {
        SetStatus ("A review needs a title and a comment.");
        return;
    }
    // Reviews carry the user's name on the service; it comes with the user's profile.
    const auto username = client.GetUserInfo().username;
    if (username.isEmpty())
    {
        SetStatus ("Your profile has not come from the web service yet; try again in a moment.");
        return;
    }
    if (! client.PostReview (product.productID, title, ratingBox.getSelectedId(), comment, username))
    {
        SetStatus ("The review could not be sent.");
        return;
    }
    // Cleared only after the client took the review, so a failed one can be sent again without
    // retyping.
    titleField.clear();
    commentField.clear();
    SetStatus ("Review sent. It shows here once the service has taken it.");
}

// Runs twice for a sound that is not cached: the first call requests it, and the message that it
// has been downloaded calls again to play the file.
void ProductView::PlaySound (const juce::String& soundId)
{
    if (soundId.isEmpty())
        return;
    const auto file = client.GetCatalog().GetSoundFile (soundId);
    if (file.existsAsFile())
    {
        waitingSound = {};
        SetStatus (ExternalOpener::OpenFile (file) ? "Playing " + soundId : "The sound could not be played.");
        return;
    }
    if (! client.HasAccessToken())
    {
        SetStatus ("The sound is not on this computer, and the web service needs a token to send it.");
        return;
    }
    // A sound already on its way is not asked for twice.
    if (std::exchange (waitingSound, soundId) == soundId)
        return;
    // Only the sound asked for last is waited for: with "a" waiting, a request for "b" takes its
    // place, and "a" arrives without being played. Listening starts before the request so that its
    // answer is heard.
    ListenToClient (true);
    client.RequestSound (soundId);
    SetStatus ("Downloading the sound...");
}

void ProductView::actionListenerCallback (const juce::String& message)
{
    // Answers for a product left in the meantime do not match and are dropped. The check for an
    // empty id keeps a bare prefix from matching when no product is shown.
    if (message == PSInternet::ReviewsPrefix + product.productID && product.productID.isNotEmpty())
    {
        reviews = client.GetNewestProductReviews (product.productID);
        ShowReviews();
    }
    else if (message == PSInternet::DownloadedSoundPrefix + waitingSound && waitingSound.isNotEmpty())
    {
        // The slot is emptied before the call: were the file still not there, PlaySound would
        // otherwise take the download for one on its way and not ask again.
        PlaySound (std::exchange (waitingSound, {}));
    }
}

void ProductView::buttonClicked (juce::Button* button)
{
    if (button == &postButton)
        PostReview();
    else if (button == &playButton)
        PlaySound (soundBox.getText());
}

void ProductView::comboBoxChanged (juce::ComboBox* box)
{
    // Box ids start at 1; with nothing selected the index is -1, for which a StringArray gives an
    // empty string.
    if (box == &productBox)
        ShowProduct (productIds[productBox.getSelectedId() - 1]);
}

bool ProductView::OnCloseButton (juce::String)
{
    // A download that ends after closing must not start to play.
    waitingSound = {};
    ListenToClient (false);
    return true;
}

void ProductView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void ProductView::SetStatus (const juce::String& text)
{
    statusLabel.setText (text, juce::dontSendNotification);
}

void ProductView::ListenToClient (bool on)
{
    if (on == listening)
        return;
    // A client whose last user has gone is deleted, and this listener with its list.
    if (! on && PSInternet::GetReferenceCount() <= 0)
    {
        listening = false;
        return;
    }
    listening = on;
    if (on)
        client.addActionListener (this);
    else
        client.removeActionListener (this);
}
