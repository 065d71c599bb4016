// The host object's services that reach the panel's skin and the MPE links: the
// module's backdrop by name, and expression values handed on unchanged.
#include "controls/resources/ResourceManager.h"
#include "midi/mpe/MPETestFixture.h"
#include "support/ResourceFixtures.h"

using namespace ResourceFixtures;

class PSHostPanelServicesTest : public MPEFixture {};

TEST_F (PSHostPanelServicesTest, TheBackdropIsChosenByItsNameAmongThePanelsSkins)
{
    const auto skin = Skin (IdText (80), { Section ("background", { PictureEntry ("back", IdText (81)) }) });
    ResourceManager::GetInstance()->AddResources (
        Resources ({ Entry (IdText (80), ResourceType::Skin, TreeBytes (skin)),
                     Entry (IdText (81), ResourceType::Image, PngBytes (juce::Colours::green)) }),
        {});
    Panel().AddResourceLookup (IdText (80), "Night", "module");
    Panel().AddResourceLookup (IdText (80), "Dial", "knob");

    // Names the panel's category does not hold change nothing.
    for (const char* unknown : { "Dial", "Day", "", static_cast<const char*> (nullptr) })
    {
        Host().SetBackgroundImage (unknown);
        EXPECT_FALSE (Panel().IsSkinLoaded()) << (unknown != nullptr ? unknown : "null");
    }

    // From another thread the change waits for the update queue.
    OffMessageThread ([&] { Host().SetBackgroundImage ("night"); });
    EXPECT_FALSE (Panel().IsSkinLoaded());
    Tick();
    EXPECT_TRUE (Panel().IsSkinLoaded());
    EXPECT_EQ (Panel().GetSkin().GetId(), Id (80));

    // A later unknown name keeps it.
    Host().SetBackgroundImage ("Day");
    EXPECT_EQ (Panel().GetSkin().GetId(), Id (80));
}

TEST_F (PSHostPanelServicesTest, ExpressionValuesReachTheLinksAsTheMPEManagerWouldTakeThem)
{
    struct Case { int polarity, absolute; };
    for (const auto& c : { Case { 0, 1 }, Case { 1, 0 }, Case { 1, 1 } })
    {
        auto& viaHost = Control ("viaHost");
        auto& direct = Control ("direct");
        for (auto* control : { &viaHost, &direct })
        {
            MPEAssignment link;
            link.dimension = MPEAssignment::PressureZ;
            link.polarity = c.polarity;
            link.absolute = c.absolute;
            MPE().SetAssignment (*control, link, false);
        }

        // Each write goes to both links; the link the call was meant for is compared.
        Host().SetMPEValue (MPEAssignment::PressureZ, 3, 0.2, -0.7, false);
        const double fromHost = ModuleOf (viaHost).values[3];
        ModuleOf (direct).values[3] = 0.0;
        MPE().ApplyMPEValue (MPEAssignment::PressureZ, 3, 0.2, -0.7, false);
        EXPECT_DOUBLE_EQ (fromHost, ModuleOf (direct).values[3]) << c.polarity << c.absolute;
        EXPECT_NE (fromHost, 0.0);

        // Another dimension does not reach them.
        ModuleOf (viaHost).values[3] = 0.0;
        Host().SetMPEValue (MPEAssignment::PitchX, 3, 0.4, 0.4, true);
        EXPECT_EQ (ModuleOf (viaHost).values[3], 0.0);

        MPE().RemoveAssignment (viaHost, false);
        MPE().RemoveAssignment (direct, false);
    }
}
