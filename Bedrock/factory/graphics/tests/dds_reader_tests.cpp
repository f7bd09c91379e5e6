// The DDS reader and the name look-ups, with no OpenGL context.
#include "GraphicsTestSupport.h"

#include "factory/graphics/DdsReader.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/TextFile.h"
#include "platform/SafeFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

namespace
{

// Blue and red are both 255, so these four bytes are the same in BGRA and RGBA order and can be
// compared without a swap.
const uint8_t MAGENTA_BGRA[4] = { 255, 0, 255, 255 };

// One spec the reader must accept, with what it should report. The two vectors run in parallel,
// one entry per level, and the test reads both with the same index, so a new case must give them
// equal lengths.
struct GoodCase
{
    const char*         name;
    DdsSpec             spec;
    const char*         format;
    // Sides of every level, largest first.
    std::vector<std::pair<uint32_t, uint32_t>> sides;
    // Bytes each level takes in the file. Block formats count whole 4x4 blocks, the others count
    // rows.
    std::vector<uint64_t> sizes;
};

// In the first case 8x4 is two blocks of 8 bytes, 16 in all, while 4x2, 2x1 and 1x1 each still
// fill one whole block of 8. DXT3 and DXT5 blocks take 16 bytes. In the uncompressed cases 3x2
// pixels of 4 bytes make 24 and 3x1 pixels of 2 bytes make 6. The Index8 case has rows of 5 bytes
// for 3 pixels, so two rows make 10, not 6.
std::vector<GoodCase> GoodCases()
{
    return {
        { "DXT1 chain of 8x4", SolidDxt("DXT1", 8, 4, 4, 0xF800, 255), "DXT1",
          { { 8, 4 }, { 4, 2 }, { 2, 1 }, { 1, 1 } }, { 16, 8, 8, 8 } },
        { "DXT3 chain", SolidDxt("DXT3", 4, 4, 3, 0x07E0, 255), "DXT3", { { 4, 4 }, { 2, 2 }, { 1, 1 } },
          { 16, 16, 16 } },
        { "DXT5 chain", SolidDxt("DXT5", 4, 4, 3, 0x001F, 128), "DXT5", { { 4, 4 }, { 2, 2 }, { 1, 1 } },
          { 16, 16, 16 } },
        // Six is no multiple of four: two blocks a side, then 3x3 and 1x1.
        { "DXT1 6x6", SolidDxt("DXT1", 6, 6, 3, 0xF800, 255), "DXT1", { { 6, 6 }, { 3, 3 }, { 1, 1 } },
          { 32, 8, 8 } },
        { "BGRA8", SolidBgra8(3, 2, 0, MAGENTA_BGRA), "BGRA8", { { 3, 2 } }, { 24 } },
        { "BGR5A1", SolidBgr5A1(3, 1, 0xFC00), "BGR5A1", { { 3, 1 } }, { 6 } },
        { "BGR565", SolidBgr565(2, 2, 0x001F), "BGR565", { { 2, 2 } }, { 8 } },
        { "Index8 rows at the pitch", SolidIndex8(3, 2, 5, MAGENTA_BGRA), "Index8", { { 3, 2 } }, { 10 } },
        { "mip count 0 is one level", SolidDxt("DXT1", 8, 8, 0, 0xF800, 255), "DXT1", { { 8, 8 } }, { 32 } },
    };
}

TEST(DdsReader, ReadsEveryFormatWithItsLevels)
{
    for (const GoodCase& test : GoodCases())
    {
        SCOPED_TRACE(test.name);
        const std::vector<uint8_t> bytes = WriteDds(test.spec);
        DdsImage image;
        std::string reason;
        // An assert rather than an expect, because the lines below use the format, which only a
        // successful read is sure to set.
        ASSERT_TRUE(ReadDds(bytes.data(), bytes.size(), 16384, image, reason)) << reason;
        EXPECT_STREQ(image.format->name, test.format);
        ASSERT_EQ(image.levels.size(), test.sides.size());
        // Level data starts after the 4-byte magic and the 124-byte header, and for a palette
        // format also after 256 entries of 4 bytes. The Index8 level therefore starts at 1152 and
        // ends at 1162.
        uint64_t offset = 128 + (image.format->palette ? 1024 : 0);
        for (size_t i = 0; i < image.levels.size(); ++i)
        {
            EXPECT_EQ(image.levels[i].width, test.sides[i].first) << "level " << i;
            EXPECT_EQ(image.levels[i].height, test.sides[i].second) << "level " << i;
            EXPECT_EQ(image.levels[i].size, test.sizes[i]) << "level " << i;
            EXPECT_EQ(image.levels[i].offset, offset) << "level " << i;
            // The running offset adds the expected sizes, not the reported ones, so a wrong size
            // cannot hide a wrong offset. For the 8x4 chain it goes 128, 144, 152, 160 and ends at
            // 168.
            offset += test.sizes[i];
        }
        // Every byte the writer stored is one of a level.
        EXPECT_EQ(offset, bytes.size());
    }
}

TEST(DdsReader, CutsAMipCountPastTheChainToTheChain)
{
    // 16x4 halves to 8x2, 4x1, 2x1 and 1x1, five levels in all. The data is built for those five
    // before the header field is raised, so only the count is out of range.
    DdsSpec spec = SolidDxt("DXT1", 16, 4, 5, 0xF800, 255);
    spec.mipCount = 1000;
    const std::vector<uint8_t> bytes = WriteDds(spec);
    DdsImage image;
    std::string reason;
    ASSERT_TRUE(ReadDds(bytes.data(), bytes.size(), 16384, image, reason)) << reason;
    ASSERT_EQ(image.levels.size(), 5u);
    EXPECT_EQ(image.levels.back().width, 1u);
    EXPECT_EQ(image.levels.back().height, 1u);
}

TEST(DdsReader, ReadsTheConvertedFixtures)
{
    for (const char* name : { "quadrants_dxt1.dds", "quadrants_dxt5.dds" })
    {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadFixture(name);
        DdsImage image;
        std::string reason;
        ASSERT_TRUE(ReadDds(bytes.data(), bytes.size(), 16384, image, reason)) << reason;
        EXPECT_EQ(image.width, 64u);
        EXPECT_EQ(image.height, 64u);
        // 64 halves six times before it reaches 1, which gives seven levels.
        EXPECT_EQ(image.levels.size(), 7u);
        // The expected format comes from the file name, so a fixture added to the list needs
        // "dxt1" in its name or is taken for DXT5.
        EXPECT_STREQ(image.format->name, std::strstr(name, "dxt1") ? "DXT1" : "DXT5");
        EXPECT_EQ(image.levels.back().offset + image.levels.back().size, bytes.size());
    }
}

// Holds finished bytes rather than a spec, so that a case can also cut or pad the file after it
// was written. The reason is a part of the expected message, not the whole of it.
struct BadCase
{
    const char*         name;
    std::vector<uint8_t> bytes;
    const char*         reason;
};

// Before each change the spec is set back to a good one, so every file has a single cause for its
// refusal. Leaving out a reset would carry the previous fault into the next case.
std::vector<BadCase> BadCases()
{
    // 8x8 in DXT1 takes 32 bytes, and the three smaller levels 8 each. With the 128 bytes before
    // them the file holds 184, the number the padded case expects in its message.
    const DdsSpec good = SolidDxt("DXT1", 8, 8, 4, 0xF800, 255);
    std::vector<BadCase> cases;
    DdsSpec spec = good;
    spec.magic = 0x20534445;
    cases.push_back({ "bad magic", WriteDds(spec), "not a DDS file" });
    spec = good;
    spec.headerSize = 120;
    cases.push_back({ "header size", WriteDds(spec), "header size" });
    spec = good;
    // Clears one bit and keeps the others, so the missing flag is the only difference from the
    // good header.
    spec.flags &= ~0x1000u;
    cases.push_back({ "no pixel format flag", WriteDds(spec), "flag" });
    spec = good;
    spec.flags &= ~0x1u;
    cases.push_back({ "no caps flag", WriteDds(spec), "flag" });
    spec = SolidBgra8(2, 2, 0, MAGENTA_BGRA);
    spec.bits = 24;
    cases.push_back({ "24-bit", WriteDds(spec), "not supported" });
    spec = SolidBgra8(2, 2, 0, MAGENTA_BGRA);
    spec.pixelFlags = 0x40;
    cases.push_back({ "32-bit without alpha flag", WriteDds(spec), "not supported" });
    spec = SolidDxt("DXT1", 8, 8, 4, 0xF800, 255);
    // Copies the four characters without a terminator.
    std::memcpy(spec.fourCC, "DXT2", 4);
    cases.push_back({ "unknown code", WriteDds(spec), "not supported" });
    // Also serves the two header cases below, which take its first 128 and 100 bytes. The byte
    // missing at its end makes no difference to them.
    std::vector<uint8_t> cut = WriteDds(good);
    cut.pop_back();
    cases.push_back({ "last level one byte short", cut, "truncated" });
    std::vector<uint8_t> padded = WriteDds(good);
    padded.push_back(0);
    cases.push_back({ "one byte past the last level", padded, "more than the 184 its header names" });
    spec = good;
    // The header now names 128 + 32 = 160 bytes, while the data still has all four levels and the
    // file holds 184.
    spec.mipCount = 1;
    cases.push_back({ "levels the mip count does not name", WriteDds(spec), "more than the 160" });
    // The header is complete here but no level follows, so the message is about missing data. With
    // 100 bytes the header itself is incomplete, which has its own message.
    cases.push_back({ "header only", std::vector<uint8_t>(cut.begin(), cut.begin() + 128), "truncated" });
    cases.push_back({ "shorter than a header", std::vector<uint8_t>(cut.begin(), cut.begin() + 100), "shorter" });
    spec = good;
    spec.width = 0;
    cases.push_back({ "width 0", WriteDds(spec), "sides" });
    spec = good;
    spec.height = 0;
    cases.push_back({ "height 0", WriteDds(spec), "sides" });
    spec = good;
    spec.width = 1u << 20;
    cases.push_back({ "width 1<<20", WriteDds(spec), "sides" });
    spec = good;
    // Rounding such a side up to whole blocks in 32 bits would wrap: 0xFFFFFFFF + 3 gives 2. The
    // expected reason is the sides, so they have to be checked before any size worked out from
    // them is compared with the file.
    spec.width = spec.height = 0xFFFFFFFFu;
    cases.push_back({ "sides at the 32-bit limit", WriteDds(spec), "sides" });
    spec = SolidIndex8(4, 2, 4, MAGENTA_BGRA);
    // With 3 bytes a row for 4 pixels, each row would run into the next.
    spec.pitch = 3;
    cases.push_back({ "pitch < width", WriteDds(spec), "pitch" });
    spec = SolidIndex8(4, 2, 4, MAGENTA_BGRA);
    // Two rows of 2^30 bytes make 2^31, one more than a signed 32-bit integer can hold. The size
    // must still come out larger than the file.
    spec.pitch = 1u << 30;
    cases.push_back({ "pitch x height past the end", WriteDds(spec), "truncated" });
    spec = SolidIndex8(4, 2, 4, MAGENTA_BGRA);
    // The palette needs 1024 bytes, so 1000 bytes of data end inside it.
    spec.data.resize(1000);
    cases.push_back({ "palette cut short", WriteDds(spec), "truncated" });
    return cases;
}

TEST(DdsReader, RefusesMalformedFilesWithAReason)
{
    for (const BadCase& test : BadCases())
    {
        SCOPED_TRACE(test.name);
        DdsImage image;
        std::string reason;
        EXPECT_FALSE(ReadDds(test.bytes.data(), test.bytes.size(), 16384, image, reason));
        // Matching the message makes a case fail when the file is refused for some other cause
        // than the one it was built for.
        EXPECT_NE(reason.find(test.reason), std::string::npos) << reason;
        // A refused file must leave no levels behind that a caller could go on to use.
        EXPECT_TRUE(image.levels.empty());
    }
}

TEST(DdsReader, RefusesSidesPastTheDeviceLimit)
{
    const std::vector<uint8_t> bytes = WriteDds(SolidDxt("DXT1", 8, 4, 1, 0xF800, 255));
    DdsImage image;
    std::string reason;
    // Height 4 is equal to the limit and only width 8 is past it. The second call shows that a
    // side equal to the limit is accepted, and that an image can be used again after a refusal.
    EXPECT_FALSE(ReadDds(bytes.data(), bytes.size(), 4, image, reason));
    EXPECT_TRUE(ReadDds(bytes.data(), bytes.size(), 8, image, reason)) << reason;
}

TEST(DdsReader, ExpandsPaletteRowsReadAtThePitch)
{
    const std::vector<uint8_t> bytes = WriteDds(SolidIndex8(3, 2, 5, MAGENTA_BGRA));
    DdsImage image;
    std::string reason;
    ASSERT_TRUE(ReadDds(bytes.data(), bytes.size(), 16384, image, reason)) << reason;
    std::vector<uint8_t> pixels;
    // Takes the start of the file, not of the level, since level offsets count from the first byte
    // of the file.
    ExpandPalette(bytes.data(), image, image.levels[0], pixels);
    // The output is packed: the two padding bytes of each 5-byte row are dropped, and 3x2 pixels
    // of 4 bytes make 24.
    ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        EXPECT_EQ(0, std::memcmp(&pixels[i], MAGENTA_BGRA, 4)) << "pixel " << i / 4;
    }
}

