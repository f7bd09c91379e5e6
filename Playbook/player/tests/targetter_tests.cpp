/*
 * Runs Targetter inside a small built scene and checks, after whole frames, the reticles it makes,
 * the target it picks and the hit marker it fades. A test builds the scene, begins play, then
 * hands target ids to the targetter through Track. After some frames it follows the targetter's id
 * pairs to the reticle objects and reads their sprites and transforms. Results also arrive as ids
 * in the WeaponsController, where -1 stands for no target. Track writes through the targetter
 * pointer, so that must be set first.
 */
#include "tests/GameplayTest.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "math/Vector2.h"
#include "player/Targetter.h"
#include "player/WeaponsController.h"
#include "runtime/Transform.h"

#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

// A power of two, so the step is exact in binary and 64 steps add up to exactly one second; the
// frame counts in the hit marker test depend on that.
const float cStep = 1.0f / 64.0f;
const float cDepth = 10.0f;

// Screen coordinates run from the middle of the screen, so (0, 0) is dead centre.
ZVector3 OnScreen(float x, float y)
{
    return graphics::GetInstance().Screen2World(ZVector2(x, y), cDepth, false).GetVec3();
}

// The harness camera at the origin looking down -z, the rig "MainCamera"
// there too, the ship with its weapons and targeting, and the hit marker.
class TargetterTest : public GameplayTest
{
protected:
    // Call it after SetUp and before BeginPlay. It returns void because ASSERT_NE needs that, and
    // a failed assertion leaves only this method, not the calling test.
    void Build()
    {
        SetStep(cStep);
        WritePrefab("TargetReticle", "Prefab:\nGameObject:\nstring gameObjName:TargetReticle\n"
                                     "string prefabName:TargetReticle\n---\nTransform:\n"
                                     "Vector3 m_position:0,0,0\n---\nSpriteComponent:\n");
        Spawn("MainCamera");
        GameObject* const ship = Spawn("Ship", "Player");
        weapons = Add<WeaponsController>(ship);
        targetter = Add<Targetter>(ship);
        GameObject* const marker = Spawn("HitMarker", "HitUI");
        hitMarker = dynamic_cast<SpriteComponent*>(GetFactory()->AddComponent(marker, "SpriteComponent", false));
        // Starts invisible, so alpha seen later comes from a hit.
        hitMarker->color.w = 0.0f;
        ASSERT_NE(targetter, nullptr);
    }

    // Only the id goes into the list, so an entry outlives its object, and nothing here stops the
    // same id from being added twice.
    GameObject* Track(const ZVector3& position, const std::string& tag = "Enemy")
    {
        GameObject* const target = Spawn("Target", tag, position);
        targetter->trackedIDs.push_back(target->id);
        return target;
    }

    // Null has two meanings: no pair names the target, or the pair's reticle id no longer leads to
    // an object.
    GameObject* ReticleOf(const GameObject* target) const
    {
        for (const ReticlePair& pair : targetter->reticles)
        {
            if (pair.targetID == target->id)
            {
                return GetFactory()->GetGameObjectByID(pair.reticleID);
            }
        }
        return nullptr;
    }

    // Borrowed from objects the factory holds; the fixture deletes none of them. A new SetUp needs
    // a new Build, or these still point into the old scene.
    WeaponsController* weapons = nullptr;
    Targetter*         targetter = nullptr;
    SpriteComponent*   hitMarker = nullptr;
};

