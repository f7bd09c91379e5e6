/*
 * Glides an object between two points and afterwards turns it toward the player each frame. Update
 * does nothing until moving is set from outside; the driver also supplies moveFrom and moveTo, and
 * progress must be back at 0 for a new glide. Collisions work apart from this and only play a
 * sound and raise hit, which Start clears.
 */
#include "enemies/SCRUB_enemy.h"

#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <algorithm>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<SCRUB_enemy>(), true);

bool IsBob(const Transform* const transform)
{
    return transform != nullptr && transform->owner != nullptr && transform->owner->name == "bob";
}

} // namespace

SCRUB_enemy::SCRUB_enemy()
{
    Reflect();
}

SCRUB_enemy::SCRUB_enemy(const SCRUB_enemy& other)
    : Monobehaviour(other)
    , playerTransform(other.playerTransform)
    , moving(other.moving)
    , hit(other.hit)
    , moveFrom(other.moveFrom)
    , moveTo(other.moveTo)
    , progress(other.progress)
    , MoveSpeed(other.MoveSpeed)
{
    Reflect();
}

void SCRUB_enemy::Reflect()
{
    AddVariable("MoveSpeed", &MoveSpeed);
}

Component* SCRUB_enemy::GetClass()
{
    return new SCRUB_enemy();
}

Component* SCRUB_enemy::Clone()
{
    return new SCRUB_enemy(*this);
}

SCRUB_enemy::~SCRUB_enemy() = default;

void SCRUB_enemy::Start()
{
    // Clears whatever glide or hit a copy took over from its source.
    moving = false;
    progress = 0.0f;
    hit = false;
    playerTransform = GetFactory()->FindGameObjectHandleWithTag("Player");
}

void SCRUB_enemy::Update()
{
    Transform* const own = owner->GetComponent<Transform>();
    if (!moving || own == nullptr)
    {
        return;
    }
    if (progress < 1.0f)
    {
        // Capped at 1 so the glide does not run past moveTo: at speed 20 and 0.02 s a frame,
        // progress goes 0.4, 0.8, 1.
        progress = std::min(progress + ZTime::GetInstance().deltaTime * MoveSpeed, 1.0f);
        own->m_position = MathLib::Lerp(moveFrom, moveTo, progress);
        return;
    }
    const Transform* const player = ComponentOf<Transform>(playerTransform);
    if (player == nullptr)
    {
        missing.Report("SCRUB_enemy", "object tagged \"Player\" to face");
        return;
    }
    // LookAt gets the offset from here to the player, not the player's position.
    own->LookAt(player->m_position - own->m_position, false, ZVector3(0.0f, 1.0f, 0.0f));
}

void SCRUB_enemy::OnCollisionEnter(Collision collision)
{
    if (IsBob(collision.transformB))
    {
        SoundManager::GetInstance().PlayAudio("SFX_DVA_POST_EXPLODE", false, 0.6f);
        hit = true;
    }
}
