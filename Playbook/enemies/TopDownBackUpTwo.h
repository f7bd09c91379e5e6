#pragma once

#include "enemies/TopDownMinion.h"
#include "enemies/MinionState.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"

#include <string>

class Transform;

// A minion of a top-down stage: after its start delay it fires a radial
// burst at the player, pauses, glides to a random point of the screen box
// and fires again. Its hull is the CommonShipSys of the object named
// "ENEMY_NAME"; when that runs out it explodes, goes and reports the name.
class TopDownBackUpTwo : public TopDownMinion
{
public:
    TopDownBackUpTwo();
    TopDownBackUpTwo(const TopDownBackUpTwo& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~TopDownBackUpTwo() override;

    void              Start() override;
    void              Update() override;

    std::string       ENEMY_NAME;

    MinionState       state = MinionState::Burst;
    float             elapsed = 0.0f;
    float             pauseTimer = 0.0f;
    float             progress = 0.0f;
    MathLib::ZVector3 glideStart;
    MathLib::ZVector3 glideTarget;
    bool              dead = false;
    // By handle, looked up on use, as the base's partners are.
    GameObjectHolder  health;
    GameObjectHolder  enemyStates;
    GameObjectHolder  shield;

private:
    void              Reflect();
    void              Step(Transform& own, const Transform& target);
    void              Die(Transform* own);
    void              PickGlideTarget(const Transform& own);
};
