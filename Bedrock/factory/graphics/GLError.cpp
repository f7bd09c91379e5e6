/*
 * Turns pending OpenGL error codes into readable lines tagged with the place that asked.
 */
#include "factory/graphics/GLError.h"

#include <GL/glew.h>

#include <iostream>

namespace
{

const char* ErrorName(GLenum code)
{
    switch (code)
    {
    case GL_INVALID_ENUM:                  return "INVALID_ENUM";
    case GL_INVALID_VALUE:                 return "INVALID_VALUE";
    case GL_INVALID_OPERATION:             return "INVALID_OPERATION";
    case GL_OUT_OF_MEMORY:                 return "OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "INVALID_FRAMEBUFFER_OPERATION";
    default:                               return "";
    }
}

} // namespace

void CheckGLError(const char* file, int line)
{
    // Each glGetError call returns one error and clears it, so the loop runs until none is left.
    // An unlisted code prints an empty name.
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError())
    {
        std::cerr << "GL_" << ErrorName(code) << " - " << file << ":" << line << '\n';
    }
}
