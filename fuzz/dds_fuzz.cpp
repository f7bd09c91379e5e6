// Feeds one input to the DDS reader as a whole file and, when it is taken,
// reads every byte of every level it reports and expands palette levels, the
// way the upload would: a level the checks let past the end of the input is
// an out-of-bounds read the sanitizer reports.

#include "factory/graphics/DdsReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DdsImage image;
    std::string reason;
    if (!ReadDds(data, size, 16384, image, reason))
    {
        return 0;
    }
    volatile uint8_t sink = 0;
    std::vector<uint8_t> pixels;
    for (const DdsLevel& level : image.levels)
    {
        if (level.size == 0 || level.offset + level.size > size)
        {
            __builtin_trap();
        }
        sink = sink ^ data[level.offset] ^ data[level.offset + level.size - 1];
        if (image.format->palette)
        {
            ExpandPalette(data, image, level, pixels);
            sink = sink ^ pixels.back();
        }
    }
    return 0;
}
