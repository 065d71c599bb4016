/*
 * Builds the row of controls and turns each user action into an action message, except the pin,
 * which is written straight to the preferences. The constructor gives every control its height,
 * row and starting position; resized() later recomputes only widths and horizontal positions, so
 * the rows set first must stand. currentCollection holds the choice in force, and
 * pendingCollection a choice that the next SetCollections should apply. Filling and initial
 * selection are silent, so messages come from later changes and not from set-up.
 */
#include "presets/browser/PresetSearchHeader.h"
#include "core/PSPrefs.h"
#include "editor/toolbar/ToolbarArt.h"

namespace
{
    std::unique_ptr<juce::Drawable> HeaderPicture (const juce::String& name)
    {
        // Find fills in size by reference; a name it does not know gives a null pointer here,
        // which callers pass on as an absent picture.
        int size = 0;
        const char* data = ToolbarArt::Find (name, size);
        return data != nullptr ? juce::Drawable::createFromImageData (data, (size_t) size) : nullptr;
    }
}

PresetSearchHeader::PresetSearchHeader()
{
    collectionBox.setEditableText (false);
    collectionBox.setJustificationType (juce::Justification::centredLeft);
    collectionBox.setTextWhenNothingSelected ({});
    collectionBox.setTextWhenNoChoicesAvailable (TRANS ("(no choices)"));
    collectionBox.addItem (TRANS ("<All>"), 1);
    collectionBox.setBounds (1, 0, 151, 19);
    addAndMakeVisible (collectionBox);

    // The shared radio group keeps one of the three types on at a time. With a width of 50, the
    // positions 2, 55 and 108 leave gaps of 3 pixels.
    const auto setUpType = [this] (juce::TextButton& button, const juce::String& text, int x)
    {
        button.setButtonText (TRANS (text));
        button.setRadioGroupId (1);
        button.setClickingTogglesState (true);
        button.addListener (this);
        button.setBounds (x, 22, 50, 20);
        addAndMakeVisible (button);
    };
    setUpType (allButton, "All", 2);
    setUpType (effectsButton, "FX", 55);
    setUpType (instrumentsButton, "Insts", 108);

    searchField.setName ("Text Search");
    searchField.setColour (juce::TextEditor::textColourId, juce::Colour (0xFFF0FFFF));
    searchField.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00495358));
    searchField.setBounds (0, 43, 151, 20);
    addAndMakeVisible (searchField);

    const auto normal = HeaderPicture ("browser-refresh-normal");
    const auto hover = HeaderPicture ("browser-refresh-hover");
    const auto pushed = HeaderPicture ("browser-refresh-pushed");
    // DrawableButton copies the pictures it is given, so the local owners may go out of scope at
    // the end of the constructor.
    refreshButton.setImages (normal.get(), hover.get(), pushed.get());
    refreshButton.setTooltip ("Refresh Presets");
    refreshButton.setBounds (153, 0, 20, 20);
    addAndMakeVisible (refreshButton);

    const auto offNormal = HeaderPicture ("browser-pin-off-normal");
    const auto offHover = HeaderPicture ("browser-pin-off-hover");
    const auto offPushed = HeaderPicture ("browser-pin-off-pushed");
    const auto onNormal = HeaderPicture ("browser-pin-on-normal");
    const auto onHover = HeaderPicture ("browser-pin-on-hover");
    const auto onPushed = HeaderPicture ("browser-pin-on-pushed");
    // The first three pictures show the pin off and the last three show it on; the null between
    // them is the disabled picture.
    pinToggle.setImages (offNormal.get(), offHover.get(), offPushed.get(), nullptr, onNormal.get(), onHover.get(), onPushed.get());
    pinToggle.setClickingTogglesState (true);
    pinToggle.setTooltip ("Preset Browser Pin");
    pinToggle.setBounds (153, 43, 20, 20);
    addAndMakeVisible (pinToggle);

    collectionBox.addListener (this);
    // SearchEditBox listens to this same editor for its own placeholder and clear button; this
    // second listener is what turns typing into SearchChanged.
    searchField.GetEditor().addListener (this);
    refreshButton.addListener (this);
    pinToggle.addListener (this);
    // The listeners are already attached, so both defaults are set without notification to keep
    // construction from sending messages.
    allButton.setToggleState (true, juce::dontSendNotification);
    collectionBox.setSelectedId (1, juce::dontSendNotification);
    // This triggers resized(), which reads the sizes of the children, so it must come after all
    // the setBounds calls.
    setSize (150, HeaderHeight);
}

