// Pictures and sounds downloaded from the loopback server into the catalogue's cache:
// whole files stored byte for byte, the queue's order, and every way a download can fail
// leaving no file behind.
#include "support/OnlineFixture.h"
#include "support/ResourceFixtures.h"

namespace
{
    using Downloads = OnlineFixture;
    using Reply = LoopbackServer::Reply;

    // Passes the size explicitly, so zero bytes inside pictures and sounds do not end the string.
    std::string DownloadBytesOf (const juce::MemoryBlock& block)   { return std::string (static_cast<const char*> (block.getData()), block.getSize()); }

    // A noisy picture does not compress: padded after its end, it is exactly size bytes.
    std::string NoisyPng (size_t size)
    {
        juce::Image image (juce::Image::RGB, 120, 120, false);
        // The fixed seed makes the same noise, and so the same bytes, on each run.
        juce::Random random (7);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        auto bytes = DownloadBytesOf (out.getMemoryBlock());
        // Padding works only if the encoded picture is shorter than the wanted size; otherwise the
        // resize below would cut it. The raw pixels take 120 x 120 x 3 = 43200 bytes, which leaves
        // room in the 70000 the tests ask for.
        EXPECT_LT (bytes.size(), size);
        // The zeros follow the PNG's end marker, so the picture can still be decoded.
        bytes.resize (size, '\0');
        return bytes;
    }

