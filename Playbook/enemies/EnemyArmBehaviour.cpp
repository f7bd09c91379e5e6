/*
 * Drives a chain of child joints as an arm that lunges at or sweeps past a tagged target and then
 * reels itself back in. Update runs one step of the current state each frame, while coroutines
 * make the delayed state changes. In a lunge or sweep preparation the tip walks along a prepared
 * path and the other joints are dragged after it. RecordRest and Reach must run before the tip
 * moves, because Retract and ReturnToRest steer by the positions and length they saved. The joint
 * list runs from tip to base, and the claw is the first child of the tip.
 */
#include "enemies/EnemyArmBehaviour.h"

#include "cutscenes/CamArc.h"
#include "cutscenes/CamTransit.h"
#include "cutscenes/Curve.h"
#include "factory/graphics/Graphics.h"
#include "infrastructure/Coroutines.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "player/FlatController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <algorithm>
#include <cmath>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

// Registration happens during static initialisation; the comma expression only turns the call into
// a value that can initialise the constant.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<EnemyArmBehaviour>(), true);

const char* const cBehaviour = "EnemyArmBehaviour";
const int         cArcMode = 1;
// FollowPath and MoveTipToward share this distance. A tip that stops moving because it is this
// close to its goal therefore also counts as having reached the path point, so the walk cannot
// stall between the two tests.
const float       cReached = 0.5f;
const float       cHoldSeconds = 0.3f;
const float       cSettleSeconds = 0.05f;
const float       cReelSlack = 5.5f;
const float       cRetractSwing = 2.0f;
const float       cRestSwing = 10.0f;
const float       cRestSpeed = 2.0f;
// A squared distance: a joint counts as home within about 0.22 units, the root of 0.05.
const float       cSettledSq = 0.05f;
const float       cSettledDegrees = 1.0f;
const ZVector2    cStartScreenPoint(1.2f, 0.0f);

float Delta()
{
    return ZTime::GetInstance().deltaTime;
}

// One step of at most amount toward rest, when farther than a degree.
bool SwingToward(float& angle, const float rest, const float amount)
{
    // The step is not clamped to rest, so the tolerance also absorbs overshoot: from 1.5 degrees
    // away, a step of 2 lands 0.5 past and passes next time. Steps above 2 degrees could jump over
    // the whole band; at cRestSwing that takes a frame longer than 0.2 seconds.
    if (std::fabs(angle - rest) <= cSettledDegrees)
    {
        return true;
    }
    angle += angle < rest ? amount : -amount;
    return false;
}

// Toward 0 by amount, past it too: the joints' own turns decay unclamped.
void DecayTowardZero(float& angle, const float amount)
{
    if (angle > 0.0f)
    {
        angle -= amount;
    }
    else if (angle < 0.0f)
    {
        angle += amount;
    }
}

} // namespace

EnemyArmBehaviour::EnemyArmBehaviour()
{
    Reflect();
}

// Reflect runs again here because it registers addresses, and the copy's fields have their own.
// The copied restPositions are still keyed by the source's joint pointers; joints of the copy's
// own get entries when RecordRest runs.
EnemyArmBehaviour::EnemyArmBehaviour(const EnemyArmBehaviour& other)
    : Monobehaviour(other)
    , minDist(other.minDist)
    , speed(other.speed)
    , rotationSpeed(other.rotationSpeed)
    , visibleParts(other.visibleParts)
    , minT(other.minT)
    , maxT(other.maxT)
    , targetName(other.targetName)
    , attackSpeed(other.attackSpeed)
    , retractSpeed(other.retractSpeed)
    , curveRadius(other.curveRadius)
    , sweepRotationSpeed(other.sweepRotationSpeed)
    , sweepMaxRotation(other.sweepMaxRotation)
    , sweepMinDist(other.sweepMinDist)
    , sweepSpeed(other.sweepSpeed)
    , cameraMode(other.cameraMode)
    , targetScreenPos{ other.targetScreenPos[0], other.targetScreenPos[1] }
    , timeTillSweep(other.timeTillSweep)
    , sweepDir(other.sweepDir)
    , startPos(other.startPos)
    , cameraTag(other.cameraTag)
    , vec2(other.vec2)
    , timeTillLunge(other.timeTillLunge)
    , state(other.state)
    , jointsMoved(other.jointsMoved)
    , tipMoved(other.tipMoved)
    , childCount(other.childCount)
    , path(other.path)
    , pathIndex(other.pathIndex)
    , lookDir(other.lookDir)
    , reachAtStart(other.reachAtStart)
    , restRotation(other.restRotation)
    , restPositions(other.restPositions)
    , arcEndA(other.arcEndA)
    , arcEndB(other.arcEndB)
    , up(other.up)
    , cameraRig(other.cameraRig)
{
    Reflect();
}

