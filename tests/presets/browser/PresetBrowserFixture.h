// An editor with its own preset library for the browser, its menus and the save window:
// user presets entered through the database, factory presets found by a scan, and the
// manager's questions answered as a user answers them.
#pragma once

#include "../PresetManagerFixture.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "presets/browser/PresetDropList.h"
#include "presets/browser/SavePresetWindow.h"

class PresetBrowserFixture : public PresetManagerFixture
{
protected:
    void SetUp() override
    {
        PresetManagerFixture::SetUp();
        factory = juce::File (db->GetFactoryPresetFolder());
        factory.deleteRecursively();
    }

    void TearDown() override
    {
        factory.deleteRecursively();
        PresetManagerFixture::TearDown();
    }

    // A factory preset file; call Rescan once all are written.
    juce::File AddFactory (const juce::String& collection, const juce::String& category, const juce::String& name)
    {
        PresetInfo info;
        info.name = info.displayName = name;
        info.presetType = PresetInfo::InstrumentPreset;
        const auto file = factory.getChildFile (collection).getChildFile (category).getChildFile (name + ".zenthapreset");
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        Presets().WritePresetFile (out, info);
        return file;
    }

    void Rescan()
    {
        db->RequestRescan();
        ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
        DeliverPostedMessages();
        Presets().SetCollection (PresetManager::AllCollections);
    }

    // The row of a preset in a category, made current there.
    PresetInfo Row (const juce::String& category, const juce::String& displayName)
    {
        Presets().SelectCategory (category);
        PresetInfo info;
        Presets().GetPresetInfo (Presets().FindPresetIndexByDisplayName (displayName), info);
        return info;
    }

    static juce::TextButton* ButtonOf (SafeMsgDialog& box, int result)
    {
        for (int i = 0; i < 3; ++i)
            if (auto& button = box.GetButton (i); button.isVisible() && button.getComponentID().getIntValue() == result)
                return &button;
        return nullptr;
    }

    static void Answer (SafeMsgDialog& box, int result)
    {
        ASSERT_TRUE (box.IsShowing());
        auto* button = ButtonOf (box, result);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
        // The box hands its answer on through a message of its own.
        DeliverPostedMessages();
    }

    static juce::String TitleOf (SafeMsgDialog& box)
    {
        return box.GetFrame() != nullptr ? box.GetFrame()->GetTitle() : juce::String();
    }

    juce::File factory;
};
