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
#include <string>
#include <utility>
#include <vector>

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

// The render settings of a scene file's head. A load takes them from the
// renderer, lets the head lines change them and gives them back only once the
// whole file has been read.
struct SceneHead
{
    bool  LensFlare;
    float LensAlpha;
    float GlowThreshold;
    bool  RenderSkybox;
    int   uGhosts;
    float uGhostDispersal;
    float uHaloWidth;
    float uDistortion;
    float R_fxaaSpanMax;
    float R_fxaaReduceMin;
    float R_fxaaReduceMul;
};

SceneHead TakeSceneHead()
{
    const graphics& g = graphics::GetInstance();
    return { g.LensFlare, g.LensAlpha, g.GlowThreshold, g.RenderSkybox, g.uGhosts, g.uGhostDispersal,
             g.uHaloWidth, g.uDistortion, g.R_fxaaSpanMax, g.R_fxaaReduceMin, g.R_fxaaReduceMul };
}

void PutSceneHead(const SceneHead& head)
{
    graphics& g = graphics::GetInstance();
    g.LensFlare = head.LensFlare;
    g.LensAlpha = head.LensAlpha;
    g.GlowThreshold = head.GlowThreshold;
    g.RenderSkybox = head.RenderSkybox;
    g.uGhosts = head.uGhosts;
    g.uGhostDispersal = head.uGhostDispersal;
    g.uHaloWidth = head.uHaloWidth;
    g.uDistortion = head.uDistortion;
    g.R_fxaaSpanMax = head.R_fxaaSpanMax;
    g.R_fxaaReduceMin = head.R_fxaaReduceMin;
    g.R_fxaaReduceMul = head.R_fxaaReduceMul;
}

std::string HeadValue(const std::string& line)
{
    return ParseLineFromFile(line)[2];
}

