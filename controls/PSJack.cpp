/*
 * Shows a cable socket and turns mouse gestures on it into requests to the core's CableMgr. The
 * jack reaches its cable through a handle that is looked up in the manager at each use, so a null
 * result has to be expected everywhere. Drags and Ctrl-clicks go to the manager, while a changed
 * handle given to SetCableHandle is passed on to the module side and to an enclosing multi-jack. A
 * right click opens a menu whose result is applied after the modal loop ends.
 */
#include "controls/PSJack.h"
#include "controls/ControlTypeNames.h"
#include "controls/PSMultiJack.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "editor/GuiManager.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableMgr.h"
#include "editor/cables/CableUndo.h"
#include "editor/colours/PopupColorPicker.h"
#include "editor/toolbar/PSToolbar.h"

PSJack::PSJack (PSCore* owner, int type) : PSComponent (owner, this), jackType (type)
{
    // The painted result is cached, so a change of hover, skin or cable shows only after a
    // repaint().
    setBufferedToImage (true);
    if (auto* mgr = GetCableMgr())
        mgr->AddJack (this);
}

PSJack::~PSJack()
{
    if (auto* mgr = GetCableMgr())
        mgr->RemoveJack (this);
    // Cleared before the members go, so that weak references, like the one ShowCableMenu holds,
    // read null from here on.
    masterReference.clear();
}

// Types pair up as 0 with 1, 2 with 3 and 4 with 5, so applying this twice to one of them gives
// the type back.
int PSJack::MatchingType (int type)
{
    switch (type)
    {
        case 0: return 1;
        case 1: return 0;
        case 2: return 3;
        case 3: return 2;
        case 4: return 5;
        case 5: return 4;
        default: return 2;
    }
}

juce::String PSJack::TypeNameFor (int type)
{
    if (type == 2 || type == 3)
        return ControlTypeNames::MidiJack;
    if (type == 4 || type == 5)
        return ControlTypeNames::PolyJack;
    return ControlTypeNames::Jack;
}

juce::String PSJack::GetTypeName()
{
    return TypeNameFor (jackType);
}

void PSJack::Destroy()
{
    delete this;
}

void PSJack::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    pictures.LoadFromSkin (newSkin, "jack");
    // Types 2 and 3 scale with the width the jack has at this moment, in whole pixels: a width of
    // 32 gives 10. The others use a fixed 11.
    plugDotSize = (jackType == 2 || jackType == 3) ? getWidth() / 3 : 11;
    repaint();
}

CableMgr* PSJack::GetCableMgr() const
{
    auto* owner = GetCore();
    return owner != nullptr ? owner->GetCableMgr() : nullptr;
}

// Zero and negative handles mean no cable and are not looked up.
Cable* PSJack::GetCable() const
{
    auto* mgr = GetCableMgr();
    if (cableHandle <= 0 || mgr == nullptr)
        return nullptr;
    return mgr->FindCable (cableHandle);
}

// Only the direct parent counts; a jack nested deeper is treated as a plain one.
PSMultiJack* PSJack::GetMultiJack() const
{
    return dynamic_cast<PSMultiJack*> (getParentComponent());
}

juce::Point<float> PSJack::ToCableMgrPoint (juce::Point<float> point) const
{
    auto* mgr = GetCableMgr();
    return mgr != nullptr ? mgr->getLocalPoint (this, point) : point;
}

