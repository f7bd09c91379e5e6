/*
 * Plays test tones through the SoundManager and judges it both by its slot table and by the
 * loudness of the rendered output. RenderRms moves the sound forward by the given length and
 * returns the level of that stretch, so the order and length of its calls are the clock of each
 * test. A slot is in use while its channel is not null; Update frees the slots whose sound has
 * ended and also makes the sounds that LoadAudio has found. The manager and the pause menu are
 * single shared instances, so several tests put back what they changed. The last tests read the
 * manager's call log instead of the output.
 */
#include "tests/OggFixtures.h"
#include "SoundTestSupport.h"

#include "runtime/PauseMenuSystem.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace
{

// Lets a new channel's gain settle before it is measured.
constexpr int SETTLE = 1024;
// Length of a normal level reading. The fade test also takes half of it to centre a reading on a
// moment.
constexpr int MEASURE = 4800;

// Starts from -1, which no test sets as a playing volume, so a name that is not playing can be
// told from one at volume 0.
float Volume(const std::string& name)
{
    float volume = -1.0f;
    SoundManager::GetInstance().GetVolume(name, &volume);
    return volume;
}

}

TEST_F(SoundTest, AssetsAreFoundByStemInSubfolders)
{
    SoundManager& sounds = Sounds();
    ASSERT_EQ(sounds.paths.count(BEEP), 1u);
    // The key is the file name without folder or extension. The doubled slashes belong to the
    // stored text, and the comparison is by string, so another spelling of the same path would not
    // match.
    EXPECT_EQ(sounds.paths[BEEP], ".//assets//sub/Beep.ogg");
    EXPECT_EQ(sounds.paths[TONE], ".//assets//Tone.ogg");
    for (const char* name : {TONE, HUM, CHIME, BEEP})
    {
        ASSERT_EQ(sounds.sounds.count(name), 1u) << name;
        EXPECT_NE(sounds.sounds[name], nullptr) << name;
    }
}

TEST_F(SoundTest, ToneIsAudibleAndStopsWithStopAudio)
{
    SoundManager& sounds = Sounds();
    // Silence is measured first, so the level found later must come from the tone.
    EXPECT_LT(RenderRms(MEASURE), SILENT);
    // A volume of 0 does not mean silent here; it asks for the master volume.
    sounds.PlayAudio(TONE, true, 0.0f);
    EXPECT_EQ(sounds.slots[0].name, TONE);
    RenderRms(SETTLE);
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);

    sounds.StopAudio(TONE);
    EXPECT_TRUE(sounds.slots[0].channel.IsNull());
    EXPECT_EQ(sounds.slots[0].name, TONE);    // a freed slot keeps its name
    RenderRms(SETTLE);
    EXPECT_LT(RenderRms(MEASURE), SILENT);
}

TEST_F(SoundTest, PauseAllSilencesAndResumes)
{
    SoundManager& sounds = Sounds();
    sounds.PlayAudio(TONE, true, 0.0f);
    sounds.PlayAudio(HUM, true, 0.0f);
    RenderRms(SETTLE);
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);

    sounds.SetPauseAllAudio(true);
    RenderRms(SETTLE);
    EXPECT_LT(RenderRms(MEASURE), SILENT);
    EXPECT_EQ(BusySlots(), 2);
    // Update frees slots whose sound has ended, and a paused sound must not be taken for one of
    // them.
    sounds.Update();
    EXPECT_EQ(BusySlots(), 2) << "a paused sound keeps its slot";

    sounds.PauseToggleAllAudio();
    RenderRms(SETTLE);
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);

    // Pausing slot by slot must silence the output just as the call for all sounds did.
    sounds.Pause(0);
    sounds.Pause(1);
    RenderRms(SETTLE);
    EXPECT_LT(RenderRms(MEASURE), SILENT);
}

