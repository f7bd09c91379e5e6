#include "factory/graphics/DdsTexture.h"

#include "factory/graphics/DdsReader.h"

#include <GL/glew.h>

#include <iostream>
#include <string>
#include <vector>

namespace
{

// A file read and checked; false after the one line that says why not.
bool ReadChecked(const char* path, GLenum sideLimit, std::vector<uint8_t>& bytes, DdsImage& image)
{
    std::string reason;
    GLint maxSide = 0;
    glGetIntegerv(sideLimit, &maxSide);
    if (!ReadWholeFile(path, bytes, reason) ||
        !ReadDds(bytes.data(), bytes.size(), static_cast<uint32_t>(maxSide > 0 ? maxSide : 1), image, reason))
    {
        std::cerr << path << ": " << reason << '\n';
        return false;
    }
    return true;
}

void UploadLevels(GLenum target, const std::vector<uint8_t>& bytes, const DdsImage& image)
{
    const DdsFormat& format = *image.format;
    std::vector<uint8_t> expanded;
    for (size_t i = 0; i < image.levels.size(); ++i)
    {
        const DdsLevel& level = image.levels[i];
        const GLint index = static_cast<GLint>(i);
        const GLsizei width = static_cast<GLsizei>(level.width);
        const GLsizei height = static_cast<GLsizei>(level.height);
        const uint8_t* const pixels = bytes.data() + level.offset;
        if (format.compressed)
        {
            glCompressedTexImage2D(target, index, format.internalFormat, width, height, 0,
                                   static_cast<GLsizei>(level.size), pixels);
        }
        else if (format.palette)
        {
            ExpandPalette(bytes.data(), image, level, expanded);
            glTexImage2D(target, index, static_cast<GLint>(format.internalFormat), width, height, 0,
                         format.dataFormat, format.dataType, expanded.data());
        }
        else
        {
            glTexImage2D(target, index, static_cast<GLint>(format.internalFormat), width, height, 0,
                         format.dataFormat, format.dataType, pixels);
        }
    }
}

// Tight rows on any byte boundary while levels go up.
class TightUnpack
{
public:
    TightUnpack()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    ~TightUnpack()
    {
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    }

private:
    GLint alignment = 4;
    GLint rowLength = 0;
};

} // namespace

uint32_t LoadDDS(const char* path)
{
    std::vector<uint8_t> bytes;
    DdsImage image;
    if (!ReadChecked(path, GL_MAX_TEXTURE_SIZE, bytes, image))
    {
        return 0;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    {
        const TightUnpack unpack;
        UploadLevels(GL_TEXTURE_2D, bytes, image);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(image.levels.size()) - 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

uint32_t LoadCubeMap()
{
    struct Face
    {
        const char* path;
        GLenum      target;
    };
    const Face faces[6] =
    {
        { "../images/DDS/z_pos.dds", GL_TEXTURE_CUBE_MAP_POSITIVE_Z },
        { "../images/DDS/x_pos.dds", GL_TEXTURE_CUBE_MAP_POSITIVE_X },
        { "../images/DDS/y_neg.dds", GL_TEXTURE_CUBE_MAP_NEGATIVE_Y },
        { "../images/DDS/x_neg.dds", GL_TEXTURE_CUBE_MAP_NEGATIVE_X },
        { "../images/DDS/y_pos.dds", GL_TEXTURE_CUBE_MAP_POSITIVE_Y },
        { "../images/DDS/z_neg.dds", GL_TEXTURE_CUBE_MAP_NEGATIVE_Z },
    };
    std::vector<uint8_t> bytes[6];
    DdsImage images[6];
    for (int i = 0; i < 6; ++i)
    {
        if (!ReadChecked(faces[i].path, GL_MAX_CUBE_MAP_TEXTURE_SIZE, bytes[i], images[i]))
        {
            return 0;
        }
        const DdsImage& face = images[i];
        const char* problem = nullptr;
        if (!face.format->compressed)
        {
            problem = "a skybox face must be DXT1, DXT3 or DXT5";
        }
        else if (face.width != face.height)
        {
            problem = "a skybox face must be square";
        }
        else if (i > 0 && (face.width != images[0].width || face.format != images[0].format ||
                           face.levels.size() != images[0].levels.size()))
        {
            problem = "a skybox face must have the size, format and levels of the first";
        }
        if (problem != nullptr)
        {
            std::cerr << faces[i].path << ": " << problem << '\n';
            return 0;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    for (int i = 0; i < 6; ++i)
    {
        UploadLevels(faces[i].target, bytes[i], images[i]);
    }
    // Sampled from its first level only.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return texture;
}
