/*
 * Builds the small scene the weapon tests run in and gives them ways to look into it. Build writes
 * the prefab files first, then makes the rig, the ship, the two gun bodies and the HUD, leaving
 * out what Parts switches off. The pointers it stores are what a test works with, so Build has to
 * run before they are used. The helpers find live objects by name, count lines of output, read
 * hull and transforms, and press the fire button.
 */
#include "player/tests/WeaponsFixture.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "physics/Rigidbody.h"
#include "platform/InputSeam.h"
#include "player/CommonShipSys.h"
#include "player/WeaponsController.h"
#include "runtime/Transform.h"
#include "ui/PlayerUI.h"

#include <sstream>

using MathLib::ZVector3;

namespace
{

// Ends with a newline after the Transform block, so component blocks that open with "---" can be
// appended directly.
std::string Header(const std::string& name)
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + name + "\nstring prefabName:" + name +
           "\n---\nTransform:\nVector3 m_scale:x:1, y:1, z:1\n";
}

// Each gun body carries a barrel for all three weapons, so a selection finds its barrel on either
// side. The firing intervals are whole numbers of 1/64 s steps: 0.125 is 8 steps, 0.5 is 32 and
// 0.0625 is 4, which lets a test count shots by frames without rounding.
const char* const cBarrels = "---\nRigidbody:\n"
                             "---\nKineticBarrel:\nfloat fireInterval:0.125\nfloat offset:2\nfloat projectileSpeed:50\n"
                             "float projectileLifetime:10\nfloat projectileDamage:5\nbool audio:True\n"
                             "---\nLaserBarrel:\nfloat fireInterval:0.5\nfloat burstInterval:0.0625\n"
                             "int maxBurstCount:3\nfloat damage:7\nfloat offset:2\nfloat projectileLifetime:5\n"
                             "float projectileSpeed:100\nbool audio:True\n"
                             "---\nMissleBarrel:\nfloat fireInterval:0.5\nfloat offset:2\nfloat speed:4096\n"
                             "float trackingStr:1\nfloat lifetime:3\nfloat damage:20\n";

} // namespace

void WeaponsTest::Build(const Parts& parts)
{
    // A test may build more than once. Clearing the pointers keeps a part that is switched off
    // this time from pointing at an object of the previous scene, and the rig check below relies
    // on it.
    rig = ship = left = right = nullptr;
    weapons = nullptr;
    ui = nullptr;
    SetStep(cStep);
    if (parts.gunBodyPrefabs)
    {
        WritePrefab("GunbodyL", Header("GunbodyL") + cBarrels);
        WritePrefab("GunbodyR", Header("GunbodyR") + cBarrels);
    }
    WritePrefab("BarrelFlash", Header("BarrelFlash") +
                                   "---\nLightComponent:\nVector4 m_diffuseIntensity:x:1, y:0.5, z:0.25, w:1\n"
                                   "---\nBarrelFlash:\nfloat lifetime:0.05\n");
    for (const char* const projectile : { "KineticProjectile", "LazerProjectile", "MissleProjectile" })
    {
        // The missile's behaviour is the one component not named like its prefab; the other two
        // projectiles use the same name for both.
        const std::string behaviour = std::string(projectile) == "MissleProjectile" ? "MissleSwarm" : projectile;
        WritePrefab(projectile, Header(projectile) + "---\nRigidbody:\n" +
                                    (parts.projectileBehaviours ? "---\n" + behaviour + ":\n" : ""));
    }
    WritePrefab("LDelaySound", Header("LDelaySound") + "---\nDelayedLazerImpact:\n");
    WritePrefab("SmallSparks", Header("SmallSparks"));
    WritePrefab("LightTestMgr_L", Header("LightTestMgr_L"));

    if (parts.rig)
    {
        rig = Spawn("Rig");
        GetFactory()->AddComponent(rig, "Rigidbody", false);
    }
    ship = Spawn("Ship", "Player");
    if (rig != nullptr)
    {
        EXPECT_TRUE(ship->SetParent(rig->id));
    }
    weapons = Add<WeaponsController>(ship);
    ASSERT_NE(weapons, nullptr);
    if (parts.barrels)
    {
        // The scene's own gun bodies come from a separate prefab, so they exist even when
        // gunBodyPrefabs is false and GunbodyL and GunbodyR are not written.
        WritePrefab("SceneBarrel", Header("SceneBarrel") + cBarrels);
        left = GetFactory()->InstantiatePrefab("SceneBarrel");
        right = GetFactory()->InstantiatePrefab("SceneBarrel");
        ASSERT_NE(left, nullptr) << Output();
        ASSERT_NE(right, nullptr);
        // Both come from one prefab and start out with the same name; the name and the tag set
        // here tell left from right.
        left->name = "LeftBody";
        right->name = "RightBody";
        left->tag = "LeftBarrel";
        right->tag = "RightBarrel";
        EXPECT_TRUE(left->SetParent(ship->id));
        EXPECT_TRUE(right->SetParent(ship->id));
        TransformOf(left).m_position = ZVector3(1.0f, 0.0f, 0.0f);
        TransformOf(right).m_position = ZVector3(-1.0f, 0.0f, 0.0f);
    }
    if (parts.hud)
    {
        GameObject* const hud = Spawn("UI");
        const char* const icons[] = { "SelectWeapon", "KineticIcon", "LaserIcon", "MissileIcon" };
        float x = 0.0f;
        for (const char* const name : icons)
        {
            GameObject* const icon = Spawn(name, "NONE", ZVector3(x, -0.8f, 0.0f));
            EXPECT_TRUE(icon->SetParent(hud->id));
            GetFactory()->AddComponent(icon, "SpriteComponent", false);
            x += 0.1f;
        }
        ui = Add<PlayerUI>(hud);
    }
}

GameObject* WeaponsTest::Enemy(const ZVector3& position, const std::string& name)
{
    GameObject* const enemy = Spawn(name, "Enemy", position);
    CommonShipSys* const health = Add<CommonShipSys>(enemy);
    health->maxHullHealth = 100.0f;
    health->invinTime = 0.0f;
    return enemy;
}

// The enemy must still exist and have its CommonShipSys, as the pointer is not checked.
float WeaponsTest::Hull(GameObject* const enemy) const
{
    return enemy->GetComponent<CommonShipSys>()->currHullHealth;
}

std::vector<GameObject*> WeaponsTest::Named(const std::string& name) const
{
    std::vector<GameObject*> found;
    for (const auto& group : GetFactory()->GetGameObjectMap())
    {
        for (const auto& entry : group.second)
        {
            // An object marked for destruction can still be in the map, so it is left out along
            // with null entries.
            if (entry.second != nullptr && entry.second->name == name && entry.second->toBeDestroyed == 0)
            {
                found.push_back(entry.second);
            }
        }
    }
    return found;
}

int WeaponsTest::LinesWith(const std::string& text) const
{
    std::istringstream lines(Output());
    int count = 0;
    for (std::string line; std::getline(lines, line);)
    {
        // Counts lines, not occurrences: a line holding the text twice adds 1.
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

Transform& WeaponsTest::TransformOf(GameObject* const object)
{
    return *object->GetComponent<Transform>();
}

Rigidbody& WeaponsTest::BodyOf(GameObject* const object)
{
    return *object->GetComponent<Rigidbody>();
}

ZVector3 WeaponsTest::WorldOf(GameObject* const object)
{
    return TransformOf(object).m_world_pos;
}

void WeaponsTest::HoldFire()
{
    InputSeam::PressMouseButton("left");
}
