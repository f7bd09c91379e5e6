/*
 * Writes DDS files byte by byte, builds throwaway run folders, starts the shared renderer once and
 * reads pixels back from it. The Solid builders fill a DdsSpec through Plain, the free WriteDds
 * turns it into file bytes, and RunTree stores those under its own root. StartRenderer must have
 * returned true before the helpers that call GL are used, since they work on the current context.
 * RunTree, ErrorCapture and CameraOnZ each change something process-wide and put it back when
 * destroyed, so nested ones must end in reverse order.
 */
#include "GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "platform/SystemWindow.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Overwrites four bytes that must already exist, low byte first: 0x20534444 comes out as 44 44 53
// 20, the letters "DDS" and a space.
void Put(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Appends instead of overwriting, low byte first: 0xF800 becomes 00 F8.
void Put16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// A mip side never falls below 1, so 8 by 2 goes on as 4 by 1, 2 by 1 and 1 by 1.
uint32_t Half(uint32_t side)
{
    return side > 1 ? side / 2 : 1;
}

DdsSpec Plain(uint32_t width, uint32_t height, uint32_t mipCount, uint32_t pixelFlags, uint32_t bits,
              uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    DdsSpec spec;
    spec.width = width;
    spec.height = height;
    spec.mipCount = mipCount;
    if (mipCount != 0)
    {
        // The flag goes with a mip count. A count of 0 leaves it out, and StoredLevels still
        // counts the top level.
        spec.flags |= 0x20000;
    }
    spec.pixelFlags = pixelFlags;
    spec.bits = bits;
    spec.masks[0] = r;
    spec.masks[1] = g;
    spec.masks[2] = b;
    spec.masks[3] = a;
    // Bytes in one row: 4 pixels of 32 bits give 16. SolidDxt and SolidIndex8 put their own value
    // over it.
    spec.pitch = width * bits / 8;
    return spec;
}

} // namespace

std::vector<uint8_t> WriteDds(const DdsSpec& spec)
{
    // The magic takes 4 bytes and the header 124, so the data starts at 128. Header fields not
    // written below stay zero.
    std::vector<uint8_t> bytes(128, 0);
    Put(bytes, 0, spec.magic);
    Put(bytes, 4, spec.headerSize);
    Put(bytes, 8, spec.flags);
    Put(bytes, 12, spec.height);
    Put(bytes, 16, spec.width);
    Put(bytes, 20, spec.pitch);
    Put(bytes, 28, spec.mipCount);
    // The pixel format block starts here with its own size and ends where the field at 108 begins.
    Put(bytes, 76, 32);
    Put(bytes, 80, spec.pixelFlags);
    std::memcpy(&bytes[84], spec.fourCC, 4);
    Put(bytes, 88, spec.bits);
    for (int i = 0; i < 4; ++i)
    {
        Put(bytes, 92 + 4 * i, spec.masks[i]);
    }
    Put(bytes, 108, 0x1000);
    bytes.insert(bytes.end(), spec.data.begin(), spec.data.end());
    return bytes;
}

// Counts a full chain by halving the longer side down to 1, then caps the asked count there. For 8
// by 8 the chain is 4, so a count of 10 gives 4; a count of 0 gives 1.
int StoredLevels(uint32_t width, uint32_t height, uint32_t mipCount)
{
    int chain = 1;
    for (uint32_t side = std::max(width, height); side > 1; side /= 2)
    {
        ++chain;
    }
    return mipCount == 0 ? 1 : std::min<int>(chain, static_cast<int>(mipCount));
}

