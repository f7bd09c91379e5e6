/*
 * Checks a tower that charges an orb's light, fires volleys of six shots from it and plays a
 * delayed sound for them, as long as the camera rig is in mode 1. BuildTower sets up the rig, the
 * orb, the indicator and the tower, and can leave out the first two to reach the paths that only
 * log a line. Time is counted in frames of 1/64 s, and the tests compare the frames of shots and
 * sounds with the brightness of the light. Changing the rig's mode during play starts or stops the
 * firing.
 */
#include "tests/GameplayTest.h"
#include "enemies/tests/EnemyFixtures.h"

#include "cutscenes/CamTransit.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/TowerFire.h"
#include "factory/graphics/components/LightComponent.h"
#include "runtime/Transform.h"
#include "ui/HitPointIndicator.h"

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const float    cStep = 1.0f / 64.0f;
const ZVector3 cOrbAt(1.0f, 2.0f, 3.0f);

// A tower with its orb tagged "Orb", the camera rig, the "Mgr" indicator and
// a shot prefab with a bullet.
class TowerFireTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        WritePrefab("TowerShot", PrefabText("TowerShot", "---\nBulletHell_BaseBullet:\n"));
    }

    // Must be called before BeginPlay. A part left out leaves its member as it was, so a test may
    // only use the members of parts it asked for.
    void BuildTower(int mode, float glow, bool withOrb = true, bool withCamera = true)
    {
        if (withCamera)
        {
            rig = Add<CamTransit>(Spawn("MainCamera", "MainCamera"));
            rig->mode = mode;
        }
        if (withOrb)
        {
            light = dynamic_cast<LightComponent*>(
                GetFactory()->AddComponent(Spawn("OrbLight", "Orb", cOrbAt), "LightComponent", false));
            light->m_diffuseIntensity.x = glow;
        }
        indicator = Add<HitPointIndicator>(Spawn("Mgr", "Mgr"));
        tower = Add<TowerFire>(Spawn("Tower"));
        tower->projectileName = "TowerShot";
        tower->orbTag = "Orb";
    }

    size_t ShotCount() const
    {
        return GetFactory()->FindGameObjects("TowerShot").size();
    }

    // The frames in which shots appeared, over count frames.
    std::vector<int> ShotFrames(int count)
    {
        std::vector<int> frames;
        size_t seen = ShotCount();
        for (int i = 0; i < count; ++i)
        {
            RunFrames(1);
            for (; seen < ShotCount(); ++seen)
            {
                frames.push_back(Frame());
            }
        }
        return frames;
    }

    CamTransit*        rig = nullptr;
    LightComponent*    light = nullptr;
    HitPointIndicator* indicator = nullptr;
    TowerFire*         tower = nullptr;
};

TEST_F(TowerFireTest, InTheArcItFiresVolleysOfSixAndEachShotSoundsASecondLater)
{
    BuildTower(1, 2.9f);
    BeginPlay();
    const std::vector<int> shots = ShotFrames(300);
    // The checks below read up to shots[11], the last of the second volley.
    ASSERT_GE(shots.size(), 12u);
    EXPECT_EQ(shots[0], 64);
    for (size_t i = 1; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        // 0.2 s is 12.8 frames, so a gap can only be met to the nearest whole frame.
        EXPECT_NEAR((shots[i] - shots[i - 1]) * cStep, 0.2f, 1.5f * cStep);
        EXPECT_EQ(shots[i + 6] - shots[i + 5], shots[i] - shots[i - 1]);
    }
    // The last shot's wait, then the one-second charge.
    EXPECT_NEAR((shots[6] - shots[5]) * cStep, 0.2f + 1.0f, 3 * cStep);

    const std::vector<SoundCall> sounds = SoundCalls("BH_LaserShort");
    ASSERT_GE(sounds.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        // A coroutine started in a frame takes its first step in the next.
        EXPECT_NEAR((sounds[i].frame - shots[i]) * cStep, 1.0f, 2.5f * cStep);
        EXPECT_FLOAT_EQ(sounds[i].value, 0.7f);
        EXPECT_FALSE(sounds[i].loop);
    }

    const std::vector<GameObject*> made = GetFactory()->FindGameObjects("TowerShot");
    // Each shot must have been entered with the indicator.
    EXPECT_EQ(indicator->targets.size(), made.size());
    for (GameObject* const shot : made)
    {
        EXPECT_EQ(shot->GetComponent<Transform>()->m_position, cOrbAt);
        const BulletHell_BaseBullet* const bullet = shot->GetComponent<BulletHell_BaseBullet>();
        EXPECT_EQ(bullet->maxRange, 200.0f);
        EXPECT_EQ(bullet->angularVel, 75.0f);
        EXPECT_EQ(bullet->seekDuration, 5.0f);
    }
    // The rig has no camera axes and no ship: the shots stay listed, unmarked.
    EXPECT_EQ(Output(), "HitPointIndicator: no CamAxis on an object tagged \"camAxis\": no markers\n"
                        "HitPointIndicator: no FlatController on an object tagged \"Player\": no markers\n");
}

