/*
 * Sorts collisions on one arm collider and passes them on to the boss or to the player's ship.
 * Start has to run first, as it finds the handles used later: the arm by walking up two parents,
 * the other two by tag. OnCollisionEnter reads the tags of both sides and hands a player to
 * HurtPlayer, where hitCooldown decides whether the contact may also stop the arm. The
 * ResetHitCooldown coroutine lowers that flag again.
 */
#include "enemies/EnemyArmJointBehaviour.h"

#include "enemies/BulletHellRules.h"
#include "enemies/EnemyArmBehaviour.h"
#include "infrastructure/Coroutines.h"
#include "physics/Collision.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<EnemyArmJointBehaviour>(), true);

const char* const cBehaviour = "EnemyArmJointBehaviour";
const float       cShotDamage = 2.0f;
const float       cCooldownSeconds = 5.0f;

GameObject* OwnerOf(const Transform* transform)
{
    return transform != nullptr ? transform->owner : nullptr;
}

bool Tagged(const GameObject* object, const char* tag)
{
    return object != nullptr && object->tag == tag;
}

} // namespace

EnemyArmJointBehaviour::EnemyArmJointBehaviour()
{
    Reflect();
}

EnemyArmJointBehaviour::EnemyArmJointBehaviour(const EnemyArmJointBehaviour& other)
    : Monobehaviour(other)
    , mainBodyTagName(other.mainBodyTagName)
    , damage(other.damage)
    , mgrTag(other.mgrTag)
    , arm(other.arm)
    , mainBody(other.mainBody)
    , mgr(other.mgr)
    , hitCooldown(other.hitCooldown)
{
    Reflect();
}

void EnemyArmJointBehaviour::Reflect()
{
    AddVariable("mainBodyTagName", &mainBodyTagName);
    AddVariable("damage", &damage);
    AddVariable("mgrTag", &mgrTag);
}

Component* EnemyArmJointBehaviour::GetClass()
{
    return new EnemyArmJointBehaviour();
}

Component* EnemyArmJointBehaviour::Clone()
{
    return new EnemyArmJointBehaviour(*this);
}

EnemyArmJointBehaviour::~EnemyArmJointBehaviour() = default;

void EnemyArmJointBehaviour::Start()
{
    Interface::FactoryInterface* const factory = GetFactory();
    const GameObject* const joint = owner->GetParent();
    const GameObject* const armObject = joint != nullptr ? joint->GetParent() : nullptr;
    // Without a grandparent the handle is not set here. A hit then still hurts the player, but
    // HurtPlayer reports that it has no arm to stop.
    if (armObject != nullptr)
    {
        arm = factory->GetGameObjectHandleByID(armObject->id);
    }
    mainBody = factory->FindGameObjectHandleWithTag(mainBodyTagName);
    mgr = factory->FindGameObjectHandleWithTag(mgrTag);
}

void EnemyArmJointBehaviour::OnCollisionEnter(Collision collision)
{
    GameObject* const first = OwnerOf(collision.transformA);
    GameObject* const second = OwnerOf(collision.transformB);
    // The shot may be on either side of the pair, so both are tested. The damage goes to the
    // object found by tag, not to this joint, and an empty mainBody skips the step without a
    // report.
    if (mainBody != nullptr && (Tagged(first, "bob") || Tagged(second, "bob")))
    {
        CommonShipSys* const boss = ComponentOf<CommonShipSys>(mainBody);
        if (boss != nullptr)
        {
            boss->TakeDamage(cShotDamage, 0);
        }
        else
        {
            missing.Report(cBehaviour, "CommonShipSys on the object tagged \"" + mainBodyTagName +
                                           "\": shots on the arm cost the boss nothing");
        }
    }
    if (Tagged(first, "Player"))
    {
        HurtPlayer(first, false);
    }
    else if (Tagged(second, "Player"))
    {
        HurtPlayer(second, true);
    }
}

void EnemyArmJointBehaviour::HurtPlayer(GameObject* const player, const bool playerSecond)
{
    // The shared contact rule reads the player from the first side.
    Collision contact;
    contact.transformA = player->GetComponent<Transform>();
    if (contact.transformA == nullptr)
    {
        return;
    }
    // Read before hitCooldown is handed to the shared rule, so a flag raised during that call does
    // not make a first hit look like a repeat. Going on only when it was down keeps one timer to a
    // cooldown: with the flag up since a hit at 0 s, a contact at 3 s returns early, and one after
    // 5 s starts a new timer.
    const bool cooling = hitCooldown;
    const Transform* const self = owner->GetComponent<Transform>();
    HurtPlayerOnContact(contact, damage, hitCooldown, mgr, self != nullptr ? self->m_position : MathLib::ZVector3());
    if (cooling)
    {
        return;
    }
    StartCoroutine(ResetHitCooldown(), owner);
    EnemyArmBehaviour* const claw = ComponentOf<EnemyArmBehaviour>(arm);
    if (claw == nullptr)
    {
        missing.Report(cBehaviour, "EnemyArmBehaviour two levels above \"" + owner->name + "\": no lunge is ended");
        return;
    }
    // Only a lunge may be cut short from here. An arm that is sweeping or reeling in keeps its
    // state, so touching it does not break off that movement.
    if (claw->state != ArmLunge)
    {
        return;
    }
    if (playerSecond)
    {
        SoundManager::GetInstance().StopAudio("ClawMoveStart");
        SoundManager::GetInstance().PlayAudio("ClawMoveEnd", false, 0.0f);
    }
    claw->state = ArmLungeHold;
}

ZEnum<void> EnemyArmJointBehaviour::ResetHitCooldown()
{
    co_yield WaitSeconds(cCooldownSeconds);
    hitCooldown = false;
}
