#include "core/processor/PspluginAudioProcessor.h"
#include "core/logging/Log.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/host/ModuleFileChooser.h"
#include "core/processor/DefaultModuleFiles.h"
#include "core/processor/PspluginAudioProcessorEditor.h"
#include "core/settings/ValueTreeStreamReader.h"
#include <optional>
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "midi/mapping/ControlMappingManager.h"
#include "plugin/ProductCatalogIds.h"
#include "online/client/PSInternet.h"
#include "presets/database/PresetDB.h"
#include "presets/PresetManager.h"

namespace
{
    const juce::String productName ("Zentha");
    const juce::String productVersion ("1.0.8");

    juce::MidiBuffer& asMidiBuffer (PSMidiBuffer* buffer) { return *reinterpret_cast<juce::MidiBuffer*> (buffer); }

    // Enough for the MIDI of one sample and of a dense block without growing on the audio thread.
    constexpr int sampleMidiCapacity = 256;
    constexpr int blockMidiCapacity = 16384;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new PspluginAudioProcessor();
    processor->Init();
    return processor;
}

PspluginAudioProcessor::PspluginAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output 1", juce::AudioChannelSet::stereo(), true))
{
    SampleMidiBuffer.ensureSize (sampleMidiCapacity);
    filteredMidi.ensureSize (blockMidiCapacity);
    PendingMidiBuffer.ensureSize (sampleMidiCapacity);
}

bool PspluginAudioProcessor::Init()
{
    // Only the online client reads these ids; the catalogue has assigned this product no others yet.
    const juce::String pluginProductId (ProductCatalogIds::plugin), installerProductId (ProductCatalogIds::installer);
    const juce::String updateProductId, moduleProductId, ecosystemId;

    PSPrefs::AddRef();
    prefs = PSPrefs::GetInstance();
    prefs->SetProductIdentity (productName, productName, productVersion, pluginProductId, updateProductId, installerProductId);
    prefs->ModuleProductId = moduleProductId;
    prefs->EcosystemId = ecosystemId;
    prefs->Options = ProductOptions::ForNewInstances();
    prefs->PresetFileSuffix = "zenthapreset";

    // Later instances share the settings already in memory and the log already running.
    const bool firstInstance = PSPrefs::GetUserCount() == 1;
    if (firstInstance)
    {
        prefs->OpenSettingsFile();
        prefs->SetLoggingOn (prefs->ReadLoggingOn(), true);
    }

    const juce::PluginHostType hostType;
    LogText ("Instance type = " + juce::String (getWrapperTypeDescription (wrapperType)));
    if (hostType.type != juce::PluginHostType::UnknownHost)
        LogText ("Host = " + juce::String (hostType.getHostDescription()));
    LogText ("Host Path =" + juce::PluginHostType::getHostPath());
    LogText ("Executable Path = " + juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());

    // A plug-in host may build the instance on a thread of its own while the plug-in's
    // message thread runs (JUCE's own one on Linux): the editor root and the module's
    // panel are components, so the message thread waits until they are built.
    std::optional<juce::MessageManagerLock> messageThreadWaits;
    if (! juce::MessageManager::existsAndIsCurrentThread())
        messageThreadWaits.emplace();

    core = std::make_unique<PSCore> (this);

    if (firstInstance)
    {
        prefs->Load();
        // The instance hub's preset manager has made the process-wide preset database.
        if (auto* database = PresetDB::GetInstance())
        {
            database->SetUserPresetFolder (prefs->GetStoredUserPresetFolder());
            database->LoadAndStartScanner();
        }
        StartOnlineServices();
    }
    // The product offers no preset types: the browser and the save window show no choice.
    if (auto* presets = core->Gui != nullptr ? core->Gui->FindPresetManager() : nullptr)
        presets->HideTypeFilterControls();

    const bool loaded = LoadModule (wrapperType == wrapperType_Standalone);
    // A host keeps the parameters a project was saved with even while the module is
    // missing, so that its automation survives until the module is back.
    if (! loaded && wrapperType != wrapperType_Standalone)
        core->Gui->GetContainer().CreatePlaceholderParameters (*this);
    messageThreadWaits.reset();

    // A new plug-in editor opens at the zoom the last one had.
    if (loaded && wrapperType != wrapperType_Standalone)
        core->Gui->PendingZoom = prefs->lastPluginZoom;

    if (firstInstance && wrapperType == wrapperType_Standalone)
        core->Gui->FlagStartupJobs (prefs->LoadLastPresetStandalone && prefs->LastPresetLoadedForStandalone.isNotEmpty());

    core->LeftFilters = leftFilters;
    core->RightFilters = rightFilters;

    if (wrapperType == wrapperType_Standalone && prefs->LastStandaloneQuality > 0)
    {
        SetOversamplingFactor (prefs->LastStandaloneQuality);
        core->QualitySetting = prefs->LastStandaloneQuality;
        core->Gui->GetToolbar().UpdateItems();
    }
    return loaded;
}

