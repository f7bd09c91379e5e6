#include "reflection/ClassRegistry.h"

#include "runtime/Component.h"
#include "runtime/Factory.h"

#include <algorithm>
#include <vector>

namespace
{

const int cPrototypeID = 9999;

Component* MakePrototype(PrototypeMaker make)
{
    Component* const prototype = make();
    prototype->componentID = cPrototypeID;
    Interface::Factory::CheckAndRemoveFromPhysics(prototype);
    return prototype;
}

} // namespace

void RegisterPrototype(const std::string& typeName, PrototypeMaker make)
{
    // The first registrar of the engine's start-up builds the factory, and
    // with it the registry.
    Interface::FactoryInterface* const factory = GetFactory();
    ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
    if (!factory->IsRecompiling())
    {
        if (registry.count(typeName) == 0)
        {
            registry[typeName] = MakePrototype(make);
        }
        return;
    }

    // A class the reload does not list stays as it is, even one without an
    // entry.
    std::vector<std::string>& changed = factory->GetChangedClasses();
    if (std::find(changed.begin(), changed.end(), typeName) == changed.end())
    {
        return;
    }
    const ClassDataMap::const_iterator current = registry.find(typeName);
    // Kept, not deleted: the swap of live instances compares with it.
    factory->GetOldPrototypes()[typeName] = current != registry.end() ? current->second : nullptr;
    Component* const prototype = MakePrototype(make);
    prototype->className = typeName;
    registry[typeName] = prototype;
    // A second registrar of the class in the same reload changes nothing.
    changed.erase(std::remove(changed.begin(), changed.end(), typeName), changed.end());
}
