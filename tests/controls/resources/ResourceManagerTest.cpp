// The process-wide resource store: registration and reference counts, lookups by id, fonts,
// picture files, decoded pictures, damaged input, and readers on other threads.
#include "support/ModuleFixture.h"
#include "support/ResourceFixtures.h"
#include <atomic>
#include <cmath>
#include <sys/stat.h>
#include <thread>

using namespace ResourceFixtures;

namespace
{
    // A folder of the test's own, removed with everything in it.
    class ScopedFolder
    {
    public:
        // createTempFile picks an unused name in the temp directory but creates nothing there, so
        // the folder exists only once the constructor body has run.
        ScopedFolder() : folder (juce::File::createTempFile ("resources"))
        {
            folder.createDirectory();
        }
        ~ScopedFolder() { folder.deleteRecursively(); }

        // Creates or overwrites a file below the folder and returns it. Writing the same relative
        // path twice replaces the content in place, which the resource file tests use to change a
        // file that has already been read.
        juce::File Write (const juce::String& relativePath, const juce::MemoryBlock& bytes) const
        {
            const auto file = folder.getChildFile (relativePath);
            // A path such as "art/knob.png" needs its "art" folder before the file can be written.
            file.getParentDirectory().createDirectory();
            // replaceWithData deletes the file for no bytes.
            if (bytes.isEmpty())
                file.create();
            else
                file.replaceWithData (bytes.getData(), bytes.getSize());
            return file;
        }

        const juce::File folder;
    };

    // Copies the resource's bytes so that they can be compared by content with the block they were
    // registered from. A test about where the bytes lie compares GetData() pointers instead.
    juce::MemoryBlock ResourceBytes (const TezzResource& resource)
    {
        return juce::MemoryBlock (resource.GetData(), (size_t) resource.GetDataSize());
    }

    // A missing font file leaves the block empty instead of failing here. Tests that need the font
    // to load therefore assert first that the file exists.
    juce::MemoryBlock FontFileBytes()
    {
        juce::MemoryBlock bytes;
        SystemFontFile().loadFileAsData (bytes);
        return bytes;
    }

    juce::Colour TopLeft (const juce::Image& image) { return image.getPixelAt (0, 0); }

    // Encodes a plain 16 by 16 picture in the given format. The format comes as an rvalue so that
    // a temporary can be passed, and the image is RGB because JPEG has no alpha channel. The image
    // starts with undefined pixels, so it has to be cleared to the colour before it is written.
    juce::MemoryBlock PictureBytes (juce::ImageFileFormat&& format, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, 16, 16, false);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        format.writeImageToStream (image, out);
        return out.getMemoryBlock();
    }
}

// Holds one user of the manager for the length of a test, so the store outlives the second users
// that tests create in inner scopes. The member order matters: the log is built before the
// manager's user and destroyed after it, and the manager reference is bound from the user declared
// just above it.
class ResourceManagerTest : public ::testing::Test
{
protected:
    // Counts over everything captured so far in the test, not just since the last call. A test
    // that repeats the same message must compare counts taken before and after, or search for a
    // start that is unique to its case.
    int LinesStartingWith (const juce::String& start) const
    {
        const auto lines = log.Lines();
        return (int) std::count_if (lines.begin(), lines.end(), [&] (const juce::String& l) { return l.startsWith (start); });
    }

    LogCapture log;
    ScopedShellLog shellLog;
    ManagerUser user;
    ResourceManager& manager = user.manager;
};

// A plain TEST without the fixture, because the fixture's own user would keep the manager alive
// and the first and last checks for a null instance could not hold.
TEST (ResourceManagerLife, TheLastUserFreesTheManagerWithItsResources)
{
    ASSERT_EQ (ResourceManager::GetInstance(), nullptr);
    // A weak reference turns null when the object is destroyed. It tells a freed resource from one
    // that merely can't be looked up any more, and it can still be asked after the manager itself
    // is gone.
    juce::WeakReference<TezzResource> registered;
    {
        ManagerUser first;
        {
            ManagerUser second;
            EXPECT_EQ (&first.manager, &second.manager);
            EXPECT_EQ (ResourceManager::GetInstance(), &first.manager);
            first.manager.AddResources (Resources ({ Entry (IdText (1), ResourceType::Image, PngBytes (juce::Colours::red)) }), {});
            // With false the lookup takes no reference. The one reference left is the
            // registration's, which is not released here, so the resource can only go together
            // with the manager.
            registered = first.manager.FindResource (Id (1), false);
            ASSERT_NE (registered.get(), nullptr);
        }
        // The second user has ended here, and the first still keeps both the manager and the
        // resource alive.
        EXPECT_EQ (ResourceManager::GetInstance(), &first.manager);
        EXPECT_NE (registered.get(), nullptr);
    }
    EXPECT_EQ (ResourceManager::GetInstance(), nullptr);
    EXPECT_EQ (registered.get(), nullptr);
}

