#include "Content.h"

#include "ContentBuilder.h"

#include "cutscenes/CutSceneL1S1toS2.h"
#include "cutscenes/Mgr.h"
#include "factory/graphics/components/CameraComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TextComponent.h"
#include "infrastructure/MarkerTrigger.h"
#include "physics/Rigidbody.h"
#include "player/BoundaryChecker.h"
#include "player/CommonShipSys.h"
#include "player/PlayerController.h"
#include "player/Targetter.h"
#include "player/WeaponsController.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/BGMController.h"
#include "ui/PlayerUI.h"

#include <string>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const ZVector3 cOrigin(0.0f, 0.0f, 0.0f);

SpriteComponent* SpriteOn(GameObject* object)
{
    return object->GetComponent<SpriteComponent>();
}

// A HUD sprite in window units; hidden ones start transparent.
GameObject* HudSprite(ContentBuilder& builder, GameObject* parent, const std::string& name, const std::string& texture,
                      const float x, const float y, const float width, const float height)
{
    GameObject* const sprite = builder.MakeSprite(parent, name, texture, ZVector3(x, y, 0.0f),
                                                  ZVector3(width, height, 1.0f));
    SpriteOn(sprite)->sortOrder = 3;
    return sprite;
}

// The reticle the targeting HUD puts over every enemy in view.
void TargetReticle(ContentBuilder& builder)
{
    GameObject* const reticle = builder.MakeSprite(nullptr, "TargetReticle", "target", cOrigin,
                                                   ZVector3(0.08f, 0.14f, 1.0f));
    SpriteOn(reticle)->sortOrder = 3;
    builder.SavePrefab("TargetReticle", reticle);
}

// A gun body on the ship, tagged for the weapons to find it.
void ShipGun(ContentBuilder& builder, GameObject* ship, const std::string& name, const std::string& tag,
             const ZVector3& position)
{
    GameObject* const gun = builder.MakeChild(ship, name, position);
    gun->tag = tag;
    AddGunBarrels(builder, gun);
    // A barrel fires along its own z, the camera looks along its -z: turned
    // about, an unaimed shot goes where the player looks.
    if (Transform* const transform = gun->GetComponent<Transform>())
    {
        transform->m_rotationAxis = ZVector3(0.0f, 180.0f, 0.0f);
    }
}

// The ship is the camera in free flight: the thrust pushes the camera's body,
// the model "Fighter" hangs in front of it, the two gun bodies beside it. The
// camera carries the player's health, weapons and targeting, and is what the
// enemies hunt. It sits in a rig that stays put, whose axes the weapon
// switch throws the gun bodies along.
void PlayerShip(ContentBuilder& builder)
{
    GameObject* const rig = builder.MakeObject("ShipRig", cOrigin);
    GameObject* const camera = builder.MakeChild(rig, "MainCamera", cOrigin);
    camera->tag = "Player";
    camera->GetComponent<Transform>()->m_rotationAxis = ZVector3(180.0f, 0.0f, 0.0f);
    builder.Add<CameraComponent>(camera, "CameraComponent");
    // The controller alone turns the ship: a knock from a fighter pushes the
    // body but never sets it spinning, which nothing would ever stop.
    if (Rigidbody* const body = builder.Add<Rigidbody>(camera, "Rigidbody"))
    {
        body->useGravity = false;
        body->freezeRot = ZVector3(1.0f, 1.0f, 1.0f);
    }
    builder.AddSphere(camera, 2.0f);
    if (CommonShipSys* const ship = builder.Add<CommonShipSys>(camera, "CommonShipSys"))
    {
        ship->alignedFaction = Faction::Player;
        ship->maxHullHealth = 100.0f;
        ship->maxShieldHealth = 0.0f;
    }
    builder.Add<PlayerController>(camera, "PlayerController");
    builder.Add<WeaponsController>(camera, "WeaponsController");
    builder.Add<Targetter>(camera, "Targetter");

    GameObject* const fighter = builder.MakeChild(camera, "Fighter", ZVector3(0.0f, -1.5f, -4.0f));
    builder.AddModel(fighter, "PlayerShip", "ShipHull");
    ShipGun(builder, camera, "GunLeft", "LeftBarrel", ZVector3(1.6f, -1.4f, -3.5f));
    ShipGun(builder, camera, "GunRight", "RightBarrel", ZVector3(-1.6f, -1.4f, -3.5f));

    GameObject* const lines = builder.MakeSprite(nullptr, "SpeedLine", "particle", cOrigin, ZVector3(2.0f, 2.0f, 1.0f));
    SpriteOn(lines)->fullScreen = true;
    SpriteOn(lines)->color = ZVector4(1.0f, 1.0f, 1.0f, 0.0f);
}

} // namespace

