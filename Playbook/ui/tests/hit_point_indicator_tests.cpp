#include "tests/GameplayTest.h"

#include "enemies/BH_MinionController.h"
#include "math/Vector3.h"
#include "ui/HitPointIndicator.h"

#include <algorithm>
#include <string>

using MathLib::ZVector3;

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
        mostListed = std::max(mostListed, indicator->watched.size());
    }
    EXPECT_EQ(mostListed, 1u);
    ASSERT_EQ(indicator->watched.size(), 1u);
    EXPECT_EQ(indicator->watched.front(), first);

    pool->ReturnToPool(first);
    RunFrames(1);
    EXPECT_TRUE(indicator->watched.empty()) << "parked";
    Take();
    RunFrames(1);
    EXPECT_EQ(indicator->watched.size(), 1u);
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
    ASSERT_EQ(indicator->watched.size(), 3u);

    shots[1]->Destroy();
    RunFrames(2);
    ASSERT_EQ(indicator->watched.size(), 2u);
    EXPECT_EQ(*indicator->watched[0], shots[0]);
    EXPECT_EQ(*indicator->watched[1], shots[2]);
    indicator->AddTarget(GetFactory()->GetGameObjectHandleByID(shots[2]->id));
    EXPECT_EQ(indicator->watched.size(), 2u);
}

} // namespace
