/*
 * Turns one input model into the engine's JSON model file. ConvertFile probes the input, has
 * assimp import it through a file system that opens regular files only, gives the scene to
 * ModelBuilder and the finished value to WriteModelFile. A failing step puts its reason in error
 * and ends the run, so no output is touched before the whole text has been built and measured.
 */
#include "MeshPress.h"

#include "ModelBuilder.h"
#include "platform/SafeFiles.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <json/writer.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace meshpress
{

namespace
{

// assimp opens the files an input names (materials, buffers) itself: a FIFO
// or a device among them would block the converter as the input would.
class RegularFileSystem : public Assimp::DefaultIOSystem
{
public:
    bool Exists(const char* path) const override
    {
        std::ifstream probe;
        return OpenRegularFile(path, probe).empty();
    }

    Assimp::IOStream* Open(const char* path, const char* mode) override
    {
        return Exists(path) ? DefaultIOSystem::Open(path, mode) : nullptr;
    }
};

}

unsigned ImportFlags()
{
    return aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_CalcTangentSpace |
           aiProcess_JoinIdenticalVertices | aiProcess_LimitBoneWeights | aiProcess_FlipUVs;
}

std::string OutputPath(const std::string& input)
{
    // Only the last extension goes: "art/crate.v2.fbx" becomes "art/crate.v2.Brimwick".
    return fs::path(input).replace_extension("Brimwick").string();
}

std::string SceneNameOf(const std::string& input)
{
    const std::string name = fs::path(input).filename().string();
    // Without a dot find gives npos and substr keeps the whole name; "crate.v2.fbx" gives "crate".
    return name.substr(0, name.find('.'));
}

bool WriteModelFile(const Json::Value& model, const std::string& path, std::string& error)
{
    // Nine significant digits bring every float back exactly.
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["precision"] = 9;
    const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    std::ostringstream text;
    writer->write(model, &text);
    text << '\n';
    // The engine reads no larger file.
    const std::string whole = text.str();
    if (whole.size() > cLargestReadFile)
    {
        error = "the model file would hold " + std::to_string(whole.size()) + " bytes, more than the "
              + std::to_string(cLargestReadFile / (1024 * 1024)) + " MB a file may have";
        return false;
    }
    std::string fault;
    if (!WriteFileReplacing(path, [&whole](std::ostream& out) { out << whole; }, &fault))
    {
        error = fault;
        return false;
    }
    return true;
}

bool ConvertFile(const std::string& input, std::string& error)
{
    std::ifstream probe;
    error = OpenRegularFile(input, probe);
    if (!error.empty())
    {
        return false;
    }
    probe.close();
    Assimp::Importer importer;
    // The importer owns and deletes the handler. It must be set before ReadFile, which opens every
    // file through it.
    importer.SetIOHandler(new RegularFileSystem);
    // The scene belongs to importer, so importer has to outlive the ModelBuilder that reads it.
    const aiScene* const scene = importer.ReadFile(input, ImportFlags());
    if (scene == nullptr)
    {
        error = importer.GetErrorString();
        return false;
    }
    // ModelBuilder dereferences the root node unchecked, so a scene without one must stop here.
    if ((scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || scene->mRootNode == nullptr || scene->mNumMeshes == 0)
    {
        error = "no meshes";
        return false;
    }
    Json::Value model;
    try
    {
        model = ModelBuilder(*scene).Build(SceneNameOf(input));
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
        return false;
    }
    return WriteModelFile(model, OutputPath(input), error);
}

}
