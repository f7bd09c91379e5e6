#include "factory/graphics/TextFile.h"

#include <cstdio>

std::unique_ptr<char[]> ReadTextFile(const char* path)
{
    if (path == nullptr)
    {
        return nullptr;
    }
    std::FILE* const file = std::fopen(path, "r");
    if (file == nullptr)
    {
        return nullptr;
    }
    std::unique_ptr<char[]> text;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        length = std::ftell(file);
    }
    if (length > 0 && std::fseek(file, 0, SEEK_SET) == 0)
    {
        text.reset(new char[static_cast<size_t>(length) + 1]);
        const size_t read = std::fread(text.get(), 1, static_cast<size_t>(length), file);
        text[read] = '\0';
    }
    std::fclose(file);
    return text;
}
