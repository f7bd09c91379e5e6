#pragma once

#include "tests/GameplayTest.h"

#include "ai/BehaviourTree.h"
#include "math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

class Rigidbody;
class Transform;

// Each component within tolerance.
void  ExpectNear(const MathLib::ZVector3& actual, const MathLib::ZVector3& expected, float tolerance = 1e-4f);
// The angle between two directions, in degrees.
float Degrees(const MathLib::ZVector3& a, const MathLib::ZVector3& b);

// Gameplay scenes of AI ships: the prefabs the leaves instantiate, a fighter
// prefab, the player. Frames run at a quarter of a second.
class AiSceneTest : public GameplayTest
{
protected:
    void              SetUp() override;

    // "LaserProj" (Transform, Rigidbody, AIProjectileBehaviour), "AI_Missile",
    // "AI_Explosion" and "BoomObj" (a Transform each).
    void              WriteEffectPrefabs();
    // "Fighter", tagged "Enemy": a Rigidbody of that mass, CommonShipSys and
    // T_Fighter; children "ObsCol" (the probe) and "EnemyFighter", whose two
    // debris parts carry bodies.
    void              WriteFighterPrefab(float mass);
    GameObject*       SpawnFighter(const MathLib::ZVector3& position);
    // Tagged "Player", with a Rigidbody.
    GameObject*       SpawnPlayer(const MathLib::ZVector3& position);

    // Position and angles in degrees, the world matrix brought up to date as
    // the frame would.
    static void       Place(GameObject* object, const MathLib::ZVector3& position,
                            const MathLib::ZVector3& degrees = MathLib::ZVector3());
    static Transform& TransformOf(GameObject* object);
    static Rigidbody& BodyOf(GameObject* object);
    // Live objects of that name.
    static int        Count(const std::string& name);
    // How often text appears in the captured output.
    int               OutputCount(const std::string& text) const;
};

// A ship at the origin, heading down -Z, with a Rigidbody and a bare tree:
// leaves a test makes on that tree are ticked by hand.
class LeafTest : public AiSceneTest
{
protected:
    void              SetUp() override;

    // A leaf of the ship's tree, freed by the fixture.
    template<typename Leaf>
    Leaf&             Make();

    GameObject*       ship = nullptr;
    BehaviourTree     tree;

private:
    std::vector<std::unique_ptr<BTBaseNode>> leaves;
};

template<typename Leaf>
Leaf& LeafTest::Make()
{
    leaves.push_back(std::make_unique<Leaf>(&tree));
    return static_cast<Leaf&>(*leaves.back());
}
