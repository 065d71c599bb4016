// Skins: their stored form (default size, overlay flag, entry kinds), the queries controls
// make, and the resources a loaded skin holds and gives back.
#include "controls/resources/PSSkin.h"
#include "controls/resources/SkinEntryType.h"
#include "support/ModuleFixture.h"
#include "support/ResourceFixtures.h"

using namespace ResourceFixtures;

namespace
{
    using Properties = std::vector<std::pair<juce::String, juce::var>>;

    // The properties go on a bare root with no sections, so the SkinDefinition readers can be
    // called without a manager or a loaded skin. An empty list gives a root on which every key is
    // absent.
    juce::ValueTree RootWith (const Properties& properties)
    {
        juce::ValueTree skin ("skin");
        for (const auto& [name, value] : properties)
            skin.setProperty (name, value, nullptr);
        return skin;
    }
}

// Members are built in the order they are declared and destroyed in reverse, so both logs are in
// place before the manager is made and until after it is gone. The reference manager points into
// user and has to stay declared after it.
class PSSkinTest : public ::testing::Test
{
protected:
    // A skin resource with two sections, registered like a module's.
    juce::ValueTree KnobSkin (const juce::String& skinId)
    {
        // RegisterPictures adds 11, 12 and 13 but not 99, so the "pushed" entry names a picture
        // the manager does not have unless a test adds it.
        auto skin = Skin (skinId, { Section ("knobBack", { PictureEntry ("normal", IdText (11)),
                                                          PictureEntry ("hover", IdText (12)),
                                                          PictureEntry ("pushed", IdText (99)) }),
                                    Section ("knobBack-low-quality", { PictureEntry ("normal", IdText (13)) }) });
        // This is the "normal" entry of "knobBack": first section, first entry. A juce::ValueTree
        // is a handle to a shared node, so setting the property through these temporaries changes
        // skin itself.
        skin.getChildWithName (SkinDefinition::SectionsKey).getChild (0).getChild (0).setProperty ("startDegrees", 30, nullptr);
        skin.setProperty ("dialSize", 44, nullptr);
        return skin;
    }

    void RegisterPictures()
    {
        // Adding leaves each picture with a reference count of 1. The tests take that as the
        // baseline: 2 means a skin holds the picture as well, and 1 after unloading means it gave
        // back just its own reference.
        manager.AddResources (Resources ({ Entry (IdText (11), ResourceType::Image, PngBytes (juce::Colours::red)),
                                           Entry (IdText (12), ResourceType::Image, PngBytes (juce::Colours::green)),
                                           Entry (IdText (13), ResourceType::Image, PngBytes (juce::Colours::blue)) }),
                              {});
    }

    LogCapture log;
    ScopedShellLog shellLog;
    ManagerUser user;
    ResourceManager& manager = user.manager;
};

