// MeshPress FILE...: writes each model FILE read by assimp (OBJ, glTF, FBX,
// COLLADA and the rest) as FILE with the extension "Brimwick". Any file that
// fails prints one line and makes the exit code 1; the others are written.

#include "MeshPress.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: MeshPress FILE...\n";
        return 1;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::string error;
        if (!meshpress::ConvertFile(argv[i], error))
        {
            std::cerr << "MeshPress: " << argv[i] << ": " << error << '\n';
            status = 1;
        }
    }
    return status;
}
