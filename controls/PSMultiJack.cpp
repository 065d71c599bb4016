/*
 * Shows several jacks as one socket that opens into a ring, the platter, with a slot for each
 * sub-jack. Mouse and timer events call OpenPlatter() or ClosePlatter(), which set start and
 * target rectangles in cable layer coordinates; AnimatePlatter() then moves the bounds between
 * them and deals out the slots on each tick. While open or animating is set, collapsedBounds keeps
 * the closed position and must not be overwritten. Sub-jacks are created and removed through the
 * module's object, and removed ones wait in removedJacks until a timer deletes them. Cable work
 * goes to CableMgr, which may be null.
 */
#include "controls/PSMultiJack.h"
#include "controls/PSJack.h"
#include "controls/undo/MultiJackUndo.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "core/PSPrefs.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableMgr.h"
#include "editor/cables/CableUndo.h"
#include "editor/colours/PopupColorPicker.h"
#include "editor/toolbar/PSToolbar.h"

PSMultiJack::PSMultiJack (PSCore* owner, int type)
    : PSComponent (owner, this), jackType (type),
      clock ([] { return juce::Time::currentTimeMillis(); }),
      pointer ([] { return juce::Desktop::getMousePosition(); })
{
    // Listening to itself lets componentMovedOrResized() reroute the cables after each move or
    // resize, including the steps of the platter animation.
    addComponentListener (this);
    // The painted result is cached as an image, so a change of state such as hover shows only
    // after repaint().
    setBufferedToImage (true);
}

PSMultiJack::~PSMultiJack()
{
    removeComponentListener (this);
    // Jacks still in the list are only detached here, not deleted. The entries are weak
    // references, so get() can give null for a jack that is already gone.
    for (auto& jack : jacks)
        if (auto* j = jack.get())
            removeChildComponent (j);
    jacks.clear();
    // Sub-jacks given back but not deleted yet belong to no one else.
    for (auto& jack : removedJacks)
        delete jack.get();
    removedJacks.clear();
    // Clears the weak references to this object, such as the one ShowCableMenu() holds while its
    // menu is up.
    masterReference.clear();
}

void PSMultiJack::Destroy()
{
    delete this;
}

juce::String PSMultiJack::GetTypeName()
{
    return PSJack::TypeNameFor (jackType);
}

void PSMultiJack::SetName (const juce::String& newName)
{
    PSComponent::SetName (newName);
    for (auto& jack : jacks)
        if (auto* j = jack.get())
            j->SetName (newName);
}

juce::String PSMultiJack::GetValueText()
{
    return PSComponent::GetValueText();
}

void PSMultiJack::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    jackPicture.LoadFromSkin (newSkin, "jack");
    for (auto& jack : jacks)
        if (auto* j = jack.get())
            j->ApplySkin (newSkin);
    repaint();
}

CableMgr* PSMultiJack::GetCableMgr() const
{
    auto* owner = GetCore();
    return owner != nullptr ? owner->GetCableMgr() : nullptr;
}

//==============================================================================
void PSMultiJack::AddJack (PSJack* jack)
{
    if (jack == nullptr)
        return;
    // Sub-jacks stay hidden while the platter is closed; OpenPlatter() shows them.
    jack->setVisible (false);
    jacks.add (jack);
    addChildComponent (jack, jacks.size() - 1);
    jack->setTopLeftPosition (0, 0);
    if (IsSkinLoaded())
    {
        // A later jack copies the size of the first, because AnimatePlatter() lays out all slots
        // with a single jack width. For the first jack itself this changes nothing.
        if (auto* first = GetJack (0))
            jack->setSize (first->getWidth(), first->getHeight());
        jack->ApplySkin (GetSkin());
    }
    jack->SetName (GetName());
}

PSJack* PSMultiJack::GetJack (int index) const
{
    return juce::isPositiveAndBelow (index, jacks.size()) ? jacks.getReference (index).get() : nullptr;
}

int PSMultiJack::IndexOfJack (const PSJack* jack) const
{
    for (int i = 0; i < jacks.size(); ++i)
        if (jack != nullptr && jacks.getReference (i).get() == jack)
            return i;
    return -1;
}

