/*
 * Saves prefab templates and materials as text files under the Resources folder and updates the
 * in-memory stores on the way. SavePrefab checks the name, the source and the folder, puts a fresh
 * copy into prefabMap, then writes that copy through WriteResourceFile. SavePrefabChildren calls
 * SavePrefab again for each child, so a tree becomes one file per object, and the set of sources
 * under way stops a child list that loops back. SaveMaterial follows the same path but updates the
 * stored material in place. Refusals and failed writes are printed on standard output and reach
 * the caller as null or false.
 */
#include "runtime/Factory.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "platform/SafeFiles.h"
#include "reflection/ObjectBlocks.h"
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
    // The list owns what it holds, so a template moved here must no longer be deleted by anyone
    // else.
    static std::vector<std::unique_ptr<GameObject>> displaced;
    return displaced;
}

// The sources of the saves under way: a child list that leads back to one of
// them is not followed.
std::set<const GameObject*> gSavingSources;

// Compares addresses, not names: a live instance carries the prefabName of its template too, so
// the name could not tell the two apart.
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
    // Only the length of the pending list counts here, not its strings: a template "Car" with two
    // entries gives "Car_child0" and "Car_child1".
    std::vector<std::string> names;
    for (size_t index = 0; index < prefab->pendingChildSceneIDs.size(); ++index)
    {
        names.push_back(prefab->prefabName + "_child" + std::to_string(index));
    }
    return names;
}

