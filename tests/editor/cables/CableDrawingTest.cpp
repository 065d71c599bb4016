// What the cable drawer shows after a cable changes: the stroke outlines and the drawer's
// buffer are kept between paints, so a moved, recoloured or thinned cable must not show
// its old shape or colour. And the buffer is dropped only while cables swing.
#include "support/CableFixture.h"
#include "editor/cables/CableMgrCableDrawer.h"

class CableDrawingTest : public CableFixture
{
protected:
    CableDrawingTest()
    {
        Cables().SetTransparency (1.0f);
    }

    // The panel as a person sees it, through the drawer's buffer when it has one.
    juce::Image Snapshot() { return Panel().createComponentSnapshot (Panel().getLocalBounds(), true, 1.0f); }

    static juce::Point<int> MiddleOf (Cable& cable)
    {
        const auto p = cable.GetBody().getPointAlongPath (cable.GetLength() * 0.5f);
        return { (int) p.x, (int) p.y };
    }

    // A settled cable between two jacks at the same height, drawn once so that its outlines
    // and the drawer's buffer exist before the change under test.
    Cable& DrawnCable (PSJack*& endJack)
    {
        auto& out = MakeJack ("out", 0, { 0, 100, 40, 40 });
        endJack = &MakeJack ("in", 1, { 300, 100, 40, 40 });
        auto& cable = *Connect (out, *endJack);
        cable.SetCurrentMid (cable.GetTargetMid());
        cable.UpdatePosition (false, true);
        cable.SetColor (juce::Colours::red);
        EXPECT_EQ (Snapshot().getPixelAt (MiddleOf (cable).x, MiddleOf (cable).y), juce::Colours::red);
        return cable;
    }
};

TEST_F (CableDrawingTest, AChangedCableDrawsAsItNowIs)
{
    struct Case { const char* change; bool threeD; };
    for (const auto& c : { Case { "moved", true }, Case { "recoloured", true }, Case { "thinned", false } })
    {
        SCOPED_TRACE (c.change);
        Cables().RemoveAllCables();
        Cables().SetCableThickness (1.0);
        Cables().GetCablePrefs().b3DCables = c.threeD;
        PSJack* endJack = nullptr;
        auto& cable = DrawnCable (endJack);
        const auto before = MiddleOf (cable);
        // Three pixels below the middle: well inside a 10-pixel body, not inside a 5-pixel one.
        const auto edge = before + juce::Point<int> (0, 3);

        if (juce::String (c.change) == "moved")
        {
            endJack->setTopLeftPosition (300, 300);
            cable.UpdatePosition (false, false);
            const auto after = MiddleOf (cable);
            ASSERT_GT (after.getDistanceFrom (before), 20);
            const auto image = Snapshot();
            EXPECT_EQ (image.getPixelAt (after.x, after.y), juce::Colours::red);
            EXPECT_NE (image.getPixelAt (before.x, before.y), juce::Colours::red);
        }
        else if (juce::String (c.change) == "recoloured")
        {
            cable.SetColor (juce::Colours::blue);
            EXPECT_EQ (Snapshot().getPixelAt (before.x, before.y), juce::Colours::blue);
        }
        else
        {
            EXPECT_EQ (Snapshot().getPixelAt (edge.x, edge.y), juce::Colours::red);
            Cables().SetCableThickness (0.5);
            ASSERT_FLOAT_EQ (cable.GetWidth(), 5.0f);
            const auto image = Snapshot();
            EXPECT_EQ (image.getPixelAt (before.x, before.y), juce::Colours::red);
            EXPECT_NE (image.getPixelAt (edge.x, edge.y), juce::Colours::red);
        }
    }
}

TEST_F (CableDrawingTest, TheBufferIsDroppedWhileCablesSwingAndBackWhenTheyRest)
{
    Cables().GetCablePrefs().AnimateCables = true;
    auto& drawer = Cables().GetCableDrawer();
    PSJack* endJack = nullptr;
    auto& cable = DrawnCable (endJack);
    ASSERT_NE (drawer.getCachedComponentImage(), nullptr);

    const auto swing = [&] { cable.SetCurrentMid (cable.GetTargetMid() + juce::Point<float> (80.0f, -40.0f)); };
    const auto settle = [&]
    {
        for (int tick = 0; tick < 100 && cable.IsSwinging(); ++tick)
            Cables().timerCallback (CableMgr::SagTimer);
        ASSERT_FALSE (cable.IsSwinging());
        Cables().timerCallback (CableMgr::SagTimer);
    };

    swing();
    Cables().timerCallback (CableMgr::SagTimer);
    EXPECT_EQ (drawer.getCachedComponentImage(), nullptr);
    settle();
    EXPECT_NE (drawer.getCachedComponentImage(), nullptr);
    EXPECT_EQ (Snapshot().getPixelAt (MiddleOf (cable).x, MiddleOf (cable).y), juce::Colours::red);

    // A drag that starts while a cable swings keeps the buffer off until the drag ends.
    auto& spare = MakeJack ("spare", 0, { 600, 100, 40, 40 });
    swing();
    Cables().timerCallback (CableMgr::SagTimer);
    Cables().BeginCableDrag (&spare, { 620.0f, 300.0f }, false);
    settle();
    EXPECT_EQ (drawer.getCachedComponentImage(), nullptr);
    Cables().EndCableDrag ({ 620.0f, 300.0f });
    EXPECT_NE (drawer.getCachedComponentImage(), nullptr);
}
