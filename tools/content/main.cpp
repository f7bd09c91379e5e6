// ContentBuilder [RESOURCES [ASSETS]]: writes the game's scenes, prefabs and
// materials into the folder RESOURCES (the checkout's "Resources" when not
// given), numbering models as the renderer does from the model files under
// ASSETS (the checkout's "assets"). Exits 1 when any file could not be made.

#include "Content.h"
#include "ContentBuilder.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 3)
    {
        std::cerr << "usage: ContentBuilder [RESOURCES [ASSETS]]\n";
        return 1;
    }
    const std::string resources = argc > 1 ? argv[1] : ORRELUNE_SOURCE_DIR "/Resources";
    const std::string assets = argc > 2 ? argv[2] : ORRELUNE_SOURCE_DIR "/assets";
    ContentBuilder builder(resources, assets);
    BuildMaterials(builder);
    BuildPrefabs(builder);
    BuildMainMenu(builder);
    BuildPauseMenu(builder);
    BuildLevel1(builder);
    BuildLevel1TopDown(builder);
    return builder.Failures() == 0 ? 0 : 1;
}
