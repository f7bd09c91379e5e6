#pragma once

#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

// The camera rig on "MainCamera": the mode it flies in (1 arc, 2 track,
// 3 top-down), whether a move into a mode is under way, and its up vector.
// The ship controllers read these.
class CamTransit : public Monobehaviour
{
public:
    CamTransit() = default;
    CamTransit(const CamTransit& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~CamTransit() override;

    int               mode = 0;
    bool              inTransit = false;
    MathLib::ZVector3 up;
};
