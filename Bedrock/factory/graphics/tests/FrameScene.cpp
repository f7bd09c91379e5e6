/*
 * Builds small scenes through the factory and draws them with the shared renderer, one call per
 * frame. Object makes a GameObject with its Transform, the other builders hang components on it,
 * and Model puts shapes into the renderer's scenes under the ids that those components name.
 * Factory and renderer outlive the scene, so the constructor starts from an emptied factory and a
 * known camera, and the destructor takes out the recorded models and puts the old camera back.
 */
#include "FrameScene.h"

#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "tests/FactoryReset.h"
#include "tests/ModelFixtures.h"

using MathLib::ZVector3;
using MathLib::ZVector4;

FrameScene::FrameScene()
    : renderer(graphics::GetInstance())
    , savedCamera(renderer.camera)
{
    FactoryTestAccess::Reset();
    Interface::Factory::GetInstance()->RegisterCoreComponents();
    // Without a window size 40 by 30 stands in, which keeps the camera's aspect at 4 to 3.
    renderer.camera = MakeDefaultCamera(renderer.width > 0 ? renderer.width : 40,
                                        renderer.height > 0 ? renderer.height : 30);
    // Front and Up are set by hand while Yaw and Pitch keep the default camera's values, so a call
    // to UpdateCameraVectors would turn the view away from -z.
    renderer.camera.Position = ZVector3(0.0f, 0.0f, 5.0f);
    renderer.camera.Front = ZVector3(0.0f, 0.0f, -1.0f);
    renderer.camera.Up = ZVector3(0.0f, 1.0f, 0.0f);
    renderer.ClearLines();
}

FrameScene::~FrameScene()
{
    for (const unsigned id : models)
    {
        SceneFBX& model = renderer.scenes[id];
        // Buffers exist only if there was a context to make them in, the same split as in Model.
        if (!renderer.contexts.empty())
        {
            model.CleanUp();
            model.DeleteBonesBuffer();
        }
        renderer.scenes.erase(id);
    }
    renderer.camera = savedCamera;
    renderer.transparentCount = 0;
    renderer.ClearLines();
    FactoryTestAccess::Reset();
}

Component* FrameScene::Add(GameObject* object, const char* className)
{
    return Interface::Factory::GetInstance()->AddComponent(object, className, false);
}

GameObject* FrameScene::Object(const std::string& name, const ZVector3& position, GameObject* parent)
{
    GameObject* const object = Interface::Factory::GetInstance()->CreateGameObject(name, false);
    Transform* const transform = dynamic_cast<Transform*>(Add(object, "Transform"));
    transform->m_position = position;
    transform->m_scale = ZVector3(1.0f);
    if (parent != nullptr)
    {
        object->SetParent(parent->id);
    }
    return object;
}

MeshComponent* FrameScene::Mesh(GameObject* object, int model, int entry)
{
    MeshComponent* const mesh = dynamic_cast<MeshComponent*>(Add(object, "MeshComponent"));
    mesh->m_SceneID = model;
    mesh->m_MeshEntryID = entry;
    return mesh;
}

MaterialComponent* FrameScene::Material(GameObject* object, const ZVector4& colour)
{
    MaterialComponent* const material = dynamic_cast<MaterialComponent*>(Add(object, "MaterialComponent"));
    material->m_color = colour;
    return material;
}

LightComponent* FrameScene::Light(GameObject* object)
{
    return dynamic_cast<LightComponent*>(Add(object, "LightComponent"));
}

GraphicsComponent* FrameScene::Primitive(GameObject* object, int meshId)
{
    GraphicsComponent* const primitive = dynamic_cast<GraphicsComponent*>(Add(object, "GraphicsComponent"));
    primitive->m_meshID = meshId;
    return primitive;
}

AnimationComponent* FrameScene::Animation(GameObject* object, int model)
{
    AnimationComponent* const animation = dynamic_cast<AnimationComponent*>(Add(object, "AnimationComponent"));
    animation->m_SceneID = model;
    return animation;
}

void FrameScene::Model(unsigned id, const PrimitiveMesh& shape)
{
    SceneFBX& model = renderer.scenes[id];
    model = SceneFBX();
    models.push_back(id);
    if (renderer.contexts.empty())
    {
        // No GL call is possible here, so the shape is filled in and the state set by hand.
        FillModel(model, shape);
        model.loadState = LoadState::Uploaded;
        return;
    }
    model.Init(renderer.programs["anim"]);
    FillModel(model, shape);
    model.LoadScene("");
}

const FrameRecord& FrameScene::Frame(float dt)
{
    for (const auto& [id, component] : Interface::Factory::GetInstance()->GetComponentMap()["Transform"])
    {
        // A Transform whose matrix still counts as valid would be drawn where it stood before, so
        // a move between two frames would not show.
        static_cast<Transform*>(component)->m_matrixValid = false;
    }
    renderer.Render(dt);
    // The record belongs to the renderer; the reference is no snapshot of this frame.
    return renderer.frameRecord;
}
