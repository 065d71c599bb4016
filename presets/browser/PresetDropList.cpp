/*
 * Joins the search header, category list and preset columns in a panel that has a parent only
 * while it shows, which is also how IsShowing tells. Header actions go to the manager, a chosen
 * category comes back as a change message that rebuilds the columns, and Refresh and
 * SelectPresetRow bring in changes made elsewhere. Show hooks the panel to the desktop's mouse
 * events and to its parent's size, and Hide undoes both. Whenever the columns are laid out, the
 * selection has to be set after it.
 */
#include "presets/browser/PresetDropList.h"
#include "presets/PresetManager.h"
#include "core/PSPrefs.h"

// The preset model and its list point at each other. The model is built first, so its constructor
// may store the list's address but not use the list.
PresetDropList::PresetDropList (PresetManager& manager)
    : presets (manager),
      categoryModel (manager, categoryList),
      presetModel (manager, &presetList),
      presetList (&presetModel)
{
    categoryList.setModel (&categoryModel);
    categoryList.setOutlineThickness (1);
    presetList.borderThickness = 1;
    presetList.keyNavigation = true;

    addAndMakeVisible (presetList);
    addAndMakeVisible (categoryList);
    addAndMakeVisible (header);
    categoryModel.addChangeListener (this);
    header.addActionListener (this);
}

PresetDropList::~PresetDropList()
{
    // Leaves the desktop and the parent without a pointer to a panel that is gone.
    Hide (false);
    categoryModel.removeChangeListener (this);
    header.removeActionListener (this);
}

void PresetDropList::Show (juce::Component* parent, juce::Point<int> position)
{
    if (IsShowing() || parent == nullptr)
        return;

    juce::Desktop::getInstance().addGlobalMouseListener (this);
    setVisible (true);
    parent->addAndMakeVisible (this);
    setBounds (position.x, position.y, getWidth(), getHeight());

    const int c = presetList.columnWidth;
    // Rounds 700 up to whole columns: at a column width of 225 this is 700 + 225 - 25 = 900, four
    // columns. A width that divides 700 evenly adds one full column.
    maxWidth = 700 + c - (700 % c);
    int width = maxWidth;
    int height = maxHeight;
    // Cut to fit the parent, with 1 pixel left free at the right and 20 at the bottom, the same
    // margins as when the parent is resized.
    if (position.x + width > parent->getWidth())
        width = parent->getWidth() - position.x - 1;
    if (position.y + height > parent->getHeight() - 20)
        height = parent->getHeight() - position.y - 20;
    setBounds (position.x, position.y, width, height);

    parent->addComponentListener (this);
    listenedParent = parent;

    // The lists may have changed while hidden, at the same size.
    presetList.UpdateColumns();
    categoryList.updateContent();
    SelectCurrentCategoryRow();
    // Has to follow UpdateColumns, which drops the selection and sets the rows per column this
    // call divides by.
    presetList.SelectIndex (presets.GetCurrentPresetIndex(), false);

    auto& search = header.GetSearchField().GetEditor();
    // Passing false clears the text without a notification, so the field's handler is called by
    // hand to take in the empty search.
    search.setText ({}, false);
    header.GetSearchField().textEditorTextChanged (search);
    search.grabKeyboardFocus();

    FillCollections();
    sendActionMessage (ShowingMessage);
}

void PresetDropList::Hide (bool clearSearch)
{
    if (! IsShowing())
        return;

    sendActionMessage (HidingMessage);
    // Done while the panel still has its parent, because Refresh ignores a panel that is not
    // showing.
    if (clearSearch)
        presets.SetSearchText ({});

    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    if (listenedParent != nullptr)
        listenedParent->removeComponentListener (this);
    listenedParent = nullptr;
    // Comes last, since losing the parent is what ends IsShowing; the test at the top ensures
    // there is one.
    getParentComponent()->removeChildComponent (this);
}

void PresetDropList::Refresh (bool collectionsChanged)
{
    // A hidden browser is laid out afresh when it shows.
    if (! IsShowing())
        return;
    categoryList.updateContent();
    presetList.UpdateColumns();
    categoryList.repaint();
    if (collectionsChanged)
        FillCollections();
}

void PresetDropList::FillCollections()
{
    juce::StringArray names;
    presets.GetCollectionNames (names);
    // Natural order compares digits as numbers, so "Pack 2" comes before "Pack 10".
    names.sortNatural();
    header.SetCollections (names);
}

void PresetDropList::SelectPresetRow (int row)
{
    // Stored even while hidden, because the model draws its highlight from this row and not from
    // the columns' selection.
    presetModel.selectedRow = row;
    if (IsShowing())
        presetList.SelectIndex (row, keepScroll);
}

void PresetDropList::SetCollectionText (const juce::String& collection)
{
    auto& box = header.GetCollectionBox();
    // A box that is not on screen keeps its text, and the name waits in pendingCollection. The
    // box's notification comes later, so currentCollection is set here at once in both cases.
    if (box.isShowing())
        box.setText (collection, juce::sendNotificationAsync);
    else
        header.pendingCollection = collection;
    header.currentCollection = collection;
}

