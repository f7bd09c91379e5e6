/*
 * Builds a ring of prefab instances once, then turns it every frame. Start places the asteroids
 * one by one through PlaceAsteroid and afterwards runs SizeSpheres, which gives the parents of
 * "Sphere" objects their physics. Update needs no table of orbits: it advances the angle kept in
 * each Transform and derives x and z from it again. The asteroids list of handles links the two
 * phases.
 */
#include "enemies/AsteroidBehaviour.h"

#include "math/Random.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "reflection/ClassRegistry.h"
#include "reflection/TypeName.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <cmath>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<AsteroidBehaviour>(), true);

const char* const cBehaviour = "AsteroidBehaviour";
const float       cPi = 3.14159f;
const int         cStepChoices = 10;
const float       cColliderPerScale = 70.0f;
const float       cMassPerScale = 10000.0f;

float Radians(const float degrees)
{
    return degrees * cPi / 180.0f;
}

// The largest axis above 0, else 0.
float LargestScale(const ZVector3& scale)
{
    return std::max({ scale.x, scale.y, scale.z, 0.0f });
}

// Reuses a component the object already has, so sizing the same parent twice does not add a second
// one. The result is null when the factory's component is not a T, and callers check for that.
template<typename T>
T* ComponentOrNew(GameObject* object)
{
    T* const found = object->GetComponent<T>();
    if (found != nullptr)
    {
        return found;
    }
    return dynamic_cast<T*>(GetFactory()->AddComponent(object, GetTypeName<T>(), false));
}

} // namespace

AsteroidBehaviour::AsteroidBehaviour()
{
    Reflect();
}

AsteroidBehaviour::AsteroidBehaviour(const AsteroidBehaviour& other)
    : Monobehaviour(other)
    , AsteroidCount(other.AsteroidCount)
    , Radius(other.Radius)
    , Speed(other.Speed)
    , Height(other.Height)
    , Scale(other.Scale)
    , ringBuilt(other.ringBuilt)
    , ringAngle(other.ringAngle)
    , asteroids(other.asteroids)
{
    Reflect();
}

void AsteroidBehaviour::Reflect()
{
    AddVariable("AsteroidCount", &AsteroidCount);
    AddVariable("Radius", &Radius);
    AddVariable("Speed", &Speed);
    AddVariable("Height", &Height);
    AddVariable("Scale", &Scale);
}

Component* AsteroidBehaviour::GetClass()
{
    return new AsteroidBehaviour();
}

Component* AsteroidBehaviour::Clone()
{
    return new AsteroidBehaviour(*this);
}

AsteroidBehaviour::~AsteroidBehaviour() = default;

void AsteroidBehaviour::Start()
{
    // The flag is copied with the object, so a clone of a ring already built keeps the copied
    // handles and places no further asteroids.
    if (ringBuilt)
    {
        return;
    }
    ringBuilt = true;
    // An AsteroidCount of 0 or less skips the loop, which also keeps PlaceAsteroid from dividing
    // by zero. The spheres are still sized.
    for (int i = 0; i < AsteroidCount; ++i)
    {
        PlaceAsteroid(i, AsteroidCount);
    }
    SizeSpheres();
}

void AsteroidBehaviour::PlaceAsteroid(const int index, const int count)
{
    // Spaces the asteroids evenly: with a count of 10, index 3 gets 360 / 10 * 3 = 108 degrees.
    ringAngle = 360.0f / static_cast<float>(count) * static_cast<float>(index);
    const float r = Radians(ringAngle);
    const GameObjectHolder asteroid = GetFactory()->InstantiatePrefabHandle("Asteroid");
    Transform* const transform = ComponentOf<Transform>(asteroid);
    if (transform == nullptr)
    {
        missing.Report(cBehaviour, "prefab \"Asteroid\" with a Transform: the ring stays empty");
        return;
    }
    // A "Height" of 0 or less leaves no range: height 0.
    const int height = MathLib::RandBelow(2 * Height) - std::max(Height, 0);
    transform->m_position = ZVector3(std::cos(r) * Radius, static_cast<float>(height), std::sin(r) * Radius);
    transform->m_scale = ZVector3(Scale, Scale, Scale);
    transform->m_rotationAxis.y = ringAngle;
    // The step is a whole draw times Speed, so a draw of 3 at Speed 0.5 turns the asteroid 1.5
    // degrees a frame, and a draw of 0 leaves it standing.
    transform->m_rotationAxis.z = static_cast<float>(MathLib::RandBelow(cStepChoices)) * Speed;
    // Comes after position, scale and rotation are set, so that it works on the new values.
    transform->ApplyTRS();
    asteroids.push_back(asteroid);
}

void AsteroidBehaviour::SizeSpheres()
{
    for (GameObject* const sphere : GetFactory()->FindGameObjects("Sphere"))
    {
        GameObject* const parent = sphere->GetParent();
        if (parent == nullptr)
        {
            missing.Report(cBehaviour, "parent of a \"Sphere\": that one is not sized");
            continue;
        }
        Rigidbody* const body = ComponentOrNew<Rigidbody>(parent);
        const Transform* const transform = parent->GetComponent<Transform>();
        if (body == nullptr || transform == nullptr)
        {
            continue;
        }
        // Radius and mass both grow linearly with the largest axis. A scale of 0.01 on all axes
        // gives a radius of 70 * 0.01 = 0.7 and a mass of 10000 * 0.01 = 100.
        const float a = LargestScale(transform->m_scale);
        SphereCollider* const collider = ComponentOrNew<SphereCollider>(parent);
        if (collider != nullptr)
        {
            collider->m_sphere.mRadius = cColliderPerScale * a;
        }
        body->mass = cMassPerScale * a;
    }
}

void AsteroidBehaviour::Update()
{
    // Handles that have become null are dropped first, so the list does not keep entries for
    // asteroids that are gone.
    asteroids.erase(std::remove(asteroids.begin(), asteroids.end(), nullptr), asteroids.end());
    for (const GameObjectHolder& asteroid : asteroids)
    {
        Transform* const transform = ComponentOf<Transform>(asteroid);
        if (transform == nullptr)
        {
            continue;
        }
        // The step is added per frame and not scaled by time: an angle of 108 with a step of 3
        // becomes 111. The height stays as placed.
        transform->m_rotationAxis.y += transform->m_rotationAxis.z;
        const float r = Radians(transform->m_rotationAxis.y);
        transform->m_position = ZVector3(std::cos(r) * Radius, transform->m_position.y, std::sin(r) * Radius);
    }
}