void EnemyArmBehaviour::Reflect()
{
    // Only the tuning values are bound by name. Working state such as state, path and jointsMoved
    // is left out, so a new tunable field needs a line here as well as in the copy constructor.
    AddVariable("minDist", &minDist);
    AddVariable("speed", &speed);
    AddVariable("rotationSpeed", &rotationSpeed);
    AddVariable("visibleParts", &visibleParts);
    AddVariable("minT", &minT);
    AddVariable("maxT", &maxT);
    AddVariable("targetName", &targetName);
    AddVariable("attackSpeed", &attackSpeed);
    AddVariable("retractSpeed", &retractSpeed);
    AddVariable("curveRadius", &curveRadius);
    AddVariable("sweepRotationSpeed", &sweepRotationSpeed);
    AddVariable("sweepMaxRotation", &sweepMaxRotation);
    AddVariable("sweepMinDist", &sweepMinDist);
    AddVariable("sweepSpeed", &sweepSpeed);
    AddVariable("cameraMode", &cameraMode);
    AddVariable("targetScreenPos[0]", &targetScreenPos[0]);
    AddVariable("targetScreenPos[1]", &targetScreenPos[1]);
    AddVariable("timeTillSweep", &timeTillSweep);
    AddVariable("sweepDir", &sweepDir);
    AddVariable("startPos", &startPos);
    AddVariable("cameraTag", &cameraTag);
    AddVariable("vec2", &vec2);
    AddVariable("timeTillLunge", &timeTillLunge);
}

Component* EnemyArmBehaviour::GetClass()
{
    // The caller receives a raw pointer to a new default instance, whereas Clone hands back one
    // carrying this arm's values.
    return new EnemyArmBehaviour();
}

Component* EnemyArmBehaviour::Clone()
{
    return new EnemyArmBehaviour(*this);
}

EnemyArmBehaviour::~EnemyArmBehaviour() = default;

// The children as the object lists them now, gone ones left out.
std::list<GameObject*> EnemyArmBehaviour::Joints() const
{
    // A local copy, so callers may reverse it or drop entries without disturbing the owner's child
    // order, on which Tip and Base depend.
    std::list<GameObject*> joints = owner->GetChildren();
    joints.remove(nullptr);
    return joints;
}

Transform* EnemyArmBehaviour::Tip() const
{
    const std::list<GameObject*> joints = Joints();
    return joints.empty() ? nullptr : ComponentOf<Transform>(joints.front());
}

Transform* EnemyArmBehaviour::Base() const
{
    const std::list<GameObject*> joints = Joints();
    return joints.empty() ? nullptr : ComponentOf<Transform>(joints.back());
}

// Without joints it returns null silently, since Start has already reported that case. Only a tip
// without children is reported here.
Transform* EnemyArmBehaviour::Claw()
{
    const std::list<GameObject*> joints = Joints();
    if (joints.empty())
    {
        return nullptr;
    }
    std::list<GameObject*> tipChildren = joints.front()->GetChildren();
    tipChildren.remove(nullptr);
    if (tipChildren.empty())
    {
        missing.Report(cBehaviour, "claw under the tip joint \"" + joints.front()->name + "\": the claw is not turned");
        return nullptr;
    }
    return ComponentOf<Transform>(tipChildren.front());
}

Transform* EnemyArmBehaviour::Arm() const
{
    // Turning this transform swings the whole arm. Callers use the result without a null test, so
    // the owner must carry a Transform.
    return owner->GetComponent<Transform>();
}

GameObject* EnemyArmBehaviour::Target() const
{
    return GetFactory()->FindGameObjectWithTag(targetName);
}

