#pragma once

#include "math/MathFunctions.h"
#include "math/Rotation.h"
#include "math/Vector3.h"

#include <string>

// The text of a one-object prefab file for the weapon tests: name, tag,
// child templates (a "list|int childrenID:" line or nothing) and component
// blocks after its Transform.
inline std::string WeaponPrefab(const std::string& prefab, const std::string& tag, const std::string& children,
                                const std::string& components)
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + prefab + "\nstring prefabName:" + prefab +
           "\nstring tagName:" + tag + "\n" + children + "---\nTransform:\nVector3 m_position:x:0, y:0, z:0\nVector3 m_scale:x:1, y:1, z:1\n" +
           components;
}

// The angle between two directions, in degrees.
inline float Degrees(const MathLib::ZVector3& a, const MathLib::ZVector3& b)
{
    return MathLib::RadToDeg(MathLib::Angle(a.Normalized(), b.Normalized()));
}
