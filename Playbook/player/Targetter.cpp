/*
 * Gives tracked objects a reticle on the screen and picks the nearest one near its centre as the
 * target. Each Update drops dead pairs, adds missing ones, places the reticles while gathering
 * lock candidates, and then chooses among those. reticles and resolved run in parallel, the same
 * index meaning the same pair, and resolved caches pointers that are looked up again when an id or
 * the store's layout changes. The choice is handed to WeaponsController as nearestTargetID.
 */
#include "player/Targetter.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "math/MathFunctions.h"
#include "math/Rotation.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "player/WeaponsController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <algorithm>
#include <string>
#include <unordered_set>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<Targetter>(), true);

const char* const cName = "Targetter";
const std::string cWaypoint = "waypoint";
// Half the side of the square around (0, 0) in which a target becomes a lock candidate.
const float cCentre = 0.07f;
// Half the side of the square the reticles are kept in; a target on or beyond its border is shown
// by an arrow.
const float cEdge = 0.9f;
const float cReticleScale = 0.1f;
const float cArrowScale = 0.05f;
const float cResting = 0.5f;
const float cNoChoice = 9999.0f;

void LookUp(const ReticlePair& pair, const unsigned long long layout, ResolvedPair& entry)
{
    Interface::FactoryInterface* const factory = GetFactory();
    // The ids and the layout are stored beside the pointers, because Resolved compares them later
    // to tell whether the pointers still hold.
    entry.targetID = pair.targetID;
    entry.reticleID = pair.reticleID;
    entry.layout = layout;
    entry.target = factory->GetGameObjectByID(pair.targetID);
    entry.reticle = factory->GetGameObjectByID(pair.reticleID);
    entry.targetTransform = ComponentOf<Transform>(entry.target);
    entry.placed = ComponentOf<Transform>(entry.reticle);
    entry.sprite = ComponentOf<SpriteComponent>(entry.reticle);
}

// Looked up again only when the pair's ids or the store's layout changed
// since: a destroyed target, reticle or component is never touched.
inline const ResolvedPair& Resolved(const ReticlePair& pair, ResolvedPair& entry)
{
    const unsigned long long layout = Interface::StoreLayoutGeneration();
    if (entry.layout != layout || entry.targetID != pair.targetID || entry.reticleID != pair.reticleID)
    {
        LookUp(pair, layout, entry);
    }
    return entry;
}

bool AtEdge(const ZVector2& s)
{
    // One coordinate is enough: (0.95, 0.2) is at the edge through x alone.
    return s.x >= cEdge || s.x <= -cEdge || s.y >= cEdge || s.y <= -cEdge;
}

} // namespace

Component* Targetter::GetClass()
{
    return new Targetter();
}

Component* Targetter::Clone()
{
    return new Targetter(*this);
}

Targetter::~Targetter() = default;

void Targetter::Start()
{
    weapons = owner->GetComponent<WeaponsController>();
    if (weapons == nullptr)
    {
        missing.Report(cName, "WeaponsController on \"" + owner->name + "\"");
    }
    hitObject = GetFactory()->FindGameObjectHandleWithTag("HitUI");
    hitMarker = ComponentOf<SpriteComponent>(hitObject);
    if (hitMarker == nullptr)
    {
        missing.Report(cName, "sprite tagged \"HitUI\"");
    }
    cameraObject = GetFactory()->FindGameObjectHandle("MainCamera");
    camera = cameraObject != nullptr ? *cameraObject : nullptr;
    cameraTransform = ComponentOf<Transform>(camera);
    if (cameraTransform == nullptr)
    {
        missing.Report(cName, "object \"MainCamera\"");
    }
}

void Targetter::Update()
{
    if (weapons != nullptr)
    {
        // Cleared every frame and not set to an id anywhere in this class, so a lock lasts only if
        // it is written again after each Update.
        weapons->lockedTargetID = -1;
    }
    currentTargetID = -1;
    camera = cameraObject != nullptr ? *cameraObject : nullptr;
    cameraTransform = ComponentOf<Transform>(camera);
    // Pruning comes before adding so that a tracked target whose reticle was destroyed loses its
    // old pair and gets a new one in the same frame.
    PruneReticles();
    AddReticles();
    PlaceReticles();
    currentTargetID = ChooseTarget();
    if (weapons != nullptr)
    {
        weapons->nearestTargetID = currentTargetID;
    }
    // These are raw pointers, so they are dropped in the same Update that gathered them and none
    // is followed in a later frame.
    lockCandidates.clear();
    FadeHitMarker();
}

