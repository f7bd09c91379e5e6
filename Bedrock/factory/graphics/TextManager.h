#pragma once

#include "factory/graphics/components/TextComponent.h"
#include "math/Vector2.h"
#include "runtime/StoreTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Shader;

// One rendered character of a font. A character the font lacks reads as the
// all-zero glyph: it shows nothing and moves the pen by nothing.
class Glyph
{
public:
    uint32_t            textureId = 0;
    // Bitmap width and rows in pixels.
    MathLib::ZVector2   size;
    // From the pen to the bitmap's left edge, from the baseline up to its top.
    MathLib::ZVector2   bearing;
    // Pen advances in 1/64 pixel.
    uint32_t            advance = 0;
    uint32_t            advanceY = 0;
};

using GlyphTable = std::map<char, Glyph>;

// One line of a wrapped text: its characters and where its pen starts.
class TextLine
{
public:
    size_t              first = 0;
    size_t              count = 0;
    float               x = 0.0f;
};

// Fonts and their glyphs, and the drawing of text records as one textured quad
// per character.
class TextManager
{
public:
                        TextManager();
                        ~TextManager();
                        TextManager(const TextManager&) = delete;
    TextManager&        operator=(const TextManager&) = delete;

    // Every ".ttf" and ".otf" file directly in fontsFolder, in name order, at
    // 48 pixels; sets enabled. A font already loaded under a name stays.
    // Needs a current context.
    void                LoadFonts();
    // Draws d in the window's pixels; nothing before LoadFonts.
    void                RenderText(TextData d);
    void                setEnabled(const bool& value);
    bool                getEnabled() const;
    // The glyphs of the font d names: an empty name means the ".otf" one, an
    // unknown name an empty table.
    const GlyphTable&   FontFor(const TextData& d) const;
    // The text components the 2D pass draws: the map given to SetTextCompMap,
    // else the live store's "TextComponent" group, read afresh; null when
    // there is none.
    const ComponentGroup* TextComponents() const;

    // Kept by TextComponent's Init and destructor; they reach whichever
    // manager lives, so a text deleted after the renderer is gone is safe.
    static void         AddTextComponentId(int id);
    static void         RemoveTextComponentId(int id);

    uint32_t            vao = 0;
    uint32_t            vbo = 0;
    std::map<std::string, GlyphTable> fonts;
    // Set by graphics::SetTextCompMap; null reads the live store.
    const ComponentGroup* textComponents = nullptr;
    std::vector<int>    textComponentIds;
    bool                enabled = false;
    std::string         fontsFolder = "assets/Fonts/";

    // Distance between wrapped lines in pixels, from the loaded glyphs.
    static uint32_t     lineHeight;

private:
    uint32_t            LoadFont(void* library, const std::string& path, const std::string& name);
    void                DrawGlyph(const Shader& program, const Glyph& g, float xpos, float ypos, float scale) const;
    // Draws characters [first, first + count) from (x, y); with truncate the
    // pen x is cut to whole pixels after each glyph.
    void                DrawLine(const Shader& program, const std::string& text, const GlyphTable& glyphs,
                                 size_t first, size_t count, float x, float y, float scale, bool truncate) const;
};

// The character's pen advance in whole pixels; 0 for one the table lacks.
uint32_t            GlyphWidth(const GlyphTable& glyphs, char c);
// Where a one-line text starts: px, or px less half its width when centred.
float               LineStart(const std::string& text, const GlyphTable& glyphs, float px, float scale, bool centered);
// The lines of text wrapped at wrapWidth unscaled pixels. A line breaks after
// the last whitespace before the character that overflows; with none since the
// line's start it breaks before that character, keeping one at least.
std::vector<TextLine> BreakLines(const std::string& text, const GlyphTable& glyphs, float wrapWidth, float px,
                                 float scale, bool centered);
// Each channel of a text colour held to 0 to 255.
void                ClampTextColor(MathLib::ZVector4& color);
