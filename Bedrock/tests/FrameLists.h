#pragma once

#include "runtime/Factory.h"
#include "runtime/GameObject.h"

#include <string>
#include <vector>

// The live components of one class in component-id order, as the frame
// hands them to the renderer's steps.
template<typename T>
std::vector<T*> FrameList(const std::string& className)
{
    std::vector<T*> list;
    for (const auto& [id, component] : Interface::Factory::GetInstance()->GetComponentMap()[className])
    {
        if (T* const typed = dynamic_cast<T*>(component))
        {
            list.push_back(typed);
        }
    }
    return list;
}

// A copy of source made by its Clone, filed in the live store as owner's
// component of className under componentId.
template<typename T>
T* FileClone(T* source, const std::string& className, GameObject* owner, int componentId)
{
    T* const copy = dynamic_cast<T*>(source->Clone());
    copy->owner = owner;
    copy->componentID = componentId;
    Interface::Factory::GetInstance()->GetComponentMap()[className][componentId] = copy;
    owner->components[className] = componentId;
    ++Interface::storeGeneration;
    return copy;
}
