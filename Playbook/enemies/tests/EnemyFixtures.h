#pragma once

#include <string>

// A prefab file of one object with a Transform and the given component
// blocks ("---\nClass:\nfloat name:value\n..."), named name.
inline std::string PrefabText(const std::string& name, const std::string& components = "")
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + name + "\nstring prefabName:" + name +
           "\n---\nTransform:\n" + components;
}
