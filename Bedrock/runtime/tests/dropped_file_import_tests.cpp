/*
 * Drops files on the importer inside a temporary folder tree and checks what lands on disk, how
 * the converter was called, and which models and prefabs result. A dropped file is first copied to
 * a folder chosen by its extension; lower-case .fbx copies then go to the converter together, and
 * its output becomes a model in the renderer and a prefab on disk. The working folder and the
 * renderer singleton belong to the whole process, so the fixture puts the folder back and empties
 * the models after a test.
 */
#include "factory/graphics/Graphics.h"
#include "factory/scenefbx/tests/ModelTestSupport.h"
#include "runtime/DroppedFileImport.h"
#include "runtime/tests/FactoryFixture.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace
{

// A model of count unit quads side by side, as assimp's ASCII FBX exporter
// writes it (its binary FBX does not read back).
void WriteFbx(const fs::path& path, int count)
{
    std::ostringstream obj;
    for (int q = 0; q < count; ++q)
    {
        obj << "v " << 2 * q << " 0 0\nv " << 2 * q + 1 << " 0 0\nv " << 2 * q + 1 << " 1 0\nv " << 2 * q
            << " 1 0\n";
    }
    // OBJ counts vertices from 1 across the whole file. Quad q = 1 spans x from 2 to 3 and uses
    // vertices 5 to 8, so its line is "f 5 6 7 8".
    for (int q = 0; q < count; ++q)
    {
        obj << "f " << 4 * q + 1 << " " << 4 * q + 2 << " " << 4 * q + 3 << " " << 4 * q + 4 << "\n";
    }
    const fs::path source = path.string() + ".obj";
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the importer reads it.
    std::ofstream(source) << obj.str();
    Assimp::Importer importer;
    // No post-processing is asked for, so the faces keep their four corners. The importer owns the
    // scene and has to outlive the export.
    const aiScene* const scene = importer.ReadFile(source.string(), 0);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene, "fbxa", path.string()), AI_SUCCESS) << exporter.GetErrorString();
    fs::remove(source);
}

