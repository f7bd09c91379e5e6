// The renderer's 21 programs against what the passes set on them, and the
// Shader setters.
#include "../../graphics/tests/GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/LightRecord.h"
#include "factory/shader/Shader.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include <map>

namespace
{

// These are the enums glGetActiveUniform reports, so a table entry compares directly with the
// driver's answer. A sampler is listed under its sampler type, although a pass sets it with an
// integer unit.
const GLenum M = GL_FLOAT_MAT4;
const GLenum F = GL_FLOAT;
const GLenum I = GL_INT;
const GLenum B = GL_BOOL;
const GLenum V3 = GL_FLOAT_VEC3;
const GLenum V4 = GL_FLOAT_VEC4;
const GLenum S2 = GL_SAMPLER_2D;
const GLenum SC = GL_SAMPLER_CUBE;

// The name must match the driver's spelling exactly. Drivers report an array with a trailing
// "[0]", so an array entered by its bare name would not be found.
struct Uniform
{
    const char* name;
    GLenum      type;
};

// One row of expectations. The name is also the key under which the renderer keeps the linked
// program.
struct Program
{
    const char*                 name;
    std::vector<Uniform>        uniforms;
    // The exact index glGetAttribLocation must return for each input; an input left out of the
    // list goes unchecked.
    std::vector<std::pair<const char*, GLint>> attributes;
    const char*                 block;
};

// Every uniform a pass sets on each program, of its setter's type.
const std::vector<Uniform> MATERIAL = {
    { "color", V4 }, { "ao", F }, { "metal", F }, { "normalMap", S2 }, { "rough", F }, { "tex", S2 },
    { "aoMap", S2 }, { "metalMap", S2 }, { "roughMap", S2 }, { "t_color", F }, { "t_ao", F }, { "t_metal", F },
    { "t_rough", F }, { "uvScaleMat", M }, { "lightSpaceMatrix", M },
};
// Joined with MATERIAL for the two programs that skin meshes. Types must match exactly:
// hasAnimations is an int here while the other two flags are bools.
const std::vector<Uniform> MODEL_MATERIAL = {
    { "heightMap", S2 }, { "hasNormalMap", B }, { "hasHeightMap", B }, { "heightScale", F }, { "viewPos", V4 },
    { "GammaCorrect", B }, { "hasAnimations", I }, { "viewMat", M }, { "projMat", M },
};
const std::vector<std::pair<const char*, GLint>> QUAD = { { "aCorner", 0 } };
const std::vector<std::pair<const char*, GLint>> MODEL = {
    { "aPosition", 0 }, { "aTexCoord", 1 }, { "aNormal", 2 }, { "aBoneIds", 3 }, { "aWeights", 4 },
    { "aTangent", 5 }, { "aBitangent", 6 },
};
// Not interchangeable with MODEL: the normal sits at 1 instead of 2 and the texture coordinate at
// 4 instead of 1, so vertex arrays laid out for one list feed the wrong inputs of the other.
const std::vector<std::pair<const char*, GLint>> PRIMITIVE = {
    { "aPosition", 0 }, { "aNormal", 1 }, { "aTangent", 2 }, { "aBitangent", 3 }, { "aTexCoord", 4 },
};

// The first list is taken by value, so the shared constants stay unchanged. Duplicates are kept
// and would merely be checked twice.
std::vector<Uniform> Join(std::vector<Uniform> a, const std::vector<Uniform>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds one row for each program the renderer builds. A program added to the renderer needs a row
// here too, since the first test compares the two counts.
std::vector<Program> ProgramTable()
{
    // Works on a copy, so the list for "anim" stays free of the per-instance input, which follows
    // MODEL's locations 0 to 6 at 7.
    std::vector<std::pair<const char*, GLint>> instance = MODEL;
    instance.push_back({ "aInstanceMatrix", 7 });
    // An empty uniform list, as for "shadowMap", leaves only the link status and the attribute
    // locations to check. The jump from 3 to 6 in the locations of "trail" is part of what is
    // expected.
    return {
        { "fxaa", { { "R_filterTexture", S2 }, { "R_inverseFilterTextureSize", V3 }, { "R_fxaaSpanMax", F },
                    { "R_fxaaReduceMin", F }, { "R_fxaaReduceMul", F } }, QUAD, nullptr },
        { "debug", { { "image", S2 }, { "bright", S2 }, { "uLensFlareTex", S2 }, { "LensAlpha", F } }, QUAD, nullptr },
        { "ghost", { { "image", S2 }, { "bright", S2 }, { "uGhosts", I }, { "uGhostDispersal", F },
                     { "uHaloWidth", F }, { "uDistortion", F } }, QUAD, nullptr },
        { "blur", { { "horizontal", B }, { "image", S2 }, { "paired", B }, { "image2", S2 } }, QUAD, nullptr },
        { "lightVol", { { "mvMat", M }, { "normalMat", M }, { "projMat", M }, { "color", V4 } },
          { { "aPosition", 0 }, { "aNormal", 1 } }, nullptr },
        { "skyBox", { { "texCube", SC }, { "glowThreshold", F }, { "viewMat", M }, { "projMat", M },
                      { "modelMat", M } }, { { "aPosition", 0 } }, nullptr },
        { "deferredLight", { { "numLights", I }, { "colorTex", S2 }, { "posTex", S2 }, { "nrmTex", S2 },
                             { "depthTex", S2 }, { "shadowMap", S2 }, { "shadowCoords", S2 }, { "aoMetRoTex", S2 },
                             { "texCube", SC }, { "viewMat", M }, { "glowThreshold", F }, { "lightPassDebug", I } },
          QUAD, "LightBlock" },
        { "shadowMap", {}, { { "aPosition", 0 } }, nullptr },
        { "deferredGeom", { { "lightSpaceMatrix", M } }, { { "aPosition", 0 }, { "aNormal", 1 } }, nullptr },
        { "deferredGeom2", Join(MATERIAL, { { "mvMat", M }, { "normalMat", M }, { "modelMat", M }, { "projMat", M } }),
          PRIMITIVE, nullptr },
        { "drawLines", { { "vMat", M }, { "projMat", M }, { "mMat", M }, { "color", V4 } }, { { "aPosition", 0 } },
          nullptr },
        { "deferredGeomHeight", { { "lightSpaceMatrix", M }, { "tex", S2 }, { "aoMap", S2 }, { "metalMap", S2 },
                                  { "normalMap", S2 }, { "roughMap", S2 }, { "color", V4 }, { "ao", F },
                                  { "metal", F }, { "rough", F }, { "heightMap", S2 }, { "heightScale", F },
                                  { "mvMat", M }, { "normalMat", M }, { "modelMat", M }, { "projMat", M },
                                  { "normalWorldMat", M }, { "viewPos", V4 }, { "uvScaleMat", M } },
          PRIMITIVE, nullptr },
        { "texture", { { "uVP", M }, { "vMat", M }, { "flatColor", V4 }, { "model", M }, { "uvMat", M },
                       { "aspRatio", F }, { "myTextureSampler", S2 }, { "HasMask", I }, { "maskTexture", S2 } },
          { { "aPosition", 0 }, { "aTexCoord", 4 } }, nullptr },
        { "anim", Join(Join(MATERIAL, MODEL_MATERIAL), { { "modelMat", M } }), MODEL, "BonesBlock" },
        { "text", { { "projection", M }, { "textColor", V4 }, { "text", S2 } }, { { "aVertex", 0 } }, nullptr },
        { "particle", { { "gRandomTexture", GL_SAMPLER_1D }, { "gLauncherLifetime", F }, { "gPosition", V3 },
                        { "gScale", V3 }, { "gShellLifetime", F }, { "gSpeed", F }, { "gVelocity", V3 },
                        { "gTime", F }, { "gDeltaTimeMillis", F }, { "gRadius", F }, { "gVariation", F },
                        { "gScaleUp", I }, { "gScaleDecaySpeed", V3 }, { "gColor", V4 }, { "gColorDiff", V4 },
                        { "gColorLifeTime", F }, { "gTimeUp", F } },
          { { "aType", 0 }, { "aPosition", 1 }, { "aScale", 2 }, { "aVelocity", 3 }, { "aAge", 4 }, { "aColor", 5 } },
          nullptr },
        { "billboard", { { "gColorMap", S2 }, { "gBillboardSize", F }, { "gCameraPos", V3 }, { "gVP", M },
                         { "gRotationX", V3 }, { "gRotationY", V3 }, { "gRotationZ", V3 }, { "gBillboarded", I },
                         { "gUniformScale", I }, { "gAngle", F }, { "gColorUniform", I }, { "gColor", V4 } },
          { { "aPosition", 0 }, { "aScale", 1 }, { "aColor", 2 } }, nullptr },
        { "instance", Join(MATERIAL, MODEL_MATERIAL), instance, "BonesBlock" },
        { "trail", { { "viewMat", M }, { "projMat", M }, { "camPos", V3 }, { "width", F } },
          { { "aPoint", 0 }, { "aColor", 1 }, { "aPrevious", 2 }, { "aNext", 3 },
            { "aWidthScale", 6 } }, nullptr },
        { "Trans", { { "Color", V4 }, { "gColorMap", S2 }, { "uvScaleMat", M }, { "viewMat", M }, { "projMat", M },
                     { "modelMat", M } }, { { "aPosition", 0 }, { "aTexCoord", 1 } }, nullptr },
        { "Copy", { { "image", S2 }, { "FlareThreshold", F } }, QUAD, nullptr },
    };
}

// Set on a program but not read by it, and why: the sky and the transparent
// meshes are drawn unskinned (the transparent pass uploads no bones, so the
// uniform binding holds the light block then).
const std::vector<std::pair<const char*, const char*>> IGNORED = {
    { "skyBox", "hasAnimations" },
    { "Trans", "hasAnimations" },
};

// The tests query live GL objects, so they need the renderer's context and its built programs.
// They share one renderer through GetInstance, which is why tests that change its state put it
// back.
class Programs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so no GL call is made
        // without a context.
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
    }

