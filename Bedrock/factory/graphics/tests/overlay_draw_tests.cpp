// The 2D pass drawing into a 160 by 90 window: sprites, atlases, folder
// frames, masks and depth, and text through the fonts of a folder of its own.
#include "GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TextComponent.h"
#include "platform/SafeFiles.h"
#include "platform/SystemWindow.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "tests/FactoryReset.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using MathLib::ZMatrix4;
using MathLib::ZVector3;

namespace
{

// The pixel positions in the tests are worked out from this size: the centre is (80, 45), and one
// unit of clip space is 80 pixels across and 45 up.
constexpr int cWidth = 160;
constexpr int cHeight = 90;
const char* const cDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// These are the bytes of the DDS files, in blue, green, red, alpha order. The frame is read back
// as RGBA, so cRed appears there as 255, 0, 0.
const uint8_t cRed[4] = { 0, 0, 255, 255 };
const uint8_t cGreen[4] = { 0, 255, 0, 255 };
const uint8_t cBlue[4] = { 255, 0, 0, 255 };
const uint8_t cWhite[4] = { 255, 255, 255, 255 };

// A 8 by 4 picture: its left half one colour, its right half another.
DdsSpec TwoCells(const uint8_t left[4], const uint8_t right[4])
{
    DdsSpec spec = SolidBgra8(8, 4, 0, left);
    // 32 pixels in rows of 8, where the remainder is the column. Pixel 13 is column 5, so its
    // bytes 52 to 55 take the right colour; pixel 9 is column 1 and keeps the left one.
    for (size_t pixel = 0; pixel < 32; ++pixel)
    {
        if (pixel % 8 >= 4)
        {
            std::copy(right, right + 4, spec.data.begin() + static_cast<long>(pixel * 4));
        }
    }
    return spec;
}

// The fixture swaps the renderer's texture, frame and font tables for its own and puts the old
// ones back afterwards, because the renderer is shared with other tests. Helpers build the
// objects, Draw runs the 2D pass and returns the pixels, and At and BrightIn look into them.
class OverlayDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
        // An empty factory with the core components registered: the helpers create components by
        // name, and objects left by another test could show up in the picture.
        FactoryTestAccess::Reset();
        Interface::Factory::GetInstance()->RegisterCoreComponents();
        platform::MoveWindow(renderer.windows.front(), 0, 0, cWidth, cHeight);
        renderer.Resize(cWidth, cHeight);
        // Nothing below makes sense in a window of another size, since each test reads fixed
        // pixels.
        ASSERT_TRUE(WindowReaches(cWidth, cHeight));
        // Copies are taken before the tables are cleared. The GL textures behind the old ids stay
        // alive meanwhile, so restoring the maps is enough to bring them back.
        savedIds = renderer.textureIds;
        savedNames = renderer.textureNames;
        savedFrames = renderer.animFrames;
        savedFonts = renderer.textManager.fonts;
        renderer.textureIds.clear();
        renderer.textureNames.clear();
        renderer.animFrames.clear();
        renderer.textManager.fonts.clear();
        tree.WriteDds("red.dds", SolidBgra8(4, 4, 0, cRed));
        tree.WriteDds("green.dds", SolidBgra8(4, 4, 0, cGreen));
        tree.WriteDds("white.dds", SolidBgra8(4, 4, 0, cWhite));
        // Red left and blue right, so a sprite's colour tells which cell was drawn.
        tree.WriteDds("atlas.dds", TwoCells(cRed, cBlue));
        // Two frames in a folder: the file's number is the frame's number, and a sprite refers to
        // the folder as "Loading", without the extension.
        tree.WriteDds("Loading.anim/0.dds", SolidBgra8(4, 4, 0, cGreen));
        tree.WriteDds("Loading.anim/1.dds", SolidBgra8(4, 4, 0, cBlue));
        // Has to follow the writes above, as it fills the emptied tables from the files found.
        renderer.LoadTexture();
    }

    void TearDown() override
    {
        // Without a context SetUp skipped before it saved anything. Going on would put the empty
        // saved maps in place of the renderer's own.
        if (renderer.contexts.empty())
        {
            return;
        }
        // At this point the table lists the test's textures. They are deleted before the saved map
        // replaces it, since their names would be lost afterwards.
        for (const std::map<int, uint32_t>::value_type& texture : renderer.textureIds)
        {
            glDeleteTextures(1, &texture.second);
        }
        renderer.textureIds = savedIds;
        renderer.textureNames = savedNames;
        renderer.animFrames = savedFrames;
        renderer.textManager.fonts = savedFonts;
        // One test switches text off, and the manager belongs to the shared renderer.
        renderer.textManager.setEnabled(true);
        platform::MoveWindow(renderer.windows.front(), 0, 0, 40, 30);
        renderer.Resize(40, 30);
        WindowReaches(40, 30);
        FactoryTestAccess::Reset();
    }

    // The X server resizes the window's buffers in its own time: presents
    // until a clear reaches the far corner of the new size (and, shrinking,
    // one more).
    bool WindowReaches(int width, int height)
    {
        // At most 100 tries with 5 ms between them, so a window that does not follow gives false
        // instead of an endless wait.
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            SDL_PumpEvents();
            renderer.Draw();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            // Starts at zero so that a read which writes nothing does not pass for the green of
            // the clear.
            uint8_t corner[4] = {};
            glReadBuffer(GL_BACK);
            glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
            if (corner[1] == 255)
            {
                return true;
            }
            SDL_Delay(5);
        }
        return false;
    }

    // Makes an object with a Transform and a sprite, at the centre and one unit in size unless
    // told otherwise. Init comes after the texture name is set; a test that changes the mask
    // fields later calls Init again.
    SpriteComponent* Sprite(const std::string& texture, const ZVector3& position = ZVector3(0.0f, 0.0f, 0.0f),
                            const ZVector3& scale = ZVector3(1.0f, 1.0f, 1.0f))
    {
        Interface::Factory& factory = *Interface::Factory::GetInstance();
        GameObject* const object = factory.CreateGameObject("Sprite", false);
        Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
        transform->m_position = position;
        transform->m_scale = scale;
        SpriteComponent* const sprite =
            dynamic_cast<SpriteComponent*>(factory.AddComponent(object, "SpriteComponent", false));
        sprite->textureName = texture;
        sprite->Init();
        return sprite;
    }

    // The fonts folder of the test, holding the given names of one face.
    void LoadFonts(const std::vector<std::string>& names)
    {
        const fs::path folder = tree.root / "Fonts";
        fs::create_directories(folder);
        for (const std::string& name : names)
        {
            fs::copy_file(cDejaVu, folder / name, fs::copy_options::overwrite_existing);
        }
        // The folder is stored with its closing slash, and it has to be set before LoadFonts,
        // which reads from it.
        renderer.textManager.fontsFolder = folder.string() + "/";
        renderer.textManager.LoadFonts();
    }

    // Sets nothing but the font, so the text, place and colour are the component's defaults. The
    // result is not passed to Draw: the pass finds text components by itself, which is why the
    // text tests draw an empty sprite list.
    TextComponent* Text(const std::string& font)
    {
        Interface::Factory& factory = *Interface::Factory::GetInstance();
        GameObject* const object = factory.CreateGameObject("Label", false);
        factory.AddComponent(object, "Transform", false);
        TextComponent* const text = dynamic_cast<TextComponent*>(factory.AddComponent(object, "TextComponent", false));
        text->m_data.font = font;
        return text;
    }

    // The window cleared as a frame leaves it (black, depth at clearDepth,
    // depth test on), then the pass; the back buffer before it is shown.
    std::vector<uint8_t> Draw(const std::vector<SpriteComponent*>& sprites, float clearDepth = 1.0f)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, cWidth, cHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(clearDepth);
        // glClear obeys the depth mask. If an earlier pass had left it off, the old depth would
        // stay and decide what is visible.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The clear depth is GL state that outlasts this call, so the usual 1 is put back before
        // the pass runs.
        glClearDepth(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        renderer.Render2D(sprites, 0.0f, ZMatrix4::cIdentity, ZMatrix4::cIdentity);
        std::vector<uint8_t> pixels(static_cast<size_t>(cWidth * cHeight * 4));
        // Read before any swap, because the contents of the back buffer are undefined after one.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, cWidth, cHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Red, green, blue of pixel (x, y) from the bottom left.
    static std::vector<int> At(const std::vector<uint8_t>& pixels, int x, int y)
    {
        // Rows of 160 pixels with 4 bytes each: (80, 45) is pixel 45 * 160 + 80 = 7280, at byte
        // 29120.
        const size_t at = (static_cast<size_t>(y) * cWidth + static_cast<size_t>(x)) * 4;
        return { pixels[at], pixels[at + 1], pixels[at + 2] };
    }

    // Pixels of the box [x0, x1) by [y0, y1) brighter than 128 in every channel.
    static int BrightIn(const std::vector<uint8_t>& pixels, int x0, int x1, int y0, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                const std::vector<int> c = At(pixels, x, y);
                // All three channels have to pass, so white text counts while a pure red, green or
                // blue pixel does not. The limit leaves out the faint edges of smoothed glyphs.
                count += c[0] > 128 && c[1] > 128 && c[2] > 128 ? 1 : 0;
            }
        }
        return count;
    }

    graphics&                               renderer = graphics::GetInstance();
    RunTree                                 tree;
    std::map<int, uint32_t>                 savedIds;
    std::map<int, std::string>              savedNames;
    std::map<std::string, std::vector<int>> savedFrames;
    std::map<std::string, GlyphTable>       savedFonts;
};

