#include "factory/graphics/DdsReader.h"

#include "platform/SafeFiles.h"

#include <GL/glew.h>

#include <cstring>

namespace
{

const uint32_t HEADER_BYTES = 128;
const uint32_t FLAG_CAPS = 0x1;
const uint32_t FLAG_PIXEL_FORMAT = 0x1000;
const uint32_t FLAG_MIPMAP_COUNT = 0x20000;
const uint32_t PF_ALPHA_PIXELS = 0x1;
const uint32_t PF_FOUR_CC = 0x4;
const uint32_t PF_PALETTE_INDEX8 = 0x20;
const uint32_t PF_RGB = 0x40;
const uint32_t PALETTE_BYTES = 256 * 4;

enum FormatIndex { DXT1, DXT3, DXT5, BGRA8, BGR5A1, BGR565, INDEX8 };

const DdsFormat FORMATS[] =
{
    { "DXT1",   true,  false, 4, 8,  GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0 },
    { "DXT3",   true,  false, 4, 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0 },
    { "DXT5",   true,  false, 4, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0 },
    { "BGRA8",  false, false, 1, 4,  GL_RGBA8,   GL_BGRA, GL_UNSIGNED_BYTE },
    { "BGR5A1", false, false, 1, 2,  GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV },
    { "BGR565", false, false, 1, 2,  GL_RGB5,    GL_RGB,  GL_UNSIGNED_SHORT_5_6_5 },
    { "Index8", false, true,  1, 1,  GL_RGB8,    GL_BGRA, GL_UNSIGNED_BYTE },
};

uint32_t Word(const uint8_t* data, size_t offset)
{
    return static_cast<uint32_t>(data[offset]) | static_cast<uint32_t>(data[offset + 1]) << 8 |
           static_cast<uint32_t>(data[offset + 2]) << 16 | static_cast<uint32_t>(data[offset + 3]) << 24;
}

bool HasMasks(const uint8_t* header, uint32_t red, uint32_t green, uint32_t blue)
{
    return Word(header, 92) == red && Word(header, 96) == green && Word(header, 100) == blue;
}

// The first row of the format table whose condition holds.
const DdsFormat* PickFormat(const uint8_t* header)
{
    const uint32_t flags = Word(header, 80);
    const uint32_t bits = Word(header, 88);
    if (flags & PF_FOUR_CC)
    {
        const uint8_t* const code = header + 84;
        for (const FormatIndex index : { DXT1, DXT3, DXT5 })
        {
            if (std::memcmp(code, FORMATS[index].name, 4) == 0)
            {
                return &FORMATS[index];
            }
        }
    }
    const bool rgb = (flags & PF_RGB) != 0;
    const bool alpha = (flags & PF_ALPHA_PIXELS) != 0;
    if (rgb && alpha && bits == 32 && HasMasks(header, 0x00FF0000, 0x0000FF00, 0x000000FF) &&
        Word(header, 104) == 0xFF000000)
    {
        return &FORMATS[BGRA8];
    }
    if (rgb && alpha && bits == 16 && HasMasks(header, 0x7C00, 0x03E0, 0x001F) && Word(header, 104) == 0x8000)
    {
        return &FORMATS[BGR5A1];
    }
    if (rgb && !alpha && bits == 16 && HasMasks(header, 0xF800, 0x07E0, 0x001F))
    {
        return &FORMATS[BGR565];
    }
    if ((flags & PF_PALETTE_INDEX8) && bits == 8)
    {
        return &FORMATS[INDEX8];
    }
    return nullptr;
}

uint32_t FullChain(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    for (uint32_t side = width > height ? width : height; side > 1; side /= 2)
    {
        ++levels;
    }
    return levels;
}

uint64_t LevelBytes(const DdsFormat& format, uint32_t width, uint32_t height)
{
    const uint64_t d = format.blockDivisor;
    return ((width + d - 1) / d) * ((height + d - 1) / d) * format.blockBytes;
}

uint32_t Half(uint32_t side)
{
    return side > 1 ? side / 2 : 1;
}

} // namespace