// Follows two counts through registration, use and release. The picture goes 1, 2, then 3 with the
// control's hold; two releases leave 1 and the last frees it. The sound has no such hold, goes 1,
// 2, and is freed by the second release.
TEST_F (ResourceManagerTest, TwoInstancesRegisterOnceAndTheLastHolderFreesIt)
{
    const auto red = PngBytes (juce::Colours::red);
    const auto sound = TextBytes ("RIFF sound");
    manager.AddResources (Resources ({ Entry (IdText (1), ResourceType::Image, red), Entry (IdText (2), 3, sound) }), {});
    auto* picture = manager.FindResource (Id (1), false);
    ASSERT_NE (picture, nullptr);
    // The address is kept to show that the later registration neither replaces nor moves the
    // bytes: a control may already be using this pointer.
    const void* pictureBytes = picture->GetData();

    // The second instance's registration takes a reference; the first registration's bytes win.
    ManagerUser secondInstance;
    secondInstance.manager.AddResources (Resources ({ Entry (IdText (1), ResourceType::Image, PngBytes (juce::Colours::blue)),
                                                      Entry (IdText (2), 3, sound) }), {});
    EXPECT_EQ (manager.FindResource (Id (1), false), picture);
    EXPECT_EQ (picture->GetData(), pictureBytes);
    EXPECT_EQ (ResourceBytes (*picture), red);
    EXPECT_EQ (picture->GetType(), ResourceType::Image);
    EXPECT_EQ (ReferenceCount (manager, Id (1)), 2);
    EXPECT_EQ (ReferenceCount (manager, Id (2)), 2);

    // A control holds the picture.
    ASSERT_EQ (manager.FindResource (Id (1), true), picture);
    // Both are taken while the resources are alive. After the releases below the raw picture
    // pointer may dangle, so from then on the weak references are what gets asked.
    juce::WeakReference<TezzResource> weakPicture (picture), weakSound (manager.FindResource (Id (2), false));

    for (int unload = 0; unload < 2; ++unload)
    {
        manager.ReleaseResource (Id (1));
        manager.ReleaseResource (Id (2));
    }
    EXPECT_EQ (weakSound.get(), nullptr);
    // Asking for a reference to a freed resource gives null and must not bring it back or leave a
    // count behind.
    EXPECT_EQ (manager.FindResource (Id (2), true), nullptr);
    EXPECT_EQ (ReferenceCount (manager, Id (1)), 1);

    // The control's release comes after both registrations have gone. Whoever releases last frees
    // the resource, whether or not it was the one that registered it.
    manager.ReleaseResource (Id (1));
    EXPECT_EQ (weakPicture.get(), nullptr);
    EXPECT_EQ (manager.FindResource (Id (1), false), nullptr);

    // An id written more than once in one file takes one reference, which one release
    // gives back, as the panel gives back each id it registered once.
    manager.AddResources (Resources ({ Entry (IdText (3), 3, sound), Entry (IdText (3), 3, sound),
                                       Entry (IdText (3).toUpperCase(), 3, sound) }), {});
    EXPECT_EQ (ReferenceCount (manager, Id (3)), 1);
    manager.ReleaseResource (Id (3));
    EXPECT_EQ (manager.FindResource (Id (3), false), nullptr);

    // Giving back what is not held changes nothing.
    manager.ReleaseResource (Id (1));
    EXPECT_EQ (manager.FindResource (Id (1), false), nullptr);
}

// Looks up seven ids, each in four spellings. Ids are compared as values, so letter case, hyphens
// and braces must not matter, and the order of registration must not either.
TEST_F (ResourceManagerTest, LookupsFindEveryIdInAnyTextForm)
{
    // Registered out of order; a search over an unsorted array would miss some.
    const int firstBytes[] { 0x90, 0x10, 0xff, 0x00, 0x80, 0x7f, 0x01 };
    // The first bytes include 0x7f, 0x80 and 0xff. Sorting them as signed bytes and searching them
    // as unsigned ones, or the reverse, would lose some of these ids.
    juce::ValueTree resources ("resources");
    for (int n = 0; n < 7; ++n)
        resources.appendChild (Entry (IdText (n + 1, firstBytes[n]), 9, TextBytes ("data")), nullptr);
    manager.AddResources (resources, {});

    for (int n = 0; n < 7; ++n)
    {
        const auto text = IdText (n + 1, firstBytes[n]);
        for (const auto& form : { text, text.toUpperCase(), text.removeCharacters ("-"), "{" + text.toUpperCase() + "}" })
        {
            SCOPED_TRACE (form);
            auto* resource = manager.FindResource (ResourceId::FromText (form), false);
            ASSERT_NE (resource, nullptr);
            EXPECT_EQ (resource->GetId(), Id (n + 1, firstBytes[n]));
            EXPECT_EQ (resource->GetType(), 9);
        }
    }
    // This id shares its first byte 0x90 with a registered one but has another number, so a match
    // on the beginning of an id alone would be caught here.
    EXPECT_EQ (manager.FindResource (Id (8, 0x90), false), nullptr);

    // Removing from the middle keeps the rest findable.
    manager.ReleaseResource (Id (5, 0x80));
    manager.ReleaseResource (Id (2, 0x10));
    for (int n : { 0, 2, 3, 5, 6 })
        EXPECT_NE (manager.FindResource (Id (n + 1, firstBytes[n]), false), nullptr) << n;
    // Goes over all seven ids although two have been released already. That works because
    // releasing an id that is not held does nothing.
    for (int n = 0; n < 7; ++n)
        manager.ReleaseResource (Id (n + 1, firstBytes[n]));
}

