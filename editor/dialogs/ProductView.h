// A product of the maker's catalogue inside the editor: what users wrote about it, a form
// for the user's own review, and the product's sounds. The view opens on this plug-in's
// own product when the catalogue has it, and any other product can be picked. Reviews are
// asked for on every pick and shown again when their answer arrives; a sound plays from
// the catalogue's Sounds folder and, when it is not there yet, is fetched first and
// played once it is stored.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "SafeDialogListener.h"
#include "online/catalog/ProductInfo.h"
#include "online/records/ReviewInfo.h"

class PSCore;
class PSInternet;
class SafeDialog;

class ProductView : public juce::Component,
                    public SafeDialogListener,
                    public juce::ActionListener,
                    public juce::Button::Listener,
                    public juce::ComboBox::Listener
{
public:
    ProductView (PSCore* core, PSInternet& client);
    ~ProductView() override;

    // Opens the view over the host on the product shown last, at first this plug-in's.
    void Show (juce::Component* host);
    // Shows the product of the catalogue and asks for its reviews.
    void ShowProduct (const juce::String& productId);
    // Plays the sound from the Sounds folder, or asks for it and plays it once stored.
    void PlaySound (const juce::String& soundId);

    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    bool OnCloseButton (juce::String dialogName) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    SafeDialog* GetFrame() const                 { return frame.get(); }
    const ProductInfo& GetProduct() const        { return product; }
    const ProductReviews& GetReviews() const     { return reviews; }
    juce::ComboBox& GetProductBox()              { return productBox; }
    juce::TextEditor& GetReviewsField()          { return reviewsField; }
    juce::TextEditor& GetTitleField()            { return titleField; }
    juce::ComboBox& GetRatingBox()               { return ratingBox; }
    juce::TextEditor& GetCommentField()          { return commentField; }
    juce::TextButton& GetPostButton()            { return postButton; }
    juce::ComboBox& GetSoundBox()                { return soundBox; }
    juce::TextButton& GetPlayButton()            { return playButton; }
    const juce::Label& GetStatusLabel() const    { return statusLabel; }

private:
    void FillProductBox();
    void ShowReviews();
    void PostReview();
    void UpdateForm();
    void SetStatus (const juce::String& text);
    void ListenToClient (bool on);

    PSCore* core;
    PSInternet& client;
    std::unique_ptr<SafeDialog> frame;
    ProductInfo product;
    ProductReviews reviews;
    juce::StringArray productIds;      // the product box's items, in order
    juce::String waitingSound;         // fetched, to be played once stored
    bool listening = false;

    juce::Label productCaption, ratingSummary, titleCaption, ratingCaption, commentCaption, soundCaption, statusLabel;
    juce::ComboBox productBox, ratingBox, soundBox;
    juce::TextEditor reviewsField, titleField, commentField;
    juce::TextButton postButton { "Post Review" }, playButton { "Play" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProductView)
};
