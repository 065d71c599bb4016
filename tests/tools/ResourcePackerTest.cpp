// The resource packer and the demo module's resource file it makes: the file reads back the
// way the shell reads it, every id it names is there, every picture decodes, the themes name
// real skins, a bad manifest fails with a message saying what is wrong, and packing the same
// folder twice gives the same bytes.
#include "controls/resources/AnimatedGifLoader.h"
#include "NameBasedId.h"
#include "PanelPreview.h"
#include "ResourcePacker.h"
#include "support/ComponentCapture.h"
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include "ZenthaTestPaths.h"

namespace
{
    // Both paths come from compile-time macros: the art folder is the packer's input, and the
    // resource file is the built result lying next to the module under a fixed name.
    const juce::File demoArtFolder (ZENTHA_DEMO_RESOURCES_DIR);
    const juce::File demoResourceFile = juce::File (ZENTHA_DEMO_MODULE_PATH).getSiblingFile ("ZenthaDemoModule.resource");

    // Bytes that hold no tree give an invalid ValueTree rather than an error, so callers check
    // isValid() or let a later lookup come back empty.
    juce::ValueTree ReadTree (const juce::MemoryBlock& bytes)
    {
        return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    }

    // Read once, on first use, and shared by the tests of this process. A missing file leaves the
    // block empty and the tree invalid, which the existsAsFile and isValid assertions of the first
    // DemoResourceFile test turn into a clear message.
    const juce::ValueTree& DemoFile()
    {
        static const juce::ValueTree tree = [] {
            juce::MemoryBlock bytes;
            demoResourceFile.loadFileAsData (bytes);
            return ReadTree (bytes);
        }();
        return tree;
    }

    // The resources of the demo file by id, as the shell's store files them.
    const std::map<juce::String, juce::ValueTree>& DemoResources()
    {
        // Keys go through juce::Uuid, so an id finds its resource whether it is written with
        // dashes or without. Two resources with one id would collapse into a single entry here,
        // the later one winning, so uniqueness has to be tested on the tree itself.
        static const auto resources = [] {
            std::map<juce::String, juce::ValueTree> byId;
            for (const auto& resource : DemoFile().getChildWithName ("resources"))
                byId[juce::Uuid (resource["id"].toString()).toDashedString()] = resource;
            return byId;
        }();
        return resources;
    }

    // The id must be in the file, as at() throws for one that is not, and the resource's data must
    // be binary, as the pointer is dereferenced at once. The reference stays good because the
    // static map keeps the trees alive.
    const juce::MemoryBlock& DataOf (const juce::String& id)
    {
        return *DemoResources().at (juce::Uuid (id).toDashedString())["data"].getBinaryData();
    }

    // Takes the path a lookup by name takes: category and name give an id, the id gives the
    // resource, and its data is a second serialized tree holding the skin.
    juce::ValueTree SkinNamed (const juce::String& category, const juce::String& name)
    {
        return ReadTree (DataOf (DemoFile().getChildWithName ("resourceLookup").getChildWithName (category)[juce::Identifier (name)]));
    }

    // Sections of settings (a needle meter's angles) hold values, not pictures.
    bool IsPictureEntry (const juce::ValueTree& entry)
    {
        // A picture entry refers to its resource through "ID"; an entry of settings carries its
        // values directly and has no such property.
        return entry.hasProperty ("ID");
    }

    // The skin's tree is not asked for its kind; membership comes from finding its name in the
    // "module" category of the lookup.
    bool IsModuleSkin (const juce::ValueTree& skin)
    {
        return DemoFile().getChildWithName ("resourceLookup").getChildWithName ("module").hasProperty (skin["Name"].toString());
    }

    // The shell tells SVG from bitmaps by "svg" within the first 128 bytes before any zero byte.
    bool LooksLikeSvg (const juce::MemoryBlock& data)
    {
        // The size is tested before the byte is read, so short or empty data is fine. A PNG ends
        // the loop after its eight signature bytes, because the chunk length that follows begins
        // with a zero. The cast through uint8 keeps bytes from 0x80 up from turning into negative
        // characters.
        juce::String start;
        for (size_t i = 0; i < juce::jmin ((size_t) 128, data.getSize()) && data[i] != 0; ++i)
            start += (juce::juce_wchar) (juce::uint8) data[i];
        return start.containsIgnoreCase ("svg");
    }

    // JUCE picks the format from the data itself and returns an invalid image when none fits, so
    // isValid() on the result is the whole test.
    juce::Image DecodeBitmap (const juce::MemoryBlock& data)
    {
        return juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
    }

