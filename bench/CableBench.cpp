// What swinging patch cables cost the panel per animation frame: a panel with 32 cables
// whose middle points swing and settle, painted at 100 % and 150 % zoom, against the same
// panel painted with its cable layer hidden. Painted whole (the worst case) and, as the
// editor's window does, only where the frame's sag tick asked for a repaint. Run by hand,
// never by ctest.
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

    // Collects the areas the panel is asked to repaint, as a window would, instead of passing
    // them on: the panel is never painted through it.
    class RepaintRecorder final : public juce::CachedComponentImage
    {
    public:
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { everything = true; return false; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return false; }
        void releaseResources() override {}

        // The areas asked for since the last call, the whole panel when it was asked for.
        juce::RectangleList<int> Take (juce::Rectangle<int> whole)
        {
            juce::RectangleList<int> taken;
            if (everything)
                taken.add (whole);
            else
                taken = areas;
            taken.consolidate();
            areas.clear();
            everything = false;
            return taken;
        }

    private:
        juce::RectangleList<int> areas;
        bool everything = false;
    };

    double MillisecondsSince (juce::int64 start)
    {
        return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1000.0;
    }

    // Paints the panel at the zoom, whole or only within the areas given.
    void PaintPanel (PSContainer& panel, juce::Image& image, float zoom, const juce::RectangleList<int>* areas)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (zoom));
        if (areas == nullptr || g.reduceClipRegion (*areas))
            panel.paintEntireComponent (g, true);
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

    auto* recorder = new RepaintRecorder();
    panel.setCachedComponentImage (recorder);

    std::printf ("Cable animation: %d cables on a %d x %d panel, %d frames per run, median of %d runs\n",
                 NumCables, panel.getWidth(), panel.getHeight(), Frames, Runs);
    std::printf ("%-6s %-8s %14s %14s %14s   %s\n", "zoom", "painted", "panel ms", "with cables ms", "cables add ms",
                 "cables add ms in frames where they swing");

    const auto anySwinging = [&made]
    {
        for (auto* cable : made)
            if (cable->IsSwinging())
                return true;
        return false;
    };

    for (const bool dirtyOnly : { false, true })
    for (const float zoom : { 1.0f, 1.5f })
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (panel.getWidth() * zoom),
                           juce::roundToInt (panel.getHeight() * zoom), true);
        std::vector<double> plainRuns, cableRuns, swingPlainRuns, swingCableRuns;
        for (int run = 0; run < Runs; ++run)
        {
            std::vector<double> plain, withCables, swingPlain, swingCables;
            for (int frame = 0; frame < Frames; ++frame)
            {
                // Every 30 frames each cable is swung sideways and settles again.
                if (frame % 30 == 0)
                    for (int i = 0; i < made.size(); ++i)
                        made[i]->SetCurrentMid (made[i]->GetTargetMid() + juce::Point<float> ((i % 2 == 0 ? 1.0f : -1.0f) * 80.0f, -40.0f));

                // Showing and hiding the layer asks for the whole panel; that is not the frame's.
                const bool swinging = anySwinging();
                if (dirtyOnly)
                {
                    // One sag tick; its areas painted with the layer shown, then hidden.
                    auto start = juce::Time::getHighResolutionTicks();
                    recorder->Take ({});
                    cables.timerCallback (CableMgr::SagTimer);
                    const auto areas = recorder->Take (panel.getLocalBounds());
                    PaintPanel (panel, image, zoom, &areas);
                    withCables.push_back (MillisecondsSince (start));
                    cables.setVisible (false);
                    start = juce::Time::getHighResolutionTicks();
                    PaintPanel (panel, image, zoom, &areas);
                    plain.push_back (MillisecondsSince (start));
                    cables.setVisible (true);
                }
                else
                {
                    // A sag tick with the whole panel painted, once with the layer hidden.
                    cables.setVisible (false);
                    auto start = juce::Time::getHighResolutionTicks();
                    cables.timerCallback (CableMgr::SagTimer);
                    PaintPanel (panel, image, zoom, nullptr);
                    plain.push_back (MillisecondsSince (start));
                    cables.setVisible (true);
                    start = juce::Time::getHighResolutionTicks();
                    cables.timerCallback (CableMgr::SagTimer);
                    PaintPanel (panel, image, zoom, nullptr);
                    withCables.push_back (MillisecondsSince (start));
                }
                if (swinging)
                {
                    swingPlain.push_back (plain.back());
                    swingCables.push_back (withCables.back());
                }
            }
            plainRuns.push_back (MedianOf (plain));
            cableRuns.push_back (MedianOf (withCables));
            swingPlainRuns.push_back (MedianOf (swingPlain));
            swingCableRuns.push_back (MedianOf (swingCables));
        }
        const double plain = MedianOf (plainRuns), withCables = MedianOf (cableRuns);
        std::printf ("%-6.0f %-8s %14.3f %14.3f %14.3f   %.3f\n", zoom * 100.0f, dirtyOnly ? "changed" : "whole",
                     plain, withCables, withCables - plain, MedianOf (swingCableRuns) - MedianOf (swingPlainRuns));
    }

    panel.setCachedComponentImage (nullptr);
    cables.RemoveAllCables();
    return 0;
}