// The hull bar, the weapon icons and marker, the charge gauge and the hearts;
// the targeting HUD's hit marker and the boundary warning.
void PlayerHud(ContentBuilder& builder)
{
    GameObject* const ui = builder.MakeObject("UI", cOrigin);
    builder.Add<PlayerUI>(ui, "PlayerUI");
    GameObject* const bar = HudSprite(builder, ui, "HpBar", "HpBar", -0.62f, -0.86f, 0.6f, 0.08f);
    SpriteOn(bar)->endFrame = 99;
    GameObject* const marker = HudSprite(builder, ui, "SelectWeapon", "WeaponMarker", 0.62f, -0.72f, 0.12f, 0.2f);
    SpriteOn(marker)->endFrame = 7;
    HudSprite(builder, ui, "KineticIcon", "KineticIcon", 0.5f, -0.86f, 0.1f, 0.16f);
    HudSprite(builder, ui, "LaserIcon", "LaserIcon", 0.62f, -0.86f, 0.1f, 0.16f);
    HudSprite(builder, ui, "MissileIcon", "MissileIcon", 0.74f, -0.86f, 0.1f, 0.16f);
    GameObject* const transition = HudSprite(builder, ui, "Transition", "WarpUI", 0.0f, 0.0f, 2.0f, 2.0f);
    SpriteOn(transition)->endFrame = 15;
    SpriteOn(transition)->color = ZVector4(1.0f, 1.0f, 1.0f, 0.0f);

    GameObject* const glitch = HudSprite(builder, nullptr, "GlitchPlayerHP", "GlitchPlayerHP", -0.62f, -0.86f, 0.6f,
                                         0.08f);
    SpriteOn(glitch)->endFrame = 8;
    HudSprite(builder, nullptr, "ChargeDia", "ChargeDia", -0.86f, -0.66f, 0.14f, 0.24f);
    HudSprite(builder, nullptr, "ChargeBar", "HpBarBack", -0.62f, -0.74f, 0.4f, 0.04f);
    GameObject* const count = builder.MakeObject("ChargeText", cOrigin);
    if (TextComponent* const text = builder.Add<TextComponent>(count, "TextComponent"))
    {
        text->m_data.text = "0";
        text->m_data.x = -0.8f;
        text->m_data.y = -0.62f;
        text->m_data.scale = 0.5f;
    }
    for (int i = 1; i <= 5; ++i)
    {
        GameObject* const charge = HudSprite(builder, nullptr, "ChargeBullet" + std::to_string(i), "ChargeBulletUp",
                                             -0.78f + 0.08f * static_cast<float>(i), -0.66f, 0.06f, 0.1f);
        SpriteOn(charge)->endFrame = 7;
    }
    for (int i = 1; i <= 3; ++i)
    {
        HudSprite(builder, nullptr, "Heart" + std::to_string(i), "Heart", -0.94f + 0.09f * static_cast<float>(i),
                  0.88f, 0.08f, 0.14f);
    }
    GameObject* const hit = HudSprite(builder, nullptr, "HitMarker", "crosshair", 0.0f, 0.0f, 0.1f, 0.18f);
    hit->tag = "HitUI";
    SpriteOn(hit)->color = ZVector4(1.0f, 1.0f, 1.0f, 0.0f);
    GameObject* const warning = HudSprite(builder, nullptr, "WarningUI", "White", 0.0f, 0.0f, 2.0f, 2.0f);
    SpriteOn(warning)->color = ZVector4(1.0f, 0.1f, 0.1f, 0.0f);
}