TEST_F(TowerFireTest, TheOrbGlowsTwoASecondUpToTwentyAndDimsAfterEveryShot)
{
    BuildTower(1, 2.9f);
    BeginPlay();
    RunFrames(32);
    // Half a second at 2 a second adds 1.
    EXPECT_NEAR(light->m_diffuseIntensity.x, 2.9f + 1.0f, 1e-4f);
    // Used only to advance 31 frames, to the last one before the shot at frame 64.
    ShotFrames(63 - 32);
    EXPECT_NEAR(light->m_diffuseIntensity.x, 2.9f + 63.0f * 2.0f * cStep, 1e-4f);
    // Bright through the first shot's wait, then dimmed until the volley ends.
    RunFrames(1);
    EXPECT_NEAR(light->m_diffuseIntensity.x, 2.9f + 2.0f, 1e-4f);
    // Longer than the 12.8 frames of the first wait, so the light is back at its starting value.
    RunFrames(20);
    EXPECT_FLOAT_EQ(light->m_diffuseIntensity.x, 2.9f);

    TearDown();
    SetUp();
    BuildTower(1, 19.5f);
    // Puts the first shot out of reach, so no dimming interferes. From 19.5 the limit of 20 is
    // reached after 16 frames, and uncapped it would stand at 21.5.
    tower->interval = 100.0f;
    BeginPlay();
    RunFrames(64);
    EXPECT_FLOAT_EQ(light->m_diffuseIntensity.x, 20.0f);
}

TEST_F(TowerFireTest, OutsideTheArcNoGlowAndNoShotAndAVolleyBegunEndsSilently)
{
    BuildTower(2, 2.9f);
    BeginPlay();
    RunFrames(300);
    EXPECT_EQ(ShotCount(), 0u);
    EXPECT_FLOAT_EQ(light->m_diffuseIntensity.x, 2.9f);

    rig->mode = 1;
    RunUntil([&] { return ShotCount() > 0; }, 100);
    // The volley has fired one shot by now. It still completes its six, but just one sound is
    // heard and no second volley follows.
    rig->mode = 3;
    RunFrames(300);
    EXPECT_EQ(ShotCount(), 6u);
    EXPECT_EQ(SoundCalls("BH_LaserShort").size(), 1u);
}

TEST_F(TowerFireTest, WithoutOrbOrRigItSaysSoOnceAndNeverFires)
{
    BuildTower(1, 0.0f, false);
    BeginPlay();
    RunFrames(300);
    EXPECT_EQ(ShotCount(), 0u);
    EXPECT_EQ(Output(), "TowerFire: no LightComponent on an object tagged \"Orb\": the orb neither glows nor fires\n");

    TearDown();
    SetUp();
    BuildTower(1, 0.0f, true, false);
    BeginPlay();
    // The full log is compared, so a line repeated during these 300 frames would fail the test.
    RunFrames(300);
    EXPECT_EQ(ShotCount(), 0u);
    EXPECT_EQ(Output(), "TowerFire: no CamTransit on an object tagged \"MainCamera\": it never fires\n");
}

} // namespace