PresetSearchHeader::~PresetSearchHeader()
{
    collectionBox.removeListener (this);
    searchField.GetEditor().removeListener (this);
    for (auto* button : std::initializer_list<juce::Button*> { &allButton, &effectsButton, &instrumentsButton, &refreshButton, &pinToggle })
        button->removeListener (this);
}

void PresetSearchHeader::SetCollections (const juce::StringArray& names)
{
    // The old text has to be read before clear() wipes it. A pending choice goes before the one on
    // show and is used for one refill only, as it is emptied at the end.
    auto target = pendingCollection;
    if (target.isEmpty())
        target = collectionBox.getText();

    collectionBox.clear (juce::dontSendNotification);
    if (TRANS ("<All Collections>").isNotEmpty())
        collectionBox.addItem (TRANS ("<All Collections>"), 1);
    collectionBox.addSeparator();

    // Stays empty, with id 1 selected, when the wanted collection is no longer among the names.
    currentCollection = {};
    int selection = 1;
    for (int i = 0; i < names.size(); ++i)
    {
        // An empty name takes its id without an item, so later ids stay where they were.
        if (names[i] == target)
        {
            currentCollection = names[i];
            // Id 1 belongs to the entry for all collections, so names start at 2. With the names
            // A, an empty one and B, A gets 2, id 3 is skipped and B gets 4.
            selection = i + 2;
        }
        if (names[i].isNotEmpty())
            collectionBox.addItem (names[i], i + 2);
    }
    collectionBox.setSelectedId (selection, juce::dontSendNotification);
    pendingCollection = {};
}

void PresetSearchHeader::HideTypeButtons()
{
    // The buttons' visibility also records that the move has been made, so a repeated call does
    // nothing.
    if (! allButton.isVisible())
        return;
    for (auto* button : { &allButton, &effectsButton, &instrumentsButton })
        button->setVisible (false);
    const int y = allButton.getY();
    searchField.setTopLeftPosition (searchField.getX(), y);
    pinToggle.setTopLeftPosition (pinToggle.getX(), y);
    // With the buttons' row at 22 and a field height of 20 this gives 43 instead of 70. Only the
    // number changes here; the component keeps its size, and the owner must read GetHeaderHeight()
    // and lay out again.
    headerHeight = searchField.getBottom() + 1;
    resized();
}

void PresetSearchHeader::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF282828));
}

void PresetSearchHeader::resized()
{
    // The preference is the source of truth for the pin, so the toggle is brought in line with it
    // at each layout, silently.
    pinToggle.setToggleState (PSPrefs::GetInstance()->bPinPresetDrop, juce::dontSendNotification);
    const int w = getWidth();
    // At width 150 the search field gets 129 and the collection box 128 starting at 1, so both end
    // at 129 and both square buttons start at 130.
    searchField.setSize (w - pinToggle.getWidth() - 1, searchField.getHeight());
    collectionBox.setSize (w - refreshButton.getWidth() - 2, collectionBox.getHeight());
    refreshButton.setTopLeftPosition (collectionBox.getRight() + 1, refreshButton.getY());
    pinToggle.setTopLeftPosition (searchField.getRight() + 1, pinToggle.getY());
}

void PresetSearchHeader::textEditorTextChanged (juce::TextEditor&)
{
    sendActionMessage (SearchChanged);
}

void PresetSearchHeader::comboBoxChanged (juce::ComboBox*)
{
    // Delivered later: the browser reads currentCollection once it is stored.
    sendActionMessage (CollectionChanged);
    currentCollection = collectionBox.getText();
    // Typing can go on in the search field straight after a collection is picked.
    searchField.GetEditor().grabKeyboardFocus();
}

void PresetSearchHeader::buttonClicked (juce::Button* button)
{
    if (button == &allButton)
        sendActionMessage (ShowAll);
    else if (button == &effectsButton)
        sendActionMessage (ShowEffects);
    else if (button == &instrumentsButton)
        sendActionMessage (ShowInstruments);
    else if (button == &refreshButton)
        sendActionMessage (RefreshPresets);
    else if (button == &pinToggle)
        PSPrefs::GetInstance()->bPinPresetDrop = pinToggle.getToggleState();
}