const std::vector<int> cBlack = { 0, 0, 0 };
const std::vector<int> cRedPixel = { 255, 0, 0 };
const std::vector<int> cGreenPixel = { 0, 255, 0 };
const std::vector<int> cBluePixel = { 0, 0, 255 };

TEST_F(OverlayDrawing, AUISpriteAtTheOriginCoversTheCentreInItsAspect)
{
    const std::vector<uint8_t> image = Draw({ Sprite("red") });
    EXPECT_EQ(At(image, 80, 45), cRedPixel);
    // Half a unit up and, narrowed by 90 / 160, 0.28 across.
    EXPECT_EQ(At(image, 80, 66), cRedPixel);
    // Half a unit is 22.5 pixels both ways: 0.5 * 45 up, and 0.5 * 90 / 160 * 80 across. The edges
    // lie at 67.5 and 102.5, so the pixels tested are one or two inside and outside them.
    EXPECT_EQ(At(image, 80, 69), cBlack);
    EXPECT_EQ(At(image, 101, 45), cRedPixel);
    EXPECT_EQ(At(image, 104, 45), cBlack);
    EXPECT_EQ(At(image, 5, 5), cBlack);
}

TEST_F(OverlayDrawing, TheSmallerSortOrderLandsOnTop)
{
    SpriteComponent* const front = Sprite("green");
    SpriteComponent* const back = Sprite("red");
    // The list keeps its order in both draws and just the sort order changes, from above the other
    // sprite's default to below it. The result therefore cannot come from the order of the list.
    back->sortOrder = 1;
    EXPECT_EQ(At(Draw({ front, back }), 80, 45), cGreenPixel);
    back->sortOrder = -1;
    EXPECT_EQ(At(Draw({ front, back }), 80, 45), cRedPixel);
}