TEST_F(SoundTest, PauseGameHoldsEverySoundAndUnpauseResumesThem)
{
    SoundManager&    sounds = Sounds();
    PauseMenuSystem& menu = PauseMenuSystem::GetInstance();
    sounds.PlayAudio(TONE, true, 0.0f);
    sounds.PlayAudio(HUM, true, 0.0f);
    sounds.PlayAudio(CHIME, false, 0.0f);
    RenderRms(SETTLE);
    ASSERT_GT(RenderRms(MEASURE), AUDIBLE);

    menu.PauseGame();
    RenderRms(SETTLE);
    // Two seconds is longer than the single play lasts. Had it gone on silently during the pause,
    // the Update below would find it ended and free its slot.
    EXPECT_LT(RenderRms(RATE * 2), SILENT);
    sounds.Update();
    EXPECT_EQ(BusySlots(), 3) << "even the single play waits where it stopped";

    menu.UnpauseGame();
    RenderRms(SETTLE);
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);
    // Together with the stretches rendered before the pause this is more than the sound's one
    // second, so the single play is over and only the two loops remain.
    RenderRms(RATE);
    sounds.Update();
    EXPECT_EQ(BusySlots(), 2) << "the single play ends after the rest of its second";

    menu.PauseGame();
    // Reset during a pause has to resume the sounds as well as clear the paused flag.
    menu.Reset();
    RenderRms(SETTLE);
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);
    EXPECT_FALSE(menu.IsGamePaused());
}

TEST_F(SoundTest, PlayVolumeFallsBackToTheMasterVolume)
{
    struct Case
    {
        float master;
        float requested;
        float expected;
    };
    // A request of 0 or less takes the master volume. A positive one is used as it is and not
    // multiplied by the master: master 0.8 with request 0.3 gives 0.3, not 0.24.
    const Case cases[] = {{1.0f, 0.0f, 1.0f}, {1.0f, 0.5f, 0.5f}, {0.8f, -1.0f, 0.8f}, {0.8f, 0.3f, 0.3f}};
    SoundManager& sounds = Sounds();
    for (const Case& c : cases)
    {
        sounds.SetVolume(c.master);
        sounds.PlayAudio(TONE, true, c.requested);
        EXPECT_FLOAT_EQ(Volume(TONE), c.expected) << c.master << " " << c.requested;
        // Frees the slot so that the next case reads the volume of its own play.
        sounds.StopAllAudio();
    }
}

TEST_F(SoundTest, HalfVolumeHalvesTheSignal)
{
    SoundManager& sounds = Sounds();
    sounds.PlayAudio(TONE, true, 1.0f);
    RenderRms(SETTLE);
    const float full = RenderRms(MEASURE);
    sounds.SetVolume(TONE, 0.5f);
    RenderRms(SETTLE);
    // The level is proportional to the gain, so the ratio shows the halving whatever the loudness
    // of the tone itself.
    EXPECT_NEAR(RenderRms(MEASURE) / full, 0.5f, 0.02f);
}

TEST_F(SoundTest, OneNamePlayedTwiceTakesTwoSlots)
{
    SoundManager& sounds = Sounds();
    sounds.PlayAudio(TONE, true, 0.0f);
    sounds.PlayAudio(HUM, true, 0.0f);
    sounds.PlayAudio(TONE, true, 0.0f);
    EXPECT_EQ(sounds.slots[2].name, TONE);
    EXPECT_NE(sounds.slots[0].channel, sounds.slots[2].channel);

    // A call by name reaches each slot that plays the name, here 0 and 2, and leaves the other
    // sound at its volume. StopAudio by name below works the same way.
    sounds.SetVolume(TONE, 0.25f);
    float first = 0.0f;
    float second = 0.0f;
    sounds.slots[0].channel.GetVolume(&first);
    sounds.slots[2].channel.GetVolume(&second);
    EXPECT_FLOAT_EQ(first, 0.25f);
    EXPECT_FLOAT_EQ(second, 0.25f);
    EXPECT_FLOAT_EQ(Volume(HUM), 1.0f);

    sounds.StopAudio(TONE);
    EXPECT_TRUE(sounds.slots[0].channel.IsNull());
    EXPECT_TRUE(sounds.slots[2].channel.IsNull());
    EXPECT_FALSE(sounds.slots[1].channel.IsNull());

    // A freed slot is the first free one again.
    sounds.PlayAudio(CHIME, true, 0.0f);
    EXPECT_EQ(sounds.slots[0].name, CHIME);
}

