#pragma once

#include "enemies/BurstMinion.h"
#include "enemies/MinionState.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"

#include <array>
#include <string>

class Transform;

// The minion of the level-one arc stage: series of bursts with dashes
// between them, series of walls with slow moves, then a stand at
// "FocusPoint" until it has lost a share of its hull (the first "Enemy"'s).
// Beaten, it stays: it drops a homing charge, glides to the screen centre,
// rings up the five "SCRUB_0n" targets for the swarm lesson and, once all
// are hit, starts the cutscene on "AllScripts".
class EnemyArcProjectiles : public BurstMinion
{
public:
    EnemyArcProjectiles();
    EnemyArcProjectiles(const EnemyArcProjectiles& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~EnemyArcProjectiles() override;

    void              Start() override;
    void              Update() override;

    // A wall of "m_wall_x_amount" columns by "m_wall_y_amount" rows across
    // the screen, centred on target's column.
    void              FireWall(MathLib::ZVector3 target);
    // A random point of the screen box at "m_start_dist_to_player".
    void              PickMoveTarget();
    // The five targets fly 50 forward into a ring at "m_swarm_dist_to_player".
    void              PlaceSwarm();

    std::string       m_explosion_object = "SmallSparks";
    float             m_still_damage_percentage = 0.15f;
    float             m_still_shooting_interval = 3.0f;
    int               m_still_shooting_burst_amt = 3;
    int               m_still_wall_amt = 1;
    float             m_fast_mov_speed = 1.0f;
    int               m_sets_to_still = 1;
    float             m_start_dist_to_player = 15.0f;
    float             m_swarm_dist_to_player = 30.0f;
    float             m_transit_fast_move_delay = 0.5f;
    float             m_transit_burst_wall_delay = 3.0f;
    float             m_single_mov_speed = 0.3f;
    float             m_start_delay = 3.0f;
    float             m_wall_speed = 5.0f;
    float             m_reset_mov_speed = 1.0f;
    int               m_number_of_burst = 0;
    int               m_number_of_walls = 0;
    float             m_burst_interval = 0.0f;
    int               m_wall_x_amount = 4;
    int               m_wall_y_amount = 8;
    float             m_wall_interval = 0.0f;

    MinionState       state = MinionState::Burst;
    MinionState       previousState = MinionState::Burst;
    int               seriesBursts = 0;
    int               seriesWalls = 0;
    int               completedSeries = 0;
    int               standBursts = 0;
    int               standWalls = 0;
    float             pauseTimer = 0.0f;
    float             pauseDuration = 0.0f;
    float             elapsed = 0.0f;
    float             standHealth = 0.0f;
    MathLib::ZVector3 moveTarget;
    MathLib::ZVector3 moveStart;
    float             progress = 0.0f;
    bool              dead = false;
    // The step after defeat: 5 waits for the tutorial, which sets 4.
    int               arcPhase = 0;
    // By handle, looked up on use, as the base's partners are.
    std::array<GameObjectHolder, 5> swarm;
    GameObjectHolder  health;
    GameObjectHolder  focusPoint;
    GameObjectHolder  shield;
    GameObjectHolder  allScripts;
    GameObjectHolder  ui;
    GameObjectHolder  swarmTracker;

private:
    void              Reflect();
    void              Step(Transform& own, const Transform& target);
    void              StepMoves(Transform& own);
    void              StepStand(Transform& own, const Transform& target);
    void              Die(const Transform* own);
    void              AfterDefeat(Transform& own);
    void              DropHomingCharge(const Transform& own);
    void              BlowUpHitTargets();
    void              RearmShield();
    void              Pause(float seconds);
};
