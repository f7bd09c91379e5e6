/*
 * Keeps a list of targets and turns each one that comes near the player's depth plane into a
 * coroutine that steers a marker. AddTarget fills the list, and Update prunes it, then removes a
 * target as it starts ShowIndicator for it. From there the coroutine works alone, looking up its
 * partners through FindView and placing the marker with PlanePoint until the target arrives or is
 * lost. The list and the id-to-place map describe the same targets, so KeepTargets rebuilds both
 * together.
 */
#include "ui/HitPointIndicator.h"

#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/Coroutines.h"
#include "player/FlatController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<HitPointIndicator>(), true);

const char* const cName = "HitPointIndicator";
const char* const cMarkerPrefab = "pointIndicator";
const float       cWatchDistance = 50.0f;
const float       cArrived = 0.1f;
const int         cArcMode = 1;

// An object marked for destruction still has a valid handle, so it is counted as gone too.
bool Gone(const GameObjectHolder& object)
{
    return object == nullptr || object->GetToBeDestroyed() != 0;
}

// Grows, brightens and reddens as the target closes in.
void DressMarker(GameObject& marker, const float dist, const ZVector3& place)
{
    // Full strength from a distance of 2 inwards. At 4, f is 0.5, giving size 0.5 and brightness
    // 0.6; at 50 it is 0.04 and both lower limits apply.
    const float f = std::min(1.0f, 1.0f / (0.5f * dist));
    const float size = std::max(0.3f, f);
    const float bright = std::max(0.6f, f);
    Transform* const placed = marker.GetComponent<Transform>();
    if (placed != nullptr)
    {
        placed->m_position = place;
        placed->m_scale = ZVector3(1.77f * size, size, size);
    }
    SpriteComponent* const sprite = marker.GetComponent<SpriteComponent>();
    if (sprite == nullptr)
    {
        return;
    }
    // Red leads in every band: at 4 the colour is (10, 0.6, 0.6, 1), while at 20 it is (1.2, 0.6,
    // 0.6, 0.6) and partly transparent.
    if (dist < 2.0f)
    {
        sprite->color = ZVector4(20.0f, 0.2f, 0.2f, 1.0f);
    }
    else if (dist < 10.0f)
    {
        sprite->color = ZVector4(10.0f, bright, bright, 1.0f);
    }
    else
    {
        sprite->color = ZVector4(2.0f * bright, bright, bright, bright);
    }
}

} // namespace

Component* HitPointIndicator::GetClass()
{
    return new HitPointIndicator();
}

Component* HitPointIndicator::Clone()
{
    return new HitPointIndicator(*this);
}

HitPointIndicator::~HitPointIndicator() = default;

void HitPointIndicator::Start()
{
    camAxis = GetFactory()->FindGameObjectHandleWithTag("camAxis");
    mainCamera = GetFactory()->FindGameObjectHandle("MainCamera");
    player = GetFactory()->FindGameObjectHandleWithTag("Player");
}

void HitPointIndicator::Update()
{
    // A parked bullet waits in its pool inactive; taken again, it is added again.
    KeepTargets([](const GameObjectHolder& target) { return target != nullptr && target->GetActiveState() != 0; });
    // The pruning above comes before these exits, so the list is tidied even where no markers are
    // shown.
    const std::string scene = GetFactory()->GetCurrentSceneName();
    if (scene == "Level1S5" || scene == "Level2S6" || targets.empty())
    {
        return;
    }
    View view;
    // FindView has to come first: transit may be null unless it returned true.
    if (!FindView(view) || view.transit->mode != cArcMode)
    {
        return;
    }
    // Returning false drops the target as its coroutine starts, so the next frame does not start a
    // second marker for it. One that is too far away or has no Transform stays listed and is tried
    // again.
    KeepTargets([this, &view](const GameObjectHolder& target) {
        const Transform* const placed = target->GetComponent<Transform>();
        if (placed == nullptr ||
            MathLib::Distance(placed->m_position, PlanePoint(placed->m_position, view.flight->depth)) > cWatchDistance)
        {
            return true;
        }
        StartCoroutine(ShowIndicator(target), owner);
        return false;
    });
}