// A temporary run tree: the working folder "Brimwick" below the base, the
// shared texture folder beside it, the factory's "Resources" and a desktop
// the files are dropped from. Its converter is a script that writes its
// arguments to "argv.log", one a line and "--" after them, and runs the real
// one.
class DroppedFileTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        factory.RegisterCoreComponents();
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and the string then
        // holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "orrelune_drop_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = pattern;
        work = base / "Brimwick";
        desktop = base / "desktop";
        for (const fs::path& folder : { base / "images" / "DDS", work / "assets" / "Scenes", work / "Quarrydeck",
                                        base / "Resources" / "Prefabs", desktop })
        {
            fs::create_directories(folder);
        }
        // The log is appended to, so several runs in one test follow one another. exec turns the
        // shell into the real converter, whose exit status then reaches the importer.
        std::ofstream(work / "Quarrydeck" / "MeshPress")
            << "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done >> argv.log\n"
            << "printf -- '--\\n' >> argv.log\nexec \"" << MESHPRESS_PROGRAM << "\" \"$@\"\n";
        // A file written by a stream is not executable, and the converter could not be started
        // without this.
        fs::permissions(work / "Quarrydeck" / "MeshPress", fs::perms::owner_all);
        factory.RedirectResourceFolder("Resources", (base / "Resources").string());
        // Saved before the change so that TearDown can go back. The importer's relative paths,
        // such as ./assets/Scenes, count from the new folder.
        previousFolder = fs::current_path();
        fs::current_path(work);
        ClearModels();
    }

    void TearDown() override
    {
        ClearModels();
        // The working folder lies inside the temporary tree, so the process leaves it before the
        // tree is deleted.
        fs::current_path(previousFolder);
        factory.RedirectResourceFolder("Resources", "");
        fs::remove_all(base);
        FactoryTest::TearDown();
    }

    // Clears the queue together with the models, since it holds pointers to them, and the freed
    // ids so that none carries over to the next test.
    void ClearModels()
    {
        graphics& renderer = graphics::GetInstance();
        renderer.scenes.clear();
        renderer.sceneNames.clear();
        renderer.freeSceneIds.clear();
        renderer.pendingScenes.clear();
    }

    // Replaces a file of the same name already on the desktop, which lets a test drop a changed
    // version of it.
    fs::path Dropped(const std::string& name, const std::string& text)
    {
        std::ofstream(desktop / name, std::ios::binary) << text;
        return desktop / name;
    }

    fs::path DroppedModel(const std::string& name, int quads)
    {
        WriteFbx(desktop / name, quads);
        return desktop / name;
    }

    // The order of the paths matters: of two new models in one drop, the first gets the lower id.
    std::string Drop(const std::vector<fs::path>& paths)
    {
        DropList drop;
        for (const fs::path& path : paths)
        {
            drop.paths.push_back(path.string());
        }
        CoutCapture printed;
        ImportDroppedFiles(&drop);
        return printed.Text();
    }

    // The converter's runs, each a list of its arguments.
    std::vector<std::vector<std::string>> ConverterRuns() const
    {
        // Starts with one empty run and opens another at each marker, so a finished log leaves an
        // empty run at the end, which is taken off. The lines a, b, -- give {a, b} and {}, and
        // after the pop just {a, b}.
        std::vector<std::vector<std::string>> runs(1);
        std::istringstream log(FileText(work / "argv.log"));
        std::string line;
        while (std::getline(log, line))
        {
            if (line == "--")
            {
                runs.emplace_back();
                continue;
            }
            runs.back().push_back(line);
        }
        runs.pop_back();
        return runs;
    }

    // The prefab and its child prefabs, as written.
    std::string PrefabFamily(const std::string& name) const
    {
        // Joins the texts so that a search finds an id in whichever prefab of the family holds it.
        // Children count from 0, and reading stops at the first number without a file.
        std::string text = FileText(base / "Resources" / "Prefabs" / (name + ".PREFAB"));
        for (int child = 0; fs::exists(base / "Resources" / "Prefabs" / (name + "_child" + std::to_string(child) +
                                                                           ".PREFAB"));
             ++child)
        {
            text += FileText(base / "Resources" / "Prefabs" / (name + "_child" + std::to_string(child) + ".PREFAB"));
        }
        return text;
    }

    // Three models loaded before, under ids 0 to 2.
    void LoadThreeModels()
    {
        // With ids 0 to 2 taken, the next new model is expected at 3, so an id cannot be mistaken
        // for a place in the drop.
        graphics& renderer = graphics::GetInstance();
        for (unsigned id = 0; id < 3; ++id)
        {
            renderer.scenes[id] = SceneFBX();
            renderer.sceneNames[id] = std::string(1, static_cast<char>('a' + id));
        }
    }

    fs::path base;
    fs::path work;
    fs::path desktop;
    fs::path previousFolder;
};

TEST_F(DroppedFileTest, EachFileLandsInTheFolderOfItsExtensionAndOnlyLowerCaseFbxIsConverted)
{
    // An older c.txt is in place, so the drop has to overwrite it.
    std::ofstream(work / "assets" / "c.txt") << "old";
    const std::string printed = Drop({ Dropped("a.dds", "DDS "), Dropped("b.wav", "RIFF"), Dropped("c.txt", "new"),
                                       Dropped("Ship.FBX", "; not converted") });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(FileText(base / "images" / "DDS" / "a.dds"), "DDS ");
    EXPECT_EQ(FileText(work / "assets" / "b.wav"), "RIFF");
    EXPECT_EQ(FileText(work / "assets" / "c.txt"), "new");
    EXPECT_TRUE(fs::exists(work / "assets" / "Ship.FBX"));
    // The script writes its log before it does anything else, so a missing log means the converter
    // was not started.
    EXPECT_FALSE(fs::exists(work / "argv.log"));
    EXPECT_TRUE(graphics::GetInstance().scenes.empty());
    // A file that is not there is passed by.
    Drop({ desktop / "missing.fbx" });
    EXPECT_FALSE(fs::exists(work / "argv.log"));
}