TEST (SkinDefinition, DefaultSizeComesFromTheFirstSizeKeyWithText)
{
    struct Case { const char* label; Properties properties; int width; int height; };
    // The first size key with text decides alone: "120" gives 0 x 0 and does not fall through to
    // 50 x 60, while an empty key is passed over. It needs exactly two fields, split at commas
    // outside quotes, so "\"1,2\",3" is two fields, of which the first reads as 0 and the second
    // as 3. The separate width and height keys count only when both are there and consist of
    // digits.
    const Case cases[] {
        { "w, h", { { "defaultSize", "120, 40" } }, 120, 40 },
        { "one field ignores the width and height keys", { { "defaultSize", "120" }, { "defaultWidth", "50" }, { "defaultHeight", "60" } }, 0, 0 },
        { "width and height keys alone", { { "defaultWidth", "50" }, { "defaultHeight", "60" } }, 50, 60 },
        { "a width with a unit", { { "defaultWidth", "50px" }, { "defaultHeight", "60" } }, 0, 0 },
        { "a signed width", { { "defaultWidth", "-50" }, { "defaultHeight", "60" } }, 0, 0 },
        { "only a width", { { "defaultWidth", "50" } }, 0, 0 },
        { "second spelling", { { "DefaultSize", "7,8" } }, 7, 8 },
        { "third spelling", { { "defaultsize", "9,10" } }, 9, 10 },
        { "an empty first key", { { "defaultSize", "" }, { "DefaultSize", "7,8" } }, 7, 8 },
        { "the first key wins", { { "defaultSize", "1,2" }, { "DefaultSize", "7,8" } }, 1, 2 },
        { "three fields", { { "defaultSize", "1,2,3" } }, 0, 0 },
        { "a quoted comma", { { "defaultSize", "\"1,2\",3" } }, 0, 3 },
        { "fields without digits", { { "defaultSize", "a,b" } }, 0, 0 },
        { "outsize numbers stop at the int range", { { "defaultSize", "99999999999,5" } }, 2147483647, 5 },
        { "no keys", {}, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto size = SkinDefinition::ReadDefaultSize (RootWith (c.properties));
        EXPECT_EQ (size.width, c.width);
        EXPECT_EQ (size.height, c.height);
    }
}

TEST (SkinDefinition, HoverIsOverlayOnlyForTheTextOne)
{
    // The value's text has to be exactly "1". A juce::var holding true or the number 1 turns into
    // that text, but the word "true" does not, and "1 " fails because nothing is trimmed.
    const std::pair<juce::var, bool> cases[] {
        { "1", true }, { true, true }, { 1, true },
        { "true", false }, { "yes", false }, { 0, false }, { false, false }, { "1 ", false }, { juce::var(), false },
    };
    for (const auto& [value, expected] : cases)
    {
        SCOPED_TRACE (value.toString().toStdString());
        EXPECT_EQ (SkinDefinition::ReadHoverIsOverlay (RootWith ({ { "hoverIsOverlay", value } })), expected);
    }
    // Here the key is absent altogether, whereas the last row above stores a void value under it.
    EXPECT_FALSE (SkinDefinition::ReadHoverIsOverlay (RootWith ({})));
}

TEST (SkinDefinition, EntryKindsFromWordsOrNumbers)
{
    // Words match in either case. Other text is read as a leading number, with space before it and
    // letters after it ignored, so "1px" is 1. Numbers outside the known kinds give None.
    // 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits and pass for an image, so the
    // reader must not let it overflow.
    const std::pair<const char*, int> cases[] {
        { "image", SkinEntryType::Image }, { "IMAGE", SkinEntryType::Image }, { "Image", SkinEntryType::Image },
        { "1", SkinEntryType::Image }, { " 1", SkinEntryType::Image }, { "1px", SkinEntryType::Image },
        { "color", SkinEntryType::Color }, { "Data", SkinEntryType::Data }, { "AUDIO", SkinEntryType::Audio },
        { "4", SkinEntryType::Audio }, { "+2", SkinEntryType::Color },
        { "5", SkinEntryType::None }, { "-1", SkinEntryType::None }, { "picture", SkinEntryType::None },
        { "", SkinEntryType::None }, { "4294967297", SkinEntryType::None },
    };
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (SkinDefinition::EntryTypeFromText (text), expected);
    }
}

TEST_F (PSSkinTest, ANewSkinIsEmptyAndAnswersEveryQueryEmpty)
{
    PSSkin skin;
    EXPECT_FALSE (skin.IsLoaded());
    EXPECT_EQ (skin.GetSkinProperty ("ID").toString(), "00000000000000000000000000000000");
    // A section that is not found is -1, because 0 is a real index; a missing name is empty text
    // and a missing value is void.
    EXPECT_EQ (skin.FindSection ("knobBack"), -1);
    EXPECT_EQ (skin.GetSectionName (0), "");
    EXPECT_FALSE (skin.GetEntry ("knobBack", "normal").isValid());
    EXPECT_TRUE (skin.GetProperty ("knobBack", "normal", "ID").isVoid());
    EXPECT_TRUE (skin.GetImageId ("knobBack", "normal").IsZero());
    EXPECT_EQ (skin.GetDefaultWidth(), 0);
    juce::Array<TezzResource*> resources;
    skin.GetResources (resources);
    EXPECT_TRUE (resources.isEmpty());
}