// Converts at the depth of the target's flight controller, so the point lies on the plane the
// target flies in. On failure, point keeps whatever the caller put in it.
bool EnemyArmBehaviour::ScreenPoint(const ZVector2& screen, GameObject* const target, ZVector3& point)
{
    const FlatController* const flight = ComponentOf<FlatController>(target);
    if (flight == nullptr)
    {
        missing.Report(cBehaviour, "FlatController on the target tagged \"" + targetName +
                                       "\": its screen points are not converted");
        return false;
    }
    point = graphics::GetInstance().Screen2World(screen, flight->depth, false).GetVec3();
    return true;
}

// The straight distance from claw to base, used as the measure of how far the arm is extended.
// When either end is absent, reach is left unchanged.
bool EnemyArmBehaviour::Reach(float& reach)
{
    const Transform* const claw = Claw();
    const Transform* const base = Base();
    if (claw == nullptr || base == nullptr)
    {
        return false;
    }
    reach = (claw->m_world_pos - base->m_world_pos).Length();
    return true;
}

// Paths are compared in two dimensions in modes 0 and 1. Mode 0 keeps x and z, so (3, 7, 5)
// becomes (3, 5, 0); mode 1 keeps x and y. FollowPath applies the reverse mapping, so the two
// switches must stay in step.
ZVector3 EnemyArmBehaviour::Planar(const ZVector3& world) const
{
    switch (cameraMode)
    {
    case 0:
        return ZVector3(world.x, world.z, 0.0f);
    case 1:
        return ZVector3(world.x, world.y, 0.0f);
    default:
        return world;
    }
}

void EnemyArmBehaviour::RecordRest()
{
    // Positions are local to the parent and overwrite earlier entries. As StartLunge and
    // PrepareSweep call this too, the pose at the start of an attack is the one the arm returns
    // to.
    for (GameObject* const joint : Joints())
    {
        const Transform* const transform = joint->GetComponent<Transform>();
        if (transform != nullptr)
        {
            restPositions[joint] = transform->m_position;
        }
    }
}

void EnemyArmBehaviour::Start()
{
    // Counted once. Retract numbers the joints against this figure, so it assumes the chain keeps
    // its length after Start.
    childCount = static_cast<int>(Joints().size());
    RecordRest();
    if (childCount == 0)
    {
        missing.Report(cBehaviour, "joints under \"" + owner->name + "\": the arm stays still");
    }
    GameObject* const target = Target();
    if (target == nullptr)
    {
        return;
    }
    restRotation = Arm()->m_rotationAxis;
    ZVector3 point;
    if (cameraMode >= 0 && cameraMode <= 2)
    {
        ScreenPoint(cStartScreenPoint, target, point);
    }
    // BuildPathTo also sets cameraMode to 0, so the mode test above has to come first.
    BuildPathTo(point);
    cameraRig = GetFactory()->FindGameObjectHandleWithTag(cameraTag);
}

void EnemyArmBehaviour::DetectArcView()
{
    const CamTransit* const rig = ComponentOf<CamTransit>(cameraRig);
    // Mode 2 is latched, so the arc ends are read only on the frame of the switch. Code that sets
    // cameraMode back to 0 causes another switch and a fresh read on the next Update, as long as
    // the rig stays in arc mode.
    if (rig == nullptr || rig->mode != cArcMode || cameraMode == 2)
    {
        return;
    }
    cameraMode = 2;
    const CamArc* const arc = ComponentOf<CamArc>(cameraRig);
    if (arc != nullptr)
    {
        arcEndA = arc->minArcPos;
        arcEndB = arc->maxArcPos;
    }
}

void EnemyArmBehaviour::DebugKeys(GameObject* const target)
{
    InputManager& input = InputManager::GetInstance();
    if (state == ArmStarting || !input.GetKey("ctrl"))
    {
        return;
    }
    if (input.GetKeyDown("1"))
    {
        const Transform* const aim = target->GetComponent<Transform>();
        if (aim != nullptr)
        {
            // Passes the transform's own position, not a copy: StartLunge recognises the address
            // and aims again after the wait.
            StartLunge(aim->m_world_pos);
        }
    }
    if (state != ArmStarting && input.GetKeyDown("2"))
    {
        cameraMode = 0;
        ZVector3 point;
        // The arm prepares at the side opposite to the one Sweep looks at: with sweepDir true it
        // goes to point 1 here, and Sweep then uses point 0.
        if (ScreenPoint(targetScreenPos[sweepDir ? 1 : 0], target, point))
        {
            PrepareSweep(point);
        }
    }
}

