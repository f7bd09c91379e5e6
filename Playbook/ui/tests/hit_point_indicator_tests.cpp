#include "tests/GameplayTest.h"

#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "enemies/BH_MinionController.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/Coroutines.h"
#include "player/FlatController.h"
#include "runtime/Transform.h"
#include "tests/PrefabText.h"
#include "math/Vector3.h"
#include "ui/HitPointIndicator.h"

#include <algorithm>
#include <string>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const char* const cPooled = "BulletHell_StraightBullet";

// The "Mgr" with its bullet pool and the indicator, as the emitters find
// them; each take is watched, as an emitter's shot is.
class HitPointIndicatorTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(1.0f / 64.0f);
        WritePrefab(cPooled, "Prefab:\nGameObject:\nstring gameObjName:" + std::string(cPooled) +
                                 "\nstring prefabName:" + cPooled +
                                 "\n---\nTransform:\nVector3 m_scale:x:1, y:1, z:1\n---\nBulletHell_BaseBullet:\n");
        GameObject* const mgr = Spawn("Mgr", "Mgr", ZVector3(0.0f, -500.0f, 0.0f));
        pool = Add<BH_MinionController>(mgr);
        indicator = Add<HitPointIndicator>(mgr);
        pool->holdingWorldPos = ZVector3(0.0f, -500.0f, 0.0f);
    }

    GameObjectHolder Take()
    {
        const GameObjectHolder bullet = pool->TakeFromPool(cPooled);
        indicator->AddTarget(bullet);
        return bullet;
    }

    BH_MinionController* pool = nullptr;
    HitPointIndicator*   indicator = nullptr;
};

// One bullet, taken and parked again 1,000 times, within a frame and across
// frames: never listed twice, and off the list while it is parked.
TEST_F(HitPointIndicatorTest, APooledBulletIsListedOnceAndNotWhileParked)
{
    BeginPlay();
    const GameObjectHolder first = Take();
    ASSERT_NE(first, nullptr);
    std::size_t mostListed = 0;
    for (int i = 0; i < 1000; ++i)
    {
        pool->ReturnToPool(first);
        EXPECT_EQ(Take(), first) << "the pool hands the same bullet out";
        if (i % 2 == 0)
        {
            RunFrames(1);
        }
        mostListed = std::max(mostListed, indicator->targets.size());
    }
    EXPECT_EQ(mostListed, 1u);
    ASSERT_EQ(indicator->targets.size(), 1u);
    EXPECT_EQ(indicator->targets.front(), first);

    pool->ReturnToPool(first);
    RunFrames(1);
    EXPECT_TRUE(indicator->targets.empty()) << "parked";
    Take();
    RunFrames(1);
    EXPECT_EQ(indicator->targets.size(), 1u);
}

// A destroyed target leaves the list, the others stay in their order; an
// empty handle is never listed.
TEST_F(HitPointIndicatorTest, ADestroyedTargetLeavesTheList)
{
    BeginPlay();
    GameObject* const shots[] = { Spawn("ShotA"), Spawn("ShotB"), Spawn("ShotC") };
    for (GameObject* const shot : shots)
    {
        indicator->AddTarget(GetFactory()->GetGameObjectHandleByID(shot->id));
    }
    indicator->AddTarget(GameObjectHolder());
    ASSERT_EQ(indicator->targets.size(), 3u);

    shots[1]->Destroy();
    RunFrames(2);
    ASSERT_EQ(indicator->targets.size(), 2u);
    EXPECT_EQ(*indicator->targets[0], shots[0]);
    EXPECT_EQ(*indicator->targets[1], shots[2]);
    indicator->AddTarget(GetFactory()->GetGameObjectHandleByID(shots[2]->id));
    EXPECT_EQ(indicator->targets.size(), 2u);
}

// The arc view: the camera at the origin looking down -z, its rig in arc
// mode, the camera axes looking that way and the player's plane 10 ahead,
// so a target at z is |z + 10| from the plane.
class MarkerTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        if (withMarker)
        {
            WritePrefab("pointIndicator", PrefabObjectText("pointIndicator", "pointIndicator", "NONE", {},
                                                           "---\nSpriteComponent:\n"));
        }
        rig = Add<CamTransit>(Spawn("MainCamera", "MainCamera"));
        Add<CamAxis>(Spawn("CamAxis", "camAxis"))->endVecLookAt = ZVector3(0.0f, 0.0f, -1.0f);
        flight = Add<FlatController>(Spawn("Ship", "Player", ZVector3(0.0f, 0.0f, -10.0f)));
        indicator = Add<HitPointIndicator>(Spawn("Mgr", "Mgr"));
    }

    void Play(int mode = 1)
    {
        BeginPlay();
        rig->mode = mode;
        flight->depth = 10.0f;
    }

    GameObjectHolder Target(float z)
    {
        GameObject* const shot = Spawn("Shot", "NONE", ZVector3(0.0f, 0.0f, z));
        const GameObjectHolder held = GetFactory()->GetGameObjectHandleByID(shot->id);
        indicator->AddTarget(held);
        return held;
    }

    static std::vector<GameObject*> Markers() { return GetFactory()->FindGameObjects("pointIndicator"); }

    CamTransit*        rig = nullptr;
    FlatController*    flight = nullptr;
    HitPointIndicator* indicator = nullptr;
    bool               withMarker = true;
};