void PspluginAudioProcessor::StartOnlineServices()
{
    auto* client = PSInternet::GetInstance();
    client->LoadServiceSettings (*prefs);
    LogText ("Tavren Audio Server -> " + client->GetBaseURL());
    client->GetCatalog().Init();
    client->useTestServer = prefs->UseTestServer;
    client->Start (core->Gui.get());
}

PspluginAudioProcessor::~PspluginAudioProcessor()
{
    LogText ("~PspluginAudioProcessor Enter");

    if (core != nullptr)
        core->Gui->SaveSessionOnShutdown();

    if (prefs != nullptr)
        prefs->Save();

    if (core != nullptr)
    {
        if (core->Module != nullptr)
        {
            core->Gui->Unload();
            core->Module->Shutdown();
            // The controls outlive the module: none may reach its objects once it is freed.
            core->Gui->GetContainer().DetachModuleControls();
            if (freeModule != nullptr)
                freeModule (core->Module);
            core->Module = nullptr;
        }

        core.reset();
    }

    LogText ("~PspluginAudioProcessor EXIT");

    if (prefs != nullptr)
        PSPrefs::Release();

    moduleLibrary.reset();
}

//==============================================================================
namespace
{
    const juce::String locateModuleTitle ("Locate the plugin *module* file");
    const juce::String locateResourceTitle ("Locate the plugin *resource* file");
    const juce::String moduleFilePatterns ("*.so");
    const juce::String resourceFilePatterns ("*.module;*.resource");

    // Asks the user for a module file through the one chooser tests can stand in for; the
    // chosen path, or empty.
    juce::String LocateFile (const juce::String& title, const juce::String& startPath, const juce::String& patterns)
    {
        ModuleFileChooser::Request request;
        request.title = title;
        request.initialFileOrFolder = juce::File::isAbsolutePath (startPath) ? juce::File (startPath) : juce::File();
        request.patterns = patterns;
        const auto chosen = ModuleFileChooser::Run (request);
        return chosen ? chosen->getFullPathName() : juce::String();
    }

    bool NamesAFile (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
    }
}

// An empty setting falls back to the demo instrument, when it is found.
juce::String PspluginAudioProcessor::ModulePath() const
{
    return prefs->pluginFileLocation.isNotEmpty() ? prefs->pluginFileLocation : DefaultModuleFiles::ModulePath (wrapperType);
}

juce::String PspluginAudioProcessor::ResourcePath() const
{
    return prefs->pluginResourceFileLocation.isNotEmpty() ? prefs->pluginResourceFileLocation
                                                          : DefaultModuleFiles::ResourcePath (wrapperType);
}

