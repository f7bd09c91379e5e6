/*
 * Turns the first touch by an object tagged "Player" into one more charge on the HUD, then removes
 * the pick-up. Start keeps a handle to the "UI" object, and the collision handler resolves
 * PlayerUI through it again, so a HUD that has gone costs only the charge. The pick-up sound, the
 * effect and the removal follow whether or not a charge is added.
 */
#include "player/PowerUp.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/Missing.h"
#include "physics/Collision.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/PlayerUI.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<PowerUp>(), true);

bool TaggedPlayer(Transform* const transform)
{
    return transform != nullptr && transform->owner != nullptr && transform->owner->tag == "Player";
}

} // namespace

Component* PowerUp::GetClass()
{
    return new PowerUp();
}

Component* PowerUp::Clone()
{
    return new PowerUp(*this);
}

PowerUp::~PowerUp() = default;

void PowerUp::Start()
{
    uiObject = GetFactory()->FindGameObjectHandle("UI");
    playerUI = ComponentOf<PlayerUI>(uiObject);
    if (playerUI == nullptr)
    {
        ReportMissing("PowerUp", "PlayerUI on an object \"UI\": pick-ups add no charge");
    }
}

void PowerUp::OnCollisionEnter(Collision collision)
{
    // Either side of the contact may be the ship, so both are tested. A contact without the tag
    // leaves collected unset and the pick-up still usable.
    if (collected || !(TaggedPlayer(collision.transformA) || TaggedPlayer(collision.transformB)))
    {
        return;
    }
    collected = true;
    playerUI = ComponentOf<PlayerUI>(uiObject);
    SoundManager::GetInstance().PlayAudio("PickUp", false, 0.0f);
    // With maxCharges at 3, a count of 2 goes to 3; at 3 the pick-up is used up but adds nothing.
    if (playerUI != nullptr && playerUI->chargeCount < playerUI->maxCharges)
    {
        AddCharge(*playerUI);
    }
    GameObject* const effect = GetFactory()->InstantiatePrefab("PowerUpCollect");
    Transform* const own = owner->GetComponent<Transform>();
    Transform* const placed = ComponentOf<Transform>(effect);
    if (own != nullptr && placed != nullptr)
    {
        placed->m_position = own->m_position;
    }
    owner->Destroy();
}

void PowerUp::AddCharge(PlayerUI& ui)
{
    SoundManager::GetInstance().PlayAudio("Quibb_NEW_9", false, 0.0f);
    if (ui.chargeCount >= 1)
    {
        // Read before the count goes up, so this is the icon of the charge that was newest until
        // now.
        ui.lastChargeIcon = ui.ChargeIcon(ui.chargeCount);
    }
    SpriteComponent* const previous = ComponentOf<SpriteComponent>(ui.lastChargeIcon);
    if (previous != nullptr)
    {
        previous->currentFrame = previous->endFrame;
        previous->isPlaying = false;
    }
    ++ui.chargeCount;
    SpriteComponent* const fresh = ComponentOf<SpriteComponent>(ui.ChargeIcon(ui.chargeCount));
    if (fresh != nullptr)
    {
        fresh->currentFrame = 0;
    }
    ui.chargeGainLock = true;
    ui.gaugeAnimPending = true;
    ui.chargeUpPending = true;
    ui.WriteChargeText();
}