void PresetDropList::SelectCurrentCategoryRow()
{
    const int row = presets.GetCategoryNames().indexOf (presets.GetCurrentCategoryName (false));
    if (row >= 0)
        categoryList.selectRow (row, false, true);
    else
        categoryList.deselectAllRows();
}

void PresetDropList::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ListBox::backgroundColourId));
}

void PresetDropList::resized()
{
    // Limits taken from the panel's own size keep the parts from getting a negative width or
    // height in a very small panel.
    const int left = juce::jmin (getWidth(), 160);
    const int headerHeight = juce::jmin (getHeight(), header.GetHeaderHeight());
    header.setBounds (0, 0, left, headerHeight);
    categoryList.setBounds (0, headerHeight, left, getHeight() - headerHeight);
    presetList.setBounds (left, 0, getWidth() - left, getHeight());
}

void PresetDropList::RepaintCategoryRow (int row)
{
    if (row >= 0)
        categoryList.repaintRow (row);
}

void PresetDropList::SetCategoryHover (int row)
{
    RepaintCategoryRow (categoryList.hoverRow);
    if (row != categoryList.hoverRow)
        RepaintCategoryRow (row);
    categoryList.hoverRow = row;
}

void PresetDropList::mouseMove (const juce::MouseEvent& event)
{
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return;
    // The desktop listener brings moves from other components too, so the point is converted by
    // way of the screen.
    const auto point = categoryList.getLocalPoint (nullptr, event.getScreenPosition());
    if (! categoryList.getLocalBounds().contains (point))
    {
        SetCategoryHover (-1);
        return;
    }
    auto* view = categoryList.getViewport();
    // Scrolled by 48, with the view at y 1 and rows of 22, a point at y 30 gives (48 + 30 - 1) /
    // 22 = row 3.
    int row = (view->getViewPositionY() + point.y - view->getY()) / juce::jmax (1, categoryList.getRowHeight());
    if (point.x >= categoryList.getWidth() || row >= categoryModel.getNumRows())
        row = -1;
    SetCategoryHover (row);
}

void PresetDropList::mouseDown (const juce::MouseEvent& event)
{
    // Menus and the collection box's list can reach beyond the panel, and a click in them must not
    // hide it.
    if (! event.mods.isLeftButtonDown() || presets.menuShowing || header.GetCollectionBox().isPopupActive())
        return;
    if (! getScreenBounds().contains (event.getScreenPosition()))
        Hide (true);
}

void PresetDropList::actionListenerCallback (const juce::String& message)
{
    // The message tells only what changed; the search text and the collection are read from the
    // header.
    if (message == PresetSearchHeader::SearchChanged)
        presets.SetSearchText (header.GetSearchText());
    else if (message == PresetSearchHeader::CollectionChanged)
        presets.SetCollection (header.currentCollection);
    else if (message == PresetSearchHeader::ShowAll)
        presets.SetTypeFilter (0);
    else if (message == PresetSearchHeader::ShowEffects)
        presets.SetTypeFilter (1);
    else if (message == PresetSearchHeader::ShowInstruments)
        presets.SetTypeFilter (2);
    else if (message == PresetSearchHeader::RefreshPresets)
        presets.RefreshPresets();
    else if (message == PresetManager::PresetLoadedMessage && ! PSPrefs::GetInstance()->bPinPresetDrop)
        Hide (true);
}

void PresetDropList::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &categoryModel)
        return;

    const int row = categoryList.getSelectedRow();
    if (row >= 0)
        categoryList.scrollToEnsureRowIsOnscreen (row);
    // The chosen row takes over the hover highlight until the mouse moves again.
    SetCategoryHover (row);

    presetList.UpdateColumns();
    header.GetSearchField().GetEditor().grabKeyboardFocus();

    // The loaded preset can have another row in the new category, so it is looked up by its ID. A
    // negative result would leave no row selected.
    const int index = presets.FindPresetIndex (presets.CurrentPreset.presetID);
    presetModel.selectedRow = index;
    presetList.SelectIndex (index, false);
}

void PresetDropList::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (! wasResized || &component != getParentComponent())
        return;

    const auto area = component.getLocalBounds().transformedBy (component.getTransform());
    const int right = area.getRight();
    const int bottom = area.getBottom();
    int width = getWidth();
    int height = getHeight();
    // With maxWidth 900 and the panel at x 100, a right edge of 800 cuts the width to 699, and one
    // of 1200 lets it grow back to 900, not to 1099.
    if (getX() + width > right)
        width = right - getX() - 1;
    else if (width < maxWidth)
        width = juce::jmin (right - getX() - 1, maxWidth);
    if (getY() + height > bottom - 20)
        height = bottom - getY() - 20;
    else if (height < maxHeight)
        height = juce::jmin (bottom - getY() - 20, maxHeight);
    setSize (width, height);
}
