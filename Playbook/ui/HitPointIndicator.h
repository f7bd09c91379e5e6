#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <unordered_map>
#include <vector>

// On the object named "Mgr": the enemy bullets and shots the player should
// see coming. Emitters add what they fire; the charge beam reads the list to
// find bullets in its band. Handles, so a bullet destroyed meanwhile reads
// empty and is skipped. Each target is listed once, and a target that is
// gone or parked in its pool leaves the list at the next frame.
class HitPointIndicator : public Monobehaviour
{
public:
    HitPointIndicator() = default;
    HitPointIndicator(const HitPointIndicator& other) = default;

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~HitPointIndicator() override;

    void                          Update() override;
    // A target already listed, or an empty handle, is not added again.
    void                          AddTarget(GameObjectHolder target);

    std::vector<GameObjectHolder> watched;

private:
    bool                          Listed(const GameObjectHolder& target) const;
    void                          DropLeftTargets();

    // Object id to its place in watched, for the targets last seen there.
    std::unordered_map<int, std::size_t> places;
};
