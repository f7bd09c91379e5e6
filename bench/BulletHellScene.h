#pragma once
// What the bullet-hell benchmarks share: each case starts from an empty
// factory, as the tests do, and builds its scene of placed objects and a
// bullet prefab read from a file of its own.

#include "runtime/CoroutineSystem.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "tests/FactoryReset.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace bench
{

inline Interface::Factory& Factory()
{
    return *Interface::Factory::GetInstance();
}

// An empty factory, no coroutine, a fixed frame time.
inline void ResetScene(const float frameTime)
{
    static const bool registered = (Factory().RegisterCoreComponents(), true);
    (void)registered;
    FactoryTestAccess::Reset();
    CoroutineSystem::GetInstance().ClearCoroutines();
    ZTime::GetInstance().deltaTime = frameTime;
}

inline void EndScene()
{
    CoroutineSystem::GetInstance().ClearCoroutines();
    FactoryTestAccess::Reset();
}

// A live object with a Transform at position, scale 1.
inline GameObject* Placed(const std::string& name, const std::string& tag, const MathLib::ZVector3& position)
{
    GameObject* const object = Factory().CreateGameObject(name, false);
    object->tag = tag;
    Factory().AddComponent(object, "Transform", false);
    Transform* const transform = object->GetComponent<Transform>();
    transform->m_position = position;
    transform->m_scale = MathLib::ZVector3(1.0f, 1.0f, 1.0f);
    return object;
}

// The prefab name with a Transform of scale 1 and a BulletHell_BaseBullet of
// these variable lines.
inline void ReadBulletPrefab(const std::string& name, const std::string& bulletLines)
{
    const std::filesystem::path prefab = std::filesystem::temp_directory_path() / (name + "_bench.PREFAB");
    std::ofstream(prefab) << "Prefab:\nGameObject:\nstring gameObjName:" << name << "\nstring prefabName:" << name
                          << "\n---\nTransform:\nVector3 m_scale:x:1, y:1, z:1\n---\nBulletHell_BaseBullet:\n"
                          << bulletLines;
    Factory().ReadResourceFile(prefab.string());
    std::filesystem::remove(prefab);
}

} // namespace bench
