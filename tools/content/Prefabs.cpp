#include "Content.h"

#include "ContentBuilder.h"

#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "infrastructure/DestroyTime.h"
#include "physics/Rigidbody.h"
#include "player/CommonShipSys.h"
#include "player/KineticBarrel.h"
#include "player/KineticProjectile.h"
#include "player/LaserBarrel.h"
#include "player/LazerProjectile.h"
#include "player/MissleBarrel.h"
#include "player/MissleSwarm.h"
#include "ui/BarrelFlash.h"
#include "ui/DelayedLazerImpact.h"
#include "ui/ExplodeTrails.h"
#include "ui/Explosion.h"
#include "ui/ExplosionBehaviour.h"
#include "ui/Fade.h"
#include "ui/ShieldEffect.h"
#include "ui/ShieldFlash.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const ZVector3 cOrigin(0.0f, 0.0f, 0.0f);

void AddLifetime(ContentBuilder& builder, GameObject* object, const float seconds)
{
    if (DestroyTime* const lifetime = builder.Add<DestroyTime>(object, "DestroyTime"))
    {
        lifetime->TimeToDestroy = seconds;
    }
}

// Billboarded sparks fading from colour over seconds.
ParticleEmitterComponent* AddSparks(ContentBuilder& builder, GameObject* object, const ZVector4& colour,
                                    const float size, const float seconds)
{
    ParticleEmitterComponent* const emitter = builder.Add<ParticleEmitterComponent>(object, "ParticleEmitterComponent");
    if (emitter != nullptr)
    {
        emitter->TextureName = "spark";
        emitter->color = colour;
        emitter->colorSecondary = ZVector4(colour.x, colour.y * 0.3f, 0.0f, 0.0f);
        emitter->colorLifeTime = seconds;
        emitter->colorUniform = false;
        emitter->EmitRate = 200.0f;
        emitter->ScaleBegin = size;
        emitter->ScaleEnd = 0.0f;
        emitter->ScaleLifeTime = seconds;
        emitter->ScaleUniform = false;
        emitter->ScaleUp = false;
        emitter->LifeTime = seconds;
        emitter->Speed = 6.0f;
        emitter->Radius = 0.5f;
        emitter->variation = 1.0f;
    }
    return emitter;
}

// A burst of sparks that lives for seconds.
void AddBurst(ContentBuilder& builder, GameObject* object, const ZVector4& colour, const float size,
              const float seconds)
{
    AddSparks(builder, object, colour, size, seconds);
    AddLifetime(builder, object, seconds);
}

// The full-screen white laid over the picture at the end of a stage: it
// fades in by itself, its last step ending above 1, in about two seconds.
void White(ContentBuilder& builder)
{
    GameObject* const white = builder.MakeObject("White", cOrigin);
    builder.AddSprite(white, "White", 0);
    if (SpriteComponent* const sprite = white->GetComponent<SpriteComponent>())
    {
        sprite->fullScreen = true;
        sprite->color.w = 0.0f;
    }
    if (Fade* const fade = builder.Add<Fade>(white, "Fade"))
    {
        fade->speed = 0.52f;
    }
    builder.SavePrefab("White", white);
}

// The splash shows the title's last frame, fades, then plays the title
// frames and the loading frames (the splash step switches them).
void SplashScreen(ContentBuilder& builder)
{
    GameObject* const splash = builder.MakeObject("SplashScreen", cOrigin);
    builder.AddSprite(splash, "SplashScreen", 0);
    if (SpriteComponent* const sprite = splash->GetComponent<SpriteComponent>())
    {
        sprite->fullScreen = true;
        sprite->currentFrame = 80;
        sprite->startFrame = 80;
        sprite->endFrame = 80;
        // The title's 81 frames in about three seconds.
        sprite->speed = 27.0f;
    }
    builder.SavePrefab("SplashScreen", splash);
}