// Entries come from files and may hold values of the wrong kind. A bad value costs the entry that
// value, not the whole entry: it is still registered under its id, with no data or with the Empty
// type. An entry whose id is all zero can't be found.
TEST_F (ResourceManagerTest, EntriesAreReadAsTheyAreGiven)
{
    // Has an id and four bytes of data but no type property.
    juce::ValueTree noType ("resource", { { TezzResource::IdKey, IdText (3) }, { TezzResource::DataKey, juce::MemoryBlock (4, true) } });
    manager.AddResources (Resources ({ Entry ("00000000-0000-0000-0000-000000000000", ResourceType::Image, PngBytes (juce::Colours::red)),
                                       Entry ("", ResourceType::Image, PngBytes (juce::Colours::red)),
                                       Entry (IdText (1), ResourceType::Image, "not a data block"),
                                       Entry (IdText (2), ResourceType::Image, std::numeric_limits<double>::quiet_NaN()),
                                       noType }),
                          {});

    // An all-zero id names no resource.
    EXPECT_EQ (manager.FindResource (ResourceId(), false), nullptr);

    // Text where a data block belongs leaves the resource in place with its type kept and a size
    // of 0.
    auto* textData = manager.FindResource (Id (1), false);
    ASSERT_NE (textData, nullptr);
    EXPECT_EQ (textData->GetType(), ResourceType::Image);
    EXPECT_EQ (textData->GetDataSize(), 0);

    // Built directly, without the manager, because the conversion of the type is what is tested.
    // Turning NaN into an integer is undefined in C++, so it has to be caught before the
    // conversion and come out as Empty.
    juce::ValueTree nanType ("resource", { { TezzResource::IdKey, IdText (4) }, { TezzResource::TypeKey, std::nan ("") } });
    EXPECT_EQ (TezzResource (nanType, {}).GetType(), ResourceType::Empty);
    // A missing type gives Empty but does not discard the data: the four bytes are still there.
    auto* untyped = manager.FindResource (Id (3), false);
    ASSERT_NE (untyped, nullptr);
    EXPECT_EQ (untyped->GetType(), ResourceType::Empty);
    EXPECT_EQ (untyped->GetDataSize(), 4);

    for (int n : { 1, 2, 3 })
        manager.ReleaseResource (Id (n));
}

// A font is found by the name its entry gives it, not by the name inside the font file. Here the
// typeface calls itself "DejaVu Sans", yet "MyFont" in any case finds it and "DejaVu Sans" does
// not.
TEST_F (ResourceManagerTest, FontsAreFoundByTheirNameIgnoringCase)
{
    ASSERT_TRUE (SystemFontFile().existsAsFile()) << "the font tests need fonts-dejavu-core";
    const auto module = Resources ({ Entry (IdText (6), ResourceType::Font, FontBytes (FontFileBytes(), "MyFont")) });
    manager.AddResources (module, {});

    // The font lives on as a typeface; its resource is not kept.
    EXPECT_EQ (manager.FindResource (Id (6), false), nullptr);
    const auto typeface = manager.FindFont ("MyFont");
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "DejaVu Sans");
    // These compare pointers: the other spellings must give the same typeface object, not a second
    // one made from the same bytes.
    EXPECT_EQ (manager.FindFont ("myfont"), typeface);
    EXPECT_EQ (manager.FindFont ("MYFONT"), typeface);
    EXPECT_EQ (manager.FindFont (""), nullptr);
    EXPECT_EQ (manager.FindFont ("DejaVu Sans"), nullptr);

    // Registering the module again adds the font again; lookups still give the first.
    manager.AddResources (module, {});
    EXPECT_EQ (manager.FindFont ("myfont"), typeface);
}

