#pragma once

#include "factory/graphics/Camera.h"
#include "factory/graphics/FrameRecord.h"
#include "factory/graphics/LightRecord.h"
#include "factory/graphics/ParticleSystem.h"
#include "factory/graphics/PrimitiveMesh.h"
#include "factory/graphics/TextManager.h"
#include "factory/scenefbx/SceneFBX.h"
#include "factory/shader/Shader.h"
#include "math/Matrix4.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "physics/Shapes.h"
#include "platform/PlatformTypes.h"

#include <cfloat>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class AnimationComponent;
class BlurChain;
class Component;
class GameObject;
class GraphicsComponent;
class LightComponent;
class MaterialComponent;
class MeshComponent;
class ParticleEmitterComponent;
class SpriteComponent;
class thread_pool;
class TrailRenderer;

// A transparent object of the frame and its distance from the camera.
class TransparentEntry
{
public:
    GameObject*         object = nullptr;
    float               distance = FLT_MAX;
};

// Sort order of the transparent list: the farthest first.
bool FartherFirst(const TransparentEntry& a, const TransparentEntry& b);

// The drawable components of one frame, taken from the factory's live store
// at its start and dropped at its end, each in component-id order, and the
// root object ids in the factory's order.
class FrameLists
{
public:
    std::vector<GraphicsComponent*>        graphicsComponents;
    std::vector<LightComponent*>           lights;
    std::vector<MeshComponent*>            meshes;
    std::vector<ParticleEmitterComponent*> emitters;
    std::vector<SpriteComponent*>          sprites;
    std::vector<TrailRenderer*>            trails;
    std::vector<AnimationComponent*>       animations;
    std::vector<int>                       roots;
};

// The size of every off-screen render target.
extern int renderWidth;
extern int renderHeight;

// The renderer: the window's OpenGL context, the programs, the textures and
// the render targets, the tables components look names up in and the
// settings scene files carry. Without a context nothing here calls OpenGL.
class graphics
{
public:
    static graphics&    GetInstance();

                        graphics(const graphics&) = delete;
    graphics&           operator=(const graphics&) = delete;

    // SDL chose the pixel format with the window.
    void                Init();
    // Context, programs, textures, render targets, quad, light buffer and
    // shadow target for window; false when no context can be made. A failed
    // OpenGL load or a shader that does not build ends the program.
    bool                SetUp(HWND window, thread_pool* pool);
    // One frame's drawing into the back buffer: the load queue, then the
    // scene through the G-buffer, lighting, forward passes and
    // post-processing into the window, the debug lines and the 2D overlay.
    // While models load in the game build, the 2D overlay only. Without a
    // context every step runs but its OpenGL calls; frameRecord says what
    // was drawn.
    void                Render(float dt);
    // The overlay, over whatever the frame drew: tweens stepped, then the
    // sprites greatest sortOrder first, then the enabled texts, with the
    // viewport and depth test the frame left. Without a context tweens and
    // sprite frames still step and text colours are still clamped.
    void                Render2D(const std::vector<SpriteComponent*>& sprites, float dt,
                                 MathLib::ZMatrix4 projection, MathLib::ZMatrix4 view);
    // The text components the 2D pass draws from the next frame on; null
    // goes back to the live store's.
    void                SetTextCompMap(std::map<int, Component*>* map);
    // Draws object into the G-buffer (or sets it aside as transparent or as
    // an instance) and then its children; frame is the animation frame of
    // the nearest animated ancestor.
    void                DrawObject(GameObject* object, float frame);
    // Presents the back buffer of the first window; once after
    // PresentLoadingOverlay, nothing, that overlay standing for the frame.
    void                Draw();
    // The loading overlay (the "Loading" animation over the clear colour, as
    // at start-up) drawn into the window and presented at once, so a scene
    // load that holds up the frame shows it; frameRecord notes it. It counts
    // as the frame's present, with a context or without.
    void                PresentLoadingOverlay();
    // That overlay drawn into the window's back buffer alone; false, with
    // nothing drawn, without a context.
    bool                DrawLoadingOverlay();
    // Deletes the render targets that CreateFrameBuffers makes.
    void                CleanUp();
    // Every render target at the render size (the mask at the window size).
    void                CreateFrameBuffers();

