// A panel with skins for switches, buttons and toggles, module objects that record what
// the shell tells them, and mouse events made to measure: for the tests of those controls,
// their host slots and their context menu.
#pragma once

#include <map>
#include "controls/PSButton.h"
#include "controls/PSSwitch.h"
#include "controls/PSToggle.h"
#include "core/processor/AutoParameter.h"
#include "core/PSPrefs.h"
#include "support/ResourceFixtures.h"
#include "support/StringArrayPrinter.h"
#include "support/TestControls.h"

// A module's object that records values and control events as text ("value 1",
// "event 14 from press") and holds the last value it was told, as a module does.
class RecordingControl final : public ModuleControl
{
public:
    // At most one character less than the buffer holds is copied, so a longer name is cut. strncpy
    // fills the unused rest with zeros but leaves the last byte alone, which must therefore be
    // zero already.
    explicit RecordingControl (const char* controlName, const char* controlDisplayName = "")
    {
        std::strncpy (name, controlName, sizeof (name) - 1);
        std::strncpy (displayName, controlDisplayName, sizeof (displayName) - 1);
    }
    ~RecordingControl() = default;

    // Answers with the last value that ValueChanged was told, unless a test wrote held itself.
    double GetValue() override { return held; }
    void ValueChanged (double value, int, bool, bool) override
    {
        held = value;
        heard.add ("value " + juce::String (value));
    }
    // data must be null or a pointer to a ModuleControl, since the cast from void* checks nothing.
    // With null the line ends after the number, as in "event 14".
    void HandleEvent (int event, double, int, int, int, const void* data) override
    {
        juce::String line ("event " + juce::String (event));
        if (data != nullptr)
            line << " from " << static_cast<const ModuleControl*> (data)->name;
        heard.add (line);
    }
    const char* GetValueText() override { return valueText.c_str(); }

    // Picks the value changes out of heard in the order they came, so a test can check them
    // without the events that fell between.
    juce::StringArray Values() const
    {
        juce::StringArray values;
        for (const auto& line : heard)
            if (line.startsWith ("value "))
                values.add (line);
        return values;
    }

    juce::StringArray heard;
    double held = 0.0;
    // GetValueText hands out a pointer into this string, so changing the string makes an earlier
    // answer invalid.
    std::string valueText;
};

// A module that answers the context menu with its own items and records the events.
class MenuModule final : public InstrumentModule
{
public:
    void Initialize() override {}
    void Shutdown() override {}
    // Every event is recorded as its number and b, whether or not it is answered. With offerItems
    // false a menu opening is therefore still recorded, but the caller's record stays as it came.
    int HandleEvent (ModuleControl*, int event, double, int, int b, int, const void* data) override
    {
        events.add (juce::String (event) + " " + juce::String (b));
        if (event == ModuleEvent::ContextMenuOpening && offerItems)
        {
            // The event passes its data as const, yet for this event it is the record in which the
            // sender expects the answer, hence the const_cast.
            auto* record = static_cast<ContextMenuItems*> (const_cast<void*> (data));
            // An empty list is still a list: a non-null array with no items.
            static const char* noItems[1] { nullptr };
            // The record gets a pointer into the items vector, not a copy, so the vector must stay
            // unchanged while the menu's sender reads it. The default items give a count of 2.
            record->items = items.empty() ? noItems : items.data();
            record->count = (int) items.size();
        }
        return 0;
    }
    const char* GetValueText (ModuleControl* control) override
    {
        return control != nullptr ? control->GetValueText() : "";
    }
    // A size of zero with a null pointer says that there is no state to store.
    const void* GetState (int* size) override { *size = 0; return nullptr; }
    void SetState (const void*, int) override {}
    void ProcessSample() override {}

    bool offerItems = true;
    std::vector<const char*> items { "Copy", "Paste" };
    juce::StringArray events;
};