TEST_F(SoundTest, EachPlaySetsTheLoopModeItAsksFor)
{
    SoundManager& sounds = Sounds();
    sounds.PlayAudio(BEEP, true, 0.0f);
    // Both plays share one sound object, whose mode shows what the last play asked for. The
    // channel that is already looping must keep its loop all the same.
    sounds.PlayAudio(BEEP, false, 0.0f);
    unsigned mode = 0;
    sounds.sounds[BEEP]->GetMode(&mode);
    EXPECT_NE(mode & audio::ModeLoopOff, 0u);

    RenderRms(RATE / 2);    // five times the sound's length
    sounds.Update();
    EXPECT_FALSE(sounds.slots[0].channel.IsNull()) << "the looping play goes on";
    EXPECT_TRUE(sounds.slots[1].channel.IsNull()) << "the single play has ended and freed its slot";
}

TEST_F(SoundTest, TheSixtyFifthSoundDoesNotPlay)
{
    SoundManager& sounds = Sounds();
    for (int i = 0; i < SoundManager::SLOT_COUNT; ++i)
    {
        sounds.PlayAudio(i % 2 == 0 ? TONE : HUM, true, 0.0f);
    }
    EXPECT_EQ(BusySlots(), SoundManager::SLOT_COUNT);
    // A slot in use is not proof of sound, so each channel is asked whether it really plays.
    for (const SoundSlot& slot : sounds.slots)
    {
        bool playing = false;
        EXPECT_EQ(slot.channel.IsPlaying(&playing), audio::Result::Ok);
        EXPECT_TRUE(playing);
    }

    sounds.PlayAudio(CHIME, true, 0.0f);
    EXPECT_EQ(BusySlots(), SoundManager::SLOT_COUNT);
    // A refused play must not leave its name behind in a slot.
    for (const SoundSlot& slot : sounds.slots)
    {
        EXPECT_NE(slot.name, CHIME);
    }

    // Once one slot is free, the next play takes it.
    sounds.StopAudio(10);
    sounds.PlayAudio(CHIME, true, 0.0f);
    EXPECT_EQ(sounds.slots[10].name, CHIME);
    EXPECT_FALSE(sounds.slots[10].channel.IsNull());
}

TEST_F(SoundTest, FadeOutAllReachesSilenceAndFreesTheSlots)
{
    SoundManager& sounds = Sounds();
    sounds.PlayAudio(TONE, true, 0.0f);
    sounds.PlayAudio(HUM, true, 0.0f);
    sounds.PlayAudio(CHIME, true, 0.0f);
    RenderRms(SETTLE);
    const float full = RenderRms(MEASURE);
    ASSERT_GT(full, AUDIBLE);

    sounds.FadeOutAllAudio(2.0f);
    // This stops half a reading short of one second, so the next reading straddles the middle of
    // the two-second fade, where the gain averages one half.
    RenderRms(RATE - MEASURE / 2);
    const float halfway = RenderRms(MEASURE);    // centred on one second
    EXPECT_NEAR(halfway / full, 0.5f, 0.05f);
    // A sound that is still fading has not ended, so Update keeps its slot.
    sounds.Update();
    EXPECT_EQ(BusySlots(), 3);

    // Half a reading past one second has been rendered by now. This brings the position to SETTLE
    // short of the two seconds, and the next reading covers the very end of the fade.
    RenderRms(RATE - MEASURE / 2 - SETTLE);
    const float nearEnd = RenderRms(SETTLE);
    EXPECT_LT(nearEnd / full, 0.05f);
    RenderRms(SETTLE);
    EXPECT_LT(RenderRms(MEASURE), SILENT);
    sounds.Update();
    EXPECT_EQ(BusySlots(), 0);
}