bool PSMultiJack::MoveJack (PSJack* jack, int index)
{
    const int current = IndexOfJack (jack);
    if (index == current || ! juce::isPositiveAndBelow (index, jacks.size()))
        return false;
    if (current >= 0)
        jacks.move (current, index);
    return true;
}

int PSMultiJack::CountConnectedJacks() const
{
    int count = 0;
    for (auto& jack : jacks)
        if (auto* j = jack.get(); j != nullptr && j->GetCable() != nullptr)
            ++count;
    return count;
}

bool PSMultiJack::HasCable() const
{
    return GetFirstConnectedJack() != nullptr;
}

PSJack* PSMultiJack::GetFirstConnectedJack() const
{
    for (auto& jack : jacks)
        if (auto* j = jack.get(); j != nullptr && j->GetCable() != nullptr)
            return j;
    return nullptr;
}

PSJack* PSMultiJack::GetFreeJack()
{
    for (auto& jack : jacks)
        if (auto* j = jack.get(); j != nullptr && j->GetCable() == nullptr)
            return j;
    // With no free jack left a new one is requested as an undoable step. The result is null if the
    // module refuses or MaxJacks is reached.
    return RequestNewJack (true);
}

PSJack* PSMultiJack::RequestNewJack (bool withUndo)
{
    auto* object = static_cast<ModuleMultiJackControl*> (GetModuleControl());
    if (object == nullptr || jacks.size() >= MaxJacks)
        return nullptr;

    // The module makes the jack and answers with its handle. The jack must have been put in the
    // list by the time this call returns, since the search below looks for it there; a handle of 0
    // or less means there is none.
    const int jackHandle = object->AddJackRequested();
    if (jackHandle <= 0)
        return nullptr;

    PSJack* added = nullptr;
    for (auto& jack : jacks)
        if (auto* j = jack.get(); j != nullptr && j->GetHandle() == jackHandle)
            added = j;
    if (added == nullptr)
        return nullptr;

    if (withUndo)
        if (auto* undo = GetUndoManager())
            undo->perform (new MultiJackUndo (*GetCore(), MultiJackUndo::JackAdded, *this, *added));
    return added;
}

bool PSMultiJack::RemoveJack (int jackHandle, bool withUndo)
{
    PSJack* jack = nullptr;
    for (auto& j : jacks)
        if (j.get() != nullptr && j->GetHandle() == jackHandle)
            jack = j.get();
    if (jack == nullptr)
        return false;

    auto* object = static_cast<ModuleMultiJackControl*> (GetModuleControl());
    // The module's answer only becomes the return value; the jack is taken out of the list either
    // way.
    const bool result = object != nullptr ? object->RemoveJackRequested (jackHandle) : true;

    if (withUndo)
        if (auto* undo = GetUndoManager())
            undo->perform (new MultiJackUndo (*GetCore(), MultiJackUndo::JackRemoved, *this, *jack));

    if (auto* panel = GetContainer())
        panel->UnregisterComponent (jack);
    // Until it is deleted the jack must not be found by its jackHandle, which an undo may give
    // to a new jack at once.
    if (auto* mgr = GetCableMgr())
        mgr->RemoveJack (jack);
    removeChildComponent (jack);
    jacks.remove (IndexOfJack (jack));

    removedJacks.add (jack);
    // Removals close together share one timer. A jack removed 150 ms after the first is deleted
    // about 50 ms later, together with it. Deferring the deletion keeps the pointer usable for
    // callers that are still working with the jack.
    if (! isTimerRunning (DeleteJacksTimerId))
        startTimer (DeleteJacksTimerId, 200);
    return result;
}

void PSMultiJack::EnsureNumJacks (int count)
{
    count = juce::jmin (count, MaxJacks);
    // These jacks leave no undo steps. The loop ends at the first refusal, so fewer than count
    // jacks may result, and a count below the present size removes nothing.
    for (int i = jacks.size(); i < count; ++i)
        if (RequestNewJack (false) == nullptr)
            break;
}