bool PspluginAudioProcessor::LoadModule (bool askForMissingFiles)
{
    if (core->Host != nullptr)
        core->Host->IsLoading = true;
    juce::String failure ("No module file loaded.");

    if (! core->CreateHost (ModuleInterface::HostApiLevel))
        return false;

    auto* host = core->Host;
    host->IsLoading = true;
    missingModuleFiles.clear();

    auto modulePath = ModulePath();
    if (! NamesAFile (modulePath))
    {
        LogText ("Library file not found: " + modulePath);
        LogText (locateModuleTitle);
        if (askForMissingFiles)
            if (const auto chosen = LocateFile (locateModuleTitle, modulePath, moduleFilePatterns); chosen.isNotEmpty())
                prefs->pluginFileLocation = modulePath = chosen;
        if (! NamesAFile (modulePath))
            missingModuleFiles.add (modulePath);
    }

    auto resourcePath = ResourcePath();
    if (! NamesAFile (resourcePath))
    {
        LogText ("Resource file not found: " + resourcePath);
        LogText (locateResourceTitle);
        if (askForMissingFiles)
            if (const auto chosen = LocateFile (locateResourceTitle, resourcePath, resourceFilePatterns); chosen.isNotEmpty())
                prefs->pluginResourceFileLocation = resourcePath = chosen;
        if (! NamesAFile (resourcePath))
            missingModuleFiles.add (resourcePath);
    }

    InstrumentModule* module = nullptr;
    moduleLibrary = std::make_unique<juce::DynamicLibrary>();

    if (! core->Gui->GetContainer().LoadResourceFile (resourcePath))
    {
        failure = "Failed to open plugin resource file";
    }
    // Only an absolute path: a bare name would make the loader search the library paths.
    else if (! NamesAFile (modulePath) || ! moduleLibrary->open (juce::File (modulePath).getFullPathName()))
    {
        failure = "Failed to open module file";
    }
    else if (auto getModule = reinterpret_cast<GetModuleFunction> (moduleLibrary->getFunction ("GetModule")); getModule == nullptr)
    {
        failure = "Failed to find GetModule() function";
    }
    else if (module = getModule (host); module == nullptr)
    {
        failure = "Failed to create new module";
    }
    else
    {
        LogText ("Module library: " + juce::File (modulePath).getLinkedTarget().getFullPathName());
        // The module made its controls in GetModule; they learn their theme skins now and
        // take the theme once the module is loaded.
        core->Gui->GetContainer().ApplyControlThemes();
        auto getApiVersion = reinterpret_cast<GetAPIVersionFunction> (moduleLibrary->getFunction ("GetAPIVersion"));
        freeModule = reinterpret_cast<FreeModuleFunction> (moduleLibrary->getFunction ("FreeModule"));

        core->ApiLevel = getApiVersion != nullptr ? getApiVersion() : 0;
        if (core->ApiLevel >= 3)
            module->SetHostLevel (2);
        core->Module = module;
        module->Initialize();
        host->IsLoading = false;
        failure.clear();
    }

    if (failure.isNotEmpty())
        LogText (failure);
    if (core->Module == nullptr)
        return false;

    // Built on a host's thread while the message thread waits, the module's requests to
    // its controls (skins, sizes, values) went into the update queue: the panel takes them
    // now, so that its default state and what the host reads of its parameters (a
    // switch's positions among them) are those of the finished panel.
    core->Gui->GetUpdateQueue().ApplyWaitingUpdates (0);

    auto& panel = core->Gui->GetContainer();
    panel.ReapplyControlStates();
    if (wrapperType != wrapperType_Standalone)
        panel.BindHostParameters (*this);
    core->Gui->OnModuleLoaded();
    return true;
}

