#include "FuzzTree.h"

#include "FuzzProbe.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/Component.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace fuzztree
{

namespace
{

std::string gTemporaryFolder;

void RemoveTemporaryFolder()
{
    std::error_code ignored;
    fs::remove_all(gTemporaryFolder, ignored);
}

// In memory when the system offers a memory file system: every input is
// written to a file and read back.
std::string MakeTemporaryFolder()
{
    const std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string pattern = base + "/orrelune-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
    {
        std::perror("fuzz: mkdtemp");
        std::exit(1);
    }
    return pattern;
}

}

std::string Prepare()
{
    gTemporaryFolder = MakeTemporaryFolder();
    std::atexit(RemoveTemporaryFolder);
    const std::string tree = gTemporaryFolder + "/Resources";
    for (const char* const folder : { "Scenes", "Prefabs", "Materials" })
    {
        fs::create_directories(tree + "/" + folder);
    }
    Interface::Factory* const factory = Interface::Factory::GetInstance();
    factory->RedirectResourceFolder("Resources", tree);
    if (factory->ResourceFolder("Resources") != tree)
    {
        std::fprintf(stderr, "fuzz: the engine does not read \"%s\"; stopping\n", tree.c_str());
        std::exit(1);
    }
    factory->RegisterCoreComponents();
    RegisterComponentType<FuzzProbe>();
    return tree;
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    // A new file each time: truncating one makes the file system flush it to
    // disk on close, which would slow every input down.
    std::error_code ignored;
    fs::remove(path, ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
    {
        std::fprintf(stderr, "fuzz: cannot write \"%s\"\n", path.c_str());
        std::abort();
    }
}

void ClearLiveScene()
{
    Interface::FactoryInterface* const factory = GetFactory();
    factory->DestroyAllGameObjects(factory->GetGameObjectMap(), factory->GetComponentMap());
    // Destroying leaves the store's entries behind, empty. A component still
    // held belonged to no object of the store: a reader left it behind.
    ComponentMap& components = factory->GetComponentMap();
    for (ComponentMap::iterator group = components.begin(); group != components.end();)
    {
        for (const ComponentGroup::value_type& entry : group->second)
        {
            if (entry.second != nullptr)
            {
                std::fprintf(stderr, "fuzz: the %s of id %d outlived its object\n", group->first.c_str(),
                             entry.first);
                std::abort();
            }
        }
        std::erase_if(group->second, [](const ComponentGroup::value_type& entry) { return entry.second == nullptr; });
        group = group->second.empty() ? components.erase(group) : std::next(group);
    }
    factory->GetFamilyIDList().clear();
    // No handle outlives an input, so the id table can go for good; kept, it
    // would grow with every load.
    factory->ClearDeletedPtrs();
    Interface::Factory::GetInstance()->ReleaseRetiredIdEntries();
    ++Interface::storeGeneration;
}

void ClearTemplates()
{
    Interface::FactoryInterface* const factory = GetFactory();
    PrefabMap& prefabs = factory->GetPrefabMap();
    ComponentMap& prefabComponents = factory->GetPrefabComponentMap();
    while (!prefabs.empty())
    {
        const std::string name = prefabs.begin()->first;
        factory->DestroyPrefab(prefabs.begin()->second, &prefabs, &prefabComponents);
        // A template filed under another name than its own is not found.
        const PrefabMap::iterator left = prefabs.find(name);
        if (left != prefabs.end())
        {
            std::fprintf(stderr, "fuzz: the template filed as \"%s\" outlived DestroyPrefab\n", name.c_str());
            std::abort();
        }
    }
    // A prefab file that stops at an unknown class leaves the components it
    // made behind, owned by no template.
    for (ComponentMap::value_type& group : prefabComponents)
    {
        for (ComponentGroup::value_type& entry : group.second)
        {
            delete entry.second;
        }
    }
    prefabComponents.clear();
    MaterialMap& materials = factory->GetMaterialMap();
    for (MaterialMap::value_type& entry : materials)
    {
        delete entry.second;
    }
    materials.clear();
    ++Interface::storeGeneration;
}

void ResetCounters()
{
    GetFactory()->GetObjectCounter() = 0;
    Interface::componentCounter = 0;
}

}
