/*
 * A knob whose value is a fraction from 0 to 1 but which is shown and typed as a percentage. Typed
 * values and finished drags mark the preset modified through one helper, while a right click leads
 * through an asynchronous menu to PerformMenuItem.
 */
#include "midi/window/ControllerMinMaxKnob.h"
#include "controls/ValueEditMenu.h"
#include "editor/GuiManager.h"
#include "presets/PresetManager.h"
#include "ZenthaArt.h"

ControllerMinMaxKnob::ControllerMinMaxKnob (PSCore* owner, bool showNameInText, double defaultSetting)
    : PSKnob (owner), showName (showNameInText), defaultValue (defaultSetting)
{
    SetOwnPictures ({ ZenthaArt::rangeknobback_svg, ZenthaArt::rangeknobback_svgSize },
                    { ZenthaArt::rangeknobtop_svg, ZenthaArt::rangeknobtop_svgSize },
                    { ZenthaArt::rangeknobdialoff_svg, ZenthaArt::rangeknobdialoff_svgSize },
                    { ZenthaArt::rangeknobdialon_svg, ZenthaArt::rangeknobdialon_svgSize }, 5.0f);
    setSize (33, 33);
    // The interval 0 leaves the value continuous, without steps.
    setRange (0.0, 1.0, 0.0);
}

juce::String ControllerMinMaxKnob::GetValueText()
{
    const auto text = juce::String::formatted ("%.01f%%", getValue() * 100.0);
    return showName ? getName() + ": " + text : text;
}

void ControllerMinMaxKnob::SetValueFromText (double value, const juce::String&)
{
    // Infinity and NaN are dropped before they can reach the slider; a typed 25.7 is stored as
    // 0.257.
    if (! std::isfinite (value))
        return;
    SetValue (value * 0.01, true, true, true);
    MarkPresetModified();
}

void ControllerMinMaxKnob::startedDragging()
{
    DragStartValue = getValue();
}

void ControllerMinMaxKnob::stoppedDragging()
{
    MarkPresetModified();
}

void ControllerMinMaxKnob::mouseUp (const juce::MouseEvent& event)
{
    // The base class finishes its own handling of the release first, also when no menu follows.
    PSKnob::mouseUp (event);
    if (! event.mods.isPopupMenu() || event.mouseWasDraggedSinceMouseDown())
        return;

    // The menu answers later, when the knob may already have been deleted, for example with its
    // table row; the safe pointer is then null and the choice is ignored.
    juce::Component::SafePointer<ControllerMinMaxKnob> self (this);
    ValueEditMenu::Show (*this, getValue() == defaultValue, [self] (int item)
    {
        if (self != nullptr)
            self->PerformMenuItem (item);
    });
}

void ControllerMinMaxKnob::PerformMenuItem (int itemId)
{
    if (itemId == ValueEditMenu::EditValue)
        ValueEditMenu::EditValueOf (*this);
    else if (itemId == ValueEditMenu::ReturnToDefaultValue)
        SetValue (defaultValue, true, true, true);
}

void ControllerMinMaxKnob::MarkPresetModified()
{
    auto* gui = GetGuiManager();
    if (gui == nullptr)
        return;
    // Values set while a preset loads are not edits, so they must not mark it modified. Without a
    // preset manager the mark is still made.
    if (auto* presets = gui->FindPresetManager(); presets != nullptr && presets->IsLoadingPreset())
        return;
    gui->SetDirty (true, false);
}
