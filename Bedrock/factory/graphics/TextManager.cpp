/*
 * Turns the fonts in a folder into one GL texture per glyph, then draws strings as blended quads
 * in window pixels. LoadFonts has to run first, with a current context: it fills the glyph tables,
 * the line height and the one vertex buffer that drawing rewrites for each glyph. RenderText turns
 * a record's position into pixels, picks a glyph table and hands DrawLine either the whole string
 * or the ranges BreakLines found. The layout functions at the end make no GL calls and take one
 * char as one glyph.
 */
#include "factory/graphics/TextManager.h"

#include "factory/graphics/FolderListing.h"
#include "factory/graphics/FontGlyphs.h"
#include "factory/graphics/Graphics.h"
#include "platform/SafeFiles.h"
#include "runtime/FactoryInterface.h"

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

// Shared by all managers. LoadFonts raises it but does not lower it, and while it is 0 the lines
// of a wrapped text share one y.
uint32_t TextManager::lineHeight = 0;

namespace
{

constexpr int         cPixelHeight = 48;
// Six vertices of four floats: 6 * 4 * 4 = 96 bytes, the size of the array DrawGlyph uploads. The
// two must change together, as glBufferSubData may not write past the buffer's end.
constexpr size_t      cQuadBytes = 6 * 4 * sizeof(float);
const char* const     cEmptyNameFont = "Vanlose_SimpleType.otf";

// The manager TextComponent's Init and destructor reach, while one lives.
TextManager*          liveManager = nullptr;

bool IsSpace(char c)
{
    // A line feed counts as whitespace like the others: it is a place to break, not a forced
    // break.
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\n' || c == '\r';
}

} // namespace

TextManager::TextManager()
{
    liveManager = this;
}

TextManager::~TextManager()
{
    // A manager built later may have taken the pointer over; clearing it then would cut that one
    // off from its text components.
    if (liveManager == this)
    {
        liveManager = nullptr;
    }
}

void TextManager::AddTextComponentId(int id)
{
    // An id is listed once however often it is added, and without a live manager the call does
    // nothing.
    if (liveManager != nullptr && std::find(liveManager->textComponentIds.begin(), liveManager->textComponentIds.end(),
                                            id) == liveManager->textComponentIds.end())
    {
        liveManager->textComponentIds.push_back(id);
    }
}

void TextManager::RemoveTextComponentId(int id)
{
    if (liveManager == nullptr)
    {
        return;
    }
    std::vector<int>& ids = liveManager->textComponentIds;
    const std::vector<int>::iterator found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end())
    {
        ids.erase(found);
    }
}

