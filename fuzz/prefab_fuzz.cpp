// Feeds one input as a prefab file and as a material file to the folder
// reader, the way Init reads both folders, makes an instance of every template
// read, then empties the stores. The second folder meets the names the first
// one stored, so the discarding of a later file of the same name runs too.

#include "FuzzTree.h"

#include "runtime/FactoryInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

std::string prefabPath;
std::string materialPath;

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string tree = fuzztree::Prepare();
    prefabPath = tree + "/Prefabs/fuzz.PREFAB";
    materialPath = tree + "/Materials/fuzz.MATERIAL";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzztree::WriteInput(prefabPath, data, size);
    fuzztree::WriteInput(materialPath, data, size);
    Interface::FactoryInterface* const factory = GetFactory();
    factory->LoadResourceFolder("Prefabs", "Resources");
    factory->LoadResourceFolder("Materials", "Resources");
    std::vector<std::string> names;
    for (const PrefabMap::value_type& entry : factory->GetPrefabMap())
    {
        names.push_back(entry.first);
    }
    for (const std::string& name : names)
    {
        factory->InstantiatePrefab(name);
    }
    fuzztree::ClearLiveScene();
    fuzztree::ClearTemplates();
    fuzztree::ResetCounters();
    return 0;
}