void PSMultiJack::OnSubJackConnected (bool withUndo)
{
    if (auto* mgr = GetCableMgr(); mgr != nullptr && ! mgr->IsMultiJackResizeAllowed())
        return;
    // Keeps one socket free for the next cable: once the last free jack is taken, another is
    // requested.
    if (CountConnectedJacks() == jacks.size())
        RequestNewJack (withUndo);
}

void PSMultiJack::OnSubJackDisconnected (int jackHandle, bool withUndo)
{
    if (auto* mgr = GetCableMgr(); mgr != nullptr && ! mgr->IsMultiJackResizeAllowed())
        return;
    // Shrinks only above six jacks, and only if a free jack remains afterwards. With 8 jacks and 6
    // counted as connected, 7 < 8 removes one; with 7 connected, 8 < 8 is false and the only free
    // jack stays.
    if (jacks.size() > 6 && CountConnectedJacks() + 1 < jacks.size())
        RemoveJack (jackHandle, withUndo);
}

//==============================================================================
juce::Rectangle<int> PSMultiJack::ToCableLayer (juce::Rectangle<int> bounds) const
{
    auto* layer = static_cast<juce::Component*> (GetCableMgr());
    auto* parent = getParentComponent();
    // Without a cable layer or parent the bounds stay in the parent's coordinates, and the
    // animation then works in those throughout.
    if (layer == nullptr || parent == nullptr)
        return bounds;
    return layer->getLocalArea (parent, bounds);
}

juce::Rectangle<int> PSMultiJack::GetOpenBounds() const
{
    auto* first = GetJack (0);
    if (first == nullptr)
        return getBounds();

    const int jw = first->getWidth(), jh = first->getHeight();
    // Leaves room for one jack on every side: a 20 by 20 socket with jacks of the same size opens
    // to 60 by 60. The current bounds are the base, so this expects the closed state.
    auto bounds = juce::Rectangle<int> (getX() - jw, getY() - jh,
                                        juce::jmax (0, getWidth() + 2 * jw), juce::jmax (0, getHeight() + 2 * jh));
    const int n = jacks.size();
    if (n > 6)
    {
        // Above six jacks the ring's circumference allows 1.5 jack widths for each. For 12 jacks
        // of width 20, r is about 57.3, so the diameter 114.6 exceeds 60; g becomes 27 and the
        // platter 114 wide.
        const double r = jw * 1.5 * n / juce::MathConstants<double>::twoPi;
        if (2.0 * r > bounds.getWidth())
            if (const int g = (int) ((2.0 * r - bounds.getWidth()) / 2.0); g != 0)
                bounds = bounds.expanded (g);
    }
    return bounds;
}

void PSMultiJack::OpenPlatter (bool byTouch)
{
    stopTimer (HoverOpenTimerId);
    // Both flags are set before any bounds change, because resized() and moved() would otherwise
    // store the growing platter as the collapsed position.
    open = true;
    animating = true;
    startBounds = ToCableLayer (collapsedBounds);
    toFront (false);

    // The platter stays inside the cable layer, or without one inside the parent.
    auto target = ToCableLayer (GetOpenBounds());
    auto* layer = static_cast<juce::Component*> (GetCableMgr());
    if (auto* area = layer != nullptr ? layer : getParentComponent())
    {
        // In a layer 800 wide, a platter 114 wide at x = 740 moves back to 686. If it is wider
        // than the layer, the outer jmax keeps its left edge at 0.
        target.setX (juce::jmax (0, juce::jmin (target.getX(), area->getWidth() - target.getWidth())));
        target.setY (juce::jmax (0, juce::jmin (target.getY(), area->getHeight() - target.getHeight())));
    }
    targetBounds = target;
    animationStart = clock();
    for (auto& jack : jacks)
        if (auto* j = jack.get())
            j->setVisible (true);

    // The timers start before the first AnimatePlatter() call, since with animations off that call
    // finishes at once and stops the animation timer.
    startTimer (AnimationTimerId, 40);
    // This timer repeats and closes the platter at the first tick that finds the pointer outside.
    // Touch gets a longer interval before the first check.
    startTimer (AutoCloseTimerId, byTouch ? 2200 : 200);
    AnimatePlatter();
}

