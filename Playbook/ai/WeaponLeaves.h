#pragma once

#include "ai/LeafNode.h"

#include "physics/OwnerComponents.h"

#include <string>

class Transform;

// The fighters' weapons fire once every tick they are reached; the tree
// around them sets the rate. The fire sound fades with the distance to the
// object tagged "Player" and is not played at all once it would fall to 0.

// One laser bolt ahead of the ship, tilted at random up to spreadAngle
// degrees off its heading, twice that when the target faces the other way.
class L_LaserProj : public LeafNode
{
public:
    explicit L_LaserProj(BehaviourTree* owner);

    NodeStatus      Update() override;

    std::string     projectilePrefab = "LaserProj";
    // Whose heading widens the spread; the sound always goes by "Player".
    std::string     targetTag = "Player";
    float           spawnDistance = 0.6f;
    int             spreadAngle = 10;
    // Added to the ship's own velocity.
    float           projectileSpeed = 2.0f;

private:
    // The tilt's bound: wider against a target facing the other way.
    int             SpreadBound(const Transform& ship);

    OwnerComponents targetParts;
    OwnerComponents playerParts;
};

// A volley of missileCount missiles on a ring of radialOffset around the
// ship's Z axis, starting at its Y axis, axialOffset along Z, facing as the
// ship does; their velocity is the prefab's.
class L_FighterMissiles : public LeafNode
{
public:
    explicit L_FighterMissiles(BehaviourTree* owner);

    NodeStatus      Update() override;

    std::string     missilePrefab = "AI_Missile";
    int             missileCount = 3;
    float           radialOffset = 2.0f;
    float           axialOffset = 0.5f;

private:
    OwnerComponents playerParts;
};
