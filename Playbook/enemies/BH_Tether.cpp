/*
 * Stretches its object as a beam between two anchors and cycles it through a fade-in, a faint
 * warning and a harmful phase. Update advances the clocks, lets StepPhase set the transparency and
 * laserOn, asks DespawnDue whether to end, and only then fits the beam to the anchors through
 * Stretch. OnCollisionEnter reads the laserOn flag that StepPhase keeps, so contact counts only in
 * the harmful phase.
 */
#include "enemies/BH_Tether.h"

#include "enemies/BulletHellRules.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "physics/Collision.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BH_Tether>(), true);

const int   cDespawnWhenAnchorGone = 0;
const int   cDespawnAfterDuration = 1;
const float cWarningAlpha = 0.1f;
const float cLaserAlpha = 0.99f;
// The LookAt selector that lays the object's X axis along the line.
const int   cAlongX = 1;

} // namespace

BH_Tether::BH_Tether()
{
    Reflect();
}

BH_Tether::BH_Tether(const BH_Tether& other)
    : Monobehaviour(other)
    , anchors(other.anchors)
    , mgr(other.mgr)
    , active(other.active)
    , usePooling(other.usePooling)
    , hitOnce(other.hitOnce)
    , laserOn(other.laserOn)
    , cycleTime(other.cycleTime)
    , delayDur(other.delayDur)
    , warningDur(other.warningDur)
    , laserDur(other.laserDur)
    , despawnPolicy(other.despawnPolicy)
    , maxDuration(other.maxDuration)
    , damage(other.damage)
    , lifeTime(other.lifeTime)
    , up(other.up)
{
    Reflect();
}

void BH_Tether::Reflect()
{
    AddVariable("active", &active);
    AddVariable("usePooling", &usePooling);
    AddVariable("damage", &damage);
    AddVariable("despawnPolicy", &despawnPolicy);
    AddVariable("maxDuration", &maxDuration);
    AddVariable("delayDur", &delayDur);
    AddVariable("warningDur", &warningDur);
    AddVariable("laserDur", &laserDur);
}

Component* BH_Tether::GetClass()
{
    return new BH_Tether();
}

Component* BH_Tether::Clone()
{
    return new BH_Tether(*this);
}

BH_Tether::~BH_Tether() = default;

ZVector3 BH_Tether::AnchorPoint(const TetherAnchor& anchor)
{
    // An anchor without a Transform counts as the origin. For a parented anchor the flag decides
    // whether its world position or its position relative to the parent is used.
    const Transform* const transform = ComponentOf<Transform>(anchor.anchor);
    if (transform == nullptr)
    {
        return ZVector3();
    }
    return anchor.useWorldPosition ? transform->m_world_pos : transform->m_position;
}

void BH_Tether::Start()
{
    // The anchors are not among the reflected variables, so whoever creates the tether has to fill
    // the list before Start runs, or the object destroys itself here.
    if (anchors.size() < 2)
    {
        owner->Destroy();
        return;
    }
    lifeTime = 0.0f;
    up = ZVector3(0.0f, 1.0f, 0.0f);
    mgr = GetFactory()->FindGameObjectHandleWithTag("Mgr");
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        transform->m_position = (AnchorPoint(anchors[0]) + AnchorPoint(anchors[1])) * 0.5f;
    }
}

void BH_Tether::Update()
{
    if (!active)
    {
        return;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    // Two clocks: lifeTime runs through for the duration policy, while cycleTime goes back to 0
    // after each round of phases.
    lifeTime += dt;
    cycleTime += dt;
    StepPhase();
    if (DespawnDue())
    {
        Despawn(owner, usePooling, mgr);
        // Nothing may touch the object after Despawn, so the frame ends without Stretch.
        return;
    }
    Stretch();
}

void BH_Tether::StepPhase()
{
    MaterialComponent* const material = owner->GetComponent<MaterialComponent>();
    float alpha = material != nullptr ? material->m_color.w : 0.0f;
    // The phases are tested from the latest to the earliest, so each branch needs only its lower
    // bound. With delay 1, warning 0.5 and laser 2, the beam fades in until 1, warns until 1.5,
    // harms until 3.5 and then starts over.
    if (cycleTime >= delayDur + warningDur + laserDur)
    {
        alpha = 0.0f;
        laserOn = false;
        cycleTime = 0.0f;
    }
    else if (cycleTime >= delayDur + warningDur)
    {
        alpha = cLaserAlpha;
        laserOn = true;
    }
    else if (cycleTime >= delayDur)
    {
        alpha = cWarningAlpha;
    }
    else if (cycleTime > 0.0f)
    {
        // Reached only with cycleTime above 0 and below delayDur, so the divisor is positive. The
        // ramp ends at the warning's transparency, which makes the change of phase smooth.
        alpha = cycleTime / delayDur * cWarningAlpha;
    }
    if (material != nullptr)
    {
        material->m_color.w = alpha;
    }
}

bool BH_Tether::DespawnDue() const
{
    // Policy 1 goes by age alone, policy 0 by the anchors, and any other value keeps the tether
    // until something else removes it.
    if (despawnPolicy == cDespawnAfterDuration)
    {
        return lifeTime >= maxDuration;
    }
    if (despawnPolicy != cDespawnWhenAnchorGone)
    {
        return false;
    }
    if (anchors.size() < 2)
    {
        return true;
    }
    for (const TetherAnchor& anchor : anchors)
    {
        if (anchor.anchor == nullptr)
        {
            return true;
        }
    }
    return false;
}

// Midway between the ends, turned and scaled to span them. A list emptied
// since Start has no end to reach.
void BH_Tether::Stretch()
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr || anchors.empty())
    {
        return;
    }
    if (anchors.size() >= 2)
    {
        transform->m_position = (AnchorPoint(anchors[0]) + AnchorPoint(anchors[1])) * 0.5f;
    }
    if (anchors[0].anchor == nullptr)
    {
        return;
    }
    const ZVector3 d = AnchorPoint(anchors[0]) - transform->m_position;
    transform->LookAt(d, cAlongX, up);
    // d reaches from the middle to one end, so twice its length is the full span: anchors at x 0
    // and 6 put the middle at 3, d is 3 long and the scale becomes 6. This fits a mesh one unit
    // long in X.
    transform->m_scale.x = 2.0f * d.Length();
}

void BH_Tether::OnCollisionEnter(Collision collision)
{
    // The beam is already visible during the warning, so laserOn and not the transparency decides
    // whether a contact can hurt.
    if (!active || !laserOn)
    {
        return;
    }
    const Transform* const transform = owner->GetComponent<Transform>();
    HurtPlayerOnContact(collision, damage, hitOnce, mgr, transform != nullptr ? transform->m_position : ZVector3());
}
