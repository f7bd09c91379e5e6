#include "runtime/Factory.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "reflection/TextParsing.h"
#include "runtime/FactoryPrefabFiles.h"
#include "runtime/GameObject.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

// Reading the prefab and material files at start-up. A file that stops early
// says where, once, and leaves nothing of itself in the stores.

namespace
{

// Where the readers are, for their messages.
struct ReadPosition
{
    std::string path;
    int         line = 0;
    bool        lineCut = false;  // the last line read had no line end
};

ReadPosition gPosition;

// The next line without its line end (and a carriage return before it).
bool NextLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
    {
        return false;
    }
    ++gPosition.line;
    gPosition.lineCut = in.eof();
    if (!line.empty() && line.back() == '\r')
    {
        line.pop_back();
    }
    return true;
}

void Report(const std::string& what)
{
    std::cout << gPosition.path << ":" << gPosition.line << ": " << what << std::endl;
}

bool Contains(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

// A class line: a name and a colon, no blank.
bool IsClassLine(const std::string& line)
{
    return !line.empty() && line.back() == ':' && line.find(' ') == std::string::npos
        && line.find(':') == line.size() - 1;
}

// Every file of the folder, in name order, so that the first of two files
// with one name wins on every machine.
std::vector<std::filesystem::path> FolderFiles(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        std::error_code kindError;
        const std::string name = entry->path().filename().string();
        const bool saving = name.size() >= std::char_traits<char>::length(cSavingSuffix)
            && name.compare(name.size() - std::char_traits<char>::length(cSavingSuffix), std::string::npos,
                            cSavingSuffix) == 0;
        if (!saving && !entry->is_directory(kindError))
        {
            files.push_back(entry->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

namespace Interface
{

void Factory::LoadResourceFolder(const std::string& folderName, const std::string& rootName)
{
    const std::string folder = ResourceFolder(rootName) + "/" + folderName;
    for (const std::filesystem::path& file : FolderFiles(folder))
    {
        std::ifstream in(file);
        if (!in.is_open())
        {
            continue;
        }
        gPosition = ReadPosition{ file.string(), 0, false };
        try
        {
            std::string line;
            while (NextLine(in, line))
            {
                // A reader that stops early ends the file: its later lines
                // could start a prefab of their own.
                if (Contains(line, "Prefab") && !ReadPrefab(in))
                {
                    break;
                }
                if (Contains(line, "Material") && !ReadMaterial(in))
                {
                    break;
                }
            }
        }
        catch (const std::exception& error)
        {
            Report(error.what());
        }
    }
    gPosition = ReadPosition{};
}

bool Factory::ReadPrefab(std::ifstream& in)
{
    GameObject* const prefab = new GameObject();
    std::string error;
    int nameLine = gPosition.line;
    try
    {
        error = ReadPrefabBlock(in, prefab, nameLine);
    }
    catch (const std::logic_error& conversion)
    {
        error = std::string("bad number (") + conversion.what() + ")";
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
    }
    if (error.empty())
    {
        GameObject*& stored = prefabMap[prefab->prefabName];
        if (stored == nullptr)
        {
            stored = prefab;
            return true;
        }
        gPosition.line = nameLine;
        error = "prefab \"" + prefab->prefabName + "\" is read already; this one is dropped";
    }
    Report(error);
    DiscardPrefab(prefab);
    return false;
}

bool Factory::ReadMaterial(std::ifstream& in)
{
    MaterialComponent* const material = new MaterialComponent();
    material->className = "MaterialComponent";
    std::string error;
    int nameLine = gPosition.line;
    try
    {
        error = ReadMaterialBlock(in, material, nameLine);
    }
    catch (const std::logic_error& conversion)
    {
        error = std::string("bad number (") + conversion.what() + ")";
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
    }
    if (error.empty())
    {
        MaterialComponent*& stored = materialMap[material->materialName];
        if (stored == nullptr)
        {
            stored = material;
            return true;
        }
        gPosition.line = nameLine;
        error = "material \"" + material->materialName + "\" is read already; this one is dropped";
    }
    Report(error);
    delete material;
    return false;
}

std::string Factory::ReadPrefabBlock(std::istream& in, GameObject* prefab, int& nameLine)
{
    std::string line;
    bool more = NextLine(in, line);
    bool anyObjectLine = false;
    while (more && !Contains(line, "---"))
    {
        if (line != "GameObject:")
        {
            const std::vector<std::string> parsed = ParseLineFromFile(line);
            SetGameObjectVariableFromText(prefab, parsed);
            if (parsed[1] == "prefabName")
            {
                nameLine = gPosition.line;
            }
            anyObjectLine = true;
        }
        more = NextLine(in, line);
    }
    if (!anyObjectLine)
    {
        return "the prefab has no object lines";
    }
    // Here line is a "---" line, or the file has ended.
    while (more)
    {
        if (!NextLine(in, line))
        {
            return "the prefab ends after \"---\"";
        }
        if (Contains(line, "---"))
        {
            break;
        }
        const std::string className = GetClassNameFromFile(line);
        if (GetClassDataMap().count(className) == 0)
        {
            return "unknown class \"" + className + "\"";
        }
        if (prefab->components.count(className) != 0)
        {
            return "a second \"" + className + "\" component";
        }
        Component* const component = AddComponent(prefab, className, true);
        if (component == nullptr)
        {
            return "unknown class \"" + className + "\"";
        }
        more = NextLine(in, line);
        while (more && !Contains(line, "---"))
        {
            SetComponentVariableFromText(component, ParseLineFromFile(line), false);
            more = NextLine(in, line);
        }
    }
    if (gPosition.lineCut)
    {
        return "the file ends inside a line";
    }
    return "";
}

std::string Factory::ReadMaterialBlock(std::istream& in, MaterialComponent* material, int& nameLine)
{
    std::string line;
    bool anyVariableLine = false;
    while (NextLine(in, line))
    {
        if (line == "MaterialComponent:")
        {
            continue;
        }
        if (Contains(line, "---"))
        {
            if (anyVariableLine)
            {
                break;
            }
            continue;
        }
        if (IsClassLine(line))
        {
            return "unknown material class \"" + GetClassNameFromFile(line) + "\"";
        }
        const std::vector<std::string> parsed = ParseLineFromFile(line);
        SetComponentVariableFromText(material, parsed, false);
        if (parsed[1] == "materialName")
        {
            nameLine = gPosition.line;
        }
        anyVariableLine = true;
    }
    if (!anyVariableLine)
    {
        return "the material has no variable lines";
    }
    if (gPosition.lineCut)
    {
        return "the file ends inside a line";
    }
    return "";
}

void Factory::DiscardPrefab(GameObject* prefab)
{
    for (const std::map<std::string, int>::value_type& entry : prefab->components)
    {
        const ComponentMap::iterator group = prefabComponentMap.find(entry.first);
        if (group == prefabComponentMap.end())
        {
            continue;
        }
        const ComponentGroup::iterator found = group->second.find(entry.second);
        if (found != group->second.end())
        {
            delete found->second;
            group->second.erase(found);
        }
        if (group->second.empty())
        {
            prefabComponentMap.erase(group);
        }
    }
    prefab->components.clear();
    delete prefab;
}

} // namespace Interface