TEST_F(SoundTest, FadeOutByNameLeavesOtherSounds)
{
    SoundManager& sounds = Sounds();
    sounds.PlayAudio(TONE, true, 0.0f);
    sounds.PlayAudio(HUM, true, 0.0f);
    sounds.FadeOutAudio(TONE, 0.5f);
    // Rendering twice the fade's length makes sure that it is over; the slot itself is freed by
    // the Update that follows.
    RenderRms(RATE);
    sounds.Update();
    EXPECT_TRUE(sounds.slots[0].channel.IsNull());
    EXPECT_FALSE(sounds.slots[1].channel.IsNull());
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);
}

TEST_F(SoundTest, FadeInStartsASilentSoundThatRises)
{
    SoundManager& sounds = Sounds();
    // The search for a playing sound has to look at the channel as well as the name. Going by the
    // name alone it would fade this empty slot and start nothing.
    sounds.slots[5].name = TONE;    // left by an earlier play; the slot is free
    sounds.FadeInAudio(TONE, 0.5f);
    ASSERT_FALSE(sounds.slots[0].channel.IsNull());
    EXPECT_EQ(sounds.slots[0].name, TONE);
    // A short reading right at the start, while the half-second rise has barely begun. A longer
    // one would take in more of the louder part.
    const float start = RenderRms(480);
    RenderRms(RATE / 2);
    const float risen = RenderRms(MEASURE);
    EXPECT_LT(start, risen * 0.1f);
    EXPECT_GT(risen, AUDIBLE);
}

TEST_F(SoundTest, FadeInOnAPlayingNameFadesItsLastSlot)
{
    SoundManager& sounds = Sounds();
    sounds.PlayAudio(TONE, true, 0.0f);
    sounds.PlayAudio(TONE, true, 0.0f);
    // Slot 0 is muted, so the output is that of slot 1. If the fade went to slot 0 instead, the
    // level would stay high and the quiet reading below would fail.
    sounds.MuteToggle(0);
    RenderRms(SETTLE);
    ASSERT_GT(RenderRms(MEASURE), AUDIBLE);

    // Only slot 1 can be heard; the rise starts it from silence.
    sounds.FadeInAudio(TONE, 1.0f);
    EXPECT_EQ(BusySlots(), 2) << "a playing name is faded, not played again";
    // The change of gain gets a moment to settle. The reading after it still lies at the very
    // beginning of the one-second rise.
    RenderRms(240);
    EXPECT_LT(RenderRms(240), AUDIBLE * 0.2f);
    RenderRms(RATE);
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);
}

TEST_F(SoundTest, MuteSilencesWithoutFreeingSlots)
{
    SoundManager& sounds = Sounds();
    sounds.PlayAudio(TONE, true, 0.0f);
    sounds.PlayAudio(HUM, true, 0.0f);
    RenderRms(SETTLE);
    ASSERT_GT(RenderRms(MEASURE), AUDIBLE);

    sounds.MuteToggle();
    RenderRms(SETTLE);
    EXPECT_LT(RenderRms(MEASURE), SILENT);
    // Muted sounds go on playing unheard, so Update must not free their slots.
    sounds.Update();
    EXPECT_EQ(BusySlots(), 2);

    // Both slots are muted at this point, so toggling one makes it heard. The second toggle
    // further down mutes it again, which puts both slots in the same state before the call that
    // flips them all.
    sounds.MuteToggle(0);
    RenderRms(SETTLE);
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);
    sounds.MuteToggle(0);

    sounds.MuteToggle();
    // The channels have just been unmuted, so the silence measured here can only come from the
    // group. Clearing the group's mute brings the sound back without touching the channels.
    sounds.masterGroup->SetMute(true);
    RenderRms(SETTLE);
    EXPECT_LT(RenderRms(MEASURE), SILENT) << "the master group mutes every channel";
    sounds.masterGroup->SetMute(false);
    RenderRms(SETTLE);
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);
}