// Where a target lies decides how its reticle looks and whether it is the
// frame's target.
TEST_F(TargetterTest, ATargetsPlaceDecidesItsReticleAndTheChoice)
{
    struct PlaceCase
    {
        const char* name;
        // A screen point at depth 10, or a world point when world is set.
        ZVector2    screen;
        bool        world;
        ZVector3    position;
        const char* tag;
        float       alpha;
        const char* texture;
        float       scale;
        float       angle;
        bool        chosen;
    };
    // The near pairs bracket two limits. (0.068, -0.068) is about 0.096 from the middle yet counts
    // as centred, while (0.072, 0) does not, so the centre is judged on each axis, not by radius.
    // Between 0.898 and 0.902 the reticle turns into an arrow. A waypoint is not chosen even when
    // centred.
    const PlaceCase cases[] = {
        { "centred", ZVector2(), false, ZVector3(), "Enemy", 1.0f, "target", 0.1f, 0.0f, true },
        { "just inside the centre", ZVector2(0.068f, -0.068f), false, ZVector3(), "Enemy", 1.0f, "target", 0.1f, 0.0f, true },
        { "just outside the centre", ZVector2(0.072f, 0.0f), false, ZVector3(), "Enemy", 0.5f, "target", 0.1f, 0.0f, false },
        { "off centre", ZVector2(0.0f, 0.5f), false, ZVector3(), "Enemy", 0.5f, "target", 0.1f, 0.0f, false },
        { "just past 0.9", ZVector2(0.902f, 0.0f), false, ZVector3(), "Enemy", 1.0f, "arrow", 0.05f, -90.0f, false },
        { "just inside 0.9", ZVector2(0.0f, -0.898f), false, ZVector3(), "Enemy", 0.5f, "target", 0.1f, 0.0f, false },
        { "behind, on screen", ZVector2(), true, ZVector3(0.0f, 0.0f, cDepth), "Enemy", 0.0f, "target", 0.1f, 0.0f, false },
        { "behind, at the edge", ZVector2(), true, ZVector3(cDepth, 0.0f, cDepth), "Enemy", 1.0f, "arrow", 0.05f, 90.0f, false },
        { "a centred waypoint", ZVector2(), false, ZVector3(), "waypoint", 1.0f, "waypoint", 0.1f, 0.0f, false },
        { "a waypoint at the edge", ZVector2(0.0f, 0.95f), false, ZVector3(), "waypoint", 1.0f, "arrow", 0.05f, 0.0f, false },
    };
    for (const PlaceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp and will run TearDown after the body, so tearing
        // down first keeps the calls paired for each case.
        TearDown();
        SetUp();
        Build();
        BeginPlay();
        RunFrames(1);
        GameObject* const target = Track(c.world ? c.position : OnScreen(c.screen.x, c.screen.y), c.tag);
        RunFrames(3);
        GameObject* const reticle = ReticleOf(target);
        ASSERT_NE(reticle, nullptr);
        const SpriteComponent& sprite = *reticle->GetComponent<SpriteComponent>();
        const Transform& placed = *reticle->GetComponent<Transform>();
        EXPECT_FLOAT_EQ(sprite.color.w, c.alpha);
        EXPECT_EQ(sprite.textureName, c.texture);
        EXPECT_FLOAT_EQ(placed.m_scale.x, c.scale);
        EXPECT_NEAR(placed.m_rotationAxis.z, c.angle, 1e-3f);
        // The reticle is held at the limit even when its target lies beyond it, as at 0.902.
        EXPECT_LE(placed.m_position.x, 0.9f);
        EXPECT_GE(placed.m_position.x, -0.9f);
        EXPECT_LE(placed.m_position.y, 0.9f);
        EXPECT_EQ(weapons->nearestTargetID, c.chosen ? target->id : -1);
        EXPECT_EQ(targetter->currentTargetID, c.chosen ? target->id : -1);
        // Being the nearest centred target does not by itself make a lock.
        EXPECT_EQ(weapons->lockedTargetID, -1);
    }
}

// Of several centred targets the nearest to the ship wins; of equals, the
// one tracked first.
TEST_F(TargetterTest, TheNearestCentredTargetWinsAndTheFirstOfEquals)
{
    Build();
    BeginPlay();
    // Mirrored in x, the two are equally far from the origin, which leaves only the tracking order
    // to decide.
    GameObject* const first = Track(ZVector3(0.1f, 0.0f, -cDepth));
    GameObject* const second = Track(ZVector3(-0.1f, 0.0f, -cDepth));
    RunFrames(3);
    EXPECT_EQ(weapons->nearestTargetID, first->id);
    // Halving x and z together keeps the target on the same line of sight (0.05 / 5 = 0.1 / 10),
    // so only its distance changes.
    second->GetComponent<Transform>()->m_position = ZVector3(-0.05f, 0.0f, -cDepth / 2.0f);
    RunFrames(2);
    EXPECT_EQ(weapons->nearestTargetID, second->id);
    EXPECT_EQ(targetter->reticles.size(), 2u);
    targetter->trackedIDs.push_back(first->id);
    RunFrames(1);
    EXPECT_EQ(targetter->reticles.size(), 2u) << "an id tracked twice has one reticle";
}

