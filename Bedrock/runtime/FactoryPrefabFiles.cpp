#include "runtime/Factory.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "runtime/FactoryPrefabFiles.h"
#include "runtime/GameObject.h"
#include "runtime/ResourceDirectory.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <system_error>

// Writing prefab templates and materials to their files, and the helpers
// that the scene files share.

namespace
{

// Templates displaced by a later save of the same name. The editor may still
// hold one (it passes templates of the store as sources), so they live on
// until the library unloads.
std::vector<std::unique_ptr<GameObject>>& DisplacedTemplates()
{
    static std::vector<std::unique_ptr<GameObject>> displaced;
    return displaced;
}

// The sources of the saves under way: a child list that leads back to one of
// them is not followed.
std::set<const GameObject*> gSavingSources;

bool IsStoredTemplate(const PrefabMap& prefabs, const GameObject* object)
{
    for (const PrefabMap::value_type& entry : prefabs)
    {
        if (entry.second == object)
        {
            return true;
        }
    }
    return false;
}

// The names under which InstantiatePrefab finds a template's children.
std::vector<std::string> ChildTemplateNames(const GameObject* prefab)
{
    std::vector<std::string> names;
    for (size_t index = 0; index < prefab->pendingChildSceneIDs.size(); ++index)
    {
        names.push_back(prefab->prefabName + "_child" + std::to_string(index));
    }
    return names;
}

void CopyMaterialVariables(MaterialComponent* target, const MaterialComponent* source)
{
    if (target == source)
    {
        return;
    }
    for (const VarMap::value_type& variable : source->varMap)
    {
        const VarMap::iterator found = target->varMap.find(variable.first);
        if (found == target->varMap.end())
        {
            continue;
        }
        found->second.second.CopyValue(variable.second.second);
        found->second.first = variable.second.first;
        found->second.second.typeName = variable.second.second.typeName;
        found->second.second.show = variable.second.second.show;
    }
}

} // namespace

bool IsPlainFileName(const std::string& name)
{
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

bool IsPlainResourceName(const char* operation, const std::string& name)
{
    if (IsPlainFileName(name))
    {
        return true;
    }
    std::cout << operation << ": refused the name \"" << name << "\": it may hold no '/', '\\' or \"..\""
              << std::endl;
    return false;
}

bool WriteFileReplacing(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    const std::string temporary = path + cSavingSuffix;
    std::ofstream out(temporary, std::ios::out | std::ios::trunc);
    if (!out.is_open())
    {
        return false;
    }
    write(out);
    out.flush();
    const bool written = out.good();
    out.close();
    std::error_code error;
    if (written && !out.fail())
    {
        std::filesystem::rename(temporary, path, error);
        if (!error)
        {
            return true;
        }
    }
    std::filesystem::remove(temporary, error);
    return false;
}

bool FileLines::Next(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
    {
        return false;
    }
    ++lineNumber;
    lineCut = in.eof();
    if (!line.empty() && line.back() == '\r')
    {
        line.pop_back();
    }
    return true;
}

void FileLines::Report(const std::string& fault) const
{
    ReportAt(lineNumber, fault);
}

void FileLines::ReportAt(int line, const std::string& fault) const
{
    std::cout << path << ':' << line << ": " << fault << std::endl;
}

namespace Interface
{

std::string Factory::ResourceFolder(const std::string& rootName) const
{
    const std::map<std::string, std::string>::const_iterator redirect = resourceRedirects.find(rootName);
    return redirect != resourceRedirects.end() ? redirect->second : GetResourceDirectory(rootName);
}

void Factory::RedirectResourceFolder(const std::string& rootName, const std::string& folder)
{
    if (folder.empty())
    {
        resourceRedirects.erase(rootName);
    }
    else
    {
        resourceRedirects[rootName] = folder;
    }
}

std::string Factory::GetResourcesFolder() const
{
    return ResourceFolder("Resources");
}

void Factory::SetResourcesFolder(const std::string& folder)
{
    RedirectResourceFolder("Resources", folder);
}

GameObject* Factory::SavePrefab(const std::string& prefabName, GameObject* source)
{
    if (!IsPlainResourceName("SavePrefab", prefabName))
    {
        return nullptr;
    }
    if (source == nullptr)
    {
        std::cout << "SavePrefab: no object to save as \"" << prefabName << "\"" << std::endl;
        return nullptr;
    }
    const bool fromTemplate = IsStoredTemplate(prefabMap, source);
    GameObject* const prefab = new GameObject();
    CopyToPrefab(prefab, source, fromTemplate);
    prefab->prefabName = prefabName;
    // A template's children are templates of their own, named in its pending
    // child scene ids; a live object's are the objects of its children ids.
    prefab->pendingChildSceneIDs = fromTemplate ? ChildTemplateNames(source) : std::vector<std::string>();

    GameObject*& stored = prefabMap[prefabName];
    if (stored != nullptr && stored != prefab)
    {
        DisplacedTemplates().emplace_back(stored);
    }
    stored = prefab;

    const std::string path = ResourceFolder("Resources") + "/Prefabs/" + prefabName + ".PREFAB";
    std::vector<std::string> children;
    gSavingSources.insert(source);
    const bool written = WriteFileReplacing(path, [&](std::ostream& out)
    {
        out << "Prefab:\n";
        children = WritePrefabGameObjectBlock(prefab, out);
    });
    gSavingSources.erase(source);
    if (!written)
    {
        return nullptr;
    }
    prefab->pendingChildSceneIDs = children;
    return prefab;
}

std::vector<std::string> Factory::SavePrefabChildren(GameObject* prefab)
{
    std::vector<std::string> names;
    if (prefab == nullptr)
    {
        return names;
    }
    std::vector<GameObject*> children;
    if (!prefab->pendingChildSceneIDs.empty())
    {
        for (const std::string& childName : prefab->pendingChildSceneIDs)
        {
            const PrefabMap::const_iterator found = prefabMap.find(childName);
            if (found != prefabMap.end() && found->second != nullptr && gSavingSources.count(found->second) == 0)
            {
                children.push_back(found->second);
            }
        }
    }
    else
    {
        for (const int childId : prefab->childrenID)
        {
            GameObject* const child = GetGameObjectByID(childId);
            if (child != nullptr && gSavingSources.count(child) == 0)
            {
                children.push_back(child);
            }
        }
    }
    // Taken before any child is saved: saving one replaces store entries.
    const std::string parentName = prefab->prefabName;
    for (GameObject* const child : children)
    {
        const std::string childName = parentName + "_child" + std::to_string(names.size());
        SavePrefab(childName, child);
        names.push_back(childName);
    }
    return names;
}

MaterialComponent* Factory::SaveMaterial(const std::string& materialName, MaterialComponent* source)
{
    if (!IsPlainResourceName("SaveMaterial", materialName))
    {
        return nullptr;
    }
    if (source == nullptr)
    {
        std::cout << "SaveMaterial: no material to save as \"" << materialName << "\"" << std::endl;
        return nullptr;
    }
    MaterialComponent*& stored = materialMap[materialName];
    if (stored == nullptr)
    {
        stored = new MaterialComponent();
    }
    MaterialComponent* const target = stored;
    // Copies, not shared values: two materials never change together.
    CopyMaterialVariables(target, source);
    target->materialName = materialName;
    target->className = "MaterialComponent";

    const std::string path = ResourceFolder("Resources") + "/Materials/" + materialName + ".MATERIAL";
    const bool written = WriteFileReplacing(path, [&](std::ostream& out)
    {
        out << "Material:\n";
        WriteComponentBlock(target, out);
    });
    return written ? target : nullptr;
}

} // namespace Interface
