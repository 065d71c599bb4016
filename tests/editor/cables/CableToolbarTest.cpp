// The toolbar's cable items with cables forced on: the colour item sets the colour new
// cables get, the transparency item the cables' opacity, the toggle shows and hides them
// and follows Ctrl+D, and all three show the cable layer's state.
#include "support/CableFixture.h"
#include "support/WaitUntil.h"
#include "editor/GuiManager.h"
#include "editor/toolbar/CustomToolbarColorPicker.h"
#include "editor/toolbar/CustomToolbarToggle.h"
#include "editor/toolbar/CustomTransparencyButton.h"
#include "editor/toolbar/PSToolbar.h"

class CableToolbarTest : public CableFixture
{
protected:
    CableToolbarTest()
    {
        // The items exist only where cables are offered; the fixture turned them on after
        // the toolbar was first built.
        Toolbar().RemoveAllItems();
        Toolbar().Build();
    }

    PSToolbar& Toolbar() { return core.Gui->GetToolbar(); }

    template <typename Item>
    Item& ItemOf (int id)
    {
        auto* item = dynamic_cast<Item*> (Toolbar().FindItem (id));
        EXPECT_NE (item, nullptr);
        return *item;
    }

    // A colour chosen in the item's palette, as the palette announces it.
    void PickColour (juce::Colour colour, bool random)
    {
        auto& picker = ItemOf<CustomToolbarColorPicker> (PSToolbarItemFactory::CableColour).Swatch.picker;
        picker.colour = colour;
        picker.isRandom = random;
        picker.sendSynchronousChangeMessage();
        DeliverPostedMessages();
    }
};

TEST_F (CableToolbarTest, ThePickedColourIsTheColourOfEveryNewCable)
{
    auto& out = MakeJack ("out", 0);
    auto& in = MakeJack ("in", 1);
    auto& otherOut = MakeJack ("other out", 0);
    auto& otherIn = MakeJack ("other in", 1);
    auto* old = Connect (otherOut, otherIn);
    ASSERT_NE (old, nullptr);
    const auto oldColour = old->GetColor();

    const juce::Colour blue (0xff2040e0);
    PickColour (blue, false);
    EXPECT_FALSE (Cables().IsRandomColor());
    EXPECT_EQ (Cables().GetCableColor(), blue);
    auto* cable = Connect (out, in);
    ASSERT_NE (cable, nullptr);
    EXPECT_EQ (cable->GetColor(), blue);
    // Cables already plugged in keep their colour.
    EXPECT_EQ (otherOut.GetCable()->GetColor(), oldColour);

    // "Random" gives new cables random colours again.
    PickColour (blue, true);
    EXPECT_TRUE (Cables().IsRandomColor());
}

TEST_F (CableToolbarTest, TheTransparencySliderSetsTheCablesOpacity)
{
    auto& item = ItemOf<CustomTransparencyButton> (PSToolbarItemFactory::Transparency);
    for (const double level : { 0.3, 1.0, 0.0 })
    {
        SCOPED_TRACE (level);
        item.Popup.GetSlider().setValue (level, juce::sendNotificationSync);
        DeliverPostedMessages();
        EXPECT_FLOAT_EQ (Cables().GetTransparency(), (float) level);
    }
}

TEST_F (CableToolbarTest, TheToggleShowsAndHidesTheCables)
{
    auto& toggle = ItemOf<CustomToolbarToggle> (PSToolbarItemFactory::ShowHideCables);
    ASSERT_TRUE (Cables().IsShowingCables());
    EXPECT_TRUE (toggle.IsOn());
    for (const bool shown : { false, true })
    {
        toggle.sendSynchronousChangeMessage();
        EXPECT_EQ (Cables().IsShowingCables(), shown);
        EXPECT_EQ (toggle.IsOn(), shown);
    }
}

TEST_F (CableToolbarTest, CtrlDShowsAndHidesTheCablesAndTheToggleFollows)
{
    auto& toggle = ItemOf<CustomToolbarToggle> (PSToolbarItemFactory::ShowHideCables);
    auto& keys = *core.Gui->GetCommandManager().getKeyMappings();
    const juce::KeyPress ctrlD ('D', juce::ModifierKeys::commandModifier, 0);
    ASSERT_EQ (keys.findCommandForKeyPress (ctrlD), GuiManager::CablesCommand);
    ASSERT_TRUE (toggle.IsOn());
    for (const bool shown : { false, true })
    {
        ASSERT_TRUE (keys.keyPressed (ctrlD, &Panel()));
        ASSERT_TRUE (WaitUntil ([&] { return Cables().IsShowingCables() == shown; }));
        EXPECT_EQ (toggle.IsOn(), shown);
    }
}

TEST_F (CableToolbarTest, TheItemsShowTheCableLayersState)
{
    const juce::Colour green (0xff10c040);
    Cables().SetCableColor (false, green);
    Cables().SetTransparency (0.6f);
    Cables().SetShowCables (false);
    Toolbar().UpdateItems();

    auto& picker = ItemOf<CustomToolbarColorPicker> (PSToolbarItemFactory::CableColour);
    EXPECT_EQ (picker.Swatch.colour, green);
    EXPECT_FALSE (picker.Swatch.isRandom);
    EXPECT_DOUBLE_EQ (ItemOf<CustomTransparencyButton> (PSToolbarItemFactory::Transparency).Popup.GetValue(), 0.6);
    EXPECT_EQ (ItemOf<CustomTransparencyButton> (PSToolbarItemFactory::Transparency).getTooltip(), "Transparency (60%)");
    EXPECT_FALSE (ItemOf<CustomToolbarToggle> (PSToolbarItemFactory::ShowHideCables).IsOn());

    Cables().SetCableColor (true, green);
    Toolbar().UpdateItems();
    EXPECT_TRUE (picker.Swatch.isRandom);
}
