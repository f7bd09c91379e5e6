#pragma once

#include "infrastructure/ZEnum.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

// Destroys its object "TimeToDestroy" seconds after its coroutine first
// runs; with "particleDelay" it first stops the particle emitters of the
// object and its children and waits "partDelayTime" more. With
// "autoUnparent" the object leaves its parent at Start, keeping its place,
// and a PiggyBack on it follows the former parent.
class DestroyTime : public Monobehaviour
{
public:
    DestroyTime();
    // The copy's variables are its own; it keeps handles to the same children.
    DestroyTime(const DestroyTime& other);

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~DestroyTime() override;

    void                          Start() override;
    ZEnum<void>                   DestroyRoutine();

    float                         TimeToDestroy = 0.0f;
    float                         partDelayTime = 0.5f;
    bool                          particleDelay = false;
    bool                          autoUnparent = false;
    // The children when the coroutine began, by handle: one destroyed during
    // the wait reads empty at the particle stop.
    std::vector<GameObjectHolder> particleChildren;

private:
    void                          Reflect();
    void                          LeaveParent();
};
