#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

// On the object named "Mgr": the enemy bullets and shots the player should
// see coming. Emitters add what they fire; the charge beam reads the list to
// find bullets in its band. Handles, so a bullet destroyed meanwhile reads
// empty and is skipped.
class HitPointIndicator : public Monobehaviour
{
public:
    HitPointIndicator() = default;
    HitPointIndicator(const HitPointIndicator& other) = default;

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~HitPointIndicator() override;

    void                          AddTarget(GameObjectHolder target);

    std::vector<GameObjectHolder> watched;
};