TEST_F (PSSkinTest, QueriesAnswerFromTheLoadedTree)
{
    PSSkin skin;
    auto tree = KnobSkin (IdText (10));
    tree.setProperty ("defaultSize", "64,32", nullptr);
    tree.setProperty ("hoverIsOverlay", 1, nullptr);
    // No pictures are registered in this test, yet the load succeeds: pictures the manager lacks
    // do not make a skin fail.
    EXPECT_TRUE (skin.Load (tree));

    EXPECT_EQ (skin.GetId(), Id (10));
    EXPECT_EQ (skin.GetName(), "test skin");
    EXPECT_EQ (skin.GetDefaultWidth(), 64);
    EXPECT_EQ (skin.GetDefaultHeight(), 32);
    EXPECT_TRUE (skin.GetHoverIsOverlay());

    EXPECT_EQ (skin.FindSection ("knobBack"), 0);
    EXPECT_EQ (skin.FindSection ("knobBack-low-quality"), 1);
    // Section names are compared with case, unlike the words for entry kinds.
    EXPECT_EQ (skin.FindSection ("KnobBack"), -1);
    EXPECT_EQ (skin.FindSection (""), -1);
    EXPECT_EQ (skin.GetSectionName (1), "knobBack-low-quality");
    // Two sections make 0 and 1 the valid indexes; one past the end and a negative index both
    // answer with empty text.
    EXPECT_EQ (skin.GetSectionName (2), "");
    EXPECT_EQ (skin.GetSectionName (-1), "");

    EXPECT_EQ (skin.GetEntry ("knobBack", "hover").getType().toString(), "hover");
    EXPECT_FALSE (skin.GetEntry ("knobBack", "disabled").isValid());
    EXPECT_FALSE (skin.GetEntry ("knobTop", "normal").isValid());
    EXPECT_EQ (skin.GetProperty ("knobBack", "normal", "startDegrees"), juce::var (30));
    // An absent property and, below, an absent entry both give void, so a caller cannot tell the
    // two apart from this answer.
    EXPECT_TRUE (skin.GetProperty ("knobBack", "normal", "endDegrees").isVoid());
    EXPECT_TRUE (skin.GetProperty ("knobBack", "nothing", "startDegrees").isVoid());
    EXPECT_EQ (skin.GetEntryType ("knobBack", "normal"), SkinEntryType::Image);
    EXPECT_EQ (skin.GetEntryType ("knobBack", "disabled"), SkinEntryType::None);
    EXPECT_TRUE (skin.GetEntryData ("knobBack", "normal").isVoid());
    EXPECT_EQ (skin.GetImageId ("knobBack", "hover"), Id (12));
    EXPECT_TRUE (skin.GetImageId ("knobBack", "disabled").IsZero());
    // The section index comes first, then the entry index. Section 1 has a single entry, so (1, 0)
    // is picture 13, while (1, 1) and (5, 0) run past the end and give the zero id.
    EXPECT_EQ (skin.GetImageIdAt (1, 0), Id (13));
    EXPECT_TRUE (skin.GetImageIdAt (1, 1).IsZero());
    EXPECT_TRUE (skin.GetImageIdAt (5, 0).IsZero());
    EXPECT_EQ (skin.GetSkinProperty ("dialSize"), juce::var (44));
    EXPECT_TRUE (skin.GetSkinProperty ("panlike").isVoid());
}

