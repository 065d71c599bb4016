// The cable layer's pointer gestures: the hovered jack, click-to-connect with Ctrl held,
// dragging new and existing cables (several at once from a multi-jack with Shift), snapping
// the loose end to a matching jack, dimming multi-jacks that cannot take the cable, and
// cables moving out of the pointer's way. Every edit of one gesture lands in one undo
// transaction, "Connect Cable".
#include "editor/cables/CableMgr.h"
#include "controls/PSJack.h"
#include "controls/PSMultiJack.h"
#include "core/PSCore.h"
#include "editor/GuiManager.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableMgrCableDrawer.h"
#include "editor/cables/DragCableDrawer.h"

// A set callback replaces the sound instead of adding to it, which keeps tests silent.
void CableMgr::Alert()
{
    if (onAlert != nullptr)
        onAlert();
    else
        getLookAndFeel().playAlertSound();
}

// Accepts null so that callers can pass GetMultiJack() of a plain jack and read the null result as
// "no free jack here".
PSJack* CableMgr::FreeJackOf (PSMultiJack* multiJack)
{
    return multiJack != nullptr ? multiJack->GetFreeJack() : nullptr;
}

// Searches the panel's children from the top down. Children that are neither jacks nor multi-jacks
// are passed over, so a label lying on a jack does not hide it. Null means nothing was hit or the
// layer has no parent.
juce::Component* CableMgr::ComponentAt (juce::Point<float> point) const
{
    auto* panel = getParentComponent();
    if (panel == nullptr)
        return nullptr;
    const auto p = panel->getLocalPoint (this, point.roundToInt());

    // The layer itself takes no clicks; look beneath it for the deepest jack or multi-jack.
    for (int i = panel->getNumChildComponents(); --i >= 0;)
    {
        auto* child = panel->getChildComponent (i);
        if (child == this || ! child->isVisible() || ! child->getBounds().contains (p))
            continue;
        if (auto* multiJack = dynamic_cast<PSMultiJack*> (child))
        {
            const auto inside = multiJack->getLocalPoint (panel, p);
            // Sub-jacks are tested by their bounds alone, so a closed multi-jack can yield a
            // hidden one. Callers must check isVisible() before they treat the result as the jack
            // under the pointer.
            for (int j = multiJack->getNumChildComponents(); --j >= 0;)
                if (auto* jack = dynamic_cast<PSJack*> (multiJack->getChildComponent (j)))
                    if (jack->getBounds().contains (inside))
                        return jack;
            return multiJack;
        }
        if (dynamic_cast<PSJack*> (child) != nullptr)
            return child;
    }
    return nullptr;
}

// Turning the mode on opens one transaction for all connections made until it is turned off;
// turning it off forgets the first pick and lifts the dimming. Repeated calls with the same value
// do nothing, so they do not split the transaction.
void CableMgr::SetConnectMode (bool on)
{
    if (on == connectMode)
        return;
    connectMode = on;
    if (on)
    {
        if (core.Gui != nullptr)
            core.Gui->GetUndoManager().beginNewTransaction (TRANS ("Connect Cable"));
        return;
    }
    rememberedType = NoJackType;
    rememberedJack = nullptr;
    rememberedMultiJack = nullptr;
    DimIncompatibleMultiJacks (false, nullptr);
}