void PSMultiJack::ClosePlatter()
{
    stopTimer (AutoCloseTimerId);
    stopTimer (HoverOpenTimerId);
    hover = false;
    open = false;
    // Starts from the current bounds rather than the open target, so closing in the middle of the
    // opening animation does not jump.
    startBounds = ToCableLayer (getBounds());
    animating = true;
    targetBounds = ToCableLayer (collapsedBounds);
    animationStart = clock();
    startTimer (AnimationTimerId, 40);
    AnimatePlatter();
}

float PSMultiJack::WrappedAngleDistance (float a, float b)
{
    const float twoPi = juce::MathConstants<float>::twoPi;
    // Takes the short way round the circle, so the result lies between 0 and pi. Angles 6.2 and
    // 0.1 differ by 6.1, which becomes about 0.18. The fmod also allows inputs beyond a full turn.
    float d = std::fmod (std::abs (a - b), twoPi);
    return d > juce::MathConstants<float>::pi ? twoPi - d : d;
}

void PSMultiJack::AnimatePlatter()
{
    auto* mgr = GetCableMgr();
    // The manager's preferences come first. Without a manager the shared PSPrefs are read only
    // while they have users; otherwise animations count as on.
    const bool animations = mgr != nullptr ? mgr->GetCablePrefs().bDoJackPlatterAnimations
                                           : (PSPrefs::GetUserCount() > 0 ? PSPrefs::GetInstance()->bDoJackPlatterAnimations : true);
    const auto elapsed = clock() - animationStart;
    double p = (double) elapsed / AnimationMs;
    if (elapsed > AnimationMs || ! animations)
        p = 1.0;
    // The parent may move within the cable layer while the platter closes, so the target is worked
    // out again on each tick.
    if (! open)
        targetBounds = ToCableLayer (collapsedBounds);

    // Moves linearly and drops the fraction of the distance: from 100 to 40 at p = 0.5 gives 70.
    // At the end it returns the target itself, so no rounding error is left.
    const auto step = [p] (int from, int to) { return p >= 1.0 ? to : from - (int) ((from - to) * p); };
    const juce::Rectangle<int> layerBounds (step (startBounds.getX(), targetBounds.getX()),
                                            step (startBounds.getY(), targetBounds.getY()),
                                            step (startBounds.getWidth(), targetBounds.getWidth()),
                                            step (startBounds.getHeight(), targetBounds.getHeight()));
    auto* layer = static_cast<juce::Component*> (mgr);
    auto* parent = getParentComponent();
    // The bounds are set before the slots are placed, because the slot radius comes from the new
    // width.
    setBounds (layer != nullptr && parent != nullptr ? parent->getLocalArea (layer, layerBounds) : layerBounds);

    // Each connected sub-jack takes the slot nearest the direction of its cable's far end.
    struct Entry { PSJack* jack; float key; bool connected; juce::Point<float> far; };
    std::vector<Entry> entries;
    const auto centre = (layer != nullptr ? ToCableLayer (getBounds()) : getBounds()).getCentre().toFloat();
    for (auto& ref : jacks)
    {
        auto* jack = ref.get();
        if (jack == nullptr)
            continue;
        Entry entry { jack, 0.0f, false, {} };
        if (auto* cable = jack->GetCable(); cable != nullptr && layer != nullptr)
        {
            auto* farJack = cable->GetStartJack() == jack ? cable->GetEndJack() : cable->GetStartJack();
            if (farJack != nullptr)
            {
                juce::Point<float> far;
                // For a jack in another multi-jack, its centre is measured from that multi-jack's
                // top left corner. Its present slot is ignored, so the slot order over there does
                // not affect the order here.
                if (auto* farMulti = farJack->GetMultiJack())
                    far = layer->getLocalPoint (farMulti, juce::Point<float> (farJack->getWidth() * 0.5f, farJack->getHeight() * 0.5f));
                else
                    far = layer->getLocalPoint (farJack, farJack->getLocalBounds().getCentre().toFloat());
                // The angle runs clockwise from straight up, the same scale as theta below. A far
                // end directly to the right gives atan2 = pi, and less half a pi that is pi / 2;
                // one directly above gives 0.
                float key = std::atan2 (centre.y - far.y, centre.x - far.x) - juce::MathConstants<float>::halfPi;
                key = std::fmod (key, juce::MathConstants<float>::twoPi);
                if (key < 0.0f)
                    key += juce::MathConstants<float>::twoPi;
                entry = { jack, key, true, far };
            }
        }
        entries.push_back (entry);
    }
    // Entries with equal keys keep their order in jacks. Unconnected ones all have key 0.
    std::stable_sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return a.key < b.key; });

    if (! entries.empty())
    {
        // Read before the loop, which erases entries as it uses them.
        const int jw = entries.front().jack->getWidth();
        const int W = getWidth(), H = getHeight();
        int radius = W / 2 - jw / 2;
        // A closing platter can shrink to the size of one jack, which would make the radius 0.
        if (radius <= 1)
            radius = 1;
        const int n = (int) entries.size();
        const float slotStep = juce::MathConstants<float>::twoPi / (float) n;

        for (int k = 0; k < n; ++k)
        {
            // Slot 0 is on the right and the others follow clockwise. With W = H = 60 and jw = 20
            // the radius is 20, so slot 0 has its top left corner at (40, 20). Theta may pass a
            // full turn: slot 5 of 6 is at 390 degrees, which WrappedAngleDistance() folds back.
            const float theta = (float) k * slotStep + juce::MathConstants<float>::halfPi;
            const juce::Point<int> slot (W / 2 + (int) (std::sin (theta) * radius) - jw / 2,
                                         H / 2 - (int) (std::cos (theta) * radius) - jw / 2);
            const auto slotInLayer = layer != nullptr ? layer->getLocalPoint (this, slot).toFloat() : slot.toFloat();

            auto chosen = entries.end();
            float best = 2000000.0f;
            for (auto it = entries.begin(); it != entries.end(); ++it)
            {
                // Within one step, short of the neighbouring slot's exact angle.
                if (! it->connected || WrappedAngleDistance (theta, it->key) >= slotStep - 1.0e-4f)
                    continue;
                // Among the cables in angular range, the one whose far end is closest to this slot
                // wins. On a tie the earlier entry stays.
                const float distance = it->far.getDistanceFrom (slotInLayer);
                if (distance < best)
                {
                    best = distance;
                    chosen = it;
                }
            }
            // A slot with no suitable cable takes a free jack first, and only then a connected one
            // that points elsewhere. There are as many slots as entries and each slot uses one up,
            // so the list is never empty here.
            if (chosen == entries.end())
                chosen = std::find_if (entries.begin(), entries.end(), [] (const Entry& e) { return ! e.connected; });
            if (chosen == entries.end())
                chosen = entries.begin();

            auto* jack = chosen->jack;
            entries.erase (chosen);
            jack->setTopLeftPosition (slot);
            if (auto* cable = jack->GetCable())
            {
                // Comes after the jack has moved, so that the cable is routed to its new slot.
                cable->UpdatePosition (true, true);
                cable->AnimateSag (false);
            }
        }
    }

    if (p >= 1.0)
    {
        // When closing, the jacks stay visible until the last step.
        if (! open)
            for (auto& jack : jacks)
                if (auto* j = jack.get())
                    j->setVisible (false);
        // Cleared only after the final setBounds(), so that the moves of the animation never reach
        // collapsedBounds.
        animating = false;
        stopTimer (AnimationTimerId);
    }
}