    // A new window size; the render size stays. A side of 0 or less, or
    // the size already in force, changes nothing.
    void                Resize(int width, int height);
    // A new render size; the window size stays. A side of 0 or less, or
    // the size already in force, changes nothing.
    void                ChangeResolution(int width, int height);

    // Loads every DDS file under "../images/DDS/" into the texture tables;
    // nothing without a context.
    void                LoadTexture();
    // Texture look-up by the bare or the file name: exact, then with ".dds".
    // The first index in index order; index is left as it is when none is.
    bool                FindTextureIndex(const std::string& name, int& index) const;
    // The same rule, the greatest index: the sprites' look-up.
    bool                FindLastTextureIndex(const std::string& name, int& index) const;
    // The OpenGL texture of an index; 0 for an index not loaded.
    uint32_t            TextureOf(int index) const;
    // The frames of an animation folder: exact, then with ".anim"; null when
    // there is none.
    const std::vector<int>* FindAnimFrames(const std::string& name) const;

    // The camera's view and projection for the frame.
    void                UpdateViewProjection();
    // Normalised device coordinates of a world point (its w taken as given).
    MathLib::ZVector2   World2Screen(const MathLib::ZVector4& point) const;
    // The world point at a screen position: on the near plane for depth -1,
    // else depth ahead of the eye. The eye's frame is the inverse of matrix
    // when useMatrix is set, else of view; the rectangle is the camera's.
    MathLib::ZVector4   Screen2World(const MathLib::ZVector2& ndc, float depth, bool useMatrix = false,
                                     const MathLib::ZMatrix4& matrix = MathLib::ZMatrix4::cIdentity) const;
    // Both set followSceneCamera and copy a scene camera's pose. The first
    // takes the lowest-id CameraComponent of the live store and its planes
    // too; none leaves the camera as it is. The second takes the object's
    // pose when it has a CameraComponent.
    void                SwitchCam();
    void                SwitchCam(GameObject* object);

    // Queues a batch for this frame's line pass; colour 0 to 255 a channel.
    void                AddLines(const std::vector<LineSegment>& segments, MathLib::ZMatrix4 model,
                                 MathLib::ZVector4 colour);
    void                ClearLines();
    // One batch with "drawLines", current with its view and projection set.
    void                DrawLines(const std::vector<LineSegment>& segments, const MathLib::ZMatrix4& model,
                                  const MathLib::ZVector4& colour);
    // Mesh 0 of model 0 around the eye with the sky cube map; nothing until
    // that model is uploaded. Culling and depth function come back as found.
    void                DrawSkybox();

    // The frame's particle step: a system for every emitter that has none of
    // its own object, systems no emitter names any more destroyed, then every
    // system advanced into hdrFBO.
    void                RenderParticles(const std::vector<ParticleEmitterComponent*>& emitters, float dt);
    // The frame's trail step: a trail not set up is started; the others age,
    // recolour, take a pair under the distance rule and are drawn into hdrFBO.
    void                RenderTrails(const std::vector<TrailRenderer*>& trails, float dt);