// Each case breaks the font entry at another layer: the outer tree, the properties in it, or the
// font file itself. In each, the name must find nothing, no resource may stay behind and exactly
// one line is logged.
TEST_F (ResourceManagerTest, DamagedFontsAreLoggedAndLeftOut)
{
    // The block starts uninitialised, so it is filled with a fixed pattern, 3, 10, 17 and so on.
    // That makes the case the same on every run.
    juce::MemoryBlock notAFont (4096);
    for (size_t i = 0; i < notAFont.getSize(); ++i)
        notAFont[i] = (char) (i * 7 + 3);
    // The first twentieth still begins like the real font file, so a check of the opening bytes
    // alone would accept it.
    auto cutFont = FontFileBytes();
    cutFont.setSize (cutFont.getSize() / 20);

    // The second case is a sound tree with one byte left over behind it. Reading it must fail
    // although everything up to that byte is valid.
    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "not a value tree", TextBytes ("font") },
        { "a damaged value tree", Concat (FontBytes (FontFileBytes(), "Bad"), Bytes ({ 1 })) },
        { "no font file", TreeBytes (juce::ValueTree ("font", { { FontResource::FileNameKey, "Bad" } })) },
        { "an empty font file", FontBytes (juce::MemoryBlock(), "Bad") },
        { "font file as text", FontBytes ("DejaVuSans.ttf", "Bad") },
        { "bytes that are no font", FontBytes (notAFont, "Bad") },
        { "a font file cut short", FontBytes (cutFont, "Bad") },
    };

    for (const auto& [label, bytes] : cases)
    {
        SCOPED_TRACE (label);
        // The log grows across the cases, so the count is taken before and one new line is
        // expected. The same id can serve all cases because none of them leaves a resource behind.
        const int before = LinesStartingWith ("Font resource ");
        manager.AddResources (Resources ({ Entry (IdText (7), ResourceType::Font, bytes) }), {});
        EXPECT_EQ (manager.FindFont ("Bad"), nullptr);
        EXPECT_EQ (manager.FindResource (Id (7), false), nullptr);
        EXPECT_EQ (LinesStartingWith ("Font resource "), before + 1);
    }
}

// A path is refused by its extension, by what it points to, or because no folder is given to
// resolve it against. Extensions are compared without regard to case, and ".jpeg" is refused
// although the format is a picture format.
TEST_F (ResourceManagerTest, PictureFilesNeedAPictureExtensionAndResolveAgainstTheResourceFolder)
{
    const ScopedFolder files;
    // The same valid PNG goes into all the files that have content. A refusal of "knob.jpeg" or
    // "knob.tif" thus comes from the name and not from bytes that fail to load.
    const auto png = PngBytes (juce::Colours::green);
    const auto knob = files.Write ("KNOB.PNG", png);
    files.Write ("knob.jpeg", png);
    // The only dot is in the folder's name. Text after the last dot of the whole path, "old/knob",
    // is no extension of the file.
    files.Write ("skins.old/knob", png);
    files.Write ("art/knob.png", png);
    files.Write ("knob.tif", png);
    files.Write ("empty.png", {});
    files.folder.getChildFile ("folder.png").createDirectory();

    struct Case { const char* path; bool withFolder; bool loads; };
    const Case cases[] {
        { "KNOB.PNG", true, true },
        { "art/knob.png", true, true },
        { "art/../KNOB.PNG", true, true },
        { "knob.jpeg", true, false },
        { "knob.tif", true, false },
        { "skins.old/knob", true, false },
        { "skins.old\\knob", true, false },
        { "missing.png", true, false },
        { "empty.png", true, false },
        { "folder.png", true, false },
        // Without the resource file's folder a relative path names nothing, even where the
        // working folder holds such a file.
        { "KNOB.PNG", false, false },
    };

    // The working folder belongs to the whole process. It is remembered so that it can be put back
    // before this test's folder is deleted, and so that later tests don't start in a folder that
    // is gone.
    const juce::File previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    files.folder.setAsCurrentWorkingDirectory();
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.path) + (c.withFolder ? " in the resource folder" : " without a folder"));
        // A new id per case, so that a resource loaded by an earlier case can't be returned for a
        // later path.
        const auto id = Id (++n);
        auto* resource = manager.LoadImageFile (c.path, id, c.withFolder ? files.folder : juce::File());
        ASSERT_EQ (resource != nullptr, c.loads);
        if (resource == nullptr)
            continue;

        EXPECT_EQ (resource->GetId(), id);
        EXPECT_EQ (resource->GetType(), ResourceType::Image);
        EXPECT_EQ (ResourceBytes (*resource), png);
        EXPECT_EQ (resource->GetSourceName(), files.folder.getChildFile (c.path).getFullPathName());
        // The load hands its caller one reference, so the single release below is enough to free
        // the resource.
        EXPECT_EQ (resource->getReferenceCount(), 1);
        manager.ReleaseResource (id);
        EXPECT_EQ (manager.FindResource (id, false), nullptr);
    }
    previousWorkingFolder.setAsCurrentWorkingDirectory();

    // An absolute path needs no folder.
    auto* absolute = manager.LoadImageFile (knob.getFullPathName(), Id (50), {});
    ASSERT_NE (absolute, nullptr);
    EXPECT_EQ (ResourceBytes (*absolute), png);
    manager.ReleaseResource (Id (50));

    // A pipe named like a picture is not opened: reading it would wait for a writer forever.
    const auto pipe = files.folder.getChildFile ("pipe.png");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (manager.LoadImageFile ("pipe.png", Id (51), files.folder), nullptr);
}