TEST_F (PSSkinTest, ALoadedSkinHoldsWhatTheManagerHeldAndGivesBackExactlyThat)
{
    // Picture 99 is not registered: it is neither held nor given back.
    RegisterPictures();
    // The skin is registered as a resource of its own, so loading it through the manager makes it
    // hold resource 10 besides its pictures.
    manager.AddResources (Resources ({ Entry (IdText (10), ResourceType::Skin, TreeBytes (KnobSkin (IdText (10)))) }), {});

    {
        PSSkin skin;
        // With false, FindResource adds no reference; if it did, the counts below would come out
        // one too high.
        ASSERT_TRUE (manager.FindResource (Id (10), false)->LoadSkin (skin));
        EXPECT_TRUE (skin.IsLoaded());
        // One reference comes from adding the resource and one from the skin.
        for (int n : { 10, 11, 12, 13 })
            EXPECT_EQ (ReferenceCount (manager, Id (n)), 2) << n;

        juce::Array<TezzResource*> resources;
        // Picture 12 is put in beforehand to show that GetResources appends and skips what is
        // already listed. The result is 12, then the skin's own resource 10, then 11 and 13 in
        // section order: four items, not five.
        resources.add (manager.FindResource (Id (12), false));
        skin.GetResources (resources);
        ASSERT_EQ (resources.size(), 4);
        EXPECT_EQ (resources[1]->GetId(), Id (10));
        EXPECT_EQ (resources[2]->GetId(), Id (11));
        EXPECT_EQ (resources[3]->GetId(), Id (13));

        // A picture holder loads the missing picture from a file after the skin was loaded;
        // unloading the skin must not take that holder's reference.
        manager.AddResources (Resources ({ Entry (IdText (99), ResourceType::Image, PngBytes (juce::Colours::red)) }), {});
        // Picture 99 exists by now with a count of 1. Releasing every id named in the tree would
        // take it to 0, so the skin has to go by what it took when it was loaded.
        skin.Unload();
        EXPECT_FALSE (skin.IsLoaded());
        EXPECT_EQ (skin.FindSection ("knobBack"), -1);
        EXPECT_TRUE (skin.GetSkinProperty ("dialSize").isVoid());
        for (int n : { 10, 11, 12, 13, 99 })
            EXPECT_EQ (ReferenceCount (manager, Id (n)), 1) << n;

        // The same object can be loaded again after unloading. This time 99 is there, so the skin
        // takes a reference to it too and its count goes from 1 to 2.
        ASSERT_TRUE (manager.FindResource (Id (10), false)->LoadSkin (skin));
        EXPECT_EQ (ReferenceCount (manager, Id (99)), 2);
    }
    // The skin's end unloads it.
    for (int n : { 10, 11, 12, 13, 99 })
    {
        EXPECT_EQ (ReferenceCount (manager, Id (n)), 1) << n;
        // This gives back the reference that adding the resource made, once the skin has given
        // back its own.
        manager.ReleaseResource (Id (n));
    }
}

TEST_F (PSSkinTest, ASkinWithoutAnIdHoldsNothing)
{
    RegisterPictures();
    PSSkin skin;
    auto tree = KnobSkin ("00000000-0000-0000-0000-000000000000");
    tree.setProperty ("defaultSize", "5,6", nullptr);
    // Load returns false but still takes over the tree. Callers have to go by the result or by
    // IsLoaded, not by whether queries give answers.
    EXPECT_FALSE (skin.Load (tree));
    EXPECT_FALSE (skin.IsLoaded());
    // The values stay readable; nothing is held.
    EXPECT_EQ (skin.GetDefaultWidth(), 5);
    EXPECT_EQ (skin.FindSection ("knobBack"), 0);
    EXPECT_EQ (ReferenceCount (manager, Id (11)), 1);
    juce::Array<TezzResource*> resources;
    skin.GetResources (resources);
    EXPECT_TRUE (resources.isEmpty());

    // Loading another skin over it takes nothing back that was never taken.
    EXPECT_TRUE (skin.Load (KnobSkin (IdText (10))));
    // The second load raised the pictures to 2 and this takes them back to 1. Had the refused load
    // been counted as holding them, they would end up at 0.
    skin.Unload();
    for (int n : { 11, 12, 13 })
    {
        EXPECT_EQ (ReferenceCount (manager, Id (n)), 1) << n;
        manager.ReleaseResource (Id (n));
    }
}

