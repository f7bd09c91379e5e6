/*
 * Turns physics contacts into impact sounds in two steps. OnCollisionEnter only records the two
 * tags and raises contactPending; the next Update that finds the cooldown run out picks a sound
 * from a fixed table and scales its volume by the ship's thrust. A contact during the cooldown
 * waits, and a later one overwrites its tags.
 */
#include "player/FighterFeedback.h"

#include "infrastructure/Missing.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "platform/SoundManager.h"
#include "player/PlayerController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"

#include <cmath>

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<FighterFeedback>(), true);

// The boost thrust factor: full volume.
const float cBoostFactor = 0.45f;
const float cSilentThrust = 0.00001f;
const float cCooldown = 0.5f;

struct ImpactSound
{
    const char* tag;
    const char* sound;
    float       volume;
};

// Row order decides: a contact between "Rock" and "Metal" plays the Metal sound, because Update
// stops at the first row that either tag matches.
const ImpactSound cImpactSounds[] = {
    { "Metal", "SFX_CS_EXPLOSION", 0.7f },
    { "Rock", "WS_ATTACH", 0.25f },
    { "Farm", "SFX_SMALL_THUD", 0.5f },
    { "Tower", "SFX_NEW_IMPACT_1", 1.0f },
};

std::string OwnerTag(const Collider* const collider)
{
    return collider != nullptr && collider->owner != nullptr ? collider->owner->tag : std::string();
}

} // namespace

Component* FighterFeedback::GetClass()
{
    return new FighterFeedback();
}

Component* FighterFeedback::Clone()
{
    return new FighterFeedback(*this);
}

FighterFeedback::~FighterFeedback() = default;

void FighterFeedback::Start()
{
    // mainCamera is a snapshot taken here; ThrustFactor reads the handle again at each call
    // instead.
    cameraObject = GetFactory()->FindGameObjectHandle("MainCamera");
    mainCamera = cameraObject != nullptr ? *cameraObject : nullptr;
}

void FighterFeedback::OnCollisionEnter(Collision collision)
{
    tagA = OwnerTag(collision.colliderA);
    tagB = OwnerTag(collision.colliderB);
    contactPending = true;
}

// A ship without a body, or whose camera flies no controller, is heard at
// the boost factor.
float FighterFeedback::ThrustFactor() const
{
    if (owner->GetComponent<Rigidbody>() == nullptr)
    {
        return cBoostFactor;
    }
    GameObject* const camera = cameraObject != nullptr ? *cameraObject : nullptr;
    PlayerController* const controller = ComponentOf<PlayerController>(camera);
    return controller != nullptr ? controller->speed : cBoostFactor;
}

void FighterFeedback::Update()
{
    soundCooldown -= ZTime::GetInstance().deltaTime;
    if (!contactPending || soundCooldown >= 0.0f)
    {
        return;
    }
    // Cleared before the tests below, so a silent or unmatched contact is used up without starting
    // the cooldown.
    contactPending = false;
    // A speed of 0.45 gives 1, so Metal plays at 0.7; -0.225 gives -0.5 and plays it at 0.35.
    const float v = ThrustFactor() / cBoostFactor;
    if (v > -cSilentThrust && v < cSilentThrust)
    {
        return;
    }
    // The first rule either tag matches; tagB asks first.
    for (const ImpactSound& impact : cImpactSounds)
    {
        if (tagB == impact.tag || tagA == impact.tag)
        {
            // Reverse thrust is as loud as the same thrust forward.
            SoundManager::GetInstance().PlayAudio(impact.sound, false, impact.volume * std::fabs(v));
            soundCooldown = cCooldown;
            return;
        }
    }
}
