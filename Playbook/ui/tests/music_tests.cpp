#include "tests/GameplayTest.h"

#include "ui/BGMController.h"
#include "ui/LVL1S2BGM.h"
#include "ui/LVL1S5BGM.h"

#include <string>
#include <vector>

namespace
{

// A music object with a controller over the tracks "Track0" ... and what
// it was told, by the sound log.
class MusicTest : public GameplayTest
{
protected:
    BGMController* Music(const std::string& object, int tracks)
    {
        music = Spawn(object);
        BGMController* const controller = Add<BGMController>(music);
        for (int i = 0; i < tracks; ++i)
        {
            WriteSound(Track(i), 60.0f);
            controller->BGM.push_back(Track(i));
        }
        return controller;
    }

    static std::string Track(int i) { return "Track" + std::to_string(i); }

    // The calls on the tracks, as "<kind> <track> <value>", in order.
    std::vector<std::string> Calls() const
    {
        const char* const kinds[] = { "play", "stop", "stopAll", "volume" };
        std::vector<std::string> calls;
        for (const SoundCall& call : SoundLog())
        {
            if (call.name.rfind("Track", 0) == 0 && call.kind <= SoundCall::Volume)
            {
                std::string value = std::to_string(call.value);
                value.erase(value.find_last_not_of('0') + 1);
                calls.push_back(std::string(kinds[call.kind]) + " " + call.name.substr(5) +
                                (call.kind == SoundCall::Stop ? "" : " " + value) +
                                (call.kind == SoundCall::Play && !call.loop ? " once" : ""));
            }
        }
        return calls;
    }

