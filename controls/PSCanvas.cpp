/*
 * Keeps a module-painted canvas in step with its resolution. SetSize and SetPosition multiply what
 * they are given by the factor that the half-scale transform takes back, and paint asks the
 * module's object for a picture each time. SetPosition may be called on another thread and is then
 * queued; SetSize changes the component directly.
 */
#include "controls/PSCanvas.h"
#include <climits>
#include "controls/updates/TSUpdaters.h"
#include "core/logging/Log.h"
#include "core/PSHost.h"

PSCanvas::PSCanvas (PSCore* owner, int width, int height) : PSComponent (owner, this)
{
    setSize (LimitSide (width, "width"), LimitSide (height, "height"));
    SetWantsMouseEvents (true);
}

void PSCanvas::Destroy()
{
    UnloadSkin();
    delete this;
}

int PSCanvas::LimitSide (int side, const char* what)
{
    const int limited = juce::jlimit (0, MaxSide, side);
    if (limited != side)
        LogText ("Canvas " + GetName() + ": " + what + " " + juce::String (side) + " limited to " + juce::String (limited));
    return limited;
}

void PSCanvas::SetHighResolution (bool on)
{
    highResolution = on;
    setTransform (juce::AffineTransform::scale (on ? 0.5f : 1.0f));
}

void PSCanvas::SetSize (int width, int height)
{
    const int w = LimitSide (width, "width");
    const int h = LimitSide (height, "height");
    setBounds (getX(), getY(), w, h);
    setTransform (juce::AffineTransform::scale (highResolution ? 0.5f : 1.0f));
    if (highResolution)
        setBounds (getX(), getY(), 2 * w, 2 * h);
}

void PSCanvas::SetPosition (int x, int y)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        QueueUpdate (std::make_unique<TSSetPosition> (this, x, y));
        return;
    }

    // The doubled position makes up for the half scale.
    const auto s = (juce::int64) Scale();
    // Doubling is done in 64 bits, as 2 * 1500000000 would overflow an int; here it ends at
    // INT_MAX.
    const auto scaled = [s] (int v) { return (int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, s * v); };
    setBounds (scaled (x), scaled (y), getWidth(), getHeight());
}

void PSCanvas::paint (juce::Graphics& g)
{
    auto* control = static_cast<ModuleCanvasControl*> (GetModuleControl());
    const auto clip = g.getClipBounds();
    if (control == nullptr || clip.isEmpty())
        return;

    // Starts at the origin even for a clip further in, so the picture needs no offset: a clip from
    // (50, 20) of 100 by 80 asks for 150 by 100.
    const auto* picture = control->RenderCanvas (0, 0, clip.getRight(), clip.getBottom());
    if (picture != nullptr && picture->isValid())
        g.drawImageAt (*picture, 0, 0);
}
