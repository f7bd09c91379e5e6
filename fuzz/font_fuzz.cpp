// Feeds one input to the font reader as a whole font file and reads every
// pixel of every glyph it renders, the way the upload would: a glyph whose
// rows run past what FreeType gave is an out-of-bounds read the sanitizer
// reports, a glyph whose size and pixels disagree a trap.

#include "factory/graphics/FontGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    if (library == nullptr)
    {
        __builtin_trap();
    }
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<GlyphImage> glyphs;
    std::string fault;
    if (!RenderGlyphs(library, bytes, 48, glyphs, fault))
    {
        return 0;
    }
    volatile uint8_t sink = 0;
    for (const GlyphImage& glyph : glyphs)
    {
        if (glyph.pixels.size() != static_cast<size_t>(glyph.width) * glyph.rows)
        {
            __builtin_trap();
        }
        for (const uint8_t pixel : glyph.pixels)
        {
            sink = sink ^ pixel;
        }
    }
    return 0;
}