TEST_F(DroppedFileTest, ModelsOfOneDropShareOneConverterRunAndBecomeModelsAndPrefabs)
{
    LoadThreeModels();
    const std::string printed = Drop({ DroppedModel("ship.fbx", 1), Dropped("a.png", "PNG"),
                                       DroppedModel("my hull.fbx", 2) });
    EXPECT_EQ(printed, "");
    // A name with a blank stays one argument.
    EXPECT_EQ(ConverterRuns(), (std::vector<std::vector<std::string>>{
                                   { "./assets/Scenes/ship.fbx", "./assets/Scenes/my hull.fbx" } }));
    EXPECT_TRUE(fs::exists(work / "assets" / "a.png"));

    graphics& renderer = graphics::GetInstance();
    // Checked first and fatally, because operator[] on a map adds a missing key and would hide a
    // missing model.
    ASSERT_EQ(renderer.sceneNames.size(), 5u);
    EXPECT_EQ(renderer.sceneNames[3], "ship");
    EXPECT_EQ(renderer.sceneNames[4], "my hull");
    EXPECT_EQ(renderer.scenes[3].loadState, LoadState::Parsed);
    // A quad has four vertices, so one quad gives 4 positions and two give 8.
    EXPECT_EQ(renderer.scenes[3].positions.size(), 4u);
    EXPECT_EQ(renderer.scenes[4].positions.size(), 8u);
    EXPECT_NE(PrefabFamily("ship").find("int m_SceneID:3"), std::string::npos);
    EXPECT_NE(PrefabFamily("my hull").find("int m_SceneID:4"), std::string::npos);
    // The import's objects are gone again.
    EXPECT_TRUE(factory.GetGameObjectMap().empty());
}

// The second ship.fbx comes in under the new id 4 and then moves to 3, where the first one was.
// What refers to the model by id 3 thus gets the new mesh, with 8 positions in place of 4.
TEST_F(DroppedFileTest, ARedroppedModelTakesTheOldIdAndFreesTheNewOne)
{
    LoadThreeModels();
    Drop({ DroppedModel("ship.fbx", 1) });
    graphics& renderer = graphics::GetInstance();
    ASSERT_EQ(renderer.scenes[3].positions.size(), 4u);

    EXPECT_EQ(Drop({ DroppedModel("ship.fbx", 2) }), "");
    EXPECT_EQ(renderer.scenes.size(), 4u);
    EXPECT_EQ(renderer.sceneNames.size(), 4u);
    EXPECT_EQ(renderer.sceneNames[3], "ship");
    EXPECT_EQ(renderer.scenes[3].positions.size(), 8u);
    EXPECT_EQ(renderer.freeSceneIds, std::vector<unsigned>({ 4 }));
    // The prefab names the id the model kept, never the freed one.
    const std::string prefab = PrefabFamily("ship");
    EXPECT_NE(prefab.find("int m_SceneID:3"), std::string::npos);
    EXPECT_EQ(prefab.find("int m_SceneID:4"), std::string::npos);

    // The freed id is the next one taken.
    Drop({ DroppedModel("wing.fbx", 1) });
    EXPECT_EQ(renderer.sceneNames[4], "wing");
    // Taking 4 also removes it from the free list, or a later model could be given the same id.
    EXPECT_TRUE(renderer.freeSceneIds.empty());
}