    // The smallest GIF: one white pixel.
    const std::string tinyGif ("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                               ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 43);

    // A file that cannot be read leaves the block empty and gives an empty string, so a missing
    // file fails a comparison with real content.
    std::string FileText (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return DownloadBytesOf (bytes);
    }
}

TEST_F (Downloads, APictureInSeveralReadsIsStoredByteForByteAndAnnounced)
{
    // A body of 70000 bytes is meant to need more than one read, so a lost or repeated piece would
    // show in the byte comparison.
    const auto png = NoisyPng (70000);
    server.Script ("/api/images/img101", { 200, png, "image/png" });
    auto& online = MakeClient();

    online.RequestImage ("img101");
    ASSERT_TRUE (Arrives (messages, "downloaded_image_img101"));
    const auto file = online.GetCatalog().imagesFolder.getChildFile ("img101.png");
    EXPECT_EQ (FileText (file), png);
    EXPECT_TRUE (LogHas ("Start Download for image img101"));
    EXPECT_TRUE (LogHas ("Finished Download for image img101"));

    // Started, stored, then the queue ran dry.
    ASSERT_TRUE (Arrives (messages, PSInternet::DoneMessage));
    // indexOf gives -1 for a message that never came, so the start is checked against 0 before the
    // order is compared.
    const auto started = messages.messages.indexOf (PSInternet::DownloadingImageMessage);
    EXPECT_GE (started, 0);
    EXPECT_GT (messages.messages.indexOf (PSInternet::DoneMessage), started);
    EXPECT_FALSE (online.IsDownloading());

    juce::Image image;
    EXPECT_TRUE (online.GetCatalog().GetImage ("img101", image, false));
    EXPECT_EQ (image.getWidth(), 120);
    // Still one request after GetImage, so the picture was read from the stored file and not
    // fetched again.
    ASSERT_EQ (server.RequestsTo ("/api/images/img101").size(), 1u);
}

TEST_F (Downloads, TheQueueKeepsItsOrderAndARepeatedIdGoesSecond)
{
    // The first picture takes a while, so that the others wait behind it.
    server.Script ("/api/images/a", { 200, DownloadBytesOf (ResourceFixtures::PngBytes (juce::Colours::red)), "image/png", 400 });
    for (const auto* id : { "b", "c", "d" })
        server.Script (std::string ("/api/images/") + id, { 200, DownloadBytesOf (ResourceFixtures::PngBytes (juce::Colours::blue)), "image/png" });
    auto& online = MakeClient();

    // "a" is taken for download at once and its reply is held back 400 ms, so only "b" and "c" are
    // left in the queue. The queue checks that follow have to run within that delay.
    for (const auto* id : { "a", "b", "c" })
        online.RequestImage (id);
    EXPECT_EQ (online.GetImageQueue(), juce::StringArray ("b", "c"));
    // A repeated id moves to the second place. "c" is already there, so nothing changes.
    online.RequestImage ("c");
    EXPECT_EQ (online.GetImageQueue(), juce::StringArray ("b", "c"));
    online.RequestImage ("d");
    // The first request puts "d" at the end, giving b, c, d; the repeat moves it to second place,
    // giving b, d, c.
    online.RequestImage ("d");
    EXPECT_EQ (online.GetImageQueue(), juce::StringArray ("b", "d", "c"));
    // An id already at the front stays there and is not pushed back to second place.
    online.RequestImage ("b");
    EXPECT_EQ (online.GetImageQueue(), juce::StringArray ("b", "d", "c"));
    EXPECT_TRUE (online.IsDownloading());

    ASSERT_TRUE (Arrives (messages, "downloaded_image_c"));
    // Rebuilds the real download order from the broadcasts by stripping the prefix from each one.
    // It has to match the queue as last rearranged, with "a" in front.
    juce::StringArray stored;
    for (const auto& message : messages.messages)
        if (message.startsWith (PSInternet::DownloadedImagePrefix))
            stored.add (message.fromFirstOccurrenceOf (PSInternet::DownloadedImagePrefix, false, false));
    EXPECT_EQ (stored, juce::StringArray ("a", "b", "d", "c"));
    // The last picture's broadcast may come before the client counts as idle, so this is waited
    // for.
    EXPECT_TRUE (WaitUntil ([&] { return ! online.IsDownloading(); }));
}

TEST_F (Downloads, AFailedPictureLeavesNoFileAndTheNextOneStillComes)
{
    const auto png = DownloadBytesOf (ResourceFixtures::PngBytes (juce::Colours::green, 40, 30));
    // Cut off after several reads, and so early that the cut comes with the headers.
    Reply dropped { 200, NoisyPng (70000), "image/png" };
    dropped.closeMidBody = true;
    Reply droppedEarly { 200, png, "image/png" };
    droppedEarly.closeMidBody = true;
    Reply unknownLength { 200, png, "image/png" };
    // A chunked reply does not state its length in advance, so the client cannot compare the bytes
    // received with an announced total. It is still a whole picture and must be stored.
    unknownLength.chunked = true;

    // "stored" decides three things at once in the checks below: whether the file exists, whether
    // a broadcast was sent, and whether the bytes are compared with the reply.
    struct Case { const char* name; Reply reply; bool stored; const char* logged; };
    // The refusals have different causes. "wrongType" and "typeWithCharset" carry a good picture
    // under a type that is not accepted, "missing" has an error status, the two dropped ones end
    // early, and "notAPicture" has the right type but content that is no picture.
    const Case cases[] = {
        { "wrongType",       { 200, png, "text/html" },                  false, "Download image failed. ID wrongType . Type wrong. Type = text/html" },
        { "typeWithCharset", { 200, png, "image/jpeg; charset=utf-8" },  false, "Download image failed. ID typeWithCharset . Type wrong." },
        { "missing",         { 404, "{}", "application/json" },          false, "Download image failed. ID missing . Error code: 404. " },
        { "dropped",         dropped,                                     false, "Download image failed. ID dropped . " },
        { "droppedEarly",    droppedEarly,                                false, "Download image failed. ID droppedEarly . " },
        { "notAPicture",     { 200, "just some text", "image/png" },      false, "Downloaded image notAPicture not stored" },
        { "unknownLength",   unknownLength,                               true,  "Finished Download for image unknownLength" },
        { "gif",             { 200, tinyGif, "image/gif" },               true,  "Finished Download for image gif" },
    };
    for (const auto& c : cases)
        server.Script (std::string ("/api/images/") + c.name, c.reply);
    // Requested after all the cases, so its arrival shows that no failure stopped the queue.
    server.Script ("/api/images/last", { 200, png, "image/png" });

    auto& online = MakeClient();
    // A damaged file of an earlier download must go too.
    const auto folder = online.GetCatalog().imagesFolder;
    folder.createDirectory();
    // Placed under the name the failing download would use, so the check for a missing file also
    // proves that the old one was removed.
    folder.getChildFile ("notAPicture.png").replaceWithText ("old damaged file");

    for (const auto& c : cases)
        online.RequestImage (c.name);
    online.RequestImage ("last");
    // The queue is worked in order, so once "last" has arrived the outcome of each case before it
    // is settled. On failure the whole log is printed.
    ASSERT_TRUE (Arrives (messages, "downloaded_image_last")) << log.Lines().joinIntoString ("\n");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The name ends in .png whatever the type, also for the GIF, whose bytes are kept
        // unchanged.
        const auto file = folder.getChildFile (juce::String (c.name) + ".png");
        EXPECT_EQ (file.existsAsFile(), c.stored);
        EXPECT_EQ (messages.messages.contains (PSInternet::DownloadedImagePrefix + c.name), c.stored);
        EXPECT_TRUE (LogHas (c.logged));
        if (c.stored)
        {
            EXPECT_EQ (FileText (file), c.reply.body);
        }
    }

