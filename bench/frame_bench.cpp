// The 3D frame. 2,000 opaque cube-mesh objects and one light: the whole
// Render (load queue, G-buffer, lighting, sky, forward passes, the
// post-processing chain into the window) with glFinish, against a minimal
// loop drawing the same meshes with "anim" into the same G-buffer with its
// uniform locations looked up once, at a 320 by 180 render size. The frame
// alone at 1600 by 900 is timed against the 16.7 ms of a 60 Hz frame.
//
// Needs a display (run under xvfb-run -s "-screen 0 1920x1080x24"). Each
// case is one entry of the table in main: a scene builder and the sizes.
//
// First, in a process of its own, each built stage runs in the program's own
// frame (the game build, full screen, rendering at 1600 by 900 once loaded,
// or at FRAME_BENCH_SIZE) for 600 frames at the fixed step of 1/64 s
// (FRAME_BENCH_FRAMES changes it): mean and worst frame time against the
// 16.7 ms budget, then every pass of the stage's frame, each timed with the
// GPU waited for, over a shorter run, then the stage held still: its Render
// against a bare loop of the same draws (meshes, one lighting pass, the sky,
// one full-screen pass into the window, the same 2D overlay).

#include "Compare.h"

#include "app/Application.h"
#include "app/MainLoop.h"
#include "app/PlayState.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/PrimitiveShapes.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "platform/SystemWindow.h"
#include "runtime/Factory.h"
#include "runtime/LevelManager.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/ZTime.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "tests/FactoryReset.h"
#include "tests/ModelFixtures.h"

#include <GL/glew.h>
#include <SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const unsigned cCubeModel = 0;
const int cCubes = 2000;
const int cColumns = 50;

graphics& Renderer()
{
    return graphics::GetInstance();
}

