// DDS uploads, read back from the graphics card.
#include "GraphicsTestSupport.h"

#include "factory/graphics/DdsTexture.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Skipping in SetUp keeps the test body from running, so no test makes a GL call unless the
// renderer has started.
class DdsUpload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
    }
};

// The colour is in RGBA order, as it is read back, whatever order the file stores. Every pixel of
// the top level must have it.
struct UploadCase
{
    const char* name;
    DdsSpec     spec;
    int         levels;
    uint8_t     rgba[4];
};

TEST_F(DdsUpload, EveryFormatReadsBackItsColourAndLevels)
{
    const uint8_t magenta[4] = { 255, 0, 255, 255 };
    // Stored as BGRA, so the leading 255 is blue. It must read back as { 0, 0, 255, 128 }.
    const uint8_t halfBlue[4] = { 255, 0, 0, 128 };
    // The 16-bit colours have 5 bits of red, 6 of green and 5 of blue: 0xF800 fills red, 0x07E0
    // green, 0x001F blue, and 0xFFE0 red and green, which is yellow. Full bits widen to 255. In
    // BGR5A1 the top bit is alpha and five bits of red follow, so 0xFC00 is opaque red.
    const UploadCase cases[] = {
        { "DXT1 chain", SolidDxt("DXT1", 8, 8, 4, 0xF800, 255), 4, { 255, 0, 0, 255 } },
        { "DXT3 chain", SolidDxt("DXT3", 8, 4, 4, 0x07E0, 255), 4, { 0, 255, 0, 255 } },
        { "DXT5 chain", SolidDxt("DXT5", 4, 8, 4, 0x001F, 128), 4, { 0, 0, 255, 128 } },
        { "DXT1 6x6", SolidDxt("DXT1", 6, 6, 3, 0xFFE0, 255), 3, { 255, 255, 0, 255 } },
        { "BGRA8", SolidBgra8(3, 2, 0, halfBlue), 1, { 0, 0, 255, 128 } },
        { "BGRA8 chain", SolidBgra8(4, 4, 3, magenta), 3, { 255, 0, 255, 255 } },
        // Red with alpha: without a byte swap, as DDS stores it.
        { "BGR5A1", SolidBgr5A1(3, 1, 0xFC00), 1, { 255, 0, 0, 255 } },
        { "BGR565", SolidBgr565(3, 3, 0x001F), 1, { 0, 0, 255, 255 } },
        { "Index8", SolidIndex8(3, 2, 5, magenta), 1, { 255, 0, 255, 255 } },
        { "mip count 0", SolidDxt("DXT1", 8, 8, 0, 0xF800, 255), 1, { 255, 0, 0, 255 } },
    };
    const RunTree tree;
    for (const UploadCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        tree.WriteDds("case.dds", test.spec);
        const GLuint texture = LoadDDS(tree.Dds("case.dds").c_str());
        ASSERT_NE(texture, 0u);
        GLint maxLevel = -1;
        glGetTextureParameteriv(texture, GL_TEXTURE_MAX_LEVEL, &maxLevel);
        // The parameter is the index of the last level, not a count. OpenGL starts it at 1000, so
        // a loader that left it alone would fail here, and the texture would count as incomplete
        // when sampled with mipmaps.
        EXPECT_EQ(maxLevel, test.levels - 1);
        GLint lastWidth = 0;
        glGetTextureLevelParameteriv(texture, test.levels - 1, GL_TEXTURE_WIDTH, &lastWidth);
        // Sides halve per level but stop at 1. For the 4x8 case 4 >> 3 is 0, which the maximum
        // lifts to 1.
        EXPECT_EQ(lastWidth, static_cast<GLint>(std::max(1u, test.spec.width >> (test.levels - 1))));
        const std::vector<uint8_t> pixels = ReadTexture(texture, 0);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(test.spec.width) * test.spec.height * 4);
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            // Stops at the first wrong pixel, so that one bad upload does not print a line for
            // each of them.
            ASSERT_EQ(0, std::memcmp(&pixels[i], test.rgba, 4))
                << "pixel " << i / 4 << ": " << int(pixels[i]) << " " << int(pixels[i + 1]) << " "
                << int(pixels[i + 2]) << " " << int(pixels[i + 3]);
        }
        glDeleteTextures(1, &texture);
    }
    // OpenGL keeps an error until it is asked for, so this one check covers the uploads and reads
    // of all cases.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DdsUpload, AThousandMipLevelsLoadTheFullChain)
{
    const RunTree tree;
    DdsSpec spec = SolidDxt("DXT1", 16, 16, 5, 0xF800, 255);
    spec.mipCount = 1000;
    tree.WriteDds("deep.dds", spec);
    const GLuint texture = LoadDDS(tree.Dds("deep.dds").c_str());
    ASSERT_NE(texture, 0u);
    GLint maxLevel = -1;
    glGetTextureParameteriv(texture, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // 16x16 has five levels down to 1x1, so the last index is 4 whatever the header claims.
    EXPECT_EQ(maxLevel, 4);
    glDeleteTextures(1, &texture);
}

TEST_F(DdsUpload, ConvertedFixturesShowTheirFourQuadrants)
{
    struct Quadrant
    {
        int     x;
        int     y;
        // Indexed by fixture first: entry 0 is for DXT1, opaque throughout, and entry 1 for DXT5,
        // where three quadrants have an alpha below 255. The order must match that of the fixtures
        // array.
        uint8_t rgba[2][4];
    };
    // The texture keeps the file's row order: its first rows are the top.
    const Quadrant quadrants[] = {
        { 8, 8, { { 255, 0, 0, 255 }, { 255, 0, 0, 255 } } },
        { 40, 8, { { 0, 255, 0, 255 }, { 0, 255, 0, 128 } } },
        { 8, 56, { { 0, 0, 255, 255 }, { 0, 0, 255, 64 } } },
        { 40, 56, { { 255, 255, 255, 255 }, { 255, 255, 255, 0 } } },
    };
    const RunTree tree;
    const char* const fixtures[2] = { "quadrants_dxt1.dds", "quadrants_dxt5.dds" };
    for (int which = 0; which < 2; ++which)
    {
        SCOPED_TRACE(fixtures[which]);
        WriteFile(tree.Dds(fixtures[which]), ReadFixture(fixtures[which]));
        const GLuint texture = LoadDDS(tree.Dds(fixtures[which]).c_str());
        ASSERT_NE(texture, 0u);
        const std::vector<uint8_t> pixels = ReadTexture(texture, 0);
        ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
        for (const Quadrant& quadrant : quadrants)
        {
            // Rows are 64 pixels wide and packed, so the point 40,8 starts at byte (8 * 64 + 40) *
            // 4 = 2208.
            const uint8_t* const pixel = &pixels[(static_cast<size_t>(quadrant.y) * 64 + quadrant.x) * 4];
            for (int c = 0; c < 4; ++c)
            {
                // Block compression is lossy and decoders may round differently, so each channel
                // may be off by 2.
                EXPECT_NEAR(pixel[c], quadrant.rgba[which][c], 2) << "at " << quadrant.x << "," << quadrant.y;
            }
        }
        glDeleteTextures(1, &texture);
    }
}

TEST_F(DdsUpload, ARefusedFileGivesZeroAndOneLineNamingIt)
{
    DdsSpec badMagic = SolidDxt("DXT1", 4, 4, 1, 0xF800, 255);
    badMagic.magic = 0;
    const uint8_t grey[4] = { 1, 2, 3, 4 };
    DdsSpec badPitch = SolidIndex8(4, 2, 4, grey);
    badPitch.pitch = 2;
    DdsSpec wide = SolidDxt("DXT1", 4, 4, 1, 0xF800, 255);
    // Only the header changes. The data is still that of a 4x4 image.
    wide.width = 1u << 20;
    std::vector<uint8_t> truncated = WriteDds(SolidDxt("DXT1", 8, 8, 4, 0xF800, 255));
    // Drops half of the last 8-byte block, leaving 180 of 184 bytes.
    truncated.resize(truncated.size() - 4);
    const RunTree tree;
    tree.WriteDds("magic.dds", badMagic);
    tree.WriteDds("pitch.dds", badPitch);
    tree.WriteDds("wide.dds", wide);
    WriteFile(tree.Dds("cut.dds"), truncated);
    for (const char* name : { "magic.dds", "pitch.dds", "wide.dds", "cut.dds", "missing.dds" })
    {
        SCOPED_TRACE(name);
        // A failed load must leave the caller's texture binding as it found it, so the binding is
        // compared across the call.
        GLint before = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
        // Made anew for each file and before the load, so the lines counted below come from this
        // load alone.
        const ErrorCapture errors;
        EXPECT_EQ(LoadDDS(tree.Dds(name).c_str()), 0u);
        const std::vector<std::string> lines = errors.Lines();
        ASSERT_EQ(lines.size(), 1u) << errors.Text();
        // Searching backwards from position 0 can match only at the start, so the line must begin
        // with the full path.
        EXPECT_EQ(lines[0].rfind(tree.Dds(name).string() + ": ", 0), 0u) << lines[0];
        GLint after = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &after);
        EXPECT_EQ(after, before);
    }
}

