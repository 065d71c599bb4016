/*
 * Owns the cables and connects them to jacks, which register here and are found again by handle.
 * Connecting creates a cable, plugs it and records an undo step; removing releases the jacks
 * before the cable is deleted. Three timers drive the picture: one steps the sag, one sends out
 * signal dots and one moves them along. View settings are held here and written to the shared
 * preferences only when standalone. Drawers that paint the cables are children or helpers of this
 * layer and share its coordinates.
 */
#include "editor/cables/CableMgr.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include "controls/PSJack.h"
#include "controls/PSMultiJack.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "editor/GuiManager.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableMgrCableDrawer.h"
#include "editor/cables/CableMgrSignalDrawer.h"
#include "editor/cables/CableUndo.h"
#include "editor/cables/DragCableDrawer.h"

CableMgr::CableMgr (PSCore& owner) : core (owner)
{
    // The shared preferences are read only if something already uses them; otherwise the defaults
    // stay.
    if (PSPrefs::GetUserCount() > 0)
        prefs.ReadFrom (*PSPrefs::GetInstance());

    cableDrawer = std::make_unique<CableMgrCableDrawer> (*this);
    signalDrawer = std::make_unique<CableMgrSignalDrawer> (*this);
    dragDrawer = std::make_unique<DragCableDrawer>();
    addAndMakeVisible (*cableDrawer, 50);
    // Added after the cable drawer and with a higher order, so the dots lie over the cables.
    addAndMakeVisible (*signalDrawer, 55);

    SetSignalAnimation (0.5, false);

    setOpaque (false);
    // The layer covers the panel, so clicks must pass through it to the controls beneath.
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setAlwaysOnTop (true);

    bool fastSag = PSPrefs::GetUserCount() == 0;
    if (! fastSag)
    {
        auto* settings = PSPrefs::GetInstance();
        fastSag = settings->Options.OfferOpenGL && settings->UseOpenGL;
    }
    // The sag moves a fixed share per tick, so at 20 ms cables settle faster than at 50, and a
    // pause of ten ticks lasts 200 ms instead of 500.
    startTimer (SagTimer, fastSag ? 20 : 50);
}

CableMgr::~CableMgr()
{
    if (watchedParent != nullptr)
        watchedParent->removeComponentListener (this);
    // Done while the drawers still exist, because each cable repaints its area through them as it
    // goes.
    RemoveAllCables();
}

int CableMgr::CableTypeForJackType (int jackType)
{
    // Jack types go in pairs: 2 and 3 take cable type 1, 4 and 5 take type 2, and the rest take 0.
    if (jackType == 2 || jackType == 3)
        return 1;
    if (jackType == 4 || jackType == 5)
        return 2;
    return 0;
}

bool CableMgr::IsStandalone()
{
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
}

void CableMgr::StorePrefs()
{
    if (PSPrefs::GetUserCount() > 0)
        prefs.WriteTo (*PSPrefs::GetInstance());
}

//==============================================================================
void CableMgr::AddJack (PSJack* jack)
{
    if (jack != nullptr)
        jacks.addIfNotAlreadyThere (jack);
}

void CableMgr::RemoveJack (PSJack* jack)
{
    // The list holds plain pointers that FindJack follows, so a jack has to leave it before it is
    // destroyed.
    jacks.removeFirstMatchingValue (jack);
}

PSJack* CableMgr::FindJack (int handle) const
{
    for (auto* jack : jacks)
        if (jack->GetHandle() == handle)
            return jack;
    return nullptr;
}

PSJack* CableMgr::GetHoverJack() const
{
    return hoverJackHandle > 0 ? FindJack (hoverJackHandle) : nullptr;
}

Cable* CableMgr::FindCable (int cableHandle) const
{
    for (auto* cable : cables)
        if (cable->GetHandle() == cableHandle)
            return cable;
    return nullptr;
}

bool CableMgr::IsDragged (const Cable& cable) const
{
    return draggedCable.get() == &cable;
}

Cable* CableMgr::NewCable (int cableType)
{
    // The list owns the cable: taking it out with removeObject deletes it.
    return cables.add (new Cable (core, *this, cableType));
}

//==============================================================================
Cable* CableMgr::ConnectCable (int startJackHandle, int endJackHandle, bool withUndo, const juce::Colour* colour)
{
    const auto newColour = GetNewCableColor();
    const auto chosen = colour != nullptr ? *colour : newColour;

    auto* startJack = FindJack (startJackHandle);
    if (startJack == nullptr)
        return nullptr;

    auto* cable = NewCable (CableTypeForJackType (startJack->GetJackType()));
    if (! cable->SetJacks (startJackHandle, endJackHandle, withUndo))
    {
        // Two jacks of one type cannot be joined: keep no half-made cable (the module
        // hears it deleted again).
        cables.removeObject (cable);
        return nullptr;
    }

    // In random mode the constructor drew a colour of its own. Setting the chosen one here makes
    // the cable match the colour kept in the undo step.
    cable->SetColor (chosen);

    // The undo manager also runs an action when it is handed over, so the Connect action runs with
    // this cable already plugged.
    if (withUndo)
        if (core.Gui != nullptr)
            core.Gui->GetUndoManager().perform (new CableUndo (core, CableUndo::Connect, startJackHandle,
                                                               endJackHandle, chosen));
    return cable;
}

