/*
 * Fires random bursts of prefab shots and gives derived minions their lookups and spawning.
 * FireBurst draws a velocity per shot and hands it through LaunchShot to PlaceShot, which creates
 * and sizes the shot; LaunchShot then has it watched. The derived class has to fill the player,
 * camera and mgr handles and radiusSquared before these are used.
 */
#include "enemies/BurstMinion.h"

#include "cutscenes/CamTransit.h"
#include "enemies/BulletHellRules.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "infrastructure/SeedSource.h"
#include "math/Vector2.h"
#include "physics/Rigidbody.h"
#include "platform/SoundManager.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/HitPointIndicator.h"
#include "ui/LVL1S2BGM.h"

#include <algorithm>
#include <cmath>

using MathLib::ZVector3;

namespace
{

const float cBurstVolume = 0.6f;

} // namespace

// Both pointers are stored as they are, so the strings have to outlive the minion and its copies;
// literals do.
BurstMinion::BurstMinion(const char* const behaviourName, const char* const shot)
    : behaviour(behaviourName)
    , shotPrefab(shot)
{
}

Transform* BurstMinion::PlayerTransform()
{
    Transform* const transform = ComponentOf<Transform>(player);
    if (transform == nullptr)
    {
        missing.Report(behaviour, "object tagged \"Player\": it does not fire");
    }
    return transform;
}

bool BurstMinion::CameraInTransit()
{
    const CamTransit* const rig = ComponentOf<CamTransit>(camera);
    if (rig == nullptr)
    {
        missing.Report(behaviour, "CamTransit on an object tagged \"MainCamera\"");
        // Without a rig the answer is no, so a scene that lacks one does not hold the minion back
        // for good.
        return false;
    }
    return rig->inTransit;
}

void BurstMinion::FireBurst(const ZVector3 aim)
{
    const Transform* const own = owner->GetComponent<Transform>();
    const ZVector3 origin = own != nullptr ? own->m_position : ZVector3();
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    const float radius = std::max(m_burst_radius, 0.0f);
    for (int i = 0; i < m_burst_amount; ++i)
    {
        const float a = UniformDraw(generator, 0.0f, radius);
        // With radius 3 and radiusSquared 9, a = 1 gives b = 2.83, which keeps c inside the disc.
        // The square is stored apart from the radius and may not match it; the clamp at 0 keeps
        // the root defined then.
        const float b = std::sqrt(std::max(radiusSquared - a * a, 0.0f));
        // A radius of -3 becomes 0 but its stored square is 9, so b would be 3; the test keeps the
        // offset at zero.
        const float c = radius > 0.0f ? UniformDraw(generator, 0.0f, b) : 0.0f;
        // Only a, the x offset, picks the speed: for radius 3, a = 1 takes m_burst_speed1 and a =
        // 2 takes m_burst_speed2. With radius 0 the test fails and the second speed is used.
        const float speed = a < radius * 0.5f ? m_burst_speed1 : m_burst_speed2;
        LaunchShot(shotPrefab, origin, aim * speed + ZVector3(a, c, 0.0f));
    }
    SoundManager::GetInstance().PlayAudio("Explosion_4", false, cBurstVolume);
}

GameObjectHolder BurstMinion::PlaceShot(const std::string& prefab, const ZVector3& origin, const ZVector3& velocity)
{
    const GameObjectHolder shot = GetFactory()->InstantiatePrefabHandle(prefab);
    if (shot == nullptr)
    {
        missing.Report(behaviour, "prefab \"" + prefab + "\": no shots");
        return shot;
    }
    Transform* const placed = ComponentOf<Transform>(shot);
    if (placed != nullptr)
    {
        placed->m_position = origin;
        placed->m_scale *= m_burst_proj_size;
    }
    TrailRenderer* const trail = ComponentOf<TrailRenderer>(shot);
    if (trail != nullptr)
    {
        trail->Width *= m_burst_proj_size;
    }
    Rigidbody* const body = ComponentOf<Rigidbody>(shot);
    if (body != nullptr)
    {
        body->velocity = velocity;
    }
    return shot;
}

void BurstMinion::LaunchShot(const std::string& prefab, const ZVector3& origin, const ZVector3& velocity)
{
    const GameObjectHolder shot = PlaceShot(prefab, origin, velocity);
    if (shot == nullptr)
    {
        return;
    }
    if (ComponentOf<HitPointIndicator>(mgr) == nullptr)
    {
        missing.Report(behaviour, "HitPointIndicator on an object tagged \"Mgr\": its shots are not watched");
    }
    WatchBullet(mgr, shot);
}

void BurstMinion::SpawnEffect(const std::string& prefab, const ZVector3& position)
{
    Transform* const effect = ComponentOf<Transform>(GetFactory()->InstantiatePrefabHandle(prefab));
    if (effect == nullptr)
    {
        missing.Report(behaviour, "prefab \"" + prefab + "\"");
        return;
    }
    effect->m_position = position;
}

float UniformDraw(std::mt19937& generator, const float lowest, const float highest)
{
    // 24 bits: every value exact in a float, the largest below 1.
    const float unit = static_cast<float>(generator() >> 8) * (1.0f / 16777216.0f);
    // A unit of 0.75 between -0.5 and 0.5 gives 0.25; with the bounds swapped it gives -0.25.
    return lowest + unit * (highest - lowest);
}

ZVector3 ScreenPoint(const float x, const float y, const float depth)
{
    return graphics::GetInstance().Screen2World(MathLib::ZVector2(x, y), depth, false).GetVec3();
}

void PlayStageFinalTrack()
{
    LVL1S2BGM* const music = ComponentOf<LVL1S2BGM>(GetFactory()->FindGameObjectHandle("SoundObjectS2"));
    if (music != nullptr)
    {
        music->PlayFinalTrack();
    }
}