void TextManager::LoadFonts()
{
    // Set even when FreeType does not start or the folder is missing.
    enabled = true;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        library = nullptr;
    }
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    uint32_t tallest = 0;
    // A missing folder is reported through the error code, not thrown, so the vertex buffer below
    // is still made.
    if (library != nullptr && fs::is_directory(fontsFolder, error) && ListFolder(fontsFolder, entries))
    {
        // LoadFont changes the unpack alignment for its uploads. The value found here is put back
        // after the last font, so other texture uploads keep theirs.
        GLint unpack = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        for (const fs::directory_entry& entry : entries)
        {
            const std::string extension = entry.path().extension().string();
            // The match is exact, so "A.TTF" is passed over. The file name with its extension
            // becomes the key in fonts.
            if (extension == ".ttf" || extension == ".otf")
            {
                tallest = std::max(tallest, LoadFont(library, entry.path().string(), entry.path().filename().string()));
            }
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    }
    // tallest is a product of two pixel counts. A glyph with top 36 and 40 rows gives 1440, and
    // 1440 / 64 is 22 in whole numbers.
    lineHeight = std::max(lineHeight, tallest / 64);
    if (library != nullptr)
    {
        FT_Done_FreeType(library);
    }
    // A repeated call may add fonts, but it keeps the vertex array and buffer made the first time.
    if (vao != 0)
    {
        return;
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, cQuadBytes, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    // One attribute carries the position in its first two floats and the texture coordinate in the
    // last two. The vertex array records the buffer bound at this call, so vbo must be bound
    // before it and may be unbound afterwards.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

// A file FreeType cannot open is skipped with one line, a glyph it cannot
// render silently. Returns the greatest bitmap top times rows among the
// glyphs.
uint32_t TextManager::LoadFont(void* library, const std::string& path, const std::string& name)
{
    uint32_t tallest = 0;
    // Read here, not by FreeType, so a pipe or device in a font's place is
    // refused instead of blocking the start.
    std::vector<uint8_t> bytes;
    std::string fault = ReadRegularFile(path, bytes);
    std::vector<GlyphImage> images;
    if (!fault.empty() || !RenderGlyphs(library, bytes, cPixelHeight, images, fault))
    {
        std::cerr << path << ": " << fault << '\n';
        return tallest;
    }
    // Rows are read back to back. With the default of 4, a glyph 5 pixels wide would be read as
    // rows of 8 bytes and come out sheared.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GlyphTable glyphs;
    for (const GlyphImage& image : images)
    {
        Glyph glyph;
        glGenTextures(1, &glyph.textureId);
        glBindTexture(GL_TEXTURE_2D, glyph.textureId);
        // One byte per pixel goes into the red channel. An image without pixels passes null, which
        // sets the texture's size and uploads nothing.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.rows), 0,
                     GL_RED, GL_UNSIGNED_BYTE, image.pixels.empty() ? nullptr : image.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        // No mipmaps are made, so the filter must be one that needs none; the default would leave
        // the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glyph.size = MathLib::ZVector2(static_cast<float>(image.width), static_cast<float>(image.rows));
        glyph.bearing = MathLib::ZVector2(static_cast<float>(image.left), static_cast<float>(image.top));
        glyph.advance = image.advance;
        glyph.advanceY = image.advanceY;
        glyphs[image.code] = glyph;
        // A glyph that lies wholly below the baseline has a negative top, so its product cannot
        // raise the maximum.
        const float extent = glyph.bearing.y * glyph.size.y;
        if (extent > static_cast<float>(tallest))
        {
            tallest = static_cast<uint32_t>(extent);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    fonts.emplace(name, std::move(glyphs));
    return tallest;
}

void TextManager::setEnabled(const bool& value)
{
    enabled = value;
}

bool TextManager::getEnabled() const
{
    return enabled;
}

const GlyphTable& TextManager::FontFor(const TextData& d) const
{
    // Static, so the reference returned for an unknown font outlives the call.
    static const GlyphTable none;
    const std::map<std::string, GlyphTable>::const_iterator font = fonts.find(d.font.empty() ? cEmptyNameFont : d.font);
    return font != fonts.end() ? font->second : none;
}

const ComponentGroup* TextManager::TextComponents() const
{
    if (textComponents != nullptr)
    {
        return textComponents;
    }
    ComponentMap& store = GetFactory()->GetComponentMap();
    const ComponentMap::const_iterator group = store.find("TextComponent");
    return group != store.end() ? &group->second : nullptr;
}

void TextManager::RenderText(TextData d)
{
    graphics& renderer = graphics::GetInstance();
    const std::map<std::string, Shader>::const_iterator program = renderer.programs.find("text");
    // Looked up with find, so a missing program ends the call without adding an empty entry to the
    // map.
    if (vao == 0 || program == renderer.programs.end())
    {
        return;
    }
    const float W = static_cast<float>(renderer.width);
    const float H = static_cast<float>(renderer.height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Positions run from -1 to 1 across the window: with W = 1920, x = 0 gives 960 and x = -0.5
    // gives 480.
    const float px = (d.x + 1.0f) * 0.5f * W;
    const float py = (d.y + 1.0f) * 0.5f * H;
    const Shader& text = program->second;
    text.Use();
    const MathLib::ZMatrix4 projection(2.0f / W, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f / H, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f,
                                       0.0f, 0.0f, 0.0f, 1.0f);
    text.SetMat4("projection", projection);
    text.SetVec4("textColor", d.color.x / 255.0f, d.color.y / 255.0f, d.color.z / 255.0f, d.color.w / 255.0f);
    const GlyphTable& glyphs = FontFor(d);
    // A negative wrap width asks for a single line, whose pen keeps its fractions. Wrapped lines
    // are cut to whole pixels.
    if (d.x_wrap < 0.0f)
    {
        const float x = LineStart(d.text, glyphs, px, d.scale, d.centered);
        DrawLine(text, d.text, glyphs, 0, d.text.size(), x, py, d.scale, false);
    }
    else
    {
        const std::vector<TextLine> lines = BreakLines(d.text, glyphs, d.x_wrap, px, d.scale, d.centered);
        const float step = static_cast<float>(lineHeight);
        // BreakLines returns at least one line, even for an empty text, so size() - 1 cannot wrap
        // round. At scale 1 the last line lands on py: three lines with a height of 20 sit at py +
        // 40, py + 20 and py.
        const float first = py + static_cast<float>(lines.size() - 1) * step * d.scale;
        for (size_t j = 0; j < lines.size(); ++j)
        {
            // Later lines step by the unscaled height, as stored layouts expect.
            const float y = first - static_cast<float>(j) * step;
            DrawLine(text, d.text, glyphs, lines[j].first, lines[j].count, std::trunc(lines[j].x), std::trunc(y),
                     d.scale, true);
        }
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}

void TextManager::DrawLine(const Shader& program, const std::string& text, const GlyphTable& glyphs, size_t first,
                           size_t count, float x, float y, float scale, bool truncate) const
{
    static const Glyph missing;
    for (size_t i = first; i < first + count; ++i)
    {
        const GlyphTable::const_iterator found = glyphs.find(text[i]);
        const Glyph& g = found != glyphs.end() ? found->second : missing;
        // The pen stands on the baseline and the quad's lower edge may reach below it: 40 rows
        // with a top of 30 end 10 pixels under the line at scale 1.
        DrawGlyph(program, g, x + g.bearing.x * scale, y - (g.size.y - g.bearing.y) * scale, scale);
        // The shift drops the fraction before scaling: 1500 >> 6 is 23, so at scale 0.5 a pen at
        // 100 moves to 111.5, or to 111 with truncate.
        x += static_cast<float>(g.advance >> 6) * scale;
        if (truncate)
        {
            x = std::trunc(x);
        }
    }
}

void TextManager::DrawGlyph(const Shader& program, const Glyph& g, float xpos, float ypos, float scale) const
{
    const float w = g.size.x * scale;
    const float h = g.size.y * scale;
    if (w <= 0.0f || h <= 0.0f)
    {
        // A blank (a space, a character the font lacks) covers nothing.
        return;
    }
    // Two triangles that share a diagonal. The upper edge takes v = 0, so the first row uploaded
    // is drawn at the top.
    const float vertices[6][4] = {
        { xpos, ypos + h, 0.0f, 0.0f },     { xpos, ypos, 0.0f, 1.0f }, { xpos + w, ypos, 1.0f, 1.0f },
        { xpos, ypos + h, 0.0f, 0.0f },     { xpos + w, ypos, 1.0f, 1.0f }, { xpos + w, ypos + h, 1.0f, 0.0f },
    };
    program.SetTexture("text", g.textureId);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // All glyphs use this one buffer, so each must be drawn before the next one's vertices replace
    // it.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Back to 0 after each glyph, so the count does not grow with the length of the text.
    Shader::nextTextureUnit = 0;
}

uint32_t GlyphWidth(const GlyphTable& glyphs, char c)
{
    const GlyphTable::const_iterator found = glyphs.find(c);
    return found != glyphs.end() ? found->second.advance >> 6 : 0;
}

float LineStart(const std::string& text, const GlyphTable& glyphs, float px, float scale, bool centered)
{
    if (!centered)
    {
        return px;
    }
    // The sum is halved in whole pixels before scaling: a width of 31 at scale 2 moves the start
    // left by 15 * 2 = 30.
    uint32_t total = 0;
    for (const char c : text)
    {
        total += GlyphWidth(glyphs, c);
    }
    return px - static_cast<float>(total / 2) * scale;
}

// With characters 10 wide and a wrap width of 35, "aa bb" overflows at the first b, where m is 40.
// The space at 2 is the break, so the first line is characters 0 and 1, centred by the full 40,
// and the second starts at 3 with width 20. "abcd" at width 25 has no space and is cut into "ab"
// and "cd".
std::vector<TextLine> BreakLines(const std::string& text, const GlyphTable& glyphs, float wrapWidth, float px,
                                 float scale, bool centered)
{
    // Half the width is taken in floating point here: 31 gives 15.5, where LineStart uses 15.
    const auto startX = [&](uint32_t width) { return centered ? px - static_cast<float>(width) * 0.5f * scale : px; };
    const size_t n = text.size();
    std::vector<TextLine> lines;
    // r is the line's first character, p the one being measured, and m the unscaled width from r
    // up to p.
    size_t r = 0;
    size_t p = 0;
    uint32_t m = 0;
    while (p < n)
    {
        const uint32_t width = GlyphWidth(glyphs, text[p]);
        m += width;
        if (static_cast<float>(m) <= wrapWidth)
        {
            ++p;
            continue;
        }
        // p + 1 stands for no whitespace found. The loop tests k before lowering it, so the
        // unsigned index visits p down to r and ends correctly even when r is 0.
        size_t b = p + 1;
        for (size_t k = p + 1; k-- > r;)
        {
            if (IsSpace(text[k]))
            {
                b = k;
                break;
            }
        }
        size_t next = 0;
        if (b <= p)
        {
            // After the last whitespace, trailing whitespace left out.
            size_t count = 0;
            // If nothing but whitespace precedes the break, count stays 0 and the line is blank.
            for (size_t k = b + 1; k-- > r;)
            {
                if (!IsSpace(text[k]))
                {
                    count = k + 1 - r;
                    break;
                }
            }
            lines.push_back(TextLine{ r, count, startX(m) });
            next = b + 1;
        }
        else
        {
            // One word since the line's start: cut before the overflowing
            // character, or after it when it is the line's first.
            const size_t end = p > r ? p : p + 1;
            lines.push_back(TextLine{ r, end - r, startX(p > r ? m - width : m) });
            next = end;
        }
        // Whitespace after a break belongs to neither line. When it runs to the end of the text,
        // no empty line follows.
        while (next < n && IsSpace(text[next]))
        {
            ++next;
        }
        if (next >= n)
        {
            return lines;
        }
        r = next;
        p = r;
        m = 0;
    }
    // What is left fits the width. An empty text comes straight here and gives one line without
    // characters.
    lines.push_back(TextLine{ r, n - r, startX(m) });
    return lines;
}

// Changes the colour in place. A NaN channel passes through, since std::clamp finds it neither
// below nor above the limits.
void ClampTextColor(MathLib::ZVector4& color)
{
    color.x = std::clamp(color.x, 0.0f, 255.0f);
    color.y = std::clamp(color.y, 0.0f, 255.0f);
    color.z = std::clamp(color.z, 0.0f, 255.0f);
    color.w = std::clamp(color.w, 0.0f, 255.0f);
}