bool PspluginAudioProcessor::LocateAndLoadModule()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    if (core == nullptr || core->Host == nullptr)
        return false;
    if (core->Module != nullptr)
        return true;

    // Files that were there but did not load are asked for again, so that others can be picked.
    const bool askForBoth = missingModuleFiles.isEmpty();
    if (const auto path = ModulePath(); askForBoth || ! NamesAFile (path))
    {
        LogText (locateModuleTitle);
        const auto chosen = LocateFile (locateModuleTitle, path, moduleFilePatterns);
        if (chosen.isEmpty())
            return false;
        prefs->pluginFileLocation = chosen;
    }
    if (const auto path = ResourcePath(); askForBoth || ! NamesAFile (path))
    {
        LogText (locateResourceTitle);
        const auto chosen = LocateFile (locateResourceTitle, path, resourceFilePatterns);
        if (chosen.isEmpty())
            return false;
        prefs->pluginResourceFileLocation = chosen;
    }

    {
        // The host may be playing: its blocks wait until the module is loaded and prepared.
        const juce::ScopedLock audioLock (core->Host->GetAudioLock());
        if (! LoadModule (false))
            return false;
        PrepareLateModule();
    }

    if (wrapperType != wrapperType_Standalone)
    {
        core->Gui->PendingZoom = prefs->lastPluginZoom;
        // The placeholders the host holds now carry the controls' names.
        updateHostDisplay (ChangeDetails().withParameterInfoChanged (true));
    }
    return true;
}

void PspluginAudioProcessor::PrepareLateModule()
{
    const juce::ScopedLock sl (RenderLock);
    // Not prepared yet: prepareToPlay prepares the module when the host gets to it.
    if (preparedBlockSize <= 0)
        return;

    core->Host->SampleRate = preparedSampleRate * OversamplingFactor;
    if (core->ApiLevel > 0)
        core->Module->Prepare (preparedSampleRate * OversamplingFactor, (int) (preparedBlockSize * OversamplingFactor));
    preparedFactor = (int) OversamplingFactor;
}

//==============================================================================
const juce::String PspluginAudioProcessor::getName() const
{
    return productName;
}

juce::AudioProcessorEditor* PspluginAudioProcessor::createEditor()
{
    return new PspluginAudioProcessorEditor (*this);
}

int PspluginAudioProcessor::getNumPrograms()
{
    if (core == nullptr)
        return 1;
    return juce::jmax (1, core->Gui->GetPresetManager().GetNumPresetsInCategory());
}

int PspluginAudioProcessor::getCurrentProgram()
{
    if (core == nullptr)
        return 0;
    return juce::jmax (0, core->Gui->GetPresetManager().GetCurrentPresetIndex());
}

const juce::String PspluginAudioProcessor::getProgramName (int index)
{
    if (core == nullptr)
        return {};
    return core->Gui->GetPresetManager().GetPublishedPresetName (index);
}

bool PspluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo())
        return true;
    return output.size() == 0;
}

//==============================================================================
void PspluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state ("savedState");
    if (core != nullptr)
    {
        // Values the host set from any thread, and a state it restored off the message
        // thread, wait in the update queue until the message thread applies them; the
        // state saved holds them. The message thread may not get to them: it may be the
        // host's own, held by the very call that saves. The values the host set then come
        // from their parameters.
        if (! core->Gui->GetUpdateQueue().ApplyWaitingUpdates (StateSaveWaitMs))
            LogText ("Host state saved while the message thread was busy: the host's values are taken from its parameters.");
        core->Gui->SavePluginStateToValueTree (state);
    }

    destData.reset();
    juce::MemoryOutputStream stream (destData, false);
    state.writeToStream (stream);
}

void PspluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (core == nullptr)
        return;

    // The host hands back whatever it stored, damaged or forged as it may be: counts and
    // lengths are checked against the bytes before JUCE reads them. The block itself is
    // already in memory, so its size is not limited.
    ValueTreeStreamReader::Limits limits;
    limits.maxBytes = (size_t) std::numeric_limits<int>::max();
    const auto read = ValueTreeStreamReader::Read (data, (size_t) juce::jmax (0, sizeInBytes), limits);
    if (! read.tree.isValid())
    {
        LogText ("Host state was not restored: " + read.problem);
        return;
    }

    auto& presets = core->Gui->GetPresetManager();
    presets.RestoringHostState = true;
    core->Gui->LoadPluginStateFromValueTree (read.tree);
    presets.RestoringHostState = false;
}

