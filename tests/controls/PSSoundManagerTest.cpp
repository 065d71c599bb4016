// The instance's sound manager: its playing list and the cache file it reads when made and
// writes when it goes.
#include "controls/PSSound.h"
#include "controls/PSSoundManager.h"
#include "controls/ThumbnailCacheFile.h"
#include "support/SoundFiles.h"
#include "support/TestControls.h"

namespace
{
    // The cache is counted through its own stream format: JUCE writes a marker integer and then
    // the number of thumbnails. The input stream doesn't copy the data, so out has to outlive it.
    int SoundManagerCacheCount (juce::AudioThumbnailCache& cache)
    {
        juce::MemoryOutputStream out;
        cache.writeToStream (out);
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        in.readInt();
        return in.readInt();
    }
}

TEST (PSSoundManager, TheCacheFileIsReadWhenMadeWrittenWhenGoneAndCleared)
{
    const auto file = PSSoundManager::GetThumbnailCacheFile();
    // An earlier run may have left the file behind; without this the first instance could start
    // with old thumbnails.
    file.deleteFile();
    {
        // One thumbnail in the cache of a first instance.
        PSCore first (nullptr);
        // Declared after the instance, the thumbnail is destroyed before the cache and format
        // manager it refers to. The file is written when the instance goes at the end of this
        // block.
        juce::AudioThumbnail thumbnail (64, first.SoundManager->GetFormatManager(), first.SoundManager->GetThumbnailCache());
        const auto ramp = SoundFiles::Ramp (1, 640);
        thumbnail.reset (1, 48000.0, 640);
        thumbnail.addBlock (0, ramp, 0, 640);
        first.SoundManager->GetThumbnailCache().storeThumb (thumbnail, 77);
    }
    ASSERT_TRUE (file.existsAsFile());
    const auto sizeOfOne = file.getSize();

    {
        PSCore second (nullptr);
        EXPECT_EQ (SoundManagerCacheCount (second.SoundManager->GetThumbnailCache()), 1);
    }
    // An unchanged size shows that reading and going again neither lost nor doubled the entry.
    EXPECT_EQ (file.getSize(), sizeOfOne);

    PSCore third (nullptr);
    // Clearing removes both copies, the file and the thumbnails in memory.
    third.SoundManager->ClearThumbnailCache();
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (SoundManagerCacheCount (third.SoundManager->GetThumbnailCache()), 0);
}

class PSSoundManagerList : public ControlFixture {};

TEST_F (PSSoundManagerList, ASoundIsListedOnceAndLeavesOnce)
{
    auto& manager = *core.SoundManager;
    const int handle = Host().CreateSound (nullptr);
    auto* sound = dynamic_cast<PSSound*> (Panel().FindComponentByHandle (handle).get());
    ASSERT_NE (sound, nullptr);

    manager.AddPlaying (*sound);
    manager.AddPlaying (*sound);
    EXPECT_TRUE (manager.IsPlaying (*sound));
    // Two additions need only one removal: the list keeps no count per sound.
    EXPECT_TRUE (manager.RemovePlaying (*sound));
    EXPECT_FALSE (manager.IsPlaying (*sound));
    EXPECT_FALSE (manager.RemovePlaying (*sound));
}
