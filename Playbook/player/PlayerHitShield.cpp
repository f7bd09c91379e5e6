/*
 * Spawns a shield bubble on the ship and fades it in and out as a coroutine: each pass changes the
 * alpha by frame time, yields, then places the bubble on the ship again. Objects are held by
 * handle and their components looked up anew after each yield, because they may be destroyed in
 * between. The helpers return false when something has gone, and that ends the loops. Each run has
 * its own bubble and direction, while the cached player is shared by all runs.
 */
#include "player/PlayerHitShield.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "infrastructure/Coroutines.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "infrastructure/Missing.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <list>
#include <vector>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<PlayerHitShield>(), true);

const char* const cShieldPrefab = "PlayerShield";
const float cFadeInRate = 3.0f;
const float cFadeOutRate = 5.0f;
const float cFullAlpha = 0.9f;
const float cGoneAlpha = 0.1f;
const size_t cFadedHalves = 2;

// The first two children that carry a material.
std::vector<GameObjectHolder> FadedChildren(const GameObjectHolder& shield)
{
    std::vector<GameObjectHolder> faded;
    if (shield == nullptr)
    {
        return faded;
    }
    for (GameObject* const child : (*shield)->GetChildren())
    {
        if (child != nullptr && child->GetComponent<MaterialComponent>() != nullptr && faded.size() < cFadedHalves)
        {
            // The child is kept as a handle because the list outlives several frames; a raw
            // pointer could not show that the child had been destroyed.
            faded.push_back(GetFactory()->GetGameObjectHandleByID(child->id));
        }
    }
    return faded;
}

// False once a half has gone: the effect ends there.
bool AddAlpha(const std::vector<GameObjectHolder>& faded, const float amount)
{
    for (const GameObjectHolder& half : faded)
    {
        MaterialComponent* const material = ComponentOf<MaterialComponent>(half);
        if (material == nullptr)
        {
            // Halves before this one have already been changed, which does no harm because the
            // caller then ends the effect.
            return false;
        }
        material->m_color.w += amount;
    }
    return true;
}

void SetAlpha(const std::vector<GameObjectHolder>& faded, const float alpha)
{
    for (const GameObjectHolder& half : faded)
    {
        MaterialComponent* const material = ComponentOf<MaterialComponent>(half);
        if (material != nullptr)
        {
            material->m_color.w = alpha;
        }
    }
}

float FirstAlpha(const std::vector<GameObjectHolder>& faded)
{
    // The list must not be empty; ShieldHitEffect checks that first. One half speaks for both, as
    // they get the same changes. A lost material reads as 0, which also ends the fade-out.
    MaterialComponent* const material = ComponentOf<MaterialComponent>(faded.front());
    return material != nullptr ? material->m_color.w : 0.0f;
}

// False once the ship or the bubble has gone.
bool Follow(const GameObjectHolder& shield, const GameObjectHolder& ship, const ZVector3& direction)
{
    Transform* const bubble = ComponentOf<Transform>(shield);
    Transform* const shipTransform = ComponentOf<Transform>(ship);
    if (bubble == nullptr || shipTransform == nullptr)
    {
        return false;
    }
    bubble->LookAt(-direction, false, ZVector3(0.0f, 1.0f, 0.0f));
    bubble->m_position = shipTransform->m_position;
    return true;
}

void DestroyAll(const GameObjectHolder& shield, const std::vector<GameObjectHolder>& faded)
{
    for (const GameObjectHolder& half : faded)
    {
        // A half or the bubble may already have been destroyed elsewhere during the effect, so
        // each handle is tested.
        if (half != nullptr)
        {
            (*half)->Destroy();
        }
    }
    if (shield != nullptr)
    {
        (*shield)->Destroy();
    }
}

// The bubble goes with the coroutine's frame: also when the coroutine is
// stopped early, its ship or its component gone.
struct BubbleGuard
{
    GameObjectHolder              shield;
    std::vector<GameObjectHolder> faded;

    ~BubbleGuard()
    {
        DestroyAll(shield, faded);
    }
};

} // namespace

Component* PlayerHitShield::GetClass()
{
    return new PlayerHitShield();
}

Component* PlayerHitShield::Clone()
{
    return new PlayerHitShield(*this);
}

PlayerHitShield::~PlayerHitShield() = default;

void PlayerHitShield::Start()
{
    player = FindPlayer();
}

GameObjectHolder PlayerHitShield::FindPlayer()
{
    if (player == nullptr)
    {
        player = GetFactory()->FindGameObjectHandleWithTag("Player");
    }
    // Looked up on each call, even when the handle is cached, so the pointer matches the ship as
    // it is now.
    playerTransform = ComponentOf<Transform>(player);
    if (playerTransform == nullptr)
    {
        ReportMissing("PlayerHitShield", "object tagged \"Player\"");
    }
    return player;
}

// Without the bubble prefab, a half with a material or the ship the effect
// ends at once; whatever it made goes with it.
ZEnum<void> PlayerHitShield::ShieldHitEffect(const ZVector3 hitPosition)
{
    // hitPosition is taken by value, so it lives in the coroutine's frame; a reference could
    // dangle after the first yield.
    const GameObjectHolder ship = FindPlayer();
    // Declared before anything is made, so that the early co_return below cleans up as well.
    BubbleGuard bubble;
    bubble.shield = GetFactory()->InstantiatePrefabHandle(cShieldPrefab);
    bubble.faded = FadedChildren(bubble.shield);
    const GameObjectHolder& shield = bubble.shield;
    const std::vector<GameObjectHolder>& faded = bubble.faded;
    Transform* const shipTransform = ComponentOf<Transform>(ship);
    if (shield == nullptr || faded.empty() || shipTransform == nullptr)
    {
        // Only the prefab is reported here, since FindPlayer has already reported a missing ship.
        if (shield == nullptr)
        {
            ReportMissing("PlayerHitShield", "prefab \"PlayerShield\"");
        }
        co_return;
    }
    // Worked out once: the bubble keeps facing the side of the hit while it follows the ship.
    ZVector3 direction = hitPosition - shipTransform->m_position;
    direction.AttemptNormalize();
    // Placed and made transparent before the first yield, so it is not shown at the prefab's own
    // position or alpha.
    bool alive = Follow(shield, ship, direction);
    SetAlpha(faded, 0.0f);
    while (alive)
    {
        // At 0.04 s a frame each pass adds 0.12, so the eighth reaches 0.96 and ends the fade-in.
        alive = AddAlpha(faded, cFadeInRate * ZTime::GetInstance().deltaTime);
        co_yield WaitSeconds(0.0f);
        // The test of alive comes first, so a failure from before the yield is not overwritten by
        // a successful Follow.
        alive = alive && Follow(shield, ship, direction);
        if (alive && FirstAlpha(faded) > cFullAlpha)
        {
            // Setting 0.9 exactly removes the overshoot, so the fade-out starts from the same
            // level at any frame rate. alive stays true, which lets the second loop run.
            SetAlpha(faded, cFullAlpha);
            break;
        }
    }
    while (alive)
    {
        alive = AddAlpha(faded, -cFadeOutRate * ZTime::GetInstance().deltaTime);
        co_yield WaitSeconds(0.0f);
        alive = alive && Follow(shield, ship, direction);
        if (alive && FirstAlpha(faded) < cGoneAlpha)
        {
            // What is left of the alpha, just under 0.1, disappears with the bubble when the guard
            // is destroyed.
            break;
        }
    }
}