// A reticle goes with its target; the id stays tracked and gets none.
TEST_F(TargetterTest, AReticleGoesWithItsTarget)
{
    Build();
    BeginPlay();
    GameObject* const target = Track(ZVector3(0.0f, 0.0f, -cDepth));
    // Off centre, so it cannot become the nearest target once the first is destroyed.
    GameObject* const other = Track(ZVector3(0.0f, 2.0f, -cDepth));
    RunFrames(2);
    // Kept as an id because the reticle object itself is about to go.
    const int reticleID = targetter->reticles.front().reticleID;
    ASSERT_NE(GetFactory()->GetGameObjectByID(reticleID), nullptr);
    target->Destroy();
    RunFrames(2);
    EXPECT_EQ(GetFactory()->GetGameObjectByID(reticleID), nullptr);
    int marked = 0;
    for (const ReticlePair& pair : targetter->reticles)
    {
        // An equality of two conditions: a pair for the destroyed target may remain, but its
        // reticle id must lead nowhere, while the other's must still resolve.
        EXPECT_EQ(GetFactory()->GetGameObjectByID(pair.reticleID) != nullptr, pair.targetID == other->id);
        marked += pair.targetID == other->id ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(weapons->nearestTargetID, -1);
    EXPECT_EQ(GetFactory()->FindGameObjects("TargetReticle").size(), 1u);
}

// What a reticle's pair found is found again once a part of it goes: a
// removed sprite or transform and a destroyed reticle are never written
// through, and the pair carries on.
TEST_F(TargetterTest, PartsThatGoMidRunAreNeverTouchedAgain)
{
    Build();
    BeginPlay();
    GameObject* const target = Track(OnScreen(0.5f, 0.0f));
    GameObject* const other = Track(OnScreen(-0.5f, 0.0f));
    RunFrames(2);
    GameObject* const reticle = ReticleOf(target);
    ASSERT_NE(reticle, nullptr);
    SpriteComponent* const otherSprite = ReticleOf(other)->GetComponent<SpriteComponent>();

    GetFactory()->RemoveComponent(reticle, "SpriteComponent", false);
    target->GetComponent<Transform>()->m_position = OnScreen(0.3f, 0.2f);
    // A marker value: back at 0.5 it proves that the targetter wrote this sprite again, so the
    // broken pair did not stop the others.
    otherSprite->color.w = 0.25f;
    RunFrames(2);
    EXPECT_NEAR(reticle->GetComponent<Transform>()->m_position.x, 0.3f, 1e-3f) << "placed without its sprite";
    EXPECT_NEAR(reticle->GetComponent<Transform>()->m_position.y, 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(otherSprite->color.w, 0.5f);

    const int oldReticleID = reticle->id;
    reticle->Destroy();
    RunFrames(2);
    GameObject* const remade = ReticleOf(target);
    ASSERT_NE(remade, nullptr);
    EXPECT_NE(remade->id, oldReticleID);
    EXPECT_EQ(GetFactory()->GetGameObjectByID(oldReticleID), nullptr);
    EXPECT_NEAR(remade->GetComponent<Transform>()->m_position.x, 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(remade->GetComponent<SpriteComponent>()->color.w, 0.5f);

    GetFactory()->RemoveComponent(target, "Transform", false);
    GetFactory()->RemoveComponent(ReticleOf(other), "Transform", false);
    other->GetComponent<Transform>()->m_position = OnScreen(-0.2f, 0.0f);
    // The same marker, now expected to stay, since the pair is skipped without a transform.
    otherSprite->color.w = 0.25f;
    RunFrames(2);
    EXPECT_FLOAT_EQ(otherSprite->color.w, 0.25f) << "a reticle without a transform is not placed";
    const int remadeID = remade->id;
    target->Destroy();
    RunFrames(2);
    EXPECT_EQ(GetFactory()->GetGameObjectByID(remadeID), nullptr);
    EXPECT_EQ(GetFactory()->FindGameObjects("TargetReticle").size(), 1u);
    EXPECT_NE(ReticleOf(other), nullptr);
}

// A hit flashes the marker red at full alpha; it is gone a second later.
TEST_F(TargetterTest, AHitFlashesTheMarkerRed)
{
    Build();
    BeginPlay();
    RunFrames(1);
    targetter->hitFlag = true;
    RunFrames(1);
    EXPECT_FLOAT_EQ(hitMarker->color.x, 1.0f);
    EXPECT_FLOAT_EQ(hitMarker->color.y, 0.0f);
    EXPECT_FLOAT_EQ(hitMarker->color.z, 0.0f);
    // The fade starts in the frame of the hit itself: 1 - 1/64 = 0.984375.
    EXPECT_NEAR(hitMarker->color.w, 1.0f - cStep, 1e-5f);
    EXPECT_FALSE(targetter->hitFlag);
    // With the hit frame that makes 63 steps, leaving 1/64 of alpha; the next frame takes the last
    // of it.
    RunFrames(62);
    EXPECT_GT(hitMarker->color.w, 0.0f);
    RunFrames(1);
    EXPECT_LE(hitMarker->color.w, 1e-5f);
    RunFrames(5);
    EXPECT_LE(hitMarker->color.w, 1e-5f) << "no further fade below zero";
}

// Build is left out on purpose of the check: the ship has no weapons, and there is no marker,
// camera or prefab.
TEST_F(TargetterTest, WithoutItsPartnersItCarriesOn)
{
    GameObject* const ship = Spawn("Ship", "Player");
    targetter = Add<Targetter>(ship);
    BeginPlay();
    Track(ZVector3(0.0f, 0.0f, -cDepth));
    targetter->hitFlag = true;
    RunFrames(120);
    const std::string output = Output();
    for (const char* const line : { "Targetter: no WeaponsController on \"Ship\"", "Targetter: no sprite tagged \"HitUI\"",
                                    "Targetter: no object \"MainCamera\"", "Targetter: no prefab \"TargetReticle\"" })
    {
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
        // Equal first and last positions mean a single occurrence. They are also equal when the
        // line is absent, which the check above catches.
        EXPECT_EQ(output.find(line), output.rfind(line)) << line << " once";
    }
}

} // namespace
