/*
 * Drives the shield bubble effect and the boundary check frame by frame in small scenes built by
 * hand, then reads the outcome from materials, sprites, the sound log and the scene requests. A
 * shield test writes its prefab text, calls Build for the ship and the effect component, calls
 * BeginPlay, and then starts the effect as a coroutine. The boundary test spawns its own objects
 * and leaves the fixture's pointers null. Loops over carriers or cases call TearDown and SetUp for
 * each entry, so nothing from one scene reaches the next.
 */
#include "tests/GameplayTest.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/Coroutines.h"
#include "player/BoundaryChecker.h"
#include "player/PlayerHitShield.h"
#include "runtime/ComponentOf.h"
#include "runtime/Transform.h"

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const float cStep = 1.0f / 60.0f;

// The children text belongs to the GameObject section, so it goes in before the first separator,
// while component text follows the Transform and must bring its own "---" line. Either may be
// empty.
std::string Block(const std::string& prefab, const std::string& children, const std::string& components)
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + prefab + "\nstring prefabName:" + prefab + "\n" + children +
           "---\nTransform:\nVector3 m_scale:x:1, y:1, z:1\n" + components;
}

// The ship tagged "Player" and the bubble prefab "PlayerShield", whose two
// halves (child prefabs, named after it) carry a material.
class ShieldBubbleTest : public GameplayTest
{
protected:
    void WriteBubble(const std::string& halfComponents)
    {
        WritePrefab("PlayerShield_child0", Block("PlayerShield_child0", "", halfComponents));
        WritePrefab("PlayerShield_child1", Block("PlayerShield_child1", "", halfComponents));
        WritePrefab("PlayerShield", Block("PlayerShield", "list|int childrenID:PlayerShield_child0, PlayerShield_child1, \n", ""));
    }

    // With the default carrier the effect component sits on the ship; another name spawns a
    // separate object for it. The ASSERT leaves only this function, not the calling test.
    void Build(const std::string& carrier = "Ship")
    {
        SetStep(cStep);
        ship = Spawn("Ship", "Player", ZVector3(0.0f, 0.0f, -5.0f));
        GameObject* const holder = carrier == "Ship" ? ship : Spawn(carrier, carrier);
        shield = Add<PlayerHitShield>(holder);
        ASSERT_NE(shield, nullptr);
    }

    MaterialComponent* Half(const std::string& name) const
    {
        GameObject* const half = Find(name);
        return ComponentOf<MaterialComponent>(half);
    }

    GameObject*      ship = nullptr;
    PlayerHitShield* shield = nullptr;
};

// About 0.3 s in, 0.16 s out, on the ship as it moves; then all of it goes.
TEST_F(ShieldBubbleTest, TheBubbleFadesInAndOutAroundTheMovingShip)
{
    for (const char* const carrier : { "Ship", "Mgr" })
    {
        SCOPED_TRACE(carrier);
        // The fixture has already been set up once for the first entry, so each pass drops that
        // scene before making its own. The prefabs are written again afterwards.
        TearDown();
        SetUp();
        WriteBubble("---\nMaterialComponent:\n");
        Build(carrier);
        BeginPlay();
        StartCoroutine(shield->ShieldHitEffect(ZVector3(0.0f, 3.0f, -5.0f)), ship);
        Transform& shipTransform = *ship->GetComponent<Transform>();
        // Frames are counted by comparing alpha with the frame before; an unchanged alpha counts
        // as falling. At 60 frames a second 0.3 s is 18 frames and 0.16 s is 9.6, each with two
        // frames of tolerance.
        int rising = 0;
        int falling = 0;
        float last = 0.0f;
        // The limit of 120 frames, 2 s, keeps a bubble that stays from hanging the test; the
        // falling count would then be far too high.
        for (int frame = 0; frame < 120; ++frame)
        {
            // The ship moves before the frame runs, so the bubble has to catch up within that same
            // frame for the exact comparison below to hold.
            shipTransform.m_position.x += 0.1f;
            RunFrames(1);
            GameObject* const bubble = Find("PlayerShield");
            if (bubble == nullptr)
            {
                break;
            }
            EXPECT_EQ(bubble->GetComponent<Transform>()->m_position, shipTransform.m_position) << frame;
            const float alpha = Half("PlayerShield_child0")->m_color.w;
            EXPECT_FLOAT_EQ(Half("PlayerShield_child1")->m_color.w, alpha);
            EXPECT_LE(alpha, 0.9f + 1e-5f);
            (alpha > last ? rising : falling) += 1;
            last = alpha;
        }
        EXPECT_EQ(Output(), "");
        EXPECT_NEAR(rising * cStep, 0.3f, 2.0f * cStep);
        EXPECT_NEAR(falling * cStep, 0.16f, 2.0f * cStep);
        RunFrames(1);
        EXPECT_EQ(Find("PlayerShield"), nullptr);
        EXPECT_EQ(Find("PlayerShield_child0"), nullptr);
        EXPECT_EQ(Find("PlayerShield_child1"), nullptr);
    }
}

