/*
 * Runs one beam from its warning to its end, and holds the section, sweep and contact helpers that
 * TBoss_LaserBall uses too. Start finds the player and the boss controller, then lets the camera
 * view choose between a line across the screen and a turn about the boss, and sets up the path,
 * the markers and the beam's thickness. Each Update hands the frame to the matching sweep, which
 * places the beam first and advances its point or angle afterwards. When the sweep reports its end
 * or the boss is gone, the sound is stopped and End removes the markers with the beam.
 */
#include "bosses/TBoss_LaserBehaviour.h"

#include "ai/LeafNode.h"
#include "factory/graphics/Graphics.h"
#include "math/Random.h"
#include "math/Vector4.h"
#include "physics/Collision.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <cmath>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<TBoss_LaserBehaviour>(), true);

const ZVector3 cUp(0.0f, 1.0f, 0.0f);

ZVector3 WorldPos(const GameObjectHolder& object)
{
    const Transform* const transform = ComponentOf<Transform>(object);
    return transform != nullptr ? transform->m_world_pos : ZVector3();
}

// A marker sprite at a screen position; empty when the prefab is missing.
GameObjectHolder PlaceMarker(const std::string& prefab, const float x, const float y, const bool turned)
{
    const GameObjectHolder marker = GetFactory()->InstantiatePrefabHandle(prefab);
    Transform* const transform = ComponentOf<Transform>(marker);
    if (transform != nullptr)
    {
        // Only x and y are set; z keeps the prefab's value.
        transform->m_position.x = x;
        transform->m_position.y = y;
        if (turned)
        {
            transform->m_rotationAxis.z = 180.0f;
        }
    }
    return marker;
}

} // namespace

void DestroyHeld(GameObjectHolder& object)
{
    if (object != nullptr)
    {
        object->Destroy();
    }
    // With the handle empty, a second call finds nothing to destroy.
    object = GameObjectHolder();
}

bool IsTopdownView(const int cameraView)
{
    return cameraView == 0 || cameraView == 2;
}

bool IsArcView(const int cameraView)
{
    return cameraView == 3;
}

int PickSection(const bool random, int& nextSection, const int sections)
{
    // No sections would divide by zero; one band is the sound reading.
    const int count = sections > 0 ? sections : 1;
    // In ordered mode nextSection is returned as given and not wrapped, so its setter must keep it
    // from 0 to sections - 1. A random draw moves it as well: drawing 2 of 3 leaves nextSection at
    // 3, and StartArc relies on that for its marker height.
    const int section = random ? MathLib::Rand() % count : nextSection;
    nextSection = section + 1;
    return section;
}

void ArcSweepStep(float& speed, const float maxSpeed, const float accel, const bool forward, const float dt,
                  float& angle)
{
    // The cap is tested before the step, so the speed can end slightly above maxSpeed. With speed
    // 10, accel 2 and dt 1/60 it grows by 16/60 to about 10.27, and the angle then moves by about
    // 0.17 degrees. The sign of accel has no effect, as it is squared.
    if (speed < maxSpeed)
    {
        speed += accel * accel * 4.0f * dt;
    }
    angle += forward ? speed * dt : -speed * dt;
}

ZVector3 TurnedAboutUp(const Transform* const transform, const ZVector3& v, const float degrees)
{
    // A zero up vector has no direction to normalize, so it counts as having none.
    const bool hasUp = transform != nullptr && transform->m_up.LengthSq() > 0.0f;
    return RotatedAbout(v, hasUp ? transform->m_up.Normalized() : cUp, degrees);
}

void BossLaserContact(const Collision& collision, const float damage)
{
    // Only transformA is examined; a player in transformB is ignored. The hit sound needs just the
    // tag, so it plays even for a player without a CommonShipSys. Beam and ball both come through
    // here, so a change affects both.
    GameObject* const first = collision.transformA != nullptr ? collision.transformA->owner : nullptr;
    if (first == nullptr || first->tag != "Player")
    {
        return;
    }
    CommonShipSys* const ship = first->GetComponent<CommonShipSys>();
    if (ship != nullptr)
    {
        ship->TakeDamage(damage, 0);
    }
    SoundManager::GetInstance().PlayAudio("AI_LaserHit_1", false, 0.2f);
}