//==============================================================================
void PspluginAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    LogText ("Reset: Sample rate = " + juce::String (sampleRate));
    LogText ("Reset: Samples per block = " + juce::String (samplesPerBlock));

    {
        const juce::ScopedLock sl (RenderLock);
        const int factor = (int) OversamplingFactor;
        auto* module = core != nullptr ? core->Module : nullptr;

        if (module != nullptr
            && (sampleRate != preparedSampleRate || samplesPerBlock != preparedBlockSize || factor != preparedFactor))
        {
            core->Host->SampleRate = sampleRate * OversamplingFactor;
            if (core->ApiLevel > 0)
                module->Prepare (sampleRate * OversamplingFactor, (int) (samplesPerBlock * OversamplingFactor));
        }

        if (core != nullptr)
        {
            core->SampleRate = sampleRate;
            core->ClockQuarterNotes = 0.0;
            if (core->Host != nullptr)
            {
                core->Host->CallCount = 0;
                core->Host->CallParity = true;
            }
        }

        preparedSampleRate = sampleRate;
        preparedFactor = factor;
        preparedBlockSize = samplesPerBlock;

        if (module != nullptr)
            module->HandleEvent (nullptr, ModuleEvent::MidiPanic, 0.0, 0, 0, 0, nullptr);

        for (int jack = 0; jack < ModuleInterface::NumJacks; ++jack)
        {
            leftFilters[jack].Reset();
            rightFilters[jack].Reset();
        }
    }

    LogText ("Reset: Number of input channels = " + juce::String (getTotalNumInputChannels()));
    LogText ("Reset: Number of output channels = " + juce::String (getTotalNumOutputChannels()));
    UpdateBusChannelTables();
}

void PspluginAudioProcessor::UpdateBusChannelTables()
{
    if (core == nullptr)
        return;

    const auto fill = [this] (bool isInput, int* counts, int* firstChannels)
    {
        int first = 0;
        for (int bus = 0; bus < ModuleInterface::NumJacks; ++bus)
        {
            const int count = bus < getBusCount (isInput) ? getChannelCountOfBus (isInput, bus) : 0;
            counts[bus] = count;
            firstChannels[bus] = first;
            first += count;
        }
    };

    fill (true, core->InputChannelCounts, core->InputFirstChannels);
    fill (false, core->OutputChannelCounts, core->OutputFirstChannels);
}

//==============================================================================
void PspluginAudioProcessor::SetOversamplingFactor (int quality)
{
    QualityFactor = juce::jmax (1, quality);
    ApplyOversamplingFactor (true);
}

void PspluginAudioProcessor::SetModuleOversamplingFactor (int factor)
{
    ModuleFactor = juce::jmax (1, factor);
    ApplyOversamplingFactor (false);
}

void PspluginAudioProcessor::ApplyOversamplingFactor (bool fromQuality)
{
    const double factor = QualityFactor * ModuleFactor;
    if (factor == OversamplingFactor)
        return;

    const juce::ScopedLock sl (RenderLock);
    OversamplingFactor = factor;

    if (core != nullptr && core->Module != nullptr)
    {
        core->Host->SampleRate = factor * preparedSampleRate;
        // The user's quality can arrive before the host has prepared a block size.
        if (core->ApiLevel > 0 && ! (fromQuality && preparedBlockSize == 0))
            core->Module->Prepare (factor * preparedSampleRate, (int) (preparedBlockSize * factor));
        preparedFactor = (int) factor;
    }

    if (core != nullptr)
        core->OversamplingFactor = (int) factor;

    for (int jack = 0; jack < ModuleInterface::NumJacks; ++jack)
    {
        leftFilters[jack].SetOversamplingFactor (factor);
        rightFilters[jack].SetOversamplingFactor (factor);
    }
}

void PspluginAudioProcessor::HandleMidiMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (pendingMidiLock);
    PendingMidiBuffer.addEvent (message, 0);
}

