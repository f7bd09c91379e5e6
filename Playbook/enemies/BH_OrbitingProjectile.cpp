/*
 * Creates a set of bullets around its own object and places them afresh every frame. Once the
 * delay is over, Update fills the list of orbiters through MakeOrbiters, takes the turning axis
 * from the centre's rotation and gives each orbiter an offset. During the opening that offset is
 * stored in the entry; afterwards the stored one is the rest direction from which the swing and
 * the changing radius are computed. The destructor destroys the orbiters, so the list must keep
 * their handles for as long as the centre lives.
 */
#include "enemies/BH_OrbitingProjectile.h"

#include "ai/LeafNode.h"
#include "cutscenes/CamTransit.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulletHellRules.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <cmath>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BH_OrbitingProjectile>(), true);

const int cArcMode = 1;

} // namespace

BH_OrbitingProjectile::BH_OrbitingProjectile()
{
    Reflect();
}

BH_OrbitingProjectile::BH_OrbitingProjectile(const BH_OrbitingProjectile& other)
    : Monobehaviour(other)
    , orbiters(other.orbiters)
    , mainCamera(other.mainCamera)
    , delay(other.delay)
    , prefabName(other.prefabName)
    , initTime(other.initTime)
    , orbiterCount(other.orbiterCount)
    , spawnArcRange(other.spawnArcRange)
    , initRad(other.initRad)
    , orbitAxis(other.orbitAxis)
    , angularVelMag(other.angularVelMag)
    , angularVelPeriod(other.angularVelPeriod)
    , radialWaveMag(other.radialWaveMag)
    , radialWavePeriod(other.radialWavePeriod)
    , elapsed(other.elapsed)
    , missing(other.missing)
{
    Reflect();
}

void BH_OrbitingProjectile::Reflect()
{
    AddVariable("delay", &delay);
    AddVariable("prefabName", &prefabName);
    AddVariable("initTime", &initTime);
    AddVariable("orbiterCount", &orbiterCount);
    AddVariable("spawnArcRange", &spawnArcRange);
    AddVariable("initRad", &initRad);
    AddVariable("orbitAxis", &orbitAxis);
    AddVariable("angularVelMag", &angularVelMag);
    AddVariable("angularVelPeriod", &angularVelPeriod);
    AddVariable("radialWaveMag", &radialWaveMag);
    AddVariable("radialWavePeriod", &radialWavePeriod);
}

Component* BH_OrbitingProjectile::GetClass()
{
    return new BH_OrbitingProjectile();
}

Component* BH_OrbitingProjectile::Clone()
{
    return new BH_OrbitingProjectile(*this);
}

BH_OrbitingProjectile::~BH_OrbitingProjectile()
{
    for (const OrbiterEntry& entry : orbiters)
    {
        // An orbiter can be gone before the centre; its entry stays in the list with a null handle
        // and is passed over.
        if (entry.orbiter != nullptr)
        {
            (*entry.orbiter)->Destroy();
        }
    }
}

void BH_OrbitingProjectile::Start()
{
    mainCamera = GetFactory()->FindGameObjectHandle("MainCamera");
}

bool BH_OrbitingProjectile::Billboards() const
{
    const CamTransit* const rig = ComponentOf<CamTransit>(mainCamera);
    // True for a main camera without a CamTransit, or with one in arc mode; false without a
    // camera. MakeOrbiters asks at creation, so a later change of camera mode does not alter
    // orbiters that already exist.
    return mainCamera != nullptr && (rig == nullptr || rig->mode == cArcMode);
}

void BH_OrbitingProjectile::MakeOrbiters()
{
    for (int i = 0; i < orbiterCount; ++i)
    {
        const GameObjectHolder orbiter(GetFactory()->InstantiatePrefabHandle(prefabName));
        if (orbiter == nullptr)
        {
            missing.Report("BH_OrbitingProjectile", "orbiter from the prefab \"" + prefabName + "\": skipped");
            continue;
        }
        BulletHell_BaseBullet* const bullet = BulletOf(orbiter);
        if (bullet != nullptr)
        {
            // Set together with the moveDir that Update writes each frame: this component supplies
            // the bullet's direction, pointing outwards from the centre.
            bullet->customDir = true;
        }
        SpriteComponent* const sprite = (*orbiter)->GetComponent<SpriteComponent>();
        if (sprite != nullptr && Billboards())
        {
            sprite->billboarded = true;
        }
        orbiters.push_back({ orbiter, ZVector3() });
    }
}