    // Set-up's models: every model file of primitivesFolder read and
    // uploaded at once, then every one of scenesFolder queued for the
    // workers; ids from 0 in that order, each folder in name order. A file
    // the reader refuses keeps its id, in state Failed, and is never
    // uploaded.
    void                LoadModels();
    // One model on this thread: Init with "anim", ReadScene, and LoadScene
    // once the read ends in Parsed. Without a context the read alone.
    // False when the file was refused: the model then holds no GPU object.
    bool                LoadModelNow(SceneFBX& model);
    // One walk of the background load queue, at the start of each frame:
    // a Queued model goes to the workers (read here without a pool), a
    // Parsed one is uploaded, and at most one Uploaded or Failed model
    // leaves the queue. Once the queue is empty, loading ends: the render
    // size becomes loadedWidth by loadedHeight and the targets are made again.
    void                UpdateLoadQueue();
    // Set-up's one line for the content folders that are not there, and one
    // when the cube is not model 0: the skybox draws model 0, and every
    // saved model number then stands for another model.
    void                ReportMissingAssets() const;

    // Model id becomes the prefab named by its sceneNames entry: an object
    // per node, with mesh and material components where the node places a
    // mesh. The objects are gone again afterwards. An id with no model or no
    // name imports nothing.
    void                TestImportScene(const unsigned& id);
    // Every model in id order; the program is not used.
    void                TestImportScene(Shader& program);

    // Post-processing settings; all but FlareThreshold travel in scene files.
    bool                RenderSkybox = true;
    float               FlareThreshold = 1.0f;
    bool                LensFlare = true;
    float               LensAlpha = 1.0f;
    int                 uGhosts = 3;
    float               uGhostDispersal = 1.0f;
    float               uHaloWidth = 0.5f;
    float               uDistortion = 0.0f;
    float               GlowThreshold = 1.0f;
    float               R_fxaaSpanMax = 8.0f;
    float               R_fxaaReduceMin = 1.0f / 128.0f;
    float               R_fxaaReduceMul = 1.0f / 8.0f;
    // The bright pass, the blurs and the ghosts at half the render size,
    // each blur in one pass a direction that blurs as far as the eight of
    // the full-size chain, both blurs in the same two passes: what they
    // hold is blurred, so smaller texels add nothing. False draws the chain
    // at the render size, eight passes a blur.
    bool                halfSizeBloom = true;

    // One particle system per emitter, matched by id; ids from 1.
    std::vector<std::unique_ptr<ParticleSystem>> particleSystems;
    int                 nextParticleSystemId = 0;

    // Transparent objects of the frame, farthest first.
    int                 transparentCount = 0;
    std::vector<TransparentEntry> transparentList;
    // Instance batches of the frame: model id, then mesh entry, to the
    // objects' world matrices and to the material of the batch's main
    // object; model id to the frame its bones are posed at.
    std::map<int, std::map<int, std::vector<MathLib::ZMatrix4>>> instanceMatrices;
    std::map<int, std::map<int, MaterialComponent*>> instanceMaterials;
    std::map<int, float> instanceAnimFrames;
    // The fixed light's projection and view, for the geometry programs.
    MathLib::ZMatrix4   lightSpaceMatrix;
    // What the last frame drew, for tests.
    FrameRecord         frameRecord;

    // The window frame buffer is cleared with these.
    MathLib::ZVector4   clearColor = MathLib::ZVector4(0.0f, 0.0f, 0.0f, 1.0f);
    float               clearDepth = 1.0f;
    // FXAA's texel size: from the render size at start-up, never changed.
    MathLib::ZVector3   inverseRenderSize;

    bool                editorOn = false;
    // Background model loading still runs; the game build waits behind its
    // splash until it ends.
    bool                assetsLoading = true;
    // The render size once loading ends; tests that need no full-size
    // picture ask for a smaller one.
    int                 loadedWidth = 1600;
    int                 loadedHeight = 900;
    // Set once set-up has filled the model, primitive and texture tables:
    // from then on a name they lack is missing content, and said.
    bool                contentListed = false;
    thread_pool*        threadPool = nullptr;
    // Loaded models by id, and their names: file names up to the first ".".
    std::map<unsigned, SceneFBX> scenes;
    std::map<unsigned, std::string> sceneNames;
    // Ids of erased models, taken again from the back.
    std::vector<unsigned> freeSceneIds;
    // Models waiting for the background read and upload; they point into
    // scenes, so nothing erases or overwrites their entries meanwhile.
    std::vector<SceneFBX*> pendingScenes;

