// Loading a 1024 by 1024 DXT1 texture with its 11 levels: LoadDDS (whole file
// read, every level checked, compressed upload) against Magick++ decoding the
// same file and uploading it as RGBA with generated mipmaps, and against a
// bare loop that uploads the levels straight from the file without a check.
// Every side ends with glFinish, so the driver's work is counted.

#include "Compare.h"
#include "GLBench.h"

#include "factory/graphics/DdsReader.h"
#include "factory/graphics/DdsTexture.h"

#include <GL/glew.h>
#include <Magick++.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

struct Fixture
{
    std::string error;  // why the benchmarks cannot run; empty when they can
    std::string path;
};

Fixture MakeFixture()
{
    Fixture fixture;
    fixture.error = bench::OpenGLWindow("texture bench");
    if (!fixture.error.empty())
    {
        return fixture;
    }
    Magick::InitializeMagick(nullptr);
    // The machine is shared: the decoder gets no more threads than the build.
    Magick::ResourceLimits::thread(4);
    fixture.path = (std::filesystem::temp_directory_path() / ("texture_bench_" + std::to_string(getpid()) + ".dds"))
                       .string();
    Magick::Image image(Magick::Geometry(1024, 1024), Magick::Color("black"));
    image.read("plasma:red-blue");
    image.resize(Magick::Geometry("1024x1024!"));
    image.defineValue("dds", "compression", "dxt1");
    image.write("DDS:" + fixture.path);
    // Removed when the program ends.
    static const struct Remover
    {
        std::string path;
        ~Remover() { std::remove(path.c_str()); }
    } remover{ fixture.path };
    std::vector<uint8_t> bytes;
    DdsImage dds;
    std::string reason;
    if (!ReadWholeFile(fixture.path.c_str(), bytes, reason) ||
        !ReadDds(bytes.data(), bytes.size(), 16384, dds, reason) || dds.levels.size() != 11)
    {
        fixture.error = "the written DDS file is not a DXT1 chain of 11 levels: " + reason;
    }
    return fixture;
}

const Fixture& GetFixture()
{
    static const Fixture fixture = MakeFixture();
    return fixture;
}

bool Ready(benchmark::State& state)
{
    return bench::FixtureReady(state, GetFixture().error);
}

void LoadChecked(benchmark::State& state)
{
    if (!Ready(state))
    {
        return;
    }
    for (auto _ : state)
    {
        GLuint texture = LoadDDS(GetFixture().path.c_str());
        glFinish();
        benchmark::DoNotOptimize(texture);
        glDeleteTextures(1, &texture);
    }
}

void LoadWithMagick(benchmark::State& state)
{
    if (!Ready(state))
    {
        return;
    }
    std::vector<uint8_t> pixels(1024 * 1024 * 4);
    for (auto _ : state)
    {
        Magick::Image image(GetFixture().path);
        image.write(0, 0, image.columns(), image.rows(), "RGBA", Magick::CharPixel, pixels.data());
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(image.columns()),
                     static_cast<GLsizei>(image.rows()), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glFinish();
        glDeleteTextures(1, &texture);
    }
}

// What a loader that trusts its file does: the levels straight from the
// bytes, sizes from the header, no check.
void LoadUnchecked(benchmark::State& state)
{
    if (!Ready(state))
    {
        return;
    }
    for (auto _ : state)
    {
        std::ifstream file(GetFixture().path, std::ios::binary | std::ios::ate);
        std::vector<char> bytes(static_cast<size_t>(file.tellg()));
        file.seekg(0);
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        size_t offset = 128;
        GLsizei side = 1024;
        for (GLint level = 0; level < 11; ++level)
        {
            const GLsizei blocks = (side + 3) / 4;
            const GLsizei size = blocks * blocks * 8;
            glCompressedTexImage2D(GL_TEXTURE_2D, level, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, side, side, 0, size,
                                   bytes.data() + offset);
            offset += static_cast<size_t>(size);
            side = side > 1 ? side / 2 : 1;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 10);
        glFinish();
        glDeleteTextures(1, &texture);
    }
}

BENCHMARK(LoadChecked)->Name("dds_vs_magick/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWithMagick)->Name("dds_vs_magick/theirs")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadChecked)->Name("dds_vs_unchecked_upload/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadUnchecked)->Name("dds_vs_unchecked_upload/theirs")->Unit(benchmark::kMillisecond);

} // namespace

ORRELUNE_BENCH_MAIN()
