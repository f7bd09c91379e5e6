#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform
{

LibraryHandle LoadSharedLibrary(const std::string& path)
{
    LibraryHandle const library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* const reason = dlerror();
        std::fprintf(stderr, "%s\n", reason != nullptr ? reason : path.c_str());
    }
    return library;
}

void UnloadSharedLibrary(LibraryHandle library)
{
    if (library != nullptr)
    {
        dlclose(library);
    }
}

bool AddressInLibrary(const void* address, LibraryHandle library)
{
    if (address == nullptr || library == nullptr)
    {
        return false;
    }
    Dl_info info = {};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
    {
        return false;
    }
    // The handle of the file the address lies in, without loading anything;
    // the reference it takes is given back at once.
    LibraryHandle const owner = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (owner == nullptr)
    {
        return false;
    }
    dlclose(owner);
    return owner == library;
}

}