// Pairs and what they resolved to move down together.
void Targetter::PruneReticles()
{
    resolved.resize(reticles.size());
    size_t kept = 0;
    for (size_t index = 0; index < reticles.size(); ++index)
    {
        const ResolvedPair& entry = Resolved(reticles[index], resolved[index]);
        if (entry.target != nullptr && entry.reticle != nullptr)
        {
            // Survivors close the gaps in order: of pairs A, B and C with B gone, A stays at 0, C
            // moves from 2 to 1, and both lists are cut to 2.
            if (kept != index)
            {
                reticles[kept] = reticles[index];
                resolved[kept] = entry;
            }
            ++kept;
            continue;
        }
        // A target that went takes its reticle along; when the reticle itself went there is
        // nothing to destroy.
        if (entry.target == nullptr && entry.reticle != nullptr)
        {
            entry.reticle->Destroy();
        }
    }
    reticles.resize(kept);
    resolved.resize(kept);
}

// Unchanged since every tracked id was last given a pair: none lacks one.
bool Targetter::EveryTrackedIDPaired() const
{
    // The lists are compared in order, so a mere reordering also counts as a change and costs one
    // more pairing pass. The size test also keeps the index below inside pairedSeen.
    if (trackedIDs != trackedSeen || reticles.size() != pairedSeen.size())
    {
        return false;
    }
    for (size_t index = 0; index < reticles.size(); ++index)
    {
        if (reticles[index].targetID != pairedSeen[index])
        {
            return false;
        }
    }
    return true;
}

void Targetter::PairTrackedIDs()
{
    if (EveryTrackedIDPaired())
    {
        return;
    }
    std::unordered_set<int> paired;
    paired.reserve(reticles.size() + trackedIDs.size());
    for (const ReticlePair& pair : reticles)
    {
        paired.insert(pair.targetID);
    }
    for (const int id : trackedIDs)
    {
        // insert reports false for an id already present, which covers both paired ids and
        // repeats: with 4 paired and 4, 7, 7 tracked, a single pair for 7 is added.
        if (paired.insert(id).second)
        {
            // -1 marks a pair without a reticle yet; AddReticles creates one if the target exists.
            reticles.push_back(ReticlePair{ id, -1 });
        }
    }
    // Recorded after the additions, so that the next frame is compared with the completed list and
    // can skip this work.
    trackedSeen = trackedIDs;
    pairedSeen.clear();
    for (const ReticlePair& pair : reticles)
    {
        pairedSeen.push_back(pair.targetID);
    }
}

void Targetter::AddReticles()
{
    PairTrackedIDs();
    resolved.resize(reticles.size());
    for (size_t index = 0; index < reticles.size(); ++index)
    {
        const ResolvedPair& entry = Resolved(reticles[index], resolved[index]);
        // An id still tracked after its target has gone is paired again but gets no reticle here,
        // and the next prune removes the pair.
        if (entry.target == nullptr || entry.reticle != nullptr)
        {
            continue;
        }
        GameObject* const reticle = GetFactory()->InstantiatePrefab("TargetReticle");
        if (reticle == nullptr)
        {
            missing.Report(cName, "prefab \"TargetReticle\"");
            continue;
        }
        // The changed id alone makes the next Resolved call refresh this entry, so PlaceReticles
        // finds the new reticle in the same frame.
        reticles[index].reticleID = reticle->id;
        SpriteComponent* const sprite = ComponentOf<SpriteComponent>(reticle);
        if (sprite != nullptr)
        {
            sprite->color.w = cResting;
        }
    }
}

