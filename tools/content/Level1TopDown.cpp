#include "Content.h"

#include "ContentBuilder.h"

#include "cutscenes/BezierCurve.h"
#include "cutscenes/CamTransit.h"
#include "cutscenes/Mgr.h"
#include "enemies/AIProjectileBehaviour.h"
#include "enemies/EnemyStates.h"
#include "enemies/FishAIMovement_TopDown.h"
#include "enemies/MinionSpawnL1S3.h"
#include "enemies/TopDownBackUpMinion.h"
#include "factory/graphics/components/CameraComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/DestroyTime.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "player/MicroTrack.h"
#include "player/Player_DeathCheck.h"
#include "player/Shoot.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/BGMController.h"
#include "ui/ExploSeq.h"

#include <string>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const ZVector3 cOrigin(0.0f, 0.0f, 0.0f);
// The camera rig flies from behind the ship up to this height above the
// play plane y = 0 and looks down on it, the way ahead (-z) at the top.
const float    cCameraHeight = 60.0f;
const ZVector3 cCameraStart(0.0f, 8.0f, 30.0f);

void Lifetime(ContentBuilder& builder, GameObject* object, const float seconds)
{
    if (DestroyTime* const lifetime = builder.Add<DestroyTime>(object, "DestroyTime"))
    {
        lifetime->TimeToDestroy = seconds;
    }
}

// The top-down gun's micro-missile: the first child's sphere finds the
// enemies in range, the missile turns toward the one it latched.
void Bob2(ContentBuilder& builder)
{
    GameObject* const missile = builder.MakeObject("bob_2", cOrigin);
    builder.AddModel(missile, "Missile", "MissileMetal");
    builder.AddTriggerBody(missile, 0.5f);
    if (MicroTrack* const track = builder.Add<MicroTrack>(missile, "MicroTrack"))
    {
        // Strikes within the minion's own size, not only at its very centre.
        track->detRange = 2.0f;
    }
    GameObject* const range = builder.MakeChild(missile, "Range", cOrigin);
    builder.AddTriggerBody(range, 12.0f);
    builder.Add<Component>(range, "RangeCol");
    builder.SavePrefab("bob_2", missile);
}

// A short flash: the micro-missile's hit, a heavy hit, the minion's end.
GameObject* MakeFlash(ContentBuilder& builder, const std::string& name, const std::string& texture, const float size,
                      const float seconds)
{
    GameObject* const flash = builder.MakeSprite(nullptr, name, texture, cOrigin, ZVector3(size, size, 1.0f));
    if (SpriteComponent* const sprite = flash->GetComponent<SpriteComponent>())
    {
        sprite->isUI = false;
        sprite->billboarded = true;
    }
    Lifetime(builder, flash, seconds);
    return flash;
}

void Flash(ContentBuilder& builder, const std::string& name, const std::string& texture, const float size,
           const float seconds)
{
    builder.SavePrefab(name, MakeFlash(builder, name, texture, size, seconds));
}

// The heavy micro-missile's hit: its flash, three small flashes scattered
// round it, then a missile's fireball, all gone before the flash is.
void SuperExp(ContentBuilder& builder)
{
    GameObject* const flash = MakeFlash(builder, "superExp", "spark", 4.0f, 0.8f);
    if (ExploSeq* const sequence = builder.Add<ExploSeq>(flash, "ExploSeq"))
    {
        sequence->mainExplosionName = "AI_Explosion";
        sequence->subExplosionName = "C_exp2";
        sequence->subExplosionAmount = 3;
        sequence->subExplosionOffset = 2.5f;
        sequence->timeBetweenExplosions = 0.1f;
        sequence->despawnTime = 0.4f;
        sequence->coneAngle = 70;
    }
    builder.SavePrefab("superExp", flash);
}

