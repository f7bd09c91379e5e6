#include "factory/graphics/FontGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{

// The bitmap's rows read at its pitch, which is negative when the bottom row
// is stored first, as tight coverage bytes; a black-and-white bit is full
// coverage.
void CopyCoverage(const FT_Bitmap& bitmap, GlyphImage& glyph)
{
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if ((!gray && !mono) || bitmap.buffer == nullptr || bitmap.width == 0 || bitmap.rows == 0)
    {
        return;
    }
    glyph.width = bitmap.width;
    glyph.rows = bitmap.rows;
    glyph.pixels.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
    const size_t stride = static_cast<size_t>(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
    uint8_t* out = glyph.pixels.data();
    for (uint32_t y = 0; y < bitmap.rows; ++y)
    {
        const uint32_t stored = bitmap.pitch < 0 ? bitmap.rows - 1 - y : y;
        const uint8_t* const row = bitmap.buffer + stored * stride;
        for (uint32_t x = 0; x < bitmap.width; ++x, ++out)
        {
            *out = gray ? row[x] : ((row[x / 8] & (0x80u >> (x % 8))) != 0 ? 255 : 0);
        }
    }
}

// A glyph this many times the asked height across or down is a broken
// font's: rendering it costs seconds and its bitmap would not fit an atlas.
constexpr FT_Pos kMostGlyphSpan = 8;

bool TooLarge(FT_Pos width, FT_Pos height, int pixelHeight)
{
    const FT_Pos most = kMostGlyphSpan * (pixelHeight > 0 ? pixelHeight : 1);
    return width > most || height > most;
}

} // namespace

bool RenderGlyphs(void* library, const std::vector<uint8_t>& bytes, int pixelHeight, std::vector<GlyphImage>& glyphs,
                  std::string& fault)
{
    glyphs.clear();
    FT_Face face = nullptr;
    const FT_Error opened = FT_New_Memory_Face(static_cast<FT_Library>(library), bytes.data(),
                                               static_cast<FT_Long>(bytes.size()), 0, &face);
    if (opened != 0)
    {
        fault = "not a font FreeType can open (error " + std::to_string(opened) + ")";
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));
    for (int c = 0; c < 128; ++c)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) != 0)
        {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        // The outline's box is in 1/64 pixel; it is checked before rendering.
        if (TooLarge(slot->metrics.width / 64, slot->metrics.height / 64, pixelHeight) ||
            FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
            TooLarge(static_cast<FT_Pos>(slot->bitmap.width), static_cast<FT_Pos>(slot->bitmap.rows), pixelHeight))
        {
            continue;
        }
        GlyphImage glyph;
        glyph.code = static_cast<char>(c);
        CopyCoverage(slot->bitmap, glyph);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = static_cast<uint32_t>(slot->advance.x);
        glyph.advanceY = static_cast<uint32_t>(slot->advance.y);
        glyphs.push_back(std::move(glyph));
    }
    FT_Done_Face(face);
    return true;
}
