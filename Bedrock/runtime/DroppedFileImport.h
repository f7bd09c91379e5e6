#pragma once

#include "platform/PlatformTypes.h"

#include <string>

// The parent of the working folder: the working folder stands for the
// program's own folder below it, whose relative paths the renderer reads.
std::string GetBaseDirectory();

// Files dropped on the main window become project content: textures
// ("dds") go to "../images/DDS/", models ("fbx") to "assets/Scenes/",
// anything else to "assets/", each replacing a file of its name. The models
// are converted in one run of "Quarrydeck/MeshPress", loaded, merged into a
// loaded model of the same name and saved as prefabs. A model whose converted
// file is missing, was not rewritten by this run or is refused is skipped
// with a message and replaces nothing.
void ImportDroppedFiles(HDROP drop);