// Fills in whatever can be found and reports each gap instead of stopping at the first. Only a
// true result lets the caller use all four pointers unchecked.
bool HitPointIndicator::FindView(View& view)
{
    view.axis = camAxis != nullptr ? camAxis->GetComponent<CamAxis>() : nullptr;
    view.camera = mainCamera != nullptr ? mainCamera->GetComponent<Transform>() : nullptr;
    view.transit = mainCamera != nullptr ? mainCamera->GetComponent<CamTransit>() : nullptr;
    view.flight = player != nullptr ? player->GetComponent<FlatController>() : nullptr;
    if (view.axis == nullptr)
    {
        missing.Report(cName, "CamAxis on an object tagged \"camAxis\": no markers");
    }
    if (view.camera == nullptr || view.transit == nullptr)
    {
        missing.Report(cName, "CamTransit on \"MainCamera\": no markers");
    }
    if (view.flight == nullptr)
    {
        missing.Report(cName, "FlatController on an object tagged \"Player\": no markers");
    }
    return view.axis != nullptr && view.camera != nullptr && view.transit != nullptr && view.flight != nullptr;
}

// Projects the point to the screen and back at another depth, so the result covers the same spot
// on screen as the point itself.
ZVector3 HitPointIndicator::PlanePoint(const ZVector3& point, const float depth) const
{
    const graphics& renderer = graphics::GetInstance();
    return renderer.Screen2World(renderer.World2Screen(ZVector4(point.x, point.y, point.z, 1.0f)), depth, false).GetVec3();
}

// A pooled bullet is handed over again at every take.
void HitPointIndicator::AddTarget(const GameObjectHolder target)
{
    // The null test must precede Listed, which reads the target's id.
    if (target == nullptr || Listed(target))
    {
        return;
    }
    // The size before the push is the index the new target will get.
    places[target->id] = targets.size();
    targets.push_back(target);
}

// The place is checked against the handle there: an id of a target gone
// from a scene since may name another object now.
bool HitPointIndicator::Listed(const GameObjectHolder& target) const
{
    const std::unordered_map<int, std::size_t>::const_iterator found = places.find(target->id);
    return found != places.end() && found->second < targets.size() && targets[found->second] == target;
}

// Compacts the list in place; kept never overtakes i, so no unread entry is overwritten. If B is
// refused in A, B, C, then A stays at 0, C moves to 1 and the size becomes 2.
void HitPointIndicator::KeepTargets(const std::function<bool(const GameObjectHolder&)>& keep)
{
    places.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        const GameObjectHolder target = targets[i];
        if (target == nullptr || !keep(target))
        {
            continue;
        }
        places[target->id] = kept;
        targets[kept++] = target;
    }
    targets.resize(kept);
}

// The target is taken by value because the coroutine outlives the caller's local handle; a
// reference would dangle after the first suspension.
ZEnum<void> HitPointIndicator::ShowIndicator(const GameObjectHolder target)
{
    const GameObjectHolder marker = GetFactory()->InstantiatePrefabHandle(cMarkerPrefab);
    if (marker == nullptr)
    {
        missing.Report(cName, std::string("prefab \"") + cMarkerPrefab + "\": the target has no marker");
        co_return;
    }
    if (marker->GetComponent<Transform>() != nullptr)
    {
        marker->GetComponent<Transform>()->m_scale = ZVector3(0.1f, 0.1f, 0.1f);
    }
    // Any value above cArrived would do; it only lets the loop begin.
    float dist = 1.0f;
    while (dist > cArrived)
    {
        View view;
        // With the marker gone there is nothing left to destroy, so this leaves at once, while the
        // later exits break to the cleanup.
        if (Gone(marker))
        {
            co_return;
        }
        if (Gone(target) || target->GetComponent<Transform>() == nullptr || !FindView(view))
        {
            break;
        }
        const ZVector3 point = target->GetComponent<Transform>()->m_position;
        const ZVector3 plane = PlanePoint(point, view.flight->depth);
        // A negative dot product puts the target behind the camera, measured along the axis's
        // endVecLookAt.
        if (MathLib::Dot(point - view.camera->m_position, view.axis->endVecLookAt) < 0.0f)
        {
            break;
        }
        dist = MathLib::Distance(point, plane);
        DressMarker(**marker, dist, plane);
        // Objects may be destroyed while this is suspended, which is why each pass repeats its
        // checks and lookups.
        co_yield WaitSeconds(0.0f);
    }
    if (!Gone(marker))
    {
        marker->Destroy();
    }
}