// A point of a path that a test behaviour lays out.
void PathPt(ContentBuilder& builder)
{
    builder.SavePrefab("PathPt", builder.MakeObject("PathPt", cOrigin));
}

// The enemy fighters' laser bolt: the firing leaf sets its velocity and
// direction.
void LaserProj(ContentBuilder& builder)
{
    GameObject* const bolt = builder.MakeObject("LaserProj", cOrigin);
    builder.AddModel(bolt, "LaserBolt", "EnemyLaser");
    builder.AddTriggerBody(bolt, 0.3f);
    builder.Add<Component>(bolt, "AIProjectileBehaviour");
    AddLifetime(builder, bolt, 3.0f);
    builder.SavePrefab("LaserProj", bolt);
}

// The enemy fighters' homing missile, flown by its own tree.
void AI_Missile(ContentBuilder& builder)
{
    GameObject* const missile = builder.MakeObject("AI_Missile", cOrigin);
    builder.AddModel(missile, "Missile", "MissileMetal");
    builder.AddTriggerBody(missile, 0.4f);
    if (Rigidbody* const body = missile->GetComponent<Rigidbody>())
    {
        body->clampSpeed = true;
        body->maxSpeed = 30.0f;
    }
    builder.Add<Component>(missile, "T_FighterMissile");
    AddLifetime(builder, missile, 6.0f);
    builder.SavePrefab("AI_Missile", missile);
}

// A spark thrown out of a fighter's death, drawing its trail.
void ExplodeTrail(ContentBuilder& builder)
{
    GameObject* const spark = builder.MakeObject("ExplodeTrail", cOrigin);
    spark->GetComponent<Transform>()->m_scale = ZVector3(0.3f, 0.3f, 0.3f);
    builder.Add<Rigidbody>(spark, "Rigidbody");
    if (ParticleEmitterComponent* const emitter = AddSparks(builder, spark, ZVector4(1.0f, 0.7f, 0.3f, 1.0f), 0.9f, 0.3f))
    {
        emitter->Speed = 0.5f;
    }
    if (TrailRenderer* const trail = builder.Add<TrailRenderer>(spark, "TrailRenderer"))
    {
        trail->color = { ZVector4(1.0f, 0.8f, 0.4f, 1.0f), ZVector4(0.8f, 0.2f, 0.0f, 0.0f) };
        trail->Width = 0.35f;
        trail->EndScale = 0.2f;
        trail->Particle_Distance = 0.4f;
        trail->TrailCount = 60;
        trail->Lifetime = 0.4f;
    }
    AddLifetime(builder, spark, 1.0f);
    builder.SavePrefab("ExplodeTrail", spark);
}

// A fighter breaking apart: a flash of sparks, trails thrown all round and a
// shock ball that swells out of it with the blast's sound. The ball grows
// under a parent a fifth its size, so that it ends some six units wide.
void BoomObj(ContentBuilder& builder)
{
    GameObject* const boom = builder.MakeObject("BoomObj", cOrigin);
    AddBurst(builder, boom, ZVector4(1.0f, 0.8f, 0.3f, 1.0f), 0.6f, 1.5f);
    if (ExplodeTrails* const trails = builder.Add<ExplodeTrails>(boom, "ExplodeTrails"))
    {
        trails->prefabName = "ExplodeTrail";
        trails->spawnAmt = 10;
        trails->force = 12.0f;
        trails->lifetime = 0.6f;
        trails->lifetimeVariance = 6;
        trails->scaleVariance = 3;
        trails->forceVariance = 80;
        trails->initDelayVariance = 1;
    }
    GameObject* const blast = builder.MakeChild(boom, "Blast", cOrigin);
    blast->GetComponent<Transform>()->m_scale = ZVector3(0.2f, 0.2f, 0.2f);
    GameObject* const ball = builder.MakeChild(blast, "ShockBall", cOrigin);
    builder.AddModel(ball, "Asteroid", "BlastGlow");
    builder.Add<Explosion>(ball, "Explosion");
    builder.SavePrefab("BoomObj", boom);
}