    // A scratch art folder holding a manifest and pictures, removed afterwards.
    class ArtFolder
    {
    public:
        // The folder member is declared last but is initialised before this body runs, so its name
        // is already settled here.
        ArtFolder() { folder.createDirectory(); }
        // Whatever a test wrote into the folder goes too, including the packer's output and
        // dependency file.
        ~ArtFolder() { folder.deleteRecursively(); }

        // Returns the same object by reference so that calls can be chained without a copy, whose
        // destructor would delete the directory early. Writing a name a second time replaces the
        // first content.
        ArtFolder& With (const juce::String& name, const juce::String& text)
        {
            folder.getChildFile (name).replaceWithText (text);
            return *this;
        }

        ArtFolder& With (const juce::String& name, const juce::MemoryBlock& bytes)
        {
            folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
            return *this;
        }

        // A unique name: test processes run side by side, and a name merely free when asked
        // can be taken by two of them at once.
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("zentha-art-" + juce::Uuid().toString());
    };

    // Encodes a cleared 8 by 8 image afresh on every call. One test compares a stored picture with
    // a second call's bytes, so the result must not vary between calls.
    juce::MemoryBlock PngBytes()
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, 8, 8, true), png);
        return png.getMemoryBlock();
    }

    // The bad-manifest cases make faulty pictures from this text by replacing "#ff8000", "</svg>"
    // and width="8". Those fragments must stay spelled this way, or a replacement changes nothing
    // and the case loses its fault.
    const juce::String square ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\" viewBox=\"0 0 8 8\">"
                               "<rect width=\"8\" height=\"8\" fill=\"#ff8000\"/></svg>");

    // A manifest with one panel skin whose sections are given, and optional extra top-level text.
    juce::String PanelManifest (const juce::String& sections, const juce::String& more = {})
    {
        // Both arguments are pasted in as raw JSON. The extra text follows the closing bracket of
        // "skins" directly, so it has to begin with a comma.
        return "{ \"skins\": [ { \"name\": \"Panel\", \"kind\": \"module\", \"defaultSize\": [8, 8], "
               "\"sections\": " + sections + " } ]" + more + " }";
    }

    // Leaves exitCode as it was if the process cannot be started. Callers therefore preset it to
    // the value they do not expect, so that a packer that did not run cannot pass for one that
    // ended as hoped.
    juce::String RunPacker (const juce::StringArray& arguments, int& exitCode)
    {
        juce::ChildProcess packer;
        juce::StringArray command { ZENTHA_RESOURCE_PACKER_PATH };
        command.addArray (arguments);
        if (! packer.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return "cannot start the packer";
        // Output is drained before the wait: a child blocked on a full pipe would otherwise not
        // finish. Standard output and error arrive as one text, so a test can search it for
        // messages from either.
        const auto output = packer.readAllProcessOutput();
        // The output can end before the process has: its exit code is only known after.
        packer.waitForProcessToFinish (60000);
        exitCode = (int) packer.getExitCode();
        return output;
    }
}