    // The GIF is shown from the cache, not asked for again.
    juce::Image gif;
    EXPECT_TRUE (online.GetCatalog().GetImage ("gif", gif, false));
    EXPECT_EQ (gif.getWidth(), 1);
    EXPECT_EQ (server.RequestsTo ("/api/images/gif").size(), 1u);
    // The three are "unknownLength", "gif" and "last". A partial file left under any other name
    // would raise the count.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 3);
}

TEST_F (Downloads, IdsThatCannotBeFileNamesAreNeverRequested)
{
    auto& online = MakeClient();
    juce::Image image;
    // A step up the folder tree, an absolute path, a space and an empty id: as a file name the
    // first two would lead out of the cache folder.
    for (const auto* id : { "../escape", "/etc/passwd", "a b", "" })
    {
        online.RequestImage (id);
        online.RequestSound (id);
        EXPECT_FALSE (online.GetCatalog().GetImage (id, image, true)) << id;
    }
    // Made of plain letters, so only its length of 65 can be the reason for refusing it.
    online.RequestImage (juce::String::repeatedString ("x", 65));
    // The condition is never true, so this is a plain wait of 200 ms in which a wrongly sent
    // request would reach the server.
    WaitUntil ([] { return false; }, 200);
    EXPECT_TRUE (server.Requests().empty());
    EXPECT_FALSE (online.IsDownloading());
}

TEST_F (Downloads, ASoundIsStoredAsItCameAndFound)
{
    // The length is given because a zero byte follows "OggS" and would otherwise end the string
    // there.
    const std::string ogg ("OggS\0\x02 a few bytes of sound", 26);
    // The 300 ms delay keeps "s1" in progress while "s2" is checked in the queue.
    server.Script ("/api/sounds/s1", { 200, ogg, "audio/ogg", 300 });
    server.Script ("/api/sounds/s2", { 200, ogg, "audio/MPEG" });
    auto& online = MakeClient();

    online.RequestSound ("s1");
    online.RequestSound ("s2");
    EXPECT_EQ (online.GetSoundQueue(), juce::StringArray ("s2"));
    // Sounds waiting or being read do not hold up quitting.
    EXPECT_FALSE (online.IsDownloading());

    ASSERT_TRUE (Arrives (messages, "downloaded_sound_s1"));
    const auto file = online.GetCatalog().GetSoundFile ("s1");
    // The file is named .mp3 even though the reply was audio/ogg; the content is not converted.
    EXPECT_EQ (file, online.GetCatalog().soundsFolder.getChildFile ("s1.mp3"));
    EXPECT_EQ (FileText (file), ogg);
    EXPECT_TRUE (messages.messages.contains (PSInternet::DownloadingSoundMessage));

    // The refusal of "s2" is looked for in the log, and waited for because it comes after "s1" has
    // been announced.
    ASSERT_TRUE (WaitUntil ([&] { return LogHas ("Download Sound failed. ID s2 . Type wrong. Type = audio/MPEG"); }));
    EXPECT_TRUE (LogHas ("Get Sound Status Code = 200"));
    EXPECT_FALSE (online.GetCatalog().GetSoundFile ("s2").exists());
}

