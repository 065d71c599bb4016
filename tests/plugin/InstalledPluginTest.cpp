// The plug-ins as `cmake --install` lays them out: the demo instrument is installed with
// them, and an installed VST3 whose settings name no module loads the installed one.
#include <gtest/gtest.h>
#include "support/HostedPluginFixture.h"
#include "support/TestHome.h"
#include "ZenthaTestPaths.h"

using namespace HostedPlayback;

namespace
{
    // Whether this process has the library loaded.
    bool IsMapped (const juce::File& library)
    {
        return juce::File ("/proc/self/maps").loadFileAsString().contains (library.getFullPathName());
    }
}

class InstalledPluginTest : public HostedPluginFixture<juce::VST3PluginFormat>
{
protected:
    void SetUp() override
    {
        prefix.deleteRecursively();
        // The settings name no module.
        TestHome::SettingsFile().deleteFile();
    }

    void TearDown() override { prefix.deleteRecursively(); }

    const juce::File prefix { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("install prefix") };
};

TEST_F (InstalledPluginTest, AnInstalledVst3LoadsTheInstalledDemoModuleAndPlaysANote)
{
    juce::ChildProcess install;
    ASSERT_TRUE (install.start (juce::StringArray { ZENTHA_CMAKE_COMMAND, "--install", ZENTHA_BUILD_DIR,
                                                    "--prefix", prefix.getFullPathName() }));
    const auto output = install.readAllProcessOutput();
    ASSERT_EQ (install.getExitCode(), 0u) << output;

    const auto module = prefix.getChildFile ("lib/zentha/libZenthaDemoModule.so");
    const auto bundle = prefix.getChildFile ("lib/vst3/Zentha.vst3");
    ASSERT_TRUE (module.existsAsFile()) << output;
    EXPECT_TRUE (module.getSiblingFile ("ZenthaDemoModule.resource").existsAsFile()) << output;
    EXPECT_TRUE (prefix.getChildFile ("lib/vst/Zentha.so").existsAsFile()) << output;
    ASSERT_TRUE (bundle.isDirectory()) << output;
    ASSERT_FALSE (IsMapped (module));

    Describe (bundle.getFullPathName());
    auto plugin = MakeInstance();
    ASSERT_NE (plugin, nullptr);
    // The installed copy, though the build's is still in its place.
    EXPECT_TRUE (IsMapped (module));
    ExpectANoteAtItsSampleAndSilenceAround (*plugin);
}