// Known answers for version 5 ids, the version being the 5 that opens the third group of the
// results. The empty name leaves just the 16 namespace bytes to hash; 200 letters make 216 bytes,
// which takes the hash over several blocks.
TEST (NameBasedId, MatchesTheStandardNameBasedUuids)
{
    const juce::Uuid dnsNamespace ("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    const juce::Uuid urlNamespace ("6ba7b811-9dad-11d1-80b4-00c04fd430c8");
    EXPECT_EQ (NameBasedId::Make (dnsNamespace, "python.org"), "886313e1-3b8a-5372-9b90-0c9aee199e5d");
    EXPECT_EQ (NameBasedId::Make (urlNamespace, ""), "1b4db7eb-4057-5ddf-91e0-36dec72071f5");
    // Longer than one 64-byte block of the hash.
    EXPECT_EQ (NameBasedId::Make (dnsNamespace, juce::String::repeatedString ("a", 200)),
               "fe30bfa6-ef90-59b3-b108-118411d0f0ab");
}

TEST (DemoResourceFile, LiesBesideTheModuleAndReadsBackAtApiLevel9)
{
    ASSERT_TRUE (demoResourceFile.existsAsFile()) << demoResourceFile.getFullPathName();
    ASSERT_TRUE (DemoFile().isValid());
    // The type is checked apart from the value because the cast below would also turn a text "9"
    // into 9.
    EXPECT_TRUE (DemoFile()["apiVersion"].isInt());
    EXPECT_EQ ((int) DemoFile()["apiVersion"], 9);
    for (const auto* child : { "resources", "resourceLookup", "info" })
        EXPECT_TRUE (DemoFile().getChildWithName (child).isValid()) << child;
}

TEST (DemoResourceFile, IdsAreUniqueAndEverySkinPictureIsPresent)
{
    // Walks the "resources" child and not DemoResources(), since the map has already merged any
    // ids that occur twice. A failed insert into the set is what reveals a duplicate.
    std::set<juce::String> ids;
    for (const auto& resource : DemoFile().getChildWithName ("resources"))
    {
        const juce::Uuid id (resource["id"].toString());
        // A missing id reads as empty text, which parses to the null uuid, so this also catches a
        // resource without one.
        EXPECT_FALSE (id.isNull());
        EXPECT_TRUE (ids.insert (id.toDashedString()).second) << "twice: " << resource["id"].toString();
        // In these tests 1 is a picture, 3 a sound, 4 a skin and 6 a font.
        EXPECT_TRUE (juce::Array<int> ({ 1, 3, 4, 6 }).contains ((int) resource["type"])) << (int) resource["type"];
        // An assertion, not an expectation, because the next line dereferences the pointer.
        ASSERT_NE (resource["data"].getBinaryData(), nullptr);
        EXPECT_GT (resource["data"].getBinaryData()->getSize(), 0u);
    }

    int skins = 0;
    for (const auto& [id, resource] : DemoResources())
    {
        if ((int) resource["type"] != 4)
            continue;
        ++skins;
        const auto skin = ReadTree (*resource["data"].getBinaryData());
        SCOPED_TRACE (skin["Name"].toString());
        // The id stands both on the resource and inside the skin's own serialized tree, and the
        // two must agree.
        EXPECT_EQ (juce::Uuid (skin["ID"].toString()).toDashedString(), id);
        EXPECT_TRUE (skin["defaultSize"].toString().matchesWildcard ("*,*", false));

        const auto sections = skin.getChildWithName ("Sections");
        // Without this a skin that lost its sections would pass, as the loops below would have
        // nothing to look at.
        ASSERT_GT (sections.getNumChildren(), 0);
        for (const auto& section : sections)
            for (const auto& entry : section)
            {
                if (! IsPictureEntry (entry))
                    continue;
                // Uses find rather than DataOf, so that a dangling id is reported with its section
                // and entry instead of ending the test with an exception.
                const auto picture = DemoResources().find (juce::Uuid (entry["ID"].toString()).toDashedString());
                ASSERT_NE (picture, DemoResources().end()) << section.getType().toString() << "/" << entry.getType().toString();
                EXPECT_EQ ((int) picture->second["type"], 1);
                EXPECT_EQ (entry["Type"].toString(), "image");
            }
    }
    // Counts the names in the categories that hold skins. A skin left out of the lookup makes the
    // skin count larger than this one; 5 skins with 4 names, for instance, would fail.
    int lookupNames = 0;
    for (const auto& category : DemoFile().getChildWithName ("resourceLookup"))
        if (category.getType().toString() != "image" && category.getType().toString() != "audio")
            lookupNames += category.getNumProperties();
    EXPECT_EQ (skins, lookupNames) << "every skin can be found by name";
}

TEST (DemoResourceFile, EveryPictureDecodesAndLowQualitySetsAreBitmaps)
{
    for (const auto& [id, resource] : DemoResources())
    {
        // Starts from the skins and follows their entries, because whether a picture may be an SVG
        // depends on the section that uses it, which the picture's own resource does not tell.
        if ((int) resource["type"] != 4)
            continue;
        const auto skin = ReadTree (*resource["data"].getBinaryData());
        for (const auto& section : skin.getChildWithName ("Sections"))
            for (const auto& entry : section)
            {
                if (! IsPictureEntry (entry))
                    continue;
                // Names the skin, section and entry in any failure below, since the picture's
                // bytes say nothing about where they are used.
                const auto where = skin["Name"].toString() + "/" + section.getType().toString() + "/" + entry.getType().toString();
                SCOPED_TRACE (where);
                const auto& data = DataOf (entry["ID"]);

                // An SVG would silently replace the full-quality picture; hit tests read bitmaps only.
                const bool mustBeBitmap = section.getType().toString().endsWith ("-low-quality")
                                       || entry.getType() == juce::Identifier ("hitTest")
                                       || (section.getType() == juce::Identifier ("back") && IsModuleSkin (skin));
                // Bitmap and SVG data share resource type 1, so the bytes decide which check
                // applies. Three uses must be bitmaps: low-quality sections, "hitTest" entries,
                // and the "back" section of a module skin.
                if (LooksLikeSvg (data))
                {
                    EXPECT_FALSE (mustBeBitmap);
                    // Text left as text still makes a valid drawable but depends on the fonts at
                    // hand, so the test also searches the SVG source for a text element.
                    const auto drawable = juce::Drawable::createFromImageData (data.getData(), data.getSize());
                    ASSERT_NE (drawable, nullptr);
                    EXPECT_FALSE (data.toString().contains ("<text")) << "text must be outlines";
                }
                else
                {
                    EXPECT_TRUE (DecodeBitmap (data).isValid());
                }
            }
    }
}

TEST (DemoResourceFile, LookupNamesPointAtSkinsOfEveryControlKind)
{
    const auto lookup = DemoFile().getChildWithName ("resourceLookup");
    for (const auto& category : lookup)
        for (int i = 0; i < category.getNumProperties(); ++i)
        {
            const auto name = category.getPropertyName (i);
            // Names are followed to their resources here, the opposite direction to the count of
            // skins and names above; together they catch both a skin without a name and a name
            // without a resource.
            const auto resource = DemoResources().find (juce::Uuid (category[name].toString()).toDashedString());
            ASSERT_NE (resource, DemoResources().end()) << category.getType().toString() << ": " << name.toString();
            // The module's own pictures are named in "image"; they are pictures, not skins.
            if (category.getType().toString() == "image")
            {
                // The picture may be either form, so it passes if it decodes as a bitmap or is
                // recognised as SVG. The continue keeps it from the skin checks below.
                EXPECT_EQ ((int) resource->second["type"], 1) << name.toString();
                EXPECT_TRUE (DecodeBitmap (*resource->second["data"].getBinaryData()).isValid()
                             || LooksLikeSvg (*resource->second["data"].getBinaryData())) << name.toString();
                continue;
            }
            // Sounds are found by name too; they are no skins.
            if (category.getType().toString() == "audio")
            {
                EXPECT_EQ ((int) resource->second["type"], 3);
                continue;
            }
            // Any category other than "image" and "audio" is held to contain skins. A demo picture
            // filed under a category of its own, as "overlay" is in a later packer test, would
            // fail here and upset the count of skin names too.
            EXPECT_EQ ((int) resource->second["type"], 4);
            EXPECT_EQ (ReadTree (*resource->second["data"].getBinaryData())["Name"].toString(), name.toString());
        }

    // A minimum, not a full list: further names in the file do no harm, while removing or renaming
    // one of these fails.
    const std::pair<const char*, const char*> expected[] {
        { "module", "PanelDark" }, { "module", "PanelLight" },
        { "knob", "KnobDark" }, { "knob", "KnobLight" }, { "knob", "KnobCutoff" },
        { "dial-ring", "ValueRing" }, { "dial-ring", "ValueRingCentred" },
        { "vert-slider", "FaderDark" }, { "vert-slider", "FaderLight" },
        { "switch", "WaveSwitch" }, { "button", "PanicButton" }, { "toggle", "FilterEnvToggle" },
        { "led", "GateLed" }, { "jack", "OutputJack" }, { "audio", "click" },
        { "analog-vumeter", "OutputNeedle" }, { "vert-vumeter", "OutputBar" }, { "digital-counter", "VoiceCounter" },
    };
    // A missing category gives an invalid tree, on which hasProperty is false, so it fails with
    // the pair's name like a missing skin does.
    for (const auto& [category, name] : expected)
        EXPECT_TRUE (lookup.getChildWithName (category).hasProperty (name)) << category << ": " << name;
}

TEST (DemoResourceFile, TheNeedleMeterSkinCarriesItsSettings)
{
    const auto skin = SkinNamed ("analog-vumeter", "OutputNeedle");
    // The settings sit on a child that bears the same name as its section, hence the two equal
    // steps. That child has no "ID", which is how the picture tests know to skip it.
    const auto needle = skin.getChildWithName ("Sections").getChildWithName ("needle").getChildWithName ("needle");
    ASSERT_TRUE (needle.isValid());
    EXPECT_EQ ((int) needle["startDegrees"], -35);
    EXPECT_EQ ((int) needle["endDegrees"], 35);
    EXPECT_EQ (needle["color"].toString(), "fff0913a");
    EXPECT_EQ ((int) needle["borderSize"], 2);
}

TEST (DemoResourceFile, ThemesNameExistingSkins)
{
    const auto info = DemoFile().getChildWithName ("info");
    const auto names = info.getChildWithName ("themeNames");
    // Themes are numbered from name0 without a count, so the absence of name2 shows that there are
    // exactly two. The default is given by name, not by number.
    EXPECT_EQ (names["name0"].toString(), "Dark");
    EXPECT_EQ (names["name1"].toString(), "Light");
    EXPECT_FALSE (names.hasProperty ("name2"));
    EXPECT_EQ (names["default_theme"].toString(), "Dark");

    const auto controls = info.getChildWithName ("controlThemes");
    const auto lookup = DemoFile().getChildWithName ("resourceLookup");
    // Each control is checked in both themes. The entry gives a skin's name but not its category,
    // so all categories are searched for it.
    for (const auto& control : controls)
        for (const auto* theme : { "Dark", "Light" })
        {
            const auto skin = control[theme].toString();
            // A control that lacks a theme reads as empty text. The isNotEmpty test comes first so
            // that no lookup is made with an empty name, which a juce::Identifier must not be.
            bool found = false;
            for (const auto& category : lookup)
                found = found || (skin.isNotEmpty() && category.hasProperty (skin));
            EXPECT_TRUE (found) << control.getType().toString() << " in " << theme << ": \"" << skin << "\"";
        }

    // The second theme gives the panel and some controls skins of their own.
    const std::tuple<const char*, const char*, const char*> themed[] {
        { "_MODULE_", "PanelDark", "PanelLight" },
        { "oscMix", "KnobDark", "KnobLight" },
        { "release", "FaderDark", "FaderLight" },
    };
    // Naming the controls outright also guards the loop above, which would check nothing at all if
    // "controlThemes" were empty or absent.
    for (const auto& [control, dark, light] : themed)
    {
        EXPECT_EQ (controls.getChildWithName (control)["Dark"].toString(), dark) << control;
        EXPECT_EQ (controls.getChildWithName (control)["Light"].toString(), light) << control;
    }
}

TEST (DemoResourceFile, FilmStripKnobHasEveryFrameInBothQualities)
{
    const auto sections = SkinNamed ("knob", "KnobCutoff").getChildWithName ("Sections");
    int frames = 0;
    // Counting stops at the first missing name, so 61 means state0 to state60 without a gap and no
    // state61.
    while (sections.getChildWithName ("state" + juce::String (frames)).isValid())
        ++frames;
    // Must hold before going on, since frame 60 is fetched below and a missing one would make
    // DataOf throw.
    ASSERT_EQ (frames, 61);

    // Index 30 in low quality becomes "state30-low-quality". The picture is returned as a copy, so
    // the frames can be compared freely.
    const auto frame = [&sections] (int index, bool lowQuality)
    {
        const auto name = "state" + juce::String (index) + (lowQuality ? "-low-quality" : "");
        return DataOf (sections.getChildWithName (name).getChildWithName ("normal")["ID"]);
    };
    // The first, middle and last frames stand for the strip. The low-quality ones measure half as
    // much each way: 208 / 2 = 104.
    for (const int index : { 0, 30, 60 })
    {
        EXPECT_EQ (DecodeBitmap (frame (index, false)).getBounds(), juce::Rectangle<int> (208, 208)) << index;
        EXPECT_EQ (DecodeBitmap (frame (index, true)).getBounds(), juce::Rectangle<int> (104, 104)) << index;
    }
    EXPECT_FALSE (frame (0, false) == frame (60, false)) << "the pointer turns from frame to frame";
    EXPECT_TRUE (DecodeBitmap (DataOf (sections.getChildWithName ("hitTest").getChildWithName ("hitTest")["ID"])).isValid());
}

TEST (DemoResourceFile, FontResourceCarriesALoadableFont)
{
    // Counted because the checks in the loop would be skipped without complaint if the file held
    // no font.
    int fonts = 0;
    for (const auto& [id, resource] : DemoResources())
    {
        if ((int) resource["type"] != 6)
            continue;
        ++fonts;
        // The font resource is a serialized tree, like a skin, with the font file's bytes as one
        // of its properties. Those bytes are then loaded as a typeface, which shows more than
        // their mere presence.
        const auto font = ReadTree (*resource["data"].getBinaryData());
        EXPECT_EQ (font["extra font.fileName"].toString(), "DejaVu Sans Condensed Bold");
        const auto* bytes = font["extra font.windowsBuffer"].getBinaryData();
        ASSERT_NE (bytes, nullptr);
        EXPECT_NE (juce::Typeface::createSystemTypefaceFor (bytes->getData(), bytes->getSize()), nullptr);
    }
    EXPECT_EQ (fonts, 1);
}

// Anything that changes from run to run, such as a random id or a time, would make the two results
// differ.
TEST (ResourcePacker, PackingTheSameFolderGivesTheSameBytes)
{
    const auto first = ResourcePacker::Pack (demoArtFolder);
    const auto second = ResourcePacker::Pack (demoArtFolder);
    ASSERT_TRUE (first.error.isEmpty()) << first.error;
    EXPECT_TRUE (first.file == second.file);

    // Packs the art folder as it is now and compares that with the file the build left. Changing
    // the art without building again therefore fails here.
    juce::MemoryBlock built;
    demoResourceFile.loadFileAsData (built);
    EXPECT_TRUE (first.file == built) << "the build's file is stale or differs";
}

TEST (ResourcePacker, BadManifestsFailWithAMessageSayingWhatIsWrong)
{
    // Supplies the leading comma that PanelManifest needs before extra top-level text.
    const auto themes = [] (const juce::String& text) { return ", \"themes\": " + text; };
    // Sections without a fault, for the cases whose mistake lies elsewhere, so that the expected
    // message is the one that is reached.
    const juce::String goodSections ("{ \"back\": { \"background\": \"square.svg\" } }");
    // One bad input: fault labels it in failure output, manifest and svg become the files, and
    // message is a part of the error that must appear. The rest of the error text is free to
    // change.
    struct Case
    {
        const char* fault;
        juce::String manifest;
        juce::String svg;
        const char* message;
    };
    // Apart from its one fault a case should be sound, or the packer may stop at another error
    // first. In the frame gap, state0 and state2 are given, so the message must name state1.
    const Case cases[] {
        { "not JSON", "{ \"skins\": [ ", square, "Unexpected EOF" },
        { "misspelt key", "{ \"skin\": [] }", square, "unknown key \"skin\"" },
        { "missing picture", PanelManifest ("{ \"back\": { \"background\": \"missing.svg\" } }"), square,
          "cannot read" },
        { "unknown entry", PanelManifest ("{ \"back\": { \"normal\": \"square.svg\" } }"), square,
          "unknown state \"normal\"" },
        { "unknown state", "{ \"skins\": [ { \"name\": \"K\", \"kind\": \"knob\", \"defaultSize\": [8, 8], "
                           "\"sections\": { \"knobTop\": { \"hovr\": \"square.svg\" } } } ] }", square,
          "unknown state \"hovr\"" },
        { "section the kind lacks", "{ \"skins\": [ { \"name\": \"K\", \"kind\": \"knob\", \"defaultSize\": [8, 8], "
                                    "\"sections\": { \"knobFace\": { \"normal\": \"square.svg\" } } } ] }", square,
          "has no section \"knobFace\"" },
        { "gap in the frames", "{ \"skins\": [ { \"name\": \"S\", \"kind\": \"switch\", \"defaultSize\": [8, 8], "
                               "\"sections\": { \"state0\": { \"normal\": \"square.svg\" }, "
                               "\"state2\": { \"normal\": \"square.svg\" } } } ] }", square,
          "\"state1\" is missing" },
        { "duplicate skin", "{ \"skins\": [ { \"name\": \"P\", \"kind\": \"module\", \"defaultSize\": [8, 8], \"sections\": "
                            + goodSections + " }, { \"name\": \"P\", \"kind\": \"module\", \"defaultSize\": [8, 8], "
                            "\"sections\": " + goodSections + " } ] }", square,
          "a second skin of that name" },
        { "low quality from a PNG", "{ \"skins\": [ { \"name\": \"B\", \"kind\": \"button\", \"defaultSize\": [8, 8], "
                                    "\"lowQuality\": true, \"sections\": { \"button\": { \"normal\": \"face.png\" } } } ] }",
          square, "cannot make its low-quality picture from face.png" },
        { "placeholder without value", PanelManifest (goodSections),
          square.replace ("#ff8000", "${colour}"), "no value for the placeholder ${colour}" },
        { "text in an unpacked font", PanelManifest (goodSections),
          square.replace ("</svg>", "<text font-family=\"Nowhere Sans\">A</text></svg>"),
          "\"Nowhere Sans\" is not one of the packed fonts" },
        { "size unlike the viewBox", PanelManifest (goodSections),
          square.replace ("width=\"8\"", "width=\"16\""), "must equal its viewBox size" },
        { "default theme not named", PanelManifest (goodSections, themes ("{ \"names\": [ \"Dark\" ], \"default\": \"Light\" }")),
          square, "the default theme \"Light\" is not among the names" },
        { "settings named like pictures", "{ \"skins\": [ { \"name\": \"M\", \"kind\": \"analog-vumeter\", \"defaultSize\": [8, 8], "
                                          "\"sections\": { \"needle\": { \"normal\": \"square.svg\" } }, "
                                          "\"sectionProperties\": { \"needle\": { \"borderSize\": 2 } } } ] }", square,
          "also a section of pictures" },
        { "settings not plain values", "{ \"skins\": [ { \"name\": \"M\", \"kind\": \"analog-vumeter\", \"defaultSize\": [8, 8], "
                                       "\"sections\": { \"base\": { \"normal\": \"square.svg\" } }, "
                                       "\"sectionProperties\": { \"needle\": { \"color\": [1, 2] } } } ] }", square,
          "\"color\" must be a text, number or boolean" },
        { "theme naming no skin", PanelManifest (goodSections, themes ("{ \"names\": [ \"Dark\" ], \"default\": \"Dark\", "
                                                                       "\"controls\": { \"_MODULE_\": { \"Dark\": \"Nothing\" } } }")),
          square, "there is no skin \"Nothing\"" },
    };

    // A new folder for each case keeps files from carrying over. All three files are written
    // whether the manifest uses them or not, while "missing.svg" is deliberately absent.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fault);
        ArtFolder art;
        art.With ("manifest.json", c.manifest).With ("square.svg", c.svg).With ("face.png", PngBytes());

        const auto result = ResourcePacker::Pack (art.folder);
        // If packing succeeded by mistake the error would be empty and this would fail; the size
        // check then shows that no partial file comes with an error.
        EXPECT_TRUE (result.error.contains (c.message)) << result.error;
        EXPECT_EQ (result.file.getSize(), 0u);
    }
}