// The HUD keeps screen-sized sprites tinted fully transparent until their
// moment; drawing them or not must give the same picture, masked or not.
TEST_F(OverlayDrawing, AFullyTransparentSpriteLeavesThePictureUntilItsTintReturns)
{
    SpriteComponent* const below = Sprite("red");
    below->sortOrder = 1;
    // Twice the unit size without the aspect correction fills the window, while the red sprite
    // covers the middle. The corner pixel then tells the cover apart from what is below it.
    SpriteComponent* const cover = Sprite("green", ZVector3(0.0f, 0.0f, 0.0f), ZVector3(2.0f, 2.0f, 1.0f));
    cover->fullScreen = true;
    for (const bool masked : { false, true })
    {
        SCOPED_TRACE(masked);
        cover->HasMask = masked;
        cover->MaskTexture = "white";
        // The mask is white and as large as the cover, so it cuts nothing away, and both rounds of
        // the loop expect the same pixels.
        cover->MaskScale = ZVector3(2.0f, 2.0f, 1.0f);
        cover->Init();
        cover->color.w = 0.0f;
        std::vector<uint8_t> image = Draw({ cover, below });
        EXPECT_EQ(At(image, 80, 45), cRedPixel);
        EXPECT_EQ(At(image, 5, 5), cBlack);
        // The tint is raised without another Init, so the pass has to read it at each draw and not
        // remember that the sprite was hidden.
        cover->color.w = 1.0f;
        image = Draw({ cover, below });
        EXPECT_EQ(At(image, 80, 45), cGreenPixel);
        EXPECT_EQ(At(image, 5, 5), cGreenPixel);
    }
}

TEST_F(OverlayDrawing, AnAtlasShowsTheCellOfItsFrame)
{
    SpriteComponent* const sprite = Sprite("atlas");
    sprite->sliceX = 2;
    // With no speed the frame stays where the test puts it.
    sprite->speed = 0.0f;
    sprite->currentFrame = 1;
    std::vector<uint8_t> image = Draw({ sprite });
    // One pixel on each side of the centre: the chosen cell must fill the whole sprite. Were the
    // full picture shown, the left one would be red and the right one blue.
    EXPECT_EQ(At(image, 70, 45), cBluePixel);
    EXPECT_EQ(At(image, 90, 45), cBluePixel);
    sprite->currentFrame = 0;
    image = Draw({ sprite });
    EXPECT_EQ(At(image, 70, 45), cRedPixel);
    EXPECT_EQ(At(image, 90, 45), cRedPixel);
}

