// The type name of each control class: the category under which the module manifest's
// lookup table names the class's skins.
#pragma once

namespace ControlTypeNames
{
    // The text, not the constant's name, has to agree with the manifest: renaming a constant
    // leaves lookups as they are, while changing a string misses the skins listed under the old
    // one.
    constexpr const char* Knob = "knob";
    constexpr const char* VerticalSlider = "vert-slider";
    constexpr const char* HorizontalSlider = "horiz-slider";
    constexpr const char* Switch = "switch";
    constexpr const char* Button = "button";
    constexpr const char* Toggle = "toggle";
    constexpr const char* Animation = "animation";
    constexpr const char* Image = "image";
    constexpr const char* LED = "led";
    constexpr const char* HorizontalVUMeter = "horiz-vumeter";
    constexpr const char* VerticalVUMeter = "vert-vumeter";
    constexpr const char* AnalogVUMeter = "analog-vumeter";
    constexpr const char* DigitalCounter = "digital-counter";
    constexpr const char* Jack = "jack";
    constexpr const char* MidiJack = "midijack";
    constexpr const char* PolyJack = "polyjack";
    constexpr const char* Scrollbar = "scrollbar";
    constexpr const char* Keyboard = "keyboard";
    // Has a capital letter inside, unlike the other names, which are all lower case; the spelling
    // has to be kept exactly as it stands.
    constexpr const char* CurveControl = "curveControl";
    constexpr const char* Module = "module";
}