// The first click stores one end and the second connects it. The stored end is kept after
// connecting: a multi-jack can feed several clicks in a row from its free sub-jacks, while a plain
// jack, now occupied, gives an alert on the next one.
void CableMgr::OnJackClicked (PSJack* j)
{
    // Both are safe pointers, so if the remembered component has been deleted this click counts as
    // a first click again.
    if (rememberedJack == nullptr && rememberedMultiJack == nullptr)
    {
        rememberedJack = j;
        rememberedMultiJack = nullptr;
        rememberedType = j->GetJackType();
        DimIncompatibleMultiJacks (connectMode, j);
        return;
    }
    // A click on a jack of the wrong type is ignored without an alert and leaves the first pick in
    // place.
    if (j->GetMatchingType() != rememberedType)
        return;

    // An occupied sub-jack stands for its multi-jack, so a free sibling takes the cable; an
    // occupied plain jack has no sibling and gives null.
    auto* b = j->GetCable() == nullptr ? j : FreeJackOf (j->GetMultiJack());
    PSJack* a = nullptr;
    PSMultiJack* aMultiJack = nullptr;
    if (auto* r = rememberedJack.getComponent())
    {
        aMultiJack = r->GetMultiJack();
        a = r->GetCable() == nullptr ? r : FreeJackOf (aMultiJack);
    }
    else
    {
        aMultiJack = rememberedMultiJack.getComponent();
        a = FreeJackOf (aMultiJack);
    }

    if (a != nullptr && b != nullptr)
    {
        ConnectCable (a->GetHandle(), b->GetHandle(), true, nullptr);
        return;
    }
    Alert();
    // Opens whichever multi-jack had no free sub-jack, or both, so that the user can see what
    // fills it.
    if (a == nullptr && aMultiJack != nullptr)
        aMultiJack->OpenPlatter (false);
    if (b == nullptr)
        if (auto* m = j->GetMultiJack())
            m->OpenPlatter (false);
}

void CableMgr::OnMultiJackClicked (PSMultiJack* m)
{
    if (rememberedJack == nullptr && rememberedMultiJack == nullptr)
    {
        if (auto* free = FreeJackOf (m))
        {
            juce::ignoreUnused (free);
            rememberedJack = nullptr;
            // The multi-jack is remembered rather than the sub-jack found free, because that one
            // may be taken by the second click. FreeJackOf is asked again then.
            rememberedMultiJack = m;
            rememberedType = m->GetJackType();
            DimIncompatibleMultiJacks (connectMode, m->GetJack (0));
        }
        else
        {
            Alert();
            m->OpenPlatter (false);
        }
        return;
    }

    // A multi-jack without jacks matches nothing.
    auto* first = m->GetJack (0);
    if (first == nullptr || first->GetMatchingType() != rememberedType)
        return;

    if (auto* r = rememberedJack.getComponent())
    {
        auto* a = FreeJackOf (m);
        if (a == nullptr)
            return;
        auto* b = r->GetCable() == nullptr ? r : FreeJackOf (r->GetMultiJack());
        if (b != nullptr)
        {
            // The clicked multi-jack gives the start here and the remembered jack the end, the
            // reverse of the order in the other branches.
            ConnectCable (a->GetHandle(), b->GetHandle(), true, nullptr);
            return;
        }
        Alert();
        if (auto* rm = r->GetMultiJack())
            rm->OpenPlatter (false);
        return;
    }

    auto* n = rememberedMultiJack.getComponent();
    auto* a = FreeJackOf (n);
    auto* b = FreeJackOf (m);
    if (a != nullptr && b != nullptr)
    {
        ConnectCable (a->GetHandle(), b->GetHandle(), true, nullptr);
        return;
    }
    Alert();
    if (a == nullptr && n != nullptr)
        n->OpenPlatter (false);
    if (b == nullptr)
        m->OpenPlatter (false);
}

void CableMgr::DimIncompatibleMultiJacks (bool on, PSJack* j)
{
    // During a drag callers pass null and the fixed end decides. With no jack at all the wanted
    // type is NoJackType.
    if (j == nullptr)
        j = dynamic_cast<PSJack*> (fixedJack.getComponent());
    const int wanted = j != nullptr ? j->GetMatchingType() : NoJackType;

    // A multi-jack comes up once for each of its listed sub-jacks; the IsDimmed checks make the
    // repeats harmless.
    for (auto* jack : jacks)
    {
        auto* m = jack->GetMultiJack();
        if (m == nullptr)
            continue;
        if (on && ! m->IsOpen() && m->GetJackType() != wanted)
        {
            // One that is disabled for another reason is not dimmed, so lifting the dimming later
            // does not enable it by mistake.
            if (m->isEnabled() && ! m->IsDimmed())
            {
                m->SetDimmed (true);
                m->setEnabled (false);
            }
        }
        else if (m->IsDimmed())
        {
            // Reached when dimming is turned off, and also while it is on if a dimmed multi-jack
            // now matches or has been opened.
            m->setEnabled (true);
            m->SetDimmed (false);
        }
    }
}

