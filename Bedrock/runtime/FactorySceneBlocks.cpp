/*
 * Writes live objects, prefabs and their components as text blocks, and applies the cut lines of
 * such blocks back to them. Both directions go by the type word in each varMap entry: it picks the
 * written form, and a line read back must carry the same word. Links between objects take two
 * passes, because a line may name an object that is not built yet: the setters store the keys they
 * cannot settle, and ResolveGameObjectLinks and ResolveParentLinks turn them into pointers and
 * parents once the whole file is in gameObjectMap.
 */
#include "runtime/Factory.h"

#include "reflection/ObjectBlocks.h"
#include "reflection/TextParsing.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"

#include <ostream>
#include <unordered_map>

// The object and component blocks of scene, prefab and material files, and the
// setters that apply one read line.

namespace
{

// The search is case-sensitive, so "Vector3" is not a container word and keeps its own branch in
// WriteComponentBlock.
bool IsContainerWord(const std::string& word)
{
    return word.find("vec") != std::string::npos;
}

bool IsListWord(const std::string& word)
{
    return word.find("list") != std::string::npos;
}

// Such a word also satisfies IsContainerWord, so WriteComponentBlock has to test for object lists
// first; otherwise the pointers would go to the general container writer instead of being written
// as keys.
bool IsObjectListWord(const std::string& word)
{
    const std::vector<std::string> pieces = ParseVarMapElemType(word);
    return IsContainerWord(word) && !pieces.empty() && pieces[1] == "GameObject";
}

bool IsScalarWord(const std::string& word)
{
    // "bool" is left out because components write it as True or False in a branch of its own.
    return word == "int" || word == "long" || word == "float" || word == "string";
}

bool IsVectorWord(const std::string& word)
{
    return word == "Vector2" || word == "Vector3" || word == "Vector4";
}

// A key that names no scene, as the first files wrote a bare id, is taken in
// the current scene.
std::vector<std::string> ObjectLinkKeys(const std::string& value, const std::string& sceneName)
{
    std::vector<std::string> keys = ParseListOfStringFromFileCommaSeperated(value);
    for (std::string& key : keys)
    {
        if (key.find('|') == std::string::npos)
        {
            // In scene "Level1" the key "7" becomes "Level1|7", while "Menu|7" already names its
            // scene and stays as it is.
            key = sceneName + "|" + key;
        }
    }
    return keys;
}

// The variable a cut line names, when it has the line's type word: a line
// for a missing name or a changed type changes nothing.
VarPair* FindLineVariable(VarMap& variables, const std::vector<std::string>& line)
{
    // A usable line has three parts: type word, name and value. Anything shorter is ignored.
    if (line.size() < 3)
    {
        return nullptr;
    }
    const VarMap::iterator found = variables.find(line[1]);
    if (found == variables.end() || found->second.first != line[0])
    {
        return nullptr;
    }
    // Points into the map itself, so it is good only while that entry stays there.
    return &found->second;
}

} // namespace

