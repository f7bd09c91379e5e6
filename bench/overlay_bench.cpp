// The 2D overlay at 640 by 360: 500 UI sprites over 20 textures and 50 texts
// of 20 characters. graphics::Render2D (tweens, the sort, texture and frame
// look-ups, uniforms found by name, one glyph draw at a time) against a bare
// loop that draws the same quads and glyphs with the same programs, its
// uniform locations, textures, matrices and glyph quads worked out once.
// Both sides end with glFinish, so the driver's work is counted.

#include "Compare.h"
#include "GLBench.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TextComponent.h"
#include "platform/SystemWindow.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <GL/glew.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The grid in MakeFixture is built for exactly this count: 25 columns and 20 rows, divided by 24
// and 19. Sprite 499 is column 24, row 19, so it lands on (0.9, 0.9); more sprites would climb
// past that edge.
constexpr int cSprites = 500;
constexpr int cTextures = 20;
constexpr int cTexts = 50;
const char* const cFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An empty error means the set-up went through; otherwise both cases stop before they touch the
// lists. The component pointers come from the factory, and the fixture never deletes them.
struct Fixture
{
    std::string                    error;
    std::vector<SpriteComponent*>  sprites;
    std::vector<TextComponent*>    texts;
};

// A run tree of its own: the repository's shaders, the font under the
// default name, no textures or models.
bool MakeRunTree(std::string& error)
{
    // The process id keeps two runs at the same time out of each other's tree, and the removal
    // clears one left behind under a reused id.
    const fs::path root = fs::temp_directory_path() / ("orrelune_overlay_bench_" + std::to_string(getpid()));
    std::error_code failed;
    fs::remove_all(root, failed);
    fs::create_directories(root / "Sandtable" / "assets" / "Fonts");
    // A link, so the shaders are read in place; removing the tree later deletes the link and not
    // the directory it points to.
    fs::create_directory_symlink(fs::path(ORRELUNE_SOURCE_DIR) / "shaders", root / "shaders");
    fs::copy_file(cFont, root / "Sandtable" / "assets" / "Fonts" / "Vanlose_SimpleType.ttf", failed);
    // copy_file clears the code when it succeeds, so a failure seen here is the font's and not one
    // left from remove_all.
    if (failed)
    {
        error = std::string("cannot copy ") + cFont + ": " + failed.message();
        return false;
    }
    // From here the fonts are at assets/Fonts and the shaders at ../shaders, so this has to happen
    // before the renderer is set up.
    fs::current_path(root / "Sandtable");
    // Removed when the program ends.
    static const struct Remover
    {
        // A copy of the path, because the static object outlives the local one it was built from.
        fs::path root;
        ~Remover()
        {
            // With an error code remove_all reports failure without throwing a filesystem error,
            // which must not leave a destructor at program exit.
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    } remover{ root };
    return true;
}

// A 16 by 16 texture of one colour, filed under name as the DDS walk would.
void AddTexture(graphics& renderer, int index)
{
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        // Alpha is always 255; the other channels step by 91 and wrap at 256. Index 2 gives 74,
        // 165 and 256 % 256 = 0.
        pixels[i] = static_cast<uint8_t>((i % 4 == 3) ? 255 : (index * 37 + static_cast<int>(i % 4) * 91) % 256);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter wants mipmaps. Only level 0 is uploaded, so without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    renderer.textureIds[index] = texture;
    // The stem must match the textureName that MakeFixture gives its sprites, which carries no
    // extension.
    renderer.textureNames[index] = "sprite" + std::to_string(index) + ".dds";
}

// The order matters: the run tree sets the working directory, video comes before the window, the
// window before the renderer, and the textures are filed before the sprites that name them. Each
// failure returns early with error filled.
Fixture MakeFixture()
{
    Fixture fixture;
    if (!MakeRunTree(fixture.error))
    {
        return fixture;
    }
    if (!platform::StartVideo())
    {
        fixture.error = "no display";
        return fixture;
    }
    const HWND window = platform::CreateWindow("overlay bench", 640, 360, platform::DefWindowProc);
    graphics& renderer = graphics::GetInstance();
    // Targets the pass never touches are kept small.
    renderWidth = 64;
    renderHeight = 36;
    renderer.shadowWidth = 16;
    renderer.shadowHeight = 16;
    // The tests run left to right, so SetUp never gets a null window and the fonts are looked at
    // only after it succeeded. A font is required because every text is laid out from its glyphs.
    if (window == nullptr || !renderer.SetUp(window, nullptr) || renderer.textManager.fonts.empty())
    {
        fixture.error = "no renderer with a font";
        return fixture;
    }
    for (int i = 0; i < cTextures; ++i)
    {
        AddTexture(renderer, i);
    }
    Interface::Factory& factory = *Interface::Factory::GetInstance();
    factory.RegisterCoreComponents();
    for (int i = 0; i < cSprites; ++i)
    {
        GameObject* const object = factory.CreateGameObject("Sprite" + std::to_string(i), false);
        Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
        // Column i % 25 and row i / 25 (whole division) spread over -0.9 to 0.9. Sprite 30 is
        // column 5, row 1, so x is -0.525 and y about -0.805.
        transform->m_position = ZVector3(-0.9f + 1.8f * static_cast<float>(i % 25) / 24.0f,
                                         -0.9f + 1.8f * static_cast<float>(i / 25) / 19.0f, 0.0f);
        transform->m_scale = ZVector3(0.12f, 0.12f, 1.0f);
        SpriteComponent* const sprite =
            dynamic_cast<SpriteComponent*>(factory.AddComponent(object, "SpriteComponent", false));
        sprite->textureName = "sprite" + std::to_string(i % cTextures);
        // Seven orders over 20 textures keep the list unsorted and mix the textures: order 0 holds
        // sprites 0, 7, 14 and 21, with textures 0, 7, 14 and 1.
        sprite->sortOrder = i % 7;
        // Called once the texture name and the sort order are in place.
        sprite->Init();
        fixture.sprites.push_back(sprite);
    }
    for (int i = 0; i < cTexts; ++i)
    {
        GameObject* const object = factory.CreateGameObject("Text" + std::to_string(i), false);
        factory.AddComponent(object, "Transform", false);
        TextComponent* const text = dynamic_cast<TextComponent*>(factory.AddComponent(object, "TextComponent", false));
        text->m_data.text = "Score 0123456789 ABC";
        // Two columns, at -0.95 and -0.05, with 25 rows each; text 49 sits in row 24 at y = 0.874.
        text->m_data.x = -0.95f + 0.9f * static_cast<float>(i % 2);
        text->m_data.y = -0.95f + 1.9f * static_cast<float>(i / 2) / 25.0f;
        text->m_data.scale = 0.25f;
        fixture.texts.push_back(text);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 640, 360);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Waits for the set-up's own GL work, so that none of it is counted in the first timed pass.
    glFinish();
    return fixture;
}

// Built on the first call and shared by both cases. A failed set-up is kept as well, so it is
// reported again and not retried.
const Fixture& GetFixture()
{
    static const Fixture fixture = MakeFixture();
    return fixture;
}

bool Ready(benchmark::State& state)
{
    return bench::FixtureReady(state, GetFixture().error);
}

// Ready builds the fixture before the timed loop starts. The step handed to Render2D is a fixed
// 1/60, so the work doesn't depend on how fast the machine runs.
void Pass(benchmark::State& state)
{
    if (!Ready(state))
    {
        return;
    }
    graphics& renderer = graphics::GetInstance();
    for (auto _ : state)
    {
        renderer.Render2D(GetFixture().sprites, 1.0f / 60.0f, ZMatrix4::cIdentity, ZMatrix4::cIdentity);
        glFinish();
    }
}

// What the bare loop needs of one sprite.
struct BareSprite
{
    ZMatrix4  model;
    ZVector4  color;
    GLuint    texture = 0;
};

// One glyph's quad, in draw order.
struct BareGlyph
{
    // Six corners of x, y, u, v: two triangles, 96 bytes, laid out as they are uploaded.
    float     vertices[6][4];
    GLuint    texture = 0;
};

// Everything above the timed loop is worked out once and not counted. The programs, textures, mesh
// and glyph buffer are the renderer's own, so this side only borrows them.
void Bare(benchmark::State& state)
{
    if (!Ready(state))
    {
        return;
    }
    graphics& renderer = graphics::GetInstance();
    const GLuint texture = renderer.programs["texture"].ID;
    // A name the linked program doesn't use gives -1, and GL ignores a uniform set at -1.
    const GLint uVP = glGetUniformLocation(texture, "uVP");
    const GLint vMat = glGetUniformLocation(texture, "vMat");
    const GLint model = glGetUniformLocation(texture, "model");
    const GLint uvMat = glGetUniformLocation(texture, "uvMat");
    const GLint aspRatio = glGetUniformLocation(texture, "aspRatio");
    const GLint flatColor = glGetUniformLocation(texture, "flatColor");
    const GLint hasMask = glGetUniformLocation(texture, "HasMask");
    const GLint sampler = glGetUniformLocation(texture, "myTextureSampler");
    const GLuint text = renderer.programs["text"].ID;
    const GLint projection = glGetUniformLocation(text, "projection");
    const GLint textColor = glGetUniformLocation(text, "textColor");
    const GLint glyphSampler = glGetUniformLocation(text, "text");

    std::vector<BareSprite> sprites;
    for (const SpriteComponent* const sprite : GetFixture().sprites)
    {
        BareSprite bare;
        // The matrix is taken once here; a transform moved later would not show in this loop.
        bare.model = sprite->owner->GetComponent<Transform>()->ApplyTRS();
        bare.color = sprite->color;
        bare.texture = renderer.textureIds[sprite->TextureIndex(nullptr)];
        sprites.push_back(bare);
    }
    std::vector<BareGlyph> glyphs;
    const float W = static_cast<float>(renderer.width);
    const float H = static_cast<float>(renderer.height);
    for (const TextComponent* const component : GetFixture().texts)
    {
        const TextData& d = component->m_data;
        const GlyphTable& table = renderer.textManager.FontFor(d);
        // Maps -1..1 to pixels: at a width of 640, x = -0.95 becomes 16 and -0.05 becomes 304.
        float x = (d.x + 1.0f) * 0.5f * W;
        const float y = (d.y + 1.0f) * 0.5f * H;
        for (const char c : d.text)
        {
            const Glyph& g = table.at(c);
            const float xpos = x + g.bearing.x * d.scale;
            // The bottom edge: the part of the glyph below the baseline is its height less its
            // bearing. A height of 20 and a bearing of 15 at scale 0.25 reach 1.25 pixels below y.
            const float ypos = y - (g.size.y - g.bearing.y) * d.scale;
            const float w = g.size.x * d.scale;
            const float h = g.size.y * d.scale;
            // The advance is in 64ths of a pixel, so 1280 at scale 0.25 moves the pen by 5. It
            // moves before the test below, so a glyph without area still leaves its gap.
            x += static_cast<float>(g.advance >> 6) * d.scale;
            if (w <= 0.0f || h <= 0.0f)
            {
                continue;
            }
            // Top left, bottom left, bottom right, then top left, bottom right, top right. The v
            // coordinate is 0 at the top edge.
            const BareGlyph quad = { { { xpos, ypos + h, 0, 0 },
                                       { xpos, ypos, 0, 1 },
                                       { xpos + w, ypos, 1, 1 },
                                       { xpos, ypos + h, 0, 0 },
                                       { xpos + w, ypos, 1, 1 },
                                       { xpos + w, ypos + h, 1, 0 } },
                                     g.textureId };
            glyphs.push_back(quad);
        }
    }
    const ZMatrix4 screen(ZVector4(1, 0, 0, 0), ZVector4(0, 1, 0, 0), ZVector4(0, 0, -1, 0), ZVector4(0, 0, 0, 1));
    const ZMatrix4 cell(ZVector4(1, 0, 0, 0), ZVector4(0, 1, 0, 0), ZVector4(0, 0, 0, 0), ZVector4(0, 0, 0, 0));
    const ZMatrix4 pixels(2.0f / W, 0, 0, 0, 0, 2.0f / H, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
    const PrimitiveMesh& plane = renderer.primitiveMeshes[2].front();
    const TextManager& manager = renderer.textManager;

    for (auto _ : state)
    {
        // Set inside the loop because the end of each pass undoes it, so every iteration pays for
        // the same state changes.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glUseProgram(texture);
        glUniformMatrix4fv(uVP, 1, GL_FALSE, screen.ToFloats());
        glUniformMatrix4fv(vMat, 1, GL_FALSE, ZMatrix4::cIdentity.ToFloats());
        glUniformMatrix4fv(uvMat, 1, GL_FALSE, cell.ToFloats());
        glUniform1f(aspRatio, H / W);
        glUniform1i(hasMask, 0);
        glUniform1i(sampler, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(plane.vao);
        for (const BareSprite& sprite : sprites)
        {
            glUniformMatrix4fv(model, 1, GL_FALSE, sprite.model.ToFloats());
            glUniform4f(flatColor, sprite.color.x, sprite.color.y, sprite.color.z, sprite.color.w);
            glBindTexture(GL_TEXTURE_2D, sprite.texture);
            // The null pointer is offset 0 into the index buffer that the vertex array holds.
            glDrawElements(GL_TRIANGLES, plane.indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glUseProgram(text);
        glUniformMatrix4fv(projection, 1, GL_FALSE, pixels.ToFloats());
        glUniform4f(textColor, 1.0f, 1.0f, 1.0f, 1.0f);
        glUniform1i(glyphSampler, 0);
        glBindVertexArray(manager.vao);
        // The vertex array doesn't carry this binding, and glBufferSubData writes to whatever is
        // bound here.
        glBindBuffer(GL_ARRAY_BUFFER, manager.vbo);
        for (const BareGlyph& glyph : glyphs)
        {
            glBindTexture(GL_TEXTURE_2D, glyph.texture);
            // Each glyph overwrites the same 96 bytes, so its draw must come before the next
            // upload; GL keeps the earlier draws correct.
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(glyph.vertices), glyph.vertices);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindVertexArray(0);
        // Depth writes go back on, since a later depth clear obeys this mask too.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glFinish();
    }
}

} // namespace

// Wall time, because a driver may work on threads that the benchmark thread's CPU time leaves out.
BENCHMARK(Pass)->Name("Overlay500Sprites50Texts/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(Bare)->Name("Overlay500Sprites50Texts/theirs")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true);

ORRELUNE_BENCH_MAIN()
