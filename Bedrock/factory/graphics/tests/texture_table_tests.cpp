// The walk of the DDS folder into the texture tables.
#include "GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "platform/SafeFiles.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>

namespace
{

// The texture tables belong to the shared renderer, so they are emptied both before and after each
// test, while every test gets a run tree of its own to fill.
class TextureFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
        savedEditorOn = renderer.editorOn;
        Forget();
    }

    void TearDown() override
    {
        Forget();
        renderer.editorOn = savedEditorOn;
    }

    // The tables refer to each other by texture index, so they are cleared together; the next load
    // then numbers from 0 again.
    void Forget()
    {
        renderer.textureIds.clear();
        renderer.textureNames.clear();
        renderer.animFrames.clear();
        renderer.loadedTextureFiles.clear();
    }

    void Write(const std::string& relative) const
    {
        tree.WriteDds(relative, SolidDxt("DXT1", 4, 4, 1, 0xF800, 255));
    }

    // Gives the file names in index order and checks on the way that the indices run from 0
    // without a gap, so a caller may take a position in the list as the texture index.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : renderer.textureNames)
        {
            EXPECT_EQ(entry.first, static_cast<int>(names.size()));
            names.push_back(entry.second);
        }
        return names;
    }

    graphics& renderer = graphics::GetInstance();
    bool savedEditorOn = false;
    RunTree tree;
};

TEST_F(TextureFolder, WalksEveryFolderInNameOrder)
{
    // Written out of order on purpose: the expected list can then come only from sorting, not from
    // the order in which the files were made.
    Write("b.dds");
    Write("a.dds");
    Write("props/rock.dds");
    Write("Loading.anim/f2.dds");
    Write("Loading.anim/f0.dds");
    Write("Loading.anim/f1.dds");
    // The content is a valid texture, so only the extension can keep this file out of the tables.
    tree.WriteDds("notes.txt", SolidDxt("DXT1", 4, 4, 1, 0xF800, 255));
    renderer.LoadTexture();
    // Folders and files are sorted together by byte value: the capital L of Loading.anim comes
    // before a.dds, and props comes after b.dds, which puts rock.dds at index 5.
    EXPECT_EQ(Names(), (std::vector<std::string>{ "f0.dds", "f1.dds", "f2.dds", "a.dds", "b.dds", "rock.dds" }));
    ASSERT_NE(renderer.FindAnimFrames("Loading"), nullptr);
    EXPECT_EQ(*renderer.FindAnimFrames("Loading"), (std::vector<int>{ 0, 1, 2 }));
    int rock = -1;
    // The lookup takes the name without its extension.
    EXPECT_TRUE(renderer.FindTextureIndex("rock", rock));
    EXPECT_EQ(rock, 5);
    for (const auto& entry : renderer.textureIds)
    {
        EXPECT_TRUE(glIsTexture(entry.second)) << renderer.textureNames[entry.first];
    }
}

TEST_F(TextureFolder, ABrokenFileKeepsItsIndexOnTextureZero)
{
    Write("a.dds");
    // Only the four-byte magic is present, so the file starts like a DDS file but ends before its
    // header does.
    WriteFile(tree.Dds("b.dds"), { 'D', 'D', 'S', ' ' });
    Write("c.dds");
    const ErrorCapture errors;
    renderer.LoadTexture();
    EXPECT_EQ(Names(), (std::vector<std::string>{ "a.dds", "b.dds", "c.dds" }));
    // Index 1 stays taken by the broken file, so c.dds remains at 2 and the indices still match
    // the sorted names.
    EXPECT_NE(renderer.textureIds.at(0), 0u);
    EXPECT_EQ(renderer.textureIds.at(1), 0u);
    EXPECT_NE(renderer.textureIds.at(2), 0u);
    ASSERT_EQ(errors.Lines().size(), 1u) << errors.Text();
    EXPECT_NE(errors.Text().find("b.dds: "), std::string::npos);
}

