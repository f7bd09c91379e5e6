/*
 * Owns coroutine handles and advances them once per update, then runs a position shake. Handles
 * live in a list searched by id or in a map by name, and stopping one empties its slot. A step may
 * start, stop or clear coroutines, even its own: the handle being stepped is deleted after its
 * step returns, and a changed clearCount ends the walk. The shake writes offsets to a vector held
 * by pointer while its time lasts.
 */
#include "runtime/CoroutineSystem.h"

#include "runtime/FactoryInterface.h"
#include "runtime/Transform.h"
#include "runtime/ZEnumBase.h"
#include "runtime/ZTime.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

CoroutineSystem& CoroutineSystem::GetInstance()
{
    static CoroutineSystem instance;
    return instance;
}

float WaitSeconds(const float seconds)
{
    return seconds;
}

void CoroutineSystem::UpdateCoroutines()
{
    const unsigned passClearCount = clearCount;

    // Handles appended during the pass wait for the next one.
    const std::size_t slotCount = coroutines.size();
    for (std::size_t i = 0; i < slotCount && clearCount == passClearCount; ++i)
    {
        if (coroutines[i].handle != nullptr)
        {
            StepHandle(coroutines[i].handle);
        }
    }

    // Map nodes stay put when entries are added, so the walk survives
    // insertions; only a clear removes nodes.
    std::map<std::string, ZEnumBase*>::iterator entry = uniqueCoroutines.begin();
    // A named entry added by a step runs in this same pass if its name sorts after the current
    // one, otherwise in the next.
    while (clearCount == passClearCount && entry != uniqueCoroutines.end())
    {
        if (entry->second != nullptr)
        {
            StepHandle(entry->second);
        }
        // After a clear the iterator's node belongs to a map that is gone, so it must not be
        // advanced.
        if (clearCount != passClearCount)
        {
            break;
        }
        ++entry;
    }
    if (clearCount == passClearCount)
    {
        DropEmptySlots();
    }

    if (shaking && ShakeOwnerGone())
    {
        shaking = false;
        shakeTarget = nullptr;
        shakeOwner = nullptr;
    }
    if (shaking)
    {
        if (shakeTimeLeft > 0.0f)
        {
            // With 0.5 left and a deltaTime of 0.2 the shake is applied at 0.3, 0.1 and -0.1; the
            // fourth update ends it.
            shakeTimeLeft -= ZTime::GetInstance().deltaTime;
            ApplyShake();
        }
        else
        {
            shaking = false;
        }
    }
}

// The slot is not touched after MoveNext: the step may grow the vector, and
// it may stop this handle and fill its named entry with a new one.
void CoroutineSystem::StepHandle(ZEnumBase*& slot)
{
    // A handle that finishes in one pass stays in its slot until the next, which deletes it
    // instead of stepping it.
    if (slot->IsDone())
    {
        delete slot;
        slot = nullptr;
        return;
    }
    ZEnumBase* const handle = slot;
    stepping = handle;
    steppingReleased = false;
    try
    {
        handle->MoveNext();
    }
    catch (...)
    {
        // An exception must also end the step, or stepping would stay set and a deferred deletion
        // would be lost.
        FinishStep();
        throw;
    }
    FinishStep();
}

// Pooled objects start a coroutine at every take: a slot left behind by
// each would grow the list, and every pass's walk, without end.
void CoroutineSystem::DropEmptySlots()
{
    coroutines.erase(std::remove_if(coroutines.begin(), coroutines.end(),
                                    [](const Slot& slot) { return slot.handle == nullptr; }),
                     coroutines.end());
}

int CoroutineSystem::Start(ZEnumBase* const handle)
{
    // The slots stay in ascending id, those without one last.
    const int id = nextId < std::numeric_limits<int>::max() ? nextId++ : std::numeric_limits<int>::max();
    coroutines.push_back(Slot{ id, handle });
    // At the maximum int the ids have run out: the coroutine still runs, but the caller gets -1
    // and cannot find or stop it by id.
    return id < std::numeric_limits<int>::max() ? id : -1;
}

ZEnumBase* CoroutineSystem::Find(const int id) const
{
    const std::size_t at = SlotOf(id);
    return at < coroutines.size() ? coroutines[at].handle : nullptr;
}

std::size_t CoroutineSystem::SlotOf(const int id) const
{
    if (id < 0 || id == std::numeric_limits<int>::max())
    {
        return coroutines.size();
    }
    // The binary search relies on the ascending ids. With ids 0, 3 and 7, id 3 gives index 1; id 4
    // lands on 7, does not match and gives the size, 3, which means not found.
    const std::vector<Slot>::const_iterator found = std::lower_bound(
        coroutines.begin(), coroutines.end(), id, [](const Slot& slot, const int wanted) { return slot.id < wanted; });
    return found != coroutines.end() && found->id == id ? static_cast<std::size_t>(found - coroutines.begin())
                                                         : coroutines.size();
}

std::size_t CoroutineSystem::SlotCount() const
{
    return coroutines.size();
}

void CoroutineSystem::FinishStep()
{
    ZEnumBase* const handle = stepping;
    const bool released = steppingReleased;
    stepping = nullptr;
    steppingReleased = false;
    if (released)
    {
        delete handle;
    }
}