//==============================================================================
void CableMgr::BeginCableDrag (PSJack* j, juce::Point<float> p, bool grabAll)
{
    multiJackResizeAllowed = false;
    if (core.Gui != nullptr)
    {
        core.Gui->GetUndoManager().beginNewTransaction (TRANS ("Connect Cable"));
        core.Gui->SetDragAutoScroll (true);
    }
    // The buffer stays off for the whole drag; FollowSwinging leaves it off while a cable is
    // dragged, and EndCableDrag brings it back.
    cableDrawer->setBufferedToImage (false);

    auto* c = j->GetCable();
    if (c != nullptr)
    {
        newCableDrag = false;
        // The grabbed end comes loose (handle 0) and the remaining jack changes sides. For a cable
        // from 5 to 9, grabbing 5 gives 9 to 0, and grabbing 9 gives 0 to 5.
        if (c->GetStartJack() == j)
        {
            fixedJack = c->GetEndJack();
            c->SetJacks (c->GetEndJackHandle(), 0, false);
        }
        else
        {
            fixedJack = c->GetStartJack();
            c->SetJacks (0, c->GetStartJackHandle(), false);
        }
    }
    else
    {
        c = NewCable (CableTypeForJackType (j->GetJackType()));
        c->SetJacks (j->GetHandle(), 0, false);
        fixedJack = j;
        newCableDrag = true;
    }

    (draggedCable.get() == c ? static_cast<juce::Component&> (*dragDrawer)
                             : static_cast<juce::Component&> (*cableDrawer)).repaint (c->GetDrawBounds());
    // Set after the repaint above, which has to reach the drawer that showed the cable until now.
    draggedCable = c;
    c->SetLooseEnd (p);

    addAndMakeVisible (*dragDrawer, 300);
    // The drag drawer is a child during drags only, so it takes the layer's current size each
    // time; both then share the same coordinates.
    dragDrawer->setSize (getWidth(), getHeight());
    dragDrawer->AddCable (c);

    if (auto* m = j->GetMultiJack(); grabAll && m != nullptr)
    {
        // The other cables of the multi-jack are loosened the same way but are known to the drag
        // drawer alone. Their loose ends get a position at the next ContinueCableDrag, and
        // snapping is decided by the dragged cable.
        for (int i = 0; i < m->GetNumJacks(); ++i)
        {
            auto* k = m->GetJack (i);
            auto* d = k != nullptr && k != j ? k->GetCable() : nullptr;
            if (d == nullptr)
                continue;
            if (d->GetStartJack() == k)
                d->SetJacks (d->GetEndJackHandle(), 0, false);
            else
                d->SetJacks (0, d->GetStartJackHandle(), false);
            dragDrawer->AddCable (d);
        }
    }

    dimmedThisDrag = false;
    dragStart = p;
}

