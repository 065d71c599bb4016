// A preset database on folders of its own: a fresh factory preset folder and user preset
// folder per test, the settings store started as the first instance starts it, the log on.
#pragma once

#include <gtest/gtest.h>
#include "core/PSPrefs.h"
#include "presets/database/CollectionFile.h"
#include "presets/database/PresetDB.h"
#include "presets/PresetFile.h"
#include "support/ModuleFixture.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"

class PresetDBFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PSPrefs::Release();
        TestHome::SettingsFolder().deleteRecursively();
        PSPrefs::AddRef();
        prefs = PSPrefs::GetInstance();
        prefs->SetProductIdentity ("Zentha", "Zentha", "1.0.8", {}, {}, {});
        prefs->OpenSettingsFile();
        prefs->SetLoggingOn (true, false);
        prefs->PresetFileSuffix = "zenthapreset";

        db = std::make_unique<PresetDB>();
        factory = juce::File (db->GetFactoryPresetFolder());
        factory.deleteRecursively();
        ASSERT_TRUE (factory.createDirectory());
        // Inside this process's own temporary home: test processes run side by side.
        scratch = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("presetdb", {});
        user = scratch.getChildFile ("User");
        ASSERT_TRUE (user.createDirectory());
        ASSERT_TRUE (db->SetUserPresetFolder (user.getFullPathName()));
    }

    void TearDown() override
    {
        db.reset();
        factory.deleteRecursively();
        scratch.deleteRecursively();
        PSPrefs::Release();
        TestHome::SettingsFolder().deleteRecursively();
    }

    // A preset file as the save writes it; the name is left out when empty.
    static juce::File WritePreset (const juce::File& file, const juce::String& presetName = {}, int presetType = 2)
    {
        juce::ValueTree tree (PresetFile::RootType);
        tree.setProperty (PresetFile::VersionKey, 1, nullptr);
        if (presetName.isNotEmpty())
            tree.setProperty (PresetFile::NameKey, presetName, nullptr);
        tree.setProperty (PresetFile::TypeKey, presetType, nullptr);
        tree.setProperty (PresetFile::KeywordsKey, "warm", nullptr);
        tree.appendChild (juce::ValueTree (PresetFile::PanelStateType), nullptr);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        tree.writeToStream (out);
        return file;
    }

    // The value tree a database file holds.
    static juce::ValueTree ReadStream (const juce::File& file)
    {
        juce::FileInputStream in (file);
        return juce::ValueTree::readFromStream (in);
    }

    // A file one second newer than it was, as a later save leaves it.
    static void Touch (const juce::File& file)
    {
        file.setLastModificationTime (file.getLastModificationTime() + juce::RelativeTime::seconds (1));
    }

    juce::File FactoryPreset (const char* collection, const char* category, const char* name) const
    {
        return factory.getChildFile (collection).getChildFile (category).getChildFile (juce::String (name) + ".zenthapreset");
    }

    juce::File UserPreset (const char* collection, const char* category, const char* name) const
    {
        return user.getChildFile (collection).getChildFile (category).getChildFile (juce::String (name) + ".zenthapreset");
    }

    // Runs one whole pass of the scanner thread, as start-up or a rescan request starts it.
    void Scan()
    {
        if (! started)
        {
            db->LoadAndStartScanner();
            started = true;
        }
        else
        {
            db->RequestRescan();
        }
        ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
    }

    // The database's record of the preset at that path; fails the test when there is none.
    PresetInfo InfoOf (const juce::String& collection, const juce::String& category, const juce::String& name)
    {
        PresetInfo info;
        const int c = db->IndexOfCollection (collection);
        const int k = db->IndexOfCategory (c, category, false);
        const int p = db->IndexOfPresetByName (c, k, name);
        EXPECT_TRUE (db->GetPresetInfo (c, k, p, info)) << collection << "/" << category << "/" << name;
        return info;
    }

    bool HasPreset (const juce::String& collection, const juce::String& category, const juce::String& name)
    {
        const int c = db->IndexOfCollection (collection);
        return db->IndexOfPresetByName (c, db->IndexOfCategory (c, category, false), name) >= 0;
    }

    PSPrefs* prefs = nullptr;
    std::unique_ptr<PresetDB> db;
    juce::File factory, scratch, user;
    bool started = false;
};