DdsSpec SolidDxt(const char* code, uint32_t width, uint32_t height, uint32_t mipCount, uint16_t colour565,
                 uint8_t alpha)
{
    DdsSpec spec = Plain(width, height, mipCount, 0x4, 0, 0, 0, 0, 0);
    std::memcpy(spec.fourCC, code, 4);
    spec.pitch = 0;
    const bool dxt1 = std::strcmp(code, "DXT1") == 0;
    const bool dxt3 = std::strcmp(code, "DXT3") == 0;
    uint32_t w = width;
    uint32_t h = height;
    for (int level = 0; level < StoredLevels(width, height, mipCount); ++level)
    {
        // Blocks cover 4 by 4 pixels and a partial one counts whole: 6 by 5 takes four blocks, 1
        // by 1 still takes one.
        const uint32_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
        for (uint32_t i = 0; i < blocks; ++i)
        {
            if (dxt3)
            {
                // DXT3 keeps 4 bits of alpha per pixel, two pixels to a byte, so only the upper
                // half survives: 0x80 is stored as 0x88.
                spec.data.insert(spec.data.end(), 8, static_cast<uint8_t>((alpha >> 4) * 0x11));
            }
            else if (!dxt1)
            {
                // Both end points the alpha, every index 0.
                spec.data.push_back(alpha);
                spec.data.push_back(alpha);
                spec.data.insert(spec.data.end(), 6, 0);
            }
            // With equal end points, index 0 gives the exact colour in every pixel. In DXT1 equal
            // end points also make index 3 transparent, which the zero indices stay clear of.
            Put16(spec.data, colour565);
            Put16(spec.data, colour565);
            spec.data.insert(spec.data.end(), 4, 0);
        }
        w = Half(w);
        h = Half(h);
    }
    return spec;
}

