// A demo processor prepared to play with its editor shown on the desktop, for the tests
// that capture the demo's panel. Captures go into the screenshots folder.
#pragma once

#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "support/ComponentCapture.h"
#include "support/EditorAccess.h"
#include "support/ModuleFixture.h"
#include "support/PlaybackSettings.h"
#include "support/WaitUntil.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

class DemoEditorFixture : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        ASSERT_TRUE (ScreenshotFolder().createDirectory());
        processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
        ASSERT_NE (processor->GetCore()->Module, nullptr);
        processor->prepareToPlay (PlaybackSettings::rate, PlaybackSettings::blockSize);
        editor = OpenEditorOnDesktop (*processor, juce::ComponentPeer::windowAppearsOnTaskbar);
        ASSERT_TRUE (WaitUntil ([this] { return Gui().isShowing() && editor->getPeer() != nullptr; }));
    }

    void TearDown() override
    {
        editor.reset();
        if (processor != nullptr)
            processor->releaseResources();
        processor.reset();
        ModuleFixture::TearDown();
    }

    GuiManager& Gui() { return *processor->GetCore()->Gui; }
    PSContainer& Panel() { return Gui().GetContainer(); }
    // A rectangle of the panel in the editor's pixels.
    juce::Rectangle<int> InEditor (juce::Rectangle<int> panelArea) { return editor->getLocalArea (&Panel(), panelArea); }

    std::unique_ptr<PspluginAudioProcessor> processor;
    OpenedEditor editor;
};