class CubeMap : public DdsUpload
{
protected:
    // The colour of face i of a cube map, read back at its centre (a whole
    // compressed block: smaller regions cannot be read).
    static std::vector<uint8_t> FaceColour(GLuint texture, int face)
    {
        std::vector<uint8_t> block(4 * 4 * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The depth offset picks the face, as the layers of a cube map are its faces. Offset 4,4
        // with size 4x4 covers exactly one block. A region off the block borders would be refused
        // for a compressed texture.
        glGetTextureSubImage(texture, 0, 4, 4, face, 4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                             static_cast<GLsizei>(block.size()), block.data());
        // The first of the 16 pixels stands for the whole face, which works because each face has
        // a single colour.
        return std::vector<uint8_t>(block.begin(), block.begin() + 4);
    }
};

TEST_F(CubeMap, EachFaceShowsItsFile)
{
    const RunTree tree;
    // The loader takes no path, so the faces must be in place before it is called.
    WriteSkyboxFaces(tree);
    const GLuint texture = LoadCubeMap();
    ASSERT_NE(texture, 0u);
    // Layer order of a cube map: +X, -X, +Y, -Y, +Z, -Z, as FACE_FILES lists them.
    const uint8_t expected[6][4] = { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 },
                                     { 255, 255, 0, 255 }, { 255, 0, 255, 255 }, { 0, 255, 255, 255 } };
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(FACE_FILES[face]);
        EXPECT_EQ(FaceColour(texture, face), std::vector<uint8_t>(expected[face], expected[face] + 4));
    }
    // Seamless filtering is a setting of the context, not of the texture, so it stays on after the
    // texture is deleted.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP_SEAMLESS));
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CubeMap, ABadFaceGivesZeroAndOneLine)
{
    const uint8_t bgra[4] = { 0, 0, 255, 255 };
    struct Case
    {
        const char* name;
        bool        remove;
        // Not used when the face is removed, so that case passes an empty spec.
        DdsSpec     face;
    };
    std::vector<uint8_t> cut = WriteDds(SolidDxt("DXT1", 8, 8, 4, 0x001F, 255));
    cut.resize(cut.size() - 1);
    // Each replacement is a well-formed file. It is refused for not being DXT, for not being
    // square, or for differing from the other faces in size or format.
    const Case cases[] = {
        { "missing face", true, DdsSpec() },
        { "not DXT", false, SolidBgra8(8, 8, 4, bgra) },
        { "not square", false, SolidDxt("DXT1", 8, 4, 4, 0x001F, 255) },
        { "another size", false, SolidDxt("DXT1", 4, 4, 3, 0x001F, 255) },
        { "another format", false, SolidDxt("DXT5", 8, 8, 4, 0x001F, 255) },
    };
    const RunTree tree;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Writes all the faces again for each case, which undoes the removal or replacement made
        // by the case before.
        WriteSkyboxFaces(tree);
        if (test.remove)
        {
            std::filesystem::remove(tree.Dds("y_neg.dds"));
        }
        else
        {
            tree.WriteDds("y_neg.dds", test.face);
        }
        const ErrorCapture errors;
        EXPECT_EQ(LoadCubeMap(), 0u);
        const std::vector<std::string> lines = errors.Lines();
        ASSERT_EQ(lines.size(), 1u) << errors.Text();
        EXPECT_NE(lines[0].find("y_neg.dds: "), std::string::npos) << lines[0];
    }
    // Puts back the good y_neg.dds, so the cut z_neg.dds is the only bad face. It comes last in
    // layer order, so this covers a failure after the other five faces.
    WriteSkyboxFaces(tree);
    WriteFile(tree.Dds("z_neg.dds"), cut);
    const ErrorCapture errors;
    EXPECT_EQ(LoadCubeMap(), 0u);
    EXPECT_NE(errors.Text().find("z_neg.dds: truncated"), std::string::npos) << errors.Text();
}

} // namespace
