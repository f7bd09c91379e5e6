/*
 * Builds the scenes that the AI leaf tests run in. Prefab texts are written first, objects are
 * then instantiated or spawned from the factory, and Place gives them a position and an up-to-date
 * matrix. Count and OutputCount read the results back from the live objects and the captured
 * output. LeafTest adds a ship with a body to this and makes it the owner of the tree on which
 * tests build their leaves.
 */
#include "ai/tests/AiSceneTest.h"

#include "math/Rotation.h"
#include "physics/Rigidbody.h"
#include "runtime/Transform.h"
#include "tests/PrefabText.h"

#include <sstream>

using MathLib::ZVector3;

namespace
{

} // namespace

void ExpectNear(const ZVector3& actual, const ZVector3& expected, const float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Both vectors are normalised first, so their lengths do not affect the angle; (0, 2, 0) and (5,
// 0, 0) give 90.
float Degrees(const ZVector3& a, const ZVector3& b)
{
    return MathLib::Angle(a.Normalized(), b.Normalized()) * 180.0f / 3.14159265f;
}

void AiSceneTest::SetUp()
{
    GameplayTest::SetUp();
    SetStep(0.25f);
}

void AiSceneTest::WriteEffectPrefabs()
{
    // The laser prefab needs both components because the tests read a bolt's velocity and its
    // faceDir.
    WritePrefab("LaserProj", PrefabObjectText("LaserProj", "LaserProj", "NONE", {},
                                         "---\nRigidbody:\n---\nAIProjectileBehaviour:\n"));
    for (const char* const effect : { "AI_Missile", "AI_Explosion", "BoomObj" })
    {
        WritePrefab(effect, PrefabObjectText(effect, effect, "NONE", {}, ""));
    }
}

void AiSceneTest::WriteFighterPrefab(const float mass)
{
    std::ostringstream body;
    body << "---\nRigidbody:\nfloat mass:" << mass << "\n---\nCommonShipSys:\n---\nT_Fighter:\n";
    // The child list holds prefab names, not object names, so each one needs a prefab of its own
    // below.
    WritePrefab("Fighter", PrefabObjectText("Fighter", "Fighter", "Enemy", { "Fighter_child0", "Fighter_child1" },
                                       body.str()));
    WritePrefab("Fighter_child0", PrefabObjectText("Fighter_child0", "ObsCol", "NONE", {}, ""));
    WritePrefab("Fighter_child1", PrefabObjectText("Fighter_child1", "EnemyFighter", "NONE",
                                              { "Fighter_child1_child0", "Fighter_child1_child1" }, ""));
    // Two prefabs share the object name "Wing"; only their prefab names differ.
    for (const char* const part : { "Fighter_child1_child0", "Fighter_child1_child1" })
    {
        WritePrefab(part, PrefabObjectText(part, "Wing", "NONE", {}, "---\nRigidbody:\n"));
    }
}

GameObject* AiSceneTest::SpawnFighter(const ZVector3& position)
{
    GameObject* const fighter = GetFactory()->InstantiatePrefab("Fighter");
    if (fighter == nullptr)
    {
        // ADD_FAILURE marks the test as failed but lets it run on, so a caller can still receive
        // null here.
        ADD_FAILURE() << "no fighter prefab: " << Output();
        return nullptr;
    }
    Place(fighter, position);
    return fighter;
}

GameObject* AiSceneTest::SpawnPlayer(const ZVector3& position)
{
    GameObject* const player = Spawn("PlayerShip", "Player", position);
    GetFactory()->AddComponent(player, "Rigidbody", false);
    Place(player, position);
    return player;
}

void AiSceneTest::Place(GameObject* const object, const ZVector3& position, const ZVector3& degrees)
{
    Transform& transform = TransformOf(object);
    transform.m_position = position;
    transform.m_rotationAxis = degrees;
    // The fields above were written directly, so the old matrix is marked stale before it is
    // rebuilt.
    transform.m_matrixValid = false;
    transform.ApplyTRS();
}

Transform& AiSceneTest::TransformOf(GameObject* const object)
{
    // The component must be present, since the pointer is dereferenced unchecked.
    return *object->GetComponent<Transform>();
}

Rigidbody& AiSceneTest::BodyOf(GameObject* const object)
{
    return *object->GetComponent<Rigidbody>();
}

int AiSceneTest::Count(const std::string& name)
{
    return static_cast<int>(GetFactory()->FindGameObjects(name).size());
}

int AiSceneTest::OutputCount(const std::string& text) const
{
    const std::string output = Output();
    int count = 0;
    // The search resumes behind each match, so matches never overlap: "aa" occurs twice in "aaaa".
    // The text must not be empty, or the position would not advance.
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size()))
    {
        ++count;
    }
    return count;
}

void LeafTest::SetUp()
{
    AiSceneTest::SetUp();
    ship = Spawn("Ship", "Enemy");
    GetFactory()->AddComponent(ship, "Rigidbody", false);
    Place(ship, ZVector3());
    // Leaves get only the tree, so its owner is what ties them to this ship.
    tree.owner = ship;
}