void Targetter::PlaceReticles()
{
    const graphics& renderer = graphics::GetInstance();
    // The camera looks along the negative Z axis of its matrix, so facing below is positive for
    // what lies in front of it and negative for what lies behind.
    const ZVector3 view = cameraTransform != nullptr ? -cameraTransform->m_modelMatrix.Basis3Z() : ZVector3();
    const ZVector3 eye = cameraTransform != nullptr ? cameraTransform->m_position : ZVector3();
    resolved.resize(reticles.size());
    for (size_t index = 0; index < reticles.size(); ++index)
    {
        const ResolvedPair& entry = Resolved(reticles[index], resolved[index]);
        GameObject* const target = entry.target;
        Transform* const placed = entry.placed;
        if (target == nullptr || placed == nullptr)
        {
            continue;
        }
        SpriteComponent* const sprite = entry.sprite;
        const ZVector3 world = entry.targetTransform != nullptr ? entry.targetTransform->m_world_pos : ZVector3();
        const ZVector2 s = renderer.World2Screen(ZVector4(world.x, world.y, world.z, 1.0f));
        placed->m_scale = ZVector3(cReticleScale, cReticleScale, 1.0f);
        placed->m_position.x = s.x;
        placed->m_position.y = s.y;
        float alpha = cResting;
        const float facing = view.Dot(world - eye);
        const bool waypoint = target->tag == cWaypoint;
        if (s.x > -cCentre && s.x < cCentre && s.y > -cCentre && s.y < cCentre)
        {
            alpha = 1.0f;
            // A point behind the camera can also project onto the centre, so facing is tested too.
            // A waypoint lights up like a target but can never be locked.
            if (facing > 0.0f && !waypoint)
            {
                lockCandidates.push_back(target);
            }
        }
        if (facing < 0.0f)
        {
            // Holds only inside the border: for a target at the edge the arrow branch sets alpha
            // back to 1, even when it is behind the camera.
            alpha = 0.0f;
        }
        const char* texture = waypoint ? "waypoint" : "target";
        if (AtEdge(s))
        {
            placed->m_scale = ZVector3(cArrowScale, cArrowScale, 1.0f);
            texture = "arrow";
            alpha = 1.0f;
            const ZVector3 direction = placed->m_position.Normalized();
            // The angle to straight up has no sign, so x supplies it: with z at 0, a target at (1,
            // 0) gives 90 and becomes -90, one at (-1, 0) stays at 90. The position is still
            // unclamped here; clamping first would bend the direction.
            float angle = MathLib::RadToDeg(MathLib::Angle(ZVector3(0.0f, 1.0f, 0.0f), direction));
            if (placed->m_position.x > 0.0f)
            {
                angle = -angle;
            }
            placed->m_rotationAxis.z = angle;
        }
        else
        {
            // Takes away the turn left over from when this reticle was an arrow.
            placed->m_rotationAxis = ZVector3();
        }
        // A target at (1.3, 0.4) gets its arrow at (0.9, 0.4).
        placed->m_position.x = std::clamp(s.x, -cEdge, cEdge);
        placed->m_position.y = std::clamp(s.y, -cEdge, cEdge);
        if (sprite != nullptr)
        {
            sprite->color.w = alpha;
            sprite->textureName = texture;
        }
    }
}

// The nearest candidate to the ship; the first of equals.
int Targetter::ChooseTarget() const
{
    if (lockCandidates.empty())
    {
        return -1;
    }
    // A lone candidate wins at any distance; the limit cNoChoice sets applies only when several
    // compete.
    if (lockCandidates.size() == 1)
    {
        return lockCandidates.front()->id;
    }
    Transform* const own = owner->GetComponent<Transform>();
    const ZVector3 from = own != nullptr ? own->m_position : ZVector3();
    float nearest = cNoChoice;
    int chosen = -1;
    for (GameObject* const candidate : lockCandidates)
    {
        Transform* const transform = candidate->GetComponent<Transform>();
        const float distance = MathLib::Distance(from, transform != nullptr ? transform->m_position : ZVector3());
        if (distance < nearest)
        {
            nearest = distance;
            chosen = candidate->id;
        }
    }
    return chosen;
}

void Targetter::FadeHitMarker()
{
    hitMarker = ComponentOf<SpriteComponent>(hitObject);
    if (hitMarker == nullptr)
    {
        // Dropped even without a marker, so that an old hit does not flash when one turns up
        // later.
        hitFlag = false;
        return;
    }
    if (hitFlag)
    {
        hitFlag = false;
        // A new hit brings the marker back to full red, even while the last one is still fading.
        hitMarker->color = ZVector4(1.0f, 0.0f, 0.0f, 1.0f);
    }
    // Alpha falls by 1 a second, so a hit shows for about a second. The last step may end just
    // below 0, as 0.01 less a frame of 0.016 gives -0.006, and then the fading stops.
    if (hitMarker->color.w > 0.0f)
    {
        hitMarker->color.w -= ZTime::GetInstance().deltaTime;
    }
}