// Every key is tried on every line, in this order.
void ApplyHeadLine(const std::string& line, SceneHead& settings)
{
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

// One line of a scene file, cut, with its number for messages.
struct StagedLine
{
    int                      number;
    std::vector<std::string> parts;
};

struct StagedComponent
{
    std::string             className;
    std::vector<StagedLine> lines;
};

bool Holds(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

} // namespace

namespace Interface
{

struct Factory::StagedObject
{
    int                          firstLine = 0;
    std::vector<StagedLine>      lines;
    std::vector<StagedComponent> components;
};

// A scene file read and checked whole: nothing of it is live yet.
struct Factory::StagedScene
{
    std::string               path;
    SceneHead                 head {};
    std::vector<StagedObject> objects;
};

// The lines of one scene file, counted.
class Factory::SceneReader : public FileLines
{
public:
    SceneReader(std::istream& in, const std::string& path) : FileLines(path), in(in) {}

    bool Next(std::string& line)
    {
        return FileLines::Next(in, line);
    }

private:
    std::istream& in;
};

// The object being built from a staged one, and the line being applied.
class Factory::SceneBuild : public FileLines
{
public:
    explicit SceneBuild(const std::string& path) : FileLines(path) {}

    int         line = 0;
    GameObject* object = nullptr;
    bool        numbered = false;
    bool        addedFamily = false;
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
    return WriteResourceFile("SaveScene", path, [this](std::ostream& out)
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

// A scene that cannot be read changes nothing: the file is read and checked
// whole before the live scene is cleared.
bool Factory::LoadScene(const std::string& sceneName)
{
    return ReplaceLiveScene(sceneName, "LoadScene", false);
}

bool Factory::ReplaceLiveScene(const std::string& sceneName, const char* operation, bool clearAnyway)
{
    std::ifstream in;
    std::string path;
    StagedScene staged;
    if (!OpenSceneFile(sceneName, operation, in, path) || !StageScene(in, path, staged))
    {
        if (clearAnyway)
        {
            ClearLiveSceneFor(sceneName);
            ReassignDeletedPtrs();
        }
        return false;
    }
    ClearLiveSceneFor(sceneName);
    return BuildStagedScene(staged);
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

bool Factory::StageScene(std::ifstream& in, const std::string& path, StagedScene& staged)
{
    SceneReader reader(in, path);
    staged.path = path;
    staged.head = TakeSceneHead();
    bool complete = true;
    try
    {
        std::string line;
        while (complete && reader.Next(line))
        {
            ApplyHeadLine(line, staged.head);
            if (line == "GameObject:")
            {
                staged.objects.emplace_back();
                complete = StageSceneObject(reader, staged.objects.back());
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
    return complete;
}

// Takes the lines from the one after "GameObject:" through the line that ends
// the block. Each is tried where it will be applied, on a scratch object or on
// a scratch value of its word, so a bad number stops the file here. False,
// after the report, at a fault that stops the file.
bool Factory::StageSceneObject(SceneReader& reader, StagedObject& staged)
{
    staged.firstLine = reader.Line();
    GameObject scratch;
    std::string line;
    bool more = reader.Next(line);
    while (more && line != "---" && !Holds(line, "==="))
    {
        staged.lines.push_back({ reader.Line(), ParseLineFromFile(line) });
        SetGameObjectVariableFromText(&scratch, staged.lines.back().parts);
        more = reader.Next(line);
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
            const ClassDataMap::const_iterator prototype = GetClassDataMap().find(className);
            if (prototype == GetClassDataMap().end())
            {
                // A line cut before its colon names no class: show what is there.
                reader.Report("unknown class \"" + (className.empty() ? line : className) + "\"");
                return false;
            }
            staged.components.push_back({ className, {} });
            StagedComponent& component = staged.components.back();
            more = reader.Next(line);
            while (more && !Holds(line, "---") && !Holds(line, "==="))
            {
                component.lines.push_back({ reader.Line(), ParseLineFromFile(line) });
                CheckComponentVariableText(prototype->second, component.lines.back().parts);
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
    return true;
}

bool Factory::BuildStagedScene(const StagedScene& staged)
{
    PutSceneHead(staged.head);
    SceneBuild build(staged.path);
    bool complete = true;
    // The file was checked whole: what stops the building now is a fault of
    // the live scene, and what was built stays.
    try
    {
        for (size_t i = 0; complete && i < staged.objects.size(); ++i)
        {
            complete = BuildSceneObject(staged.objects[i], build);
        }
    }
    catch (const std::exception& error)
    {
        build.ReportAt(build.line, error.what());
        complete = false;
    }
    if (!complete)
    {
        DiscardUnfiledObject(build);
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

bool Factory::BuildSceneObject(const StagedObject& staged, SceneBuild& build)
{
    GameObject* const object = new GameObject();
    build.object = object;
    build.numbered = false;
    build.addedFamily = false;
    for (const StagedLine& line : staged.lines)
    {
        build.line = line.number;
        SetGameObjectVariableFromText(object, line.parts);
    }
    if (!object->pendingChildSceneIDs.empty())
    {
        pendingParentLinks.push_back(object);
    }

    object->id = objectCounter;
    ++objectCounter;
    idTable[object->id] = object;
    ForgetIndexedID(object->id);
    build.numbered = true;
    object->familyID = object->id;
    if (std::find(familyIDList.begin(), familyIDList.end(), object->id) == familyIDList.end())
    {
        familyIDList.push_back(object->id);
        build.addedFamily = true;
    }

    for (const StagedComponent& staging : staged.components)
    {
        Component* const component = AddComponent(object, staging.className, false);
        for (const StagedLine& line : staging.lines)
        {
            build.line = line.number;
            SetComponentVariableFromText(component, line.parts, true);
        }
    }

    GameObjectGroup& group = gameObjectMap[object->prefabName];
    if (group.count(object->id) != 0)
    {
        // The block as a whole is at fault: name the line it starts on.
        build.ReportAt(staged.firstLine, "the scene already holds an object \"" + object->prefabName +
                                             "\" with id " + std::to_string(object->id));
        return false;
    }
    group[object->id] = object;
    build.object = nullptr;
    ++storeGeneration;
    return true;
}

// The object was never filed: its components leave the live store (and
// physics) and the id it took is given back to whatever held it before.
void Factory::DiscardUnfiledObject(SceneBuild& build)
{
    GameObject* const object = build.object;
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
    if (build.numbered)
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
    if (build.addedFamily)
    {
        const std::vector<int>::iterator family = std::find(familyIDList.begin(), familyIDList.end(), object->id);
        if (family != familyIDList.end())
        {
            familyIDList.erase(family);
        }
    }
    delete object;
    build.object = nullptr;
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