void EnemyArmBehaviour::Update()
{
    GameObject* const target = Target();
    if (target == nullptr)
    {
        return;
    }
    DetectArcView();
    DebugKeys(target);
    // Set by FollowPath only when it returns false, so it is read only in the else branches below.
    ZVector3 goal;
    switch (state)
    {
    case ArmLungeHold:
        // Requested on every frame of the hold, hence the named unique coroutine instead of a
        // plain one, which would add a new wait each time.
        StartChangeState(cHoldSeconds, ArmRetract);
        TurnClaw();
        break;
    case ArmStarting:
        // childCount is filled in by Start, so an arm without joints stays in this state and
        // DebugKeys ignores it as well.
        if (childCount > 0)
        {
            state = ArmIdle;
        }
        break;
    case ArmLunge:
        if (FollowPath(goal))
        {
            state = ArmLungeHold;
        }
        else
        {
            // The tip moves before FollowChain, so the other joints are pulled toward its position
            // of this frame and not the last one.
            MoveTipToward(goal, -1.0f);
        }
        TurnClaw();
        FollowChain(false);
        break;
    case ArmRetract:
        Retract();
        TurnClaw();
        break;
    case ArmSweepPrep:
        if (FollowPath(goal))
        {
            StartUniqueCoroutine("ChangeState(ArmSweepDown, timeTillSweep)", ChangeState(ArmSweepDown, timeTillSweep),
                                 owner);
        }
        else
        {
            MoveTipToward(goal, -1.0f);
            FollowChain(false);
        }
        break;
    case ArmSweepDown:
        Sweep(sweepDir);
        // In modes 0 and 1 the base leads the chain, since Sweep turns only the arm. In mode 2
        // Sweep also moves the tip, so the tip leads.
        FollowChain(cameraMode != 2);
        TurnClaw();
        break;
    case ArmFollow:
        FollowChain(false);
        break;
    case ArmReturnToRest:
        ReturnToRest();
        break;
    default:
        break;
    }
}

void EnemyArmBehaviour::StartLunge(const ZVector3& target)
{
    RecordRest();
    // A second call during a lunge works as a cancel: it sends the arm back and starts no new one.
    if (state == ArmLunge)
    {
        state = ArmRetract;
        return;
    }
    // The ship may be destroyed during the wait: its own position is read
    // through a handle, anything else is copied now.
    GameObjectHolder follow;
    GameObject* const tagged = Target();
    const Transform* const taggedTransform = ComponentOf<Transform>(tagged);
    // Compares addresses, not values. A caller passing the target's live position gets an aim
    // refreshed after the wait; one passing a copy gets a lunge at that fixed point, even if the
    // numbers are equal.
    if (taggedTransform != nullptr && &target == &taggedTransform->m_world_pos)
    {
        follow = GetFactory()->GetGameObjectHandleByID(tagged->id);
    }
    StartCoroutine(Lunge(target, follow), owner);
}

ZEnum<void> EnemyArmBehaviour::Lunge(ZVector3 aimAt, const GameObjectHolder follow)
{
    // The aim is a by-value parameter because the coroutine outlives the caller's reference. If
    // the followed object is gone after the wait, the position copied at the call is used.
    co_yield WaitSeconds(timeTillLunge);
    const Transform* const live = ComponentOf<Transform>(follow);
    if (live != nullptr)
    {
        aimAt = live->m_world_pos;
    }
    SoundManager::GetInstance().PlayAudio("ClawMoveStart", false, 0.0f);
    // Measured before the tip leaves, as Retract compares against this length to decide when the
    // arm is reeled in.
    Reach(reachAtStart);
    path.clear();
    pathIndex = 0;
    BuildLungePath(aimAt);
    state = ArmLunge;
}

void EnemyArmBehaviour::StartChangeState(const float timeTillChange, const int newState)
{
    StartUniqueCoroutine("ChangeState(state, timeTillChange)", ChangeState(newState, timeTillChange), owner);
}

ZEnum<void> EnemyArmBehaviour::ChangeState(const int newState, const float timeTillChange)
{
    co_yield WaitSeconds(timeTillChange);
    // Applied without looking at the state by then, so a change made during the wait is
    // overwritten.
    state = static_cast<ArmState>(newState);
}

