/*
 * Tests the audio layer on the loopback device, from decoding files to the level of what is
 * rendered. The fixture writes small tone files once for the suite and makes a new system for each
 * test. Its clock is manual, so Render both lets time pass and measures the output; the tests
 * start channels, change them, render a known number of frames and compare levels or results. Many
 * render 1024 frames unmeasured first, so that a start or change does not colour the measurement.
 */
#include "tests/OggFixtures.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/OggDecoder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace
{

constexpr int RATE = 48000;

struct Levels
{
    float left = 0.0f;
    float right = 0.0f;
    // The root mean square over both sides: 0.3 and 0.4 give the root of (0.09 + 0.16) / 2, about
    // 0.35.
    float Both() const { return std::sqrt((left * left + right * right) / 2.0f); }
};

class AudioLayerTest : public ::testing::Test
{
protected:
    // The files are only read by the tests, so one set serves the whole suite. The fourth value is
    // the channel count, and three.ogg and text.ogg are there to be refused.
    static void SetUpTestSuite()
    {
        folder = std::filesystem::temp_directory_path() / ("orrelune-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(WriteToneOgg(Path("tone.ogg"), {1.0f, 440.0f}));
        ASSERT_TRUE(WriteToneOgg(Path("short.ogg"), {0.1f, 440.0f}));
        ASSERT_TRUE(WriteToneOgg(Path("stereo.ogg"), {0.1f, 440.0f, 0.5f, 2}));
        ASSERT_TRUE(WriteToneOgg(Path("three.ogg"), {0.1f, 440.0f, 0.5f, 3}));
        std::ofstream(Path("text.ogg")) << "plain text, no sound";
    }

    static void TearDownTestSuite()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void SetUp() override
    {
        // Must come before CreateSystem, as it affects only systems created afterwards.
        audio::UseLoopbackOnly(true);
        ASSERT_EQ(audio::CreateSystem(&system), audio::Result::Ok);
        int drivers = 0;
        system->GetNumDrivers(&drivers);
        ASSERT_EQ(drivers, 1);
        // Eight voices; NoFreeVoiceLeavesTheHandleAlone counts on exactly this number.
        ASSERT_EQ(system->Init(8), audio::Result::Ok);
        ASSERT_TRUE(system->IsLoopback());
        // From here on the clock stands still between renders, which keeps the frame counts in the
        // tests exact however slowly they run.
        system->SetManualClock(true);
        system->Set3DSettings(0.1f, 0.1f, 0.1f);
    }

    void TearDown() override
    {
        system->Release();
    }

    static std::string Path(const char* name)
    {
        return (folder / name).string();
    }

    // Returns null after a failed load, with the failure already recorded under the file's name.
    audio::Sound* Load(const char* name, const unsigned mode)
    {
        audio::Sound* sound = nullptr;
        EXPECT_EQ(system->CreateSound(Path(name).c_str(), mode, &sound), audio::Result::Ok) << name;
        return sound;
    }

    audio::Channel Play(audio::Sound* sound, const bool paused = false)
    {
        audio::Channel channel;
        EXPECT_EQ(system->PlaySound(sound, nullptr, paused, &channel), audio::Result::Ok);
        return channel;
    }

    // Renders the given frames and returns the root mean square of each side. The frame count must
    // be above zero, since the sums are divided by it; they are kept in double so that long
    // renders lose no precision.
    Levels Render(const int frames)
    {
        std::vector<float> samples(static_cast<size_t>(frames) * 2);
        system->RenderSamples(samples.data(), frames);
        double left = 0.0;
        double right = 0.0;
        for (int i = 0; i < frames; ++i)
        {
            // Samples are interleaved, so frame 3 has its left sample at index 6 and its right at
            // 7.
            left += static_cast<double>(samples[2 * i]) * samples[2 * i];
            right += static_cast<double>(samples[2 * i + 1]) * samples[2 * i + 1];
        }
        return {static_cast<float>(std::sqrt(left / frames)), static_cast<float>(std::sqrt(right / frames))};
    }

    // Static because the suite's set-up and tear-down, which have no test object, use it too.
    static inline std::filesystem::path folder;
    audio::System*                      system = nullptr;
};

}

TEST_F(AudioLayerTest, DecodingChecksTheFile)
{
    struct Case
    {
        const char*   name;
        audio::Result expected;
        // 0 for a file that fails, since the decoder hands back an empty DecodedAudio then.
        int           channels;
    };
    const Case cases[] = {
        {"tone.ogg", audio::Result::Ok, 1},
        {"stereo.ogg", audio::Result::Ok, 2},
        {"three.ogg", audio::Result::FileUnsupported, 0},
        {"text.ogg", audio::Result::FileNotVorbis, 0},
        {"missing.ogg", audio::Result::FileNotFound, 0},
    };
    for (const Case& c : cases)
    {
        audio::DecodedAudio decoded;
        EXPECT_EQ(audio::DecodeOggFile(Path(c.name), &decoded), c.expected) << c.name;
        EXPECT_EQ(decoded.channels, c.channels) << c.name;
        audio::Sound* sound = nullptr;
        EXPECT_EQ(system->CreateSound(Path(c.name).c_str(), audio::Mode3D, &sound), c.expected) << c.name;
        EXPECT_EQ(sound == nullptr, c.expected != audio::Result::Ok) << c.name;
    }
    unsigned frames = 0;
    Load("short.ogg", audio::Mode2D)->GetLength(&frames);
    // A tenth of a second at 48000 frames a second is 4800 frames.
    EXPECT_EQ(frames, RATE / 10u);

    // Side by side, the results still line up with the files.
    std::vector<std::string> paths;
    // Five rounds of five files make 25 paths, more than the eight threads at most, so threads
    // take several files and may finish them out of order.
    for (int round = 0; round < 5; ++round)
    {
        for (const Case& c : cases)
        {
            paths.push_back(Path(c.name));
        }
    }
    std::vector<audio::Sound*> made;
    std::vector<audio::Result> results;
    system->CreateSounds(paths, audio::Mode3D, &made, &results);
    ASSERT_EQ(made.size(), paths.size());
    ASSERT_EQ(results.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
    {
        // The paths repeat the cases in order, so path 7 belongs to case 2, three.ogg.
        const Case& c = cases[i % std::size(cases)];
        EXPECT_EQ(results[i], c.expected) << c.name;
        // Stays 0 when there is no sound, which matches the count expected of a failed file.
        int channels = 0;
        if (made[i] != nullptr)
        {
            made[i]->GetFormat(&channels, nullptr);
        }
        EXPECT_EQ(channels, c.channels) << c.name;
    }
}

TEST_F(AudioLayerTest, NullAndFinishedChannelsRejectEveryCall)
{
    audio::Channel finished = Play(Load("short.ogg", audio::Mode3D));
    // Twice the sound's 4800 frames, so the first channel ends by itself; the second is ended by
    // Stop. Together with a null handle these are the three ways a channel can be invalid here.
    Render(RATE / 5);
    audio::Channel stopped = Play(Load("tone.ogg", audio::Mode3D));
    ASSERT_EQ(stopped.Stop(), audio::Result::Ok);

    // Starting values that a successful call would be likely to overwrite. They are compared at
    // the end to show that a rejected call leaves its outputs alone.
    float          volume = -1.0f;
    bool           flag = true;
    audio::System* owner = nullptr;
    audio::Clock   clock = 7;
    audio::Vector  where;
    const std::vector<std::function<audio::Result(audio::Channel&)>> calls = {
        [&](audio::Channel& c) { return c.SetVolume(0.5f); },
        [&](audio::Channel& c) { return c.GetVolume(&volume); },
        [&](audio::Channel& c) { return c.SetMute(true); },
        [&](audio::Channel& c) { return c.GetMute(&flag); },
        [&](audio::Channel& c) { return c.SetPaused(true); },
        [&](audio::Channel& c) { return c.GetPaused(&flag); },
        [&](audio::Channel& c) { return c.IsPlaying(&flag); },
        [&](audio::Channel& c) { return c.Stop(); },
        [&](audio::Channel& c) { return c.GetSystemObject(&owner); },
        [&](audio::Channel& c) { return c.GetDSPClock(&clock, &clock); },
        [&](audio::Channel& c) { return c.AddFadePoint(0, 1.0f); },
        [&](audio::Channel& c) { return c.SetDelay(0, 10, true); },
        [&](audio::Channel& c) { return c.Set3DAttributes(&where, &where, &where); },
    };
    for (audio::Channel channel : {audio::Channel(), finished, stopped})
    {
        for (size_t i = 0; i < calls.size(); ++i)
        {
            EXPECT_EQ(calls[i](channel), audio::Result::InvalidHandle) << "call " << i;
        }
    }
    EXPECT_EQ(volume, -1.0f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(clock, 7u);
}

TEST_F(AudioLayerTest, AFreedVoiceServesANewChannelButNotTheOldHandle)
{
    audio::Sound* const  tone = Load("tone.ogg", audio::Mode3D);
    audio::Channel       old = Play(tone);
    old.Stop();
    audio::Channel fresh = Play(tone);
    // Freeing a voice raises its generation, so the handles differ even if both channels got the
    // same voice.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(old.SetVolume(0.0f), audio::Result::InvalidHandle);
    float volume = 0.0f;
    EXPECT_EQ(fresh.GetVolume(&volume), audio::Result::Ok);
    // Still the full volume, so the call through the old handle did not reach the new channel.
    EXPECT_FLOAT_EQ(volume, 1.0f);
}

TEST_F(AudioLayerTest, PlayingWhilePausedUntilTheEnd)
{
    audio::Channel channel = Play(Load("short.ogg", audio::Mode3D), true);
    // Twice the sound's length passes, yet a paused channel keeps its voice and its place.
    Render(RATE / 5);
    bool playing = false;
    EXPECT_EQ(channel.IsPlaying(&playing), audio::Result::Ok);
    EXPECT_TRUE(playing) << "a paused channel has not finished";
    EXPECT_LT(Render(1024).Both(), 1e-4f);

    channel.SetPaused(false);
    EXPECT_GT(Render(1024).Both(), 0.05f);
    // After the 1024 frames just heard 3776 remain, so 9600 more run past the end and the handle
    // becomes invalid.
    Render(RATE / 5);
    EXPECT_EQ(channel.IsPlaying(&playing), audio::Result::InvalidHandle);
}

TEST_F(AudioLayerTest, NoFreeVoiceLeavesTheHandleAlone)
{
    audio::Sound* const tone = Load("tone.ogg", audio::Mode3D);
    std::vector<audio::Channel> playing;
    for (int i = 0; i < 8; ++i)
    {
        playing.push_back(Play(tone));
    }
    // Starts as a copy of a valid handle, so that a failed PlaySound that cleared or replaced it
    // would show.
    audio::Channel kept = playing.front();
    EXPECT_EQ(system->PlaySound(tone, nullptr, false, &kept), audio::Result::NoFreeVoice);
    EXPECT_EQ(kept, playing.front());

    // One freed voice is enough for the next call to succeed and write a new handle.
    playing.back().Stop();
    EXPECT_EQ(system->PlaySound(tone, nullptr, false, &kept), audio::Result::Ok);
    EXPECT_NE(kept, playing.front());
}

TEST_F(AudioLayerTest, ClockCountsRenderedFrames)
{
    audio::Clock before = 0;
    system->GetDSPClock(&before);
    Render(1000);
    audio::Clock after = 0;
    system->GetDSPClock(&after);
    // The clock moves by exactly the frames asked for, not by whole blocks.
    EXPECT_EQ(after - before, 1000u);
    int rate = 0;
    system->GetSoftwareFormat(&rate, nullptr);
    EXPECT_EQ(rate, RATE);
}

TEST_F(AudioLayerTest, FadePointsRampLinearly)
{
    // Looped because the test renders 58624 frames in all, more than the tone's 48000.
    audio::Channel channel = Play(Load("tone.ogg", audio::ModeLoopNormal | audio::Mode3D));
    Render(1024);
    // The level before the fade, by which later levels are divided so that the tone's own loudness
    // drops out.
    const float full = Render(4800).Both();
    audio::Clock now = 0;
    channel.GetDSPClock(nullptr, &now);
    channel.AddFadePoint(now, 1.0f);
    // The ramp falls from 1 to 0 over 48000 frames. Each measured fifth is 9600 frames, so the
    // first has its middle at 4800, where the volume is 0.9. In the last fifth the root mean
    // square is about 0.115 rather than 0.1, which the tolerance of 0.03 allows for.
    channel.AddFadePoint(now + 4800 * 10, 0.0f);
    // The ramp in fifths; each level is about the ramp at the fifth's middle.
    for (const float expected : {0.9f, 0.7f, 0.5f, 0.3f, 0.1f})
    {
        EXPECT_NEAR(Render(4800 * 2).Both() / full, expected, 0.03f);
    }
    EXPECT_LT(Render(4800).Both(), 1e-4f) << "the fade holds at its last point";
    bool playing = false;
    // Fading to silence does not end the channel; it stays valid until stopped.
    EXPECT_EQ(channel.IsPlaying(&playing), audio::Result::Ok);
}

TEST_F(AudioLayerTest, DelayEndStopsOrPauses)
{
    audio::Sound* const tone = Load("tone.ogg", audio::ModeLoopNormal | audio::Mode3D);
    audio::Channel      stopping = Play(tone);
    audio::Channel      pausing = Play(tone);
    audio::Clock        now = 0;
    system->GetDSPClock(&now);
    // Delays are absolute clock values, hence the added now. The first 0 sets no start, and the
    // flag chooses between stopping at the end and pausing there.
    stopping.SetDelay(0, now + 2400, true);
    pausing.SetDelay(0, now + 2400, false);
    // Goes 64 frames past the end, so that it has surely been reached.
    Render(2400 + 64);
    bool flag = false;
    EXPECT_EQ(stopping.IsPlaying(&flag), audio::Result::InvalidHandle);
    EXPECT_EQ(pausing.GetPaused(&flag), audio::Result::Ok);
    EXPECT_TRUE(flag);
}

TEST_F(AudioLayerTest, DelayStartHoldsTheChannel)
{
    audio::Channel channel = Play(Load("tone.ogg", audio::ModeLoopNormal | audio::Mode3D));
    audio::Clock   now = 0;
    system->GetDSPClock(&now);
    // Set before anything is rendered, so the channel has made no sound yet although it was
    // started unpaused. The 0 sets no end.
    channel.SetDelay(now + 4800, 0, false);
    // These 4800 frames are the whole wait; the tone comes in after them.
    EXPECT_LT(Render(4800).Both(), 1e-3f);
    Render(1024);
    EXPECT_GT(Render(4800).Both(), 0.05f);
}

TEST_F(AudioLayerTest, GainIsVolumeTimesMuteTimesMaster)
{
    audio::Channel channel = Play(Load("tone.ogg", audio::ModeLoopNormal | audio::Mode3D));
    audio::ChannelGroup* master = nullptr;
    system->GetMasterChannelGroup(&master);
    Render(1024);
    const float full = Render(4800).Both();

    channel.SetVolume(0.5f);
    master->SetVolume(0.5f);
    Render(1024);
    // Half the channel volume times half the master volume is a quarter of the full level.
    EXPECT_NEAR(Render(4800).Both() / full, 0.25f, 0.02f);

    channel.SetMute(true);
    Render(1024);
    EXPECT_LT(Render(4800).Both(), 1e-4f);
    // The channel is unmuted before the master is muted, so the silence that follows can only come
    // from the master.
    channel.SetMute(false);
    master->SetMute(true);
    Render(1024);
    EXPECT_LT(Render(4800).Both(), 1e-4f);
}

TEST_F(AudioLayerTest, PositionsAreLeftHandedLikeTheGame)
{
    audio::Channel      channel = Play(Load("tone.ogg", audio::ModeLoopNormal | audio::Mode3D));
    const audio::Vector right{1.0f, 0.0f, 0.0f};
    // One unit along +x. Facing +z with +y up, that is the listener's right; facing -z, it is the
    // left. A mirrored z axis would swap the two sides and fail both checks.
    channel.Set3DAttributes(&right, nullptr, &right);

    const audio::Vector up{0.0f, 1.0f, 0.0f};
    const audio::Vector ahead{0.0f, 0.0f, 1.0f};
    const audio::Vector behind{0.0f, 0.0f, -1.0f};
    const audio::Vector origin;
    system->Set3DListenerAttributes(0, &origin, &origin, &ahead, &up);
    Render(1024);
    const Levels facingAhead = Render(4800);
    EXPECT_GT(facingAhead.right, facingAhead.left * 2.0f);

    system->Set3DListenerAttributes(0, &origin, &origin, &behind, &up);
    Render(1024);
    const Levels turned = Render(4800);
    EXPECT_GT(turned.left, turned.right * 2.0f);
}

TEST_F(AudioLayerTest, TwoDimensionalSoundsIgnoreDistance)
{
    audio::Channel      flat = Play(Load("tone.ogg", audio::ModeLoopNormal | audio::Mode2D));
    const audio::Vector far{0.0f, 0.0f, 1000.0f};
    // A 2D channel refuses a position and plays on at an audible level, even though the point
    // given is 1000 units away.
    EXPECT_EQ(flat.Set3DAttributes(&far, nullptr, &far), audio::Result::Needs3D);
    Render(1024);
    EXPECT_GT(Render(4800).Both(), 0.05f);
}

TEST_F(AudioLayerTest, ReleasingASoundStopsItsChannels)
{
    audio::Sound* const tone = Load("tone.ogg", audio::Mode3D);
    audio::Channel      channel = Play(tone);
    // Releasing a sound ends the channels playing it, so their handles turn invalid without a
    // Stop.
    EXPECT_EQ(tone->Release(), audio::Result::Ok);
    bool playing = false;
    EXPECT_EQ(channel.IsPlaying(&playing), audio::Result::InvalidHandle);
    // The released sound is refused as an argument, not played.
    EXPECT_EQ(system->PlaySound(tone, nullptr, false, &channel), audio::Result::InvalidParam);
}

TEST_F(AudioLayerTest, LoopCountIsForeverOrOnce)
{
    audio::Sound* const beep = Load("short.ogg", audio::ModeLoopNormal | audio::Mode3D);
    // Only 0, once, and -1, forever, are tried as accepted values; a count of 3 is refused.
    EXPECT_EQ(beep->SetLoopCount(3), audio::Result::InvalidParam);
    EXPECT_EQ(beep->SetLoopCount(0), audio::Result::Ok);
    audio::Channel once = Play(beep);
    // Changed after the first channel has started, which must keep the count it began with.
    beep->SetLoopCount(-1);
    audio::Channel forever = Play(beep);
    // 24000 frames are five lengths of the 4800-frame sound, so the single play has ended while
    // the loop goes on.
    Render(RATE / 2);
    bool playing = false;
    EXPECT_EQ(once.IsPlaying(&playing), audio::Result::InvalidHandle);
    EXPECT_EQ(forever.IsPlaying(&playing), audio::Result::Ok);
}
