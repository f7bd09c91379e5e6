#pragma once

#include <sstream>
#include <string>

// A prefab file of one object with a Transform and the given component
// blocks ("---\nClass:\nfloat name:value\n..."), named name.
inline std::string PrefabText(const std::string& name, const std::string& components = "")
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + name + "\nstring prefabName:" + name +
           "\n---\nTransform:\n" + components;
}

// The lines of output that begin with prefix, each with its line end: one
// behaviour's say among its partners' lines.
inline std::string LinesFrom(const std::string& output, const std::string& prefix)
{
    std::string lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind(prefix, 0) == 0)
        {
            lines += line + "\n";
        }
    }
    return lines;
}