// A texture file is read whole only when it is a regular file of at most
// 256 MB; the sparse file costs no disk.
TEST(DdsReader, ReadsOnlyRegularFilesOfASaneSize)
{
    const RunTree tree;
    const std::vector<uint8_t> good = WriteDds(SolidDxt("DXT1", 4, 4, 1, 0xF800, 255));
    WriteFile(tree.root / "good.dds", good);
    WriteFile(tree.root / "huge.dds", good);
    // One byte past the limit, 268435456 + 1, which is the number the message must show.
    std::filesystem::resize_file(tree.root / "huge.dds", cLargestReadFile + 1);
    ASSERT_EQ(mkfifo((tree.root / "pipe.dds").c_str(), 0600), 0);
    // The link leads to a device that never reports an end, so a read until the end would not
    // stop. The check has to look at what the link points to.
    std::filesystem::create_symlink("/dev/zero", tree.root / "zero.dds");
    struct Case
    {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        { "huge.dds", "holds 268435457 bytes, more than the 256 MB a file may have" },
        { "pipe.dds", "is not a regular file" },
        { "zero.dds", "is not a regular file" },
        { "missing.dds", "No such file" },
    };
    std::vector<uint8_t> bytes;
    std::string reason;
    // Leaves the buffer full, so the first refusal in the loop also shows that old contents are
    // cleared.
    ASSERT_TRUE(ReadWholeFile((tree.root / "good.dds").c_str(), bytes, reason)) << reason;
    EXPECT_EQ(bytes, good);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.file);
        const std::string path = (tree.root / test.file).string();
        EXPECT_FALSE(ReadWholeFile(path.c_str(), bytes, reason));
        EXPECT_NE(reason.find(path), std::string::npos) << reason;
        EXPECT_NE(reason.find(test.reason), std::string::npos) << reason;
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(ReadTextFile, GivesTheWholeTextOrNullWithTheReason)
{
    const RunTree tree;
    WriteFile(tree.root / "text.txt", { 'a', '\n', 'b' });
    WriteFile(tree.root / "empty.txt", {});
    ASSERT_EQ(mkfifo((tree.root / "pipe.txt").c_str(), 0600), 0);
    std::string fault;
    // The comparison below reads up to a zero byte, so the buffer must end with one although the
    // file has none.
    const std::unique_ptr<char[]> text = ReadTextFile((tree.root / "text.txt").c_str(), fault);
    ASSERT_TRUE(text);
    EXPECT_STREQ(text.get(), "a\nb");
    EXPECT_EQ(fault, "");
    // An empty file also gives null, but with an empty fault. Callers tell it from a failed read
    // by the fault, not by the pointer.
    EXPECT_FALSE(ReadTextFile((tree.root / "empty.txt").c_str(), fault));
    EXPECT_EQ(fault, "");
    EXPECT_FALSE(ReadTextFile((tree.root / "missing.txt").c_str(), fault));
    EXPECT_NE(fault.find("missing.txt\": No such file"), std::string::npos) << fault;
    // Opening the pipe would wait for a writer that never comes.
    EXPECT_FALSE(ReadTextFile((tree.root / "pipe.txt").c_str(), fault));
    EXPECT_NE(fault.find("pipe.txt\" is not a regular file"), std::string::npos) << fault;
    EXPECT_FALSE(ReadTextFile(nullptr, fault));
}

