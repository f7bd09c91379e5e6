#pragma once

#include "factory/graphics/Camera.h"

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

// A DDS file as the writer lays it out: the header fields the reader looks
// at, then the data (palette first for Index8).
class DdsSpec
{
public:
    uint32_t              width = 4;
    uint32_t              height = 4;
    uint32_t              magic = 0x20534444;
    uint32_t              headerSize = 124;
    uint32_t              flags = 0x1 | 0x2 | 0x4 | 0x1000;
    uint32_t              pitch = 0;
    uint32_t              mipCount = 0;
    uint32_t              pixelFlags = 0;
    char                  fourCC[4] = { 0, 0, 0, 0 };
    uint32_t              bits = 0;
    uint32_t              masks[4] = { 0, 0, 0, 0 };
    std::vector<uint8_t>  data;
};

std::vector<uint8_t> WriteDds(const DdsSpec& spec);

// Every level of a solid-colour image: DXT blocks with both end points the
// colour, plain pixels, or palette indices to entry 7 with rows at the pitch.
DdsSpec SolidDxt(const char* code, uint32_t width, uint32_t height, uint32_t mipCount, uint16_t colour565,
                 uint8_t alpha);
DdsSpec SolidBgra8(uint32_t width, uint32_t height, uint32_t mipCount, const uint8_t bgra[4]);
DdsSpec SolidBgr5A1(uint32_t width, uint32_t height, uint16_t pixel);
DdsSpec SolidBgr565(uint32_t width, uint32_t height, uint16_t pixel);
DdsSpec SolidIndex8(uint32_t width, uint32_t height, uint32_t pitch, const uint8_t bgra[4]);

// Levels a mipmap count asks for, as the writer fills them.
int StoredLevels(uint32_t width, uint32_t height, uint32_t mipCount);

std::vector<uint8_t> ReadFixture(const std::string& name);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A run tree of its own under the temporary folder: "shaders" linked to the
// repository's, an empty "images/DDS", and "Sandtable" as the working folder
// while the tree lives.
class RunTree
{
public:
                          RunTree();
                          ~RunTree();
                          RunTree(const RunTree&) = delete;
    RunTree&              operator=(const RunTree&) = delete;

    std::filesystem::path Dds(const std::string& relative) const;
    void                  WriteDds(const std::string& relative, const DdsSpec& spec) const;

    std::filesystem::path root;

private:
    std::filesystem::path startFolder;
};

// The renderer set up once per test process on a tiny window, in a run tree
// that holds six solid skybox faces; false without a display.
bool StartRenderer();
// What the set-up wrote to std::cerr.
extern std::string setUpErrors;
// The colours of the skybox faces StartRenderer writes, by face file name.
extern const char* const FACE_FILES[6];
extern const uint16_t FACE_COLOURS[6];
void WriteSkyboxFaces(const RunTree& tree);

// Collects what is written to std::cerr while it lives.
class ErrorCapture
{
public:
                          ErrorCapture();
                          ~ErrorCapture();
    std::string           Text() const;
    std::vector<std::string> Lines() const;

private:
    std::ostringstream    stream;
    std::streambuf*       saved;
};

// The size of a buffer's data store in bytes.
int BufferSize(uint32_t buffer);

// Level 0 of a 2D texture as RGBA8.
std::vector<uint8_t> ReadTexture(uint32_t texture, int level);

// The window's back buffer after one frame of the renderer, RGBA, rows from
// the bottom.
std::vector<uint8_t> RenderedWindow();

// The HDR target as the frame leaves it for its forward passes: bound, both
// colour attachments drawn and cleared to zero, the shared depth cleared to
// 1, the viewport at the render size.
void BindClearedHdrTarget();
// Colour attachment 0 or 1 of the HDR target as RGBA8, rows from the bottom.
std::vector<uint8_t> HdrImage(int attachment);
// The renderer's camera at (0, 0, z) looking down -z, with the frame's view
// and projection taken from it; the previous camera comes back afterwards.
class CameraOnZ
{
public:
    explicit              CameraOnZ(float z);
                          ~CameraOnZ();
                          CameraOnZ(const CameraOnZ&) = delete;
    CameraOnZ&            operator=(const CameraOnZ&) = delete;

private:
    Camera                saved;
};

// A small RGBA8 frame buffer, bound with its viewport and cleared to zero
// while it lives; drawing tests read their pixels back from it.
class TestTarget
{
public:
                          TestTarget(int width, int height);
                          ~TestTarget();
                          TestTarget(const TestTarget&) = delete;
    TestTarget&           operator=(const TestTarget&) = delete;

    // Every pixel, RGBA, rows from the bottom.
    std::vector<uint8_t>  Image() const;
    // Pixel (x, y) from the bottom left, RGBA.
    std::vector<uint8_t>  Pixel(int x, int y) const;

    int                   width;
    int                   height;
    uint32_t              frameBuffer = 0;
    uint32_t              texture = 0;
};