// Fills in only variables the target already has; others of the source are passed over. The type
// word, typeName and show flag travel with the value.
void CopyMaterialVariables(MaterialComponent* target, const MaterialComponent* source)
{
    // A stored material saved again under its own name is both source and target.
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

// The checks run in order and the first fault found is the one returned, worded to follow "refused
// the name ...: ".
std::string ResourceNameFault(const std::string& name, const std::string& extension)
{
    if (name.empty())
    {
        return "it is empty";
    }
    if (name.find('\0') != std::string::npos)
    {
        return "it holds a NUL byte";
    }
    if (name.find_first_of("/\\") != std::string::npos)
    {
        return "it may hold no '/' or '\\'";
    }
    if (name == "." || name == "..")
    {
        return "it may not be \".\" or \"..\"";
    }
    // The extension uses up part of the limit: were the limit 200, ".PREFAB" with its 7 bytes
    // would leave 193 for the name. The sum is done in int, so an extension longer than the limit
    // gives a negative bound that refuses each name, where an unsigned sum would wrap to a huge
    // one.
    const int longest = LongestSavedFileName() - static_cast<int>(extension.size());
    if (static_cast<int>(name.size()) > longest)
    {
        return "it is " + std::to_string(name.size()) + " bytes long; at most " + std::to_string(longest) + " fit";
    }
    return "";
}

bool IsPlainResourceName(const char* operation, const std::string& name, const std::string& extension)
{
    const std::string fault = ResourceNameFault(name, extension);
    if (fault.empty())
    {
        return true;
    }
    // A NUL byte would cut the message short.
    std::string shown;
    for (const char c : name)
    {
        // A name of 'a', NUL, 'b' is printed as the four characters a\0b.
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    std::cout << operation << ": refused the name \"" << shown << "\": " << fault << std::endl;
    return false;
}

bool WriteResourceFile(const char* operation, const std::string& path,
                       const std::function<void(std::ostream&)>& write)
{
    long blanked = 0;
    long spaced = 0;
    std::string fault;
    const bool written = WriteFileReplacing(path, [&](std::ostream& out)
    {
        write(out);
        // Both counts are kept on the stream, which is at hand only inside this callback, and they
        // are complete only after write has run.
        blanked = LineBreaksBlanked(out);
        spaced = SeparatorRunsSpaced(out);
    }, &fault);
    if (!written)
    {
        std::cout << operation << ": " << fault << std::endl;
    }
    // After a failed save the counts describe nothing on disk, so they are left out.
    if (written && (blanked > 0 || spaced > 0))
    {
        std::cout << path << ": ";
        if (blanked > 0)
        {
            // With 2 line breaks and 1 run the line reads "2 line breaks inside values saved as
            // blanks; 1 run of three or more ...".
            std::cout << blanked << (blanked == 1 ? " line break" : " line breaks")
                      << " inside values saved as blanks" << (spaced > 0 ? "; " : "");
        }
        if (spaced > 0)
        {
            std::cout << spaced << (spaced == 1 ? " run" : " runs")
                      << " of three or more '-' or '=' inside values saved with blanks between";
        }
        std::cout << std::endl;
    }
    return written;
}

// A failed read changes neither the count nor the cut flag, so a report made after the end of the
// file still names its last line.
bool FileLines::Next(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
    {
        return false;
    }
    ++lineNumber;
    // getline sets the end-of-file flag only when it runs out of input before a line end: a last
    // line "abc" sets it, "abc" with a line end does not.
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

// A redirect wins over the search. The text "NULL" stands for a folder that was not found, so
// callers that need a real folder go through FindResourceFolder.
std::string Factory::ResourceFolder(const std::string& rootName) const
{
    const std::map<std::string, std::string>::const_iterator redirect = resourceRedirects.find(rootName);
    return redirect != resourceRedirects.end() ? redirect->second : GetResourceDirectory(rootName);
}

// A null operation keeps the failure silent, as LoadResourceFolder wants. On failure folder holds
// "NULL" and must not be used as a path.
bool Factory::FindResourceFolder(const std::string& rootName, const char* operation, std::string& folder) const
{
    folder = ResourceFolder(rootName);
    if (folder != "NULL")
    {
        return true;
    }
    if (operation != nullptr)
    {
        std::cout << operation << ": no \"" << rootName << "\" folder beside the program or above it" << std::endl;
    }
    return false;
}

// An empty folder drops the redirect, and the normal search applies again.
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

// The source may be a live object or a template of the store. The result is a new object owned by
// the store, not the source, and null means that nothing was written under this name.
GameObject* Factory::SavePrefab(const std::string& prefabName, GameObject* source)
{
    if (!IsPlainResourceName("SavePrefab", prefabName, ".PREFAB"))
    {
        return nullptr;
    }
    if (source == nullptr)
    {
        std::cout << "SavePrefab: no object to save as \"" << prefabName << "\"" << std::endl;
        return nullptr;
    }
    std::string folder;
    if (!FindResourceFolder("Resources", "SavePrefab", folder))
    {
        return nullptr;
    }
    // Asked before prefabMap changes: a template saved under its own name loses its entry below
    // and would then pass for a live object.
    const bool fromTemplate = IsStoredTemplate(prefabMap, source);
    GameObject* const prefab = new GameObject();
    CopyToPrefab(prefab, source, fromTemplate);
    prefab->prefabName = prefabName;
    // A template's children are templates of their own, named in its pending
    // child scene ids; a live object's are the objects of its children ids.
    prefab->pendingChildSceneIDs = fromTemplate ? ChildTemplateNames(source) : std::vector<std::string>();

    // operator[] makes a null entry for a new name, which is how a first save is told from a
    // replacement.
    GameObject*& stored = prefabMap[prefabName];
    if (stored != nullptr && stored != prefab)
    {
        // When a template is saved under its own name, the displaced object is the source itself.
        DisplacedTemplates().emplace_back(stored);
    }
    stored = prefab;

    const std::string path = folder + "/Prefabs/" + prefabName + ".PREFAB";
    std::vector<std::string> children;
    // Listed for the whole write. If A has child B and B lists A again, B is saved as a child of
    // A, but A is skipped under B.
    gSavingSources.insert(source);
    const bool written = WriteResourceFile("SavePrefab", path, [&](std::ostream& out)
    {
        out << "Prefab:\n";
        children = WritePrefabGameObjectBlock(prefab, out);
    });
    gSavingSources.erase(source);
    if (!written)
    {
        return nullptr;
    }
    // The names are known only after the write. From here on the template finds its children by
    // name, not by object id.
    prefab->pendingChildSceneIDs = children;
    return prefab;
}

// Returns the names the children were saved under, in order. A prefab with pending names takes its
// children from the store, one without takes live objects by id.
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
            // A child that is missing, null or being saved further up is left out without a
            // message.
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
        // Numbers count the children kept, not the ids listed: of three ids whose second is gone,
        // the two left become "_child0" and "_child1". A grandchild extends the name again, as in
        // "Car_child0_child0".
        const std::string childName = parentName + "_child" + std::to_string(names.size());
        SavePrefab(childName, child);
        names.push_back(childName);
    }
    return names;
}

// Unlike a prefab, a stored material keeps its address when saved again, so pointers to it stay
// valid and see the new values.
MaterialComponent* Factory::SaveMaterial(const std::string& materialName, MaterialComponent* source)
{
    if (!IsPlainResourceName("SaveMaterial", materialName, ".MATERIAL"))
    {
        return nullptr;
    }
    if (source == nullptr)
    {
        std::cout << "SaveMaterial: no material to save as \"" << materialName << "\"" << std::endl;
        return nullptr;
    }
    std::string folder;
    if (!FindResourceFolder("Resources", "SaveMaterial", folder))
    {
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
    // Set after the copy, because material files treat materialName as a variable and the copy may
    // bring over the source's name.
    target->materialName = materialName;
    target->className = "MaterialComponent";

    const std::string path = folder + "/Materials/" + materialName + ".MATERIAL";
    const bool written = WriteResourceFile("SaveMaterial", path, [&](std::ostream& out)
    {
        out << "Material:\n";
        WriteComponentBlock(target, out);
    });
    return written ? target : nullptr;
}

} // namespace Interface