bool ReadDds(const uint8_t* data, size_t size, uint32_t maxSide, DdsImage& image, std::string& reason)
{
    image = DdsImage();
    if (size < HEADER_BYTES)
    {
        reason = "shorter than a DDS header";
        return false;
    }
    if (std::memcmp(data, "DDS ", 4) != 0)
    {
        reason = "not a DDS file";
        return false;
    }
    if (Word(data, 4) != 124)
    {
        reason = "header size is not 124";
        return false;
    }
    const uint32_t flags = Word(data, 8);
    if ((flags & (FLAG_PIXEL_FORMAT | FLAG_CAPS)) != (FLAG_PIXEL_FORMAT | FLAG_CAPS))
    {
        reason = "header lacks the pixel format or caps flag";
        return false;
    }
    image.format = PickFormat(data);
    if (image.format == nullptr)
    {
        reason = "pixel format not supported";
        return false;
    }
    image.height = Word(data, 12);
    image.width = Word(data, 16);
    if (image.width < 1 || image.height < 1 || image.width > maxSide || image.height > maxSide)
    {
        reason = "sides " + std::to_string(image.width) + "x" + std::to_string(image.height) + " outside 1.." +
                 std::to_string(maxSide);
        return false;
    }
    uint32_t levelCount = (flags & FLAG_MIPMAP_COUNT) ? Word(data, 28) : 1;
    const uint32_t chain = FullChain(image.width, image.height);
    levelCount = levelCount == 0 ? 1 : (levelCount > chain ? chain : levelCount);

    uint64_t offset = HEADER_BYTES;
    const DdsFormat& format = *image.format;
    uint64_t firstRow = static_cast<uint64_t>(image.width) * format.blockBytes;
    if (format.palette)
    {
        image.paletteOffset = offset;
        offset += PALETTE_BYTES;
        const uint32_t pitch = Word(data, 20);
        if (pitch < image.width)
        {
            reason = "pitch " + std::to_string(pitch) + " is less than the width";
            return false;
        }
        firstRow = pitch;
    }
    uint32_t width = image.width;
    uint32_t height = image.height;
    for (uint32_t i = 0; i < levelCount; ++i)
    {
        DdsLevel level;
        level.width = width;
        level.height = height;
        level.offset = offset;
        level.rowBytes = format.compressed ? 0 : (i == 0 ? firstRow : static_cast<uint64_t>(width) * format.blockBytes);
        level.size = format.compressed ? LevelBytes(format, width, height) : level.rowBytes * height;
        image.levels.push_back(level);
        offset += level.size;
        width = Half(width);
        height = Half(height);
    }
    if (offset > size)
    {
        reason = "truncated: " + std::to_string(levelCount) + " level(s) need " + std::to_string(offset) +
                 " bytes, the file has " + std::to_string(size);
        image.levels.clear();
        return false;
    }
    // Bytes past the last level are no texture's: a file padded out to any
    // size would cost its whole length in memory for nothing.
    if (offset < size)
    {
        reason = "holds " + std::to_string(size) + " bytes, more than the " + std::to_string(offset) +
                 " its header names";
        image.levels.clear();
        return false;
    }
    return true;
}

void ExpandPalette(const uint8_t* data, const DdsImage& image, const DdsLevel& level, std::vector<uint8_t>& pixels)
{
    const uint8_t* const palette = data + image.paletteOffset;
    pixels.resize(static_cast<size_t>(level.width) * level.height * 4);
    uint8_t* out = pixels.data();
    for (uint32_t y = 0; y < level.height; ++y)
    {
        const uint8_t* const row = data + level.offset + y * level.rowBytes;
        for (uint32_t x = 0; x < level.width; ++x, out += 4)
        {
            std::memcpy(out, palette + static_cast<size_t>(row[x]) * 4, 4);
        }
    }
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, std::string& reason)
{
    reason = ReadRegularFile(path, bytes);
    return reason.empty();
}