TEST_F(SoundTest, SlotCallsOutsideTheTableDoNothing)
{
    SoundManager& sounds = Sounds();
    sounds.PlayAudio(TONE, true, 0.0f);
    audio::Vector origin;
    // Valid slots are 0 to 63, so 64 is the first one past the end.
    for (const int slot : {-1, 64, 1000})
    {
        sounds.PlayAudio(slot, HUM, false, &origin, &origin);
        sounds.MuteToggle(slot);
        sounds.Pause(slot);
        sounds.StopAudio(slot);
    }
    // The tone in slot 0 must be untouched: no call may hit a valid slot by mistake.
    EXPECT_EQ(BusySlots(), 1);
    RenderRms(SETTLE);
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);
}

TEST_F(SoundTest, CallsOnFreeSlotsAndUnknownNamesDoNothing)
{
    // Nothing is playing, so the calls by slot and the calls for all slots meet only null
    // channels, and the calls by name find no match.
    SoundManager& sounds = Sounds();
    sounds.PlayAudio("Nowhere", true, 0.0f);
    sounds.FadeInAudio("Nowhere", 1.0f);
    sounds.FadeOutAudio("Nowhere", 1.0f);
    sounds.SetVolume("Nowhere", 0.5f);
    sounds.StopAudio("Nowhere");
    EXPECT_FLOAT_EQ(Volume("Nowhere"), -1.0f) << "the output is left as it was";
    sounds.MuteToggle(3);
    sounds.Pause(3);
    sounds.StopAudio(3);
    sounds.FadeOutAllAudio(1.0f);
    sounds.MuteToggle();
    sounds.PauseToggleAllAudio();
    EXPECT_EQ(BusySlots(), 0);
    EXPECT_LT(RenderRms(MEASURE), SILENT);
}

TEST_F(SoundTest, PlayIntoAnOccupiedSlotLeavesTheOldChannelUntracked)
{
    SoundManager& sounds = Sounds();
    audio::Vector origin;
    sounds.PlayAudio(0, TONE, true, &origin, &origin);
    // The handle is copied before the second play overwrites it in the slot, since the table
    // offers no other way back to the first sound.
    const audio::Channel first = sounds.slots[0].channel;
    sounds.PlayAudio(0, HUM, true, &origin, &origin);
    EXPECT_NE(sounds.slots[0].channel, first);
    EXPECT_EQ(sounds.slots[0].name, TONE) << "the slot keeps the first name";

    // This stops the second sound only. The first goes on looping, which is why it can still be
    // heard below.
    sounds.StopAudio(0);
    bool playing = false;
    EXPECT_EQ(first.IsPlaying(&playing), audio::Result::Ok);
    EXPECT_TRUE(playing);
    RenderRms(SETTLE);
    EXPECT_GT(RenderRms(MEASURE), AUDIBLE);
    // Stopped through the kept handle, because no slot refers to this sound any more and it would
    // play on.
    audio::Channel(first).Stop();
}

TEST_F(SoundTest, ThreeDimensionalPlayIsQuieterFarAway)
{
    SoundManager& sounds = Sounds();
    audio::Vector near{0.0f, 0.0f, 0.0f};
    audio::Vector far{0.0f, 0.0f, 100.0f};
    audio::Vector still;
    sounds.PlayAudio(0, TONE, true, &near, &still);
    RenderRms(SETTLE);
    const float close = RenderRms(MEASURE);
    // Only the position of the running channel changes, so the drop in level comes from distance
    // and not from a new play.
    sounds.slots[0].channel.Set3DAttributes(&far, nullptr, &far);
    RenderRms(SETTLE);
    EXPECT_LT(RenderRms(MEASURE), close * 0.5f);
}