// Each refused file says so in its own line and takes texture 0; the walk
// goes on past it. The huge file is sparse: it costs no disk, and is never
// read. (Pipes and devices are no regular files: the walk passes them by.)
TEST_F(TextureFolder, RefusedFilesAmongGoodOnesLeaveTheGoodOnesLoaded)
{
    struct Bad
    {
        const char* file;
        const char* reason;
    };
    // Listed in walk order, because the error lines are compared by position. 268435457 is 256 *
    // 1024 * 1024 + 1, one byte over the limit; 136 is the 128 bytes of magic and header plus one
    // 8-byte DXT1 block.
    const Bad bad[] = {
        { "b_huge.dds", "holds 268435457 bytes, more than the 256 MB" },
        { "d_padded.dds", "more than the 136 its header names" },
        { "f_short.dds", "shorter than a DDS header" },
    };
    // Good and bad files alternate by first letter, so the good ones land on the even indices 0,
    // 2, 4 and 6, which the loop below relies on.
    Write("a.dds");
    Write("c.dds");
    Write("e.dds");
    Write("g.dds");
    Write("b_huge.dds");
    std::filesystem::resize_file(tree.Dds("b_huge.dds"), cLargestReadFile + 1);
    std::vector<uint8_t> padded = WriteDds(SolidDxt("DXT1", 4, 4, 1, 0xF800, 255));
    // The header is left as it was, so it still accounts for 136 bytes while the file now holds
    // 4232.
    padded.resize(padded.size() + 4096);
    WriteFile(tree.Dds("d_padded.dds"), padded);
    WriteFile(tree.Dds("f_short.dds"), { 'D', 'D', 'S', ' ' });

    const ErrorCapture errors;
    renderer.LoadTexture();
    EXPECT_EQ(Names(), (std::vector<std::string>{ "a.dds", "b_huge.dds", "c.dds", "d_padded.dds", "e.dds",
                                                  "f_short.dds", "g.dds" }));
    for (int index = 0; index < 7; ++index)
    {
        EXPECT_EQ(renderer.textureIds.at(index) != 0, index % 2 == 0) << renderer.textureNames[index];
    }
    const std::vector<std::string> lines = errors.Lines();
    // Stops the test on a wrong count, since the loop below indexes the lines.
    ASSERT_EQ(lines.size(), std::size(bad)) << errors.Text();
    for (size_t i = 0; i < std::size(bad); ++i)
    {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(lines[i].rfind(std::string("../images/DDS/") + bad[i].file + ": ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(bad[i].reason), std::string::npos) << lines[i];
    }
}

// A link to a folder is not walked: one back up would load every texture
// again at each turn, one to "/" walk the whole disk before any window.
// A link to a file is taken like the file.
TEST_F(TextureFolder, LinksToFoldersAreNotFollowed)
{
    // With the editor on, a repeated name is skipped, which would hide a link that had been
    // followed. With it off, every repeated visit would show up as another entry.
    renderer.editorOn = false;
    Write("a.dds");
    Write("Spin.anim/f0.dds");
    Write("outside/b.dds");
    // A relative target is resolved from the folder holding the link, so this one and the link in
    // Spin.anim both lead back to the DDS folder.
    std::filesystem::create_symlink(".", tree.Dds("loop"));
    std::filesystem::create_symlink("..", tree.Dds("Spin.anim/up"));
    std::filesystem::create_symlink("/", tree.Dds("root"));
    std::filesystem::create_symlink("outside/b.dds", tree.Dds("c.dds"));
    const ErrorCapture errors;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    renderer.LoadTexture();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The file link c.dds takes its own name and its own place in the order, ahead of the folder
    // outside, so its target is loaded a second time as b.dds.
    EXPECT_EQ(Names(), (std::vector<std::string>{ "f0.dds", "a.dds", "c.dds", "b.dds" }));
    EXPECT_EQ(*renderer.FindAnimFrames("Spin"), std::vector<int>{ 0 });
    const std::vector<std::string> lines = errors.Lines();
    ASSERT_EQ(lines.size(), 3u) << errors.Text();
    // Spin.anim is walked before the entries with small initials, so its link is reported first.
    EXPECT_EQ(lines[0], "../images/DDS/Spin.anim/up: a link to a folder, not followed");
    EXPECT_EQ(lines[1], "../images/DDS/loop: a link to a folder, not followed");
    EXPECT_EQ(lines[2], "../images/DDS/root: a link to a folder, not followed");
}

TEST_F(TextureFolder, WithTheEditorOnOnlyNewNamesLoadAgain)
{
    renderer.editorOn = true;
    Write("a.dds");
    Write("later.anim/a.dds");
    renderer.LoadTexture();
    // The second file named a.dds is skipped: no index, no frame.
    EXPECT_EQ(Names(), std::vector<std::string>{ "a.dds" });
    EXPECT_EQ(renderer.FindAnimFrames("later"), nullptr);
    Write("b.dds");
    renderer.LoadTexture();
    // The second load leaves a.dds at index 0 and gives the new file the next free index, 1.
    EXPECT_EQ(Names(), (std::vector<std::string>{ "a.dds", "b.dds" }));
}

TEST_F(TextureFolder, WithTheEditorOffEveryCallLoadsEveryFileAgain)
{
    renderer.editorOn = false;
    Write("a.dds");
    Write("later.anim/a.dds");
    renderer.LoadTexture();
    EXPECT_EQ(Names(), (std::vector<std::string>{ "a.dds", "a.dds" }));
    // Names may repeat here, so the frame list has to point at the second a.dds, index 1, and not
    // at the first. The next load adds indices 2 and 3, of which 3 is the frame.
    EXPECT_EQ(*renderer.FindAnimFrames("later"), std::vector<int>{ 1 });
    renderer.LoadTexture();
    EXPECT_EQ(Names(), (std::vector<std::string>{ "a.dds", "a.dds", "a.dds", "a.dds" }));
    EXPECT_EQ(*renderer.FindAnimFrames("later"), (std::vector<int>{ 1, 3 }));
    int first = -1;
    EXPECT_TRUE(renderer.FindTextureIndex("a", first));
    // Of the four entries with this name, the lookup gives the lowest index.
    EXPECT_EQ(first, 0);
}

// A missing folder counts as an empty one: the load returns normally and reports no error.
TEST_F(TextureFolder, NoFolderLeavesTheTablesEmpty)
{
    std::filesystem::remove_all(tree.Dds(""));
    const ErrorCapture errors;
    renderer.LoadTexture();
    EXPECT_TRUE(renderer.textureNames.empty());
    EXPECT_EQ(errors.Text(), "");
}

} // namespace