TEST_F(OverlayDrawing, AMaskedSpriteShowsOnlyInsideItsMaskPlane)
{
    // Full screen: two units wide and high, covering the window.
    SpriteComponent* const sprite = Sprite("red", ZVector3(0.0f, 0.0f, 0.0f), ZVector3(2.0f, 2.0f, 1.0f));
    sprite->fullScreen = true;
    sprite->HasMask = true;
    sprite->MaskTexture = "white";
    sprite->MaskPosition = ZVector3(0.5f, 0.0f, 0.0f);
    sprite->MaskScale = ZVector3(0.5f, 0.5f, 1.0f);
    sprite->Init();
    const std::vector<uint8_t> image = Draw({ sprite });
    // The mask spans x 0.25 to 0.75 and y -0.25 to 0.25: pixels 100 to 140
    // and 34 to 56.
    EXPECT_EQ(At(image, 120, 45), cRedPixel);
    // Just inside the lower left corner of the mask; the next two pixels lie just left of it and
    // just above it.
    EXPECT_EQ(At(image, 102, 36), cRedPixel);
    EXPECT_EQ(At(image, 97, 45), cBlack);
    EXPECT_EQ(At(image, 120, 60), cBlack);
    // The mirror image of (120, 45), which would be red if the mask's x were taken with the wrong
    // sign.
    EXPECT_EQ(At(image, 40, 45), cBlack);
}

TEST_F(OverlayDrawing, ABillboardedSpriteOnAnInactiveObjectIsDrawnAPlainOneIsNot)
{
    Interface::Factory& factory = *Interface::Factory::GetInstance();
    GameObject* const camera = factory.CreateGameObject("MainCamera", false);
    dynamic_cast<Transform*>(factory.AddComponent(camera, "Transform", false))->m_position = ZVector3(0, 0, 5);
    SpriteComponent* const sprite = Sprite("green");
    // The owner stays inactive through both draws. The billboarded flag is the single change
    // between them, so it alone makes the sprite appear.
    sprite->owner->isActive = 0;
    EXPECT_EQ(At(Draw({ sprite }), 80, 45), cBlack);
    sprite->billboarded = true;
    EXPECT_EQ(At(Draw({ sprite }), 80, 45), cGreenPixel);
}

TEST_F(OverlayDrawing, SceneDepthHidesAUISpriteBehindIt)
{
    // At z the sprite's depth is (1 - z) / 2: 0.5 at z = 0, 0.25 at z = 0.5.
    EXPECT_EQ(At(Draw({ Sprite("red") }, 0.4f), 80, 45), cBlack);
    // The window is cleared to depth 0.4 and the test is less or equal: 0.5 fails and leaves
    // black, 0.25 passes. The 0.4 stands for scene geometry already drawn there.
    EXPECT_EQ(At(Draw({ Sprite("green", ZVector3(0.0f, 0.0f, 0.5f)) }, 0.4f), 80, 45), cGreenPixel);
}

// The frame's loading path draws only this pass; here it is drawn alone into
// the window, as that frame binds it.
TEST_F(OverlayDrawing, ALoadingAnimationFrameShowsAtTheWindowCentre)
{
    SpriteComponent* const loading = Sprite("Loading");
    // Frame 1 is the blue picture of the folder. Green would mean that frame 0 was drawn instead.
    loading->currentFrame = 1;
    loading->endFrame = 1;
    const std::vector<uint8_t> image = Draw({ loading });
    EXPECT_EQ(At(image, 80, 45), cBluePixel);
    EXPECT_EQ(At(image, 2, 2), cBlack);
    EXPECT_EQ(At(image, 157, 87), cBlack);
}