// The minion's volley: a bolt that hurts the player it touches; the minion
// gives it its speed.
void TDArcProjectiles(ContentBuilder& builder)
{
    GameObject* const bolt = builder.MakeObject("TDArcProjectiles", cOrigin);
    builder.AddModel(bolt, "LaserBolt", "EnemyLaser");
    builder.AddTriggerBody(bolt, 0.6f);
    if (AIProjectileBehaviour* const hurt = builder.Add<AIProjectileBehaviour>(bolt, "AIProjectileBehaviour"))
    {
        hurt->damage = 4.0f;
    }
    Lifetime(builder, bolt, 8.0f);
    builder.SavePrefab("TDArcProjectiles", bolt);
}

// The shield a minion carries toward the player.
void BulwarkShieldPrefab(ContentBuilder& builder)
{
    GameObject* const shield = builder.MakeObject("bulwark_shield", cOrigin);
    builder.AddModel(shield, "Cube", "PlayerLaser");
    if (Transform* const transform = shield->GetComponent<Transform>())
    {
        transform->m_scale = ZVector3(3.0f, 0.4f, 0.4f);
    }
    builder.Add<Component>(shield, "BulwarkShield");
    builder.SavePrefab("bulwark_shield", shield);
}

// The charge a dead minion may drop, and the sparkle of its pick-up.
void PowerUpPrefabs(ContentBuilder& builder)
{
    GameObject* const part = builder.MakeSprite(nullptr, "PowerUpPart", "ChargeBulletUp", cOrigin,
                                                ZVector3(2.0f, 2.0f, 1.0f));
    if (SpriteComponent* const sprite = part->GetComponent<SpriteComponent>())
    {
        sprite->isUI = false;
        sprite->billboarded = true;
    }
    builder.AddTriggerBody(part, 1.5f);
    builder.Add<Component>(part, "PowerUp");
    Lifetime(builder, part, 12.0f);
    builder.SavePrefab("PowerUpPart", part);
    Flash(builder, "PowerUpCollect", "spark", 2.0f, 0.5f);
}

// The ship on the play plane under the camera rig: the flat-section
// controller places it, the gun fires upward on the screen. Its halves carry
// the animations the controller and the gun play.
GameObject* TopDownShip(ContentBuilder& builder)
{
    GameObject* const camera = builder.MakeObject("MainCamera", "MainCamera", cCameraStart);
    builder.Add<CameraComponent>(camera, "CameraComponent");
    // The rig's mode and up vector are written by its flight into the
    // section, not read from the scene.
    builder.Add<CamTransit>(camera, "CamTransit");
    builder.Add<Component>(builder.MakeObject("CamAxis", "camAxis", cOrigin), "CamAxis");

    GameObject* const ship = builder.MakeObject("Player", "Player", cOrigin);
    // Nose to the way ahead, where the gun fires.
    ship->GetComponent<Transform>()->m_rotationAxis = ZVector3(0.0f, 180.0f, 0.0f);
    if (Rigidbody* const body = builder.Add<Rigidbody>(ship, "Rigidbody"))
    {
        body->useGravity = false;
    }
    builder.Add<BoxCollider>(ship, "BoxCollider");
    if (CommonShipSys* const hull = builder.Add<CommonShipSys>(ship, "CommonShipSys"))
    {
        hull->alignedFaction = Faction::Player;
        hull->maxHullHealth = 100.0f;
        hull->maxShieldHealth = 0.0f;
    }
    if (FlatController* const flat = builder.Add<FlatController>(ship, "FlatController"))
    {
        flat->depth = cCameraHeight;
        flat->speed = 1.2f;
        flat->lerpStr = 0.5f;
        flat->startPoint = ZVector3(0.0f, -0.6f, 0.0f);
    }
    if (Shoot* const gun = builder.Add<Shoot>(ship, "Shoot"))
    {
        gun->speed = 40.0f;
        gun->fireCD = 0.15f;
        gun->offset = 2.0f;
        gun->damage = 5.0f;
    }
    GameObject* const top = builder.MakeChild(ship, "Top", cOrigin);
    top->tag = "PlayerTop";
    builder.AddModel(top, "PlayerShip", "ShipHull");
    builder.Add<Component>(top, "AnimationComponent");
    GameObject* const bottom = builder.MakeChild(ship, "Bottom", cOrigin);
    bottom->tag = "PlayerBottom";
    builder.Add<Component>(bottom, "AnimationComponent");
    GameObject* const jet = builder.MakeChild(ship, "Jet", ZVector3(0.0f, 0.0f, -1.5f));
    jet->tag = "ThrusterPart";
    builder.Add<Component>(jet, "ParticleEmitterComponent");
    return ship;
}

