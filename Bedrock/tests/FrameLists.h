#pragma once

#include "runtime/Factory.h"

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
