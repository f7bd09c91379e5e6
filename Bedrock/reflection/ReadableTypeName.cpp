/*
 * Turns the mangled names g++ gives into the readable form. ReadableFromMangled and
 * ReadableTemplate each demangle first; the former respells the whole text and puts the kind's
 * keyword in front, the latter keeps only the template's own name and takes finished argument
 * forms from its caller. The pointer and const functions append to a form that is already
 * complete, so nested types are built from the inside out.
 */
#include "reflection/ReadableTypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace
{

// The demangler returns a malloc'd buffer, so the text is copied and the buffer released with
// free. A null result means the name could not be demangled, and the mangled text is then used
// unchanged.
std::string Demangled(const char* mangled)
{
    int status = 0;
    char* const text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (text == nullptr)
    {
        return mangled;
    }
    std::string result(text);
    std::free(text);
    return result;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement is never itself replaced and
    // the loop ends. With an empty replacement it resumes at the same position.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
}

// g++ spells what the readable form writes differently: a blank after each
// comma, the library's inline ABI namespace, the anonymous namespace.
std::string Respelled(std::string text)
{
    ReplaceAll(text, "__cxx11::", "");
    ReplaceAll(text, "(anonymous namespace)", "`anonymous namespace'");
    ReplaceAll(text, ", ", ",");
    return text;
}

std::string BuiltinSpelling(const std::string& text)
{
    // Only the whole text is compared, so "long" and "unsigned long" keep their spelling.
    if (text == "long long")
    {
        return "__int64";
    }
    if (text == "unsigned long long")
    {
        return "unsigned __int64";
    }
    return text;
}

// glm 0.9.9 names its vectors glm::vec<3, float, (glm::qualifier)0>; the
// readable form names them glm::tvec3<float,0>. Only the float vectors carry a
// word of their own ("gVector3"), so only they are renamed.
bool GlmFloatVector(const std::string& demangled, std::string& readable)
{
    const std::string head = "glm::vec<";
    const std::string middle = ", float, (glm::qualifier)";
    // The head has 9 characters, the length digit 1 and the middle part 25, so the qualifier
    // starts at 35. "glm::vec<3, float, (glm::qualifier)0>" has 37 characters, the shortest size
    // accepted: one qualifier digit and the closing '>'.
    const std::size_t qualifierAt = head.size() + 1 + middle.size();
    if (demangled.size() <= qualifierAt + 1 || demangled.compare(0, head.size(), head) != 0
        || demangled.compare(head.size() + 1, middle.size(), middle) != 0 || demangled.back() != '>')
    {
        return false;
    }
    const char length = demangled[head.size()];
    const std::string qualifier = demangled.substr(qualifierAt, demangled.size() - 1 - qualifierAt);
    if (length < '2' || length > '4' || qualifier.find_first_not_of("0123456789") != std::string::npos)
    {
        return false;
    }
    readable = std::string("struct glm::tvec") + length + "<float," + qualifier + ">";
    return true;
}

const char* Keyword(TypeKind kind)
{
    switch (kind)
    {
    case TypeKind::Class:
        return "class ";
    case TypeKind::Union:
        return "union ";
    case TypeKind::Enum:
        return "enum ";
    case TypeKind::Other:
        break;
    }
    return "";
}

// Where the argument list that closes the name opens, or npos.
std::size_t LastArgumentListStart(const std::string& text)
{
    if (text.empty() || text.back() != '>')
    {
        return std::string::npos;
    }
    int depth = 0;
    // Walks backwards so that nested lists are skipped: in "std::vector<int, std::allocator<int>
    // >" the depth rises to 2, the inner '<' lowers it to 1, and the '<' at index 11 brings it to
    // 0.
    for (std::size_t at = text.size(); at-- > 0;)
    {
        if (text[at] == '>')
        {
            ++depth;
        }
        else if (text[at] == '<' && --depth == 0)
        {
            return at;
        }
    }
    return std::string::npos;
}

}

std::string ReadableFromMangled(TypeKind kind, const char* mangled)
{
    const std::string demangled = Demangled(mangled);
    std::string readable;
    // Must come before the general path, since this form already carries its own "struct" keyword.
    if (kind == TypeKind::Class && GlmFloatVector(demangled, readable))
    {
        return readable;
    }
    if (kind == TypeKind::Other)
    {
        return BuiltinSpelling(Respelled(demangled));
    }
    return Keyword(kind) + Respelled(demangled);
}

std::string ReadableTemplate(const char* mangled, const std::vector<std::string>& arguments)
{
    const std::string demangled = Demangled(mangled);
    const std::size_t open = LastArgumentListStart(demangled);
    // Without a closing argument list, as when demangling failed, the whole text is treated as a
    // plain class name.
    if (open == std::string::npos)
    {
        return ReadableFromMangled(TypeKind::Class, mangled);
    }

    std::string readable = Keyword(TypeKind::Class) + Respelled(demangled.substr(0, open)) + "<";
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        if (i > 0)
        {
            readable += ",";
        }
        readable += arguments[i];
    }
    // Keeps two closing brackets apart: the arguments "int" and "class std::allocator<int>" end in
    // "std::allocator<int> >". With no arguments the last character is '<' and no blank is added.
    if (readable.back() == '>')
    {
        readable += " ";
    }
    return readable + ">";
}

std::string ReadablePointer(const std::string& pointee)
{
    return pointee + " * __ptr64";
}

std::string ReadableConst(const std::string& type)
{
    return type + " const";
}