TBoss_LaserBehaviour::TBoss_LaserBehaviour()
{
    Reflect();
}

TBoss_LaserBehaviour::TBoss_LaserBehaviour(const TBoss_LaserBehaviour& other)
    : Monobehaviour(other)
    , damage(other.damage)
    , laserRadTopdown(other.laserRadTopdown)
    , speedTopdown(other.speedTopdown)
    , maxSpeedTopdown(other.maxSpeedTopdown)
    , accelTopdown(other.accelTopdown)
    , targettingTopdown(other.targettingTopdown)
    , screenSectionsTopdown(other.screenSectionsTopdown)
    , laserLength(other.laserLength)
    , minSweepAngle(other.minSweepAngle)
    , maxSweepAngle(other.maxSweepAngle)
    , laserRadArc(other.laserRadArc)
    , speedArc(other.speedArc)
    , maxSpeedArc(other.maxSpeedArc)
    , accelArc(other.accelArc)
    , targettingArc(other.targettingArc)
    , screenSectionsArc(other.screenSectionsArc)
    , cameraView(other.cameraView)
    , sweepDirection(other.sweepDirection)
    , laserOrigin(other.laserOrigin)
    , sectionRange(other.sectionRange)
    , sectionTop(other.sectionTop)
    , randomSection(other.randomSection)
    , nextSection(other.nextSection)
    , player(other.player)
    , bossController(other.bossController)
    , laserWarning(other.laserWarning)
    , warningTri(other.warningTri)
    , bossPos(other.bossPos)
    , lineStart(other.lineStart)
    , lineEnd(other.lineEnd)
    , linePoint(other.linePoint)
    , sectionStep(other.sectionStep)
    , sweepStart(other.sweepStart)
    , sweepEnd(other.sweepEnd)
    , currAngle(other.currAngle)
    , initDir(other.initDir)
    , currDir(other.currDir)
{
    Reflect();
}

// Binds the tuning values only; the spawner's settings and the running state are left out.
void TBoss_LaserBehaviour::Reflect()
{
    AddVariable("damage", &damage);
    AddVariable("laserRadTopdown", &laserRadTopdown);
    AddVariable("speedTopdown", &speedTopdown);
    AddVariable("maxSpeedTopdown", &maxSpeedTopdown);
    AddVariable("accelTopdown", &accelTopdown);
    AddVariable("targettingTopdown", &targettingTopdown);
    AddVariable("screenSectionsTopdown", &screenSectionsTopdown);
    AddVariable("laserLength", &laserLength);
    AddVariable("minSweepAngle", &minSweepAngle);
    AddVariable("maxSweepAngle", &maxSweepAngle);
    AddVariable("laserRadArc", &laserRadArc);
    AddVariable("speedArc", &speedArc);
    AddVariable("maxSpeedArc", &maxSpeedArc);
    AddVariable("accelArc", &accelArc);
    AddVariable("targettingArc", &targettingArc);
    AddVariable("screenSectionsArc", &screenSectionsArc);
}

Component* TBoss_LaserBehaviour::GetClass()
{
    return new TBoss_LaserBehaviour();
}

Component* TBoss_LaserBehaviour::Clone()
{
    return new TBoss_LaserBehaviour(*this);
}

TBoss_LaserBehaviour::~TBoss_LaserBehaviour() = default;