TEST (ResourcePacker, PlainPicturesAndSoundsAreFiledUnderTheirCategories)
{
    const char wave[] = "RIFF\x04\0\0\0WAVE";
    // The array holds zero bytes, so its length must come from sizeof; strlen would stop after 5.
    // It gives 13: the 12 bytes written out and the string's closing zero.
    const juce::MemoryBlock sound (wave, sizeof (wave));
    ArtFolder art;
    art.With ("square.svg", square).With ("face.png", PngBytes()).With ("click.wav", sound)
       .With ("manifest.json", "{ \"images\": [ { \"name\": \"Face\", \"picture\": \"face.png\" }, "
                               "{ \"name\": \"Mark\", \"picture\": \"square.svg\", \"category\": \"overlay\" } ], "
                               "\"sounds\": [ { \"name\": \"Click\", \"file\": \"click.wav\" } ] }");

    const auto result = ResourcePacker::Pack (art.folder);
    ASSERT_TRUE (result.error.isEmpty()) << result.error;
    const auto file = ReadTree (result.file);
    // Compares the id in the lookup with the resource's id as plain text, without going through
    // juce::Uuid, so both must be spelled alike. An unknown name gives an invalid tree, which the
    // assertions below catch.
    const auto resource = [&file] (const char* category, const char* name)
    {
        const auto id = file.getChildWithName ("resourceLookup").getChildWithName (category)[name].toString();
        return file.getChildWithName ("resources").getChildWithProperty ("id", id);
    };

    // This entry gives no "category" and lands under "image", whereas the next one names "overlay"
    // and is filed there. Both are still pictures, type 1.
    const auto face = resource ("image", "Face");
    ASSERT_TRUE (face.isValid());
    EXPECT_EQ ((int) face["type"], 1);
    EXPECT_TRUE (*face["data"].getBinaryData() == PngBytes()) << "a PNG is stored as it is";

    const auto mark = resource ("overlay", "Mark");
    ASSERT_TRUE (mark.isValid());
    EXPECT_EQ ((int) mark["type"], 1);
    EXPECT_TRUE (LooksLikeSvg (*mark["data"].getBinaryData()));

    const auto click = resource ("audio", "Click");
    ASSERT_TRUE (click.isValid());
    EXPECT_EQ ((int) click["type"], 3);
    EXPECT_TRUE (*click["data"].getBinaryData() == sound);
}

