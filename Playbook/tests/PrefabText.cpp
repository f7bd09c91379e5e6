/*
 * Joins one object's header, its optional child list and a Transform of scale 1 ahead of the
 * caller's component text, which is added unchanged.
 */
#include "tests/PrefabText.h"

std::string PrefabObjectText(const std::string& prefab, const std::string& name, const std::string& tag,
                             const std::vector<std::string>& children, const std::string& components)
{
    std::string text = "Prefab:\nGameObject:\nstring gameObjName:" + name + "\nstring prefabName:" + prefab +
                       "\nstring tagName:" + tag + "\n";
    if (!children.empty())
    {
        text += "list|int childrenID:";
        for (const std::string& child : children)
        {
            // The last child gets its ", " too: {"A", "B"} becomes "A, B, ".
            text += child + ", ";
        }
        text += "\n";
    }
    return text + "---\nTransform:\nVector3 m_scale:x:1, y:1, z:1\n" + components;
}
