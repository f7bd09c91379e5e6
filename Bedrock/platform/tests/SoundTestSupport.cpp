/*
 * Gives sound tests a temporary folder of generated tones and one shared loopback sound manager.
 * The folder is made on first use and kept until the program ends, while SetUp and TearDown move
 * the working folder there and back around each test. Since the manager outlives a test, TearDown
 * also puts volume, mute and slot names back.
 */
#include "SoundTestSupport.h"

#include "tests/LoopbackSound.h"
#include "tests/OggFixtures.h"

#include <unistd.h>

const char* const TONE = "Tone";
const char* const HUM = "Hum";
const char* const CHIME = "Chime";
const char* const BEEP = "Beep";

namespace
{

std::filesystem::path MakeFolder()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orrelune-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "assets" / "sub");
    const bool written = WriteToneOgg((folder / "assets" / "Tone.ogg").string(), {1.0f, 440.0f})
                         && WriteToneOgg((folder / "assets" / "Hum.ogg").string(), {1.0f, 220.0f})
                         && WriteToneOgg((folder / "assets" / "Chime.ogg").string(), {1.0f, 660.0f})
                         && WriteToneOgg((folder / "assets" / "sub" / "Beep.ogg").string(), {0.1f, 880.0f});
    // A non-fatal failure, as the fatal assertions cannot be used in a function that returns a
    // value.
    if (!written)
    {
        ADD_FAILURE() << "cannot write the sound fixtures in " << folder;
    }
    return folder;
}

// One folder per test program, removed when the program ends.
struct FolderKeeper
{
    std::filesystem::path folder = MakeFolder();
    ~FolderKeeper()
    {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}

std::filesystem::path SoundTest::Folder()
{
    static FolderKeeper keeper;
    return keeper.folder;
}

SoundManager& SoundTest::Sounds()
{
    return LoopbackSoundManager();
}

void SoundTest::SetUp()
{
    // Saved before the first assertion, because TearDown runs even when SetUp fails and needs a
    // folder to return to. The null check on the master group there has the same reason.
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(Folder());
    SoundManager& sounds = Sounds();
    ASSERT_NE(sounds.system, nullptr);
    ASSERT_TRUE(sounds.system->IsLoopback());
    ASSERT_NE(sounds.masterGroup, nullptr);
}

void SoundTest::TearDown()
{
    SoundManager& sounds = Sounds();
    sounds.StopAllAudio();
    sounds.SetVolume(1.0f);
    if (sounds.masterGroup != nullptr)
    {
        sounds.masterGroup->SetVolume(1.0f);
        sounds.masterGroup->SetMute(false);
    }
    // The manual clock moves only by rendering, so Update runs at a later time than the stop.
    RenderRms(1024);
    sounds.Update();
    for (SoundSlot& slot : sounds.slots)
    {
        slot.name.clear();
    }
    std::filesystem::current_path(previousFolder);
}

float SoundTest::RenderRms(const int frames)
{
    return RenderLoopback(frames);
}

int SoundTest::BusySlots()
{
    int busy = 0;
    for (const SoundSlot& slot : Sounds().slots)
    {
        busy += slot.channel.IsNull() ? 0 : 1;
    }
    return busy;
}
