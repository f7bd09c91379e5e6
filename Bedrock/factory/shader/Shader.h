#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class LightRecord;

namespace MathLib
{
class ZMatrix4;
}

// One linked OpenGL program. Setters find their uniform by name and act on
// the current program: the caller has called Use. Each name's location is
// asked of the driver once and kept with the program. A file
// that does not compile, or a program that does not link, ends the process
// with exit code 1 after printing the file and the driver's log.
class Shader
{
public:
                        Shader() = default;
    // Vertex and fragment files; no transform feedback.
                        Shader(const char* vertexPath, const char* fragmentPath);
    // Vertex, geometry and fragment files. With transformFeedback set
    // beforehand, the particle record's six outputs are captured interleaved.
    void                Build(const char* vertexPath, const char* geometryPath, const char* fragmentPath);

    void                Use() const;
    void                SetBool(const char* name, bool value) const;
    void                SetInt(const char* name, int value) const;
    void                SetFloat(const char* name, float value) const;
    void                SetVec3(const char* name, float x, float y, float z) const;
    void                SetVec4(const char* name, float x, float y, float z, float w) const;
    // Uploaded as stored: the row-vector matrix reads as the same transform
    // in a column-major mat4.
    void                SetMat4(const char* name, const MathLib::ZMatrix4& matrix) const;
    // Binds texture on unit nextTextureUnit, points the sampler there, then
    // moves the counter on.
    void                SetTexture(const char* name, uint32_t texture) const;
    void                SetCubeMap(const char* name, uint32_t texture) const;
    static void         ResetTextureUnits();
    // Binds the block to binding point 0 and uploads every record into
    // buffer, bound there.
    void                SetUniformBlock(const char* name, const std::vector<LightRecord>& records,
                                        uint32_t buffer) const;

    uint32_t            ID = 0;
    bool                transformFeedback = false;

    // The unit the next SetTexture or SetCubeMap takes; shared by all programs.
    static int          nextTextureUnit;

private:
    // A name's location, as the driver gave it for this program.
    class Location
    {
    public:
        std::string     name;
        int             location = -1;
    };

    int                 UniformLocation(const char* name) const;
    void                Link(const uint32_t* shaders, int count, const char* files);
    void                BindSampler(const char* name, uint32_t target, uint32_t texture) const;

    // Keyed by the caller's text, which is nearly always a literal; the
    // name is compared too, so a reused buffer never finds another's entry.
    mutable std::unordered_map<const char*, Location> locations;
};

// The particle record's outputs, in record order.
extern const char* const PARTICLE_VARYINGS[6];