void EnemyArmBehaviour::PrepareSweep(const ZVector3& point)
{
    RecordRest();
    if (state == ArmSweepPrep)
    {
        state = ArmRetract;
        return;
    }
    Reach(reachAtStart);
    if (cameraMode >= 0 && cameraMode <= 2)
    {
        // The sweep limit in mode 0 and the later swing home are both measured from this angle, so
        // it must be taken before Sweep turns the arm.
        restRotation = Arm()->m_rotationAxis;
    }
    path.clear();
    pathIndex = 0;
    state = ArmSweepPrep;
    BuildPathTo(point);
}

void EnemyArmBehaviour::BuildPathTo(const ZVector3& point)
{
    // The path below is laid out in x and z, which is how Planar and FollowPath read points in
    // mode 0; any other mode would misread them.
    cameraMode = 0;
    const Transform* const tip = Tip();
    if (tip == nullptr)
    {
        path.clear();
        return;
    }
    const ZVector3 a(tip->m_world_pos.x, tip->m_world_pos.z, 0.0f);
    const ZVector3 b(point.x, point.z, 0.0f);
    // Using each end twice as a control point makes the curve a straight line. A tip at (2, 0, 4)
    // and a point at (8, 1, 10) give a path from (2, 4, 0) to (8, 10, 0).
    path = MakeBezierPath(a, a, b, b);
}

void EnemyArmBehaviour::BuildLungePath(const ZVector3& target)
{
    const Transform* const tip = Tip();
    if (tip == nullptr)
    {
        path.clear();
        return;
    }
    ZVector3 a;
    ZVector3 b;
    switch (cameraMode)
    {
    case 0:
        // The flat path carries no height, and FollowPath takes the height of its goals from the
        // arm. The arm is therefore moved to the target's height first; mode 1 does the same with
        // depth.
        Arm()->m_position.y = target.y;
        a = Planar(tip->m_world_pos);
        b = Planar(target);
        break;
    case 1:
        Arm()->m_position.z = target.z;
        a = Planar(tip->m_world_pos);
        b = Planar(target);
        break;
    case 2:
        a = tip->m_world_pos;
        b = target;
        break;
    default:
        break;
    }
    path = MakeBezierPath(a, a, b, b);
    if ((state == ArmSweepPrep && !sweepDir) || (cameraMode == 2 && b.x > a.x))
    {
        std::reverse(path.begin(), path.end());
    }
}

// The end test comes first: once the last point is reached every later
// call ends at once.
bool EnemyArmBehaviour::FollowPath(ZVector3& goal)
{
    const Transform* const tip = Tip();
    const int length = static_cast<int>(path.size());
    if (tip != nullptr && pathIndex < length)
    {
        const ZVector3 at = Planar(tip->m_world_pos);
        // At most one point is passed per call, so closely spaced points still take a frame each.
        // An empty path falls through to the end test and finishes at once.
        if ((at - path[pathIndex]).Length() <= cReached)
        {
            ++pathIndex;
        }
    }
    if (tip == nullptr || pathIndex >= length)
    {
        SoundManager::GetInstance().StopAudio("ClawMoveStart");
        SoundManager::GetInstance().PlayAudio("ClawMoveEnd", false, 0.0f);
        return true;
    }
    const ZVector3 current = path[pathIndex];
    // Points from the path point back to the tip, against the direction of travel; the claw is
    // turned by it.
    const ZVector3 n = (Planar(tip->m_world_pos) - current).Normalized();
    const float armHeight = Arm()->m_world_pos.y;
    const float armDepth = Arm()->m_world_pos.z;
    switch (cameraMode)
    {
    case 0:
        // Puts the flat point back into the world: with the arm at height 4, (3, 5, 0) becomes (3,
        // 4, 5).
        goal = ZVector3(current.x, armHeight, current.y);
        lookDir = ZVector3(n.x, 0.0f, n.y);
        break;
    case 1:
        goal = ZVector3(current.x, current.y, armDepth);
        lookDir = ZVector3(n.x, n.y, 0.0f);
        break;
    default:
        goal = current;
        lookDir = n;
        break;
    }
    return false;
}

void EnemyArmBehaviour::MoveTipToward(const ZVector3& goal, const float tipSpeed)
{
    Transform* const tip = Tip();
    if (tip == nullptr)
    {
        return;
    }
    // -1 stands for "use attackSpeed". The exact comparison works because callers pass the
    // literal.
    const float pace = tipSpeed == -1.0f ? attackSpeed : tipSpeed;
    const ZVector3 toGoal = goal - tip->m_world_pos;
    if (toGoal.Length() > cReached)
    {
        tip->m_position += toGoal.Normalized() * pace * Delta();
    }
    // Set even when the tip is already close enough to stay put. It allows FollowChain to record
    // how many joints have been drawn out.
    tipMoved = true;
}

