/*
 * Fills the texture tables from a folder tree of DDS files and answers lookups by name.
 * LoadTexture walks the tree, and each file it adds takes the next index, which ties its texture
 * to its name and, inside an ".anim" folder, to that folder's frame list. Indices therefore follow
 * the order of the walk. The lookups read these tables and can fail, so callers must check the
 * result before using an index.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/DdsTexture.h"
#include "factory/graphics/FolderListing.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// Relative, so it is resolved against the working directory of the process.
const char* const DDS_FOLDER = "../images/DDS/";

// The first or the last index whose name is wanted.
bool FindName(const std::map<int, std::string>& names, const std::string& wanted, bool last, int& index)
{
    // The map runs in ascending index order, so the first match has the lowest index. For the last
    // one the loop runs on, each match overwriting the one before. Without a match index keeps the
    // caller's value.
    bool found = false;
    for (const std::map<int, std::string>::value_type& texture : names)
    {
        if (texture.second == wanted)
        {
            index = texture.first;
            found = true;
            if (!last)
            {
                break;
            }
        }
    }
    return found;
}

void AddFile(graphics& renderer, const fs::path& path)
{
    const std::string name = path.filename().string();
    // With the editor on, a name already loaded is skipped, so a repeated load adds just new
    // files. Otherwise equal names each get an index, which is why there is a first and a last
    // lookup.
    if (renderer.editorOn && renderer.loadedTextureFiles.count(name) != 0)
    {
        return;
    }
    // A file that does not load still takes its index, with texture 0; one
    // that throws stops no other.
    uint32_t texture = 0;
    try
    {
        texture = LoadDDS(path.string().c_str());
    }
    catch (const std::exception& exception)
    {
        std::cerr << path.string() << ": " << exception.what() << '\n';
    }
    // The table's size is the next free index, which holds as long as no entry is erased.
    const int index = static_cast<int>(renderer.textureIds.size());
    renderer.textureIds[index] = texture;
    renderer.textureNames[index] = name;
    renderer.loadedTextureFiles.insert(name);
    const fs::path folder = path.parent_path().filename();
    // Files directly in "run.anim" are listed under "run.anim" in the order they are added, which
    // is the order of the frames.
    if (folder.extension() == ".anim")
    {
        renderer.animFrames[folder.string()].push_back(index);
    }
}

// Depth first, each folder in name order; false once an error stopped it. A
// link to a folder is not followed: it may lead back up or out of the tree.
bool WalkFolder(graphics& renderer, const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    if (!ListFolder(folder, entries))
    {
        return false;
    }
    for (const fs::directory_entry& entry : entries)
    {
        std::error_code error;
        // is_directory looks through a link, so a linked folder passes both tests. This case must
        // come before the plain folder one, which would descend into it.
        if (entry.is_directory(error) && entry.is_symlink(error))
        {
            std::cerr << entry.path().string() << ": a link to a folder, not followed\n";
        }
        else if (entry.is_directory(error))
        {
            // A failure below ends the whole walk, not just this branch; files added before it
            // stay in the tables.
            if (!WalkFolder(renderer, entry.path()))
            {
                return false;
            }
        }
        else if (entry.is_regular_file(error) && entry.path().extension() == ".dds")
        {
            AddFile(renderer, entry.path());
        }
    }
    return true;
}

} // namespace

void graphics::LoadTexture()
{
    std::error_code error;
    if (!HasContext() || !fs::is_directory(DDS_FOLDER, error))
    {
        return;
    }
    try
    {
        WalkFolder(*this, DDS_FOLDER);
    }
    catch (const std::exception& exception)
    {
        std::cerr << "Exception :: " << exception.what() << '\n';
    }
}

bool graphics::FindTextureIndex(const std::string& name, int& index) const
{
    // The exact name goes first, and ".dds" is appended if that finds nothing: "rock" matches
    // "rock.dds" unless a texture is named just "rock".
    return FindName(textureNames, name, false, index) || FindName(textureNames, name + ".dds", false, index);
}

bool graphics::FindLastTextureIndex(const std::string& name, int& index) const
{
    return FindName(textureNames, name, true, index) || FindName(textureNames, name + ".dds", true, index);
}

const std::vector<int>* graphics::FindAnimFrames(const std::string& name) const
{
    std::map<std::string, std::vector<int>>::const_iterator frames = animFrames.find(name);
    if (frames == animFrames.end())
    {
        frames = animFrames.find(name + ".anim");
    }
    // Points into the map, so it stays valid while the entry exists, though a later load may
    // append frames to it.
    return frames != animFrames.end() ? &frames->second : nullptr;
}
