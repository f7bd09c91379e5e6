// The set-up's model loads and the frame's background load queue, in a run
// tree of the test's own.
#include "GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "factory/scenefbx/tests/ModelTestSupport.h"
#include "platform/SafeFiles.h"
#include "runtime/ThreadPool.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace
{

// The renderer is a singleton that outlives each test, so the fixture's work is mostly undoing: a
// test fills the renderer's model tables from files it wrote into its own tree, and TearDown
// empties them again. GoogleTest runs TearDown after a skipped SetUp too, so everything there must
// cope with empty tables and a null tree.
class ModelLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
        // Made after the display check, so a skipped test leaves this pointer null and creates no
        // folders.
        tree = std::make_unique<RunTree>();
    }

    void TearDown() override
    {
        // The map holds the models by value, so their GL objects have to be released here, while
        // the entries still exist; clear() below then destroys the entries.
        for (std::pair<const unsigned, SceneFBX>& model : renderer.scenes)
        {
            model.second.CleanUp();
            model.second.DeleteBonesBuffer();
        }
        renderer.scenes.clear();
        renderer.sceneNames.clear();
        renderer.pendingScenes.clear();
        // The tests hand over the address of a pool on their own stack. It is gone once the test
        // body returns, so the pointer must not stay in the singleton for the next test.
        renderer.threadPool = nullptr;
        renderer.assetsLoading = false;
        // The load queue test ends at 1600 by 900. The other tests start from the small 24 by 16
        // target, so the size goes back here, and the call is skipped when nothing changed it.
        if (renderWidth != 24 || renderHeight != 16)
        {
            renderer.ChangeResolution(24, 16);
        }
        tree.reset();
    }

    // A file of the working folder.
    void Write(const std::string& relative, const std::string& text) const
    {
        const fs::path path = tree->root / "Sandtable" / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is complete
        // on disk before a test calls LoadModels. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
    }

    graphics&                renderer = graphics::GetInstance();
    std::unique_ptr<RunTree> tree;
};

