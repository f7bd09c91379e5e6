// The glyphs of a font file as FreeType renders them, with no OpenGL context.
#include "factory/graphics/FontGlyphs.h"
#include "platform/SafeFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// Every test opens and closes a FreeType library of its own, so no state of one test's fonts
// reaches another.
class FontGlyphs : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library), 0); }
    void TearDown() override { FT_Done_FreeType(library); }

    FT_Library library = nullptr;
};

// The pointer leads into the caller's vector and is good only until that vector changes. It is
// null when the font gave no glyph for the code.
const GlyphImage* Find(const std::vector<GlyphImage>& glyphs, char code)
{
    for (const GlyphImage& glyph : glyphs)
    {
        if (glyph.code == code)
        {
            return &glyph;
        }
    }
    return nullptr;
}

TEST_F(FontGlyphs, TheCommittedFontRendersTightCoverageRows)
{
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadRegularFile(ORRELUNE_SOURCE_DIR "/assets/Fonts/Vanlose_SimpleType.ttf", bytes), "");
    std::vector<GlyphImage> glyphs;
    std::string fault;
    ASSERT_TRUE(RenderGlyphs(library, bytes, 48, glyphs, fault)) << fault;
    const GlyphImage* const a = Find(glyphs, 'A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->width, 20u);
    EXPECT_GT(a->rows, 30u);
    // One byte of coverage for each pixel, with no padding at the row ends.
    ASSERT_EQ(a->pixels.size(), static_cast<size_t>(a->width) * a->rows);
    EXPECT_EQ(*std::max_element(a->pixels.begin(), a->pixels.end()), 255);
    EXPECT_GT(a->top, 30);
    // The advance is in 64ths of a pixel, so the width is scaled by 64 before comparing: a glyph
    // 24 pixels wide must advance by more than 768, which is 12 pixels.
    EXPECT_GT(a->advance, a->width * 64 / 2);
    // A space has no pixels, only its advance.
    const GlyphImage* const space = Find(glyphs, ' ');
    ASSERT_NE(space, nullptr);
    EXPECT_TRUE(space->pixels.empty());
    EXPECT_GT(space->advance, 0u);
}

TEST_F(FontGlyphs, BytesThatAreNoFontAreRefusedWithTheReason)
{
    for (const std::vector<uint8_t>& bytes : { std::vector<uint8_t>(), std::vector<uint8_t>{ 'n', 'o', 't', ' ', 'a' },
                                               std::vector<uint8_t>(4096, 0) })
    {
        SCOPED_TRACE(bytes.size());
        // The list starts with one glyph, so finding it empty afterwards proves that a refused
        // font clears what the caller passed in.
        std::vector<GlyphImage> glyphs(1);
        std::string fault;
        EXPECT_FALSE(RenderGlyphs(library, bytes, 48, glyphs, fault));
        EXPECT_NE(fault.find("not a font FreeType can open"), std::string::npos) << fault;
        EXPECT_TRUE(glyphs.empty());
    }
}

// A font whose outline points are scaled past any sane size: rendering its
// glyphs took seconds and gave bitmaps no atlas could hold. They are left out.
TEST_F(FontGlyphs, GlyphsFarLargerThanTheAskedHeightAreLeftOut)
{
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadRegularFile(ORRELUNE_SOURCE_DIR "/Bedrock/factory/graphics/tests/data/huge_glyph.ttf", bytes), "");
    std::vector<GlyphImage> glyphs;
    std::string fault;
    // Oversized glyphs do not make the whole font fail: the call still succeeds.
    ASSERT_TRUE(RenderGlyphs(library, bytes, 48, glyphs, fault)) << fault;
    for (const GlyphImage& glyph : glyphs)
    {
        SCOPED_TRACE(static_cast<int>(glyph.code));
        // The limit is eight times the asked height, here 384 pixels each way.
        EXPECT_LE(glyph.width, 8u * 48u);
        EXPECT_LE(glyph.rows, 8u * 48u);
    }
}

} // namespace
