// An editor whose preset database uses a user preset folder of its own, and a way to
// enter presets with real files in that database.
#pragma once

#include "support/ModuleFixture.h"
#include "support/WaitUntil.h"
#include "editor/GuiManager.h"
#include "presets/database/PresetDB.h"
#include "presets/PresetManager.h"
#include "controls/PSKnob.h"
#include "editor/PSContainer.h"

// Sets up a processor over the base fixture, then points the preset database at an empty folder
// made for this test. The helpers write preset files through that processor's PresetManager and
// record each one in the database, so a load finds both a row and a file. Nearly all of them go
// through processor, so they work only between SetUp and TearDown.
class PresetManagerFixture : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        processor = MakeProcessor();
        db = PresetDB::GetInstance();
        ASSERT_NE (db, nullptr);
        // The folder changes only once the database's thread is idle, so the wait after
        // SetUserPresetFolder can only be for the scan of the new folder.
        ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
        // Takes "lists", or a numbered variant if that name exists, so the recursive delete in
        // TearDown removes only what this test made.
        user = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("lists", {});
        ASSERT_TRUE (user.createDirectory());
        ASSERT_TRUE (db->SetUserPresetFolder (user.getFullPathName()));
        // The new folder's scan ends by reloading favourites and recents from their file.
        ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
    }

    void TearDown() override
    {
        // The processor goes before the folder, so nothing in it can still be using the files
        // being deleted.
        processor.reset();
        user.deleteRecursively();
        ModuleFixture::TearDown();
    }

    PresetManager& Presets() { return processor->GetCore()->Gui->GetPresetManager(); }

    // A database entry of a preset file that exists.
    PresetInfo Add (const juce::String& collection, const juce::String& category, const juce::String& displayName,
                    int type = PresetInfo::InstrumentPreset, const juce::String& keywords = {})
    {
        PresetInfo info;
        info.collection = collection;
        info.category = category;
        info.name = displayName;
        info.displayName = displayName;
        info.keywords = keywords;
        info.presetType = type;
        info.presetID = PresetInfo::NewPresetID();
        info.location = Presets().GetPresetFilePath (collection, category, displayName, false);
        // An output stream does not create missing folders, so the category's folder has to exist
        // before the file is opened.
        juce::File (info.location).getParentDirectory().createDirectory();
        {
            // The inner scope closes the stream, so the file is complete on disk before the
            // database hears of it.
            juce::FileOutputStream out ((juce::File (info.location)));
            Presets().WritePresetFile (out, info);
        }
        db->UpdatePresetEntry (info);
        return info;
    }

    PSKnob& MakeKnob (const char* name)
    {
        auto& control = Probe (*processor).AddControl (name);
        const int handle = Host (*processor).CreateKnob (&control, 0.0, 100.0, 10.0);
        return *dynamic_cast<PSKnob*> (processor->GetCore()->Gui->GetContainer().FindComponentByHandle (handle).get());
    }

    GuiManager& Gui() { return *processor->GetCore()->Gui; }

    // Changes the selected category as a side effect and leaves the collection alone, so the
    // caller sets the collection first.
    juce::StringArray ShownIn (const juce::String& category)
    {
        juce::StringArray names;
        Presets().SelectCategory (category);
        for (int i = 0; i < Presets().GetNumPresetsInCategory(); ++i)
            names.add (Presets().GetPresetDisplayName (i));
        return names;
    }

    std::unique_ptr<PspluginAudioProcessor> processor;
    PresetDB* db = nullptr;
    juce::File user;
};