void TBoss_LaserBehaviour::Start()
{
    player = GetFactory()->FindGameObjectHandleWithTag("Player");
    ZVector2 playerScreen;
    if (player != nullptr)
    {
        playerScreen = graphics::GetInstance().World2Screen(MathLib::ZVector4(WorldPos(player), 1.0f));
    }
    bossController = GetFactory()->FindGameObjectHandleWithTag("BossController");
    if (bossController != nullptr)
    {
        bossPos = WorldPos(bossController);
    }
    // The player's screen position and bossPos must be known by now, since the arc setup aims from
    // bossPos and both setups can take their height from the player.
    if (IsTopdownView(cameraView))
    {
        StartTopdown(playerScreen);
    }
    else if (IsArcView(cameraView))
    {
        StartArc(playerScreen);
    }
    // Has to follow StartTopdown, which sets lineStart.
    linePoint = lineStart;
    SoundManager::GetInstance().PlayAudio("Boss_Laser", true, 0.2f);
}

void TBoss_LaserBehaviour::StartTopdown(const ZVector2& playerScreen)
{
    float height = playerScreen.y;
    if (!targettingTopdown)
    {
        // Screen heights run from 1 at the top to -1. Three sections give a step of 2 / 4 = 0.5
        // and heights 0.5, 0 and -0.5. The count is held to at least 1 because -1 would make the
        // divisor 0.
        const int count = screenSectionsTopdown > 0 ? screenSectionsTopdown : 1;
        sectionStep = 2.0f / static_cast<float>(count + 1);
        const int section = PickSection(randomSection, nextSection, count);
        height = 1.0f - static_cast<float>(section + 1) * sectionStep;
    }
    // The point runs from right to left, 2.5 in all, and ends beyond the left edge at -1.
    lineStart = ZVector2(0.5f, height);
    lineEnd = ZVector2(-2.0f, height);
    laserWarning = PlaceMarker("LaserWarning", 0.93f, height, true);
    warningTri = PlaceMarker("WarningTri", 0.8f, height, false);
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        // Only the thickness is set here; SweepTopdown sets the length in z every frame.
        transform->m_scale.x = laserRadTopdown;
        transform->m_scale.y = laserRadTopdown;
    }
}

void TBoss_LaserBehaviour::StartArc(const ZVector2& playerScreen)
{
    sweepStart = sweepDirection ? minSweepAngle : maxSweepAngle;
    sweepEnd = sweepDirection ? maxSweepAngle : minSweepAngle;
    if (targettingArc)
    {
        laserOrigin.y = WorldPos(player).y;
    }
    else
    {
        const int count = screenSectionsArc > 0 ? screenSectionsArc : 1;
        sectionStep = sectionRange / static_cast<float>(count + 1);
        const int section = PickSection(randomSection, nextSection, count);
        // A range of 4 with 3 sections puts the beam 1, 2 or 3 below sectionTop. The height must
        // be final before initDir is computed from laserOrigin.
        laserOrigin.y = sectionTop - static_cast<float>(section + 1) * sectionStep;
    }
    initDir = (laserOrigin - bossPos).Normalized();
    currAngle = sweepStart;
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        transform->m_scale.x = laserRadArc;
        transform->m_scale.y = laserRadArc;
    }
    // PickSection has already moved nextSection one past the chosen section, so sections 0, 1 and
    // 2 give 0.5, 0 and -0.5. The fixed 0.5 is the step for three sections.
    const float height = targettingArc ? playerScreen.y : 1.0f - static_cast<float>(nextSection) * 0.5f;
    // A forward sweep puts the markers on the left, unturned; a backward one puts them on the
    // right with the warning turned by 180 degrees.
    const float side = sweepDirection ? -1.0f : 1.0f;
    laserWarning = PlaceMarker("LaserWarning", side * 0.93f, height, !sweepDirection);
    warningTri = PlaceMarker("WarningTri", side * 0.8f, height, false);
    Transform* const warning = ComponentOf<Transform>(laserWarning);
    if (warning != nullptr)
    {
        warning->m_scale.y = 0.5f;
    }
    Transform* const tri = ComponentOf<Transform>(warningTri);
    if (tri != nullptr && targettingArc)
    {
        tri->m_scale.x = 0.5f;
        tri->m_scale.y = 0.5f;
    }
}