// The tables as the folder walk fills them; the look-ups take bare names.
class TextureLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "rock" is stored both with and without the ending, to show that an exact match wins.
        // "sky.dds" is stored twice, so that the first and last index differ.
        renderer.textureNames = { { 0, "rock.dds" }, { 1, "rock" }, { 2, "sky.dds" }, { 3, "sky.dds" },
                                  { 4, "Loading.anim" } };
        renderer.animFrames = { { "Loading.anim", { 5, 6 } }, { "Splash", { 7 } } };
    }
    // The renderer is one instance for the whole process, so entries left here would reach later
    // tests.
    void TearDown() override
    {
        renderer.textureNames.clear();
        renderer.animFrames.clear();
    }

    graphics& renderer = graphics::GetInstance();
};

TEST_F(TextureLookup, TexturesMatchExactlyThenWithTheDdsEnding)
{
    struct Case
    {
        const char* name;
        bool        found;
        int         first;
        int         last;
    };
    // "rock" stops at its exact entry, 1, and does not go on to "rock.dds". "sky" has no exact
    // entry, so the ending is added and 2 and 3 match. "Loading" finds nothing, because only the
    // .dds ending is tried for textures.
    const Case cases[] = {
        { "rock.dds", true, 0, 0 },
        { "rock", true, 1, 1 },
        { "sky", true, 2, 3 },
        { "sky.dds", true, 2, 3 },
        { "Loading", false, -1, -1 },
        { "", false, -1, -1 },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Starting at -1 shows that a failed look-up leaves no index in the output that looks
        // valid.
        int first = -1;
        int last = -1;
        EXPECT_EQ(renderer.FindTextureIndex(test.name, first), test.found);
        EXPECT_EQ(renderer.FindLastTextureIndex(test.name, last), test.found);
        EXPECT_EQ(first, test.first);
        EXPECT_EQ(last, test.last);
    }
    // The stored names stay as they were.
    EXPECT_EQ(renderer.textureNames.at(0), "rock.dds");
}