// One of a fireball's three emitters, which the fireball swells and
// collapses.
void FireballPart(ContentBuilder& builder, GameObject* fireball, const std::string& name, const ZVector4& colour,
                  const float seconds)
{
    GameObject* const part = builder.MakeChild(fireball, name, cOrigin);
    if (ParticleEmitterComponent* const emitter = AddSparks(builder, part, colour, 0.0f, seconds))
    {
        emitter->Speed = 2.0f;
        emitter->Radius = 0.8f;
    }
}

// A missile's explosion: a spark flash and a fireball that swells at once,
// holds a moment, and collapses into smoke.
void AI_Explosion(ContentBuilder& builder)
{
    GameObject* const explosion = builder.MakeObject("AI_Explosion", cOrigin);
    AddBurst(builder, explosion, ZVector4(1.0f, 0.5f, 0.1f, 1.0f), 1.0f, 2.0f);
    if (ExplosionBehaviour* const fireball = builder.Add<ExplosionBehaviour>(explosion, "ExplosionBehaviour"))
    {
        fireball->TimeToExplode = 0.1f;
        fireball->Speed = 0.5f;
        fireball->Scale = 3.0f;
        fireball->PartScale = 0.3f;
    }
    FireballPart(builder, explosion, "Fire", ZVector4(1.0f, 0.45f, 0.1f, 1.0f), 0.6f);
    FireballPart(builder, explosion, "Smoke", ZVector4(0.25f, 0.22f, 0.2f, 0.8f), 1.2f);
    FireballPart(builder, explosion, "Flame", ZVector4(1.0f, 0.85f, 0.3f, 1.0f), 0.4f);
    builder.SavePrefab("AI_Explosion", explosion);
}

// The shards of a fighter's shield when it breaks.
void ShieldShatter1(ContentBuilder& builder)
{
    GameObject* const shards = builder.MakeObject("ShieldShatter1", cOrigin);
    AddBurst(builder, shards, ZVector4(0.4f, 0.8f, 1.0f, 1.0f), 0.4f, 1.0f);
    builder.SavePrefab("ShieldShatter1", shards);
}

// A debris part thrown when the fighter dies.
void AddDebris(ContentBuilder& builder, GameObject* parent, const std::string& name, const ZVector3& position)
{
    GameObject* const part = builder.MakeChild(parent, name, position);
    if (Transform* const transform = part->GetComponent<Transform>())
    {
        transform->m_scale = ZVector3(0.3f, 0.3f, 0.3f);
    }
    builder.AddModel(part, "Cube", "FighterHull");
    builder.Add<Rigidbody>(part, "Rigidbody");
}

// The enemy fighter under its tree: the probe "ObsCol" that feels obstacles,
// the debris under "EnemyFighter" and the shield "EnemyShield_1" with its
// shell.
void AI_Fighter(ContentBuilder& builder)
{
    GameObject* const fighter = builder.MakeObject("AI_Fighter", "Enemy", cOrigin);
    builder.AddModel(fighter, "Fighter", "FighterHull");
    builder.Add<Rigidbody>(fighter, "Rigidbody");
    builder.AddSphere(fighter, 1.2f);
    if (CommonShipSys* const ship = builder.Add<CommonShipSys>(fighter, "CommonShipSys"))
    {
        ship->alignedFaction = Faction::Enemy;
        ship->maxHullHealth = 30.0f;
        ship->maxShieldHealth = 20.0f;
        ship->destroyOnDeath = true;
    }
    builder.Add<Component>(fighter, "T_Fighter");

    GameObject* const probe = builder.MakeChild(fighter, "ObsCol", ZVector3(0.0f, 0.0f, 3.0f));
    builder.AddTriggerBody(probe, 3.0f);
    GameObject* const debris = builder.MakeChild(fighter, "EnemyFighter", cOrigin);
    AddDebris(builder, debris, "Debris1", ZVector3(-0.8f, 0.0f, 0.0f));
    AddDebris(builder, debris, "Debris2", ZVector3(0.8f, 0.0f, 0.0f));
    GameObject* const shield = builder.MakeChild(fighter, "EnemyShield_1", cOrigin);
    builder.Add<ShieldFlash>(shield, "ShieldFlash");
    // The shell, both halves of the flash, breathes and turns.
    GameObject* const shell = builder.MakeChild(shield, "ShieldShell", cOrigin);
    shell->GetComponent<Transform>()->m_scale = ZVector3(2.2f, 1.6f, 2.6f);
    builder.AddModel(shell, "Asteroid", "ShieldGlow");
    if (ShieldEffect* const pulse = builder.Add<ShieldEffect>(shell, "ShieldEffect"))
    {
        pulse->rotationSpeed = 0.8f;
        pulse->minAlpha = 0.2f;
        pulse->maxAlpha = 0.35f;
    }
    builder.SavePrefab("AI_Fighter", fighter);
}

