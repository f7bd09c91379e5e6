#include "runtime/DroppedFileImport.h"

#include "factory/graphics/Graphics.h"
#include "platform/Process.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Relative to the working folder, as the renderer reads them.
const char* const cTextureFolder = "../images/DDS/";
const char* const cModelFolder = "assets/Scenes/";
const char* const cOtherFolder = "assets/";
const char* const cConverter = "Quarrydeck/MeshPress";

// A copied model, and its converted file as it was before the converter ran.
struct DroppedModel
{
    std::string        fileName;
    std::string        modelPath;
    bool               existed = false;
    fs::file_time_type writtenAt;
    unsigned           id = 0;
};

std::string FileNameOf(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Compared exactly: "FBX" is no model.
std::string ExtensionOf(const std::string& fileName)
{
    const size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos ? fileName : fileName.substr(dot + 1);
}

std::string DestinationFolder(const std::string& extension)
{
    if (extension == "dds")
    {
        return cTextureFolder;
    }
    return extension == "fbx" ? cModelFolder : cOtherFolder;
}

bool CopyDropped(const std::string& source, const std::string& destination)
{
    std::error_code error;
    return fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error) && !error;
}

// Every texture of the texture folder again, so a dropped one is found by
// name.
void ReloadTextures()
{
    graphics::GetInstance().LoadTexture();
}

DroppedModel Remember(const std::string& fileName)
{
    DroppedModel model;
    model.fileName = fileName;
    model.modelPath = cModelFolder + fileName.substr(0, fileName.size() - 3) + "Brimwick";
    std::error_code error;
    model.existed = fs::exists(model.modelPath, error);
    if (model.existed)
    {
        model.writtenAt = fs::last_write_time(model.modelPath, error);
    }
    return model;
}

// A failed conversion leaves no file, or the older one as it was.
bool ConvertedThisRun(const DroppedModel& model)
{
    std::error_code error;
    if (!fs::exists(model.modelPath, error))
    {
        std::cout << "Dropped model \"" << model.fileName << "\" was not converted: " << model.modelPath
                  << " is missing" << std::endl;
        return false;
    }
    if (model.existed && fs::last_write_time(model.modelPath, error) == model.writtenAt)
    {
        std::cout << "Dropped model \"" << model.fileName << "\" was not converted: " << model.modelPath
                  << " is the one from before" << std::endl;
        return false;
    }
    return true;
}

// Reads and uploads a converted model on this thread, not in the
// background.
bool LoadDroppedModel(SceneFBX& model)
{
    return graphics::GetInstance().LoadModelNow(model);
}

// The last free id, else the table's size; never an id a model holds.
unsigned NextSceneId(graphics& renderer)
{
    while (!renderer.freeSceneIds.empty())
    {
        const unsigned id = renderer.freeSceneIds.back();
        renderer.freeSceneIds.pop_back();
        if (renderer.scenes.count(id) == 0)
        {
            return id;
        }
    }
    const unsigned id = static_cast<unsigned>(renderer.scenes.size());
    return renderer.scenes.count(id) == 0 ? id : renderer.scenes.rbegin()->first + 1;
}

bool IsPending(const graphics& renderer, const SceneFBX* model)
{
    return std::find(renderer.pendingScenes.begin(), renderer.pendingScenes.end(), model) !=
           renderer.pendingScenes.end();
}

// A later model of a name already loaded takes the first one's id, so what
// refers to that id shows the new model; the later id is freed. Models
// still waiting for the background load are never touched: a worker may be
// reading them. Returns where each moved id went.
std::map<unsigned, unsigned> MergeReimports(graphics& renderer)
{
    std::map<std::string, unsigned> keepers;
    std::map<unsigned, unsigned> moved;
    for (const std::pair<const unsigned, std::string>& entry : renderer.sceneNames)
    {
        const std::map<std::string, unsigned>::const_iterator keeper = keepers.find(entry.second);
        if (keeper == keepers.end())
        {
            keepers[entry.second] = entry.first;
            continue;
        }
        const std::map<unsigned, SceneFBX>::iterator kept = renderer.scenes.find(keeper->second);
        const std::map<unsigned, SceneFBX>::iterator later = renderer.scenes.find(entry.first);
        if (kept == renderer.scenes.end() || later == renderer.scenes.end() ||
            IsPending(renderer, &kept->second) || IsPending(renderer, &later->second))
        {
            continue;
        }
        kept->second.CleanUp();
        // The copy brings its own bone block; the kept one's would be lost.
        kept->second.DeleteBonesBuffer();
        kept->second = later->second;
        renderer.freeSceneIds.push_back(entry.first);
        moved[entry.first] = keeper->second;
    }
    for (const std::pair<const unsigned, unsigned>& entry : moved)
    {
        renderer.scenes.erase(entry.first);
        renderer.sceneNames.erase(entry.first);
    }
    return moved;
}

// One run of the converter over every copied model; false when it could not
// be started.
bool RunConverter(const std::vector<DroppedModel>& models)
{
    std::vector<std::string> arguments;
    for (const DroppedModel& model : models)
    {
        arguments.push_back(std::string("./") + cModelFolder + model.fileName);
    }
    if (!platform::StartProcess(cConverter, "MeshPress", arguments, true))
    {
        std::cout << "Could not start " << cConverter << ": the dropped models are not converted" << std::endl;
        return false;
    }
    return true;
}

}

std::string GetBaseDirectory()
{
    std::error_code error;
    return fs::current_path(error).parent_path().string();
}

void ImportDroppedFiles(HDROP drop)
{
    if (drop == nullptr)
    {
        return;
    }
    std::vector<DroppedModel> models;
    bool copied = false;
    for (const std::string& path : drop->paths)
    {
        const std::string fileName = FileNameOf(path);
        if (fileName.empty())
        {
            continue;
        }
        const std::string extension = ExtensionOf(fileName);
        if (extension == "fbx")
        {
            // Noted before the copy, so an older converted file is known.
            models.push_back(Remember(fileName));
        }
        if (!CopyDropped(path, DestinationFolder(extension) + fileName))
        {
            if (extension == "fbx")
            {
                models.pop_back();
            }
            continue;
        }
        copied = true;
    }
    if (copied)
    {
        ReloadTextures();
    }
    if (models.empty() || !RunConverter(models))
    {
        return;
    }

    graphics& renderer = graphics::GetInstance();
    std::vector<DroppedModel> loaded;
    for (DroppedModel& model : models)
    {
        if (!ConvertedThisRun(model))
        {
            continue;
        }
        SceneFBX scene;
        scene.path = model.modelPath;
        if (!LoadDroppedModel(scene))
        {
            std::cout << "Dropped model \"" << model.fileName << "\" was not loaded: " << model.modelPath
                      << " was refused" << std::endl;
            continue;
        }
        model.id = NextSceneId(renderer);
        renderer.scenes[model.id] = scene;
        renderer.sceneNames[model.id] = model.fileName.substr(0, model.fileName.size() - 4);
        loaded.push_back(model);
    }
    // Prefabs are saved once every model has its final id, so they never
    // name an id the merge has freed.
    const std::map<unsigned, unsigned> moved = MergeReimports(renderer);
    for (const DroppedModel& model : loaded)
    {
        const std::map<unsigned, unsigned>::const_iterator keeper = moved.find(model.id);
        renderer.TestImportScene(keeper == moved.end() ? model.id : keeper->second);
    }
}