// Covers three failures of a converter that does start: an older output is there, no output is
// there, or the reader refuses the output. After each of them the loaded model still has its 4
// positions and its prefab text.
TEST_F(DroppedFileTest, AModelNotConvertedByThisDropChangesNothing)
{
    LoadThreeModels();
    Drop({ DroppedModel("ship.fbx", 1) });
    graphics& renderer = graphics::GetInstance();
    const std::string prefab = PrefabFamily("ship");
    const std::string converted = FileText(work / "assets" / "Scenes" / "ship.Brimwick");
    // Without this, the later comparison could pass on two empty texts.
    ASSERT_FALSE(prefab.empty());

    // The converter fails on a corrupt copy and leaves the older file.
    const std::string printed = Drop({ Dropped("ship.fbx", "; FBX 7.4.0 project file\nbroken {"),
                                       Dropped("new.fbx", "not a model") });
    // The wording depends on whether a converted file of that name exists. An older one must not
    // be loaded as if this drop had made it.
    EXPECT_EQ(printed,
              "Dropped model \"ship.fbx\" was not converted: assets/Scenes/ship.Brimwick is the one from before\n"
              "Dropped model \"new.fbx\" was not converted: assets/Scenes/new.Brimwick is missing\n");
    EXPECT_EQ(renderer.scenes.size(), 4u);
    EXPECT_EQ(renderer.scenes[3].positions.size(), 4u);
    EXPECT_TRUE(renderer.freeSceneIds.empty());
    EXPECT_EQ(PrefabFamily("ship"), prefab);
    EXPECT_FALSE(fs::exists(base / "Resources" / "Prefabs" / "new.PREFAB"));
    EXPECT_EQ(FileText(work / "assets" / "Scenes" / "ship.Brimwick"), converted);

    // A converted file the reader refuses is no model either.
    fs::remove(work / "Quarrydeck" / "MeshPress");
    // This script ignores its arguments and writes a vertex count that is a string, so the output
    // is fresh but is not a readable model.
    std::ofstream(work / "Quarrydeck" / "MeshPress")
        << "#!/bin/sh\nprintf '{\"NumVertices\": \"many\"}' > assets/Scenes/ship.Brimwick\n";
    fs::permissions(work / "Quarrydeck" / "MeshPress", fs::perms::owner_all);
    CerrCapture quiet;
    EXPECT_EQ(Drop({ DroppedModel("ship.fbx", 2) }),
              "Dropped model \"ship.fbx\" was not loaded: assets/Scenes/ship.Brimwick was refused\n");
    EXPECT_EQ(renderer.scenes[3].positions.size(), 4u);
    EXPECT_EQ(PrefabFamily("ship"), prefab);
}

// Model 3 waits in the queue under the same name and has no positions yet, so it is not an older
// version to replace. The dropped model stays at 4, and two models share the name "ship".
TEST_F(DroppedFileTest, TheMergeLeavesAModelOfTheLoadQueueAlone)
{
    LoadThreeModels();
    graphics& renderer = graphics::GetInstance();
    renderer.scenes[3].path = "assets/Scenes/ship.Brimwick";
    renderer.sceneNames[3] = "ship";
    // The queue points at the stored model itself, so erasing model 3 during the import would
    // leave the queue with a dangling pointer.
    renderer.pendingScenes.push_back(&renderer.scenes[3]);

    Drop({ DroppedModel("ship.fbx", 2) });
    EXPECT_EQ(renderer.pendingScenes, std::vector<SceneFBX*>({ &renderer.scenes[3] }));
    EXPECT_TRUE(renderer.scenes[3].positions.empty());
    EXPECT_EQ(renderer.sceneNames[4], "ship");
    EXPECT_EQ(renderer.scenes[4].positions.size(), 8u);
    EXPECT_TRUE(renderer.freeSceneIds.empty());
    EXPECT_NE(PrefabFamily("ship").find("int m_SceneID:4"), std::string::npos);
}

// The copy to assets/Scenes is made before the converter is started, so it is still there when the
// start fails.
TEST_F(DroppedFileTest, AConverterThatCannotStartLeavesTheCopiesAndLoadsNothing)
{
    fs::remove(work / "Quarrydeck" / "MeshPress");
    const std::string printed = Drop({ DroppedModel("ship.fbx", 1) });
    EXPECT_EQ(printed, "Could not start Quarrydeck/MeshPress: the dropped models are not converted\n");
    EXPECT_TRUE(fs::exists(work / "assets" / "Scenes" / "ship.fbx"));
    EXPECT_TRUE(graphics::GetInstance().scenes.empty());
}

TEST_F(DroppedFileTest, TheBaseDirectoryIsTheWorkingFoldersParent)
{
    // The temporary path may contain symbolic links; canonical resolves them, so both sides name
    // the folder in the same way.
    EXPECT_EQ(fs::path(GetBaseDirectory()), fs::canonical(base));
}

} // namespace
