#include "factory/graphics/TextFile.h"

#include "platform/SafeFiles.h"


std::unique_ptr<char[]> ReadTextFile(const char* path, std::string& fault)
{
    fault.clear();
    if (path == nullptr)
    {
        fault = "no file named";
        return nullptr;
    }
    // A pipe or device in a file's place would block the start for good.
    std::string bytes;
    fault = ReadRegularFile(path, bytes);
    if (!fault.empty() || bytes.empty())
    {
        return nullptr;
    }
    std::unique_ptr<char[]> text(new char[bytes.size() + 1]);
    bytes.copy(text.get(), bytes.size());
    text[bytes.size()] = '\0';
    return text;
}