// Without the prefab or a material to fade the effect ends at once; a ship
// that goes ends it too.
TEST_F(ShieldBubbleTest, WithoutItsPartsTheEffectEndsAtOnce)
{
    // The halves text is used only when the prefab is written. A null message means the output is
    // not checked.
    struct PartCase
    {
        const char* name;
        bool        prefab;
        const char* halves;
        bool        shipGoes;
        const char* message;
    };
    const PartCase cases[] = {
        { "no prefab", false, "", false, "PlayerHitShield: no prefab \"PlayerShield\"" },
        { "no materials", true, "", false, nullptr },
        { "the ship goes", true, "---\nMaterialComponent:\n", true, nullptr },
    };
    for (const PartCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.prefab)
        {
            WriteBubble(c.halves);
        }
        Build();
        BeginPlay();
        // The coroutine is started on a separate object instead of the ship, so that destroying
        // the ship does not remove the object it was started on.
        StartCoroutine(shield->ShieldHitEffect(ZVector3(0.0f, 3.0f, -5.0f)), Spawn("Mgr"));
        // One frame lets the effect begin before the ship is destroyed; the three after it leave
        // time for the cleanup.
        RunFrames(1);
        if (c.shipGoes)
        {
            ship->Destroy();
        }
        RunFrames(3);
        EXPECT_EQ(Find("PlayerShield"), nullptr);
        EXPECT_EQ(Find("PlayerShield_child0"), nullptr);
        if (c.message != nullptr)
        {
            EXPECT_NE(Output().find(c.message), std::string::npos) << Output();
        }
    }
}

// Past "warningBound" the warning fades in a step a frame, within it out;
// past "maxBound" the sound fades over 3 s and the scene starts again.
TEST_F(ShieldBubbleTest, TheBoundaryWarnsAndThenRestartsTheScene)
{
    // The distance is the camera's height above the origin, measured against bounds of 10 and 20.
    // In the restarting case the expected alpha is not read.
    struct BoundCase
    {
        const char* name;
        float       distance;
        float       alphaAfterAFrame;
        bool        restarts;
    };
    const BoundCase cases[] = {
        { "inside, at 0.9 of the warning", 9.0f, 0.47f, false },
        { "past the warning", 15.0f, 0.53f, false },
        { "past the bound", 25.0f, 0.0f, true },
    };
    for (const BoundCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::string scene = GetFactory()->GetCurrentSceneName();
        Spawn("MainCamera", "NONE", ZVector3(0.0f, c.distance, 0.0f));
        GetFactory()->AddComponent(Spawn("WarningUI"), "SpriteComponent", false);
        // Starting halfway leaves room for a step either way: 0.5 becomes 0.47 inside the warning
        // bound and 0.53 past it.
        Find("WarningUI")->GetComponent<SpriteComponent>()->color.w = 0.5f;
        BoundaryChecker* const boundary = Add<BoundaryChecker>(Spawn("Bounds"));
        boundary->warningBound = 10.0f;
        boundary->maxBound = 20.0f;
        BeginPlay();
        RunFrames(1);
        if (c.restarts)
        {
            // The object was spawned by hand, so its absence after a single frame shows that the
            // restart does not wait for the 3 s sound fade.
            EXPECT_EQ(Find("WarningUI"), nullptr) << "the scene started again";
        }
        else
        {
            const SpriteComponent& warning = *Find("WarningUI")->GetComponent<SpriteComponent>();
            EXPECT_NEAR(warning.color.w, c.alphaAfterAFrame, 1e-5f);
            RunFrames(1);
            // Two equal steps from 0.5 give twice the first result less 0.5, so 0.47 leads to 0.44
            // and 0.53 to 0.56.
            EXPECT_NEAR(warning.color.w, 2.0f * c.alphaAfterAFrame - 0.5f, 1e-5f) << "a step a frame";
        }
        int fades = 0;
        for (const SoundCall& call : SoundLog())
        {
            if (call.kind == SoundCall::FadeOutAll)
            {
                EXPECT_FLOAT_EQ(call.value, 3.0f);
                ++fades;
            }
        }
        // Only the presence of a fade is compared, so more than one would pass as long as each
        // lasts 3 s.
        EXPECT_EQ(fades > 0, c.restarts);
        // This has to be fatal, because the next check takes the front of the list, which must not
        // be empty.
        ASSERT_EQ(SceneRequests().empty(), !c.restarts);
        if (c.restarts)
        {
            EXPECT_EQ(SceneRequests().front().scene, scene);
        }
    }
}

} // namespace
