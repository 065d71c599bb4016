// What swinging patch cables cost the panel per animation frame: a panel with 32 cables
// whose middle points swing and settle, painted whole at 100 % and 150 % zoom, against the
// same panel painted with its cable layer hidden. Run by hand, never by ctest.
#include <juce_gui_basics/juce_gui_basics.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "controls/PSJack.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableMgr.h"

namespace
{
    constexpr int NumCables = 32;
    constexpr int Frames = 240;
    constexpr int Runs = 5;

    double MedianOf (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    // One frame: the layer's sag tick, then the whole panel painted at the zoom.
    double TimeFrame (PSContainer& panel, CableMgr& cables, juce::Image& image, float zoom)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        cables.timerCallback (CableMgr::SagTimer);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (zoom));
        panel.paintEntireComponent (g, true);
        return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1000.0;
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI gui;
    PSPrefs::GetInstance()->Options.OfferCables = true;

    PSCore core (nullptr);
    core.CreateHost (ModuleInterface::HostApiLevel);
    auto& panel = core.Gui->GetContainer();
    panel.EndWaitingScreen();
    panel.setSize (1000, 600);
    panel.CreateCableMgr();
    auto& cables = *core.GetCableMgr();

    juce::Array<Cable*> made;
    for (int i = 0; i < NumCables; ++i)
    {
        auto* out = new PSJack (&core, 0);
        auto* in = new PSJack (&core, 1);
        for (auto* jack : { out, in })
        {
            panel.RegisterComponent (jack);
            panel.addAndMakeVisible (jack);
        }
        out->setBounds (20 + (i % 8) * 120, 20 + (i / 8) * 40, 32, 32);
        in->setBounds (100 + ((i * 5) % 8) * 110, 380 + (i % 4) * 50, 32, 32);
        made.add (cables.ConnectCable (out->GetHandle(), in->GetHandle(), false, nullptr));
    }

    std::printf ("Cable animation: %d cables on a %d x %d panel, %d frames per run, median of %d runs\n",
                 NumCables, panel.getWidth(), panel.getHeight(), Frames, Runs);
    std::printf ("%-6s %14s %14s %14s\n", "zoom", "panel ms", "with cables ms", "cables add ms");

    for (const float zoom : { 1.0f, 1.5f })
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (panel.getWidth() * zoom),
                           juce::roundToInt (panel.getHeight() * zoom), true);
        std::vector<double> plainRuns, cableRuns;
        for (int run = 0; run < Runs; ++run)
        {
            std::vector<double> plain, withCables;
            for (int frame = 0; frame < Frames; ++frame)
            {
                // Every 30 frames each cable is swung sideways and settles again.
                if (frame % 30 == 0)
                    for (int i = 0; i < made.size(); ++i)
                        made[i]->SetCurrentMid (made[i]->GetTargetMid() + juce::Point<float> ((i % 2 == 0 ? 1.0f : -1.0f) * 80.0f, -40.0f));

                cables.setVisible (false);
                plain.push_back (TimeFrame (panel, cables, image, zoom));
                cables.setVisible (true);
                withCables.push_back (TimeFrame (panel, cables, image, zoom));
            }
            plainRuns.push_back (MedianOf (plain));
            cableRuns.push_back (MedianOf (withCables));
        }
        const double plain = MedianOf (plainRuns), withCables = MedianOf (cableRuns);
        std::printf ("%-6.0f %14.3f %14.3f %14.3f\n", zoom * 100.0f, plain, withCables, withCables - plain);
    }

    cables.RemoveAllCables();
    return 0;
}
