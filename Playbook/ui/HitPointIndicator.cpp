#include "ui/HitPointIndicator.h"

#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<HitPointIndicator>(), true);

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

void HitPointIndicator::Update()
{
    DropLeftTargets();
}

// A pooled bullet is handed over again at every take.
void HitPointIndicator::AddTarget(const GameObjectHolder target)
{
    if (target == nullptr || Listed(target))
    {
        return;
    }
    places[target->id] = watched.size();
    watched.push_back(target);
}

// The place is checked against the handle there: an id of a target gone
// from a scene since may name another object now.
bool HitPointIndicator::Listed(const GameObjectHolder& target) const
{
    const std::unordered_map<int, std::size_t>::const_iterator found = places.find(target->id);
    return found != places.end() && found->second < watched.size() && watched[found->second] == target;
}

// A parked bullet waits in its pool inactive; taken again, it is added again.
void HitPointIndicator::DropLeftTargets()
{
    places.clear();
    std::size_t kept = 0;
    for (const GameObjectHolder& target : watched)
    {
        if (target == nullptr || target->GetActiveState() == 0)
        {
            continue;
        }
        places[target->id] = kept;
        watched[kept++] = target;
    }
    watched.resize(kept);
}