void EnemyArmBehaviour::FollowChain(const bool reverse)
{
    std::list<GameObject*> joints = Joints();
    if (reverse)
    {
        joints.reverse();
    }
    float spacing = state == ArmSweepDown ? sweepMinDist : minDist;
    const float rate = state == ArmSweepDown ? sweepRotationSpeed : speed;
    const Transform* previous = nullptr;
    int count = 0;
    for (GameObject* const joint : joints)
    {
        Transform* const transform = joint->GetComponent<Transform>();
        if (transform == nullptr)
        {
            continue;
        }
        // The first joint with a transform leads and is not moved here. Each later one is pulled
        // toward its neighbour's already updated position, so a pull can run down the whole chain
        // in one call.
        if (previous == nullptr)
        {
            previous = transform;
            count = 1;
            continue;
        }
        const float gap = (transform->m_position - previous->m_position).Length();
        if (gap < spacing)
        {
            // A joint close enough to its neighbour is not pulled, but it still counts as moved if
            // an earlier pull took it off its rest position.
            if (transform->m_position != restPositions[joint])
            {
                ++count;
            }
        }
        else
        {
            // Keeps the division below from dividing by zero when the spacing is set to 0.
            spacing = std::max(spacing, 0.001f);
            // The pull grows with the gap: a gap of 2, a spacing of 0.5, a rate of 3 and a frame
            // of 0.02 seconds give 0.24 units.
            ZVector3 pull =
                (previous->m_position - transform->m_position).Normalized() * (gap * Delta() / spacing * rate);
            if (reverse)
            {
                // With the base leading, joints close up in y and z only and keep their local x.
                pull.x = 0.0f;
            }
            transform->m_position += pull;
            ++count;
        }
        previous = transform;
    }
    if (tipMoved)
    {
        // Keeps the largest count seen, because Retract must reel in every joint that was drawn
        // out, including those counted on earlier frames.
        jointsMoved = std::max(jointsMoved, count);
    }
}

void EnemyArmBehaviour::Retract()
{
    // Joints at the base end that never moved are left alone. With 10 joints of which 4 moved,
    // skip is 6 and only indices 6 to 9, counted from the base, are handled.
    const int skip = childCount - jointsMoved;
    if (skip == childCount)
    {
        return;
    }
    const int limit = childCount - visibleParts;
    std::list<GameObject*> joints = Joints();
    joints.reverse();
    const Transform* previous = nullptr;
    int i = 0;
    for (GameObject* const joint : joints)
    {
        Transform* const transform = joint->GetComponent<Transform>();
        if (transform == nullptr)
        {
            continue;
        }
        if (i >= skip)
        {
            // Joints below limit are packed almost on top of each other, while the visibleParts
            // nearest the tip keep minDist. With 10 joints and 3 visible parts, indices 7 to 9
            // stay spread out.
            const float spacing = (i == skip || i < limit) ? 0.05f : minDist;
            const ZVector3 rest = restPositions[joint];
            // The base has no neighbour before it, so it is measured against its own rest
            // position. It gets here only when every joint has moved.
            const float d = i == 0 ? (transform->m_position - rest).Length()
                                   : (transform->m_position - previous->m_position).Length();
            if (d > spacing && i == 0)
            {
                if (d > 1.0f)
                {
                    transform->m_position += (rest - transform->m_position).Normalized() * retractSpeed * Delta();
                }
            }
            else if (d > spacing)
            {
                // The share of the way covered is capped by maxT, so a long frame or a wide gap
                // cannot throw the joint past its neighbour while maxT is at most 1.
                transform->m_position = MathLib::Lerp(transform->m_position, previous->m_position,
                                                      std::min(maxT, d * Delta() / spacing * speed));
            }
        }
        previous = transform;
        ++i;
    }
    float reach = 0.0f;
    const bool measured = Reach(reach);
    // Toward rest whichever side the sweep left the arm on.
    ZVector3& rotation = Arm()->m_rotationAxis;
    SwingToward(rotation.y, restRotation.y, cRetractSwing * Delta());
    SwingToward(rotation.z, restRotation.z, cRetractSwing * Delta());
    // Together the tests mean "shorter than the starting length plus the slack": with reachAtStart
    // at 12, any reach below 17.5 ends the reeling. ReturnToRest covers the remaining distance.
    if (measured && (std::fabs(reach - reachAtStart) < cReelSlack || reach < reachAtStart))
    {
        SoundManager::GetInstance().PlayAudio("ClawMoveLoop", false, 0.0f);
        StartChangeState(cSettleSeconds, ArmReturnToRest);
    }
}