void PSMultiJack::UpdateCables()
{
    for (auto& jack : jacks)
        if (auto* j = jack.get())
            if (auto* cable = j->GetCable())
                cable->InvalidateArea();
    repaint();
}

void PSMultiJack::RerouteCables()
{
    for (auto& jack : jacks)
        if (auto* j = jack.get())
            if (auto* cable = j->GetCable())
                cable->UpdatePosition (true, true);
}

void PSMultiJack::SetDragHover (bool on)
{
    if (! on)
    {
        hover = false;
        repaint();
        return;
    }
    // Only a jack that already has a cable starts the wait for opening. Turning hover off leaves
    // the timer running, but its callback checks hover before it opens anything.
    if (isEnabled() && ! hover && ! animating && HasCable())
    {
        hover = true;
        repaint();
        startTimer (HoverOpenTimerId, 2000);
    }
}

//==============================================================================
void PSMultiJack::FollowCollapsedBounds()
{
    if (open || animating)
        return;
    collapsedBounds = getBounds();
}

void PSMultiJack::resized()
{
    if (open || animating)
        return;
    FollowCollapsedBounds();
    for (auto& jack : jacks)
        if (auto* j = jack.get())
        {
            // A jack that has no size yet takes that of the closed control. All sub-jacks share
            // the top left corner until the platter opens.
            if (j->getWidth() == 0)
                j->setSize (getWidth(), getHeight());
            j->setTopLeftPosition (0, 0);
        }
}

