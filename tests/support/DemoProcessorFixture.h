// A processor with the demo module loaded and prepared to play, for the tests of the demo
// panel's controls, which it finds by name.
#pragma once

#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "support/ModuleFixture.h"
#include "support/PlaybackSettings.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

class DemoProcessorFixture : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
        ASSERT_NE (processor->GetCore()->Module, nullptr);
        processor->prepareToPlay (PlaybackSettings::rate, PlaybackSettings::blockSize);
    }

    void TearDown() override
    {
        processor.reset();
        ModuleFixture::TearDown();
    }

    template <typename ControlClass>
    ControlClass& Control (const juce::String& name)
    {
        auto* control = dynamic_cast<ControlClass*> (processor->GetCore()->Gui->GetContainer().FindComponentByName (name).get());
        EXPECT_NE (control, nullptr) << name;
        return *control;
    }

    std::unique_ptr<PspluginAudioProcessor> processor;
};
