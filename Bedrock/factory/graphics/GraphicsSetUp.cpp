/*
 * Brings the renderer up on a window and keeps its render targets matched to the wanted sizes.
 * SetUp makes a GL context current and loads the function pointers first, because the programs,
 * meshes, textures and buffers created after that are GL objects. Resize and ChangeResolution
 * store new sizes and pass through RemakeTargets, which either rebuilds at once or leaves a flag
 * for MakeDeferredTargets. Both rebuild paths release the old targets before creating new ones.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/DdsTexture.h"
#include "factory/graphics/GLError.h"
#include "factory/graphics/PrimitiveShapes.h"
#include "factory/graphics/ProgramTable.h"
#include "platform/GLContext.h"
#include "platform/SystemWindow.h"

#include <GL/glew.h>

#include <cstdlib>
#include <iostream>

bool graphics::SetUp(HWND window, thread_pool* pool)
{
    threadPool = pool;
    windows.push_back(window);
    deviceContexts.push_back(window);
    // The pixel format came with the window; without a context nothing can
    // be drawn.
    const HGLRC context = platform::CreateGLContext(deviceContexts.front());
    if (context == nullptr)
    {
        return false;
    }
    contexts.push_back(context);
    // glewInit looks functions up through the current context, so this has to come before it.
    platform::MakeCurrent(deviceContexts.front(), contexts.front());
    // Core profiles need the experimental path to find every function.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
    {
        std::cerr << "The OpenGL functions could not be loaded\n";
        std::exit(1);
    }
    // glewInit can leave an error from probing the profile.
    while (glGetError() != GL_NO_ERROR)
    {
    }

    textManager.fontsFolder = fontsFolder;
    textManager.LoadFonts();

    // The client size feeds the viewport and the camera below, so it is read before either is set.
    platform::GetWindowSize(window, &width, &height);
    glViewport(0, 0, width, height);

    camera = MakeDefaultCamera(width, height);

    BuildPrograms();
    LoadTexture();
    RemakeTargets();
    CHECK_GL_ERROR();

    BuildPrimitives();
    CHECK_GL_ERROR();

    LoadModels();
    ReportMissingAssets();
    contentListed = true;

    glGenVertexArrays(1, &lineVAO);
    glGenBuffers(1, &lineVBO);
    CreateQuad();
    skyboxTex = LoadCubeMap();
    programs["deferredLight"].Use();
    glGenBuffers(1, &lightUBO);

    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_DEPTH_TEST);
    // With LEQUAL, a fragment at exactly the cleared depth of 1.0 still passes. LightingPass
    // changes this function for its quad and puts it back.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);

    CreateShadowTarget();
    // Sized once to the limit: GatherLights writes by index and stops at maxLights, so it never
    // grows the vector.
    lights.assign(static_cast<size_t>(maxLights), LightRecord());
    transparentList.assign(500, TransparentEntry());
    CHECK_GL_ERROR();
    return true;
}

void graphics::BuildPrimitives()
{
    // The keys are the ids DrawLightVolumes looks up: a light whose volumeMeshId is 1 is drawn
    // with the sphere.
    BuildCubeMesh(primitiveMeshes[0]);
    BuildSphereMesh(primitiveMeshes[1]);
    BuildPlaneMesh(primitiveMeshes[2]);
    primitiveNames[0] = "Cube";
    primitiveNames[1] = "Sphere";
    primitiveNames[2] = "Plane";
}

void graphics::BuildPrograms()
{
    for (const ProgramFiles& files : PROGRAM_FILES)
    {
        Shader& program = programs[files.name];
        // A null geometry path selects the two-stage constructor. Otherwise the entry is built in
        // place, with transformFeedback set first because GL fixes feedback outputs at link time.
        if (files.geometry == nullptr)
        {
            program = Shader(files.vertex, files.fragment);
        }
        else
        {
            program.transformFeedback = files.transformFeedback;
            program.Build(files.vertex, files.geometry, files.fragment);
        }
    }
}

void graphics::CreateQuad()
{
    glGenVertexArrays(1, &quadVAO);
    glBindVertexArray(quadVAO);
    glGenBuffers(1, &quadVBO);
    glBindBuffer(GL_ARRAY_BUFFER, quadVBO);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quadVertices), quadVertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(static_cast<GLuint>(quadAttribute));
    // The attribute remembers the buffer bound to GL_ARRAY_BUFFER at this call, so quadVBO must
    // still be bound. Stride 0 means tightly packed pairs of floats.
    glVertexAttribPointer(static_cast<GLuint>(quadAttribute), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void graphics::CreateShadowTarget()
{
    glGenFramebuffers(1, &shadowFBO);
    glGenTextures(1, &shadowMap);
    // Binding on unit 6 leaves the texture on unit 0 alone; unit 0 is made active again at the
    // end.
    glActiveTexture(GL_TEXTURE6);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, shadowWidth, shadowHeight, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Lookups outside the map return this border, depth 1.0, the same far value the map is cleared
    // to.
    const float border[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // Cleared once here: nothing draws into it, so the frame never clears it.
    const float farPlane = 1.0f;
    glClearTexImage(shadowMap, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &farPlane);
    // Depth is the sole attachment, so colour drawing and reading are turned off. Both settings
    // belong to the bound framebuffer and must be made before it is unbound.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
}

void graphics::Resize(int width_, int height_)
{
    // Empty sizes are dropped, so the last usable size and its targets stay. An unchanged size
    // costs no rebuild.
    if (width_ <= 0 || height_ <= 0 || (width_ == width && height_ == height))
    {
        return;
    }
    width = width_;
    height = height_;
    if (!HasContext())
    {
        return;
    }
    glViewport(0, 0, width, height);
    RemakeTargets();
}

void graphics::ChangeResolution(int width_, int height_)
{
    if (width_ <= 0 || height_ <= 0 || (width_ == renderWidth && height_ == renderHeight))
    {
        return;
    }
    renderWidth = width_;
    renderHeight = height_;
    if (!HasContext())
    {
        return;
    }
    RemakeTargets();
}

void graphics::RemakeTargets()
{
    // While deferral is on, several size changes collapse into one rebuild that uses the last
    // stored sizes.
    if (deferTargets)
    {
        targetsPending = true;
        return;
    }
    CleanUp();
    CreateFrameBuffers();
}

void graphics::MakeDeferredTargets()
{
    // Without a context the flag stays set, so the request survives until a later call can honour
    // it.
    if (!targetsPending || !HasContext())
    {
        return;
    }
    targetsPending = false;
    CleanUp();
    CreateFrameBuffers();
}