void CableMgr::ContinueCableDrag (juce::Point<float> p, const juce::MouseEvent& e)
{
    auto* dragged = draggedCable.get();
    if (p == dragStart || dragged == nullptr)
        return;

    auto* hit = ComponentAt (p);
    PSJack* candidate = nullptr;
    PSMultiJack* hoveredMultiJack = nullptr;
    if (auto* jack = dynamic_cast<PSJack*> (hit))
    {
        hoveredMultiJack = jack->GetMultiJack();
        // A hidden sub-jack means the pointer is over a closed multi-jack, so its free sub-jack is
        // the one to snap to.
        if (jack->isVisible())
            candidate = jack;
        else if (hoveredMultiJack != nullptr && hoveredMultiJack->isEnabled())
            candidate = FreeJackOf (hoveredMultiJack);
    }
    else if ((hoveredMultiJack = dynamic_cast<PSMultiJack*> (hit)) != nullptr && hoveredMultiJack->isEnabled())
    {
        candidate = FreeJackOf (hoveredMultiJack);
    }

    if (candidate != nullptr)
    {
        auto* anchor = dragged->GetStartJack() != nullptr ? dragged->GetStartJack() : dragged->GetEndJack();
        if (anchor != nullptr && candidate->GetJackType() == anchor->GetMatchingType())
        {
            const auto local = candidate->getLocalPoint (this, p);
            const float cx = candidate->getWidth() * 0.5f, cy = candidate->getHeight() * 0.5f;
            // Snaps within a 20 pixel square around the jack's centre. For a jack 24 wide the
            // centre is 12, so x from 2 up to but not including 22 snaps.
            if (local.x >= cx - 10.0f && local.x < cx + 10.0f && local.y >= cy - 10.0f && local.y < cy + 10.0f)
                p = getLocalPoint (candidate, juce::Point<float> (cx, cy)) + juce::Point<float> (0.5f, 0.5f);
        }
    }

    // Waits for more than 10 pixels of travel so that a plain click does not make the panel
    // flicker, then dims once per drag.
    if (e.getDistanceFromDragStart() > 10 && ! dimmedThisDrag)
    {
        DimIncompatibleMultiJacks (true, nullptr);
        dimmedThisDrag = true;
    }

    for (auto* cable : dragDrawer->GetCables())
        cable->SetLooseEnd (p);

    if (hoveredMultiJack == nullptr)
        return;
    hoveredMultiJack->SetDragHover (true);
    // The previous multi-jack loses its drag hover when the pointer reaches a different one.
    if (auto* last = lastHoveredMultiJack.getComponent(); last != nullptr && last != hoveredMultiJack
                                                          && last->isEnabled() && last->IsHovered())
        last->SetDragHover (false);
    lastHoveredMultiJack = hoveredMultiJack;
}

// Ends the drag for one cable: finds the jack under the point, then rejoins the cable, replaces it
// with a new one, or removes it. The old pair, fixed end and middle point are read first, since
// the steps below change or delete the cable.
void CableMgr::DropCable (Cable& c, juce::Point<float> p)
{
    const int s = c.GetPairStart(), v = c.GetPairEnd();
    auto* fixed = c.GetStartJack() != nullptr ? c.GetStartJack() : c.GetEndJack();
    c.SetLooseEnd (p);
    const auto keptMid = c.GetCurrentMid();
    const juce::WeakReference<Cable> alive (&c);

    // Restores the pair from before the drag, so that a removal with undo acts on a joined cable
    // and not on a half-loose one.
    const auto putBack = [&]
    {
        if (! (c.GetStartJackHandle() == s && c.GetEndJackHandle() == v))
            c.SetJacks (s, v, false);
    };
    const auto giveUp = [&]
    {
        // A new cable was not joined yet and disappears without an undo step. An existing cable
        // dropped on nothing is removed, and undo can bring it back.
        if (newCableDrag)
            RemoveCable (c.GetHandle(), false);
        else
        {
            putBack();
            RemoveCable (c.GetHandle(), true);
        }
    };

    PSJack* target = nullptr;
    auto* hit = ComponentAt (p);
    if (auto* jack = dynamic_cast<PSJack*> (hit); jack != nullptr && jack->isVisible())
    {
        target = jack;
    }
    else
    {
        auto* m = jack != nullptr ? jack->GetMultiJack() : dynamic_cast<PSMultiJack*> (hit);
        // Dimmed multi-jacks are disabled and so refuse the drop. A full one alerts and opens, and
        // the cable is then given up like one dropped on empty space.
        if (m != nullptr && m->isEnabled() && ! m->IsOpen())
        {
            target = m->GetFreeJack();
            if (target == nullptr)
            {
                Alert();
                m->OpenPlatter (false);
            }
        }
        else if (jack != nullptr && m == nullptr)
        {
            target = jack;
        }
    }

    if (target == nullptr)
        return giveUp();

    // The cable already on the target gives way. Removing it may take the dropped cable along,
    // hence the check of the weak reference before going on.
    if (auto* other = target->GetCable(); other != nullptr && other != &c)
    {
        putBack();
        RemoveCable (other->GetHandle(), true);
        if (alive == nullptr)
            return;
    }

    if (fixed == nullptr || target->GetJackType() != fixed->GetMatchingType())
        return giveUp();

    // The same cable is kept only if the drop restores the old pair in the same order. With an old
    // pair of 5 and 9, that is target 5 and fixed end 9; other drops make a new cable.
    if (target->GetHandle() == s && fixed->GetHandle() == v)
    {
        if (! c.SetJacks (target->GetHandle(), fixed->GetHandle(), true))
            giveUp();
        return;
    }

    // Plain jacks take the cable themselves; a multi-jack gives its free sub-jack.
    const juce::WeakReference<PSComponent> targetRef (target), fixedRef (fixed);
    auto* targetMulti = target->GetMultiJack();
    auto* fixedMulti = fixed->GetMultiJack();
    putBack();
    // The colour must be copied before the removal, because the cable it comes from is gone
    // afterwards.
    const auto colour = c.GetColor();
    RemoveCable (c.GetHandle(), ! newCableDrag);

    const auto endOf = [] (PSMultiJack* m, const juce::WeakReference<PSComponent>& plain) -> PSJack*
    {
        if (m != nullptr)
            return m->GetFreeJack();
        auto* jack = dynamic_cast<PSJack*> (plain.get());
        return jack != nullptr && jack->GetCable() == nullptr ? jack : nullptr;
    };
    // Looked up after the removal, which frees the old sub-jack and may change a multi-jack's
    // sub-jacks now that resizing is allowed again.
    auto* a = endOf (targetMulti, targetRef);
    auto* b = endOf (fixedMulti, fixedRef);
    if (a == nullptr || b == nullptr)
        return;
    if (auto* n = ConnectCable (a->GetHandle(), b->GetHandle(), true, &colour))
    {
        // The new cable takes over the middle point of the dragged one, so it swings on from where
        // the user let go instead of jumping.
        n->SetCurrentMid (keptMid);
        n->AnimateSag (true);
    }
}

