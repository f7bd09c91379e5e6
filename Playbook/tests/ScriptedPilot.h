#pragma once

#include "factory/graphics/Graphics.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "platform/InputSeam.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <string>
#include <vector>

// The scripted player of the playthroughs steers as a player does: the
// cursor's offset from the middle of the window turns the ship towards what
// is on the screen. Header only: the harness and the program's playthrough
// link different test libraries.

// The cursor at a steer in screen units (-1 to 1 each way, y up) in a
// window of that size.
inline void SteerBy(const float x, const float y, const int width, const int height)
{
    const float steerX = std::clamp(x, -1.0f, 1.0f);
    const float steerY = std::clamp(y, -1.0f, 1.0f);
    InputSeam::MoveMouse(static_cast<int>((steerX + 1.0f) * 0.5f * static_cast<float>(width)),
                         static_cast<int>((1.0f - steerY) * 0.5f * static_cast<float>(height)));
}

// A child's place as the frame last computed it; a root's own.
inline MathLib::ZVector3 PlaceOf(const Transform& transform)
{
    return transform.owner != nullptr && transform.owner->parentID != -1 ? transform.m_world_pos
                                                                         : transform.m_position;
}

// Where the point is on the screen, and whether it is ahead of the camera.
inline bool OnScreen(const MathLib::ZVector3& point, MathLib::ZVector2& at)
{
    const graphics& renderer = graphics::GetInstance();
    at = renderer.World2Screen(MathLib::ZVector4(point.x, point.y, point.z, 1.0f));
    return renderer.camera.Front.Dot(point - renderer.camera.Position) > 0.0f;
}

// Turns towards the point; one behind the camera is looked for by turning
// right.
inline void SteerTowards(const MathLib::ZVector3& point, const int width, const int height)
{
    const float cGain = 3.0f;
    MathLib::ZVector2 at;
    if (OnScreen(point, at))
    {
        SteerBy(at.x * cGain, at.y * cGain, width, height);
    }
    else
    {
        SteerBy(1.0f, 0.0f, width, height);
    }
}

// Turns towards the live object of that name nearest the middle of the
// screen, looking ahead first; false when there is none.
inline bool SteerTowardsNearest(const std::string& name, const int width, const int height)
{
    const std::vector<GameObject*> found = GetFactory()->FindGameObjects(name);
    GameObject* chosen = nullptr;
    float nearest = 0.0f;
    for (GameObject* const object : found)
    {
        const Transform* const transform = object->GetComponent<Transform>();
        MathLib::ZVector2 at;
        if (transform == nullptr)
        {
            continue;
        }
        const float off = OnScreen(PlaceOf(*transform), at) ? at.Length() : 100.0f;
        if (chosen == nullptr || off < nearest)
        {
            chosen = object;
            nearest = off;
        }
    }
    if (chosen == nullptr)
    {
        return false;
    }
    SteerTowards(PlaceOf(*chosen->GetComponent<Transform>()), width, height);
    return true;
}