void CoroutineSystem::Release(ZEnumBase* const handle)
{
    // Deleting the handle in the middle of its own MoveNext would destroy the running body; it is
    // marked instead, and FinishStep deletes it.
    if (handle != nullptr && handle == stepping)
    {
        steppingReleased = true;
        return;
    }
    delete handle;
}

void CoroutineSystem::ShakeCam(MathLib::ZVector3* const target, const MathLib::ZVector3 base, const float duration,
                               const float interval, const MathLib::ZVector2& xRange, const MathLib::ZVector2& yRange,
                               const MathLib::ZVector2& zRange)
{
    shakeTarget = target;
    shakeBase = base;
    shakeTimeLeft = duration;
    shakeInterval = interval;
    rangeX = xRange;
    rangeY = yRange;
    rangeZ = zRange;
    shaking = true;
    FindShakeOwner();
}

void CoroutineSystem::ApplyShake()
{
    shakeAccumulator += ZTime::GetInstance().deltaTime;

    std::random_device seed;
    std::mt19937 generator(seed());
    // With an interval of 0.05 and a deltaTime of 0.02 the sum passes the interval on the third
    // call, at 0.06, and the target moves then.
    if (shakeAccumulator > shakeInterval)
    {
        // A range's x is the lower bound and its y the upper; the distribution requires x <= y.
        std::uniform_real_distribution<double> offsetX(rangeX.x, rangeX.y);
        std::uniform_real_distribution<double> offsetY(rangeY.x, rangeY.y);
        std::uniform_real_distribution<double> offsetZ(rangeZ.x, rangeZ.y);
        const double x = offsetX(generator);
        const double y = offsetY(generator);
        const double z = offsetZ(generator);
        if (shakeTarget != nullptr)
        {
            // Added to the fixed base, not to the last position, so the offsets do not pile up.
            shakeTarget->x = static_cast<float>(shakeBase.x + x);
            shakeTarget->y = static_cast<float>(shakeBase.y + y);
            shakeTarget->z = static_cast<float>(shakeBase.z + z);
        }
        shakeAccumulator = 0.0f;
    }
}

// A ship shakes its own position: remember the live Transform that holds the
// target, so the shake ends with it instead of writing into freed memory.
void CoroutineSystem::FindShakeOwner()
{
    shakeOwner = nullptr;
    shakeOwnerID = -1;
    const ComponentMap& live = GetFactory()->GetComponentMap();
    const ComponentMap::const_iterator group = live.find("Transform");
    if (shakeTarget == nullptr || group == live.end())
    {
        return;
    }
    // Compared as integers, because < on pointers into unrelated objects gives no specified
    // result.
    const std::uintptr_t target = reinterpret_cast<std::uintptr_t>(shakeTarget);
    for (const ComponentGroup::value_type& entry : group->second)
    {
        const Transform* const transform = dynamic_cast<const Transform*>(entry.second);
        const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(transform);
        if (transform != nullptr && target >= begin && target < begin + sizeof(Transform))
        {
            shakeOwner = transform;
            shakeOwnerID = entry.first;
            return;
        }
    }
}

// With no known owner the shake runs its full time, so the caller must keep that target alive. A
// recorded owner is compared by address and not dereferenced, as it may already be freed.
bool CoroutineSystem::ShakeOwnerGone() const
{
    if (shakeOwner == nullptr)
    {
        return false;
    }
    const ComponentMap& live = GetFactory()->GetComponentMap();
    const ComponentMap::const_iterator group = live.find("Transform");
    if (group == live.end())
    {
        return true;
    }
    const ComponentGroup::const_iterator found = group->second.find(shakeOwnerID);
    return found == group->second.end() || found->second != shakeOwner;
}

void CoroutineSystem::ClearCoroutines()
{
    ++clearCount;
    // Ids start again at 0, so an id kept from before the clear may then name a different
    // coroutine.
    nextId = 0;
    std::vector<Slot> oldCoroutines;
    std::map<std::string, ZEnumBase*> oldUnique;
    oldCoroutines.swap(coroutines);
    oldUnique.swap(uniqueCoroutines);
    // Emptied first: a handle's release may end a body whose locals start or
    // stop coroutines.
    for (const Slot& slot : oldCoroutines)
    {
        Release(slot.handle);
    }
    for (const std::map<std::string, ZEnumBase*>::value_type& entry : oldUnique)
    {
        Release(entry.second);
    }
}

void CoroutineSystem::StopCoroutine(const int id)
{
    const std::size_t at = SlotOf(id);
    if (at == coroutines.size())
    {
        return;
    }
    ZEnumBase* const handle = coroutines[at].handle;
    // Emptied, not erased, so the indexes of a running pass stay valid; and emptied before
    // Release, whose deletion may grow the list.
    coroutines[at].handle = nullptr;
    Release(handle);
}

void CoroutineSystem::StopUniqueCoroutine(const std::string& name)
{
    ZEnumBase*& slot = uniqueCoroutines[name];
    ZEnumBase* const handle = slot;
    slot = nullptr;
    Release(handle);
}