// Adds skins, pictures and their names to the panel that the base class has already made. Tests
// then create controls through the host's slots, as a module would, and drive them with made-up
// mouse events.
class ValueControlFixture : public ControlFixture
{
protected:
    ValueControlFixture()
    {
        using namespace ResourceFixtures;
        // Builds one section for each switch position, with pictures numbered upwards from
        // firstPicture: positions (3, 11) gives state0, state1 and state2 with pictures 11, 12 and
        // 13.
        const auto positions = [] (int count, int firstPicture)
        {
            juce::ValueTree sections (SkinDefinition::SectionsKey);
            for (int i = 0; i < count; ++i)
                sections.appendChild (Section ("state" + juce::String (i),
                                               { PictureEntry ("normal", IdText (firstPicture + i)) }), nullptr);
            return sections;
        };
        // Whatever children Skin made are dropped first, so that the sections from positions are
        // the only child.
        auto three = Skin (IdText (10), {});
        three.removeAllChildren (nullptr);
        three.appendChild (positions (3, 11), nullptr);
        three.setProperty ("direction", "vertical", nullptr);
        auto one = Skin (IdText (20), {});
        one.removeAllChildren (nullptr);
        one.appendChild (positions (1, 11), nullptr);
        one.setProperty ("direction", "vertical", nullptr);
        // Unlike the other two switch skins, this one gets no direction property, which leaves the
        // direction to the switch's own default.
        auto two = Skin (IdText (30), {});
        two.removeAllChildren (nullptr);
        two.appendChild (positions (2, 11), nullptr);
        const auto button = Skin (IdText (40), { Section ("button", { PictureEntry ("normal", IdText (11)),
                                                                     PictureEntry ("pushed", IdText (12)) }) });
        // The two sections use different pictures, 11 (red) and 13 (blue), so a drawn toggle shows
        // which section it took.
        const auto toggle = Skin (IdText (50), { Section ("button", { PictureEntry ("normal", IdText (11)) }),
                                                 Section ("buttonDown", { PictureEntry ("normal", IdText (13)) }) });

        // Skins name their pictures by id, so each id used above needs an entry here. The three 8
        // by 8 pictures differ in colour, which lets a test tell from one pixel which is shown; 60
        // and 61 differ from them in size too.
        ResourceManager::GetInstance()->AddResources (
            Resources ({ Entry (IdText (10), ResourceType::Skin, TreeBytes (three)),
                         Entry (IdText (20), ResourceType::Skin, TreeBytes (one)),
                         Entry (IdText (30), ResourceType::Skin, TreeBytes (two)),
                         Entry (IdText (40), ResourceType::Skin, TreeBytes (button)),
                         Entry (IdText (50), ResourceType::Skin, TreeBytes (toggle)),
                         Entry (IdText (11), ResourceType::Image, PngBytes (juce::Colours::red, 8, 8)),
                         Entry (IdText (12), ResourceType::Image, PngBytes (juce::Colours::green, 8, 8)),
                         Entry (IdText (13), ResourceType::Image, PngBytes (juce::Colours::blue, 8, 8)),
                         Entry (IdText (60), ResourceType::Image, PngBytes (juce::Colours::white, 6, 4)),
                         Entry (IdText (61), ResourceType::Image, PngBytes (juce::Colours::black, 6, 4)) }),
            {});
        // Controls ask for a skin by name and kind, so these entries lead from "Three" to resource
        // 10 and so on.
        Panel().AddResourceLookup (IdText (10), "Three", "switch");
        Panel().AddResourceLookup (IdText (20), "One", "switch");
        Panel().AddResourceLookup (IdText (30), "Two", "switch");
        Panel().AddResourceLookup (IdText (40), "Plain", "button");
        Panel().AddResourceLookup (IdText (50), "Lamp", "toggle");
        Panel().AddResourceLookup (IdText (60), "arrow", "overlay");
        Panel().AddResourceLookup (IdText (61), "photo", "image");
        // A name both maps know: "overlay" wins.
        Panel().AddResourceLookup (IdText (60), "both", "overlay");
        // 60 is white and 61 black, so the colour drawn for "both" tells which map answered.
        Panel().AddResourceLookup (IdText (61), "both", "image");
        // Known by name, but no such resource.
        Panel().AddResourceLookup (IdText (99), "missing", "overlay");

        // The preferences are one shared object that outlives the test, so the setting is put in a
        // known state here and again in the destructor, whatever a test did to it.
        prefs.AddUndoForControls = true;
    }