// Scenery that floats in the stages.
void Prop(ContentBuilder& builder, const std::string& name, const std::string& model, const std::string& material,
          const float radius)
{
    GameObject* const prop = builder.MakeObject(name, cOrigin);
    builder.AddModel(prop, model, material);
    builder.Add<Rigidbody>(prop, "Rigidbody");
    builder.AddSphere(prop, radius);
    builder.SavePrefab(name, prop);
}

// The light each barrel lights for a shot; the flash darkens it again.
void BarrelFlashPrefab(ContentBuilder& builder)
{
    GameObject* const flash = builder.MakeObject("BarrelFlash", cOrigin);
    if (LightComponent* const light = builder.Add<LightComponent>(flash, "LightComponent"))
    {
        light->m_diffuseIntensity = ZVector4(1.0f, 0.8f, 0.4f, 1.0f);
    }
    if (BarrelFlash* const timer = builder.Add<BarrelFlash>(flash, "BarrelFlash"))
    {
        timer->lifetime = 0.05f;
    }
    builder.SavePrefab("BarrelFlash", flash);
}

// The gun's bullet and the laser's bolt: the barrel sets their heading and
// speed; a contact with an enemy ends them.
void KineticProjectilePrefab(ContentBuilder& builder)
{
    GameObject* const bullet = builder.MakeObject("KineticProjectile", cOrigin);
    if (Transform* const transform = bullet->GetComponent<Transform>())
    {
        transform->m_scale = ZVector3(0.5f, 0.5f, 0.5f);
    }
    builder.AddModel(bullet, "LaserBolt", "PlayerLaser");
    builder.AddTriggerBody(bullet, 0.6f);
    builder.Add<KineticProjectile>(bullet, "KineticProjectile");
    builder.SavePrefab("KineticProjectile", bullet);
}

void LazerProjectilePrefab(ContentBuilder& builder)
{
    GameObject* const bolt = builder.MakeObject("LazerProjectile", cOrigin);
    builder.AddModel(bolt, "LaserBolt", "PlayerLaser");
    builder.AddTriggerBody(bolt, 0.6f);
    builder.Add<LazerProjectile>(bolt, "LazerProjectile");
    builder.SavePrefab("LazerProjectile", bolt);
}

// The player's homing missile; its barrel gives it the target.
void MissleProjectilePrefab(ContentBuilder& builder)
{
    GameObject* const missile = builder.MakeObject("MissleProjectile", cOrigin);
    builder.AddModel(missile, "Missile", "MissileMetal");
    builder.AddTriggerBody(missile, 0.8f);
    builder.Add<MissleSwarm>(missile, "MissleSwarm");
    builder.SavePrefab("MissleProjectile", missile);
}

// Holds the laser's impact until the bolt arrives.
void LDelaySound(ContentBuilder& builder)
{
    GameObject* const impact = builder.MakeObject("LDelaySound", cOrigin);
    builder.Add<DelayedLazerImpact>(impact, "DelayedLazerImpact");
    builder.SavePrefab("LDelaySound", impact);
}