float BH_OrbitingProjectile::ArcStep() const
{
    if (orbiterCount <= 1)
    {
        return 0.0f;
    }
    // Both ends of the arc are occupied, hence the division by one less than the count. A range of
    // 30 to 90 with three orbiters gives 60 / 2 = 30. Only the width of the range enters, as
    // Update places the orbiters at 0, 30 and 60 from the base direction.
    return (spawnArcRange.y - spawnArcRange.x) / static_cast<float>(orbiterCount - 1);
}

void BH_OrbitingProjectile::Update()
{
    elapsed += ZTime::GetInstance().deltaTime;
    if (delay >= elapsed)
    {
        return;
    }
    // Entries are not removed when an orbiter dies, so a ring that was shot away is not made
    // again. If no prefab could be instantiated the list stays empty and the next frame tries
    // again.
    if (orbiters.empty() && !prefabName.empty())
    {
        MakeOrbiters();
    }
    Transform* const centre = owner->GetComponent<Transform>();
    if (centre == nullptr)
    {
        return;
    }
    // The axes below are read from m_rotationMatrix, so ApplyTRS has to come first.
    centre->ApplyTRS();
    const MathLib::ZMatrix4& rotation = centre->m_rotationMatrix;
    ZVector3 turnAxis;
    ZVector3 radialBase;
    if (orbitAxis >= 0 && orbitAxis <= 2)
    {
        turnAxis = (orbitAxis == 0 ? rotation.Basis3X() : orbitAxis == 1 ? rotation.Basis3Y() : rotation.Basis3Z())
                       .Normalized();
        // The base direction must be perpendicular to the turning axis, or the orbiters would
        // trace a cone instead of a flat ring. Axes 0 and 1 therefore use Z, while axis 2, which
        // turns about Z itself, uses Y.
        radialBase = (orbitAxis == 2 ? rotation.Basis3Y() : rotation.Basis3Z()).Normalized();
    }
    const float step = ArcStep();
    const bool opening = elapsed <= delay + initTime;
    for (size_t i = 0; i < orbiters.size(); ++i)
    {
        OrbiterEntry& entry = orbiters[i];
        Transform* const placed = ComponentOf<Transform>(entry.orbiter);
        if (placed == nullptr)
        {
            continue;
        }
        ZVector3 offset;
        if (opening)
        {
            // The distance grows linearly from the centre: with delay 0, initTime 0.5 and initRad
            // 5, it is 2.5 at 0.25 seconds. An initTime of 0 never reaches this division, because
            // elapsed is already past the delay.
            entry.offset = RotatedAbout(radialBase, turnAxis, static_cast<float>(i) * step) *
                           ((elapsed - delay) / initTime * initRad);
            offset = entry.offset;
        }
        else
        {
            // The period fields multiply the time inside the sine, so a larger value swings
            // faster; one cycle lasts 2 pi divided by the value, about 6.3 seconds at 1.
            const float swing = std::sin(elapsed * angularVelPeriod) * angularVelMag;
            const float radius = std::sin(elapsed * radialWavePeriod) * radialWaveMag + initRad;
            // Only the direction of the stored offset counts, as it is normalised before scaling,
            // so it doesn't matter that the last opening frame fell a little short of initRad.
            // With initRad 5 and radialWaveMag 1 the radius runs between 4 and 6.
            offset = RotatedAbout(entry.offset, turnAxis, swing).Normalized() * radius;
        }
        placed->m_position = centre->m_position + offset;
        BulletHell_BaseBullet* const bullet = BulletOf(entry.orbiter);
        if (bullet != nullptr)
        {
            bullet->moveDir = offset;
        }
    }
}
