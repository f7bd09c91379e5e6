#pragma once

#include "factory/graphics/LightRecord.h"
#include "math/Matrix4.h"
#include "math/Vector4.h"

#include <vector>

class GameObject;
class MaterialComponent;

// A model mesh drawn on its own: the values its "color" and "uvScaleMat"
// got and the animation frame its object was drawn with.
class MeshDraw
{
public:
    GameObject*         object = nullptr;
    int                 model = 0;
    int                 entry = 0;
    float               frame = 0.0f;
    MathLib::ZVector4   color;
    MathLib::ZMatrix4   uvScaleMat;
};

// One instanced draw: count copies drawn with material, or with plain white
// when the batch has no main object.
class BatchDraw
{
public:
    int                 model = 0;
    int                 entry = 0;
    unsigned            count = 0;
    const MaterialComponent* material = nullptr;
    MathLib::ZVector4   color;
    float               frame = 0.0f;
};

// A pose of a skinned model and the frame it was posed at.
class PoseDraw
{
public:
    int                 model = 0;
    float               frame = 0.0f;
};

// A built-in mesh drawn for a GraphicsComponent, or as a light's volume.
class PrimitiveDraw
{
public:
    GameObject*         object = nullptr;
    int                 mesh = 0;
};

// What one call of Render drew, in drawing order: filled with or without a
// context, so tests read the frame headless.
class FrameRecord
{
public:
    void                Clear();

    // False when the frame stopped at the loading overlay.
    bool                scene = false;
    // The loading overlay was presented for a scene load after the frame.
    bool                loadingOverlay = false;
    std::vector<PoseDraw>      poses;
    std::vector<MeshDraw>      meshes;
    std::vector<BatchDraw>     batches;
    std::vector<PrimitiveDraw> primitives;
    // The lights' records as uploaded, numLights of them.
    std::vector<LightRecord>   lights;
    std::vector<GameObject*>   transparents;
    std::vector<PrimitiveDraw> volumes;
};

inline void FrameRecord::Clear()
{
    scene = false;
    loadingOverlay = false;
    poses.clear();
    meshes.clear();
    batches.clear();
    primitives.clear();
    lights.clear();
    transparents.clear();
    volumes.clear();
}
