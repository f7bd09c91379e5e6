/*
 * Spawns a series of rings through coroutines. Charge creates a ring, has PlaceRing set its alpha,
 * place and tilt, starts a ShrinkRing for it and waits before making the next, so several rings
 * can shrink at the same time. ShrinkRing destroys its ring at the end. The count, duration and
 * interval are fields that Charge reads again on each pass, so two charges running at once on one
 * component would disturb each other.
 */
#include "ui/ChargeRing.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/SeedSource.h"
#include "reflection/ClassRegistry.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <algorithm>
#include <random>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ChargeRing>(), true);

const char* const cName = "ChargeRing";

} // namespace

ChargeRing::ChargeRing()
{
    Reflect();
}

ChargeRing::ChargeRing(const ChargeRing& other)
    : Monobehaviour(other)
    , chargeDuration(other.chargeDuration)
    , ringCount(other.ringCount)
    , ringInterval(other.ringInterval)
    , prefabName(other.prefabName)
{
    Reflect();
}

void ChargeRing::Reflect()
{
    // Only the prefab's name is registered; Charge sets the other three values itself.
    AddVariable("prefabName", &prefabName);
}

Component* ChargeRing::GetClass()
{
    return new ChargeRing();
}

Component* ChargeRing::Clone()
{
    return new ChargeRing(*this);
}

ChargeRing::~ChargeRing() = default;

void ChargeRing::Update()
{
}

// The position is taken by value because the coroutine lives on after the call; a reference could
// dangle after the first wait.
ZEnum<void> ChargeRing::Charge(const int count, const float duration, const float shrinkSpeed, const ZVector3 position)
{
    ringCount = static_cast<float>(count);
    chargeDuration = duration;
    ringInterval = duration / static_cast<float>(count);
    // Later rings are more opaque: a count of 5 gives steps of 0.02 and alphas from 0.001 to
    // 0.081.
    const float alphaStep = 0.1f / static_cast<float>(count);
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    std::uniform_int_distribution<int> tiltX(0, 359);
    std::uniform_int_distribution<int> tiltZ(0, 359);
    for (int i = 0; ringCount > static_cast<float>(i); ++i)
    {
        GameObjectHolder ring = GetFactory()->InstantiatePrefabHandle(prefabName);
        if (ring != nullptr)
        {
            const int x = tiltX(generator);
            const int z = tiltZ(generator);
            PlaceRing(**ring, static_cast<float>(i) * alphaStep + 0.001f, position, x, z);
            StartCoroutine(ShrinkRing(shrinkSpeed, ring), owner);
        }
        else
        {
            missing.Report(cName, "prefab \"" + prefabName + "\": no ring");
        }
        co_yield WaitSeconds(ringInterval);
        // The waits get shorter as the charge goes on: duration 2 and count 4 start at 0.5, and a
        // frame of 0.02 takes off 0.04, giving 0.46. The lower bound of 0.1 keeps the wait from
        // reaching zero.
        ringInterval = std::clamp(ringInterval - chargeDuration * ZTime::GetInstance().deltaTime, 0.1f, 10.0f);
    }
    chargeDuration = 0.0f;
    ringCount = 0.0f;
    ringInterval = 0.0f;
}

void ChargeRing::PlaceRing(GameObject& ring, const float alpha, const ZVector3& position, const int tiltX,
                           const int tiltZ)
{
    // A ring without a material is still placed; only its alpha is left alone.
    MaterialComponent* const material = ring.GetComponent<MaterialComponent>();
    if (material != nullptr)
    {
        material->m_color.w = alpha;
    }
    else
    {
        missing.Report(cName, "MaterialComponent on the ring \"" + prefabName + "\": it keeps its alpha");
    }
    Transform* const transform = ring.GetComponent<Transform>();
    if (transform == nullptr)
    {
        missing.Report(cName, "Transform on the ring \"" + prefabName + "\": it is not placed");
        return;
    }
    transform->m_position = position;
    transform->m_rotationAxis.x = static_cast<float>(tiltX);
    transform->m_rotationAxis.z = static_cast<float>(tiltZ);
}

ZEnum<void> ChargeRing::ShrinkRing(const float shrinkSpeed, const GameObjectHolder ring)
{
    // Checked at every step: something else may destroy the ring meanwhile.
    while (ring != nullptr && ring->GetToBeDestroyed() == 0)
    {
        // Fetched again at each step, since a pointer kept across the wait could be stale.
        Transform* const transform = ring->GetComponent<Transform>();
        // Testing x alone is enough for a ring of equal scale, as the three axes shrink by the
        // same amount. Scale 1 at speed 2 with frames of 0.02 loses 0.04 a step and is gone after
        // 25.
        if (transform == nullptr || transform->m_scale.x < 0.01f)
        {
            break;
        }
        const float shrink = shrinkSpeed * ZTime::GetInstance().deltaTime;
        transform->m_scale -= ZVector3(shrink, shrink, shrink);
        // Gives control back between steps; without it the ring would shrink away within a single
        // resume.
        co_yield WaitSeconds(0.0f);
    }
    if (ring != nullptr)
    {
        ring->Destroy();
    }
}
