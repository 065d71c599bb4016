// A panel with the cable layer switched on through the product options, and a small module
// in the test itself whose jacks, multi-jacks and cables write every call the shell makes
// on them into one list, in order.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "controls/PSJack.h"
#include "controls/PSMultiJack.h"
#include "core/PSPrefs.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableMgr.h"
#include "support/StringArrayPrinter.h"
#include "support/TestControls.h"

// The module's side of the cables.
class CableTestModule final : public InstrumentModule
{
public:
    // Logs under "jack connected" and "jack disconnected", while the module's own handlers below
    // write plain "connected" and "disconnected". The two prefixes let a test tell whether the
    // jack object or the module was told, and in what order. The integer passed on disconnection
    // is not kept in the line.
    class Jack final : public ModuleJackControl
    {
    public:
        Jack (CableTestModule& m, const char* jackName) : module (m) { juce::String (jackName).copyToUTF8 (name, sizeof (name)); }
        void JackConnected (ModuleControl* other) override { module.Record ("jack connected " + juce::String (name) + " " + module.NameOf (other)); }
        void JackDisconnected (int, bool userEdit) override
        {
            module.Record ("jack disconnected " + juce::String (name) + (userEdit ? " by user" : ""));
        }
        CableTestModule& module;
    };

    class CableObject final : public ModuleCableControl
    {
    public:
        CableObject (CableTestModule& m, int cableNumber) : module (m)
        {
            juce::String ("cable" + juce::String (cableNumber)).copyToUTF8 (name, sizeof (name));
        }
        // Called by the shell, not by the fixture. The handle is stored before the call is logged,
        // but the logged line holds only the name, so a test that needs the number reads the
        // field.
        void SetHandle (int newHandle) override { handle = newHandle; module.Record ("cable handle " + juce::String (name)); }
        double GetSignalLevel() override { return level; }
        CableTestModule& module;
        int handle = 0;
        double level = 0.0;
    };

    // Makes and adds a sub-jack of its own type when the shell asks for one.
    class MultiJack final : public ModuleMultiJackControl
    {
    public:
        MultiJack (CableTestModule& m, const char* jackName, int type) : module (m), jackType (type)
        {
            juce::String (jackName).copyToUTF8 (name, sizeof (name));
        }
        // Works only once host is set and MakeMultiJack has stored the handle, since the new jack
        // is joined to the multi-jack by that handle. The sub-jack takes the multi-jack's own
        // name, so log lines about it do not tell it from its siblings.
        int AddJackRequested() override
        {
            module.Record ("add jack " + juce::String (name));
            const int jack = module.host->CreateJack (&module.AddJackObject (name), jackType);
            module.host->AddJackToMultiJack (jack, handle);
            return jack;
        }
        // Agrees to each removal and only logs it. The jack object stays in the module's list, so
        // pointers to it remain good afterwards.
        bool RemoveJackRequested (int jackHandle) override
        {
            module.Record ("remove jack " + juce::String (name) + " " + juce::String (jackHandle));
            return true;
        }
        CableTestModule& module;
        int jackType;
        int handle = 0;
    };

    void Initialize() override {}
    void Shutdown() override {}
    int HandleEvent (ModuleControl*, int, double, int, int, int, const void*) override { return 0; }
    const char* GetValueText (ModuleControl*) override { return ""; }
    // Reports an empty state: size zero and no data.
    const void* GetState (int* size) override { *size = 0; return nullptr; }
    void SetState (const void*, int) override {}
    void ProcessSample() override {}

    ModuleControl* CreateCable (int cableType) override
    {
        // The number is taken from the list size before the new entry goes in, so the first cable
        // is "cable0" and the second "cable1". Entries are not erased here, so a number is not
        // used twice.
        cables.push_back (std::make_unique<CableObject> (*this, (int) cables.size()));
        Record ("create cable " + juce::String (cableType));
        return cables.back().get();
    }
    // Logs the deletion but keeps the object in the list, so a test can still look at a cable's
    // handle or level after the shell has let go of it.
    void DeleteCable (ModuleControl* cable) override { Record ("delete cable " + NameOf (cable)); }
    void JackConnected (ModuleControl* jack, ModuleControl* other) override
    {
        Record ("connected " + NameOf (jack) + " " + NameOf (other));
    }
    void JackDisconnected (ModuleControl* jack, bool userEdit) override
    {
        Record ("disconnected " + NameOf (jack) + (userEdit ? " by user" : ""));
    }