//==============================================================================
void PspluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (core == nullptr || core->Host == nullptr || core->Module == nullptr)
    {
        buffer.clear();
        return;
    }

    auto* host = core->Host;
    const juce::ScopedLock audioLock (host->GetAudioLock());

    // Whatever the host left in the buffer must not be played while the module loads.
    if (host->IsLoading)
    {
        buffer.clear();
        return;
    }

    const bool blockHadMidi = ! midi.isEmpty();
    const juce::ScopedNoDenormals noDenormals;

    const int totalInputs = getTotalNumInputChannels();
    const int totalOutputs = getTotalNumOutputChannels();

    if (totalOutputs > 0)
    {
        const int numSamples = buffer.getNumSamples();
        host->NumInputChannels = totalInputs;
        host->NumOutputChannels = totalOutputs;
        core->TotalInputs = totalInputs;
        core->TotalOutputs = totalOutputs;
        core->CurrentBuffer = &buffer;

        // Channels past the inputs hold whatever the host left there; jacks the module
        // does not write must stay silent.
        for (int channel = totalInputs; channel < buffer.getNumChannels(); ++channel)
            buffer.clear (channel, 0, numSamples);

        UpdateTransport (numSamples);

        {
            const juce::ScopedLock sl (pendingMidiLock);
            if (! PendingMidiBuffer.isEmpty())
            {
                midi.addEvents (PendingMidiBuffer, 0, -1, 0);
                PendingMidiBuffer.clear();
            }
        }

        FilterIncomingMidi (midi);

        {
            const juce::ScopedLock sl (RenderLock);
            core->BlockChannels = juce::jmax (totalInputs, totalOutputs);
            if (OversamplingFactor <= 1.0)
                RenderSamples (numSamples, midi);
            else
                RenderSamplesOversampled (numSamples, midi);
        }

        core->CurrentBuffer = nullptr;
    }

    if (blockHadMidi)
        core->Gui->SignalMidiActivity();
}

void PspluginAudioProcessor::UpdateTransport (int numSamples)
{
    auto* host = core->Host;
    auto* hostPlayHead = getPlayHead();

    if (hostPlayHead == nullptr)
    {
        // The standalone program keeps its own clock, always playing at the instance tempo.
        host->IsPlaying = true;
        host->Tempo = core->Tempo;
        host->TimeInSeconds = core->ClockMilliseconds * 0.001;
        host->PpqPosition = core->ClockQuarterNotes;

        // The host rate, not the module's oversampled one: the clock runs in real time.
        const double milliseconds = numSamples * 1000.0 / core->SampleRate;
        core->ClockMilliseconds += milliseconds;
        core->ClockQuarterNotes += milliseconds / (60000.0 / core->Tempo);
        return;
    }

    double bpm = 120.0, seconds = 0.0, quarterNotes = 0.0;
    int numerator = 4, denominator = 4;
    bool playing = false;
    int64_t samplePosition = 0;

    if (const auto position = hostPlayHead->getPosition())
    {
        bpm = position->getBpm().orFallback (120.0);
        if (const auto signature = position->getTimeSignature())
        {
            numerator = signature->numerator;
            denominator = signature->denominator;
        }
        seconds = position->getTimeInSeconds().orFallback (0.0);
        quarterNotes = position->getPpqPosition().orFallback (0.0);
        playing = position->getIsPlaying();
        samplePosition = position->getTimeInSamples().orFallback (0);
    }

    if (bpm != host->Tempo)
    {
        host->Tempo = bpm;
        core->Tempo = bpm;
    }
    if (numerator != host->TimeSigNumerator || denominator != host->TimeSigDenominator)
    {
        host->TimeSigNumerator = numerator;
        host->TimeSigDenominator = denominator;
    }
    host->TimeInSeconds = seconds;
    host->PpqPosition = quarterNotes;

    if (host->IsPlaying && playing)
    {
        const auto expected = (int64_t) (host->LastBlockStart + host->LastBlockSize);
        if (std::abs (expected - samplePosition) > 30)
            core->Module->HandleEvent (nullptr, ModuleEvent::TransportJumped, 0.0, 0, 0, 0, nullptr);
    }

    host->IsPlaying = playing;
    host->LastBlockStart = (double) samplePosition;
    host->LastBlockSize = numSamples;
}