// An id that is already held wins over the file: the registered red picture is returned although
// the file holds a blue one. Each successful load still takes a reference, so each must be
// released like a first one.
TEST_F (ResourceManagerTest, AFileResourceAlreadyHeldIsNotReadAgain)
{
    const ScopedFolder files;
    const auto red = PngBytes (juce::Colours::red);
    const auto other = files.Write ("other.png", PngBytes (juce::Colours::blue));
    manager.AddResources (Resources ({ Entry (IdText (1), ResourceType::Image, red) }), {});
    auto* registered = manager.FindResource (Id (1), false);

    EXPECT_EQ (manager.LoadFileResource (Id (1), ResourceType::Image, other), registered);
    EXPECT_EQ (manager.LoadImageFile ("other.png", Id (1), files.folder), registered);
    EXPECT_EQ (ResourceBytes (*registered), red);
    // One for the registration and one for each of the two loads that returned it.
    EXPECT_EQ (registered->getReferenceCount(), 3);

    // A file read once is shared the same way.
    auto* fromFile = manager.LoadFileResource (Id (2), 3, other);
    ASSERT_NE (fromFile, nullptr);
    EXPECT_EQ (fromFile->GetType(), 3);
    EXPECT_EQ (manager.LoadFileResource (Id (2), 3, other), fromFile);
    EXPECT_EQ (fromFile->getReferenceCount(), 2);

    // An all-zero id or the Empty type makes the load fail even though the file exists and can be
    // read.
    EXPECT_EQ (manager.LoadFileResource (ResourceId(), 3, other), nullptr);
    EXPECT_EQ (manager.LoadFileResource (Id (3), ResourceType::Empty, other), nullptr);

    // The loops give back exactly what was taken, three references and two. One too few would
    // leave the resource findable below.
    for (int i = 0; i < 3; ++i)
        manager.ReleaseResource (Id (1));
    for (int i = 0; i < 2; ++i)
        manager.ReleaseResource (Id (2));
    EXPECT_EQ (manager.FindResource (Id (1), false), nullptr);
    EXPECT_EQ (manager.FindResource (Id (2), false), nullptr);
}

// A decoded picture belongs to one resource object. Neither the address of its bytes nor its id
// identifies it for longer than that, since both can be used again once the resource is freed.
TEST_F (ResourceManagerTest, EachResourceShowsItsOwnPictureWhereverItsBytesLie)
{
    manager.AddResources (Resources ({ Entry (IdText (1), ResourceType::Image, PngBytes (juce::Colours::red)) }), {});
    auto* first = manager.FindResource (Id (1), false);
    // The image holds its own share of the pixels, so it stays usable after the resource is
    // released and can be planted in the cache further down.
    const auto firstPicture = ResourceManager::GetImage (*first);
    ASSERT_TRUE (firstPicture.isValid());
    EXPECT_EQ (TopLeft (firstPicture), juce::Colours::red);
    // Decoded once and shared.
    EXPECT_EQ (ResourceManager::GetImage (*first).getPixelData(), firstPicture.getPixelData());
    manager.ReleaseResource (Id (1));

    // The next resource may well be given the freed bytes' place. Whatever a cache keyed by
    // that place holds, it must show its own picture.
    manager.AddResources (Resources ({ Entry (IdText (2), ResourceType::Image, PngBytes (juce::Colours::blue)) }), {});
    auto* second = manager.FindResource (Id (2), false);
    // JUCE's ImageCache keys pictures loaded from memory by the address of their bytes. Planting
    // the red picture under the second resource's address makes a stale entry certain, instead of
    // hoping that the allocator reuses the place.
    juce::ImageCache::addImageToCache (firstPicture, (juce::int64) (juce::pointer_sized_int) second->GetData());
    EXPECT_EQ (TopLeft (ResourceManager::GetImage (*second)), juce::Colours::blue);

    // The same id registered again with other bytes is another resource with its own picture.
    manager.ReleaseResource (Id (2));
    manager.AddResources (Resources ({ Entry (IdText (2), ResourceType::Image, PngBytes (juce::Colours::green)) }), {});
    EXPECT_EQ (TopLeft (ResourceManager::GetImage (*manager.FindResource (Id (2), false))), juce::Colours::green);
    manager.ReleaseResource (Id (2));
}

