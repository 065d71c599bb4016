// Tests that drive the standalone program with the mouse and keys on an X display of their
// own, so that other tests' windows never take the focus or the pointer; they are skipped
// where no such display or no X test extension is to be had. Also the picture checks they
// share.
#pragma once

#include <gtest/gtest.h>
#include <optional>
#include "app/standalone/PrivateDisplay.h"
#include "app/standalone/StandaloneProgram.h"
#include "presets/PresetFile.h"
#include "presets/PresetInfo.h"

class StandaloneOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (privateDisplay.name.isEmpty())
            GTEST_SKIP() << "needs Xvfb";
        if (! program.HasDisplay())
            GTEST_SKIP() << "the display " << privateDisplay.name << " cannot be opened";
        if (! program.HasTestInput())
            GTEST_SKIP() << "the display has no X test extension";
    }

    // The part of a capture, copied; invalid when the capture is or does not hold it.
    static juce::Image PartOf (const juce::Image& whole, juce::Rectangle<int> area)
    {
        return whole.isValid() && whole.getBounds().contains (area) ? whole.getClippedImage (area).createCopy() : juce::Image();
    }

    // Whether two captures match to the pixel; never for invalid ones.
    static bool SamePicture (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    // A demo preset with its resonance knob set, in the program's "My Sounds/Pads" folder.
    juce::File WriteDemoPreset (const juce::String& name, double resonance) const
    {
        const auto file = program.ProductFolder().getChildFile ("Presets/My Sounds/Pads/" + name + ".zenthapreset");
        juce::ValueTree preset (PresetFile::RootType);
        preset.setProperty (PresetFile::VersionKey, PresetFile::CurrentVersion, nullptr);
        preset.setProperty (PresetFile::NameKey, name, nullptr);
        preset.setProperty (PresetFile::TypeKey, PresetInfo::InstrumentPreset, nullptr);
        juce::ValueTree controls (PresetFile::PanelStateType);
        controls.setProperty ("resonance", resonance, nullptr);
        preset.appendChild (controls, nullptr);
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            preset.writeToStream (out);
        return file;
    }

    PrivateDisplay privateDisplay;
    ScopedEnvironment displayVariable { "DISPLAY", privateDisplay.name.isEmpty() ? std::nullopt : std::optional<juce::String> (privateDisplay.name) };
    StandaloneProgram program;
};