TEST (ResourcePacker, CommandLineFailsWithTheMessageAndWritesNothing)
{
    ArtFolder art;
    art.With ("manifest.json", PanelManifest ("{ \"back\": { \"background\": \"missing.svg\" } }"));
    const auto output = art.folder.getChildFile ("out.resource");

    // Starts at 0 because 1 is expected, so a packer that could not be started fails the test.
    int exitCode = 0;
    const auto text = RunPacker ({ art.folder.getFullPathName(), output.getFullPathName() }, exitCode);
    EXPECT_EQ (exitCode, 1);
    EXPECT_TRUE (text.contains ("missing.svg")) << text;
    EXPECT_FALSE (output.exists());
}

TEST (ResourcePacker, CommandLineListsEveryInputForTheBuild)
{
    ArtFolder art;
    art.With ("manifest.json", PanelManifest ("{ \"back\": { \"background\": \"square.svg\" } }")).With ("square.svg", square);
    const auto output = art.folder.getChildFile ("out.resource");
    const auto depfile = art.folder.getChildFile ("out.d");

    // Starts at 1 because 0 is expected, for the same reason as in the failing run above.
    int exitCode = 1;
    const auto text = RunPacker ({ art.folder.getFullPathName(), output.getFullPathName(),
                                   "--depfile", depfile.getFullPathName() }, exitCode);
    ASSERT_EQ (exitCode, 0) << text;
    EXPECT_TRUE (output.existsAsFile());

    // The dependency file reads like a make rule: the output, a colon, then the inputs. The
    // manifest must be listed as well as the picture, or editing it alone would not cause the file
    // to be packed again.
    const auto dependencies = depfile.loadFileAsString();
    EXPECT_TRUE (dependencies.startsWith (output.getFullPathName() + ":")) << dependencies;
    EXPECT_TRUE (dependencies.contains (art.folder.getChildFile ("manifest.json").getFullPathName())) << dependencies;
    EXPECT_TRUE (dependencies.contains (art.folder.getChildFile ("square.svg").getFullPathName())) << dependencies;
}

