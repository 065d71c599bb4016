// A panel with skins for the display controls (bar and needle meters, LEDs, digit
// counters) made of solid pictures whose colours tell which one is drawn, the log, and a
// way to render a control to pixels.
#pragma once

#include "support/ModuleFixture.h"
#include "support/ValueControlFixture.h"

namespace DisplaySkins
{
    inline const juce::Colour MeterBase { 0xff404040 }, MeterSignal { 0xff00c000 };
    inline const juce::Colour LedOn { 0xffff0000 }, LedOff { 0xff000000 }, LedStep1 { 0xff0000ff }, LedStep2 { 0xffffff00 };
    inline const juce::Colour CounterBack { 0xff202020 }, CellOff { 0xff000060 }, SegmentLit { 0xffffffff };
    // The red part alone tells the digits apart: 0 gives 10, 1 gives 30 and 9 gives 190. It stays
    // within a byte for all ten digits.
    inline juce::Colour DigitColour (int digit) { return juce::Colour::fromRGB ((juce::uint8) (10 + digit * 20), 150, 40); }

    // Where each segment of a 20 x 30 cell is lit, in mask bit order.
    inline const juce::Rectangle<int> SegmentAreas[7] {
        { 2, 0, 16, 3 }, { 0, 2, 3, 12 }, { 17, 2, 3, 12 }, { 2, 13, 16, 3 }, { 0, 16, 3, 12 }, { 17, 16, 3, 12 }, { 2, 27, 16, 3 }
    };

    // A transparent 20 x 30 picture lit only in the area.
    inline juce::MemoryBlock SegmentPng (juce::Rectangle<int> area)
    {
        // The image starts out cleared to transparent, so whatever lies beneath a segment picture
        // shows through outside the lit area.
        juce::Image image (juce::Image::ARGB, 20, 30, true);
        image.clear (area, SegmentLit);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }
}

