/*
 * Fills prefabMap and materialMap from the files of a resource folder. LoadResourceFolder hands
 * the files in name order to ReadResourceFile, which looks for a header line and passes the stream
 * to ReadPrefab or ReadMaterial. Each of these makes one object, lets its block reader fill it,
 * then either stores it or deletes it. The readers share gLines for path and line count, so files
 * are read one at a time and each line has to be taken through gLines.Next. Inside a block a fault
 * comes back as text, is printed with its position and ends the file.
 */
#include "runtime/Factory.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "platform/SafeFiles.h"
#include "reflection/TextParsing.h"
#include "runtime/FactoryPrefabFiles.h"
#include "runtime/GameObject.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <system_error>

// Reading the prefab and material files at start-up. A file that stops early
// says where, once, and leaves nothing of itself in the stores.

namespace
{

// The file being read. The readers take only the stream, so where they are
// is kept here.
FileLines gLines;

// Runs one block reader: empty, or what stopped it, a failed number
// conversion included.
std::string ReadBlock(const std::function<std::string()>& read)
{
    // Turning exceptions into text lets ReadPrefab and ReadMaterial delete the half-filled object
    // on one path. The logic_error handler has to stand first, since the standard number
    // conversions throw types derived from it and the general handler would catch them too.
    try
    {
        return read();
    }
    catch (const std::logic_error& conversion)
    {
        return std::string("bad number (") + conversion.what() + ")";
    }
    catch (const std::exception& failure)
    {
        return failure.what();
    }
}

bool Contains(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

// A class line: a name and a colon, no blank.
bool IsClassLine(const std::string& line)
{
    // "MaterialComponent:" passes; "a: b:" fails for its blank, and "a:b:" because its first colon
    // is not its last character.
    return !line.empty() && line.back() == ':' && line.find(' ') == std::string::npos
        && line.find(':') == line.size() - 1;
}

// Every entry of the folder but its sub-folders, in name order, so that the
// first of two files with one name wins on every machine.
std::vector<std::filesystem::path> FolderFiles(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error-code forms do not throw on file system errors: a folder that is missing or cannot
    // be opened gives an empty list, and an error midway keeps the files found so far.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        // Kept apart from the loop's error, so an entry whose kind cannot be told does not end the
        // listing. It counts as no directory and stays in the list.
        std::error_code kindError;
        if (!IsSavingName(entry->path().filename().string()) && !entry->is_directory(kindError))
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
    std::string root;
    // The null operation makes a missing root silent: there is then nothing to load.
    if (!FindResourceFolder(rootName, nullptr, root))
    {
        return;
    }
    for (const std::filesystem::path& file : FolderFiles(root + "/" + folderName))
    {
        ReadResourceFile(file.string());
    }
}

void Factory::ReadResourceFile(const std::string& path)
{
    // A pipe would block the reader, a device never end.
    std::ifstream in;
    const std::string fault = OpenRegularFile(path, in);
    if (!fault.empty())
    {
        std::cout << fault << "; it is not read" << std::endl;
        return;
    }
    gLines = FileLines(path);
    try
    {
        std::string line;
        // One file may hold several blocks. A reader that succeeds leaves the stream behind its
        // own block, and the search for a header goes on from there.
        while (gLines.Next(in, line))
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
        // Reached by exceptions from outside ReadBlock, such as one thrown while storing an
        // object.
        gLines.Report(error.what());
    }
    gLines = FileLines();
}

// Returns true only when the prefab went into the store. On both other ways out it is discarded
// together with its components.
bool Factory::ReadPrefab(std::ifstream& in)
{
    GameObject* const prefab = new GameObject();
    // Starts as the header's line and moves to the prefabName line once that is read, so that the
    // duplicate message below points at the name.
    int nameLine = gLines.Line();
    const std::string error = ReadBlock([&]() { return ReadPrefabBlock(in, prefab, nameLine); });
    if (!error.empty())
    {
        gLines.Report(error);
        DiscardPrefab(prefab);
        return false;
    }
    GameObject*& stored = prefabMap[prefab->prefabName];
    if (stored == nullptr)
    {
        stored = prefab;
        return true;
    }
    // gLines already stands at the end of the block here, hence the remembered line. The false
    // result also drops whatever follows in this file.
    gLines.ReportAt(nameLine, "prefab \"" + prefab->prefabName + "\" is read already; this one is dropped");
    DiscardPrefab(prefab);
    return false;
}

bool Factory::ReadMaterial(std::ifstream& in)
{
    MaterialComponent* const material = new MaterialComponent();
    material->className = "MaterialComponent";
    int nameLine = gLines.Line();
    const std::string error = ReadBlock([&]() { return ReadMaterialBlock(in, material, nameLine); });
    if (!error.empty())
    {
        gLines.Report(error);
        // A plain delete is enough: unlike a prefab, the material has not been entered in a
        // component store.
        delete material;
        return false;
    }
    MaterialComponent*& stored = materialMap[material->materialName];
    if (stored == nullptr)
    {
        stored = material;
        return true;
    }
    gLines.ReportAt(nameLine, "material \"" + material->materialName + "\" is read already; this one is dropped");
    delete material;
    return false;
}

// Reads object lines up to the first "---", then one component per section: a class line, its
// variables, and "---" or the end of the file. Two "---" lines in a row close the prefab, so after
// "---", "Transform:", its values, "---", "---" the stream stands at whatever follows. Returns the
// fault, or "" on success.
std::string Factory::ReadPrefabBlock(std::istream& in, GameObject* prefab, int& nameLine)
{
    std::string line;
    bool more = gLines.Next(in, line);
    bool anyObjectLine = false;
    while (more && !Contains(line, "---"))
    {
        if (line != "GameObject:")
        {
            const std::vector<std::string> parsed = ParseLineFromFile(line);
            SetGameObjectVariableFromText(prefab, parsed);
            if (parsed[1] == "prefabName")
            {
                nameLine = gLines.Line();
            }
            anyObjectLine = true;
        }
        more = gLines.Next(in, line);
    }
    if (!anyObjectLine)
    {
        return "the prefab has no object lines";
    }
    // Here line is a "---" line, or the file has ended.
    while (more)
    {
        // A single "---" promises another section or a second "---", so a file that stops here is
        // incomplete.
        if (!gLines.Next(in, line))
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
        // components maps a class name to one id, so it has no room for a second component of the
        // same class.
        if (prefab->components.count(className) != 0)
        {
            return "a second \"" + className + "\" component";
        }
        Component* const component = AddComponent(prefab, className, true);
        if (component == nullptr)
        {
            return "unknown class \"" + className + "\"";
        }
        more = gLines.Next(in, line);
        while (more && !Contains(line, "---"))
        {
            // The component belongs to the prefab already, so a bad value here leaves it to
            // DiscardPrefab to remove.
            SetComponentVariableFromText(component, ParseLineFromFile(line), false);
            more = gLines.Next(in, line);
        }
    }
    // A last line without its line end may have lost characters: 125 cut to 12 would still convert
    // without an error.
    if (gLines.LineCut())
    {
        return "the file ends inside a line";
    }
    return "";
}

// A "---" before the first variable is skipped, and one after it closes the block. The end of the
// file closes it too, and the "MaterialComponent:" line may be absent.
std::string Factory::ReadMaterialBlock(std::istream& in, MaterialComponent* material, int& nameLine)
{
    std::string line;
    bool anyVariableLine = false;
    while (gLines.Next(in, line))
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
        // Any other class line is refused, so another class's values are not read into the
        // material.
        if (IsClassLine(line))
        {
            return "unknown material class \"" + GetClassNameFromFile(line) + "\"";
        }
        const std::vector<std::string> parsed = ParseLineFromFile(line);
        SetComponentVariableFromText(material, parsed, false);
        if (parsed[1] == "materialName")
        {
            nameLine = gLines.Line();
        }
        anyVariableLine = true;
    }
    if (!anyVariableLine)
    {
        return "the material has no variable lines";
    }
    if (gLines.LineCut())
    {
        return "the file ends inside a line";
    }
    return "";
}

// The prefab's components are filed in prefabComponentMap by class name and id, so they are taken
// out there before the object goes. Otherwise the store would keep components without an owner.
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
        // A group left empty is removed, so that a dropped prefab leaves no trace of its class
        // names either.
        if (group->second.empty())
        {
            prefabComponentMap.erase(group);
        }
    }
    prefab->components.clear();
    delete prefab;
}

} // namespace Interface
