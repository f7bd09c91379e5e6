// A program for the run-tree tests, which copy it into a tree of their own:
// it writes the build tool its locator names, the watched source folder and
// the rebuilt library's path into the file given, a line each, and its exit
// starts the clean-up program, as every program's exit does.

#include "runtime/FactoryInterface.h"
#include "runtime/FactoryReload.h"

#include <fstream>

int main(int argc, char** argv)
{
    GetFactory();
    if (argc > 1)
    {
        std::ofstream(argv[1]) << GetMSBuildPath() << '\n' << WatchedFolderPath() << '\n' << BuiltLibraryPath() << '\n';
    }
    return 0;
}
