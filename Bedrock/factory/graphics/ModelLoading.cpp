/*
 * Fills the scene table from two folders of model files and takes each model from disk to the
 * graphics card. LoadModels reads the primitives at once on the calling thread and puts the other
 * models on pendingScenes. UpdateLoadQueue has to be called again and again after that: on each
 * call it looks at every waiting model's loadState and starts a read, uploads a parsed scene or
 * takes a finished one off the list. That state is the hand-over point between the worker's read
 * and the thread that owns the graphics context.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/FolderListing.h"
#include "runtime/ThreadPool.h"

#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// The skybox's model, first of the primitives.
const char* const cCubeName = "Cube";

// The model files directly in folder, in name order; none when it is missing.
std::vector<fs::path> ModelFiles(const std::string& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    // The error_code overload reports a missing folder as false instead of throwing, so a missing
    // folder gives an empty list.
    if (!fs::is_directory(folder, error) || !ListFolder(folder, entries))
    {
        return files;
    }
    for (const fs::directory_entry& entry : entries)
    {
        // The comparison is case-sensitive and looks at the last extension only, so
        // "Cube.old.Brimwick" passes. An entry whose type can't be read counts as no file.
        if (entry.path().extension() == ".Brimwick" && entry.is_regular_file(error))
        {
            files.push_back(entry.path());
        }
    }
    return files;
}

// The name a model is known by: its file name up to the first ".".
std::string ModelName(const fs::path& path)
{
    const std::string fileName = path.filename().string();
    // Without a dot, find gives npos and substr returns the whole name.
    return fileName.substr(0, fileName.find('.'));
}

}

void graphics::InitModel(SceneFBX& model)
{
    if (HasContext())
    {
        model.Init(programs["anim"]);
    }
    else
    {
        // This is the state UpdateLoadQueue looks for to start a read.
        model.loadState = LoadState::Queued;
    }
}

SceneFBX& graphics::AddModel(unsigned id, const fs::path& path)
{
    // The returned reference ends up as a pointer in pendingScenes, so scenes must keep its
    // elements in place while models wait.
    SceneFBX& model = scenes[id];
    model = SceneFBX();
    model.path = path.string();
    sceneNames[id] = ModelName(path);
    return model;
}

void graphics::LoadModels()
{
    // The old pointers go first, because AddModel is about to overwrite the models they point to.
    pendingScenes.clear();
    unsigned id = 0;
    for (const fs::path& path : ModelFiles(primitivesFolder))
    {
        // Numbers run on across both folders: three primitives take 0 to 2 and the first scene
        // gets 3, so adding a primitive shifts every scene number.
        LoadModelNow(AddModel(id++, path));
    }
    for (const fs::path& path : ModelFiles(scenesFolder))
    {
        SceneFBX& model = AddModel(id++, path);
        InitModel(model);
        pendingScenes.push_back(&model);
    }
}

void graphics::ReportMissingAssets() const
{
    std::string missing;
    for (const std::string* folder : { &primitivesFolder, &scenesFolder, &fontsFolder })
    {
        std::error_code error;
        if (!fs::is_directory(*folder, error))
        {
            missing += (missing.empty() ? "" : ", ") + *folder;
        }
    }
    if (!missing.empty())
    {
        std::error_code error;
        std::cerr << "No " << missing << " in " << fs::current_path(error).string()
                  << ": the game has no models or text from there\n";
    }
    std::error_code error;
    const std::map<unsigned, std::string>::const_iterator first = sceneNames.find(0);
    // Checked only when the folder exists, since a missing folder has been reported above.
    if (fs::is_directory(primitivesFolder, error) && (first == sceneNames.end() || first->second != cCubeName))
    {
        std::cerr << primitivesFolder << cCubeName << ".Brimwick is missing: the skybox and the saved model "
                  << "numbers now stand for other models\n";
    }
}

// Runs all the steps in one call. True means the file was parsed; without a context nothing has
// been uploaded by then.
bool graphics::LoadModelNow(SceneFBX& model)
{
    InitModel(model);
    model.ReadScene();
    if (model.loadState.Load() != LoadState::Parsed)
    {
        // A refused model keeps nothing, on the card either.
        model.DeleteBonesBuffer();
        return false;
    }
    if (HasContext())
    {
        model.LoadScene("");
    }
    return true;
}

void graphics::UpdateLoadQueue()
{
    const size_t count = pendingScenes.size();
    for (size_t i = 0; i < count; ++i)
    {
        SceneFBX& model = *pendingScenes[i];
        const LoadState state = model.loadState.Load();
        if (state == LoadState::Queued)
        {
            // From here until the worker stores its result, only the state
            // is touched.
            model.loadState = LoadState::Reading;
            // The state must already be Reading here. Set after submit, it could overwrite the
            // result of a quick worker; left at Queued, the next call would submit the same model
            // again.
            if (threadPool != nullptr && !threadPool->stopping())
            {
                SceneFBX* const reading = &model;
                threadPool->submit([reading] { reading->ReadScene(); });
            }
            else
            {
                // The read happens on this thread, but state was taken before it, so the upload
                // waits for the next call.
                model.ReadScene();
            }
        }
        else if (state == LoadState::Parsed)
        {
            if (HasContext())
            {
                model.LoadScene("");
            }
        }
        else if (state == LoadState::Uploaded || state == LoadState::Failed)
        {
            // A refused file has said so already; it leaves like a loaded one.
            if (state == LoadState::Failed)
            {
                model.DeleteBonesBuffer();
            }
            // Erasing shifts the later entries and makes count stale, so the loop stops here. At
            // most one model leaves per call.
            pendingScenes.erase(pendingScenes.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // An empty queue, from the start or just now, ends loading once.
    if (pendingScenes.empty() && assetsLoading)
    {
        assetsLoading = false;
        if (renderWidth != loadedWidth || renderHeight != loadedHeight)
        {
            ChangeResolution(loadedWidth, loadedHeight);
        }
    }
}