TEST_F (PSSkinTest, UnloadingLeavesTheGivenTreeAlone)
{
    PSSkin skin;
    // A const ValueTree still shares its node with every copy of it. If Unload emptied the tree it
    // was given in place, the id and sections would vanish here too, so it has to let go of its
    // handle instead.
    const auto tree = KnobSkin (IdText (10));
    ASSERT_TRUE (skin.Load (tree));
    skin.Unload();
    EXPECT_EQ (tree.getProperty (SkinDefinition::IdKey).toString(), IdText (10));
    EXPECT_EQ (tree.getChildWithName (SkinDefinition::SectionsKey).getNumChildren(), 2);
}

TEST_F (PSSkinTest, DamagedSkinResourcesAreLoggedAndNotLoaded)
{
    const auto good = TreeBytes (KnobSkin (IdText (10)));
    // The third case is a complete tree with one byte after it: reading a valid tree is not
    // enough, the data must also end where the tree does.
    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "not a value tree", TextBytes ("skin") },
        { "cut short", juce::MemoryBlock (good.getData(), good.getSize() - 5) },
        { "followed by other bytes", Concat (good, Bytes ({ 0 })) },
        { "empty", {} },
    };
    for (const auto& [label, bytes] : cases)
    {
        SCOPED_TRACE (label);
        manager.AddResources (Resources ({ Entry (IdText (20), ResourceType::Skin, bytes) }), {});
        // The lines are counted after the resource is added, so only what LoadSkin logs is
        // measured: exactly one line for each damaged resource.
        const int before = log.Lines().size();
        PSSkin skin;
        EXPECT_FALSE (manager.FindResource (Id (20), false)->LoadSkin (skin));
        EXPECT_FALSE (skin.IsLoaded());
        // A failed load keeps no reference, even to the skin's own resource.
        EXPECT_EQ (ReferenceCount (manager, Id (20)), 1);
        const auto lines = log.Lines();
        ASSERT_EQ (lines.size(), before + 1);
        EXPECT_TRUE (lines[before].startsWith ("Skin resource " + Id (20).ToText() + " could not be read: ")) << lines[before];
        // Giving back the last reference lets the next case start with id 20 at a count of 1
        // again.
        manager.ReleaseResource (Id (20));
    }
}

TEST_F (PSSkinTest, PictureFilesASkinNamesResolveAgainstItsResourceFile)
{
    // The module's resource file lies in its own folder, with its pictures beside it.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zentha-skin-" + juce::Uuid().toString());
    // createDirectory also makes missing parents, so this one call creates both the module's
    // folder and "art" inside it.
    ASSERT_TRUE (folder.getChildFile ("art").createDirectory());
    const auto png = PngBytes (juce::Colours::green);
    ASSERT_TRUE (folder.getChildFile ("art/knob.png").replaceWithData (png.getData(), png.getSize()));

    // The relative path becomes the entry's data. It is resolved later against the folder passed
    // to AddResources, which the skin reports as its resource folder.
    auto tree = Skin (IdText (30), { Section ("knobBack", { PictureEntry ("normal", IdText (31), "art/knob.png") }) });
    manager.AddResources (Resources ({ Entry (IdText (30), ResourceType::Skin, TreeBytes (tree)) }), folder);

    PSSkin skin;
    ASSERT_TRUE (manager.FindResource (Id (30), false)->LoadSkin (skin));
    EXPECT_EQ (skin.GetResourceFolder(), folder);
    // Picture 31 was not registered when the skin was loaded, so the skin does not hold it. The
    // reference belongs to this call and is released separately below.
    auto* picture = manager.LoadImageFile (skin.GetEntryData ("knobBack", "normal").toString(),
                                           skin.GetImageId ("knobBack", "normal"), skin.GetResourceFolder());
    ASSERT_NE (picture, nullptr);
    EXPECT_EQ (picture->GetSourceName(), folder.getChildFile ("art/knob.png").getFullPathName());
    // The resource keeps the file's bytes as they are, still encoded.
    EXPECT_EQ (juce::MemoryBlock (picture->GetData(), (size_t) picture->GetDataSize()), png);

    manager.ReleaseResource (Id (31));
    // The skin gives back its hold on resource 30 first; the release after it returns the
    // reference made by adding.
    skin.Unload();
    manager.ReleaseResource (Id (30));
    folder.deleteRecursively();
}