    ~ValueControlFixture() override
    {
        // Not through prefs: a derived fixture's shell log has let go of those already.
        PSPrefs::GetInstance()->AddUndoForControls = true;
        // A module that is a test's local or a derived fixture's member is gone by now, while core
        // lives on until the base class is destroyed; core must not reach it during its own
        // teardown.
        core.Module = nullptr;
    }

    template <typename ControlClass>
    ControlClass& At (int handle)
    {
        // The create slots answer with a handle, so the control is looked up in the panel. A
        // handle of no control, or of one of another class, gives null here and fails the check.
        auto* control = dynamic_cast<ControlClass*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (control, nullptr);
        return *control;
    }

    PSSwitch& MakeSwitch (ModuleControl* moduleControl, int defaultValue, const juce::String& skin = "Three")
    {
        auto& made = At<PSSwitch> (Host().CreateSwitch (moduleControl, defaultValue));
        made.setBounds (10, 10, 40, 60);
        // An empty name leaves the switch as the create slot made it, for tests of a switch
        // without a skin.
        if (skin.isNotEmpty())
            Host().SetSkin (made.GetHandle(), skin.toRawUTF8());
        return made;
    }

    // No skin is set here; a test that needs one sets "Plain" itself.
    PSButton& MakeButton (ModuleControl* moduleControl, juce::Rectangle<int> bounds = { 10, 10, 40, 20 })
    {
        auto& made = At<PSButton> (Host().CreateButton (moduleControl));
        made.setBounds (bounds);
        return made;
    }

    // The default bounds are the same as a button's, so a test with several controls on the panel
    // must pass its own to keep them apart.
    PSToggle& MakeToggle (ModuleControl* moduleControl, bool on, int group, juce::Rectangle<int> bounds = { 10, 10, 40, 20 })
    {
        auto& made = At<PSToggle> (Host().CreateToggle (moduleControl, on, group));
        made.setBounds (bounds);
        return made;
    }

    // Binds the control to host parameter index and the parameters to a recording processor.
    void BindToHost (PSComponent& control, int index)
    {
        // The index is set first, so that it is in place when the panel binds its parameters.
        Host().SetParameterIndex (control.GetHandle(), index);
        Panel().BindHostParameters (processor);
    }

    juce::UndoManager& Undo() { return core.Gui->GetUndoManager(); }

    // A mouse event on the component: position and press position in its coordinates.
    static juce::MouseEvent Mouse (juce::Component& component, juce::Point<int> position,
                                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                   juce::Point<int> pressPosition = { -1, -1 }, bool dragged = false)
    {
        // A negative x stands for "pressed where the mouse is now". For a drag, pass the press
        // position too: position (5, 25) with press (5, 5) and dragged true is a move of 20 down.
        if (pressPosition.x < 0)
            pressPosition = position;
        const auto now = juce::Time::getCurrentTime();
        // Event and press share one time and the click count is 1, so the event reads as a single
        // click held for no time.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component, now,
                                 pressPosition.toFloat(), now, 1, dragged);
    }

    // A press and release without movement.
    template <typename ControlClass>
    static void Click (ControlClass& control, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // One event serves both calls, since in JUCE a release still carries the modifiers of the
        // button let go. The handlers are called directly, so no window or hit test is involved.
        const auto event = Mouse (control, { 5, 5 }, mods);
        control.mouseDown (event);
        control.mouseUp (event);
    }

    // Set before the constructor's body runs, which already uses it.
    PSPrefs& prefs = *PSPrefs::GetInstance();
    TestProcessor processor;
};