void PSMultiJack::moved()
{
    FollowCollapsedBounds();
}

void PSMultiJack::componentMovedOrResized (juce::Component&, bool, bool)
{
    RerouteCables();
}

void PSMultiJack::visibilityChanged()
{
    FollowVisibilityForSkin (isVisible());
}

bool PSMultiJack::hitTest (int x, int y)
{
    if (getLocalBounds().contains (x, y))
        return true;
    for (auto& jack : jacks)
        if (auto* j = jack.get(); j != nullptr && j->getBounds().contains (x, y))
            return true;
    return false;
}

void PSMultiJack::paint (juce::Graphics& g)
{
    // Disabled takes precedence over hover, which mouseEnter() sets even on a disabled control.
    const int state = ! isEnabled() ? SkinImage::StateDisabled : hover ? SkinImage::StateHover : SkinImage::StateNormal;
    // ClosePlatter() clears open at once, so the plain socket is already drawn while the platter
    // shrinks.
    if (! open)
    {
        if (jackPicture.IsLoaded (true))
            jackPicture.Draw (g, state);
        else
        {
            // Until a skin gives it pictures, a plain socket with a ring shows where it is.
            const auto socket = getLocalBounds().toFloat().reduced (1.0f);
            g.setColour (juce::Colour (hover ? 0xffb0b0b0 : 0xff808080).withMultipliedAlpha (isEnabled() ? 1.0f : 0.4f));
            g.fillEllipse (socket);
            g.setColour (juce::Colours::black);
            g.fillEllipse (socket.reduced (socket.getWidth() * 0.2f));
        }
        // The sub-jacks are hidden while closed, so the control draws the plug itself. Only the
        // first connected jack is shown, and the two comparisons choose which end of its cable is
        // here.
        if (auto* jack = GetFirstConnectedJack())
            if (auto* cable = jack->GetCable())
                cable->DrawPlugs (g, cable->GetStartJack() == jack, cable->GetEndJack() == jack, true);
        return;
    }
    if (jacks.size() == 6)
    {
        platterPicture.Draw (g, state);
        return;
    }
    const int W = getWidth(), H = getHeight();
    g.fillAll (juce::Colour (0xff3d3d3d));
    g.setColour (juce::Colour (0xff8f8f8e));
    g.drawRect (getLocalBounds().toFloat(), 2.0f);
    g.setColour (juce::Colour (0xff232323));
    // The inner area is inset by a quarter of the width on all four sides: 120 by 120 gives a 60
    // by 60 square at (30, 30).
    g.fillRect (W / 4, W / 4, juce::jmax (0, W / 2), juce::jmax (0, H - W / 2));
}

