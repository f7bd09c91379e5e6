#pragma once

#include <string>

namespace platform
{

// A loaded shared library; null when none.
using LibraryHandle = void*;

// Loads the library at path with its symbols kept to itself, running its static
// initialisation inside the call. Null on failure, with the loader's reason
// on standard error.
LibraryHandle LoadSharedLibrary(const std::string& path);

// Drops one reference to the library; it leaves the process with its last.
void          UnloadSharedLibrary(LibraryHandle library);

// Whether the code or data at address belongs to the library.
bool          AddressInLibrary(const void* address, LibraryHandle library);

}