// LoadModels treats the two folders differently: primitives are read and uploaded before it
// returns, while scenes get an id and a place in the queue without being opened. No pool or frame
// runs in this test, so the states checked are the ones set-up itself leaves.
TEST_F(ModelLoading, SetUpLoadsThePrimitivesAtOnceAndQueuesTheScenesWithIdsInNameOrder)
{
    Write("assets/primitives/b.Brimwick", StaticPairJson());
    // The expected name is "a", so a model's name ends at the first dot of its file name, not at
    // the last.
    Write("assets/primitives/a.mk2.Brimwick", SkinnedChainJson());
    // Valid JSON with text where a number belongs: the reader has to refuse the value, not the
    // syntax. The model still takes id 2, so a bad file does not shift the ids after it.
    Write("assets/primitives/bad.Brimwick", "{\"NumVertices\": \"many\"}");
    // Three entries that must get no id: a good model under another extension, one whose extension
    // differs in case, and a folder named like a model. Any of them taken in would make the size
    // check below fail.
    Write("assets/primitives/notes.txt", StaticPairJson());
    Write("assets/primitives/c.BRIMWICK", StaticPairJson());
    fs::create_directories(tree->root / "Sandtable" / "assets" / "primitives" / "folder.Brimwick");
    Write("assets/Scenes/ship.Brimwick", StaticPairJson());
    // Cut off in the middle of an array, yet expected as Queued and without an error line, because
    // set-up does not read the scenes folder's files.
    Write("assets/Scenes/broken.Brimwick", "{\"Meshes\": [");

    const ErrorCapture errors;
    renderer.LoadModels();
    struct Expected
    {
        const char* name;
        LoadState   state;
        bool        uploaded;
    };
    const Expected expected[] = {
        { "a", LoadState::Uploaded, true },   { "b", LoadState::Uploaded, true },
        { "bad", LoadState::Failed, false },  { "broken", LoadState::Queued, false },
        { "ship", LoadState::Queued, false },
    };
    ASSERT_EQ(renderer.scenes.size(), std::size(expected));
    ASSERT_EQ(renderer.sceneNames.size(), std::size(expected));
    // Asked from the linked program rather than written as a number, since the driver assigns
    // uniform block indices.
    const GLuint block = glGetUniformBlockIndex(renderer.programs["anim"].ID, "BonesBlock");
    for (unsigned id = 0; id < std::size(expected); ++id)
    {
        SCOPED_TRACE(id);
        const SceneFBX& model = renderer.scenes[id];
        EXPECT_EQ(renderer.sceneNames[id], expected[id].name);
        EXPECT_EQ(model.loadState.Load(), expected[id].state);
        EXPECT_EQ(model.vao != 0, expected[id].uploaded);
        EXPECT_EQ(model.buffers[0] != 0, expected[id].uploaded);
        // Every one is set up for skinning, queued or not; a refused one
        // keeps no bone block.
        EXPECT_EQ(model.bonesBlockIndex, block);
        EXPECT_EQ(model.bonesBuffer != 0, expected[id].state != LoadState::Failed);
    }
    EXPECT_TRUE(renderer.scenes[0].hasBones);
    // Id 1 is the static pair: six entries of 12 bytes, so 72 bytes in this buffer.
    EXPECT_EQ(BufferSize(renderer.scenes[1].buffers[1]), 6 * 12);
    EXPECT_EQ(renderer.scenes[4].path, "assets/Scenes/ship.Brimwick");
    // The queue holds pointers to the entries of the scenes map, in id order, so addresses are
    // compared. They stay valid as long as those entries are not erased.
    EXPECT_EQ(renderer.pendingScenes, (std::vector<SceneFBX*>{ &renderer.scenes[3], &renderer.scenes[4] }));
    // The refusal's own line, and nothing else.
    const std::vector<std::string> lines = errors.Lines();
    ASSERT_EQ(lines.size(), 1u) << errors.Text();
    // rfind with position 0 can match nowhere but at the start, which makes this a test for the
    // prefix. The rest of the message is left open.
    EXPECT_EQ(lines[0].rfind("assets/primitives/bad.Brimwick:", 0), 0u) << lines[0];
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A model that cannot be read, at set-up or on the pool, ends Failed with its
// line, and loading ends as it does without it. The huge files are sparse
// and never read; the deep one makes the parser throw on its worker.
TEST_F(ModelLoading, ModelsThatCannotBeReadFailAndLoadingStillEnds)
{
    // Ids run through the primitives first and then the scenes, each folder by name: A, Huge, then
    // B, Deep, Huge, Z. One sort over both folders would put B at id 1 and break the expected
    // states below.
    Write("assets/primitives/A.Brimwick", StaticPairJson());
    Write("assets/primitives/Huge.Brimwick", StaticPairJson());
    // One byte over the limit, the smallest size that must be refused. Growing a valid model this
    // way shows that the size is the reason and not the content.
    fs::resize_file(tree->root / "Sandtable" / "assets" / "primitives" / "Huge.Brimwick", cLargestReadFile + 1);
    Write("assets/Scenes/B.Brimwick", SkinnedChainJson());
    // Well-formed brackets nested 5,000 deep, so what fails is the depth. The exception has to be
    // caught on the worker, as one leaving a thread's function would end the program.
    Write("assets/Scenes/Deep.Brimwick", std::string(5000, '[') + std::string(5000, ']'));
    Write("assets/Scenes/Huge.Brimwick", StaticPairJson());
    fs::resize_file(tree->root / "Sandtable" / "assets" / "Scenes" / "Huge.Brimwick", cLargestReadFile + 1);
    Write("assets/Scenes/Z.Brimwick", StaticPairJson());
    thread_pool pool;
    renderer.threadPool = &pool;
    renderer.assetsLoading = true;
    const ErrorCapture errors;
    renderer.LoadModels();
    const std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Each turn stands for one frame. The deadline turns a load that never finishes into a failed
    // check below instead of a test that hangs.
    while (renderer.assetsLoading && std::chrono::steady_clock::now() < deadline)
    {
        renderer.UpdateLoadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(renderer.assetsLoading);
    EXPECT_TRUE(renderer.pendingScenes.empty());
    const LoadState expected[] = { LoadState::Uploaded, LoadState::Failed, LoadState::Uploaded,
                                   LoadState::Failed,   LoadState::Failed, LoadState::Uploaded };
    ASSERT_EQ(renderer.scenes.size(), std::size(expected));
    for (unsigned id = 0; id < std::size(expected); ++id)
    {
        EXPECT_EQ(renderer.scenes[id].loadState.Load(), expected[id]) << renderer.sceneNames[id];
    }
    const std::vector<std::string> lines = errors.Lines();
    // The primitive's line comes first because LoadModels reads primitives before it returns,
    // ahead of the first UpdateLoadQueue. The count is asserted since the lines are indexed next.
    ASSERT_EQ(lines.size(), 3u) << errors.Text();
    EXPECT_EQ(lines[0].rfind("assets/primitives/Huge.Brimwick: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("more than the 256 MB"), std::string::npos) << lines[0];
    // The two workers may end in either order.
    const bool deepFirst = lines[1].rfind("assets/Scenes/Deep.Brimwick: ", 0) == 0;
    // With Deep's line at index 1, Huge is looked for at 2; otherwise Deep must be at 2 and Huge
    // at 1. Either way both lines have to be there.
    EXPECT_EQ(lines[deepFirst ? 1 : 2].rfind("assets/Scenes/Deep.Brimwick: ", 0), 0u) << errors.Text();
    EXPECT_EQ(lines[deepFirst ? 2 : 1].rfind("assets/Scenes/Huge.Brimwick: ", 0), 0u) << errors.Text();
}

// A new user's first run from the wrong folder, or without the cube: model 0
// is the skybox's, and every saved model number shifts without it.
TEST_F(ModelLoading, SetUpSaysWhenContentFoldersOrTheCubeAreMissing)
{
    struct Row
    {
        const char* label;
        std::vector<std::string> files;
        std::string said;
    };
    // The message names the folder the program runs in, which is the test's tree here, so the
    // expected text is built at run time.
    const std::string here = fs::current_path().string();
    const Row rows[] = {
        { "no content folders", {},
          "No assets/primitives/, assets/Scenes/, assets/Fonts/ in " + here +
              ": the game has no models or text from there\n" },
        { "no fonts", { "assets/primitives/Cube.Brimwick", "assets/Scenes/Ship.Brimwick" },
          "No assets/Fonts/ in " + here + ": the game has no models or text from there\n" },
        { "no cube", { "assets/primitives/Box.Brimwick", "assets/Scenes/Ship.Brimwick", "assets/Fonts/" },
          "assets/primitives/Cube.Brimwick is missing: the skybox and the saved model numbers now stand for "
          "other models\n" },
        { "all there", { "assets/primitives/Cube.Brimwick", "assets/Scenes/Ship.Brimwick", "assets/Fonts/" }, "" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        // Each row starts without any assets folder; files left from the row before would hide
        // what this row leaves out.
        fs::remove_all(tree->root / "Sandtable" / "assets");
        for (const std::string& file : row.files)
        {
            // A trailing slash asks for an empty folder. That is enough for assets/Fonts/, as the
            // report is about the folder and not about what it holds.
            if (file.back() == '/')
            {
                fs::create_directories(tree->root / "Sandtable" / file);
            }
            else
            {
                Write(file, StaticPairJson());
            }
        }
        // The names of the row before must not remain, or a Cube from an earlier row could still
        // be found under its id.
        renderer.sceneNames.clear();
        const ErrorCapture errors;
        renderer.LoadModels();
        renderer.ReportMissingAssets();
        // The whole text is compared, so an additional line fails the row, and the last row
        // demands complete silence.
        EXPECT_EQ(errors.Text(), row.said);
    }
}

TEST_F(ModelLoading, TheFrameReadsOnThePoolUploadsAndLetsOneModelGoAFrameUntilLoadingEnds)
{
    const unsigned cModels = 20;
    const unsigned cRefused = 7;
    for (unsigned i = 0; i < cModels; ++i)
    {
        // The zero keeps name order equal to number order: without it Model10 would sort before
        // Model2. So model i gets id i, which the checks by id below depend on.
        const std::string name = std::string("Model") + (i < 10 ? "0" : "") + std::to_string(i) + ".Brimwick";
        // Even numbers are static and odd ones skinned, except 7, which is not a model at all. The
        // mix shows a model uploaded with another one's data.
        Write("assets/Scenes/" + name, i == cRefused ? "not a model" : i % 2 == 0 ? StaticPairJson() : SkinnedChainJson());
    }
    thread_pool pool;
    renderer.threadPool = &pool;
    renderer.assetsLoading = true;
    const ErrorCapture errors;
    renderer.LoadModels();
    ASSERT_EQ(renderer.pendingScenes.size(), cModels);

    const std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int frames = 0;
    while (!renderer.pendingScenes.empty() && std::chrono::steady_clock::now() < deadline)
    {
        // Taken before the call so that the difference is what this frame let go. Both sizes are
        // unsigned, so a queue that grew would wrap to a huge value and fail the same check.
        const size_t before = renderer.pendingScenes.size();
        renderer.UpdateLoadQueue();
        ++frames;
        ASSERT_LE(before - renderer.pendingScenes.size(), 1u) << "frame " << frames;
        // Loading ends in the frame the last model goes, not before.
        EXPECT_EQ(renderer.assetsLoading, !renderer.pendingScenes.empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(renderer.pendingScenes.empty());
    // Twenty models at no more than one a frame need at least twenty frames; waiting for the
    // workers may add more.
    EXPECT_GE(frames, static_cast<int>(cModels));
    // The fixture's 24 by 16 target has given way to the full size by the time loading has ended.
    // The texture is asked as well, because the two variables could change without the target
    // being made again.
    EXPECT_EQ(renderWidth, 1600);
    EXPECT_EQ(renderHeight, 900);
    GLint width = 0;
    glGetTextureLevelParameteriv(renderer.colorTex, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1600);

    for (unsigned id = 0; id < cModels; ++id)
    {
        SCOPED_TRACE(id);
        const SceneFBX& model = renderer.scenes[id];
        if (id == cRefused)
        {
            // A refused model keeps its id and its entry in the map but holds no vertex array and
            // no bone buffer.
            EXPECT_EQ(model.loadState.Load(), LoadState::Failed);
            EXPECT_EQ(model.vao, 0u);
            EXPECT_EQ(model.bonesBuffer, 0u);
            continue;
        }
        ASSERT_EQ(model.loadState.Load(), LoadState::Uploaded);
        // What the worker read was all there when the upload took it.
        const bool skinned = id % 2 == 1;
        EXPECT_EQ(model.hasBones, skinned);
        // The static pair has six vertices and the skinned chain two, giving 72 or 24 bytes here
        // and 192 or 64 in buffer 4. A skinned model has a buffer 0 of size 0, a static one six
        // entries of 4 bytes.
        EXPECT_EQ(BufferSize(model.buffers[1]), (skinned ? 2 : 6) * 12);
        EXPECT_EQ(BufferSize(model.buffers[0]), skinned ? 0 : 6 * 4);
        EXPECT_EQ(BufferSize(model.buffers[4]), (skinned ? 2 : 6) * 32);
    }
    const std::vector<std::string> lines = errors.Lines();
    ASSERT_EQ(lines.size(), 1u) << errors.Text();
    EXPECT_EQ(lines[0].rfind("assets/Scenes/Model07.Brimwick:", 0), 0u) << lines[0];

    // A queue empty from the start ends loading in the first frame.
    renderer.assetsLoading = true;
    renderer.UpdateLoadQueue();
    EXPECT_FALSE(renderer.assetsLoading);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