void CableMgr::EndCableDrag (juce::Point<float> p)
{
    multiJackResizeAllowed = true;
    if (core.Gui != nullptr)
        core.Gui->SetDragAutoScroll (false);

    const auto dragged = dragDrawer->GetCables();
    // Weak references, because dropping one cable can delete another in the list; those are
    // skipped.
    juce::Array<juce::WeakReference<Cable>> list;
    for (auto* cable : dragged)
        list.add (cable);

    for (auto& cable : list)
        if (auto* c = cable.get())
            DropCable (*c, p);

    // Must follow the drops: DropCable relies on unsuitable multi-jacks still being disabled.
    DimIncompatibleMultiJacks (false, nullptr);
    removeChildComponent (dragDrawer.get());
    draggedCable = nullptr;
    fixedJack = nullptr;

    // Cables that survived the drop are now painted by the cable drawer again, so their areas are
    // refreshed before the list is cleared.
    for (auto* cable : dragDrawer->GetCables())
        cableDrawer->repaint (cable->GetDrawBounds());
    dragDrawer->ClearCables();
    if (cableDrawer->getCachedComponentImage() == nullptr)
        cableDrawer->setBufferedToImage (true);
}

void CableMgr::OnMouseMove (const juce::MouseEvent& e)
{
    const auto point = getLocalPoint (e.eventComponent, e.getPosition()).toFloat();
    if (getLocalBounds().toFloat().contains (point) && prefs.CablesMoveAway)
    {
        for (auto* cable : cables)
        {
            if (cable->IsLoose())
                continue;
            juce::Point<float> nearest;
            cable->GetBody().getNearestPoint (point, nearest, {}, 0.6f);
            const auto truncated = [] (juce::Point<float> q) { return juce::Point<int> ((int) q.x, (int) q.y); };
            // A resting cable starts to move when the pointer is less than 20 pixels away,
            // measured on truncated coordinates: 10.9 and 30.1 become 10 and 30, which is 20 and
            // too far. One already moving away is updated at any distance, so it can follow the
            // pointer's retreat.
            if (! cable->IsMovingAway() && truncated (nearest).getDistanceFrom (truncated (point)) >= 20)
                continue;
            cable->MoveAwayFromMouse (point);
        }
    }
    // Releasing Ctrl is noticed here at the next mouse move, which ends connect mode.
    if (connectMode && ! e.mods.isCtrlDown())
        SetConnectMode (false);
}