// Damaged pictures differ from damaged fonts: their bytes are registered without complaint and the
// resource can be found. The problem shows when GetImage decodes them, which then gives an invalid
// image and logs one line.
TEST_F (ResourceManagerTest, DamagedPicturesAreLoggedAndNotShown)
{
    const auto png = PngBytes (juce::Colours::red);
    // Half of the file keeps the header intact, so the damage appears only while the pixels are
    // being decoded.
    const juce::MemoryBlock halfPng (png.getData(), png.getSize() / 2);
    const auto jpeg = PictureBytes (juce::JPEGImageFormat(), juce::Colours::red);
    // Two by two white pixels.
    const auto gif = Concat (TextBytes ("GIF89a"), Bytes ({ 2, 0, 2, 0, 0xf0, 0, 0, 255, 255, 255, 0, 0, 0, '!', 0xf9, 4, 0, 0, 0, 0, 0,
                                                            ',', 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 2, 0x84, 0x51, 0, ';' }));
    // A few bytes that declare 65535 by 65535 pixels. At four bytes a pixel that is about 17 GB,
    // so the declared size has to be refused before memory is taken for it.
    const auto hugeGif = Concat (TextBytes ("GIF89a"), Bytes ({ 0xff, 0xff, 0xff, 0xff, 0, 0, 0, ',', 0, 0, 0, 0,
                                                                0xff, 0xff, 0xff, 0xff, 0, 2, 2, 0x44, 1, 0, ';' }));
    const auto hugeJpeg = Bytes ({ 0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0xff, 0xc0, 0, 17, 8, 0xff, 0xdc, 0xff, 0xdc, 3,
                                   1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1, 0xff, 0xd9 });

    // The problem is the text expected right after the resource's id in the log line.
    struct Case { const char* label; juce::MemoryBlock bytes; const char* problem; };
    const Case cases[] {
        { "garbage", TextBytes ("not a picture at all"), "is no PNG, JPEG or GIF picture" },
        { "a PNG cut short", halfPng, "is a damaged PNG" },
        { "a PNG with a damaged header", Concat (TextBytes ("xPNG"), juce::MemoryBlock (png.getData(), png.getSize())), "is a damaged PNG" },
        { "a JPEG cut short", juce::MemoryBlock (jpeg.getData(), jpeg.getSize() / 3), "is a damaged JPEG" },
        { "a GIF cut short", juce::MemoryBlock (gif.getData(), 20), "is a damaged GIF" },
        { "a GIF with an empty image", Concat (juce::MemoryBlock (gif.getData(), 21), Bytes ({ ',', 0, 0, 2, 0, 0, 0, 2, 0, 0, 2, 2, 0x84, 0x51, 0, ';' })),
          "is a damaged GIF" },
        { "BMP bytes", Concat (TextBytes ("BM"), juce::MemoryBlock (60, true)), "is no PNG, JPEG or GIF picture" },
        { "a PNG claiming a million pixels square", PngClaiming (1000000, 1000000), "declares 1000000 x 1000000 pixels" },
        { "a PNG claiming too many pixels", PngClaiming (16384, 16384), "declares 16384 x 16384 pixels" },
        { "a GIF claiming 65535 pixels square", hugeGif, "declares 65535 x 65535 pixels" },
        { "a JPEG claiming 65500 pixels square", hugeJpeg, "declares 65500 x 65500 pixels" },
    };

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto id = Id (++n);
        manager.AddResources (Resources ({ Entry (id.ToText(), ResourceType::Image, c.bytes) }), {});
        // Each case has its own id in the message, so one match can be expected without counting
        // the lines from before.
        const auto start = "Picture resource " + id.ToText() + " ";
        EXPECT_FALSE (ResourceManager::GetImage (*manager.FindResource (id, false)).isValid());
        EXPECT_EQ (LinesStartingWith (start + c.problem), 1);
        manager.ReleaseResource (id);
    }

    // Whole pictures of each kind decode; large but reasonable ones too.
    const std::pair<juce::MemoryBlock, juce::Colour> good[] { { png, juce::Colours::red },
                                                              { jpeg, juce::Colours::red },
                                                              { gif, juce::Colours::white } };
    // Each round releases id 98 before the next registers it with other bytes, so three different
    // pictures are decoded under one id.
    for (const auto& [bytes, colour] : good)
    {
        manager.AddResources (Resources ({ Entry (IdText (98), ResourceType::Image, bytes) }), {});
        const auto picture = ResourceManager::GetImage (*manager.FindResource (Id (98), false));
        ASSERT_TRUE (picture.isValid());
        // JPEG is lossy, hence the tolerance of 2. The point (1, 1) is inside even the smallest
        // picture, the two by two GIF.
        EXPECT_NEAR (picture.getPixelAt (1, 1).getRed(), colour.getRed(), 2);
        EXPECT_NEAR (picture.getPixelAt (1, 1).getGreen(), colour.getGreen(), 2);
        manager.ReleaseResource (Id (98));
    }
    // A long side alone is no reason to refuse a picture: 4096 by 2 is only 8192 pixels.
    manager.AddResources (Resources ({ Entry (IdText (99), ResourceType::Image, PngBytes (juce::Colours::red, 4096, 2)) }), {});
    EXPECT_EQ (ResourceManager::GetImage (*manager.FindResource (Id (99), false)).getWidth(), 4096);
    manager.ReleaseResource (Id (99));
}

