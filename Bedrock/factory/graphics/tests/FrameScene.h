#pragma once

#include "factory/graphics/Graphics.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <string>
#include <vector>

class AnimationComponent;
class Component;
class GraphicsComponent;
class LightComponent;
class MaterialComponent;
class MeshComponent;

// A scene made through the factory for frame tests, with the renderer's
// camera at (0, 0, 5) looking down -z. Everything it made is gone again
// with it, the factory's stores emptied.
class FrameScene
{
public:
                        FrameScene();
                        ~FrameScene();
                        FrameScene(const FrameScene&) = delete;
    FrameScene&         operator=(const FrameScene&) = delete;

    // An object with a Transform at position, scale 1, below parent if given.
    GameObject*         Object(const std::string& name, const MathLib::ZVector3& position,
                               GameObject* parent = nullptr);
    MeshComponent*      Mesh(GameObject* object, int model, int entry = 0);
    MaterialComponent*  Material(GameObject* object, const MathLib::ZVector4& colour);
    LightComponent*     Light(GameObject* object);
    GraphicsComponent*  Primitive(GameObject* object, int meshId);
    AnimationComponent* Animation(GameObject* object, int model);
    // A static model of one entry holding shape, under id: uploaded with a
    // context, else only called Uploaded.
    void                Model(unsigned id, const PrimitiveMesh& shape);
    // One frame; the Transforms' per-frame flags are cleared first, as the
    // program's frame clears them.
    const FrameRecord&  Frame(float dt = 0.0f);

    graphics&           renderer;

private:
    Component*          Add(GameObject* object, const char* className);

    Camera              savedCamera;
    std::vector<unsigned> models;
};