// A run tree of our own: the repository's shaders, no textures, and the
// working folder the renderer expects.
class BenchTree
{
public:
    BenchTree()
    {
        root = fs::temp_directory_path() / ("orrelune_frame_bench_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "images" / "DDS");
        fs::create_directories(root / "Sandtable");
        fs::create_directory_symlink(fs::path(ORRELUNE_SOURCE_DIR) / "shaders", root / "shaders");
        fs::current_path(root / "Sandtable");
    }
    ~BenchTree()
    {
        std::error_code error;
        fs::remove_all(root, error);
    }

    fs::path root;
};

Component* Add(GameObject* object, const char* className)
{
    return Interface::Factory::GetInstance()->AddComponent(object, className, false);
}

GameObject* Placed(const std::string& name, const ZVector3& position, float scale)
{
    GameObject* const object = Interface::Factory::GetInstance()->CreateGameObject(name, false);
    Transform* const transform = dynamic_cast<Transform*>(Add(object, "Transform"));
    transform->m_position = position;
    transform->m_scale = ZVector3(scale);
    return object;
}

// The cubes in a 50 by 40 grid facing the camera, each with its material,
// and a point light in front of them.
void BuildCubeField()
{
    for (int i = 0; i < cCubes; ++i)
    {
        const ZVector3 position(static_cast<float>(i % cColumns) * 0.5f - 12.25f,
                                static_cast<float>(i / cColumns) * 0.5f - 9.75f, 0.0f);
        GameObject* const object = Placed("Cube" + std::to_string(i), position, 0.4f);
        dynamic_cast<MeshComponent*>(Add(object, "MeshComponent"))->m_SceneID = static_cast<int>(cCubeModel);
        MaterialComponent* const material = dynamic_cast<MaterialComponent*>(Add(object, "MaterialComponent"));
        material->m_color = ZVector4(0.8f, 0.6f, 0.4f, 1.0f);
    }
    LightComponent* const light = dynamic_cast<LightComponent*>(Add(Placed("Light", ZVector3(0.0f, 0.0f, 8.0f), 1.0f),
                                                                     "LightComponent"));
    light->m_lightType = 2;
    light->m_diffuseIntensity = ZVector4(3.0f, 3.0f, 3.0f, 1.0f);
}

// Both window and render size, as a scene switch would leave them.
void UseSize(int width, int height)
{
    Renderer().Resize(width, height);
    Renderer().ChangeResolution(width, height);
}

// The program's frame clears these after every Render.
void ClearTransformFlags()
{
    for (const auto& [id, component] : Interface::Factory::GetInstance()->GetComponentMap()["Transform"])
    {
        static_cast<Transform*>(component)->m_matrixValid = false;
    }
}

// The scene of a case, built when the case before it had another.
void BuildScene(void (*build)())
{
    static void (*built)() = nullptr;
    if (built == build)
    {
        return;
    }
    FactoryTestAccess::Reset();
    Interface::Factory::GetInstance()->RegisterCoreComponents();
    build();
    built = build;
}

void RenderFrame()
{
    Renderer().Render(1.0f / 60.0f);
    glFinish();
    ClearTransformFlags();
}

void RenderFrames(benchmark::State& state, int width, int height)
{
    UseSize(width, height);
    // The driver builds its program variants on first use.
    for (int i = 0; i < 3; ++i)
    {
        RenderFrame();
    }
    for (auto _ : state)
    {
        RenderFrame();
    }
}

// The least a renderer must do for the same picture in the G-buffer.
void MinimalLoop(benchmark::State& state, int width, int height)
{
    UseSize(width, height);
    graphics& renderer = Renderer();
    renderer.UpdateViewProjection();
    std::vector<ZMatrix4> worlds;
    for (const auto& [id, component] : Interface::Factory::GetInstance()->GetComponentMap()["MeshComponent"])
    {
        worlds.push_back(component->owner->GetComponent<Transform>()->ApplyTRS());
    }
    const SceneFBX& cube = renderer.scenes[cCubeModel];
    const GLuint program = renderer.programs["anim"].ID;
    const GLint model = glGetUniformLocation(program, "modelMat");
    const GLint viewLocation = glGetUniformLocation(program, "viewMat");
    const GLint projection = glGetUniformLocation(program, "projMat");
    const GLint colour = glGetUniformLocation(program, "color");
    const GLint uvScale = glGetUniformLocation(program, "uvScaleMat");
    const GLint animated = glGetUniformLocation(program, "hasAnimations");
    static const GLenum attachments[7] = { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                           GL_COLOR_ATTACHMENT3, GL_COLOR_ATTACHMENT4, GL_COLOR_ATTACHMENT5,
                                           GL_COLOR_ATTACHMENT6 };
    for (auto _ : state)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, renderer.gBufferFBO);
        glViewport(0, 0, width, height);
        glDrawBuffers(7, attachments);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glUniformMatrix4fv(viewLocation, 1, GL_FALSE, renderer.view.ToFloats());
        glUniformMatrix4fv(projection, 1, GL_FALSE, renderer.projection.ToFloats());
        glUniformMatrix4fv(uvScale, 1, GL_FALSE, ZMatrix4::cIdentity.ToFloats());
        glUniform4f(colour, 0.8f, 0.6f, 0.4f, 1.0f);
        glUniform1i(animated, 0);
        glBindVertexArray(cube.vao);
        for (const ZMatrix4& world : worlds)
        {
            glUniformMatrix4fv(model, 1, GL_FALSE, world.ToFloats());
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cube.entries[0].numIndices), GL_UNSIGNED_INT,
                                     nullptr, 0);
        }
        glBindVertexArray(0);
        glFinish();
    }
}

// One measured scene: how it is built and the sizes it is drawn at.
class FrameCase
{
public:
    const char* name;
    void        (*build)();
    int         width;
    int         height;
    bool        compared;
};

const FrameCase CASES[] = {
    { "Cubes2000", BuildCubeField, 320, 180, true },
    { "Cubes2000At1600x900", BuildCubeField, 1600, 900, false },
};