TEST_F(TextureLookup, FrameListsMatchExactlyThenWithTheAnimEnding)
{
    ASSERT_NE(renderer.FindAnimFrames("Loading"), nullptr);
    EXPECT_EQ(*renderer.FindAnimFrames("Loading"), (std::vector<int>{ 5, 6 }));
    // Compares pointers: both spellings must lead to the same stored list, not to equal copies.
    EXPECT_EQ(renderer.FindAnimFrames("Loading.anim"), renderer.FindAnimFrames("Loading"));
    ASSERT_NE(renderer.FindAnimFrames("Splash"), nullptr);
    EXPECT_EQ(*renderer.FindAnimFrames("Splash"), std::vector<int>{ 7 });
    // The ending is only ever added, not taken off, so a list stored as "Splash" is not found
    // under the longer name.
    EXPECT_EQ(renderer.FindAnimFrames("Splash.anim"), nullptr);
    EXPECT_EQ(renderer.FindAnimFrames("rock"), nullptr);
}

TEST(GraphicsWithoutContext, SizesAreOnlyStoredAndNeverSetBelowOne)
{
    graphics& renderer = graphics::GetInstance();
    // The instance is shared, so an earlier test may have given it a context. The zero object
    // names checked below hold only without one.
    if (!renderer.contexts.empty())
    {
        GTEST_SKIP() << "a renderer of an earlier test owns a context in this process";
    }
    renderer.Resize(300, 200);
    renderer.ChangeResolution(64, 32);
    // Each pair has at least one side below 1. A pair is refused as a whole: { 10, 0 } must not
    // store its valid width and drop the height.
    const int sides[][2] = { { 0, 10 }, { 10, 0 }, { -5, 10 }, { 10, -5 }, { 0, 0 } };
    for (const auto& side : sides)
    {
        renderer.Resize(side[0], side[1]);
        renderer.ChangeResolution(side[0], side[1]);
    }
    EXPECT_EQ(renderer.width, 300);
    EXPECT_EQ(renderer.height, 200);
    EXPECT_EQ(renderWidth, 64);
    EXPECT_EQ(renderHeight, 32);
    // Without a context no texture or framebuffer may have been created, so both names stay 0.
    EXPECT_EQ(renderer.colorTex, 0u);
    EXPECT_EQ(renderer.gBufferFBO, 0u);
    renderer.CleanUp();
    // Sizes live in the shared instance and in globals, so they are put back for the tests that
    // follow.
    renderer.width = renderer.height = 0;
    renderWidth = 1920;
    renderHeight = 1080;
}

} // namespace