    // One entry per window set up; every drawing call uses the first. The
    // SDL window is its own device context.
    std::vector<HGLRC>  contexts;
    std::vector<HDC>    deviceContexts;
    std::vector<HWND>   windows;
    uint32_t            lineVAO = 0;
    uint32_t            lineVBO = 0;

    // Texture index to OpenGL texture and to its DDS file's name; ".anim"
    // folder name to its frames' indices.
    std::map<int, uint32_t>    textureIds;
    std::map<int, std::string> textureNames;
    std::map<std::string, std::vector<int>> animFrames;
    std::unordered_set<std::string> loadedTextureFiles;

    // Render targets.
    int                 gBufferUnit = 18;
    int                 hdrUnit = 8;
    int                 brightUnit = 9;
    int                 blurUnit = 10;
    uint32_t            gBufferFBO = 0;
    uint32_t            colorTex = 0;
    uint32_t            posTex = 0;
    uint32_t            nrmTex = 0;
    uint32_t            shadowCoordsTex = 0;
    uint32_t            aoMetRoTex = 0;
    uint32_t            gBufferTex5 = 0;
    // Never created: colour attachment 6 stays empty.
    uint32_t            gBufferTex6 = 0;
    uint32_t            depthTex = 0;
    uint32_t            flareFBO = 0;
    uint32_t            flareTex = 0;
    uint32_t            hdrFBO = 0;
    uint32_t            hdrColorTex = 0;
    uint32_t            brightTex = 0;
    uint32_t            copyFBO = 0;
    uint32_t            copyTex = 0;
    uint32_t            blurFBO[2] = {};
    uint32_t            blurTex[2] = {};
    uint32_t            blur2FBO[2] = {};
    uint32_t            blur2Tex[2] = {};
    // At half size both blurs run in the same passes: pass target i is
    // blurTex[i] and blur2Tex[i] side by side.
    uint32_t            bloomFBO[2] = {};
    // Reads the full-size sources of the reduced blurs with linear filtering.
    uint32_t            bloomSampler = 0;
    uint32_t            compositeFBO = 0;
    uint32_t            compositeTex = 0;
    uint32_t            maskFBO = 0;
    uint32_t            maskTex = 0;
    uint32_t            shadowFBO = 0;
    uint32_t            shadowMap = 0;
    int                 shadowWidth = 3840;
    int                 shadowHeight = 2160;

    // The programs by name.
    std::map<std::string, Shader> programs;
    // The full-screen quad: a four-vertex triangle strip.
    uint32_t            quadVAO = 0;
    uint32_t            quadVBO = 0;
    MathLib::ZVector2   quadVertices[4];
    int                 quadAttribute = 0;
    uint32_t            skyboxTex = 0;

    // The light block: always all maxLights records, numLights of them lit.
    uint32_t            lightUBO = 0;
    int                 numLights = 0;
    int                 maxLights = 1000;
    std::vector<LightRecord> lights;

    // The window size in pixels.
    int                 width = 0;
    int                 height = 0;
    // The game is paused: the frame mirrors the pause menu's state here.
    bool                paused = false;
    // Plays the scene's ordered tween sequence; set after a scene change.
    // tweenOrder is the sequence playing, tweensRunning its tweens not done.
    bool                playTweens = false;
    int                 tweenOrder = 0;
    int                 tweensRunning = 0;
    // Every tween steps every frame; the editor's frame sets it.
    bool                stepAllTweens = false;
    // Fonts and text drawing; its enabled flag hides every text (the pause
    // menu clears it).
    TextManager         textManager;
    // The render camera and its matrices of the frame. While the flag is
    // set, every frame takes the pose of the first scene camera again.
    Camera              camera;
    MathLib::ZMatrix4   view;
    MathLib::ZMatrix4   projection;
    bool                followSceneCamera = false;

