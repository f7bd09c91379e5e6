#pragma once

#include "math/Vector3.h"

#include <vector>

class GameObject;

// How the camera rig moves into a new mode (1 arc, 2 track, 3 top-down) and
// how the camera that takes over is set up; passed by value to
// CamTransit::StartTransit. Fields a mode does not read keep what the filler
// left. The objects named here belong to the factory and must live while a
// transit uses them.
class CamTransitConfig
{
public:
    // Where the rig moves to; StartTransit computes it for the mode.
    MathLib::ZVector3        targetPos;
    // The player's flat-plane depth for the top-down (and a non-zero arc)
    // mode; in top-down also the distance of targetPos from basePos.
    float                    depth = 0.0f;
    // The arc or track camera's speed.
    float                    speed = 0.0f;
    // The arc camera's "trackStr", or the track camera's "lerpStr".
    float                    lerpStr = 0.0f;
    // The centre of the arc.
    GameObject*              focus = nullptr;
    // Where the top-down targetPos is measured from.
    MathLib::ZVector3        basePos;
    // The arc's angle in degrees, half on either side of targetPos.
    float                    arcLength = 0.0f;
    // The arc camera's "trackDepth", also the arc targetPos's distance from focus.
    float                    trackDepth = 0.0f;
    float                    triggerTreshold = 0.0f;
    // The track mode's track; its first object places targetPos.
    std::vector<GameObject*> trackObjects;
    float                    changeRange = 0.0f;
};
