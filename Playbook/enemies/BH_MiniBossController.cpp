/*
 * Runs the mini-boss as a small timed state machine on top of the minion controller, which does
 * the actual spawning. While "attacking" is set, patternTimer brings out the two attack objects in
 * turn; the second one clears the flag and gapTimer takes over until EndPattern removes both and
 * switches patterns. Update does nothing past its checks unless the spawner's controller and the
 * player's FlatController are found, and the hull is tested before the timers move.
 */
#include "enemies/BH_MiniBossController.h"

#include "enemies/BH_MinionController.h"
#include "math/Vector2.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BH_MiniBossController>(), true);

const char* const cBehaviour = "BH_MiniBossController";
const float       cFlatDepth = 54.0f;
const ZVector3    cTopDownPoint(-10.0f, 0.0f, 0.0f);
const float       cFirstAttackAt = 2.0f;
const float       cSecondAttackAt = 5.0f;
const float       cPatternGap = 14.0f;
const int         cSurePowerUp = 100;

// The attack prefabs of the two patterns, first and second.
const char* const cAttacks[2][2] = {
    { "MiniBB_Atk1", "MiniBB_Atk3" },
    { "MiniBB_Atk2", "MiniBB_Atk4" },
};

void DestroyHeld(GameObjectHolder& held)
{
    // An empty holder is skipped, so this can be called when only one attack, or none, was made.
    // Clearing the holder afterwards keeps a later call from destroying the same object again.
    if (held != nullptr)
    {
        (*held)->Destroy();
    }
    held = GameObjectHolder();
}

} // namespace

BH_MiniBossController::BH_MiniBossController()
{
    Reflect();
}

BH_MiniBossController::BH_MiniBossController(const BH_MiniBossController& other)
    : Monobehaviour(other)
    , minionSpawner(other.minionSpawner)
    , minionController(other.minionController)
    , player(other.player)
    , mainCamera(other.mainCamera)
    , hpBar(other.hpBar)
    , transitConfig(other.transitConfig)
    , attackA(other.attackA)
    , attackB(other.attackB)
    , active(other.active)
    , attacking(other.attacking)
    , startDelay(other.startDelay)
    , startTimer(other.startTimer)
    , gapTimer(other.gapTimer)
    , pUpSpawnCooldown(other.pUpSpawnCooldown)
    , pUpTimer(other.pUpTimer)
    , pattern(other.pattern)
    , attackStep(other.attackStep)
    , patternTimer(other.patternTimer)
    , screenXSpawnPos(other.screenXSpawnPos)
{
    // The copy registers the addresses of its own fields, so that values set by name reach the
    // copy and not the object it was made from.
    Reflect();
}

void BH_MiniBossController::Reflect()
{
    AddVariable("active", &active);
    AddVariable("startDelay", &startDelay);
    AddVariable("pUpSpawnCooldown", &pUpSpawnCooldown);
    AddVariable("screenXSpawnPos", &screenXSpawnPos);
}

Component* BH_MiniBossController::GetClass()
{
    return new BH_MiniBossController();
}

Component* BH_MiniBossController::Clone()
{
    return new BH_MiniBossController(*this);
}

BH_MiniBossController::~BH_MiniBossController() = default;

void BH_MiniBossController::Start()
{
    Interface::FactoryInterface* const factory = GetFactory();
    pattern = 0;
    startTimer = 0.0f;
    minionSpawner = factory->FindGameObjectHandleWithTag("MinionSpawner");
    minionController = ComponentOf<BH_MinionController>(minionSpawner);
    player = factory->FindGameObjectHandleWithTag("Player");
    mainCamera = factory->FindGameObjectHandle("MainCamera");
    hpBar = factory->InstantiatePrefabHandle("MiniBossHp");
    if (hpBar == nullptr)
    {
        missing.Report(cBehaviour, "prefab \"MiniBossHp\"");
    }
    transitConfig.depth = cFlatDepth;
    transitConfig.basePos = cTopDownPoint;
    // Starting with a full timer makes the first power-up drop on the first frame after
    // startDelay; the later ones wait the whole cooldown.
    pUpTimer = pUpSpawnCooldown;
    attacking = active;
}