    // Debug lines of the frame: batch i is lineBatches[i], drawn with
    // lineModels[i] in lineColors[i].
    std::vector<std::vector<LineSegment>> lineBatches;
    std::vector<MathLib::ZMatrix4> lineModels;
    std::vector<MathLib::ZVector4> lineColors;

    // The built-in shapes by id (0 cube, 1 sphere, 2 plane), each a list of
    // parts, and their names.
    std::map<int, std::vector<PrimitiveMesh>> primitiveMeshes;
    std::map<int, std::string> primitiveNames;
    // Frames rendered and frames presented since start-up.
    unsigned            renderCount = 0;
    unsigned            presentCount = 0;
    // Times CreateFrameBuffers ran since start-up.
    unsigned            frameBufferBuilds = 0;
    // Set by the program before SetUp: set-up and size changes then only
    // note the sizes, and the next frame that draws the scene makes the
    // targets at the sizes then in force. Start-up changes both sizes
    // several times before its first such frame.
    bool                deferTargets = false;
    // The frame's own present is skipped: the loading overlay was presented.
    bool                presentHeld = false;

    // Set by a benchmark: Render then waits for the GPU after each pass and
    // adds the pass's seconds here, by pass name.
    std::map<std::string, double>* passSeconds = nullptr;

    std::string         primitivesFolder = "assets/primitives/";
    std::string         scenesFolder = "assets/Scenes/";
    std::string         fontsFolder = "assets/Fonts/";

private:
                        graphics();
    bool                HasContext() const;
    // The targets made again at the sizes in force, now or, while deferred,
    // by the next frame that draws the scene.
    void                RemakeTargets();
    void                MakeDeferredTargets();
    // The GPU half of a model's Init, with a context.
    void                InitModel(SceneFBX& model);
    // Stores an empty model under id for the file at path, named after it.
    SceneFBX&           AddModel(unsigned id, const std::filesystem::path& path);
    // The pose of the object's Transform; a missing object or Transform
    // leaves the camera as it is, with one line on standard error.
    bool                TakeCameraPose(GameObject* object);
    void                BuildPrimitives();
    void                DrawLineBatches();

    // Closes the pass under way and opens the named one (null: none), while
    // passSeconds is set.
    void                MarkPass(const char* name);

    // The frame's passes, in the order Render runs them.
    void                TakeFrameLists();
    void                InitSprites();
    void                ClearTargets();
    void                LoadingOverlay(float dt);
    void                GeometryPass();
    void                DrawInstanceBatches();
    void                DrawPrimitives();
    void                ClearShadowTarget();
    void                LightingPass();
    void                GatherLights();
    void                DrawSkyPass();
    void                DrawTransparents();
    void                DrawLightVolumes();
    void                PostProcess();
    // One blur, or with second both in the same passes.
    void                Blur(const Shader& program, const BlurChain& chain, const BlurChain* second);
    void                DrawDebugLinePass();
    void                EndFrame();
    // The direct draw of an opaque model mesh with the "anim" program.
    void                DrawMesh(GameObject* object, const MeshComponent& mesh, const MaterialComponent& material,
                                 const MathLib::ZMatrix4& world, float frame);
    // The material's uniforms from "color" to "heightScale", in the order
    // both the direct and the batch draws set them.
    void                SetMaterial(const Shader& program, const MaterialComponent& material);
    // The uploaded model of id, or null; never adds an entry.
    SceneFBX*           UploadedModel(int id);
    // Draws the full-screen quad.
    void                DrawQuad();

    FrameLists          frameLists;
    // Deferred targets wait for the frame that draws the scene.
    bool                targetsPending = false;
    const char*         passName = nullptr;
    std::chrono::steady_clock::time_point passStart;
    void                BuildPrograms();
    void                CreateQuad();
    void                CreateShadowTarget();
    void                DrawTrail(const TrailRenderer& trail);
};
