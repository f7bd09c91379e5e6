#include "factory/graphics/components/ComponentLookups.h"

#include "factory/graphics/Graphics.h"

#include <map>

namespace
{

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

} // namespace

bool FindSceneId(const std::string& name, int& id)
{
    return FindFirstKey(graphics::GetInstance().sceneNames, name, id);
}

bool FindPrimitiveId(const std::string& name, int& id)
{
    return FindFirstKey(graphics::GetInstance().primitiveNames, name, id);
}

void FindTextureSlots(const TextureSlots& slots)
{
    const graphics& renderer = graphics::GetInstance();
    for (int slot = 0; slot < TextureSlots::cCount; ++slot)
    {
        renderer.FindTextureIndex(*slots.names[slot], *slots.indices[slot]);
    }
}
