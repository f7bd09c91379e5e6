#pragma once

#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

class GameObject;
class SpriteComponent;
class Transform;
class WeaponsController;

// A tracked object and the reticle that marks it.
struct ReticlePair
{
    int targetID = -1;
    // -1: none yet.
    int reticleID = -1;
};

// What a pair's ids named when last looked up: good while the pair keeps its
// ids and the store its layout (Interface::StoreLayoutGeneration).
struct ResolvedPair
{
    int                targetID = -1;
    int                reticleID = -1;
    // 0: never looked up.
    unsigned long long layout = 0;
    GameObject*        target = nullptr;
    GameObject*        reticle = nullptr;
    Transform*         targetTransform = nullptr;
    Transform*         placed = nullptr;
    SpriteComponent*   sprite = nullptr;
};

// The targeting HUD on the player ship: a reticle on every tracked object,
// an arrow at the screen's edge for one off screen, the object centred under
// the crosshair handed to the weapons as the frame's target, and the hit
// marker's red flash.
class Targetter : public Monobehaviour
{
public:
    Targetter() = default;
    // The copy refers to the same objects; the lists are copied.
    Targetter(const Targetter& other) = default;

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~Targetter() override;

    void                     Start() override;
    void                     Update() override;

    void                     AddReticles();
    void                     PlaceReticles();

    GameObject*              camera = nullptr;
    Transform*               cameraTransform = nullptr;
    WeaponsController*       weapons = nullptr;
    // Appended by others, never pruned.
    std::vector<int>         trackedIDs;
    std::vector<ReticlePair> reticles;
    std::vector<GameObject*> lockCandidates;
    int                      currentTargetID = -1;
    SpriteComponent*         hitMarker = nullptr;
    bool                     hitFlag = false;

private:
    void                     PruneReticles();
    bool                     EveryTrackedIDPaired() const;
    void                     PairTrackedIDs();
    int                      ChooseTarget() const;
    void                     FadeHitMarker();

    // The marker's object: its sprite is looked up through it each frame.
    GameObjectHolder         hitObject;
    GameObjectHolder         cameraObject;
    MissingReports           missing;
    // One entry per pair of reticles, at its index.
    std::vector<ResolvedPair> resolved;
    // trackedIDs and the pairs' target ids as they were when every tracked
    // id had just been given a pair.
    std::vector<int>         trackedSeen;
    std::vector<int>         pairedSeen;
};
