#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One character of a font as FreeType renders it, with no graphics card
// involved: tight rows of 8-bit coverage, top row first, and the metrics the
// text layout needs.
class GlyphImage
{
public:
    char                 code = 0;
    uint32_t             width = 0;
    uint32_t             rows = 0;
    std::vector<uint8_t> pixels;
    // From the pen to the bitmap's left edge, from the baseline up to its top.
    int32_t              left = 0;
    int32_t              top = 0;
    // Pen advances in 1/64 pixel.
    uint32_t             advance = 0;
    uint32_t             advanceY = 0;
};

// Characters 0 to 127 of the font file held in bytes, at pixelHeight. A
// character the font cannot render, or renders more than eight times
// pixelHeight across or down, is left out; one rendered in a pixel mode
// other than coverage or black and white keeps its metrics with no pixels.
// False, with the reason, when FreeType cannot open the font. library is an
// FT_Library.
bool RenderGlyphs(void* library, const std::vector<uint8_t>& bytes, int pixelHeight, std::vector<GlyphImage>& glyphs,
                  std::string& fault);
