// The demo panel's layout as a musician sees it, at 100 % and 150 %: no control of the
// panel covers a sibling unless it is meant to sit on it, and every label's text fits its box.
#include "controls/PSButton.h"
#include "controls/PSComponent.h"
#include "controls/PSLabel.h"
#include "support/DemoEditorFixture.h"

namespace
{
    // Controls that sit on another on purpose: the sample view's hint on the empty view, the
    // header's buttons and the modulation multi-jack over the page below them, the extras
    // page's controls on its plate.
    const std::pair<const char*, const char*> meantToOverlap[] {
        { "sampleHint", "sampleView" },
        { "page", "mainPage" }, { "look", "mainPage" }, { "modulation", "mainPage" }, { "page", "extrasPage" }, { "look", "extrasPage" },
        { "groupA", "extrasPlate" }, { "groupB", "extrasPlate" }, { "extrasGroups", "extrasPlate" },
    };

    juce::String nameOf (juce::Component& component)
    {
        auto* control = dynamic_cast<PSComponent*> (&component);
        return control != nullptr ? control->GetName() : component.getName();
    }

    bool isMeantToOverlap (const juce::String& a, const juce::String& b)
    {
        for (const auto& [top, under] : meantToOverlap)
            if ((a == top && b == under) || (a == under && b == top))
                return true;
        return false;
    }

    // "a / b" for every pair of visible sibling controls that overlap, in every container.
    void findOverlaps (juce::Component& parent, juce::StringArray& found, int& checked)
    {
        std::vector<juce::Component*> shown;
        for (auto* child : parent.getChildren())
            if (child->isVisible() && ! child->getBounds().isEmpty() && dynamic_cast<PSComponent*> (child) != nullptr)
                shown.push_back (child);
        checked += (int) shown.size();

        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i]->getBounds().intersects (shown[j]->getBounds())
                    && ! isMeantToOverlap (nameOf (*shown[i]), nameOf (*shown[j])))
                    found.add (nameOf (*shown[i]) + " " + shown[i]->getBounds().toString() + " / "
                               + nameOf (*shown[j]) + " " + shown[j]->getBounds().toString());
        for (auto* child : shown)
            findOverlaps (*child, found, checked);
    }

    // Labels and buttons whose text is wider or taller than the room inside their box.
    void findCutTexts (juce::Component& parent, juce::StringArray& found)
    {
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible())
                continue;
            if (auto* label = dynamic_cast<PSLabel*> (child); label != nullptr && label->getText().isNotEmpty())
            {
                const auto room = label->getBorderSize().subtractedFrom (label->getLocalBounds());
                const auto font = label->getFont();
                if (font.getStringWidthFloat (label->getText()) > (float) room.getWidth() || font.getHeight() > (float) room.getHeight())
                    found.add (nameOf (*label) + " \"" + label->getText() + "\" in " + room.toString());
            }
            if (auto* button = dynamic_cast<PSButton*> (child); button != nullptr && button->GetText().isNotEmpty())
            {
                const auto room = button->IsContentAreaOn() ? button->GetContentArea() : button->getLocalBounds();
                const auto& font = button->GetFont();
                if (font.getStringWidthFloat (button->GetText()) > (float) room.getWidth() || font.getHeight() > (float) room.getHeight())
                    found.add (nameOf (*button) + " \"" + button->GetText() + "\" in " + room.toString());
            }
            findCutTexts (*child, found);
        }
    }
}

class DemoPanelLayoutTest : public DemoEditorFixture
{
protected:
    void CheckAtZoom (double zoom)
    {
        Gui().SetZoom (zoom, false);
        ASSERT_TRUE (WaitUntil ([&] { return std::abs (Gui().GetZoom() - zoom) < 1e-6; }));
        for (const char* page : { "Main", "Extras" })
        {
            SCOPED_TRACE (juce::String (page) + " at " + juce::String (zoom));
            juce::StringArray overlaps, cut;
            int checked = 0;
            findOverlaps (Panel(), overlaps, checked);
            EXPECT_GE (checked, juce::String (page) == "Main" ? 30 : 6) << "the page's controls were not reached";
            findCutTexts (Panel(), cut);
            EXPECT_TRUE (overlaps.isEmpty()) << overlaps.joinIntoString ("\n");
            EXPECT_TRUE (cut.isEmpty()) << cut.joinIntoString ("\n");

            // To the other page: its button then names the page it leads back to.
            auto* pageButton = dynamic_cast<PSButton*> (Panel().FindComponentByName ("page").get());
            ASSERT_NE (pageButton, nullptr);
            pageButton->triggerClick();
            const juce::String backTo (juce::String (page) == "Main" ? "MAIN" : "EXTRAS");
            ASSERT_TRUE (WaitUntil ([&] { return pageButton->GetText() == backTo; }));
        }
    }
};

TEST_F (DemoPanelLayoutTest, NoControlCoversAnotherAndEveryLabelFitsAtBothZooms)
{
    CheckAtZoom (1.0);
    CheckAtZoom (1.5);
}
