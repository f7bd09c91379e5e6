/*
 * Keeps a bullet on the screen by turning it at the edges and takes it away at a limit. Update
 * tests the limits first, then projects the position to the screen and calls Bounce for each axis
 * that is out of range. Bounce raises the time and the count that the next Update tests, so a
 * limit reached in one frame takes effect in the following one.
 */
#include "enemies/BH_Bouncer.h"

#include "cutscenes/CamAxis.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulletHellRules.h"
#include "factory/graphics/Graphics.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BH_Bouncer>(), true);

const int   cDespawnAfterBounces = 1;
const float cOffscreenLimit = 1.0f;

// The visible range runs from -1 to 1 on both axes, and a point exactly on an edge counts as
// beyond it.
bool Beyond(const float screen)
{
    return screen <= -1.0f || screen >= 1.0f;
}

} // namespace

BH_Bouncer::BH_Bouncer()
{
    Reflect();
}

BH_Bouncer::BH_Bouncer(const BH_Bouncer& other)
    : Monobehaviour(other)
    , mgr(other.mgr)
    , camAxis(other.camAxis)
    , active(other.active)
    , usePooling(other.usePooling)
    , offscreenTime(other.offscreenTime)
    , despawnPolicy(other.despawnPolicy)
    , maxBounces(other.maxBounces)
    , bounceCount(other.bounceCount)
{
    Reflect();
}

void BH_Bouncer::Reflect()
{
    AddVariable("active", &active);
    AddVariable("usePooling", &usePooling);
    AddVariable("despawnPolicy", &despawnPolicy);
    AddVariable("maxBounces", &maxBounces);
}

Component* BH_Bouncer::GetClass()
{
    return new BH_Bouncer();
}

Component* BH_Bouncer::Clone()
{
    return new BH_Bouncer(*this);
}

BH_Bouncer::~BH_Bouncer() = default;

void BH_Bouncer::Start()
{
    mgr = GetFactory()->FindGameObjectHandleWithTag("Mgr");
    camAxis = GetFactory()->FindGameObjectHandleWithTag("camAxis");
}

void BH_Bouncer::Update()
{
    if (!active)
    {
        return;
    }
    // The count matters only under this policy; under others the time limit alone applies. With
    // maxBounces 0 the bullet leaves at its first active Update.
    if (despawnPolicy == cDespawnAfterBounces && bounceCount >= maxBounces)
    {
        Despawn(owner, usePooling, mgr);
    }
    if (offscreenTime >= cOffscreenLimit)
    {
        Despawn(owner, usePooling, mgr);
    }
    const Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        return;
    }
    const MathLib::ZVector3& p = transform->m_position;
    const MathLib::ZVector2 screen = graphics::GetInstance().World2Screen(MathLib::ZVector4(p.x, p.y, p.z, 1.0f));
    // The axes are tested separately, so in a corner Bounce runs twice in one frame, adding two
    // bounces and twice the frame time.
    if (Beyond(screen.x))
    {
        Bounce(true);
    }
    if (Beyond(screen.y))
    {
        Bounce(false);
    }
}

void BH_Bouncer::Bounce(const bool sideEdge)
{
    offscreenTime += ZTime::GetInstance().deltaTime;
    const CamAxis* const axes = ComponentOf<CamAxis>(camAxis);
    BulletHell_BaseBullet* const bullet = BulletOf(owner);
    // Without the camera axes or a bullet component the direction stays, but time, count and sound
    // go on, so the limits still apply.
    if (axes != nullptr && bullet != nullptr)
    {
        bullet->moveDir = bullet->moveDir.Reflect(sideEdge ? axes->endVecLookAt_Y : axes->endVecLookAt_X);
    }
    bounceCount += 1;
    SoundManager::GetInstance().PlayAudio("Electric_Ball2", false, 0.4f);
}
