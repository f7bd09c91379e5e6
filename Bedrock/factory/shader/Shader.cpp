/*
 * Builds GL programs from shader files and sets their uniforms, textures and light block. The
 * constructor and Build compile each stage and hand the shaders to Link, which deletes them and
 * leaves the program in ID. A stage that cannot be read or compiled, or a failed link, ends the
 * process through Fail, so callers get no error to check. The setters find names through
 * UniformLocation and act on the program in use, so Use comes first.
 */
#include "factory/shader/Shader.h"

#include "factory/graphics/GLError.h"
#include "factory/graphics/LightRecord.h"
#include "factory/graphics/TextFile.h"
#include "math/Matrix4.h"

#include <GL/glew.h>

#include <cstdlib>
#include <iostream>
#include <string>

// Shared by all Shader objects: each sampler bound takes the next unit until ResetTextureUnits
// starts again at 0.
int Shader::nextTextureUnit = 0;

// The order is the layout of the captured record, so whatever reads the buffer has to use the same
// order.
const char* const PARTICLE_VARYINGS[6] = { "Type1", "Position1", "Scale1", "Velocity1", "Age1", "Color1" };

namespace
{

[[noreturn]] void Fail(const std::string& what, const std::string& log)
{
    std::cerr << what << '\n' << log;
    if (!log.empty() && log.back() != '\n')
    {
        std::cerr << '\n';
    }
    std::cerr.flush();
    std::exit(1);
}

// The driver's log of a shader or a program.
std::string InfoLog(GLuint object, bool program)
{
    GLint length = 0;
    (program ? glGetProgramiv : glGetShaderiv)(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    GLsizei written = 0;
    (program ? glGetProgramInfoLog : glGetShaderInfoLog)(object, length, &written, log.data());
    // The length asked for includes the closing zero byte but written does not, so this trims it
    // off.
    log.resize(static_cast<size_t>(written));
    return log;
}

GLuint Compile(GLenum type, const char* path)
{
    std::string fault;
    const std::unique_ptr<char[]> text = ReadTextFile(path, fault);
    if (!text || text[0] == '\0')
    {
        Fail(std::string(path != nullptr ? path : "(none)") + ": " +
             (fault.empty() ? "shader file missing or empty" : fault), "");
    }
    const GLuint shader = glCreateShader(type);
    // Without a length array GL reads up to the zero byte. It copies the source, so the text may
    // be freed on return.
    const char* const source = text.get();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
    {
        Fail(std::string(path) + ": shader does not compile", InfoLog(shader, false));
    }
    return shader;
}

} // namespace

Shader::Shader(const char* vertexPath, const char* fragmentPath)
{
    // Link reads this flag, so it has to be set before the call.
    transformFeedback = false;
    const GLuint shaders[2] = { Compile(GL_VERTEX_SHADER, vertexPath), Compile(GL_FRAGMENT_SHADER, fragmentPath) };
    Link(shaders, 2, (std::string(vertexPath) + " + " + fragmentPath).c_str());
}

// Leaves transformFeedback as it is, so a program that captures particles needs the flag set
// before this call.
void Shader::Build(const char* vertexPath, const char* geometryPath, const char* fragmentPath)
{
    const GLuint shaders[3] = { Compile(GL_VERTEX_SHADER, vertexPath), Compile(GL_GEOMETRY_SHADER, geometryPath),
                                Compile(GL_FRAGMENT_SHADER, fragmentPath) };
    Link(shaders, 3, (std::string(vertexPath) + " + " + geometryPath + " + " + fragmentPath).c_str());
}

void Shader::Link(const GLuint* shaders, int count, const char* files)
{
    ID = glCreateProgram();
    // Locations belong to one program, so those of an earlier link must not be reused.
    locations.clear();
    for (int i = 0; i < count; ++i)
    {
        glAttachShader(ID, shaders[i]);
    }
    if (transformFeedback)
    {
        // Varyings only take effect at the next link, so this has to come before glLinkProgram.
        glTransformFeedbackVaryings(ID, 6, PARTICLE_VARYINGS, GL_INTERLEAVED_ATTRIBS);
    }
    glLinkProgram(ID);
    GLint status = GL_FALSE;
    glGetProgramiv(ID, GL_LINK_STATUS, &status);
    if (status != GL_TRUE)
    {
        Fail(std::string(files) + ": program does not link", InfoLog(ID, true));
    }
    CHECK_GL_ERROR();
    for (int i = 0; i < count; ++i)
    {
        // A shader that is still attached is only marked for deletion; detaching first lets it be
        // freed at once.
        glDetachShader(ID, shaders[i]);
        glDeleteShader(shaders[i]);
    }
}

int Shader::UniformLocation(const char* name) const
{
    Location& entry = locations[name];
    // Asks GL only when the entry does not yet carry this name. A result of -1 for an unknown
    // uniform is cached too, and GL ignores values set to it.
    if (entry.name != name)
    {
        entry.name = name;
        entry.location = glGetUniformLocation(ID, name);
    }
    return entry.location;
}

void Shader::Use() const
{
    glUseProgram(ID);
}

void Shader::SetBool(const char* name, bool value) const
{
    glUniform1i(UniformLocation(name), value ? 1 : 0);
}

void Shader::SetInt(const char* name, int value) const
{
    glUniform1i(UniformLocation(name), value);
}

void Shader::SetFloat(const char* name, float value) const
{
    glUniform1f(UniformLocation(name), value);
}

void Shader::SetVec3(const char* name, float x, float y, float z) const
{
    glUniform3f(UniformLocation(name), x, y, z);
}

void Shader::SetVec4(const char* name, float x, float y, float z, float w) const
{
    glUniform4f(UniformLocation(name), x, y, z, w);
}

void Shader::SetMat4(const char* name, const MathLib::ZMatrix4& matrix) const
{
    // GL_FALSE means no transposing: the first four floats become column 0 in the shader.
    glUniformMatrix4fv(UniformLocation(name), 1, GL_FALSE, matrix.ToFloats());
}

void Shader::BindSampler(const char* name, uint32_t target, uint32_t texture) const
{
    // The unit has to be active before the bind. The sampler then gets the unit's number, not the
    // texture's name: after a reset, 0 for the first and 1 for the second.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(nextTextureUnit));
    glBindTexture(target, texture);
    glUniform1i(UniformLocation(name), nextTextureUnit);
    ++nextTextureUnit;
}

void Shader::SetTexture(const char* name, uint32_t texture) const
{
    BindSampler(name, GL_TEXTURE_2D, texture);
}

void Shader::SetCubeMap(const char* name, uint32_t texture) const
{
    BindSampler(name, GL_TEXTURE_CUBE_MAP, texture);
}

void Shader::ResetTextureUnits()
{
    // Only the counter goes back; textures stay bound until a later bind replaces them.
    nextTextureUnit = 0;
}

void Shader::SetUniformBlock(const char* name, const std::vector<LightRecord>& records, uint32_t buffer) const
{
    const GLuint block = glGetUniformBlockIndex(ID, name);
    // A program without this block skips the binding, but the buffer is still filled and attached
    // to point 0.
    if (block != GL_INVALID_INDEX)
    {
        glUniformBlockBinding(ID, block, 0);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    // The records are copied as raw bytes, so LightRecord has to match the block's layout in the
    // shader.
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(records.size() * sizeof(LightRecord)),
                 records.data(), GL_STATIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffer);
    // Clears only the general binding; point 0 keeps the buffer for drawing.
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}
