/*
 * Drives one ball through two stages, a straight flight out and then a turn around the boss. Start
 * fixes what the path depends on: the boss's place, the chosen height, the offset to the target
 * and the ends of the sweep. Update then calls Fly, which places the ball from that offset,
 * currAngle and currDist and advances just one of the last two in a frame. When Fly returns false
 * or the controller is gone, the sound stops and the owner is destroyed.
 */
#include "bosses/TBoss_LaserBall.h"

#include "bosses/TBoss_LaserBehaviour.h"
#include "physics/Collision.h"
#include "platform/SoundManager.h"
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

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<TBoss_LaserBall>(), true);

} // namespace

TBoss_LaserBall::TBoss_LaserBall()
{
    Reflect();
}

TBoss_LaserBall::TBoss_LaserBall(const TBoss_LaserBall& other)
    : Monobehaviour(other)
    , damage(other.damage)
    , initDur(other.initDur)
    , minSweepAngle(other.minSweepAngle)
    , maxSweepAngle(other.maxSweepAngle)
    , laserRadArc(other.laserRadArc)
    , speedArc(other.speedArc)
    , maxSpeedArc(other.maxSpeedArc)
    , accelArc(other.accelArc)
    , sectionRange(other.sectionRange)
    , sectionTop(other.sectionTop)
    , sections(other.sections)
    , sweepDirection(other.sweepDirection)
    , randomSection(other.randomSection)
    , nextSection(other.nextSection)
    , targetPoint(other.targetPoint)
    , bossController(other.bossController)
    , bossPos(other.bossPos)
    , sectionStep(other.sectionStep)
    , sweepStart(other.sweepStart)
    , sweepEnd(other.sweepEnd)
    , currAngle(other.currAngle)
    , currDist(other.currDist)
    , initOffset(other.initOffset)
    , currOffset(other.currOffset)
{
    Reflect();
}

void TBoss_LaserBall::Reflect()
{
    AddVariable("damage", &damage);
    AddVariable("initDur", &initDur);
    AddVariable("minSweepAngle", &minSweepAngle);
    AddVariable("maxSweepAngle", &maxSweepAngle);
    AddVariable("laserRadArc", &laserRadArc);
    AddVariable("speedArc", &speedArc);
    AddVariable("maxSpeedArc", &maxSpeedArc);
    AddVariable("accelArc", &accelArc);
}

Component* TBoss_LaserBall::GetClass()
{
    return new TBoss_LaserBall();
}

Component* TBoss_LaserBall::Clone()
{
    return new TBoss_LaserBall(*this);
}

TBoss_LaserBall::~TBoss_LaserBall() = default;

void TBoss_LaserBall::Start()
{
    bossController = GetFactory()->FindGameObjectHandleWithTag("BossController");
    const Transform* const boss = ComponentOf<Transform>(bossController);
    if (boss != nullptr)
    {
        // Taken once, so the ball circles the place where the controller stood at Start.
        bossPos = boss->m_world_pos;
    }
    const int count = sections > 0 ? sections : 1;
    sectionStep = sectionRange / static_cast<float>(count + 1);
    const int section = PickSection(randomSection, nextSection, count);
    sweepStart = sweepDirection ? minSweepAngle : maxSweepAngle;
    sweepEnd = sweepDirection ? maxSweepAngle : minSweepAngle;
    // With sectionTop 1, sectionRange 4 and 3 sections the step is 1, and section 1 lies at 1 - 1
    // - 2 = -2. Both changes to targetPoint must come before initOffset is taken from it.
    targetPoint.y = sectionTop - 1.0f - static_cast<float>(section + 1) * sectionStep;
    targetPoint.x += 1.6f;
    initOffset = targetPoint - bossPos;
    currAngle = sweepStart;
    // Without a flight time it stands at its full distance from the first frame.
    if (initDur <= 0.0f)
    {
        currDist = initOffset.Length();
    }
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        transform->m_scale = ZVector3(laserRadArc);
    }
    SoundManager::GetInstance().PlayAudio("Boss_Laser", true, 0.03f);
}

void TBoss_LaserBall::Update()
{
    // Fly comes last in the condition, so a ball without a live controller is not moved again.
    if (bossController == nullptr || bossController->GetToBeDestroyed() != 0 ||
        !Fly(ZTime::GetInstance().deltaTime))
    {
        SoundManager::GetInstance().StopAudio("Boss_Laser");
        owner->Destroy();
    }
}

bool TBoss_LaserBall::Fly(const float dt)
{
    Transform* const transform = owner->GetComponent<Transform>();
    currOffset = TurnedAboutUp(transform, initOffset, currAngle);
    if (transform != nullptr)
    {
        transform->m_position = bossPos + currOffset.Normalized() * currDist;
    }
    const float reach = initOffset.Length();
    // With a reach of 10 the flight ends at about 9.95; a reach of 1 or less starts the sweep at
    // once. The division by initDur is not reached when it is 0, because Start has then set
    // currDist to the full reach.
    if (currDist * currDist < reach * reach - 1.0f)
    {
        currDist += reach * dt / initDur;
    }
    else
    {
        ArcSweepStep(speedArc, maxSpeedArc, accelArc, sweepDirection, dt, currAngle);
    }
    // Ends within a degree of sweepEnd, or once the ball is more than 90 degrees from initOffset.
    return std::fabs(sweepEnd - currAngle) > 1.0f && currOffset.Normalized().Dot(initOffset.Normalized()) >= 0.0f;
}

void TBoss_LaserBall::OnCollisionEnter(Collision collision)
{
    BossLaserContact(collision, damage);
}