void PspluginAudioProcessor::FilterIncomingMidi (juce::MidiBuffer& midi)
{
    filteredMidi.clear();

    for (const auto event : midi)
    {
        // The mapping engine reads the bytes where they are; a long system-exclusive message
        // is no mapped message and passes straight through.
        if (event.numBytes <= 8 && core->MappingManager->ProcessMidiMessage (event.data, event.numBytes))
            continue;

        filteredMidi.addEvent (event.data, event.numBytes, event.samplePosition);

        // The preset lists belong to the message thread: the editor switches there.
        if (event.numBytes == 2 && (event.data[0] & 0xf0) == 0xc0)
            core->Gui->HandleProgramChange (event.data[1], true);
    }

    // Copied back rather than exchanged, so the host's buffer keeps its own storage.
    midi.clear();
    midi.addEvents (filteredMidi, 0, -1, 0);
}

//==============================================================================
void PspluginAudioProcessor::CollectSampleMidi (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end,
                                                int sampleIndex, int lastSample)
{
    // Events stamped outside the block are played at its nearest edge rather than lost.
    const auto isDue = [&] { return next != end && juce::jlimit (0, lastSample, (*next).samplePosition) <= sampleIndex; };

    if (! isDue())
    {
        core->SampleMidi = nullptr;
        return;
    }

    SampleMidiBuffer.clear();
    do
    {
        const auto event = *next;
        SampleMidiBuffer.addEvent (event.data, event.numBytes, 0);
        ++next;
    }
    while (isDue());

    core->SampleMidi = &SampleMidiBuffer;
}

void PspluginAudioProcessor::CountModuleCall()
{
    auto* host = core->Host;
    ++host->CallCount;
    host->CallParity = ! host->CallParity;
}

void PspluginAudioProcessor::RenderSamples (int numSamples, juce::MidiBuffer& midi)
{
    auto* module = core->Module;
    auto next = midi.cbegin();
    const auto end = midi.cend();

    for (int i = 0; i < numSamples; ++i)
    {
        core->Host->SampleIndex = i;
        CollectSampleMidi (next, end, i, numSamples - 1);
        module->ProcessSample();
        CountModuleCall();
    }

    core->SampleMidi = nullptr;
    HandOverModuleMidi (midi);
}

void PspluginAudioProcessor::RenderSamplesOversampled (int numSamples, juce::MidiBuffer& midi)
{
    auto* module = core->Module;
    auto next = midi.cbegin();
    const auto end = midi.cend();
    const double extraCalls = OversamplingFactor - 1.0;
    const int lastExtraCall = (int) OversamplingFactor - 2;

    for (int i = 0; i < numSamples; ++i)
    {
        core->Host->SampleIndex = i;
        CollectSampleMidi (next, end, i, numSamples - 1);

        // Only the last call of each sample writes its jack outputs; the module sees the
        // sample's MIDI on the first call only.
        core->HoldOutput = true;
        module->ProcessSample();
        CountModuleCall();
        core->SampleMidi = nullptr;

        for (int k = 0; extraCalls > k; ++k)
        {
            if (k == lastExtraCall)
                core->HoldOutput = false;
            module->ProcessSample();
            CountModuleCall();
        }
    }

    core->HoldOutput = false;
    HandOverModuleMidi (midi);
}

void PspluginAudioProcessor::HandOverModuleMidi (juce::MidiBuffer& midi)
{
    midi.clear();
    auto& moduleMidi = asMidiBuffer (core->Host->MidiOut);
    if (! moduleMidi.isEmpty())
        midi.swapWith (moduleMidi);
}