// The spark of a bullet or missile striking, and the glow of a laser hit.
void WeaponHits(ContentBuilder& builder)
{
    GameObject* const sparks = builder.MakeObject("SmallSparks", cOrigin);
    AddBurst(builder, sparks, ZVector4(1.0f, 0.9f, 0.5f, 1.0f), 0.3f, 0.5f);
    builder.SavePrefab("SmallSparks", sparks);
    GameObject* const glow = builder.MakeObject("LightTestMgr_L", cOrigin);
    AddBurst(builder, glow, ZVector4(0.4f, 0.9f, 1.0f, 1.0f), 0.4f, 0.5f);
    builder.SavePrefab("LightTestMgr_L", glow);
}

// The gun bodies that fly in at a weapon switch.
void Gunbody(ContentBuilder& builder, const std::string& name, const std::string& tag)
{
    GameObject* const body = builder.MakeObject(name, tag, cOrigin);
    AddGunBarrels(builder, body);
    builder.SavePrefab(name, body);
}

} // namespace

// One gun body: the model, the body the switch throws, and a barrel for
// each weapon, of which the controller drives the selected one.
void AddGunBarrels(ContentBuilder& builder, GameObject* const body)
{
    if (Transform* const transform = body->GetComponent<Transform>())
    {
        transform->m_scale = ZVector3(0.3f, 0.3f, 0.6f);
    }
    builder.AddModel(body, "Barrel", "BarrelPaint");
    if (Rigidbody* const rigidbody = builder.Add<Rigidbody>(body, "Rigidbody"))
    {
        rigidbody->useGravity = false;
    }
    if (KineticBarrel* const gun = builder.Add<KineticBarrel>(body, "KineticBarrel"))
    {
        gun->fireInterval = 0.1f;
        gun->offset = 2.0f;
        gun->projectileSpeed = 160.0f;
        gun->projectileLifetime = 1.5f;
        gun->projectileDamage = 5.0f;
        gun->audio = true;
    }
    if (LaserBarrel* const laser = builder.Add<LaserBarrel>(body, "LaserBarrel"))
    {
        laser->fireInterval = 0.5f;
        laser->burstInterval = 0.08f;
        laser->maxBurstCount = 3;
        laser->damage = 4.0f;
        laser->offset = 2.0f;
        laser->maxRange = 300.0f;
        laser->projectileLifetime = 1.5f;
        laser->projectileSpeed = 200.0f;
        laser->audio = true;
    }
    if (MissleBarrel* const launcher = builder.Add<MissleBarrel>(body, "MissleBarrel"))
    {
        launcher->fireInterval = 0.5f;
        launcher->offset = 2.0f;
        // The missile scales its speed by the frame time into its velocity.
        launcher->speed = 2400.0f;
        launcher->trackingStr = 4.0f;
        launcher->lifetime = 4.0f;
        launcher->audio = true;
        launcher->damage = 15.0f;
    }
}

void BuildPrefabs(ContentBuilder& builder)
{
    White(builder);
    SplashScreen(builder);
    PathPt(builder);
    LaserProj(builder);
    AI_Missile(builder);
    ExplodeTrail(builder);
    BoomObj(builder);
    AI_Explosion(builder);
    ShieldShatter1(builder);
    AI_Fighter(builder);
    Prop(builder, "Asteroid", "Asteroid", "AsteroidRock", 1.0f);
    Prop(builder, "Barrel", "Barrel", "BarrelPaint", 0.8f);
}

void BuildWeaponPrefabs(ContentBuilder& builder)
{
    BarrelFlashPrefab(builder);
    KineticProjectilePrefab(builder);
    LazerProjectilePrefab(builder);
    MissleProjectilePrefab(builder);
    LDelaySound(builder);
    WeaponHits(builder);
    Gunbody(builder, "GunbodyL", "LeftBarrel");
    Gunbody(builder, "GunbodyR", "RightBarrel");
}