// Builds six skins in memory, registers them with their pictures, and gives each a name that Dress
// can ask for. Skins have ids 100 to 105, shared pictures 110 to 117, digits 120 to 129 and
// segments 130 to 136. A test creates a control, dresses it, renders it and compares pixels with
// the colours above.
class DisplayControlFixture : public ValueControlFixture
{
protected:
    DisplayControlFixture()
    {
        using namespace ResourceFixtures;
        using namespace DisplaySkins;
        // A skin section holding one picture, under the state "normal", that refers to its image
        // by id. The image itself is registered separately under the same id.
        const auto picture = [] (const char* section, int id) { return Section (section, { PictureEntry ("normal", IdText (id)) }); };

        const auto bar = Skin (IdText (100), { picture ("base", 110), picture ("signal", 111) });
        // Same two pictures as the plain bar, but built from fresh sections, since a ValueTree
        // node can have only one parent. The next line adds the reversed flag; getChild returns a
        // handle to the shared node, so appending to it changes barDown itself.
        auto barDown = Skin (IdText (101), { picture ("base", 110), picture ("signal", 111) });
        barDown.getChild (0).appendChild (juce::ValueTree ("properties", {}, { juce::ValueTree ("properties", { { "signalReversed", true } }) }), nullptr);
        // Has no signal picture; the needle is described by properties instead, sweeping from -45
        // to 45 degrees.
        auto dial = Skin (IdText (102), { picture ("base", 110) });
        dial.getChild (0).appendChild (juce::ValueTree ("needle", {}, { juce::ValueTree ("needle", { { "startDegrees", -45 }, { "endDegrees", 45 },
                                                                                                      { "color", "ff00ff00" }, { "borderSize", 2 } }) }), nullptr);
        const auto lamp = Skin (IdText (103), { picture ("led", 112), picture ("ledOff", 113), picture ("led_1", 114), picture ("led_2", 115) });
        // Leaves out the step pictures, so a test can set an LED that has only on and off beside
        // one that also has led_1 and led_2.
        const auto plainLamp = Skin (IdText (104), { picture ("led", 112), picture ("ledOff", 113) });

        auto digits = Skin (IdText (105), { picture ("back", 116), picture ("numoff", 117) });
        auto sections = digits.getChild (0);
        juce::Array<juce::ValueTree> entries;
        for (int i = 0; i < 10; ++i)
        {
            // The section name and the picture id run together: "num0" uses 120 and "num9" uses
            // 129. The matching image entry is put aside until the resource tree exists.
            sections.appendChild (picture (("num" + juce::String (i)).toRawUTF8(), 120 + i), nullptr);
            entries.add (Entry (IdText (120 + i), ResourceType::Image, PngBytes (DigitColour (i), 20, 30)));
        }
        // In the same order as SegmentAreas, as one index picks the name, the id and the lit area.
        // Index 3, for example, is "bar-middle", id 133, lit in rows 13 to 15. Reordering one list
        // alone would light the wrong segment.
        const char* segmentNames[] { "bar-top", "bar-top-left", "bar-top-right", "bar-middle", "bar-bottom-left", "bar-bottom-right", "bar-bottom" };
        for (int i = 0; i < 7; ++i)
        {
            sections.appendChild (picture (segmentNames[i], 130 + i), nullptr);
            entries.add (Entry (IdText (130 + i), ResourceType::Image, SegmentPng (SegmentAreas[i])));
        }

        // Fourteen entries here, six skins and eight pictures. The counter's back is 64 pixels
        // wide, room for three 20-pixel cells with 4 left over.
        auto resources = Resources ({ Entry (IdText (100), ResourceType::Skin, TreeBytes (bar)),
                                      Entry (IdText (101), ResourceType::Skin, TreeBytes (barDown)),
                                      Entry (IdText (102), ResourceType::Skin, TreeBytes (dial)),
                                      Entry (IdText (103), ResourceType::Skin, TreeBytes (lamp)),
                                      Entry (IdText (104), ResourceType::Skin, TreeBytes (plainLamp)),
                                      Entry (IdText (105), ResourceType::Skin, TreeBytes (digits)),
                                      Entry (IdText (110), ResourceType::Image, PngBytes (MeterBase, 10, 100)),
                                      Entry (IdText (111), ResourceType::Image, PngBytes (MeterSignal, 10, 100)),
                                      Entry (IdText (112), ResourceType::Image, PngBytes (LedOn, 8, 8)),
                                      Entry (IdText (113), ResourceType::Image, PngBytes (LedOff, 8, 8)),
                                      Entry (IdText (114), ResourceType::Image, PngBytes (LedStep1, 8, 8)),
                                      Entry (IdText (115), ResourceType::Image, PngBytes (LedStep2, 8, 8)),
                                      Entry (IdText (116), ResourceType::Image, PngBytes (CounterBack, 64, 30)),
                                      Entry (IdText (117), ResourceType::Image, PngBytes (CellOff, 20, 30)) });
        // Adds the ten digit and seven segment pictures before the tree is handed over, making 31
        // entries in a single call.
        for (const auto& entry : entries)
            resources.appendChild (entry, nullptr);
        ResourceManager::GetInstance()->AddResources (resources, {});

        // Ties each skin id to the name used with SetSkin and to a control type. Two bars and two
        // lamps share a type, so the name is what selects between them.
        Panel().AddResourceLookup (IdText (100), "Bar", "vert-vumeter");
        Panel().AddResourceLookup (IdText (101), "BarDown", "vert-vumeter");
        Panel().AddResourceLookup (IdText (102), "Dial", "analog-vumeter");
        Panel().AddResourceLookup (IdText (103), "Lamp", "led");
        Panel().AddResourceLookup (IdText (104), "PlainLamp", "led");
        Panel().AddResourceLookup (IdText (105), "Digits", "digital-counter");
    }

    // A control made by the create slot, sized and dressed in the skin.
    template <typename ControlClass>
    ControlClass& Dress (int handle, juce::Rectangle<int> bounds, const char* skin)
    {
        auto& control = At<ControlClass> (handle);
        control.setBounds (bounds);
        // Passing null leaves the control without a skin from here, for tests of the undressed
        // state.
        if (skin != nullptr)
            Host().SetSkin (handle, skin);
        return control;
    }

    static juce::Image Render (juce::Component& component)
    {
        // Starts transparent, so pixels the control does not paint keep an alpha of zero. The
        // component needs its bounds set beforehand, as they give the image its size.
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);
        // Paints the children too, and needs no window on the desktop. False means the component's
        // own alpha is applied.
        component.paintEntireComponent (g, false);
        return image;
    }

    int LogLinesStartingWith (const juce::String& start) const
    {
        const auto lines = log.Lines();
        // Compares the beginning of each line, case included, so a test can leave out the part
        // that varies.
        return (int) std::count_if (lines.begin(), lines.end(), [&] (const juce::String& l) { return l.startsWith (start); });
    }

    // Declared before shellLog, so it is constructed first and destroyed last.
    LogCapture log;
    ScopedShellLog shellLog;
};
