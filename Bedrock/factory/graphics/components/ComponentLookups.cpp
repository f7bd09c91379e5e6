/*
 * Resolves saved names to the numbers the renderer uses in this run. The finders search a renderer
 * table, write the number only on a match, and pass the outcome to Missing, which decides whether
 * it is worth reporting. HasMeshEntry only checks: it changes no number and answers true while it
 * cannot know.
 */
#include "factory/graphics/components/ComponentLookups.h"

#include "factory/graphics/Graphics.h"
#include "runtime/MissingContent.h"

#include <map>

namespace
{

// A linear walk in ascending key order: if keys 2 and 5 share a name, 2 is found. It is a template
// because the model table has unsigned keys and the primitive table int keys.
template<typename Key>
bool FindFirstKey(const std::map<Key, std::string>& table, const std::string& name, int& id)
{
    for (const typename std::map<Key, std::string>::value_type& entry : table)
    {
        if (entry.second == name)
        {
            id = static_cast<int>(entry.first);
            return true;
        }
    }
    return false;
}

// Until set-up has filled the tables nothing is missing yet.
bool Missing(bool found, const char* kind, const std::string& name, const std::string& instead)
{
    if (!found && !name.empty() && graphics::GetInstance().contentListed)
    {
        ReportMissingContent(kind, name, instead);
    }
    return !found;
}

} // namespace

bool FindSceneId(const std::string& name, int& id)
{
    const bool found = FindFirstKey(graphics::GetInstance().sceneNames, name, id);
    Missing(found, "model", name, "its objects keep the model number they were saved with");
    return found;
}

bool FindPrimitiveId(const std::string& name, int& id)
{
    const bool found = FindFirstKey(graphics::GetInstance().primitiveNames, name, id);
    Missing(found, "primitive", name, "its objects keep the primitive number they were saved with");
    return found;
}

void FindTextureSlots(const TextureSlots& slots)
{
    for (int slot = 0; slot < TextureSlots::cCount; ++slot)
    {
        // Each slot resolves on its own, so one texture that is not loaded does not stop the
        // others.
        FindTexture(*slots.names[slot], *slots.indices[slot]);
    }
}

bool FindTexture(const std::string& name, int& index)
{
    const bool found = graphics::GetInstance().FindTextureIndex(name, index);
    Missing(found, "texture", name, "its users keep the texture number they were saved with");
    return found;
}

bool HasMeshEntry(int id, const std::string& model, const std::string& name)
{
    const graphics& renderer = graphics::GetInstance();
    // A negative id wraps to a huge unsigned key here; the id < 0 test below answers true for it
    // whatever this look-up finds.
    const std::map<unsigned, SceneFBX>::const_iterator scene = renderer.scenes.find(static_cast<unsigned>(id));
    if (id < 0 || scene == renderer.scenes.end() || name.empty())
    {
        return true;
    }
    // The mesh names are consulted only in these two states. Reading them in another could report
    // an entry as missing before the model has delivered it.
    const LoadState state = scene->second.loadState.Load();
    if (state != LoadState::Parsed && state != LoadState::Uploaded)
    {
        return true;
    }
    bool found = false;
    for (const std::map<unsigned, std::string>::value_type& entry : scene->second.meshNames)
    {
        found = found || entry.second == name;
    }
    Missing(found, "mesh entry", model + "/" + name, "its objects keep the mesh entry they were saved with");
    return found;
}