class BareMarkerTest : public MarkerTest
{
protected:
    BareMarkerTest() { withMarker = false; }
};

// The marker's size and colour at 50, 5 and 1 from the plane, on the plane
// under the target.
TEST_F(MarkerTest, AMarkerGrowsBrightensAndReddensAsItsTargetClosesIn)
{
    struct Case
    {
        float    distance;
        float    size;
        ZVector4 color;
    };
    const Case cases[] = {
        { 50.0f, 0.3f, ZVector4(1.2f, 0.6f, 0.6f, 0.6f) },
        { 5.0f, 0.4f, ZVector4(10.0f, 0.6f, 0.6f, 1.0f) },
        { 1.0f, 1.0f, ZVector4(20.0f, 0.2f, 0.2f, 1.0f) },
    };
    Play();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        const GameObjectHolder target = Target(-10.0f - c.distance + 0.001f);
        RunFrames(1);
        EXPECT_TRUE(indicator->targets.empty());
        ASSERT_EQ(Markers().size(), 1u);
        GameObject* const marker = Markers()[0];
        const Transform& placed = *marker->GetComponent<Transform>();
        EXPECT_NEAR(placed.m_scale.x, 1.77f * c.size, 1e-3f);
        EXPECT_NEAR(placed.m_scale.y, c.size, 1e-3f);
        EXPECT_NEAR((placed.m_position - ZVector3(0.0f, 0.0f, -10.0f)).Length(), 0.0f, 1e-3f);
        const ZVector4 color = marker->GetComponent<SpriteComponent>()->color;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(color[i], c.color[i], 1e-3f) << i;
        }
        target->Destroy();
        RunFrames(2);
        EXPECT_TRUE(Markers().empty());
    }
    EXPECT_EQ(Output().find("HitPointIndicator"), std::string::npos) << Output();
}

// Farther than 50 it stays watched; added twice it is listed once, and its
// marker comes with the first approach.
TEST_F(MarkerTest, AFarTargetStaysWatchedAndATargetListedTwiceHasOneEntry)
{
    Play();
    const GameObjectHolder far = Target(-70.0f);
    indicator->AddTarget(far);
    RunFrames(3);
    EXPECT_EQ(indicator->targets.size(), 1u);
    EXPECT_TRUE(Markers().empty());
    far->GetComponent<Transform>()->m_position.z = -40.0f;
    RunFrames(1);
    EXPECT_TRUE(indicator->targets.empty());
    EXPECT_EQ(Markers().size(), 1u);
    indicator->AddTarget(far);
    RunFrames(1);
    EXPECT_EQ(Markers().size(), 2u);
}

// Out of the arc view, or in the two bullet-hell scenes, the list is kept
// and nothing is shown.
TEST_F(MarkerTest, OutOfTheArcOrInTheBulletHellScenesTheListIsKept)
{
    Play(2);
    Target(-20.0f);
    RunFrames(3);
    EXPECT_EQ(indicator->targets.size(), 1u);
    EXPECT_TRUE(Markers().empty());
    for (const char* const scene : { "Level1S5", "Level2S6" })
    {
        SCOPED_TRACE(scene);
        WriteScene(scene, "Scene:\n==============================\n");
        ASSERT_TRUE(LoadScene(scene));
        rig = Add<CamTransit>(Spawn("MainCamera", "MainCamera"));
        rig->mode = 1;
        indicator = Add<HitPointIndicator>(Spawn("Mgr", "Mgr"));
        Target(-20.0f);
        RunFrames(3);
        EXPECT_EQ(indicator->targets.size(), 1u);
        EXPECT_TRUE(Markers().empty());
    }
}

// Passing behind the camera, the marker goes the next frame.
TEST_F(MarkerTest, ATargetBehindTheCameraLosesItsMarker)
{
    Play();
    const GameObjectHolder target = Target(-20.0f);
    RunFrames(1);
    ASSERT_EQ(Markers().size(), 1u);
    target->GetComponent<Transform>()->m_position.z = 5.0f;
    RunFrames(1);
    EXPECT_TRUE(Markers().empty());
    EXPECT_NE(Find("Shot"), nullptr);
}

// Without the marker prefab the target is dropped, said once; without the
// view's partners nothing is shown, said once each.
TEST_F(BareMarkerTest, MissingMarkerOrPartnersAreReportedOnce)
{
    Play();
    Target(-20.0f);
    Target(-25.0f);
    RunFrames(2);
    EXPECT_TRUE(indicator->targets.empty());
    const std::string line = "HitPointIndicator: no prefab \"pointIndicator\": the target has no marker\n";
    ASSERT_NE(Output().find(line), std::string::npos);
    EXPECT_EQ(Output().find(line, Output().find(line) + 1), std::string::npos);
    Find("Ship")->Destroy();
    RunFrames(1);
    Target(-20.0f);
    RunFrames(3);
    EXPECT_EQ(indicator->targets.size(), 1u);
    EXPECT_NE(Output().find("HitPointIndicator: no FlatController on an object tagged \"Player\": no markers\n"),
              std::string::npos);
}

} // namespace