namespace Interface
{

// References are written as the key the referenced object gets in this very
// file, so they find it again after a load has renumbered every object.
void Factory::WriteGameObjectBlock(GameObject* object, std::ostream& out)
{
    if (object == nullptr)
    {
        return;
    }
    const std::string keyPrefix = currentSceneName + "|";
    out << "GameObject:\n";
    for (const VarMap::value_type& variable : object->varMap)
    {
        const std::string& name = variable.first;
        const std::string& word = variable.second.first;
        out << word << ' ' << name << ':';
        if (name == "childrenID")
        {
            // The separator is empty before the first child, so children 4 and 9 of scene "Level1"
            // give "Level1|4,Level1|9" with no comma at the end.
            const char* separator = "";
            for (const int childId : object->childrenID)
            {
                out << separator;
                WriteValueText(out, keyPrefix);
                out << childId;
                separator = ",";
            }
        }
        else if (name == "sceneID")
        {
            // Written from the current id, not from the stored sceneID, which stays unchanged in
            // the live object. It has the same form as the keys in childrenID and in object lists,
            // which is what lets them match on loading.
            WriteValueText(out, keyPrefix);
            out << object->id;
        }
        else if (word == "GameObject")
        {
            // A root object gets an empty value. SetGameObjectVariableFromText has no branch for
            // this word, so a load rebuilds parents from the childrenID lines alone.
            const GameObject* const parentObject = object->GetParent();
            if (parentObject != nullptr)
            {
                WriteValueText(out, keyPrefix);
                out << parentObject->id;
            }
        }
        else
        {
            WriteVariableValue(out, variable.second.second);
        }
        out << '\n';
    }
    WriteComponentBlocks(object, componentMap, out);
}

// Differs from the scene block in its links: children are listed by the names SavePrefabChildren
// returns instead of by scene keys, and the parent's value is left empty. The names also go back
// to the caller; they are empty for a null object or one without a childrenID variable.
std::vector<std::string> Factory::WritePrefabGameObjectBlock(GameObject* object, std::ostream& out)
{
    std::vector<std::string> childNames;
    if (object == nullptr)
    {
        return childNames;
    }
    out << "GameObject:\n";
    for (const VarMap::value_type& variable : object->varMap)
    {
        const std::string& name = variable.first;
        const std::string& word = variable.second.first;
        out << word << ' ' << name << ':';
        if (name == "childrenID")
        {
            // The children are saved in the middle of the parent's block, because their names are
            // needed for this very line.
            childNames = SavePrefabChildren(object);
            for (const std::string& childName : childNames)
            {
                WriteValueText(out, childName);
                out << ", ";
            }
        }
        else if (word != "GameObject")
        {
            WriteVariableValue(out, variable.second.second);
        }
        out << '\n';
    }
    WriteComponentBlocks(object, prefabComponentMap, out);
    return childNames;
}

void Factory::WriteComponentBlock(Component* component, std::ostream& out)
{
    if (component == nullptr)
    {
        return;
    }
    // StageSceneObject finds components by this layout: a "---" line, then the class line.
    // Changing one side means changing the other.
    out << "---\n" << component->className << ":\n";
    for (const VarMap::value_type& variable : component->varMap)
    {
        const std::string& name = variable.first;
        const std::string& word = variable.second.first;
        const VarEntry& entry = variable.second.second;
        if (IsScalarWord(word))
        {
            out << word << ' ' << name << ':';
            WriteVariableValue(out, entry);
        }
        else if (word == "bool")
        {
            out << word << ' ' << name << (GetVariableValue<bool>(entry) ? ":True" : ":False");
        }
        else if (IsVectorWord(word))
        {
            out << word << ' ' << name << ':';
            WriteVectorText(out, entry);
        }
        else if (IsObjectListWord(word))
        {
            out << word << ' ' << name << ':';
            const char* separator = "";
            for (const GameObject* const object : *AnyCastOrNew<std::vector<GameObject*>>(&entry))
            {
                // An empty slot has no key.
                if (object != nullptr)
                {
                    // The separator is set only after a written key, so empty slots leave no stray
                    // commas: null, 3, null, 8 gives two keys with one comma between them.
                    out << separator;
                    WriteValueText(out, currentSceneName);
                    out << '|' << object->id;
                    separator = ",";
                }
            }
        }
        else if (IsContainerWord(word))
        {
            out << word << ' ' << name << ':';
            WriteContainerText(out, entry);
        }
        else if (IsListWord(word))
        {
            out << word << ':' << name << ": ";
            WriteListText(out, entry);
        }
        else
        {
            // A variable with any other type word is left out of the file entirely; skipping to
            // the next one also skips the line end below.
            continue;
        }
        out << '\n';
    }
}

// The object's components in its map's order, looked up in store; entries
// the store does not hold are passed over.
void Factory::WriteComponentBlocks(const GameObject* object, const ComponentMap& store, std::ostream& out)
{
    for (const std::map<std::string, int>::value_type& entry : object->components)
    {
        // Looked up with find because the store is const and a missing class must not add an empty
        // group.
        const ComponentMap::const_iterator group = store.find(entry.first);
        if (group == store.end())
        {
            continue;
        }
        const ComponentGroup::const_iterator found = group->second.find(entry.second);
        if (found != group->second.end())
        {
            WriteComponentBlock(found->second, out);
        }
    }
}

// StageSceneObject also runs this on a scratch object to try out a file's lines, so it must change
// nothing beyond the object it is given. Variables with other type words, such as the parent, are
// left alone.
void Factory::SetGameObjectVariableFromText(GameObject* object, const std::vector<std::string>& line)
{
    VarPair* const variable = object == nullptr ? nullptr : FindLineVariable(object->varMap, line);
    if (variable == nullptr)
    {
        return;
    }
    const std::string& word = line[0];
    const std::string& name = line[1];
    const std::string& value = line[2];
    if (word == "int" || word == "long" || word == "bool" || word == "string")
    {
        ReadValueText(variable->second, word, value);
    }
    else if (IsListWord(word) && name == "childrenID")
    {
        // Children are attached once every object of the file is live.
        object->pendingChildSceneIDs = ParseListOfStringFromFileCommaSeperated(value);
    }
}

void Factory::SetComponentVariableFromText(Component* component, const std::vector<std::string>& line,
                                           bool deferLinks)
{
    VarPair* const variable = component == nullptr ? nullptr : FindLineVariable(component->varMap, line);
    if (variable == nullptr)
    {
        return;
    }
    const std::string& word = line[0];
    const std::string& value = line[2];
    if (!IsObjectListWord(word))
    {
        ReadValueText(variable->second, word, value);
        return;
    }
    std::vector<GameObject*>& links = *AnyCastOrNew<std::vector<GameObject*>>(&variable->second);
    // The line replaces the list's old content, also when none of its keys is found.
    links.clear();
    for (const std::string& key : ObjectLinkKeys(value, currentSceneName))
    {
        // The size before the search tells whether this key matched. With "L|3" live and "L|8"
        // not, the size goes 0 to 1 for the first key and stays 1 for the second, so only "L|8" is
        // deferred.
        const size_t before = links.size();
        for (const GameObjectMap::value_type& group : gameObjectMap)
        {
            for (const GameObjectGroup::value_type& entry : group.second)
            {
                if (entry.second != nullptr && entry.second->sceneID == key)
                {
                    links.push_back(entry.second);
                }
            }
        }
        if (links.size() == before && deferLinks)
        {
            // Filed under the list's address, so the component must outlive the pending entry.
            // BuildSceneObject files an object after its components are read, so a link to the
            // object itself also ends up here.
            pendingObjectLinks[&links].push_back(key);
        }
    }
}

// Tries a line's value without changing the prototype, whose varMap only supplies the expected
// type words. Object lists are passed over: their keys are plain text that is matched against live
// objects during the build.
void Factory::CheckComponentVariableText(Component* prototype, const std::vector<std::string>& line)
{
    VarPair* const variable = prototype == nullptr ? nullptr : FindLineVariable(prototype->varMap, line);
    if (variable == nullptr || IsObjectListWord(line[0]))
    {
        return;
    }
    // A fresh entry holds no member: the value lands nowhere.
    VarEntry scratch;
    ReadValueText(scratch, line[0], line[2]);
}

// Live objects by stored scene id, each list in store order.
std::unordered_map<std::string, std::vector<GameObject*>> Factory::IndexLiveSceneIDs() const
{
    // The value is a list because several live objects can carry the same scene id. The pointers
    // are not owned, so the index must be dropped before any object is destroyed.
    std::unordered_map<std::string, std::vector<GameObject*>> byKey;
    for (const GameObjectMap::value_type& group : gameObjectMap)
    {
        for (const GameObjectGroup::value_type& entry : group.second)
        {
            if (entry.second != nullptr)
            {
                byKey[entry.second->sceneID].push_back(entry.second);
            }
        }
    }
    return byKey;
}

// Call it when all objects of the file are in the store. Found objects are appended to those
// linked at read time; a key without a live object is dropped silently.
void Factory::ResolveGameObjectLinks()
{
    if (pendingObjectLinks.empty())
    {
        return;
    }
    const std::unordered_map<std::string, std::vector<GameObject*>> byKey = IndexLiveSceneIDs();
    for (std::map<std::vector<GameObject*>*, std::vector<std::string>>::value_type& pending : pendingObjectLinks)
    {
        for (const std::string& key : pending.second)
        {
            const std::unordered_map<std::string, std::vector<GameObject*>>::const_iterator found = byKey.find(key);
            if (found != byKey.end())
            {
                pending.first->insert(pending.first->end(), found->second.begin(), found->second.end());
            }
        }
    }
    // The keys are addresses of lists inside components: left here, they would be filled a second
    // time by the next call, or after their component is gone.
    pendingObjectLinks.clear();
}

// Linking changes neither scene ids nor the store, so one index serves
// every link.
void Factory::ResolveParentLinks()
{
    if (pendingParentLinks.empty())
    {
        return;
    }
    const std::unordered_map<std::string, std::vector<GameObject*>> byKey = IndexLiveSceneIDs();
    for (GameObject* const parent : pendingParentLinks)
    {
        if (parent == nullptr)
        {
            continue;
        }
        for (const std::string& childSceneID : parent->pendingChildSceneIDs)
        {
            const std::unordered_map<std::string, std::vector<GameObject*>>::const_iterator found =
                byKey.find(childSceneID);
            if (found == byKey.end())
            {
                // A missing child is skipped, and the parent's other children are still attached.
                continue;
            }
            for (GameObject* const child : found->second)
            {
                // The parent is passed by id, so it must already have its new number;
                // BuildSceneObject assigns that before it files the object.
                child->SetParent(parent->id);
            }
        }
    }
    pendingParentLinks.clear();
}

} // namespace Interface