    static GLuint Id(const char* name)
    {
        // An unknown name throws here. Indexing with operator[] would instead add an empty Shader
        // with ID 0 and alter the count the first test relies on.
        return graphics::GetInstance().programs.at(name).ID;
    }

    // Asks for the number of active uniforms, then for each one by index. A uniform the linker
    // dropped because no stage reads it is absent from the result; members of uniform blocks are
    // present.
    static std::map<std::string, GLenum> ActiveUniforms(GLuint program)
    {
        std::map<std::string, GLenum> active;
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i)
        {
            // Longer names would be cut to 127 characters and a terminator, and then miss their
            // table entry.
            char name[128] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
            active[name] = type;
        }
        return active;
    }
};

TEST_F(Programs, EveryUniformAPassSetsIsActiveWithItsSettersType)
{
    const std::vector<Program> programs = ProgramTable();
    // Equal counts, together with Id throwing on an unknown name, mean that distinct rows cover
    // the renderer's whole set.
    ASSERT_EQ(programs.size(), graphics::GetInstance().programs.size());
    for (const Program& program : programs)
    {
        SCOPED_TRACE(program.name);
        const GLuint id = Id(program.name);
        GLint linked = GL_FALSE;
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        const std::map<std::string, GLenum> active = ActiveUniforms(id);
        for (const Uniform& uniform : program.uniforms)
        {
            const auto found = active.find(uniform.name);
            // Has to be an ASSERT, because the iterator is dereferenced next. It leaves the whole
            // test, so programs further down the table are not checked after such a failure.
            ASSERT_NE(found, active.end()) << uniform.name << " is not active";
            EXPECT_EQ(found->second, uniform.type) << uniform.name;
            // Being active is not enough: a member of a uniform block is active too but has
            // location -1, where a setter could not reach it.
            EXPECT_NE(glGetUniformLocation(id, uniform.name), -1) << uniform.name;
        }
        for (const auto& [attribute, location] : program.attributes)
        {
            // An input that is missing or unused gives -1, which no table entry expects.
            EXPECT_EQ(glGetAttribLocation(id, attribute), location) << attribute;
        }
    }
    for (const auto& [program, uniform] : IGNORED)
    {
        // GL silently ignores a value set at location -1, so these calls have no effect. If a
        // shader starts to read the name, this fails and the reason given in IGNORED no longer
        // holds.
        EXPECT_EQ(glGetUniformLocation(Id(program), uniform), -1) << program << " now reads " << uniform;
    }
}