TEST_F(OverlayDrawing, DefaultTextIsWhiteRightOfAndAboveTheCentreUntilSwitchedOff)
{
    LoadFonts({ "Vanlose_SimpleType.ttf", "Vanlose_SimpleType.otf" });
    // The same face under two file names gives two entries, so the table is keyed by the full file
    // name with its extension.
    ASSERT_EQ(renderer.textManager.fonts.size(), 2u);
    ASSERT_GT(TextManager::lineHeight, 0u);
    Text("Vanlose_SimpleType.ttf");
    std::vector<uint8_t> image = Draw({});
    EXPECT_GT(BrightIn(image, 80, cWidth, 45, cHeight), 100);
    EXPECT_EQ(BrightIn(image, 0, 80, 0, cHeight), 0);
    // Stops at row 43 and leaves the row under the centre untested, where the smoothing of the
    // letters' feet may reach.
    EXPECT_EQ(BrightIn(image, 0, cWidth, 0, 44), 0);

    renderer.textManager.setEnabled(false);
    EXPECT_FALSE(renderer.textManager.getEnabled());
    // The text component still exists, so the empty picture comes from the switch alone.
    image = Draw({});
    EXPECT_EQ(BrightIn(image, 0, cWidth, 0, cHeight), 0);
}

// A pipe in a font's place is refused at once instead of blocking the start;
// every font left out says so in one line naming it.
TEST_F(OverlayDrawing, FontsThatCannotBeReadAreLeftOutWithTheirLine)
{
    const fs::path folder = tree.root / "Fonts";
    fs::create_directories(folder);
    fs::copy_file(cDejaVu, folder / "Good.ttf");
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here. A
    // loader that opened it plainly would hang the test.
    ASSERT_EQ(mkfifo((folder / "Pipe.ttf").c_str(), 0600), 0);
    WriteFile(folder / "Huge.otf", { 0, 1, 0, 0 });
    // One byte over the limit, so the size alone is reason enough to refuse the file.
    fs::resize_file(folder / "Huge.otf", cLargestReadFile + 1);
    WriteFile(folder / "Broken.ttf", { 'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't' });
    struct Case
    {
        const char* file;
        const char* reason;
    };
    // Listed by name, and matched with the lines index by index below, so the fonts must be gone
    // through in name order. Good.ttf sorts between Broken and Huge and adds no line.
    const Case cases[] = {
        { "Broken.ttf", "not a font FreeType can open" },
        { "Huge.otf", "more than the 256 MB a file may have" },
        { "Pipe.ttf", "is not a regular file" },
    };
    renderer.textManager.fontsFolder = folder.string() + "/";
    const ErrorCapture errors;
    renderer.textManager.LoadFonts();
    ASSERT_EQ(renderer.textManager.fonts.size(), 1u);
    EXPECT_EQ(renderer.textManager.fonts.count("Good.ttf"), 1u);
    const std::vector<std::string> lines = errors.Lines();
    ASSERT_EQ(lines.size(), std::size(cases)) << errors.Text();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(lines[i].rfind((folder / cases[i].file).string() + ": ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(cases[i].reason), std::string::npos) << lines[i];
    }
}

TEST_F(OverlayDrawing, AnEmptyFontNameDrawsWithTheOpenTypeFont)
{
    LoadFonts({ "Vanlose_SimpleType.otf" });
    TextComponent* const text = Text("");
    EXPECT_GT(BrightIn(Draw({}), 80, cWidth, 45, cHeight), 100);
    // That file is not loaded here. The fallback belongs to the empty name alone: a name which is
    // not in the table draws nothing, even with another font at hand.
    text->m_data.font = "Vanlose_SimpleType.ttf";
    EXPECT_EQ(BrightIn(Draw({}), 0, cWidth, 0, cHeight), 0);
}

TEST_F(OverlayDrawing, WrappedLinesStackDownwardsFromAbove)
{
    LoadFonts({ "Vanlose_SimpleType.ttf" });
    TextComponent* const text = Text("Vanlose_SimpleType.ttf");
    text->m_data.text = "ii ii";
    // Minus one on both axes is the lower left corner of the window, so the lines start at column
    // 0.
    text->m_data.x = -1.0f;
    text->m_data.y = -1.0f;
    // Too narrow for both words, so the text breaks at its space; no bright pixel may appear from
    // column 30 on.
    text->m_data.x_wrap = 30.0f;
    // Two lines: the first a line height up, the second on the bottom edge.
    const std::vector<uint8_t> image = Draw({});
    const int step = static_cast<int>(TextManager::lineHeight);
    // The split between the two boxes is one line height up. The row just below it is left out, so
    // that a glyph edge there cannot count for the wrong line.
    EXPECT_GT(BrightIn(image, 0, 30, 0, step - 1), 10);
    EXPECT_GT(BrightIn(image, 0, 30, step, cHeight), 10);
    EXPECT_EQ(BrightIn(image, 30, cWidth, 0, cHeight), 0);
}

} // namespace