TEST (DemoResourceFile, AGifImageHoldsEveryDrawnFrame)
{
    const auto id = DemoFile().getChildWithName ("resourceLookup").getChildWithName ("image")["orbit"].toString();
    const auto resource = DemoResources().find (juce::Uuid (id).toDashedString());
    ASSERT_NE (resource, DemoResources().end());
    // The false makes the stream read the resource's bytes in place; the static map keeps them
    // alive for as long as the stream needs them.
    juce::MemoryInputStream in (*resource->second["data"].getBinaryData(), false);
    juce::Array<juce::Image> frames;
    juce::String problem;
    ASSERT_TRUE (AnimatedGifLoader::LoadFrames (in, frames, problem));
    EXPECT_EQ (problem, juce::String());
    // Must hold before the pixel checks, which index frames 0 and 6. Those two are half of the
    // 12-frame turn apart.
    ASSERT_EQ (frames.size(), 12);
    EXPECT_EQ (frames[0].getBounds(), juce::Rectangle<int> (72, 80));
    // Outside the rounded screen the panel shows through; the orbiting dot moves.
    EXPECT_EQ (frames[0].getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (frames[0].getPixelAt (36, 40).getAlpha(), 255);
    EXPECT_NE (frames[0].getPixelAt (36, 14), frames[6].getPixelAt (36, 14));
}

TEST (PanelPreview, DrawsTheDemoLayoutWithItsMetersAtTheirValues)
{
    const auto packed = ResourcePacker::Pack (demoArtFolder);
    ASSERT_TRUE (packed.error.isEmpty()) << packed.error;
    const auto resourceFile = ReadTree (packed.file);
    const auto render = [&] (double meterValue)
    {
        // Goes through JSON text to get a deep copy. Copying a juce::var shares its objects, so
        // setting values on it would change packed.manifest and carry over into the next render.
        auto layout = juce::JSON::parse (juce::JSON::toString (packed.manifest["layout"]));
        // Changes the controls whose names begin with "output" but leaves the one called exactly
        // "output" alone, so the pictures differ by the meters' values only.
        for (auto& control : *layout["controls"].getArray())
            if (control["name"].toString().startsWith ("output") && control["name"].toString() != "output")
                control.getDynamicObject()->setProperty ("value", meterValue);
        juce::String error;
        const auto image = PanelPreview::Render (resourceFile, layout, {}, 1.0f, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return image;
    };

    // The same layout drawn twice with just the meter value changed, so a pixel that differs comes
    // from a meter.
    const auto quiet = render (0.0), loud = render (1.0);
    ASSERT_TRUE (quiet.isValid() && loud.isValid());
    // The lit bar and the swung needle; the counter beside them stays as it is.
    EXPECT_GT (CountChangedPixels (quiet, loud, { 784, 369, 8, 26 }), 40);
    EXPECT_GT (CountChangedPixels (quiet, loud, { 780, 330, 46, 36 }), 40);
    EXPECT_EQ (CountChangedPixels (quiet, loud, { 812, 369, 32, 26 }), 0);
}