// One thread registers and frees 40 resources over and over while another looks them up, holds
// them briefly and lets go. The reader may find a resource or not, but what it finds must be whole
// and must belong to the id it asked for.
TEST_F (ResourceManagerTest, ReadersOnOtherThreadsMeetAConsistentStore)
{
    ASSERT_TRUE (SystemFontFile().existsAsFile()) << "the font tests need fonts-dejavu-core";
    // Each resource's size tells which id it belongs to.
    constexpr int numIds = 40;
    constexpr int rounds = 150;
    // Id number 5, for example, has 53 bytes. The sizes differ between the ids, so a mix-up shows
    // in the size.
    const auto pattern = [] (int n) { return juce::MemoryBlock ((size_t) 48 + (size_t) n, true); };
    juce::ValueTree module ("resources");
    for (int n = 0; n < numIds; ++n)
        module.appendChild (Entry (IdText (n, 0x40), 3, pattern (n)), nullptr);
    const auto font = Resources ({ Entry (IdText (1, 0x20), ResourceType::Font, FontBytes (FontFileBytes(), "Threaded")) });
    // Stays registered during the whole run, so the reader finds it at every turn while the ids
    // around it come and go. Its count must be back at 1 in the end.
    manager.AddResources (Resources ({ Entry (IdText (0, 0x30), 3, pattern (0)) }), {});

    std::atomic<bool> done { false };
    std::atomic<int> wrongBytes { 0 };
    // The thread uses this test's locals by reference and must be joined before they go. Nothing
    // between here and the join may return early: destroying a std::thread that is still joinable
    // ends the program.
    std::thread reader ([&]
    {
        for (int i = 0; ! done.load(); ++i)
        {
            for (const auto& id : { Id (i % numIds, 0x40), Id (0, 0x30) })
            {
                // Taking the reference within the lookup is essential. The other thread may
                // release the registration at any moment, and without a hold the resource could be
                // freed while its id and size are being read.
                if (auto* resource = manager.FindResource (id, true))
                {
                    // Byte 15 of the id is its number n, which gives the expected size 48 + n.
                    // Mismatches are counted here and checked after the join.
                    if (resource->GetId() != id || resource->GetDataSize() != 48 + id.GetBytes()[15])
                        ++wrongBytes;
                    manager.ReleaseResource (id);
                }
            }
            // The result is not used. The call is here to run against the font registrations in
            // the other thread.
            manager.FindFont ("threaded");
        }
    });

    for (int round = 0; round < rounds; ++round)
    {
        manager.AddResources (module, {});
        // Adds the font in rounds 0, 30, 60, 90 and 120. The repeats change the list of fonts
        // while the reader is searching it.
        if (round % 30 == 0)
            manager.AddResources (font, {});
        for (int n = 0; n < numIds; ++n)
            manager.ReleaseResource (Id (n, 0x40));
    }
    done = true;
    // Joined before the last checks, since a reader still holding a reference would keep a
    // resource findable.
    reader.join();

    EXPECT_EQ (wrongBytes.load(), 0);
    for (int n = 0; n < numIds; ++n)
        EXPECT_EQ (manager.FindResource (Id (n, 0x40), false), nullptr) << n;
    EXPECT_EQ (ReferenceCount (manager, Id (0, 0x30)), 1);
    EXPECT_NE (manager.FindFont ("Threaded"), nullptr);
    manager.ReleaseResource (Id (0, 0x30));
}

