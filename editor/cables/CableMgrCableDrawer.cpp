/*
 * Each paint asks the cable layer for its cables, opacity and hovered jack, draws the cables at
 * that opacity and, in one preference mode, draws the hovered jack's again at full opacity. The
 * sole state held here is a flag saying that swinging, not a drag, removed the image buffer.
 */
#include "editor/cables/CableMgrCableDrawer.h"
#include "controls/PSJack.h"
#include "controls/PSMultiJack.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableMgr.h"

CableMgrCableDrawer::CableMgrCableDrawer (CableMgr& owner) : mgr (owner)
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

void CableMgrCableDrawer::paint (juce::Graphics& g)
{
    auto& prefs = mgr.GetCablePrefs();
    const float opacity = mgr.IsShowingCables() ? mgr.GetTransparency() : 0.0f;

    if (! prefs.TransButCurJack)
    {
        if (prefs.TransparencyLevel != 0.0f && mgr.IsShowingCables())
            for (auto* cable : mgr.GetCables())
                cable->DrawCable (g, opacity);
        return;
    }

    if (opacity != 0.0f)
        for (auto* cable : mgr.GetCables())
            cable->DrawCable (g, opacity);

    // Hidden cables have opacity 0 and get past this check, so hovering still shows a jack's
    // cables; at 1 a second pass would change nothing.
    if (opacity == 1.0f)
        return;

    auto* hovered = mgr.GetHoverJack();
    if (hovered == nullptr)
        return;

    // Over a closed multi-jack the pointer stands for all of its cables.
    auto* multiJack = hovered->GetMultiJack();
    if (multiJack != nullptr && ! multiJack->IsOpen())
    {
        for (int i = 0; i < multiJack->GetNumJacks(); ++i)
            if (auto* jack = multiJack->GetJack (i))
                if (auto* cable = jack->GetCable())
                    cable->DrawCable (g, 1.0f);
    }
    else if (auto* cable = hovered->GetCable())
    {
        cable->DrawCable (g, 1.0f);
    }
}

void CableMgrCableDrawer::FollowSwinging()
{
    bool swinging = false;
    for (auto* cable : mgr.GetCables())
        swinging = swinging || cable->IsSwinging();

    if (swinging)
    {
        // A drag may have dropped the buffer already; the flag then stays false and EndCableDrag
        // restores it.
        if (getCachedComponentImage() != nullptr)
        {
            setBufferedToImage (false);
            unbufferedForSwing = true;
        }
    }
    else if (unbufferedForSwing)
    {
        unbufferedForSwing = false;
        if (mgr.GetDraggedCable() == nullptr)
            setBufferedToImage (true);
    }
}
