#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

class GameObject;

// A burst of "spawnAmnt" pieces of the prefab "prefabName" with random size,
// push, life and decay; they shrink and slow down until they die, and the
// behaviour's object goes with the last one.
class ExpTest : public Monobehaviour
{
public:
    // One live piece, by handle: a piece destroyed elsewhere is dropped.
    struct Piece
    {
        GameObjectHolder object;
        float            life = 0.0f;
        float            decay = 0.0f;
    };

    ExpTest();
    // The copy's variables are its own; it tracks the same pieces.
    ExpTest(const ExpTest& other);

    Component*         GetClass() override;
    Component*         Clone() override;
                       ~ExpTest() override;

    void               Start() override;
    void               Update() override;

    int                spawnAmnt = 0;
    float              lifetime = 0.0f;
    int                lifetimeVariance = 0;
    float              scale = 0.0f;
    int                scaleVariance = 0;
    float              force = 0.0f;
    int                forceVariance = 0;
    float              decay = 0.0f;
    int                decayVariance = 0;
    std::vector<Piece> pieces;
    std::string        prefabName;

private:
    void               Reflect();
    // False when the piece lacks the Transform or the Rigidbody it needs.
    bool               SpawnPiece(GameObject* piece);
    // False once the piece is over: its life or its scale used up, or its
    // object gone.
    bool               AgePiece(Piece& piece, float dt) const;
};