// Setting the handle it already has does nothing, so connect and disconnect notices are not
// repeated. Going straight from one cable to another sends only the connect notice, as the
// disconnect branch runs for handle 0 alone.
void PSJack::SetCableHandle (int newHandle, bool userAction)
{
    if (newHandle == cableHandle)
        return;
    // Stored before the notices go out, because GetCable() below and anything the callbacks ask of
    // this jack must see the new state.
    cableHandle = newHandle;

    auto* owner = GetCore();
    auto* module = owner != nullptr ? owner->Module : nullptr;
    // Above API level 1 the module itself is told, with its jack control as an argument; otherwise
    // the notice goes to the jack control.
    const bool newApi = owner != nullptr && owner->ApiLevel > 1;
    auto* mgr = GetCableMgr();
    // While the manager forbids resizing, the multi-jack hears of neither connects nor
    // disconnects. Without a manager it is told.
    const bool resizeAllowed = mgr == nullptr || mgr->IsMultiJackResizeAllowed();

    if (newHandle != 0)
    {
        if (auto* cable = GetCable())
        {
            if (newApi)
            {
                if (module != nullptr)
                    module->JackConnected (GetModuleControl(), cable->GetModuleControl());
            }
            else if (auto* own = static_cast<ModuleJackControl*> (GetModuleControl()); own != nullptr && cable->GetModuleControl() != nullptr)
            {
                own->JackConnected (cable->GetModuleControl());
            }

            if (auto* multiJack = GetMultiJack(); multiJack != nullptr && resizeAllowed)
                multiJack->OnSubJackConnected (userAction);
        }
    }
    else
    {
        if (newApi)
        {
            if (module != nullptr)
                module->JackDisconnected (GetModuleControl(), userAction);
        }
        else if (auto* own = static_cast<ModuleJackControl*> (GetModuleControl()))
        {
            own->JackDisconnected (0, userAction);
        }

        if (auto* multiJack = GetMultiJack(); multiJack != nullptr && resizeAllowed)
            multiJack->OnSubJackDisconnected (GetHandle(), userAction);
    }

    repaint();
    if (auto* parent = getParentComponent())
        parent->repaint();
}

//==============================================================================
void PSJack::mouseMove (const juce::MouseEvent& e)
{
    if (auto* mgr = GetCableMgr(); mgr != nullptr && ! e.mods.isAnyMouseButtonDown())
        mgr->SetHoverJack (GetHandle());
    ForwardMouseMove (e);
}

void PSJack::mouseEnter (const juce::MouseEvent&)
{
    if (IsDisabled())
        return;
    hover = true;
    repaint();
    if (auto* mgr = GetCableMgr(); mgr != nullptr && ! dragging)
        mgr->SetHoverJack (GetHandle());
}

void PSJack::mouseExit (const juce::MouseEvent& e)
{
    if (! IsDisabled())
    {
        hover = false;
        repaint();
        if (auto* mgr = GetCableMgr(); mgr != nullptr && ! dragging)
            mgr->SetHoverJack (0);
    }
    ForwardMouseExit (e);
}

void PSJack::mouseDown (const juce::MouseEvent& e)
{
    // A press alone starts no cable; the first mouseDrag does, and sets this flag so that later
    // events continue that cable.
    dragging = false;
    if (auto* mgr = GetCableMgr(); mgr != nullptr && ! e.mods.isRightButtonDown() && e.mods.isCtrlDown())
        mgr->SetConnectMode (true);
    ForwardMouseDown (e);
}

void PSJack::mouseDrag (const juce::MouseEvent& e)
{
    auto* mgr = GetCableMgr();
    if (mgr != nullptr && ! e.mods.isRightButtonDown() && ! mgr->IsConnectMode())
    {
        const auto position = ToCableMgrPoint (e.position);
        if (! dragging)
        {
            mgr->BeginCableDrag (this, position, false);
            dragging = true;
        }
        else
        {
            mgr->ContinueCableDrag (position, e);
        }
    }
    ForwardMouseMove (e);
}

void PSJack::mouseUp (const juce::MouseEvent& e)
{
    auto* mgr = GetCableMgr();
    if (e.mods.isRightButtonDown())
    {
        ShowCableMenu (e.position.roundToInt());
    }
    else if (mgr != nullptr && mgr->IsConnectMode())
    {
        mgr->OnJackClicked (this);
        // Reads the live keyboard state: while Ctrl stays down, connect mode remains on and
        // further jacks can be clicked.
        if (! juce::ModifierKeys::getCurrentModifiers().isCtrlDown())
            mgr->SetConnectMode (false);
    }
    else if (mgr != nullptr && dragging)
    {
        mgr->EndCableDrag (ToCableMgrPoint (e.position));
        dragging = false;
    }
    ForwardMouseUp (e);
}

void PSJack::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    if (auto* mgr = GetCableMgr(); mgr != nullptr && ! modifiers.isCtrlDown() && mgr->IsConnectMode())
        mgr->SetConnectMode (false);
}

// Hiding the jack calls this again, and the isVisible() test ends that second call.
void PSJack::visibilityChanged()
{
    // Where the product offers no cables no cable can reach a jack, so it is never shown;
    // a multi-jack's own sub-jacks still show on its open platter.
    if (isVisible() && GetCableMgr() == nullptr && GetMultiJack() == nullptr)
        setVisible (false);
}