bool CableMgr::RemoveCable (int cableHandle, bool withUndo)
{
    auto* cable = FindCable (cableHandle);
    if (cable == nullptr)
        return false;

    cable->InvalidateArea();
    // Both jacks are fetched first, because the undo step needs their handles and the cable's
    // colour while the cable is still plugged. A cable with only one jack is removed without an
    // undo step.
    auto* startJack = cable->GetStartJack();
    auto* endJack = cable->GetEndJack();

    if (startJack != nullptr)
    {
        if (withUndo && endJack != nullptr && core.Gui != nullptr)
            core.Gui->GetUndoManager().perform (new CableUndo (core, CableUndo::Disconnect, startJack->GetHandle(),
                                                               endJack->GetHandle(), cable->GetColor()));
        startJack->SetCableHandle (0, withUndo);
    }
    if (endJack != nullptr)
        endJack->SetCableHandle (0, withUndo);

    // Deletes the cable, so nothing may use the pointer after this.
    cables.removeObject (cable);
    return true;
}

void CableMgr::RemoveAllCables()
{
    // Every jack gives up its handle before the list is cleared, so none is left naming a deleted
    // cable. No undo is recorded.
    for (auto* cable : cables)
    {
        cable->InvalidateArea();
        if (auto* jack = cable->GetStartJack())
            jack->SetCableHandle (0, false);
        if (auto* jack = cable->GetEndJack())
            jack->SetCableHandle (0, false);
    }
    cables.clear();
}

void CableMgr::UpdateAllCablePositions()
{
    for (auto* cable : cables)
        cable->UpdatePosition (true, false);
}

void CableMgr::RedrawAllCables()
{
    for (auto* cable : cables)
    {
        // Rebuilds even cables that have not moved, so that changed settings such as shadows or
        // the 3D stroke reach their paths.
        cable->InvalidateArea();
        cable->RebuildPaths (false);
        cable->InvalidateArea();
    }
    RecreateDrawerBuffer();
    repaint();
}

//==============================================================================
juce::Colour CableMgr::GetNewCableColor() const
{
    if (! randomColor)
        return cableColor;

    auto& random = juce::Random::getSystemRandom();
    const float brightness = random.nextFloat();
    const float saturation = random.nextFloat();
    const float hue = random.nextFloat();
    auto colour = juce::Colour (hue, saturation, brightness, (juce::uint8) 255);

    const float r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
    // The weights add up to 1, so a grey of 0.5 scores 0.5. Below 0.7 the colour gets brightness
    // 0.7, with hue and saturation kept.
    const float perceived = std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    if (perceived < 0.7f)
        colour = juce::Colour (colour.getHue(), colour.getSaturation(), 0.7f, colour.getAlpha());
    return colour;
}

void CableMgr::SetCableColor (bool random, juce::Colour colour)
{
    randomColor = random;
    cableColor = colour;
    // Only the standalone program stores the choice in the shared preferences; in a plug-in it
    // stays with this layer.
    if (IsStandalone())
    {
        prefs.RandomCableColor = random;
        prefs.CableColor = colour.getARGB();
        StorePrefs();
    }
}

void CableMgr::RecreateDrawerBuffer()
{
    // Switching the buffer off drops the cached image, so the next paint draws the cables afresh.
    cableDrawer->setBufferedToImage (false);
    cableDrawer->setBufferedToImage (true);
}

void CableMgr::SetTransparency (float level)
{
    transparency = juce::jlimit (0.0f, 1.0f, level);
    if (IsStandalone())
    {
        prefs.TransparencyLevel = transparency;
        StorePrefs();
    }
    RecreateDrawerBuffer();
    UpdateAllCablePositions();
    repaint();
}

void CableMgr::SetShowCables (bool show)
{
    if (show == showCables)
        return;
    showCables = show;
    if (IsStandalone())
    {
        prefs.ShowingCables = show;
        StorePrefs();
    }
    RecreateDrawerBuffer();
    UpdateAllCablePositions();
    repaint();
}

void CableMgr::SetCableThickness (double thickness)
{
    prefs.CableThickness = (float) juce::jlimit (0.1, 1.0, thickness);
    // Forced, because the jacks have not moved and the cables would otherwise keep their old
    // width.
    for (auto* cable : cables)
        cable->UpdatePosition (prefs.AnimateCables, true);
}

