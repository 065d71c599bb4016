/*
 * Builds the objects of one instance around a shared hub reference and takes them down in a fixed
 * order. The constructor leaves Host and Resources null; CreateHost makes them later. Timer ticks
 * pass through the hub to the module.
 */
#include "PSCore.h"
#include "core/logging/Log.h"
#include "ProcessWide.h"
#include "PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "../controls/PSSoundManager.h"
#include "controls/resources/ResourceManager.h"
#include "controls/resources/SvgDrawableCache.h"
#include "controls/opengl/TessaryGLManager.h"
#include "../editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "../editor/dialogs/ModifiedTooltipWindow.h"
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mpe/MPEManager.h"
#include "../online/client/PSInternet.h"

PSCore::PSCore (PspluginAudioProcessor* processor)
{
    InstanceId = PSPrefs::GetUserCount();
    Timers = std::make_unique<ModuleTimer> (*this);

    ProcessWide<ResourceManager>::AddUser();
    ProcessWide<SvgDrawableCache>::AddUser();
    PSInternet::AddReference();

    if (InstanceId == 1)
        TooltipWindow = std::make_unique<ModifiedTooltipWindow>();

    // Set before the managers below are built, since they receive this hub and can read the field.
    Processor = processor;
    if (auto* prefs = PSPrefs::GetInstance(); prefs->IsOpenGLOn (true))
        GLManager = std::make_unique<TessaryGLManager>();

    SoundManager = std::make_unique<PSSoundManager> (*this);
    Gui = std::make_unique<GuiManager> (*this);
    Gui->Initialise();
    MappingManager = std::make_unique<ControlMappingManager> (*this);
    MPE = std::make_unique<MPEManager> (*this);

    if (Processor != nullptr)
        LogText ("Instance ID = (" + juce::String (InstanceId) + ") STARTING UP Zentha: wrapper type = "
                 + juce::String (Processor->getWrapperTypeDescription (Processor->wrapperType)));
}

PSCore::~PSCore()
{
    if (Processor != nullptr)
        LogText ("Instance ID = (" + juce::String (InstanceId) + ") SHUTTING DOWN Zentha: wrapper type = "
                 + juce::String (Processor->getWrapperTypeDescription (Processor->wrapperType)));

    // OnShutDown runs while Gui still points to the manager. The reset clears the pointer before
    // deleting, so GetCableMgr answers null from then on.
    Gui->OnShutDown();
    Gui.reset();
    MPE.reset();
    MappingManager.reset();
    SoundManager.reset();
    GLManager.reset();
    Processor = nullptr;

    // Released in the reverse of the constructor's order, after the editor and managers are gone.
    PSInternet::ReleaseReference();
    ProcessWide<SvgDrawableCache>::ReleaseUser();
    ProcessWide<ResourceManager>::ReleaseUser();

    TooltipWindow.reset();

    // Destroying the MultiTimer stops its running timers, so no tick can reach a hub that is going
    // away.
    Timers.reset();
    // Resources goes before Host because it holds a pointer to it.
    if (Resources != nullptr)
        Resources->Destroy();
    Resources = nullptr;
    if (Host != nullptr)
        Host->Destroy (true);
    Host = nullptr;
}

bool PSCore::CreateHost (int apiLevel)
{
    // The level matters only when there is no host yet: -1 then logs and returns false, though a
    // PSResources with a null Host is still made.
    if (Host == nullptr)
    {
        if (apiLevel >= 0)
            Host = new PSHost (this);
        else
            LogText ("Unable to create host with apiLevel =>" + juce::String (apiLevel));
    }

    if (Host != nullptr)
    {
        Host->ReservedA = 0;
        Host->ReservedB = 1;
        Host->SetHostFilePath (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    }

    // Frees the previous object, so a pointer to it kept from an earlier call is dead afterwards.
    if (Resources != nullptr)
        Resources->Destroy();
    Resources = new PSResources (Host);

    return Host != nullptr;
}

void PSCore::SetTempo (double bpm)
{
    // Changes the hub's tempo only; the host object has a Tempo field of its own.
    Tempo = bpm;
}

juce::String PSCore::GetInstanceLabel() const
{
    if (Processor == nullptr)
        return {};
    // For example "VST3 ID:2".
    return juce::String (Processor->getWrapperTypeDescription (Processor->wrapperType)) + " ID:" + juce::String (InstanceId);
}

void PSCore::ModuleTimer::timerCallback (int timerId)
{
    // Ticks are dropped while no module is set.
    if (core.Module != nullptr)
        core.Module->TimerCallback (timerId);
}

CableMgr* PSCore::GetCableMgr() const
{
    auto* panel = Gui != nullptr ? Gui->FindContainer() : nullptr;
    return panel != nullptr ? panel->GetCableMgr() : nullptr;
}