TEST_F(SoundTest, UnreadableFilesGiveOneMessageEachAndPlayNothing)
{
    SoundManager& sounds = Sounds();
    const std::filesystem::path garbage = Folder() / "assets" / "Garbage.ogg";
    const std::filesystem::path vanished = Folder() / "assets" / "Vanished.ogg";
    // Finishes any waiting work first, so that messages from it do not end up in the captured
    // text.
    sounds.Update();
    std::ofstream(garbage) << "not a sound";
    ASSERT_TRUE(WriteToneOgg(vanished.string(), {0.1f}));
    sounds.LoadAudio();
    // The file was valid when LoadAudio noted its path and is gone before Update makes the sound.
    // That gives the case of a missing file, beside the other one that cannot be decoded.
    std::filesystem::remove(vanished);

    testing::internal::CaptureStderr();
    sounds.Update();
    // The second Update must not try the failed files again, so exactly two lines are expected.
    sounds.Update();
    const std::string messages = testing::internal::GetCapturedStderr();
    std::filesystem::remove(garbage);

    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 2) << messages;
    EXPECT_NE(messages.find(".//assets//Garbage.ogg :: not an Ogg Vorbis file\n"), std::string::npos) << messages;
    EXPECT_NE(messages.find(".//assets//Vanished.ogg :: file not found\n"), std::string::npos) << messages;
    // A failed sound stays in the map as a null entry, which PlayAudio has to handle as well as a
    // name it does not know.
    EXPECT_EQ(sounds.sounds.at("Garbage"), nullptr);

    sounds.PlayAudio("Garbage", false, 0.0f);
    sounds.PlayAudio("Vanished", false, 0.0f);
    EXPECT_EQ(BusySlots(), 0);
    for (const SoundSlot& slot : sounds.slots)
    {
        EXPECT_NE(slot.name, "Garbage");
    }
}

TEST_F(SoundTest, AFileAddedLaterPlaysOnlyAfterLoadAudio)
{
    SoundManager& sounds = Sounds();
    const std::filesystem::path added = Folder() / "assets" / "sub" / "Added.ogg";
    ASSERT_TRUE(WriteToneOgg(added.string(), {0.5f}));
    // Update does not search the folders itself, so the new file stays unknown until LoadAudio
    // runs.
    sounds.Update();
    sounds.PlayAudio("Added", true, 0.0f);
    EXPECT_EQ(BusySlots(), 0);

    sounds.LoadAudio();
    sounds.PlayAudio("Added", true, 0.0f);
    EXPECT_EQ(BusySlots(), 0) << "the sound is made by the next update";
    sounds.Update();
    sounds.PlayAudio("Added", true, 0.0f);
    EXPECT_EQ(BusySlots(), 1);
    sounds.StopAllAudio();
    std::filesystem::remove(added);
}

TEST_F(SoundTest, WalkErrorsAreReportedAndTheWalkGoesOn)
{
    // File permissions do not stop root, so the walk would meet no error and there would be
    // nothing to test.
    if (geteuid() == 0)
    {
        GTEST_SKIP() << "an unreadable folder is readable for root";
    }
    SoundManager& sounds = Sounds();
    const std::filesystem::path locked = Folder() / "assets" / "locked";
    std::filesystem::create_directories(locked);
    ASSERT_TRUE(WriteToneOgg((Folder() / "assets" / "zLater.ogg").string(), {0.1f}));
    std::filesystem::permissions(locked, std::filesystem::perms::none);

    testing::internal::CaptureStderr();
    sounds.LoadAudio();
    const std::string messages = testing::internal::GetCapturedStderr();
    // Makes the newly found sound while its file still exists; it is removed a few lines below.
    sounds.Update();
    // The permissions come back first, since the folder cannot be opened for removal without them.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(locked);
    std::filesystem::remove(Folder() / "assets" / "zLater.ogg");

    EXPECT_NE(messages.find("Error While Accessing : .//assets//locked :: "), std::string::npos) << messages;
    // This file lies beside the locked folder and must be listed in spite of the error.
    EXPECT_EQ(sounds.paths.count("zLater"), 1u);
}