void EnemyArmBehaviour::ReturnToRest()
{
    bool settled = true;
    const float turn = rotationSpeed * Delta();
    for (GameObject* const joint : Joints())
    {
        Transform* const transform = joint->GetComponent<Transform>();
        if (transform == nullptr)
        {
            continue;
        }
        // These turns may keep flipping around 0 by less than a step, so they are not part of the
        // settled test below.
        DecayTowardZero(transform->m_rotationAxis.z, turn);
        DecayTowardZero(transform->m_rotationAxis.y, turn);
        const ZVector3 toRest = restPositions[joint] - transform->m_position;
        if (toRest.LengthSq() >= cSettledSq)
        {
            transform->m_position += toRest.Normalized() * Delta() * cRestSpeed;
            settled = false;
        }
    }
    ZVector3& rotation = Arm()->m_rotationAxis;
    const bool settledY = SwingToward(rotation.y, restRotation.y, cRestSwing * Delta());
    const bool settledZ = SwingToward(rotation.z, restRotation.z, cRestSwing * Delta());
    // Joints and both arm angles must be home in the same frame; until then every part still
    // outside its tolerance keeps moving.
    if (settled && settledY && settledZ)
    {
        SoundManager::GetInstance().StopAudio("ClawMoveLoop");
        state = ArmIdle;
    }
}

void EnemyArmBehaviour::Sweep(const bool direction)
{
    GameObject* const target = Target();
    if (target == nullptr)
    {
        return;
    }
    const ZVector2& screen = direction ? targetScreenPos[0] : targetScreenPos[1];
    const float sign = direction ? -1.0f : 1.0f;
    ZVector3 point;
    if (cameraMode == 2)
    {
        point = sweepDir ? arcEndA : arcEndB;
    }
    else if (!ScreenPoint(screen, target, point))
    {
        // A failed conversion skips the turn for this frame, even in modes 0 and 1, which do not
        // use the point itself.
        return;
    }
    const Transform* const claw = Claw();
    const ZVector3 toPoint = claw != nullptr ? (point - claw->m_world_pos).Normalized() : ZVector3();
    ZVector3& rotation = Arm()->m_rotationAxis;
    const float swing = sign * Delta() * sweepRotationSpeed;
    switch (cameraMode)
    {
    case 0:
        // The limit is tested before the turn, so the arm can end up to one step beyond it: with a
        // limit of 40 and steps of 0.6, 39.8 still becomes 40.4. Mode 0 measures from
        // restRotation, the other modes from 0.
        if (std::fabs(rotation.y - restRotation.y) <= sweepMaxRotation)
        {
            rotation.y += swing;
        }
        else
        {
            // Ending in the lunge's hold state gives a sweep the same pause and retraction as a
            // lunge.
            state = ArmLungeHold;
        }
        break;
    case 1:
        if (std::fabs(rotation.z) <= sweepMaxRotation)
        {
            rotation.z += swing;
        }
        else
        {
            state = ArmLungeHold;
        }
        break;
    case 2:
        if (std::fabs(rotation.y) <= sweepMaxRotation)
        {
            rotation.y += swing;
            Transform* const tip = Tip();
            if (tip != nullptr)
            {
                tip->m_position += toPoint * Delta() * sweepSpeed;
            }
            // Reversed to match FollowPath, whose lookDir also points away from the goal.
            lookDir = -toPoint;
        }
        else
        {
            state = ArmLungeHold;
        }
        break;
    default:
        break;
    }
}

void EnemyArmBehaviour::TurnClaw()
{
    Transform* const claw = Claw();
    if (claw != nullptr)
    {
        // lookDir keeps its last value when no step sets it, so the claw holds its heading through
        // the hold and the retraction.
        claw->LookAt(lookDir, false, up);
    }
}
