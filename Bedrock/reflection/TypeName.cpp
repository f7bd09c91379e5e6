/*
 * Reduces readable type names to type words. MakeTypeName sends GameObject and Component pointers
 * to the pointer function; for other types it asks NamesContainer first and uses
 * TypeNameFromReadable only when the answer is no.
 */
#include "reflection/TypeName.h"

bool NamesContainer(const std::string& readable)
{
    return readable.find("list") != std::string::npos || readable.find("std::vector") != std::string::npos;
}

std::string TypeNameFromReadable(const std::string& readable)
{
    // Drops the keyword up to the first blank: "struct glm::tvec3<float,0>" becomes
    // "glm::tvec3<float,0>", which the table below turns into "gVector3".
    const std::size_t blank = readable.find(' ');
    const std::string name = blank == std::string::npos ? readable : readable.substr(blank + 1);

    struct VectorWord
    {
        const char* mark;
        const char* word;
    };
    // The first mark found decides, so a name holding both "Vector2" and
    // "Vector3" is a "Vector2".
    static const VectorWord cVectorWords[] = {
        { "Vector2", "Vector2" },
        { "glm::tvec2", "gVector2" },
        { "Vector3", "Vector3" },
        { "glm::tvec3", "gVector3" },
        { "Vector4", "Vector4" },
        { "glm::tvec4", "gVector4" },
    };
    for (const VectorWord& vectorWord : cVectorWords)
    {
        if (name.find(vectorWord.mark) != std::string::npos)
        {
            return vectorWord.word;
        }
    }
    return name;
}

std::string PointerTypeNameFromReadable(const std::string& readable)
{
    std::string name = readable;
    const std::size_t keywordEnd = name.find(' ');
    if (keywordEnd != std::string::npos)
    {
        // Two cuts: "class GameObject * __ptr64" becomes "GameObject * __ptr64", then
        // "GameObject".
        name = name.substr(keywordEnd + 1);
        name = name.substr(0, name.find(' '));
    }
    return name;
}