void PSMultiJack::timerCallback (int timerId)
{
    if (timerId == HoverOpenTimerId)
    {
        // JUCE timers repeat, so this one is stopped to make it fire once. The pointer is then
        // read afresh, as it may have left during the wait.
        stopTimer (HoverOpenTimerId);
        const auto mouse = getLocalPoint (nullptr, pointer());
        if (hover && juce::Rectangle<int> (getWidth(), getHeight()).contains (mouse))
            OpenPlatter (false);
    }
    else if (timerId == AnimationTimerId)
    {
        AnimatePlatter();
    }
    else if (timerId == AutoCloseTimerId)
    {
        const auto mouse = getLocalPoint (nullptr, pointer());
        if (open && ! juce::Rectangle<int> (getWidth(), getHeight()).contains (mouse))
            ClosePlatter();
    }
    else if (timerId == DeleteJacksTimerId)
    {
        // References that have already become null are skipped, so a jack deleted elsewhere is not
        // deleted twice.
        for (auto& jack : removedJacks)
            if (auto* j = jack.get())
                delete j;
        removedJacks.clear();
        stopTimer (DeleteJacksTimerId);
    }
}

//==============================================================================
bool PSMultiJack::IsAllowed() const
{
    if (respondsWhileDisabled)
        return true;
    return isEnabled() && ! IsDisabled();
}

PSJack* PSMultiJack::JackAt (juce::Point<int>)
{
    // The position is ignored, since the closed control shows a single socket. A connected jack
    // goes first so that a drag starts from the existing cable's jack.
    if (auto* connected = GetFirstConnectedJack())
        return connected;
    return GetJack (0);
}

void PSMultiJack::mouseMove (const juce::MouseEvent& e)
{
    if (auto* mgr = GetCableMgr())
    {
        mgr->OnMouseMove (e);
        if (! e.mods.isAnyMouseButtonDown() && ! open && ! animating && IsAllowed())
            if (auto* jack = GetFirstConnectedJack())
                mgr->SetHoverJack (jack->GetHandle());
    }
    ForwardMouseMove (e);
}

void PSMultiJack::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
    if (auto* mgr = GetCableMgr(); mgr != nullptr && ! dragging && ! open && ! animating && IsAllowed())
        if (auto* jack = GetFirstConnectedJack())
            mgr->SetHoverJack (jack->GetHandle());
}

void PSMultiJack::mouseExit (const juce::MouseEvent& e)
{
    if (IsAllowed())
    {
        // With the platter open, the pointer can leave this component just by moving onto a
        // sub-jack. The position is then still inside, so hover stays on.
        if (! getLocalBounds().contains (e.getPosition()) || ! open)
        {
            stopTimer (HoverOpenTimerId);
            if (! open)
                stopTimer (AutoCloseTimerId);
            hover = false;
            repaint();
        }
        if (auto* mgr = GetCableMgr(); mgr != nullptr && ! open && ! dragging)
            mgr->SetHoverJack (0);
        dragging = false;
        dragSource = nullptr;
    }
    ForwardMouseExit (e);
}

void PSMultiJack::mouseDown (const juce::MouseEvent& e)
{
    openedByPress = false;
    if (IsAllowed() && ! e.mods.isRightButtonDown() && ! open && ! animating)
    {
        auto* mgr = GetCableMgr();
        if (e.mods.isCtrlDown())
        {
            if (mgr != nullptr)
                mgr->SetConnectMode (true);
        }
        else if (CountConnectedJacks() < 2 || e.mods.isShiftDown())
        {
            dragging = false;
            dragSource = JackAt (e.getPosition());
        }
        else
        {
            // Tells mouseUp() that this same click opened the platter. With animations off,
            // animating is already false by then, and the release would close it again.
            openedByPress = true;
            OpenPlatter (e.source.isTouch());
        }
    }
    ForwardMouseDown (e);
}

void PSMultiJack::mouseDrag (const juce::MouseEvent& e)
{
    auto* mgr = GetCableMgr();
    if (mgr != nullptr && IsAllowed() && ! e.mods.isRightButtonDown() && ! mgr->IsConnectMode() && dragSource != nullptr
        && (dragging || e.getDistanceFromDragStart() > 2))
    {
        stopTimer (HoverOpenTimerId);
        const auto position = mgr->getLocalPoint (this, e.position);
        if (dragging)
            mgr->ContinueCableDrag (position, e);
        else
            mgr->BeginCableDrag (dragSource, position, e.mods.isShiftDown());
        dragging = true;
    }
    ForwardMouseDrag (e);
}