namespace
{

// A checkpoint: a billboard in the world.
void Checkpoint(ContentBuilder& builder, const std::string& name, const ZVector3& position)
{
    GameObject* const marker = builder.MakeSprite(nullptr, name, "waypoint", position, ZVector3(6.0f, 6.0f, 1.0f));
    SpriteOn(marker)->isUI = false;
    SpriteOn(marker)->billboarded = true;
}

// The stage's own scripts: the checkpoints, the music they step through, the
// cutscene past the last one and the bounds of the stage.
void StageScripts(ContentBuilder& builder)
{
    GameObject* const scripts = builder.MakeObject("AllScripts", cOrigin);
    if (MarkerTrigger* const trigger = builder.Add<MarkerTrigger>(scripts, "MarkerTrigger"))
    {
        trigger->checkBound = 12.0f;
    }
    if (BGMController* const music = builder.Add<BGMController>(scripts, "BGMController"))
    {
        music->BGM = { "BGM_Level1", "BGM_NEW_ENEMY_WAKE_UP", "BGM_INTENSE_2", "BGM_OMNIOUS_3" };
    }
    builder.Add<CutSceneL1S1toS2>(scripts, "CutSceneL1S1toS2");
    if (BoundaryChecker* const bounds = builder.Add<BoundaryChecker>(scripts, "BoundaryChecker"))
    {
        bounds->warningBound = 1400.0f;
        bounds->maxBound = 1600.0f;
    }
    Checkpoint(builder, "Marker", ZVector3(0.0f, 0.0f, 50.0f));
    Checkpoint(builder, "Marker2", ZVector3(0.0f, 0.0f, 85.0f));
    Checkpoint(builder, "Marker3", ZVector3(0.0f, 0.0f, 120.0f));
}

void Sun(ContentBuilder& builder)
{
    GameObject* const light = builder.MakeObject("Light", ZVector3(40.0f, 80.0f, -40.0f));
    if (LightComponent* const lamp = builder.Add<LightComponent>(light, "LightComponent"))
    {
        lamp->m_lightType = 0;
        lamp->m_diffuseIntensity = ZVector4(1.0f, 0.95f, 0.85f, 1.0f);
        lamp->m_lookAt = ZVector4(0.0f, 0.0f, 200.0f, 1.0f);
    }
}

// Fighters waiting on the way to the first checkpoint, and rocks and
// barrels drifting along the route.
void Encounters(ContentBuilder& builder)
{
    const ZVector3 fighters[] = { ZVector3(-16.0f, 6.0f, 45.0f), ZVector3(16.0f, -4.0f, 50.0f),
                                  ZVector3(0.0f, 12.0f, 55.0f) };
    for (const ZVector3& position : fighters)
    {
        builder.Instantiate("AI_Fighter", position);
    }
    for (int i = 0; i < 12; ++i)
    {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float z = 30.0f + 20.0f * static_cast<float>(i);
        builder.Instantiate(i % 3 == 2 ? "Barrel" : "Asteroid",
                            ZVector3(side * (18.0f + 3.0f * static_cast<float>(i % 4)),
                                     static_cast<float>(i % 5) * 4.0f - 8.0f, z));
    }
}

// The first stage of level one: free flight through three checkpoints. The
// camera's rotation of 180 degrees about x looks along +z, the way ahead.
void Level1S1(ContentBuilder& builder)
{
    builder.BeginScene("Level1S1");
    PlayerShip(builder);
    PlayerHud(builder);
    StageScripts(builder);
    Sun(builder);
    Encounters(builder);
    // Free flight: the scene's camera set-up asks the rig for nothing.
    builder.Add<Mgr>(builder.MakeObject("Mgr", "Mgr", ZVector3(0.0f, 0.0f, 0.0f)), "Mgr");
    builder.SaveScene("Level1S1");
}

} // namespace

void BuildLevel1(ContentBuilder& builder)
{
    TargetReticle(builder);
    BuildWeaponPrefabs(builder);
    Level1S1(builder);
}
