#include "runtime/Factory.h"

#include "factory/graphics/Graphics.h"
#include "platform/SafeFiles.h"
#include "reflection/ObjectBlocks.h"
#include "reflection/TextParsing.h"
#include "runtime/Component.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryPrefabFiles.h"
#include "runtime/GameObject.h"
#include "runtime/MissingContent.h"
#include "runtime/PauseMenuSystem.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace
{

// The separator written before every object: thirty '='.
const char* const cObjectSeparator = "==============================";
const char* const cFileCutShort = "the file ends inside a line";

void WriteSceneHead(std::ostream& out, int sceneKeyCounter)
{
    const graphics& settings = graphics::GetInstance();
    out << "Scene:\n";
    out << "bool LensFlare:" << settings.LensFlare << '\n';
    out << "float LensAlpha:" << settings.LensAlpha << '\n';
    out << "float GlowThreshold:" << settings.GlowThreshold << '\n';
    out << "bool RenderSkybox:" << settings.RenderSkybox << '\n';
    out << "int uGhosts:" << settings.uGhosts << '\n';
    out << "float uGhostDispersal:" << settings.uGhostDispersal << '\n';
    out << "float uHaloWidth:" << settings.uHaloWidth << '\n';
    out << "float uDistortion:" << settings.uDistortion << '\n';
    out << "float R_fxaaSpanMax:" << settings.R_fxaaSpanMax << '\n';
    out << "float R_fxaaReduceMin:" << settings.R_fxaaReduceMin << '\n';
    out << "float R_fxaaReduceMul:" << settings.R_fxaaReduceMul << '\n';
    out << "currentSceneID:" << sceneKeyCounter << '\n';
}

std::string HeadValue(const std::string& line)
{
    return ParseLineFromFile(line)[2];
}

// Every key is tried on every line, in this order.
void ApplyHeadLine(const std::string& line)
{
    graphics& settings = graphics::GetInstance();
    const auto holds = [&line](const char* key) { return line.find(key) != std::string::npos; };
    if (holds("GlowThreshold"))
    {
        settings.GlowThreshold = TextToFloat(HeadValue(line));
    }
    if (holds("uGhosts"))
    {
        settings.uGhosts = TextToInt(HeadValue(line));
    }
    if (holds("RenderSkybox"))
    {
        settings.RenderSkybox = TextToInt(HeadValue(line)) != 0;
    }
    if (holds("uGhostDispersal"))
    {
        settings.uGhostDispersal = TextToFloat(HeadValue(line));
    }
    if (holds("uHaloWidth"))
    {
        settings.uHaloWidth = TextToFloat(HeadValue(line));
    }
    if (holds("uDistortion"))
    {
        settings.uDistortion = TextToFloat(HeadValue(line));
    }
    if (holds("LensFlare"))
    {
        settings.LensFlare = TextToInt(HeadValue(line)) != 0;
    }
    if (holds("LensAlpha"))
    {
        settings.LensAlpha = TextToFloat(HeadValue(line));
    }
    if (holds("R_fxaaSpanMax"))
    {
        settings.R_fxaaSpanMax = TextToFloat(HeadValue(line));
    }
    if (holds("R_fxaaReduceMin"))
    {
        settings.R_fxaaReduceMin = TextToFloat(HeadValue(line));
    }
    if (holds("R_fxaaReduceMul"))
    {
        settings.R_fxaaReduceMul = TextToFloat(HeadValue(line));
    }
}

bool Holds(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

} // namespace

namespace Interface
{

// The lines of one scene file, and the object that is being read from them.
class Factory::SceneReader : public FileLines
{
public:
    SceneReader(std::istream& in, const std::string& path) : FileLines(path), in(in) {}

    bool Next(std::string& line)
    {
        return FileLines::Next(in, line);
    }

    GameObject* object = nullptr;
    bool        numbered = false;
    bool        addedFamily = false;

private:
    std::istream& in;
};

bool Factory::SaveScene(const std::string& sceneName, bool makeCurrent)
{
    std::string folder;
    if (!IsPlainResourceName("SaveScene", sceneName, ".txt") || !FindResourceFolder("Resources", "SaveScene", folder))
    {
        return false;
    }
    const std::string path = folder + "/Scenes/" + sceneName + ".txt";
    if (makeCurrent)
    {
        currentSceneName = sceneName;
    }
    return WriteResourceFile(path, [this](std::ostream& out)
    {
        WriteSceneHead(out, sceneKeyCounter);
        for (GameObjectMap::value_type& group : gameObjectMap)
        {
            for (GameObjectGroup::value_type& entry : group.second)
            {
                if (entry.second != nullptr)
                {
                    out << cObjectSeparator << '\n';
                    WriteGameObjectBlock(entry.second, out);
                }
            }
        }
    });
}

// A scene that cannot be read changes nothing: the file is opened first.
bool Factory::LoadScene(const std::string& sceneName)
{
    std::ifstream in;
    std::string path;
    if (!OpenSceneFile(sceneName, "LoadScene", in, path))
    {
        return false;
    }
    ClearLiveSceneFor(sceneName);
    return ReadOpenedScene(in, path);
}

bool Factory::OpenSceneFile(const std::string& sceneName, const char* operation, std::ifstream& in,
                            std::string& path) const
{
    std::string folder;
    if (!IsPlainResourceName(operation, sceneName, ".txt") || !FindResourceFolder("Resources", operation, folder))
    {
        return false;
    }
    path = folder + "/Scenes/" + sceneName + ".txt";
    const std::string fault = OpenRegularFile(path, in);
    if (!fault.empty())
    {
        std::cout << operation << ": " << fault << std::endl;
        return false;
    }
    return true;
}

void Factory::ClearLiveSceneFor(const std::string& sceneName)
{
    keptObjectCount = 0;
    DestroyAllGameObjects(gameObjectMap, componentMap);
    KeepFamiliesOfKeptObjects();
    CoroutineSystem::GetInstance().ClearCoroutines();
    PauseMenuSystem::GetInstance().Reset();
    RetireIdTable();
    pendingObjectLinks.clear();
    pendingParentLinks.clear();
    currentSceneName = sceneName;
    sceneKeyCounter = keptObjectCount + 1;
    // Kept objects keep their ids, which need not be 1 to the kept count:
    // the loaded ones are numbered above every one of them.
    int highestKept = 0;
    for (const GameObjectMap::value_type& group : gameObjectMap)
    {
        for (const GameObjectGroup::value_type& entry : group.second)
        {
            highestKept = std::max(highestKept, entry.first);
        }
    }
    objectCounter = std::max(keptObjectCount + 1, highestKept + 1);
    ++storeGeneration;
}

bool Factory::ReadOpenedScene(std::ifstream& in, const std::string& path)
{
    SceneReader reader(in, path);
    bool complete = true;
    try
    {
        std::string line;
        while (complete && reader.Next(line))
        {
            ApplyHeadLine(line);
            if (line == "GameObject:")
            {
                complete = ReadSceneObject(reader);
            }
        }
        // Every line is written with its line end, the last one too.
        if (complete && reader.LineCut())
        {
            reader.Report(cFileCutShort);
            complete = false;
        }
    }
    // A bad number, and anything else that stops the reading, ends this file
    // only.
    catch (const std::exception& error)
    {
        reader.Report(error.what());
        complete = false;
    }
    in.close();
    if (!complete)
    {
        DiscardUnfiledObject(reader);
        // The links name members of objects that may be gone.
        pendingObjectLinks.clear();
        pendingParentLinks.clear();
        return false;
    }
    ResolveGameObjectLinks();
    ResolveParentLinks();
    InitLiveComponents();
    keptObjectCount = 0;
    PushUndoState(0);
    ReassignDeletedPtrs();
    PauseMenuSystem::GetInstance().pauseMenu = GameObjectHolder();
    return true;
}

// Reads from the line after "GameObject:" through the line that ends the
// block. False, after the report, at a fault that stops the file.
bool Factory::ReadSceneObject(SceneReader& reader)
{
    const int firstLine = reader.Line();
    GameObject* const object = new GameObject();
    reader.object = object;
    reader.numbered = false;
    reader.addedFamily = false;

    std::string line;
    bool more = reader.Next(line);
    while (more && line != "---" && !Holds(line, "==="))
    {
        SetGameObjectVariableFromText(object, ParseLineFromFile(line));
        more = reader.Next(line);
    }
    if (!object->pendingChildSceneIDs.empty())
    {
        pendingParentLinks.push_back(object);
    }

    object->id = objectCounter;
    ++objectCounter;
    idTable[object->id] = object;
    ForgetIndexedID(object->id);
    reader.numbered = true;
    object->familyID = object->id;
    if (std::find(familyIDList.begin(), familyIDList.end(), object->id) == familyIDList.end())
    {
        familyIDList.push_back(object->id);
        reader.addedFamily = true;
    }

    if (more && line == "---")
    {
        // A writer never ends a file with "---": the file was cut short.
        if (!reader.Next(line))
        {
            reader.Report("the file ends before the class line of a component");
            return false;
        }
        while (!Holds(line, "---"))
        {
            const std::string className = GetClassNameFromFile(line);
            if (GetClassDataMap().count(className) == 0)
            {
                // A line cut before its colon names no class: show what is there.
                reader.Report("unknown class \"" + (className.empty() ? line : className) + "\"");
                return false;
            }
            Component* const component = AddComponent(object, className, false);
            more = reader.Next(line);
            while (more && !Holds(line, "---") && !Holds(line, "==="))
            {
                SetComponentVariableFromText(component, ParseLineFromFile(line), true);
                more = reader.Next(line);
            }
            if (!more || Holds(line, "==="))
            {
                break;
            }
            if (!reader.Next(line))
            {
                reader.Report("the file ends before the class line of a component");
                return false;
            }
        }
    }

    // The block is the one the file was cut in: it is not whole.
    if (reader.LineCut())
    {
        reader.Report(cFileCutShort);
        return false;
    }
    GameObjectGroup& group = gameObjectMap[object->prefabName];
    if (group.count(object->id) != 0)
    {
        // The block as a whole is at fault: name the line it starts on.
        reader.ReportAt(firstLine, "the scene already holds an object \"" + object->prefabName + "\" with id " +
                                       std::to_string(object->id));
        return false;
    }
    group[object->id] = object;
    reader.object = nullptr;
    ++storeGeneration;
    return true;
}

// The object was never filed: its components leave the live store (and
// physics) and the id it took is given back to whatever held it before.
void Factory::DiscardUnfiledObject(SceneReader& reader)
{
    GameObject* const object = reader.object;
    if (object == nullptr)
    {
        return;
    }
    for (const std::map<std::string, int>::value_type& entry : object->components)
    {
        const ComponentMap::iterator group = componentMap.find(entry.first);
        if (group == componentMap.end())
        {
            continue;
        }
        const ComponentGroup::iterator found = group->second.find(entry.second);
        if (found == group->second.end() || found->second == nullptr || found->second->owner != object)
        {
            continue;
        }
        Component* const component = found->second;
        group->second.erase(found);
        if (group->second.empty())
        {
            componentMap.erase(group);
        }
        CheckAndRemoveFromPhysics(component);
        ForgetLateStart(component);
        delete component;
    }
    object->components.clear();
    const GameObjectMap::iterator emptied = gameObjectMap.find(object->prefabName);
    if (emptied != gameObjectMap.end() && emptied->second.empty())
    {
        gameObjectMap.erase(emptied);
    }
    if (reader.numbered)
    {
        const IdTable::iterator entry = idTable.find(object->id);
        if (entry != idTable.end() && entry->second == object)
        {
            GameObject* holder = nullptr;
            for (const GameObjectMap::value_type& group : gameObjectMap)
            {
                const GameObjectGroup::const_iterator found = group.second.find(object->id);
                if (found != group.second.end())
                {
                    holder = found->second;
                    break;
                }
            }
            entry->second = holder;
        }
        ForgetIndexedID(object->id);
    }
    if (reader.addedFamily)
    {
        const std::vector<int>::iterator family = std::find(familyIDList.begin(), familyIDList.end(), object->id);
        if (family != familyIDList.end())
        {
            familyIDList.erase(family);
        }
    }
    delete object;
    reader.object = nullptr;
    ++storeGeneration;
}

// Clearing the live store with DestroyAllGameObjects leaves the family ids of
// the objects it destroyed; the renderer would take them for roots of the
// objects that are numbered next.
void Factory::KeepFamiliesOfKeptObjects()
{
    std::vector<int> kept;
    for (const int family : familyIDList)
    {
        bool held = false;
        for (const GameObjectMap::value_type& group : gameObjectMap)
        {
            for (const GameObjectGroup::value_type& entry : group.second)
            {
                held = held || (entry.second != nullptr && entry.second->familyID == family);
            }
        }
        if (held)
        {
            kept.push_back(family);
        }
    }
    familyIDList = kept;
}

// Class-name order, then component-id order, kept objects' components too.
// An Init may change the store, so each component is looked up again. Each
// scene load says again what content its objects name but lack.
void Factory::InitLiveComponents()
{
    ForgetMissingContentReports();
    std::vector<std::pair<std::string, int>> keys;
    for (const ComponentMap::value_type& group : componentMap)
    {
        for (const ComponentGroup::value_type& entry : group.second)
        {
            keys.emplace_back(group.first, entry.first);
        }
    }
    for (const std::pair<std::string, int>& key : keys)
    {
        const ComponentMap::const_iterator group = componentMap.find(key.first);
        if (group == componentMap.end())
        {
            continue;
        }
        const ComponentGroup::const_iterator found = group->second.find(key.second);
        if (found != group->second.end() && found->second != nullptr)
        {
            found->second->Init();
        }
    }
}

} // namespace Interface