void PSMultiJack::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        ShowCableMenu (e.getScreenPosition());
    }
    else if (IsAllowed())
    {
        auto* mgr = GetCableMgr();
        if (mgr != nullptr && mgr->IsConnectMode())
        {
            mgr->OnMultiJackClicked (this);
            // Holding Ctrl keeps connect mode on, so several jacks can be clicked in a row. The
            // keys are read live here, not from the event.
            if (! juce::ModifierKeys::getCurrentModifiers().isCtrlDown())
                mgr->SetConnectMode (false);
        }
        else if (mgr != nullptr && dragging)
        {
            mgr->EndCableDrag (mgr->getLocalPoint (this, e.position));
            dragging = false;
        }
        else if (! openedByPress && ! animating)
        {
            if (open)
                ClosePlatter();
            else
                OpenPlatter (e.source.isTouch());
        }
        dragSource = nullptr;
    }
    ForwardMouseUp (e);
}

void PSMultiJack::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (IsAllowed() && ! animating)
    {
        if (open)
            ClosePlatter();
        else
            OpenPlatter (e.source.isTouch());
    }
    ForwardMouseDoubleClick (e);
}

void PSMultiJack::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // Ends connect mode when Ctrl is released without a click.
    if (auto* mgr = GetCableMgr(); mgr != nullptr && ! modifiers.isCtrlDown() && mgr->IsConnectMode())
        mgr->SetConnectMode (false);
}

juce::PopupMenu PSMultiJack::BuildCableMenu (PopupColorPicker*& picker)
{
    return PSJack::MakeCableMenu (CountConnectedJacks() > 0, TRANS ("Disconnect Cables"), picker);
}

void PSMultiJack::ShowCableMenu (juce::Point<int> screenPoint)
{
    PopupColorPicker* picker = nullptr;
    auto menu = BuildCableMenu (picker);
    // showMenu() runs its own message loop, in which this control can be deleted. The weak
    // reference shows that before any member is touched.
    const juce::WeakReference<PSMultiJack> self (this);
    const int result = menu.showMenu (juce::PopupMenu::Options()
                                          .withTargetScreenArea ({ screenPoint, screenPoint })
                                          .withParentComponent (GetGuiManager()));
    if (self == nullptr)
        return;

    ApplyCableMenuChoice (result, picker->picker);
    // The pointer may have moved while the menu was up, so hover is worked out from its present
    // position.
    hover = hitTest (getMouseXYRelative().x, getMouseXYRelative().y);
    repaint();
}

void PSMultiJack::ApplyCableMenuChoice (int result, const ColorPicker& picker)
{
    auto* gui = GetGuiManager();
    auto* mgr = GetCableMgr();
    const int connected = CountConnectedJacks();
    if (result == 1 && connected > 0 && gui != nullptr)
    {
        // One transaction covers all the cables, so a single undo restores every colour.
        gui->GetUndoManager().beginNewTransaction (TRANS ("Set Cable Color"));
        for (auto& jack : jacks)
            if (auto* j = jack.get())
                if (auto* cable = j->GetCable())
                    gui->GetUndoManager().perform (new CableUndo (*GetCore(), *cable, picker.colour));
    }
    else if (result == 1 && connected == 0)
    {
        if (mgr != nullptr)
            mgr->SetCableColor (picker.isRandom, picker.colour);
        if (gui != nullptr)
            gui->GetToolbar().UpdateItems();
    }
    else if (result == 2 && mgr != nullptr)
    {
        if (gui != nullptr)
            gui->GetUndoManager().beginNewTransaction (TRANS ("Disconnect Cables"));
        // The handles are collected first, because a disconnect can lead through
        // OnSubJackDisconnected() to RemoveJack(), which changes the list this loop walks over.
        juce::Array<int> handles;
        for (auto& jack : jacks)
            if (auto* j = jack.get())
                if (auto* cable = j->GetCable())
                    handles.add (cable->GetHandle());
        for (auto cableHandle : handles)
            mgr->RemoveCable (cableHandle, true);
    }
}