// A named minion behind its shield, tagged "Enemy" so the gun homes on it;
// the tracker counts its name at its death.
void Minion(ContentBuilder& builder, const std::string& name, const ZVector3& position, const float startDelay)
{
    GameObject* const minion = builder.MakeObject(name, "Enemy", position);
    builder.AddModel(minion, "Fighter", "FighterHull");
    builder.Add<Rigidbody>(minion, "Rigidbody");
    builder.AddSphere(minion, 2.0f);
    if (CommonShipSys* const hull = builder.Add<CommonShipSys>(minion, "CommonShipSys"))
    {
        hull->alignedFaction = Faction::Enemy;
        hull->maxHullHealth = 40.0f;
        hull->maxShieldHealth = 0.0f;
    }
    if (TopDownBackUpMinion* const ai = builder.Add<TopDownBackUpMinion>(minion, "TopDownBackUpMinion"))
    {
        ai->ENEMY_NAME = name;
        ai->m_start_delay = startDelay;
        // Bolts that cross the screen within their lifetime.
        ai->m_spread_speed = 10.0f;
    }
}

// The sun over the play plane, in the stage's own tint.
void TopDownLight(ContentBuilder& builder, const ZVector4& tint)
{
    GameObject* const light = builder.MakeObject("Light", ZVector3(20.0f, 80.0f, -20.0f));
    if (LightComponent* const lamp = builder.Add<LightComponent>(light, "LightComponent"))
    {
        lamp->m_lightType = 0;
        lamp->m_diffuseIntensity = tint;
        lamp->m_lookAt = ZVector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

// The stage's opening camera move: "Mgr" asks the rig to fly into the
// top-down view over the centre of the play plane, marked by "FocusPoint".
void CameraSetUp(ContentBuilder& builder)
{
    builder.Add<Mgr>(builder.MakeObject("Mgr", "Mgr", cOrigin), "Mgr");
    builder.MakeObject("FocusPoint", "FocusPoint", cOrigin);
}

// The stage's scripts: the tracker that ends the stage, the spawner that
// rolls power-ups at the middle minion, the pools' manager and the music.
void TopDownScripts(ContentBuilder& builder)
{
    GameObject* const tracker = builder.MakeObject("EnemyStates", "EnemyStates", cOrigin);
    if (EnemyStates* const states = builder.Add<EnemyStates>(tracker, "EnemyStates"))
    {
        states->enemy1 = "MinionLeft";
        states->enemy2 = "MinionMiddle";
        states->enemy3 = "MinionRight";
    }
    GameObject* const spawner = builder.MakeObject("MinionSpawner", "MinionSpawner", cOrigin);
    builder.Add<Component>(spawner, "BH_MinionController");
    builder.Add<MinionSpawnL1S3>(spawner, "MinionSpawnL1S3");
    CameraSetUp(builder);
    // The layers come in over time; the minions switch to the last track.
    GameObject* const sound = builder.MakeObject("SoundObjectS2", cOrigin);
    if (BGMController* const music = builder.Add<BGMController>(sound, "BGMController"))
    {
        music->BGM = { "BGM_Level1", "BGM_NEW_ENEMY_WAKE_UP", "BGM_INTENSE_2", "BGM_OMNIOUS_3", "BossBGM" };
        music->loadStart = false;
    }
    builder.Add<Component>(sound, "LVL1S2BGM");
    GameObject* const bar = builder.MakeSprite(nullptr, "BossHp", "HpBar", ZVector3(0.0f, 0.86f, 0.0f),
                                               ZVector3(0.8f, 0.06f, 1.0f));
    bar->GetComponent<SpriteComponent>()->sortOrder = 3;
    TopDownLight(builder, ZVector4(1.0f, 0.95f, 0.85f, 1.0f));
}

// The third stage of level one, seen from above: three shielded minions
// across the top of the screen fan bolts at the ship; when all three are
// down the white fades in and the stage ends.
void Level1S3(ContentBuilder& builder)
{
    builder.BeginScene("Level1S3");
    GameObject* const ship = TopDownShip(builder);
    // Each death costs a heart and puts the ship back after two seconds;
    // the last one brings the death screen.
    if (Player_DeathCheck* const death = builder.Add<Player_DeathCheck>(ship, "Player_DeathCheck"))
    {
        death->respawnDelay = 2.0f;
        death->respawnScreenPos = MathLib::ZVector2(0.0f, -0.6f);
        death->explosionPrefabName = "superExp";
        death->gunExpAnimName = "C_exp2";
    }
    PlayerHud(builder);
    TopDownScripts(builder);
    Minion(builder, "MinionLeft", ZVector3(-18.0f, 0.0f, -20.0f), 2.0f);
    Minion(builder, "MinionMiddle", ZVector3(0.0f, 0.0f, -24.0f), 3.0f);
    Minion(builder, "MinionRight", ZVector3(18.0f, 0.0f, -20.0f), 4.0f);
    builder.MakeObject("MiddleMinionSpot", "MiddleMinion", ZVector3(0.0f, 0.0f, -24.0f));
    builder.SaveScene("Level1S3");
}

// A fish that sweeps to and fro along its curve, facing the ship.
GameObject* Fish(ContentBuilder& builder, const std::string& name, const ZVector3& from, const ZVector3& to,
                 const float passesPerSecond)
{
    GameObject* const fish = builder.MakeObject(name, "Enemy", from);
    builder.AddModel(fish, "Fighter", "FighterHull");
    builder.Add<Rigidbody>(fish, "Rigidbody");
    builder.AddSphere(fish, 2.0f);
    if (CommonShipSys* const hull = builder.Add<CommonShipSys>(fish, "CommonShipSys"))
    {
        hull->alignedFaction = Faction::Enemy;
        hull->maxHullHealth = 40.0f;
        hull->maxShieldHealth = 0.0f;
    }
    if (BezierCurve* const curve = builder.Add<BezierCurve>(fish, "BezierCurve"))
    {
        curve->controlPoints = { from, (from + to) * 0.5f + ZVector3(0.0f, 0.0f, -6.0f), to };
    }
    if (FishAIMovement_TopDown* const swim = builder.Add<FishAIMovement_TopDown>(fish, "FishAIMovement_TopDown"))
    {
        swim->movementSpeed = passesPerSecond;
    }
    return fish;
}

// The second half of the third stage: the champion fish sweeps across the
// top of the screen; when its hull is gone the sound fades and the next
// stage loads. The fish face the ship through "Player_Independent".
void Level1S3_2(ContentBuilder& builder)
{
    builder.BeginScene("Level1S3_2");
    TopDownShip(builder);
    PlayerHud(builder);
    CameraSetUp(builder);
    builder.MakeObject("Player_Independent", ZVector3(0.0f, 0.0f, 18.0f));
    Fish(builder, "TriggeredEnemy", ZVector3(-16.0f, 0.0f, -16.0f), ZVector3(16.0f, 0.0f, -16.0f), 0.2f);
    builder.Add<Component>(builder.MakeObject("AllScripts", cOrigin), "MainFishChampion");
    TopDownLight(builder, ZVector4(0.85f, 0.95f, 1.0f, 1.0f));
    builder.SaveScene("Level1S3_2");
}

} // namespace

void BuildLevel1TopDown(ContentBuilder& builder)
{
    Bob2(builder);
    Flash(builder, "C_exp2", "spark", 2.0f, 0.6f);
    SuperExp(builder);
    TDArcProjectiles(builder);
    BulwarkShieldPrefab(builder);
    PowerUpPrefabs(builder);
    // The spark the rig shows for the second of a transit's start.
    Flash(builder, "TransitParticle", "spark", 1.0f, 1.0f);
    // The glow where a spawn manager brings a minion or an emitter in; every
    // later stage's spawns open it too.
    Flash(builder, "MinionPortal", "particle", 4.0f, 0.6f);
    Level1S3(builder);
    Level1S3_2(builder);
}