// The call log keeps what was asked, by name, stamped with the update count,
// and tells a play that sounded from one that did not.
TEST_F(SoundTest, CallLogRecordsEveryCallByNameWithItsFrame)
{
    SoundManager& sounds = Sounds();
    sounds.PlayAudio(TONE, false, 0.5f);
    EXPECT_TRUE(sounds.callLog.empty()) << "nothing is kept while the log is off";

    sounds.logCalls = true;
    // The count runs on from earlier updates, so it is set to 0 to make the next Update frame 1.
    sounds.updateCount = 0;
    sounds.Update();
    sounds.PlayAudio(TONE, true, 0.25f);
    sounds.PlayAudio("NoSuchSound", false, 0.0f);
    sounds.Update();
    sounds.SetVolume(TONE, 0.1f);
    sounds.FadeOutAudio(TONE, 2.0f);
    sounds.StopAudio(TONE);
    sounds.FadeOutAllAudio(3.0f);
    sounds.StopAllAudio();
    // Logging is switched off and the log emptied at the end because the manager outlives this
    // test.
    sounds.logCalls = false;

    struct Expected
    {
        // The value depends on the kind of call: the requested volume for a play or volume change,
        // the length in seconds for a fade, and 0 for a stop. A play that asks for 0 is logged as
        // 0, not as the master volume it would get.
        int             frame;
        SoundCall::Kind kind;
        std::string     name;
        bool            loop;
        float           value;
        bool            sounded;
    };
    const std::vector<Expected> expected = {
        { 1, SoundCall::Play, TONE, true, 0.25f, true },
        { 1, SoundCall::Play, "NoSuchSound", false, 0.0f, false },
        { 2, SoundCall::Volume, TONE, false, 0.1f, false },
        { 2, SoundCall::FadeOut, TONE, false, 2.0f, false },
        { 2, SoundCall::Stop, TONE, false, 0.0f, false },
        { 2, SoundCall::FadeOutAll, "", false, 3.0f, false },
        { 2, SoundCall::StopAll, "", false, 0.0f, false },
    };
    ASSERT_EQ(sounds.callLog.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        const SoundCall& call = sounds.callLog[i];
        EXPECT_EQ(call.frame, expected[i].frame);
        EXPECT_EQ(call.kind, expected[i].kind);
        EXPECT_EQ(call.name, expected[i].name);
        EXPECT_EQ(call.loop, expected[i].loop);
        EXPECT_EQ(call.value, expected[i].value);
        EXPECT_EQ(call.sounded, expected[i].sounded);
    }
    sounds.callLog.clear();
}

// With every slot taken a play is kept as one that did not sound.
TEST_F(SoundTest, CallLogMarksAPlayWithoutAFreeSlotAsSilent)
{
    SoundManager& sounds = Sounds();
    for (int i = 0; i < SoundManager::SLOT_COUNT; ++i)
    {
        // The slots are filled while the log is off, so the refused play is the only entry in it.
        sounds.PlayAudio(HUM, true, 0.0f);
    }
    sounds.logCalls = true;
    sounds.PlayAudio(TONE, false, 0.0f);
    sounds.logCalls = false;
    ASSERT_EQ(sounds.callLog.size(), 1u);
    EXPECT_EQ(sounds.callLog[0].name, TONE);
    EXPECT_FALSE(sounds.callLog[0].sounded);
    sounds.callLog.clear();
}