TEST_F (Downloads, ACutOffSoundLeavesNoFileAndTheNextOneStillComes)
{
    std::string ogg ("OggS\0\x02", 6);
    // Keeps the six opening bytes and fills up with "x" to 50000, so the cut falls inside a long
    // body.
    ogg.resize (50000, 'x');
    Reply cut { 200, ogg, "audio/ogg" };
    cut.closeMidBody = true;
    server.Script ("/api/sounds/cut", cut);
    server.Script ("/api/sounds/whole", { 200, ogg, "audio/ogg" });
    auto& online = MakeClient();

    online.RequestSound ("cut");
    online.RequestSound ("whole");
    // "whole" waits behind "cut", so its arrival proves both that the cut one is finished and that
    // the queue went on.
    ASSERT_TRUE (Arrives (messages, "downloaded_sound_whole")) << log.Lines().joinIntoString ("\n");
    EXPECT_EQ (FileText (online.GetCatalog().GetSoundFile ("whole")), ogg);
    EXPECT_TRUE (LogHas ("Download sound failed. ID cut . "));
    EXPECT_FALSE (messages.messages.contains ("downloaded_sound_cut"));
    EXPECT_FALSE (online.GetCatalog().GetSoundFile ("cut").exists());
    // Only whole.mp3 may be there, which also rules out a partial file under another name.
    EXPECT_EQ (online.GetCatalog().soundsFolder.findChildFiles (juce::File::findFiles, false).size(), 1);
}

// Builds up the states one at a time and checks IsDownloading after each: a catalogue request,
// sounds, one picture in progress, and finally a picture in the queue, the only one that counts.
TEST_F (Downloads, OnlyPicturesWaitingForTheirTurnCountAsDownloading)
{
    // Each reply takes longer than the test: the requests stay where they are.
    const auto png = DownloadBytesOf (ResourceFixtures::PngBytes (juce::Colours::red));
    server.Script ("/api/products", { 200, OnlineJson::Page (1, 1, { "30" }), "application/json", 60000 });
    server.Script ("/api/images/first", { 200, png, "image/png", 60000 });
    server.Script ("/api/images/second", { 200, png, "image/png" });
    auto& online = MakeClient();

    // The worker waits on the catalogue's answer, so what follows is only asked for.
    online.RequestCatalog (nullptr, {});
    // Once the server has seen this request the worker is held by it, so the later requests cannot
    // move on between the checks.
    ASSERT_TRUE (WaitUntil ([&] { return ! server.RequestsTo ("/api/products").empty(); }));
    EXPECT_FALSE (online.IsDownloading()) << "a catalogue request";

    online.RequestSound ("s1");
    online.RequestSound ("s2");
    // "s1" is taken as the current sound as soon as it is requested, even with the worker busy, so
    // only "s2" is waiting.
    EXPECT_EQ (online.GetSoundQueue(), juce::StringArray ("s2"));
    EXPECT_FALSE (online.IsDownloading()) << "sounds in progress and waiting";

    online.RequestImage ("first");
    // The same holds for pictures: "first" is in progress and leaves the queue empty, which is why
    // it does not count as downloading.
    EXPECT_TRUE (online.GetImageQueue().isEmpty());
    EXPECT_FALSE (online.IsDownloading()) << "the last picture in progress";

    online.RequestImage ("second");
    EXPECT_EQ (online.GetImageQueue(), juce::StringArray ("second"));
    EXPECT_TRUE (online.IsDownloading()) << "a picture waiting for its turn";
}