TEST_F(Programs, TheLightBlockMatchesTheLightRecord)
{
    const GLuint id = Id("deferredLight");
    const GLuint block = glGetUniformBlockIndex(id, "LightBlock");
    ASSERT_NE(block, GL_INVALID_INDEX);
    GLint size = 0;
    glGetActiveUniformBlockiv(id, block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    // Room for 512 records of 128 bytes, 65536 bytes in all. The buffer uploaded for it may be
    // longer, but the shader reaches only this much.
    EXPECT_EQ(size, 512 * 128);
    const char* const names[] = {
        "lights[0].position", "lights[0].viewPosition", "lights[0].lookAt", "lights[0].viewDirection",
        "lights[0].diffuse", "lights[0].spareColour", "lights[0].spareScalar", "lights[0].lightType",
        "lights[0].umbra", "lights[0].penumbra", "lights[0].cs", "lights[1].position",
    };
    // Entry i belongs to names[i], so both lists must be edited together. The last pair checks the
    // array stride: lights[1].position has to start sizeof(LightRecord) bytes in, or every record
    // after the first would be read shifted.
    const GLint expected[] = {
        offsetof(LightRecord, position), offsetof(LightRecord, viewPosition), offsetof(LightRecord, lookAt),
        offsetof(LightRecord, viewDirection), offsetof(LightRecord, diffuse), offsetof(LightRecord, spareColour),
        offsetof(LightRecord, spareScalar), offsetof(LightRecord, lightType), offsetof(LightRecord, umbra),
        offsetof(LightRecord, penumbra), offsetof(LightRecord, cs), sizeof(LightRecord),
    };
    GLuint indices[12] = {};
    glGetUniformIndices(id, 12, names, indices);
    GLint offsets[12] = {};
    // One invalid index makes GL reject the whole query and leave the offsets at 0. The loop
    // therefore asserts each index before comparing, so the failure names the missing member.
    glGetActiveUniformsiv(id, 12, indices, GL_UNIFORM_OFFSET, offsets);
    for (int i = 0; i < 12; ++i)
    {
        ASSERT_NE(indices[i], GL_INVALID_INDEX) << names[i];
        EXPECT_EQ(offsets[i], expected[i]) << names[i];
    }
}

TEST_F(Programs, BothSkinningProgramsGiveTheBoneBlockOneIndexAndSize)
{
    const GLuint anim = glGetUniformBlockIndex(Id("anim"), "BonesBlock");
    const GLuint instance = glGetUniformBlockIndex(Id("instance"), "BonesBlock");
    ASSERT_NE(anim, GL_INVALID_INDEX);
    // The first index is already known to be valid, so equality also proves that "instance" has
    // the block.
    EXPECT_EQ(instance, anim);
    for (const char* program : { "anim", "instance" })
    {
        GLint size = 0;
        // The index found in "anim" is used for both programs, which the equality above makes
        // possible. The expected size is 1024 entries of 64 bytes, 65536 bytes.
        glGetActiveUniformBlockiv(Id(program), anim, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        EXPECT_EQ(size, 1024 * 64) << program;
    }
}

TEST_F(Programs, OnlyTheParticleUpdateCapturesItsSixOutputsInOrder)
{
    const GLuint particle = Id("particle");
    GLint count = 0;
    glGetProgramiv(particle, GL_TRANSFORM_FEEDBACK_VARYINGS, &count);
    // The queries below run over indices 0 to 5, so a different count ends the test here.
    ASSERT_EQ(count, 6);
    GLint mode = 0;
    glGetProgramiv(particle, GL_TRANSFORM_FEEDBACK_BUFFER_MODE, &mode);
    EXPECT_EQ(mode, GL_INTERLEAVED_ATTRIBS);
    const char* const names[6] = { "Type1", "Position1", "Scale1", "Velocity1", "Age1", "Color1" };
    // Interleaved capture packs these without gaps: 1 + 3 + 3 + 3 + 1 + 4 = 15 floats, or 60 bytes
    // for each captured vertex. A change in order or type moves every later field of the record.
    const GLenum types[6] = { F, V3, V3, V3, F, V4 };
    for (GLuint i = 0; i < 6; ++i)
    {
        char name[32] = {};
        GLsizei size = 0;
        GLenum type = 0;
        glGetTransformFeedbackVarying(particle, i, sizeof(name), nullptr, &size, &type, name);
        EXPECT_STREQ(name, names[i]);
        EXPECT_EQ(type, types[i]) << names[i];
    }
    // The variable still holds 6 from the particle query, so a 0 can only come from this one.
    glGetProgramiv(Id("billboard"), GL_TRANSFORM_FEEDBACK_VARYINGS, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(Programs, TexturesTakeUnitsZeroOneTwoAfterAReset)
{
    const Shader& program = graphics::GetInstance().programs.at("deferredLight");
    GLuint textures[3] = {};
    glGenTextures(2, textures);
    // A generated name gets its kind at its first bind, so the setters below make the first two 2D
    // textures and this one a cube map.
    glGenTextures(1, &textures[2]);
    program.Use();
    // A start value other than 0 gives the reset something to undo. After it the three setters
    // take units 0, 1 and 2 and leave the counter at 3.
    Shader::nextTextureUnit = 9;
    Shader::ResetTextureUnits();
    program.SetTexture("colorTex", textures[0]);
    program.SetTexture("posTex", textures[1]);
    program.SetCubeMap("texCube", textures[2]);
    EXPECT_EQ(Shader::nextTextureUnit, 3);
    const char* const samplers[3] = { "colorTex", "posTex", "texCube" };
    const GLenum bindings[3] = { GL_TEXTURE_BINDING_2D, GL_TEXTURE_BINDING_2D, GL_TEXTURE_BINDING_CUBE_MAP };
    for (int unit = 0; unit < 3; ++unit)
    {
        GLint value = -1;
        glGetUniformiv(program.ID, glGetUniformLocation(program.ID, samplers[unit]), &value);
        EXPECT_EQ(value, unit) << samplers[unit];
        // A binding query answers for the active unit, so the unit must be selected before the
        // bound texture is read.
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint bound = 0;
        glGetIntegerv(bindings[unit], &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), textures[unit]) << samplers[unit];
    }
    // The counter and the active unit outlive this test, so both go back to 0 for whatever draws
    // next.
    Shader::ResetTextureUnits();
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(3, textures);
}

// Locations are kept per program and name: a caller's buffer that now holds
// another name reaches that name's uniform, and each program has its own.
TEST_F(Programs, SettersReachTheNamedUniformWhateverTextHoldsTheName)
{
    const Shader& program = graphics::GetInstance().programs.at("anim");
    program.Use();
    char name[16] = "ao";
    program.SetFloat(name, 0.25f);
    // The address stays the same while the text changes. A lookup by address alone would return
    // the location of "ao", and 0.75 would land there while "rough" kept its old value.
    std::snprintf(name, sizeof(name), "%s", "rough");
    program.SetFloat(name, 0.75f);
    // Reads back through the driver's own location, past the one Shader keeps, and names the
    // program explicitly, so it works whichever program is current. A read that fails leaves -1.
    const auto value = [&program](const char* uniform)
    {
        GLfloat read = -1.0f;
        glGetUniformfv(program.ID, glGetUniformLocation(program.ID, uniform), &read);
        return read;
    };
    // Quarters and halves are exact in binary floating point, so equality needs no tolerance.
    EXPECT_EQ(value("ao"), 0.25f);
    EXPECT_EQ(value("rough"), 0.75f);

    const Shader& other = graphics::GetInstance().programs.at("instance");
    other.Use();
    other.SetFloat("rough", 0.5f);
    GLfloat read = -1.0f;
    glGetUniformfv(other.ID, glGetUniformLocation(other.ID, "rough"), &read);
    EXPECT_EQ(read, 0.5f);
    // Setting "rough" on the other program must not have touched this one's value.
    EXPECT_EQ(value("rough"), 0.75f);
    // Leaves no program current, so a setter called later without Use cannot write into
    // "instance".
    glUseProgram(0);
}

TEST_F(Programs, TheLightBlockUploadsAllThousandRecordsAtBindingZero)
{
    graphics& renderer = graphics::GetInstance();
    const Shader& program = renderer.programs.at("deferredLight");
    program.Use();
    // Marks the last record, so an upload that stops early is noticed.
    renderer.lights[999].spareScalar = 7.5f;
    program.SetUniformBlock("LightBlock", renderer.lights, renderer.lightUBO);
    GLint bound = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), renderer.lightUBO);
    GLint size = 0;
    glGetNamedBufferParameteriv(renderer.lightUBO, GL_BUFFER_SIZE, &size);
    // 1000 records of 128 bytes.
    EXPECT_EQ(size, 128000);
    GLint binding = -1;
    glGetActiveUniformBlockiv(program.ID, glGetUniformBlockIndex(program.ID, "LightBlock"),
                              GL_UNIFORM_BLOCK_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    LightRecord last;
    // Reads the final 128 bytes, from offset 127872 up to the end at 128000. This test sets only
    // spareScalar; the lightType of 2 is what the renderer's record already held.
    glGetNamedBufferSubData(renderer.lightUBO, 999 * 128, 128, &last);
    EXPECT_EQ(last.spareScalar, 7.5f);
    EXPECT_EQ(last.lightType, 2);
    // The renderer is shared, so the mark is cleared from its list. The GPU buffer keeps it until
    // the next upload.
    renderer.lights[999] = LightRecord();
}

TEST_F(Programs, AVertexFileThatDoesNotCompileEndsTheProgramNamingIt)
{
    // This style starts the child by running the test binary anew. A plain fork copies only the
    // calling thread, which is unreliable when a graphics driver has threads of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Static: the dying child leaves no folder behind.
    static const RunTree tree;
    // The text is "void main(" and a line break: an unfinished declaration that no GLSL version
    // accepts.
    WriteFile(tree.root / "broken.vs", { 'v', 'o', 'i', 'd', ' ', 'm', 'a', 'i', 'n', '(', '\n' });
    // Named strings keep the character pointers valid while the constructor runs.
    const std::string vertex = (tree.root / "broken.vs").string();
    // The fragment file does not exist: it must never be reached.
    const std::string fragment = (tree.root / "absent.fs").string();
    // Both the exit code and the text on stderr must match. The pattern gives only the file name,
    // so the folder may be anything.
    EXPECT_EXIT(Shader(vertex.c_str(), fragment.c_str()), ::testing::ExitedWithCode(1),
                "broken\\.vs: shader does not compile");
}

// A pipe in a shader's place would block the start for good: it is refused at
// once, like a missing or empty file.
TEST_F(Programs, AFileThatCannotBeReadEndsTheProgramNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static const RunTree tree;
    WriteFile(tree.root / "empty.vs", {});
    // Without this check a pipe that could not be made would show up as a confusing mismatch in
    // the last case.
    ASSERT_EQ(mkfifo((tree.root / "pipe.vs").c_str(), 0600), 0);
    // Pairs a file with the pattern its message must match. The first file is deliberately never
    // created.
    struct Case
    {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        { "absent.vs", "absent\\.vs: cannot open \".*absent\\.vs\": No such file" },
        { "empty.vs", "empty\\.vs: shader file missing or empty" },
        { "pipe.vs", "pipe\\.vs: \".*pipe\\.vs\" is not a regular file" },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.file);
        const std::string vertex = (tree.root / test.file).string();
        // The same path serves both stages, so the expected message does not depend on which is
        // read first.
        EXPECT_EXIT(Shader(vertex.c_str(), vertex.c_str()), ::testing::ExitedWithCode(1), test.line);
    }
}

} // namespace