void TBoss_LaserBehaviour::Update()
{
    const float dt = ZTime::GetInstance().deltaTime;
    // Without the boss it ends at once, its sound with it, as a ball does.
    const bool bossAlive = bossController != nullptr && bossController->GetToBeDestroyed() == 0;
    // Starts as bossAlive, so a view that neither branch handles keeps the beam until the boss
    // goes.
    bool sweeping = bossAlive;
    if (bossAlive && IsTopdownView(cameraView))
    {
        sweeping = SweepTopdown(dt);
    }
    else if (bossAlive && IsArcView(cameraView))
    {
        sweeping = SweepArc(dt);
    }
    if (!sweeping)
    {
        // The sound loops, so it would play on after the beam if it were not stopped here.
        SoundManager::GetInstance().StopAudio("Boss_Laser");
        End();
    }
}

bool TBoss_LaserBehaviour::SweepTopdown(const float dt)
{
    ZVector3 point;
    const FlatController* const flat = ComponentOf<FlatController>(player);
    if (player != nullptr)
    {
        const float depth = flat != nullptr ? flat->depth : 0.0f;
        point = graphics::GetInstance().Screen2World(linePoint, depth, false).GetVec3();
    }
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        // The beam is centred between the boss and the point, then turned and stretched: a point 6
        // away gives a centre 3 away and a z scale of 6. The position must be set before LookAt,
        // whose direction is measured from it.
        transform->m_position = (point + bossPos) / 2.0f;
        transform->LookAt(point - transform->m_position, false, cUp);
        transform->m_scale.z = (point - bossPos).Length();
    }
    if (speedTopdown < maxSpeedTopdown)
    {
        speedTopdown += accelTopdown * accelTopdown * dt;
    }
    const ZVector2 course = lineEnd - lineStart;
    // Moves after the beam is placed, so the first frame shows the point at lineStart.
    linePoint += course.Normalized() * (speedTopdown * dt);
    const ZVector2 left = lineEnd - linePoint;
    // Ends within 0.1 of lineEnd, or once past it. The second test catches a long step: from -1.85
    // a step of 0.3 lands on -2.15, still 0.15 away, but the way left now points against the
    // course.
    return left.LengthSq() > 0.01f && course.Dot(left) >= 0.0f;
}

bool TBoss_LaserBehaviour::SweepArc(const float dt)
{
    Transform* const transform = owner->GetComponent<Transform>();
    // Turned from the fixed initDir by the whole angle each frame, so rounding errors do not add
    // up.
    currDir = TurnedAboutUp(transform, initDir, currAngle);
    if (transform != nullptr)
    {
        // Half the length out along the beam, so its near end stays at the boss: a length of 10
        // puts the centre 5 away.
        transform->m_position = bossPos + currDir * (laserLength * 0.5f);
        transform->LookAt(currDir, false, cUp);
        transform->m_scale.z = laserLength * 0.5f;
    }
    ArcSweepStep(speedArc, maxSpeedArc, accelArc, sweepDirection, dt, currAngle);
    // Ends within a degree of sweepEnd or beyond 90 degrees from initDir, whichever comes first: 0
    // to 60 stops near 60, 0 to 150 just past 90. The quarter turn counts from angle 0, not from
    // sweepStart.
    return std::fabs(sweepEnd - currAngle) > 1.0f && currDir.Normalized().Dot(initDir) >= 0.0f;
}

void TBoss_LaserBehaviour::End()
{
    // The markers are objects of their own and would stay on the screen if only the owner were
    // destroyed.
    DestroyHeld(laserWarning);
    DestroyHeld(warningTri);
    owner->Destroy();
}

void TBoss_LaserBehaviour::OnCollisionEnter(Collision collision)
{
    BossLaserContact(collision, damage);
}
