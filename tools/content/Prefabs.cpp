#include "Content.h"

#include "ContentBuilder.h"

#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/DestroyTime.h"
#include "physics/Rigidbody.h"
#include "player/CommonShipSys.h"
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

// A burst of billboarded particles that lives for seconds.
void AddBurst(ContentBuilder& builder, GameObject* object, const ZVector4& colour, const float size,
              const float seconds)
{
    if (ParticleEmitterComponent* const emitter = builder.Add<ParticleEmitterComponent>(object, "ParticleEmitterComponent"))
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
    AddLifetime(builder, object, seconds);
}

// The full-screen white laid over the picture at the splash and at the end
// of a stage.
void White(ContentBuilder& builder)
{
    GameObject* const white = builder.MakeObject("White", cOrigin);
    builder.AddSprite(white, "White", 0);
    if (SpriteComponent* const sprite = white->GetComponent<SpriteComponent>())
    {
        sprite->fullScreen = true;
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

// The flash of a fighter breaking apart.
void BoomObj(ContentBuilder& builder)
{
    GameObject* const boom = builder.MakeObject("BoomObj", cOrigin);
    AddBurst(builder, boom, ZVector4(1.0f, 0.8f, 0.3f, 1.0f), 0.6f, 1.5f);
    builder.SavePrefab("BoomObj", boom);
}

// A missile's explosion.
void AI_Explosion(ContentBuilder& builder)
{
    GameObject* const explosion = builder.MakeObject("AI_Explosion", cOrigin);
    AddBurst(builder, explosion, ZVector4(1.0f, 0.5f, 0.1f, 1.0f), 1.0f, 2.0f);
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
// the debris under "EnemyFighter" and the shield "EnemyShield_1".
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
    builder.MakeChild(fighter, "EnemyShield_1", cOrigin);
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

} // namespace

void BuildPrefabs(ContentBuilder& builder)
{
    White(builder);
    SplashScreen(builder);
    PathPt(builder);
    LaserProj(builder);
    AI_Missile(builder);
    BoomObj(builder);
    AI_Explosion(builder);
    ShieldShatter1(builder);
    AI_Fighter(builder);
    Prop(builder, "Asteroid", "Asteroid", "AsteroidRock", 1.0f);
    Prop(builder, "Barrel", "Barrel", "BarrelPaint", 0.8f);
}