    GameObject* music = nullptr;
};

using Lines = std::vector<std::string>;

// The first frame starts the listed tracks at their volumes (1 past the
// volume list) and sets the volumes they have, once.
TEST_F(MusicTest, TheFirstFrameStartsTheListedTracksAndSetsTheirVolumes)
{
    struct Case
    {
        const char* name;
        bool        loadStart;
        Lines       calls;
    };
    const Case cases[] = {
        { "load", true, { "play 0 0.5", "play 1 1.", "play 2 1.", "volume 0 0.5" } },
        { "no load", false, { "volume 0 0.5" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BGMController* const controller = Music(std::string("Music ") + c.name, 3);
        controller->playTrackNumber = { 0, 1, 2 };
        controller->tracksVolume = { 0.5f };
        controller->loadStart = c.loadStart;
        const size_t before = Calls().size();
        BeginPlay();
        RunFrames(3);
        const Lines all = Calls();
        EXPECT_EQ(Lines(all.begin() + static_cast<long>(before), all.end()), c.calls);
        music->Destroy();
        RunFrames(1);
    }
}

// A bad number changes nothing; a good one stops the listed tracks, plays
// its own looping and becomes the list.
TEST_F(MusicTest, SwitchTrackStopsTheListedTracksAndPlaysItsOwn)
{
    BGMController* const controller = Music("Music", 3);
    controller->playTrackNumber = { 0, 1 };
    controller->loadStart = false;
    BeginPlay();
    RunFrames(1);
    for (const int bad : { -1, 3 })
    {
        controller->SwitchTrack(bad, 0.7f);
        controller->StopTrack(bad);
        controller->SetTrackVol(bad, 0.7f);
        controller->AddTrack(bad, 0.7f, true);
    }
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(controller->playTrackNumber, (std::vector<int>{ 0, 1 }));
    controller->SwitchTrack(2, 0.7f);
    EXPECT_EQ(Calls(), (Lines{ "stop 0", "stop 1", "play 2 0.7" }));
    EXPECT_EQ(controller->playTrackNumber, std::vector<int>{ 2 });
    controller->AddTrack(1, 0.3f, false);
    EXPECT_EQ(Calls().back(), "play 1 0.3 once");
}

// Track 0 at 0.2 from the start; 1 at 8 s; at 20 s 0 and 1 turned down and
// 2 added; 3 at 28 s.
TEST_F(MusicTest, TheSecondStageLayersItsTracksOverTime)
{
    Music("SoundObjectS2", 5);
    LVL1S2BGM* const layers = Add<LVL1S2BGM>(music);
    BeginPlay();
    EXPECT_EQ(Calls(), Lines{ "play 0 0.2" });
    RunFrames(8 * 60 - 2);
    EXPECT_EQ(Calls().size(), 1u);
    RunFrames(3);
    EXPECT_EQ(Calls().back(), "play 1 0.5");
    RunFrames(12 * 60);
    EXPECT_EQ(Calls(), (Lines{ "play 0 0.2", "play 1 0.5", "volume 0 0.05", "volume 1 0.2", "play 2 0.4" }));
    RunFrames(8 * 60);
    EXPECT_EQ(Calls().back(), "play 3 0.3");
    EXPECT_EQ(Calls().size(), 6u);
    layers->PlayFinalTrack();
    RunFrames(60 * 30);
    EXPECT_EQ(Calls(), (Lines{ "play 0 0.2", "play 1 0.5", "volume 0 0.05", "volume 1 0.2", "play 2 0.4",
                               "play 3 0.3", "stop 0", "stop 1", "stop 2", "stop 3", "play 4 0.5" }));
}

// A first frame of 21 s runs the 8 s and the 20 s steps in it, in order.
TEST_F(MusicTest, ALongFirstFrameRunsSeveralLayersInOrder)
{
    Music("SoundObjectS2", 4);
    Add<LVL1S2BGM>(music);
    SetStep(21.0f);
    BeginPlay();
    RunFrames(1);
    EXPECT_EQ(Calls(), (Lines{ "play 0 0.2", "play 1 0.5", "volume 0 0.05", "volume 1 0.2", "play 2 0.4" }));
}

// With three names the final track stops what there is and plays nothing.
TEST_F(MusicTest, TheFinalTrackNeedsAFifthName)
{
    Music("SoundObjectS2", 3);
    LVL1S2BGM* const layers = Add<LVL1S2BGM>(music);
    BeginPlay();
    layers->PlayFinalTrack();
    RunFrames(60 * 30);
    EXPECT_EQ(Calls(), (Lines{ "play 0 0.2", "stop 0", "stop 1", "stop 2" }));
}

// Without "SoundObjectS2" or its controller: said once, nothing played.
TEST_F(MusicTest, TheSecondStageWithoutItsControllerIsSilent)
{
    LVL1S2BGM* const layers = Add<LVL1S2BGM>(Spawn("SoundObjectS2"));
    BeginPlay();
    RunFrames(60 * 10);
    layers->PlayFinalTrack();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Output(), "LVL1S2BGM: no BGMController on \"SoundObjectS2\": no music\n");
}

// The fifth stage starts the listed tracks that have a volume, from
// "SoundObject", else "AllScripts".
TEST_F(MusicTest, TheFifthStageStartsTheListedTracksWithAVolume)
{
    for (const char* const object : { "SoundObject", "AllScripts" })
    {
        SCOPED_TRACE(object);
        BGMController* const controller = Music(object, 3);
        controller->playTrackNumber = { 0, 1, 2 };
        controller->tracksVolume = { 0.5f };
        controller->loadStart = false;
        Add<LVL1S5BGM>(Spawn("Stage"));
        const size_t before = Calls().size();
        BeginPlay();
        const Lines all = Calls();
        EXPECT_EQ(Lines(all.begin() + static_cast<long>(before), all.end()), Lines{ "play 0 0.5" });
        music->Destroy();
        Find("Stage")->Destroy();
        RunFrames(1);
    }
    Add<LVL1S5BGM>(Spawn("Stage"));
    BeginPlay();
    EXPECT_EQ(Output(), "LVL1S5BGM: no BGMController on \"SoundObject\" or \"AllScripts\": no music\n");
}

} // namespace