void PSJack::paint (juce::Graphics& g)
{
    const int state = IsDisabled() ? SkinImage::StateDisabled : hover ? SkinImage::StateHover : SkinImage::StateNormal;
    if (pictures.IsLoaded (true))
    {
        pictures.Draw (g, state);
    }
    else
    {
        // Until a skin gives it pictures, a plain socket shows where the jack is.
        const auto socket = getLocalBounds().toFloat().reduced (1.0f);
        g.setColour (juce::Colour (hover ? 0xff9a9a9a : 0xff6e6e6e).withMultipliedAlpha (IsDisabled() ? 0.4f : 1.0f));
        g.fillEllipse (socket);
        g.setColour (juce::Colours::black);
        // A quarter of the socket's width comes off each side, leaving a hole half as wide: a 22
        // pixel jack has a 20 pixel socket and a 10 pixel hole.
        g.fillEllipse (socket.reduced (socket.getWidth() * 0.25f));
    }

    if (auto* cable = GetCable())
    {
        if (cable->GetStartJack() == this)
            cable->DrawPlugs (g, true, false, true);
        else if (cable->GetEndJack() == this)
            cable->DrawPlugs (g, false, true, true);
    }
}

// The menu owns the picker through its custom item, so the pointer handed back is valid only while
// the menu or a copy of it lives. Result 1 is a colour choice and 2 a disconnect, which is enabled
// only when plugged.
juce::PopupMenu PSJack::MakeCableMenu (bool plugged, const juce::String& disconnectText, PopupColorPicker*& picker)
{
    picker = new PopupColorPicker();
    juce::PopupMenu colours;
    colours.addCustomItem (1, std::unique_ptr<juce::PopupMenu::CustomComponent> (picker));

    juce::PopupMenu menu;
    menu.addSubMenu (plugged ? TRANS ("Set Cable Color") : TRANS ("Set Global Cable Color"), colours);
    menu.addItem (2, disconnectText, plugged);
    return menu;
}

juce::PopupMenu PSJack::BuildCableMenu (PopupColorPicker*& picker)
{
    return MakeCableMenu (GetCable() != nullptr, TRANS ("Disconnect Cable"), picker);
}

void PSJack::ShowCableMenu (juce::Point<int> point)
{
    PopupColorPicker* picker = nullptr;
    auto menu = BuildCableMenu (picker);
    // The menu runs a modal loop in which this jack can be deleted, so no member may be touched
    // afterwards until this reference has been checked.
    const juce::WeakReference<PSJack> self (this);
    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea ({ localPointToGlobal (point), localPointToGlobal (point) })
                             .withParentComponent (GetGuiManager());
    const int result = menu.showMenu (options);
    if (self == nullptr)
        return;

    ApplyCableMenuChoice (result, picker->picker);
    // The pointer may have left while the menu was open, so hover is taken from its real position.
    hover = getLocalBounds().contains (getMouseXYRelative());
    repaint();
}

// A colour goes to the plugged cable as an undoable step, or without a cable becomes the manager's
// setting, outside the undo history. Result 0, a dismissed menu, matches no branch.
void PSJack::ApplyCableMenuChoice (int result, const ColorPicker& picker)
{
    auto* gui = GetGuiManager();
    auto* mgr = GetCableMgr();
    auto* cable = GetCable();
    if (result == 1 && cable != nullptr && gui != nullptr)
    {
        gui->GetUndoManager().beginNewTransaction (TRANS ("Set Cable Color"));
        gui->GetUndoManager().perform (new CableUndo (*GetCore(), *cable, picker.colour));
    }
    else if (result == 1 && cable == nullptr && mgr != nullptr)
    {
        mgr->SetCableColor (picker.isRandom, picker.colour);
        if (gui != nullptr)
            gui->GetToolbar().UpdateItems();
    }
    else if (result == 2 && cable != nullptr && mgr != nullptr)
    {
        // Opened before the removal, so that undo steps recorded by it do not join the previous
        // transaction.
        if (gui != nullptr)
            gui->GetUndoManager().beginNewTransaction (TRANS ("Disconnect Cable"));
        mgr->RemoveCable (cableHandle, true);
    }
}