bool StartRenderer(const BenchTree&)
{
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    if (!platform::StartVideo() || SDL_GL_LoadLibrary(nullptr) != 0)
    {
        return false;
    }
    const HWND window = platform::CreateWindow("frame bench", 1600, 900, platform::DefWindowProc);
    if (window == nullptr || !Renderer().SetUp(window, nullptr))
    {
        return false;
    }
    Renderer().assetsLoading = false;
    Renderer().RenderSkybox = false;
    Renderer().camera = MakeDefaultCamera(16, 9);
    Renderer().camera.Position = ZVector3(0.0f, 0.0f, 20.0f);
    Renderer().camera.Front = ZVector3(0.0f, 0.0f, -1.0f);
    Renderer().camera.Up = ZVector3(0.0f, 1.0f, 0.0f);
    SceneFBX& cube = Renderer().scenes[cCubeModel];
    cube = SceneFBX();
    cube.Init(Renderer().programs["anim"]);
    FillModel(cube, CubeGeometry());
    return cube.LoadScene("");
}

const char* const STAGES[] = { "ZQ_MainMenu", "Level1S1", "Level1S3", "Level1S3_2" };
const int cStageFrames = 600;
const int cPassFrames = 120;
const double cBudgetMs = 16.7;

// FRAME_BENCH_SIZE=1280x720 runs the stages in a window of that size,
// rendering at it once loaded, as the settings menu's resolutions do; the
// default is 1600 by 900.
void StageSize(int& width, int& height)
{
    width = 1600;
    height = 900;
    const char* const size = std::getenv("FRAME_BENCH_SIZE");
    int w = 0;
    int h = 0;
    if (size != nullptr && std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
    {
        width = w;
        height = h;
    }
}

// The program's run tree over the repository's content: a copy of the
// resources (a crash's recovery writes into them), the rest linked.
class StageTree
{
public:
    StageTree()
    {
        root = fs::temp_directory_path() / ("orrelune_stage_bench_" + std::to_string(getpid()));
        fs::remove_all(root);
        const fs::path source = ORRELUNE_SOURCE_DIR;
        fs::create_directories(root / "Sandtable");
        for (const char* const folder : { "shaders", "images", "Playbook" })
        {
            fs::create_directory_symlink(source / folder, root / folder);
        }
        fs::create_directory_symlink(source / "assets", root / "Sandtable" / "assets");
        fs::copy(source / "Resources", root / "Resources", fs::copy_options::recursive);
        int width = 0;
        int height = 0;
        StageSize(width, height);
        std::ofstream(root / "Sandtable" / "config.cfg") << width << " " << height << " 0\n";
        Interface::Factory::GetInstance()->RedirectResourceFolder("Resources", (root / "Resources").string());
        fs::current_path(root / "Sandtable");
    }
    ~StageTree()
    {
        std::error_code error;
        fs::remove_all(root, error);
    }

    fs::path root;
};

double Milliseconds(std::chrono::steady_clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

double TimedFrame(Application& application)
{
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    RunGuardedFrame(application);
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

// Frames until the game build plays the stage, at most a minute of game time.
bool ReachStage(Application& application, const char* stage)
{
    LevelManager::GetInstance().wantedScene = stage;
    for (int frame = 0; frame < 64 * 60; ++frame)
    {
        if (CurrentPlayState() == Playing && GetFactory()->GetCurrentSceneName() == stage)
        {
            return true;
        }
        RunGuardedFrame(application);
    }
    return false;
}

// The passes of the stage's frame and the rest of the frame (behaviours,
// physics, input, sound, the level manager, the swap and the flush), most
// expensive first, in milliseconds a frame.
std::vector<std::pair<std::string, double>> PassCosts(Application& application, int frames)
{
    std::map<std::string, double> seconds;
    graphics::GetInstance().passSeconds = &seconds;
    double total = 0.0;
    for (int frame = 0; frame < frames; ++frame)
    {
        total += TimedFrame(application);
    }
    graphics::GetInstance().passSeconds = nullptr;
    std::vector<std::pair<std::string, double>> costs;
    double passes = 0.0;
    for (const auto& [name, spent] : seconds)
    {
        costs.emplace_back(name, spent * 1000.0 / frames);
        passes += spent * 1000.0;
    }
    costs.emplace_back("outside the render (behaviours, physics, swap, flush)", (total - passes) / frames);
    std::sort(costs.begin(), costs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return costs;
}

// A mesh entry as the bare loop draws it.
class BareDraw
{
public:
    unsigned    vao = 0;
    GLsizei     count = 0;
    const void* offset = nullptr;
    GLint       baseVertex = 0;
    ZMatrix4    world;
};

// The least a renderer must do for the stage's picture, from what the last
// frame drew: its meshes into the G-buffer with "anim" (locations looked up
// once, one matrix a draw), its instance batches in one draw each, its
// primitives, one lighting pass, the sky, one full-screen pass into the
// window and the same 2D overlay; then the GPU waited for.
class BareStageLoop
{
public:
    explicit BareStageLoop(graphics& renderer)
        : renderer(renderer)
    {
        const FrameRecord& record = renderer.frameRecord;
        for (const MeshDraw& mesh : record.meshes)
        {
            const SceneFBX& model = renderer.scenes[static_cast<unsigned>(mesh.model)];
            Transform* const transform = mesh.object->GetComponent<Transform>();
            if (mesh.entry < 0 || static_cast<size_t>(mesh.entry) >= model.entries.size() || transform == nullptr)
            {
                continue;
            }
            const MeshEntry& entry = model.entries[static_cast<size_t>(mesh.entry)];
            draws.push_back(BareDraw{ model.vao, static_cast<GLsizei>(entry.numIndices),
                                      reinterpret_cast<const void*>(static_cast<uintptr_t>(entry.baseIndex) * 4u),
                                      static_cast<GLint>(entry.baseVertex), transform->ApplyTRS() });
        }
        for (const auto& [id, component] : GetFactory()->GetComponentMap()["MeshComponent"])
        {
            const MeshComponent* const mesh = dynamic_cast<const MeshComponent*>(component);
            if (mesh != nullptr && mesh->m_isInstance && mesh->owner != nullptr && mesh->owner->GetActiveState() != 0)
            {
                batches[{ mesh->m_SceneID, mesh->m_MeshEntryID }].push_back(
                    mesh->owner->GetComponent<Transform>()->ApplyTRS());
            }
        }
        for (const PrimitiveDraw& primitive : record.primitives)
        {
            for (const PrimitiveMesh& part : renderer.primitiveMeshes[primitive.mesh])
            {
                primitives.push_back(BareDraw{ part.vao, part.indexCount, nullptr, 0,
                                               primitive.object->GetComponent<Transform>()->ApplyTRS() });
            }
        }
        for (const auto& [id, component] : GetFactory()->GetComponentMap()["SpriteComponent"])
        {
            sprites.push_back(dynamic_cast<SpriteComponent*>(component));
        }
    }

    void Frame()
    {
        static const GLenum attachments[7] = { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                               GL_COLOR_ATTACHMENT3, GL_COLOR_ATTACHMENT4, GL_COLOR_ATTACHMENT5,
                                               GL_COLOR_ATTACHMENT6 };
        graphics& r = renderer;
        glViewport(0, 0, renderWidth, renderHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, r.gBufferFBO);
        glDrawBuffers(7, attachments);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        const Shader& anim = r.programs["anim"];
        anim.Use();
        anim.SetMat4("viewMat", r.view);
        anim.SetMat4("projMat", r.projection);
        anim.SetMat4("uvScaleMat", ZMatrix4::cIdentity);
        anim.SetInt("hasAnimations", 0);
        anim.SetVec4("color", 0.8f, 0.6f, 0.4f, 1.0f);
        const GLint model = glGetUniformLocation(anim.ID, "modelMat");
        for (const BareDraw& draw : draws)
        {
            glBindVertexArray(draw.vao);
            glUniformMatrix4fv(model, 1, GL_FALSE, draw.world.ToFloats());
            glDrawElementsBaseVertex(GL_TRIANGLES, draw.count, GL_UNSIGNED_INT, draw.offset, draw.baseVertex);
        }
        const Shader& instance = r.programs["instance"];
        instance.Use();
        for (const auto& [key, matrices] : batches)
        {
            r.scenes[static_cast<unsigned>(key.first)].RenderInstanced(static_cast<unsigned>(matrices.size()), r.view,
                                                                       r.projection, matrices, key.second, instance);
        }
        const Shader& primitive = r.programs["deferredGeom2"];
        primitive.Use();
        primitive.SetMat4("projMat", r.projection);
        for (const BareDraw& draw : primitives)
        {
            const ZMatrix4 modelView = r.view * draw.world;
            primitive.SetMat4("mvMat", modelView);
            primitive.SetMat4("normalMat", modelView.Inverted().Transposed());
            primitive.SetMat4("modelMat", draw.world);
            glBindVertexArray(draw.vao);
            glDrawElements(GL_TRIANGLES, draw.count, GL_UNSIGNED_INT, nullptr);
        }

        glBindFramebuffer(GL_FRAMEBUFFER, r.hdrFBO);
        glDrawBuffers(2, attachments);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        const Shader& light = r.programs["deferredLight"];
        light.Use();
        light.SetInt("numLights", r.numLights);
        light.SetTexture("colorTex", r.colorTex);
        light.SetTexture("posTex", r.posTex);
        light.SetTexture("nrmTex", r.nrmTex);
        light.SetTexture("depthTex", r.depthTex);
        light.SetTexture("shadowMap", r.shadowMap);
        light.SetTexture("shadowCoords", r.shadowCoordsTex);
        light.SetTexture("aoMetRoTex", r.aoMetRoTex);
        light.SetCubeMap("texCube", r.skyboxTex);
        light.SetMat4("viewMat", r.view);
        glBindVertexArray(r.quadVAO);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        Shader::ResetTextureUnits();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        if (r.RenderSkybox)
        {
            r.DrawSkybox();
            Shader::ResetTextureUnits();
        }

        glViewport(0, 0, r.width, r.height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const Shader& post = r.programs["fxaa"];
        post.Use();
        post.SetTexture("R_filterTexture", r.hdrColorTex);
        glBindVertexArray(r.quadVAO);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
        Shader::ResetTextureUnits();
        r.Render2D(sprites, 0.0f, r.projection, r.view);
        glFinish();
    }

    graphics&                                      renderer;
    std::vector<BareDraw>                          draws;
    std::map<std::pair<int, int>, std::vector<ZMatrix4>> batches;
    std::vector<BareDraw>                          primitives;
    std::vector<SpriteComponent*>                  sprites;
};

// The stage held still: our Render against the bare loop of the same
// draws, each the fastest of a few rounds (a shared machine only adds time).
void CompareWithBareLoop(const char* stage)
{
    const int cRounds = 3;
    const int cFrames = 10;
    graphics& renderer = graphics::GetInstance();
    RenderFrame();
    BareStageLoop bare(renderer);
    double ours = 1e30;
    double theirs = 1e30;
    for (int round = 0; round < cRounds; ++round)
    {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < cFrames; ++frame)
        {
            RenderFrame();
        }
        ours = std::min(ours, Milliseconds(std::chrono::steady_clock::now() - start) / cFrames);
        start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < cFrames; ++frame)
        {
            bare.Frame();
        }
        theirs = std::min(theirs, Milliseconds(std::chrono::steady_clock::now() - start) / cFrames);
    }
    std::printf("%-14s render %7.2f ms  bare loop %7.2f ms  (%zu meshes, %zu batches, %zu primitive parts)"
                "  ours/theirs %.2f\n",
                stage, ours, theirs, bare.draws.size(), bare.batches.size(), bare.primitives.size(), ours / theirs);
}

// FRAME_BENCH_FRAMES=120 shortens each stage's run.
int StageFrames()
{
    const char* const frames = std::getenv("FRAME_BENCH_FRAMES");
    const int count = frames != nullptr ? std::atoi(frames) : 0;
    return count > 0 ? count : cStageFrames;
}

int MeasureStages()
{
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    const StageTree tree;
    ZTime::SetFixedStep(1.0f / 64.0f);
    Application application((tree.root / "Sandtable").string() + "/");
    if (!application.windowManager.StartFault().empty() || application.windowManager.windows.empty())
    {
        std::printf("frame_bench: the program cannot start here; no stage measured\n");
        return 0;
    }
    GetFactory()->Init();
    GetFactory()->PushUndoState(1);
    PauseMenuSystem::GetInstance().pauseLocked = true;

    const int stageFrames = StageFrames();
    const int passFrames = std::min(cPassFrames, stageFrames);
    std::printf("stage frames: %d fixed steps of 1/64 s each, the program's frame\n", stageFrames);
    // FRAME_BENCH_STAGES="Level1S3 Level1S3_2" times only those: a stage
    // costs minutes on the software renderer.
    const char* const only = std::getenv("FRAME_BENCH_STAGES");
    for (const char* const stage : STAGES)
    {
        if (only != nullptr && (" " + std::string(only) + " ").find(" " + std::string(stage) + " ") == std::string::npos)
        {
            continue;
        }
        if (!ReachStage(application, stage))
        {
            std::printf("%-14s not reached\n", stage);
            continue;
        }
        int width = 0;
        int height = 0;
        StageSize(width, height);
        if (renderWidth != width || renderHeight != height)
        {
            graphics::GetInstance().ChangeResolution(width, height);
        }
        std::vector<double> frames;
        for (int frame = 0; frame < stageFrames; ++frame)
        {
            frames.push_back(TimedFrame(application));
        }
        double sum = 0.0;
        for (const double spent : frames)
        {
            sum += spent;
        }
        const double mean = sum / stageFrames;
        const double worst = *std::max_element(frames.begin(), frames.end());
        std::printf("%-14s %dx%d  mean %7.2f ms (%.2fx budget)  worst %7.2f ms (%.2fx budget)\n", stage,
                    renderWidth, renderHeight, mean, mean / cBudgetMs, worst, worst / cBudgetMs);
        std::printf("  passes of %s (ms a frame over %d frames, GPU waited for after each pass):\n", stage,
                    passFrames);
        for (const auto& [name, spent] : PassCosts(application, passFrames))
        {
            std::printf("    %-55s %7.2f\n", name.c_str(), spent);
        }
        CompareWithBareLoop(stage);
        std::fflush(stdout);
    }
    std::fflush(stdout);
    return 0;
}

// The stages in a child process: the program's own renderer set-up there
// leaves this one's untouched.
void MeasureStagesApart()
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        _exit(MeasureStages());
    }
    if (child > 0)
    {
        int status = 0;
        waitpid(child, &status, 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    MeasureStagesApart();
    const BenchTree tree;
    if (!StartRenderer(tree))
    {
        std::printf("frame_bench: no display or no OpenGL 4.5 context; nothing measured\n");
        return 0;
    }
    for (const FrameCase& c : CASES)
    {
        const int width = c.width;
        const int height = c.height;
        void (*const build)() = c.build;
        benchmark::RegisterBenchmark((std::string(c.name) + "/ours").c_str(),
                                     [=](benchmark::State& state)
                                     {
                                         BuildScene(build);
                                         RenderFrames(state, width, height);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        if (c.compared)
        {
            benchmark::RegisterBenchmark((std::string(c.name) + "/theirs").c_str(),
                                         [=](benchmark::State& state)
                                         {
                                             BuildScene(build);
                                             MinimalLoop(state, width, height);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    // Reported in the cases' unit, milliseconds.
    double milliseconds = 0.0;
    if (reporter.OursSeconds("Cubes2000At1600x900", milliseconds))
    {
        std::printf("\nframe at 1600x900: %.2f ms (budget 16.7 ms)\n", milliseconds);
    }
    benchmark::Shutdown();
    return 0;
}
