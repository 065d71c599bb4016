// The module's preset requests: asking for a category, with letter case ignored, and saving
// a preset that the browser then shows; the module's text read byte by byte, each byte one
// character, and names that would lead out of the user folder refused.
#include "PresetBrowserFixture.h"

using ModulePresetSlotsTest = PresetBrowserFixture;

TEST_F (ModulePresetSlotsTest, ACategoryIsFoundWhateverItsLetterCaseAndItsTextIsReadByteByByte)
{
    Add ("Alpha", juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")), "Espresso");
    Presets().SetCollection (PresetManager::AllCollections);
    auto& host = Host (*processor);

    EXPECT_TRUE (host.HasPresetCategory ("caf\xe9"));
    EXPECT_TRUE (host.HasPresetCategory ("CAF\xe9"));
    // The same letters in UTF-8 are two other characters.
    EXPECT_FALSE (host.HasPresetCategory ("Caf\xc3\xa9"));
    EXPECT_FALSE (host.HasPresetCategory ("Tea"));
    EXPECT_FALSE (host.HasPresetCategory (nullptr));
}

TEST_F (ModulePresetSlotsTest, APresetTheModuleSavesIsWrittenAndSelectedInTheBrowser)
{
    auto& host = Host (*processor);
    ASSERT_TRUE (host.SavePreset ("Lead \xe9", "Bass"));

    const auto name = juce::String (juce::CharPointer_UTF8 ("Lead \xc3\xa9"));
    EXPECT_TRUE (user.getChildFile ("User Presets/Bass/" + name + ".zenthapreset").existsAsFile());
    EXPECT_EQ (Presets().CurrentPreset.name, name);
    EXPECT_EQ (Presets().GetCurrentCategoryName (false), "Bass");
    EXPECT_EQ (Presets().GetCurrentCollection(), "User Presets");
    EXPECT_GE (Presets().GetCurrentPresetIndex(), 0);

    // A category that would climb out of the user folder is refused before anything is written.
    const auto outside = user.getParentDirectory().getChildFile ("Escaped.zenthapreset");
    EXPECT_FALSE (host.SavePreset ("Escaped", ".."));
    EXPECT_FALSE (host.SavePreset ("Escaped", "../.."));
    EXPECT_FALSE (outside.exists());
    EXPECT_FALSE (user.getChildFile ("Escaped.zenthapreset").exists());
}

TEST_F (ModulePresetSlotsTest, ZoomingToAControlClosesAnOpenBrowserAndOpensItAgainAfterwards)
{
    auto& host = Host (*processor);
    auto& browser = Presets().GetDropList();
    Gui().setSize (1200, 800);
    Gui().GetToolbar().ShowPresetBrowser (true);
    ASSERT_TRUE (browser.IsShowing());
    DeliverPostedMessages();

    juce::StringArray heard;
    struct Listener : juce::ActionListener
    {
        explicit Listener (juce::StringArray& into) : messages (into) {}
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
        juce::StringArray& messages;
    } listener (heard);
    Presets().addActionListener (&listener);

    host.ZoomToControl (0, 1.0);
    DeliverPostedMessages();
    EXPECT_TRUE (browser.IsShowing());
    EXPECT_EQ (heard, juce::StringArray ({ "preset-drop-hiding", "preset-drop-showing" }));

    // A closed browser stays closed.
    Presets().HidePresetDropList();
    host.ZoomToControl (0, 1.0);
    EXPECT_FALSE (browser.IsShowing());
    Presets().removeActionListener (&listener);
}
