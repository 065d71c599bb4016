#include "GuiManager.h"
#include "../core/Log.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../presets/PresetManager.h"
#include "PSContainer.h"

namespace
{
    const juce::Identifier moduleStateDataKey ("ModuleStateData");
}

GuiManager::GuiManager (PSCore& owner) : core (owner) {}

GuiManager::~GuiManager()
{
    cancelPendingUpdate();
}

void GuiManager::Initialise()
{
    presetManager = std::make_unique<PresetManager>();
    container = std::make_unique<PSContainer> (core);
    addAndMakeVisible (*container);
}

void GuiManager::OnShutDown()
{
    cancelPendingUpdate();
    container->UnloadModule();
}

void GuiManager::SaveSessionOnShutdown()
{
}

void GuiManager::SavePluginStateToValueTree (juce::ValueTree& state)
{
    if (core.Module == nullptr)
    {
        LogText ("GuiManager::SavePluginStateToValueTree -> Module was not loaded.");
        if (failedState.isValid())
        {
            state.copyPropertiesAndChildrenFrom (failedState, nullptr);
            LogText ("GuiManager::SavePluginStateToValueTree -> Restored the previous plugin state data back to host.");
        }
        return;
    }

    int size = 0;
    const void* data = core.Module->GetState (&size);
    if (data != nullptr && size > 0)
        state.setProperty (moduleStateDataKey, juce::var (juce::MemoryBlock (data, (size_t) size)), nullptr);
}

void GuiManager::LoadPluginStateFromValueTree (const juce::ValueTree& state)
{
    if (core.Module == nullptr)
    {
        failedState = state.createCopy();
        LogText ("GuiManager::LoadPluginStateFromValueTree: Failed to restore state as module is not loaded.  Saving for later.");
        return;
    }

    const int restoring = presetManager->RestoringHostState ? 1 : 0;
    core.Module->HandleEvent (nullptr, ModuleEvent::StateLoadBegin, 0.0, 0, restoring, 0, nullptr);
    if (const auto* block = state.getProperty (moduleStateDataKey).getBinaryData())
        core.Module->SetState (block->getData(), (int) block->getSize());
    core.Module->HandleEvent (nullptr, ModuleEvent::StateLoadEnd, 0.0, 0, 0, 0, nullptr);
}

void GuiManager::HandleProgramChange (int program)
{
    pendingProgramChange = program;
    triggerAsyncUpdate();
}

void GuiManager::SignalMidiActivity()
{
    midiActivity = true;
}

void GuiManager::handleAsyncUpdate()
{
    const int program = pendingProgramChange.exchange (-1);
    if (program >= 0)
        presetManager->LoadPresetAtIndex (program);
}
