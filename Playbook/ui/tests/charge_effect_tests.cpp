#include "tests/GameplayTest.h"
#include "tests/PrefabText.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/SeedSource.h"
#include "runtime/Transform.h"
#include "ui/ChargeRing.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const char* const cChargeKey = "mgrPtr->GetComponent<ChargeRing>()->Charge(5, 2.0f, 3.0f, "
                               "GetComponent<Transform>()->m_world_pos)";

class ChargeEffectTest : public GameplayTest
{
protected:
    // A ring as it was first seen: its frame and its look then.
    struct SeenRing
    {
        int      frame = 0;
        float    alpha = 0.0f;
        ZVector3 position;
        ZVector3 tilt;
    };

    void SetUp() override
    {
        GameplayTest::SetUp();
        WritePrefab("RingCharge", PrefabObjectText("RingCharge", "RingCharge", "NONE", {}, "---\nMaterialComponent:\n"));
    }

    void TearDown() override
    {
        SetSeedSource(nullptr);
        GameplayTest::TearDown();
    }

    ChargeRing* Charger()
    {
        boss = Spawn("Boss");
        return Add<ChargeRing>(boss);
    }

    // Frames run one at a time, noting every ring on its first frame.
    void Watch(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            RunFrames(1);
            for (GameObject* const ring : GetFactory()->FindGameObjects("RingCharge"))
            {
                if (seen.count(ring->id) == 0)
                {
                    const Transform& placed = *ring->GetComponent<Transform>();
                    seen[ring->id] = { Frame(), ring->GetComponent<MaterialComponent>()->m_color.w,
                                       placed.m_position, placed.m_rotationAxis };
                }
            }
        }
    }

    GameObject*              boss = nullptr;
    std::map<int, SeenRing>  seen;
};

// Five rings at p, each more opaque, at whole angles; the first wait is
// 0.4 s, later ones shorter by 2/60 s each but never below 0.1 s; the key
// keeps a second charge from starting while one runs.
TEST_F(ChargeEffectTest, AChargeSpawnsFiveRingsAtShorteningIntervals)
{
    ChargeRing* const charger = Charger();
    BeginPlay();
    const ZVector3 p(1.0f, 2.0f, -3.0f);
    EXPECT_NE(StartUniqueCoroutine(cChargeKey, charger->Charge(5, 2.0f, 3.0f, p), boss), "");
    EXPECT_EQ(StartUniqueCoroutine(cChargeKey, charger->Charge(5, 2.0f, 3.0f, p), boss), "");
    Watch(150);
    ASSERT_EQ(seen.size(), 5u);
    std::vector<int> frames;
    int i = 0;
    for (const auto& [id, ring] : seen)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(ring.alpha, 0.001f + 0.02f * static_cast<float>(i), 1e-6f);
        EXPECT_EQ(ring.position, p);
        for (const float angle : { ring.tilt.x, ring.tilt.z })
        {
            EXPECT_EQ(angle, std::floor(angle));
            EXPECT_GE(angle, 0.0f);
            EXPECT_LE(angle, 359.0f);
        }
        EXPECT_EQ(ring.tilt.y, 0.0f);
        frames.push_back(ring.frame);
        ++i;
    }
    EXPECT_NEAR(static_cast<float>(frames[1] - frames[0]) / 60.0f, 0.4f, 1.5f / 60.0f);
    for (size_t k = 2; k < frames.size(); ++k)
    {
        EXPECT_LT(frames[k] - frames[k - 1], frames[1] - frames[0]);
        EXPECT_GE(frames[k] - frames[k - 1], 6);
    }
    EXPECT_EQ(charger->ringCount, 0.0f);
    EXPECT_EQ(charger->ringInterval, 0.0f);
    EXPECT_TRUE(GetFactory()->FindGameObjects("RingCharge").empty());
    EXPECT_EQ(Output(), "");
}

// Scale 1 at 3 a second: below 0.01 after 20 steps, gone at the end of the
// next frame.
TEST_F(ChargeEffectTest, ARingOfScaleOneGoesAfterAThirdOfASecond)
{
    ChargeRing* const charger = Charger();
    BeginPlay();
    StartCoroutine(charger->Charge(1, 10.0f, 3.0f, ZVector3()), boss);
    RunFrames(1);
    ASSERT_NE(Find("RingCharge"), nullptr);
    const int frames = RunUntil([this]() { return Find("RingCharge") == nullptr; }, 60);
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 1.0f / 3.0f, 3.0f / 60.0f);
}

// A ring destroyed by something else mid-shrink ends its routine; the
// charge goes on with the next ring.
TEST_F(ChargeEffectTest, ARingDestroyedMidShrinkEndsItsRoutine)
{
    ChargeRing* const charger = Charger();
    BeginPlay();
    StartCoroutine(charger->Charge(2, 1.0f, 1.0f, ZVector3()), boss);
    RunFrames(5);
    GameObject* const first = Find("RingCharge");
    ASSERT_NE(first, nullptr);
    const int firstId = first->id;
    first->Destroy();
    RunFrames(60);
    GameObject* const second = Find("RingCharge");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->id, firstId);
    EXPECT_EQ(Output(), "");
}

// A ring prefab that does not load, or lacks a material, is reported once;
// the charge still runs its course.
TEST_F(ChargeEffectTest, AMissingRingOrMaterialIsReportedOnce)
{
    ChargeRing* const charger = Charger();
    BeginPlay();
    charger->prefabName = "NoSuchRing";
    StartCoroutine(charger->Charge(3, 0.3f, 3.0f, ZVector3()), boss);
    RunFrames(40);
    EXPECT_EQ(charger->ringCount, 0.0f);
    EXPECT_NE(Output().find("ChargeRing: no prefab \"NoSuchRing\": no ring\n"), std::string::npos);
    EXPECT_EQ(Output().find("ChargeRing: no prefab \"NoSuchRing\": no ring\n", Output().find("no ring") + 1),
              std::string::npos);
}

TEST_F(ChargeEffectTest, ARingWithoutAMaterialKeepsItsAlphaAndShrinks)
{
    WritePrefab("BareRing", PrefabObjectText("BareRing", "BareRing", "NONE", {}, ""));
    ChargeRing* const charger = Charger();
    BeginPlay();
    charger->prefabName = "BareRing";
    StartCoroutine(charger->Charge(2, 0.2f, 3.0f, ZVector3()), boss);
    RunFrames(60);
    EXPECT_EQ(Find("BareRing"), nullptr);
    EXPECT_EQ(Output(), "ChargeRing: no MaterialComponent on the ring \"BareRing\": it keeps its alpha\n");
}

} // namespace