// Each instance reads its module's resource file: one unchanged on disk is read once.
TEST_F (ResourceManagerTest, AnUnchangedResourceFileIsReadOnceAndAChangedOneAgain)
{
    ScopedFolder folder;
    // A root with one child that holds the entries, the shape the tests below expect when they
    // take the first child. Calling it twice with the same arguments gives separate trees with
    // equal content.
    const auto tree = [] (int n, juce::Colour colour)
    {
        return juce::ValueTree ("module", {}, { Resources ({ Entry (IdText (n), ResourceType::Image, PngBytes (colour)) }) });
    };
    // Writes to the same path each time, so a later call changes the file that was read before.
    const auto write = [&] (const juce::ValueTree& content)
    {
        juce::MemoryOutputStream out;
        content.writeToStream (out);
        return folder.Write ("module.resource", out.getMemoryBlock());
    };

    // The same path is used below once the file exists. A failure remembered for this path would
    // then wrongly be returned.
    const auto missing = folder.folder.getChildFile ("module.resource");
    EXPECT_FALSE (manager.ReadResourceFile (missing).tree.isValid());

    // A file that did not read is read once it is there.
    const auto file = write (tree (1, juce::Colours::red));
    const auto first = manager.ReadResourceFile (file);
    ASSERT_TRUE (first.tree.isValid()) << first.problem;
    // isEquivalentTo compares content. The comparison with == further down asks whether both
    // handles refer to the same tree object, which shows that the second read was answered from
    // memory.
    EXPECT_TRUE (first.tree.isEquivalentTo (tree (1, juce::Colours::red)));
    // The same tree, not another copy of its bytes.
    EXPECT_EQ (manager.ReadResourceFile (file).tree, first.tree);

    // Another size, or the same size written later, is another file.
    const auto changedSize = tree (22, juce::Colours::green).setProperty ("name", "longer", nullptr);
    write (changedSize);
    EXPECT_TRUE (manager.ReadResourceFile (file).tree.isEquivalentTo (changedSize));

    const auto sizeBefore = file.getSize();
    // Another id and the same extra property give different content of equal length, which the
    // assertion on the size confirms. The size then can't reveal the change.
    const auto sameSize = tree (23, juce::Colours::green).setProperty ("name", "longer", nullptr);
    write (sameSize);
    ASSERT_EQ (file.getSize(), sizeBefore);
    // Both writes may fall within one tick of the file system's clock. Moving the time two seconds
    // on makes the difference certain without waiting.
    file.setLastModificationTime (file.getLastModificationTime() + juce::RelativeTime::seconds (2));
    EXPECT_TRUE (manager.ReadResourceFile (file).tree.isEquivalentTo (sameSize));

    // A damaged file is refused, not taken for the last good one.
    folder.Write ("module.resource", TextBytes ("not a tree"));
    EXPECT_FALSE (manager.ReadResourceFile (file).tree.isValid());
}

// A resource file's pictures are megabytes: a resource holds its entry's own block instead
// of a copy, and keeps it when the manager lets go of the file's tree.
TEST_F (ResourceManagerTest, AResourceHoldsItsEntrysBlockBeyondTheFilesTree)
{
    ScopedFolder folder;
    const auto write = [&] (const juce::String& name, int n, juce::Colour colour)
    {
        juce::MemoryOutputStream out;
        juce::ValueTree ("module", {}, { Resources ({ Entry (IdText (n), ResourceType::Image, PngBytes (colour)) }) }).writeToStream (out);
        return folder.Write (name, out.getMemoryBlock());
    };

    {
        // The inner scope ends this test's own handles to the tree. After it, only the manager's
        // copy and what the resource holds could keep the block alive.
        const auto read = manager.ReadResourceFile (write ("first.resource", 1, juce::Colours::red));
        ASSERT_TRUE (read.tree.isValid()) << read.problem;
        const auto resources = read.tree.getChild (0);
        manager.AddResources (resources, folder.folder);
        const auto* held = manager.FindResource (Id (1), false);
        ASSERT_NE (held, nullptr);
        // The same address proves that the block is shared; a copy with equal bytes would fail
        // here.
        EXPECT_EQ (held->GetData(), resources.getChild (0).getProperty (TezzResource::DataKey).getBinaryData()->getData());
    }

    // Reading another file drops the first file's tree from the manager.
    ASSERT_TRUE (manager.ReadResourceFile (write ("second.resource", 2, juce::Colours::blue)).tree.isValid());
    // With the first tree gone from both the test and the manager, the bytes survive only if the
    // resource keeps its block. A bare pointer into the tree would dangle by now.
    const auto* held = manager.FindResource (Id (1), false);
    ASSERT_NE (held, nullptr);
    EXPECT_EQ (ResourceBytes (*held), PngBytes (juce::Colours::red));
    EXPECT_EQ (TopLeft (ResourceManager::GetImage (*held)), juce::Colours::red);
    manager.ReleaseResource (Id (1));
}
