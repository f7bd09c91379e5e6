// Feeds one input to the model converter, as a glTF file when it opens with
// '{' and as an OBJ file otherwise. Whatever the converter writes must read:
// a model file it puts in place and the engine's reader refuses stops the
// program.

#include "FuzzTree.h"

#include "MeshPress.h"

#include "factory/scenefbx/SceneFBX.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include <string>

namespace
{

std::string objPath;
std::string gltfPath;

// The reader's refusals print a line each; only the verdict matters here.
class Discard : public std::streambuf
{
protected:
    int overflow(int c) override { return c; }
};

Discard discard;

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string tree = fuzztree::Prepare();
    objPath = tree + "/fuzz.obj";
    gltfPath = tree + "/fuzz.gltf";
    std::cerr.rdbuf(&discard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = size > 0 && data[0] == '{' ? gltfPath : objPath;
    const std::string output = meshpress::OutputPath(input);
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    fuzztree::WriteInput(input, data, size);
    std::string error;
    if (!meshpress::ConvertFile(input, error))
    {
        return 0;
    }
    SceneFBX model;
    model.path = output;
    model.ReadScene();
    if (model.loadState != LoadState::Parsed)
    {
        std::fprintf(stderr, "fuzz: the converter wrote a model file the reader refuses\n");
        std::abort();
    }
    model.CleanUp();
    return 0;
}
