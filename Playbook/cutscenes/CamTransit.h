#pragma once

#include "infrastructure/CamTransitConfig.h"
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

    // Asks for a move into mode with the given settings; while a transit
    // runs the request is dropped. The rig's motion is not built yet: the
    // request is only recorded.
    void              StartTransit(int newMode, int newSide, CamTransitConfig settings, bool flag);

    int               mode = 0;
    // The second value of the last request.
    int               side = 0;
    bool              inTransit = false;
    MathLib::ZVector3 up;
    CamTransitConfig  config;
};