DdsSpec SolidBgra8(uint32_t width, uint32_t height, uint32_t mipCount, const uint8_t bgra[4])
{
    // The masks put blue in the lowest byte, so the bytes lie in the file in the order of the bgra
    // argument.
    DdsSpec spec = Plain(width, height, mipCount, 0x41, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    uint32_t w = width;
    uint32_t h = height;
    for (int level = 0; level < StoredLevels(width, height, mipCount); ++level)
    {
        for (uint32_t i = 0; i < w * h; ++i)
        {
            spec.data.insert(spec.data.end(), bgra, bgra + 4);
        }
        w = Half(w);
        h = Half(h);
    }
    return spec;
}

DdsSpec SolidBgr5A1(uint32_t width, uint32_t height, uint16_t pixel)
{
    // Alpha is the top bit, then five bits each of red, green and blue: 0x801F is opaque blue. The
    // mip count is 0, so one level is enough.
    DdsSpec spec = Plain(width, height, 0, 0x41, 16, 0x7C00, 0x03E0, 0x001F, 0x8000);
    for (uint32_t i = 0; i < width * height; ++i)
    {
        Put16(spec.data, pixel);
    }
    return spec;
}

DdsSpec SolidBgr565(uint32_t width, uint32_t height, uint16_t pixel)
{
    DdsSpec spec = Plain(width, height, 0, 0x40, 16, 0xF800, 0x07E0, 0x001F, 0);
    for (uint32_t i = 0; i < width * height; ++i)
    {
        Put16(spec.data, pixel);
    }
    return spec;
}

DdsSpec SolidIndex8(uint32_t width, uint32_t height, uint32_t pitch, const uint8_t bgra[4])
{
    DdsSpec spec = Plain(width, height, 0, 0x20, 8, 0, 0, 0, 0);
    spec.pitch = pitch;
    for (int entry = 0; entry < 256; ++entry)
    {
        // The palette fills the first 256 * 4 = 1024 bytes. Only entry 7 has the wanted colour, so
        // a wrong index reads as this grey.
        const uint8_t grey[4] = { 9, 9, 9, 9 };
        spec.data.insert(spec.data.end(), entry == 7 ? bgra : grey, (entry == 7 ? bgra : grey) + 4);
    }
    // Past the width each row holds index 3: read as a pixel it would show.
    for (uint32_t y = 0; y < height; ++y)
    {
        // Rows are as long as the pitch: width 5 with pitch 8 gives 7 7 7 7 7 3 3 3.
        for (uint32_t x = 0; x < pitch; ++x)
        {
            spec.data.push_back(x < width ? 7 : 3);
        }
    }
    return spec;
}

std::vector<uint8_t> ReadFixture(const std::string& name)
{
    // A file that cannot be opened gives an empty vector and no error.
    std::ifstream file(std::string(ORRELUNE_TEST_DATA) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // ASSERT_TRUE leaves only this function, so the caller goes on after a failed write with the
    // test marked as failed.
    ASSERT_TRUE(file.good()) << path;
}

RunTree::RunTree()
{
    static int made = 0;
    // The process id keeps parallel test processes apart, the counter the trees within one
    // process. A folder left under the same name by an earlier process is removed first.
    root = fs::temp_directory_path() / ("orrelune_render_" + std::to_string(getpid()) + "_" + std::to_string(++made));
    fs::remove_all(root);
    fs::create_directories(root / "images" / "DDS");
    fs::create_directories(root / "Sandtable");
    fs::create_directory_symlink(fs::path(ORRELUNE_SOURCE_DIR) / "shaders", root / "shaders");
    startFolder = fs::current_path();
    fs::current_path(root / "Sandtable");
}

RunTree::~RunTree()
{
    // With an error_code the file system calls report failure there instead of throwing out of the
    // destructor. The working folder is left before it is removed.
    std::error_code error;
    fs::current_path(startFolder, error);
    fs::remove_all(root, error);
}

fs::path RunTree::Dds(const std::string& relative) const
{
    return root / "images" / "DDS" / relative;
}

void RunTree::WriteDds(const std::string& relative, const DdsSpec& spec) const
{
    // The leading :: picks the free function; the plain name would find this method.
    WriteFile(Dds(relative), ::WriteDds(spec));
}

const char* const FACE_FILES[6] = { "x_pos.dds", "x_neg.dds", "y_pos.dds", "y_neg.dds", "z_pos.dds", "z_neg.dds" };
// Red, green, blue, yellow, magenta, cyan: each exact in 5-6-5.
const uint16_t FACE_COLOURS[6] = { 0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81F, 0x07FF };

void WriteSkyboxFaces(const RunTree& tree)
{
    for (int i = 0; i < 6; ++i)
    {
        // 8 by 8 has a full chain of 4 levels. The alpha of 255 is not stored, as DXT1 blocks have
        // no alpha part.
        tree.WriteDds(FACE_FILES[i], SolidDxt("DXT1", 8, 8, 4, FACE_COLOURS[i], 255));
    }
}

std::string setUpErrors;

bool StartRenderer()
{
    static std::unique_ptr<RunTree> tree;
    static bool started = false;
    // The tree marks that a start was tried, so a failed one is remembered as false and not tried
    // again.
    if (tree)
    {
        return started;
    }
    // The software renderer's shader-cache thread would outlive the leak
    // check of a sanitizer build.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // Has to be read before RunTree changes the working folder.
    const fs::path here = fs::current_path();
    tree = std::make_unique<RunTree>();
    WriteSkyboxFaces(*tree);
    // Without video or a GL library the whole block is skipped and started stays false.
    if (platform::StartVideo() && SDL_GL_LoadLibrary(nullptr) == 0)
    {
        const HWND window = platform::CreateWindow("renderer test", 40, 30, platform::DefWindowProc);
        renderWidth = 24;
        renderHeight = 16;
        graphics& renderer = graphics::GetInstance();
        renderer.shadowWidth = 16;
        renderer.shadowHeight = 8;
        // Lives to the end of this block, so its text must be copied to setUpErrors before that.
        const ErrorCapture errors;
        started = window != nullptr && renderer.SetUp(window, nullptr);
        setUpErrors = errors.Text();
        // The tests draw at their own tiny size, which the end of loading
        // would change.
        renderer.assetsLoading = false;
    }
    // Tests make run trees of their own; this one only served the set-up.
    fs::current_path(here);
    return started;
}

// stream is declared before saved in the class, so it already exists when its buffer is handed to
// std::cerr. The same call returns the old buffer.
ErrorCapture::ErrorCapture()
    : saved(std::cerr.rdbuf(stream.rdbuf()))
{
}

ErrorCapture::~ErrorCapture()
{
    std::cerr.rdbuf(saved);
}

std::string ErrorCapture::Text() const
{
    return stream.str();
}

// A newline at the very end adds no empty line, and a last line without one still counts.
std::vector<std::string> ErrorCapture::Lines() const
{
    std::vector<std::string> lines;
    std::istringstream text(stream.str());
    for (std::string line; std::getline(text, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

int BufferSize(uint32_t buffer)
{
    // A failed query writes nothing, so a name that is no buffer gives -1.
    GLint size = -1;
    glGetNamedBufferParameteriv(buffer, GL_BUFFER_SIZE, &size);
    return size;
}

std::vector<uint8_t> ReadTexture(uint32_t texture, int level)
{
    GLint width = 0;
    GLint height = 0;
    glGetTextureLevelParameteriv(texture, level, GL_TEXTURE_WIDTH, &width);
    glGetTextureLevelParameteriv(texture, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows come without padding, which the size of pixels counts on. The setting stays in the
    // context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTextureImage(texture, level, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(pixels.size()), pixels.data());
    return pixels;
}

std::vector<uint8_t> RenderedWindow()
{
    graphics& renderer = graphics::GetInstance();
    renderer.Render(0.0f);
    std::vector<uint8_t> pixels(static_cast<size_t>(renderer.width) * static_cast<size_t>(renderer.height) * 4);
    // Render may leave another frame buffer bound, so the window's own is named for reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, renderer.width, renderer.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void BindClearedHdrTarget()
{
    const graphics& renderer = graphics::GetInstance();
    glBindFramebuffer(GL_FRAMEBUFFER, renderer.hdrFBO);
    const GLenum attachments[2] = { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1 };
    glDrawBuffers(2, attachments);
    glViewport(0, 0, renderWidth, renderHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    // glClear obeys the depth mask; with writes off the old depth would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<uint8_t> HdrImage(int attachment)
{
    const graphics& renderer = graphics::GetInstance();
    // The read as unsigned bytes clamps, so every value above 1 comes back as 255.
    return ReadTexture(attachment == 0 ? renderer.hdrColorTex : renderer.brightTex, 0);
}

CameraOnZ::CameraOnZ(float z)
    : saved(graphics::GetInstance().camera)
{
    graphics& renderer = graphics::GetInstance();
    renderer.camera = MakeDefaultCamera(renderer.width, renderer.height);
    renderer.camera.Position = MathLib::ZVector3(0.0f, 0.0f, z);
    renderer.camera.Front = MathLib::ZVector3(0.0f, 0.0f, -1.0f);
    renderer.camera.Up = MathLib::ZVector3(0.0f, 1.0f, 0.0f);
    // The matrices are taken from the camera at this moment; a later change to the camera needs
    // another call.
    renderer.UpdateViewProjection();
}

CameraOnZ::~CameraOnZ()
{
    graphics::GetInstance().camera = saved;
}

TestTarget::TestTarget(int width_, int height_)
    : width(width_)
    , height(height_)
{
    // There is a colour attachment but no depth, so the depth test rejects nothing drawn here.
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glTextureStorage2D(texture, 1, GL_RGBA8, width, height);
    glCreateFramebuffers(1, &frameBuffer);
    glNamedFramebufferTexture(frameBuffer, GL_COLOR_ATTACHMENT0, texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

TestTarget::~TestTarget()
{
    // Binds the window's frame buffer, not the one that was bound before the target was made.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &frameBuffer);
    glDeleteTextures(1, &texture);
}

std::vector<uint8_t> TestTarget::Image() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<uint8_t> TestTarget::Pixel(int x, int y) const
{
    const std::vector<uint8_t> pixels = Image();
    // Rows are stored from the bottom, four bytes a pixel: in a target 8 wide, pixel (3, 2) starts
    // at byte (2 * 8 + 3) * 4 = 76. Both x and y must lie inside the target.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return std::vector<uint8_t>(pixels.begin() + static_cast<long>(at), pixels.begin() + static_cast<long>(at) + 4);
}