    // Holding each jack by unique_ptr keeps the returned reference valid when the vector grows and
    // moves its elements.
    Jack& AddJackObject (const char* jackName)
    {
        jacks.push_back (std::make_unique<Jack> (*this, jackName));
        return *jacks.back();
    }

    void Record (const juce::String& call) { calls.add (call); }
    static juce::String NameOf (ModuleControl* control) { return control != nullptr ? juce::String (control->name) : "none"; }

    // Filled in by the fixture's constructor; the multi-jack's add request goes through it.
    PSHost* host = nullptr;
    juce::StringArray calls;
    std::vector<std::unique_ptr<Jack>> jacks;
    std::vector<std::unique_ptr<MultiJack>> multiJacks;
    std::vector<std::unique_ptr<CableObject>> cables;
};

// Joins the test module to the panel. Tests make jacks through the helpers, connect them, and then
// read module.calls to see what the shell told the module.
class CableFixture : public ControlFixture
{
protected:
    // Without cables offered the panel has no cable layer, as in the product as shipped.
    explicit CableFixture (bool offerCables = true)
    {
        // Set before CreateCableMgr, because the option decides whether a cable layer comes about.
        // The old options are already held in saved by then, since members are initialised before
        // this body runs.
        PSPrefs::GetInstance()->Options.OfferCables = offerCables;
        Panel().setSize (800, 500);
        Panel().CreateCableMgr();
        module.host = core.Host;
        core.Module = &module;
        core.ApiLevel = 2;
    }

    ~CableFixture() override
    {
        // The cables tell the module they go; it must still be there.
        if (auto* cables = core.GetCableMgr())
            cables->RemoveAllCables();
        // The module is a member and is destroyed once this body has finished, so the core must
        // stop pointing at it first.
        core.Module = nullptr;
        PSPrefs::GetInstance()->Options = saved;
    }

    // Dereferences the manager, so it is for fixtures built with cables offered; the destructor
    // tests for null because the other kind has none.
    CableMgr& Cables() { return *core.GetCableMgr(); }

    // A jack of that type and size placed on the panel.
    PSJack& MakeJack (const char* name, int type, juce::Rectangle<int> bounds = { 0, 0, 40, 40 })
    {
        const int handle = Host().CreateJack (&module.AddJackObject (name), type);
        auto* jack = dynamic_cast<PSJack*> (Panel().FindComponentByHandle (handle).get());
        jack->setBounds (bounds);
        return *jack;
    }

    // A multi-jack with that many sub-jacks of its size.
    PSMultiJack& MakeMultiJack (const char* name, int type, int count, juce::Rectangle<int> bounds = { 0, 0, 40, 40 })
    {
        module.multiJacks.push_back (std::make_unique<CableTestModule::MultiJack> (module, name, type));
        auto& object = *module.multiJacks.back();
        // The object has to exist before the shell can make its control, so its handle is filled
        // in only afterwards. AddJackRequested depends on it.
        object.handle = Host().CreateMultiJack (&object, type);
        auto* multiJack = dynamic_cast<PSMultiJack*> (Panel().FindComponentByHandle (object.handle).get());
        multiJack->setBounds (bounds);
        for (int i = 0; i < count; ++i)
        {
            const int jack = Host().CreateJack (&module.AddJackObject (name), type);
            Host().AddJackToMultiJack (jack, object.handle);
            // Sub-jacks are looked up in the order they were joined: after pass i the newest is at
            // index i. Only the size is set here, not the position.
            multiJack->GetJack (i)->setSize (bounds.getWidth(), bounds.getHeight());
        }
        // Drops the calls logged while building, along with anything logged earlier in the test.
        // Make multi-jacks before the actions whose calls are to be checked.
        module.calls.clear();
        return *multiJack;
    }

    Cable* Connect (PSJack& a, PSJack& b, bool withUndo = false)
    {
        return Cables().ConnectCable (a.GetHandle(), b.GetHandle(), withUndo, nullptr);
    }

    juce::UndoManager& Undo() { return core.Gui->GetUndoManager(); }

    // A mouse event at a point of the component, with no drag.
    static juce::MouseEvent MouseAt (juce::Component& on, juce::Point<float> at, juce::ModifierKeys mods)
    {
        // The position and time of the press are the same as those of the event itself, and it
        // counts as a single click.
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on, now, at, now, 1, false);
    }

    ProductOptions saved = PSPrefs::GetInstance()->Options;
    CableTestModule module;
};
