#include "EightiesAnimation.h"
#include <algorithm>
#include <cmath>
#include "ZenthaArt.h"

namespace
{
    std::unique_ptr<juce::Drawable> ParseWaitingLayer (const char* data, int size)
    {
        return juce::Drawable::createFromImageData (data, (size_t) size);
    }

    // The width of the picture's view box, which its drawing may not fill.
    float PictureWidth (const juce::Drawable* layer)
    {
        if (auto* picture = dynamic_cast<const juce::DrawableComposite*> (layer))
            return picture->getContentArea().getWidth();
        return layer != nullptr ? layer->getDrawableBounds().getWidth() : 0.0f;
    }

    // The floor's lines run from dark red at the horizon to bright red at the bottom.
    const juce::Colour horizonRed { 0xff8b0000 };
    const juce::Colour nearRed { 0xffff0000 };
}

bool EightiesAnimation::LoadArt()
{
    layers[Backdrop] = ParseWaitingLayer (ZenthaArt::waitingbackdrop_svg, ZenthaArt::waitingbackdrop_svgSize);
    layers[Ridges] = ParseWaitingLayer (ZenthaArt::waitingridges_svg, ZenthaArt::waitingridges_svgSize);
    layers[Stars] = ParseWaitingLayer (ZenthaArt::waitingstars_svg, ZenthaArt::waitingstars_svgSize);
    layers[Emblem] = ParseWaitingLayer (ZenthaArt::waitingemblem_svg, ZenthaArt::waitingemblem_svgSize);
    artLoaded = std::all_of (layers.begin(), layers.end(), [] (const auto& layer) { return layer != nullptr; });
    return artLoaded;
}

void EightiesAnimation::Start()
{
    running = true;
    if (! artLoaded && ! LoadArt())
        return;
    startTimer (TimerId, TimerIntervalMs);
}

void EightiesAnimation::timerCallback (int timerId)
{
    if (timerId != TimerId)
        return;

    if (running)
        phase += PhaseStep;

    // The stars keep their own height and stretch across the width of their picture.
    starTransform = {};
    if (const auto starsWidth = PictureWidth (layers[Stars].get()); starsWidth > 0.0f)
        starTransform = juce::AffineTransform::scale ((float) getWidth() / starsWidth, 1.0f);

    if (running)
    {
        // The stars pulse with |sin| of the phase, never quite going out.
        const auto reduced = std::remainder (phase, juce::MathConstants<float>::twoPi);
        starOpacity = juce::jmax (DimmestStars, std::abs (std::sin (reduced)));
    }
    repaint();
}

void EightiesAnimation::paint (juce::Graphics& g)
{
    if (layers[Ridges] == nullptr)
        return;

    const int w = getWidth();
    const int h = getHeight();
    const int horizon = h / 2;
    const auto stretched = juce::RectanglePlacement::stretchToFit;

    if (layers[Backdrop] != nullptr)
        layers[Backdrop]->drawWithin (g, { 0.0f, 0.0f, (float) w, (float) h }, stretched, 1.0f);
    layers[Ridges]->drawWithin (g, juce::Rectangle<int> (0, horizon, w, h - horizon).toFloat(), stretched, 1.0f);

    if (layers[Stars] != nullptr)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, 0, w, horizon);
        layers[Stars]->draw (g, starOpacity, starTransform);
    }

    // A floor in perspective: the gaps between the lines grow by 1.5 px each.
    float v = (float) horizon;
    for (int i = 0;; ++i)
    {
        if (i > 0)
            v += 1.5f * (float) i;
        if (v >= (float) h)
            break;
        g.setColour (horizonRed.interpolatedWith (nearRed, (v - (float) horizon) / (float) (h - horizon)));
        g.fillRect (0, (int) v, w, 1);
    }

    if (layers[Emblem] != nullptr)
        layers[Emblem]->drawWithin (g, juce::Rectangle<int> (w / 2 - 144, h / 2 - 187, 288, 207).toFloat(), stretched, 1.0f);
}