void BH_MiniBossController::Update()
{
    minionController = ComponentOf<BH_MinionController>(minionSpawner);
    if (!active)
    {
        return;
    }
    if (minionController == nullptr)
    {
        missing.Report(cBehaviour, "BH_MinionController on an object tagged \"MinionSpawner\": it does nothing");
        return;
    }
    if (ComponentOf<FlatController>(player) == nullptr)
    {
        missing.Report(cBehaviour, "FlatController on an object tagged \"Player\": it waits");
        return;
    }
    // Tested before the start delay, so the boss can die while it is still waiting to attack. The
    // return matters: Die destroys the owner, and nothing below should spawn for it.
    if (Dead())
    {
        Die();
        return;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    startTimer += dt;
    if (startDelay > startTimer)
    {
        return;
    }
    pUpTimer += dt;
    if (pUpTimer >= pUpSpawnCooldown)
    {
        DropPowerUp(*minionController);
        pUpTimer = 0.0f;
    }
    if (attacking)
    {
        patternTimer += dt;
        Attack(*minionController);
    }
    else
    {
        gapTimer += dt;
    }
    // gapTimer is zeroed when the second attack appears, so a pattern that began at 0 s ends at
    // about 19 s: 5 s to the second attack, then the 14 s gap.
    if (!attacking && gapTimer >= cPatternGap)
    {
        EndPattern();
    }
}

// Its own ship, looked up each frame: without one it cannot die.
bool BH_MiniBossController::Dead()
{
    const CommonShipSys* const ship = owner->GetComponent<CommonShipSys>();
    if (ship == nullptr)
    {
        missing.Report(cBehaviour, "CommonShipSys on its own object: it cannot die");
        return false;
    }
    return ship->currHullHealth <= 0.0f;
}

void BH_MiniBossController::Die()
{
    DestroyHeld(attackA);
    DestroyHeld(attackB);
    DestroyHeld(hpBar);
    owner->Destroy();
}

void BH_MiniBossController::DropPowerUp(BH_MinionController& controller)
{
    const Transform* const own = owner->GetComponent<Transform>();
    // TrySpawnPowerUp draws 0 to 99 and succeeds below the chance, so 100 cannot miss. The
    // controller then puts its chance back to the base rate, which also ends any growth built up
    // by earlier misses.
    controller.powerupChance = cSurePowerUp;
    controller.TrySpawnPowerUp(own != nullptr ? own->m_position : ZVector3(), false);
}

void BH_MiniBossController::Attack(BH_MinionController& controller)
{
    // Keeps both indices inside cAttacks; a step of 2 means that both attacks of the pattern are
    // out.
    if ((pattern != 0 && pattern != 1) || attackStep > 1)
    {
        return;
    }
    const float due = attackStep == 0 ? cFirstAttackAt : cSecondAttackAt;
    // One call makes at most one attack. If a long frame takes patternTimer from 1 s to 6 s, the
    // first attack comes now and the second on the next frame.
    if (patternTimer < due)
    {
        return;
    }
    const GameObjectHolder made = controller.SpawnAtScreenPos(cAttacks[pattern][attackStep],
                                                              ZVector2(screenXSpawnPos, 0.0f), transitConfig.depth);
    if (attackStep == 0)
    {
        attackA = made;
        attackStep = 1;
        return;
    }
    attackB = made;
    attackStep = 2;
    gapTimer = 0.0f;
    attacking = false;
}

void BH_MiniBossController::EndPattern()
{
    DestroyHeld(attackA);
    DestroyHeld(attackB);
    // Alternates 0, 1, 0. The step and the timer are cleared with it, so that the next pattern
    // again waits 2 s for its first attack.
    pattern = pattern < 1 ? pattern + 1 : 0;
    attackStep = 0;
    patternTimer = 0.0f;
    attacking = true;
}