void CableMgr::SetSignalAnimation (double intensity, bool store)
{
    intensity = juce::jlimit (0.0, 1.0, intensity);
    if (store)
    {
        prefs.Antensity = intensity;
        StorePrefs();
    }

    // Below 0.01 the animation counts as off, and both dot timers stop.
    if (intensity < 0.01)
    {
        prefs.signalAnimationOn = false;
        stopTimer (DotEmitTimer);
        stopTimer (DotStepTimer);
        return;
    }

    prefs.signalAnimationOn = true;
    // Intensity 0.5 gives b 0.4, a dot every 1290 ms and 152 pixels per second; intensity 1 gives
    // 490 ms and 244.
    const double b = 0.8 * intensity;
    // Rounded: truncating lets floating-point error take a millisecond off whole figures.
    prefs.dotEmitInterval = juce::roundToInt ((1.0 - b) * 2000.0 + 90.0);
    prefs.dotSpeed = (float) (b * 230.0 + 60.0);
    if (isTimerRunning (DotEmitTimer))
    {
        // Starting a running timer begins its wait again, so repeated calls could hold back the
        // next dot. The new interval is taken up after the next one instead; the speed is read at
        // each step and needs no restart.
        restartEmitTimer = true;
    }
    else
    {
        startTimer (DotEmitTimer, prefs.dotEmitInterval);
        startTimer (DotStepTimer, dotTimerInterval);
    }
}

void CableMgr::ApplyCablePrefs()
{
    if (PSPrefs::GetUserCount() > 0)
        prefs.ReadFrom (*PSPrefs::GetInstance());

    // Not stored, since the value has just come from the preferences.
    SetSignalAnimation (prefs.Antensity, false);
    SetCableThickness (prefs.CableThickness);
    if (IsStandalone())
    {
        transparency = juce::jlimit (0.0f, 1.0f, prefs.TransparencyLevel);
        randomColor = prefs.RandomCableColor;
        cableColor = juce::Colour (prefs.CableColor);
        showCables = prefs.ShowingCables;
    }
    RecreateDrawerBuffer();
    repaint();
}

void CableMgr::SetHoverJack (int jackHandle)
{
    if (jackHandle != hoverJackHandle && prefs.TransButCurJack)
    {
        // Both the jack being left and the one being entered are repainted, as both change their
        // look. Painting happens later, when hoverJackHandle already holds the new value.
        for (auto* jack : { FindJack (hoverJackHandle), FindJack (jackHandle) })
        {
            if (jack == nullptr)
                continue;
            // A closed multi-jack stands for all of its cables.
            if (auto* multiJack = jack->GetMultiJack())
                multiJack->UpdateCables();
            else if (auto* cable = jack->GetCable())
                cable->InvalidateArea();
            jack->repaint();
        }
    }
    hoverJackHandle = jackHandle;
}

//==============================================================================
void CableMgr::resized()
{
    cableDrawer->setBounds (getLocalBounds());
    signalDrawer->setBounds (getLocalBounds());
    // The drag drawer is only sized here, as this layer does not add it as a child.
    dragDrawer->setSize (getWidth(), getHeight());
}

void CableMgr::parentHierarchyChanged()
{
    // The layer covers the whole panel and follows its size.
    auto* parent = getParentComponent();
    // This is also called when a more distant ancestor changes, and then there is nothing to do.
    if (parent == watchedParent)
        return;
    if (watchedParent != nullptr)
        watchedParent->removeComponentListener (this);
    watchedParent = parent;
    if (parent != nullptr)
    {
        parent->addComponentListener (this);
        setBounds (parent->getLocalBounds());
    }
}

void CableMgr::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The bounds are relative to the parent, so a parent that only moves needs no change here.
    if (wasResized)
        setBounds (component.getLocalBounds());
}

void CableMgr::timerCallback (int timerId)
{
    if (timerId == DotStepTimer)
    {
        for (auto* cable : cables)
            cable->StepSignalDots();
    }
    else if (timerId == DotEmitTimer)
    {
        for (auto* cable : cables)
        {
            auto* startJack = cable->GetStartJack();
            auto* endJack = cable->GetEndJack();
            // Handles come from the jacks actually found. A missing jack gives 0, which cannot
            // match a hover handle above 0.
            const int startHandle = startJack != nullptr ? startJack->GetHandle() : 0;
            const int endHandle = endJack != nullptr ? endJack->GetHandle() : 0;
            // Only cables on the jack under the mouse send dots; the others lose those still under
            // way.
            if (prefs.TransButCurJack && hoverJackHandle > 0
                && (startHandle == hoverJackHandle || endHandle == hoverJackHandle))
                cable->EmitSignalDot();
            else if (cable->GetNumSignalDots() > 0)
                cable->ClearSignalDots();
        }
        if (restartEmitTimer)
        {
            // The interval changed while the timer ran, and is applied now that its dot has been
            // sent.
            startTimer (DotEmitTimer, prefs.dotEmitInterval);
            restartEmitTimer = false;
        }
    }
    else if (timerId == SagTimer)
    {
        // Not forced, so the pauses set by the mouse push are counted down here.
        for (auto* cable : cables)
            cable->AnimateSag (false);
        // Comes after the loop, so that the drawer sees every cable's shape for this tick.
        cableDrawer->FollowSwinging();
    }
}
