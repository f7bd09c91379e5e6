#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How one supported DDS pixel format goes to the graphics card. DDS data is
// little-endian like the host, so no format needs its bytes swapped.
class DdsFormat
{
public:
    const char*         name;
    bool                compressed;
    bool                palette;
    uint32_t            blockDivisor;
    uint32_t            blockBytes;
    uint32_t            internalFormat;
    uint32_t            dataFormat;
    uint32_t            dataType;
};

// One stored level: its sides and where its bytes lie in the file.
class DdsLevel
{
public:
    uint32_t            width = 0;
    uint32_t            height = 0;
    uint64_t            offset = 0;
    uint64_t            size = 0;
    // Bytes from one row to the next: wider than a tight row only in the
    // first level of a palette file.
    uint64_t            rowBytes = 0;
};

// A DDS file checked whole before anything is uploaded: header, format, and
// every level (and the palette) inside the file.
class DdsImage
{
public:
    const DdsFormat*    format = nullptr;
    uint32_t            width = 0;
    uint32_t            height = 0;
    std::vector<DdsLevel> levels;
    // 256 BGRA entries of a palette file.
    uint64_t            paletteOffset = 0;
};

// Reads the file's bytes into image; false with the reason when the file is
// not one the renderer takes. Sides must lie in 1..maxSide. A mipmap count of
// 0 means one level, one past the full chain is cut to the chain. The file
// holds exactly the levels (and palette) its header names, no byte more.
bool ReadDds(const uint8_t* data, size_t size, uint32_t maxSide, DdsImage& image, std::string& reason);

// The pixels of a palette level as tight BGRA rows.
void ExpandPalette(const uint8_t* data, const DdsImage& image, const DdsLevel& level, std::vector<uint8_t>& pixels);

// The whole file, a regular one of at most cLargestReadFile bytes; false with
// the reason when it cannot be read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, std::string& reason);
