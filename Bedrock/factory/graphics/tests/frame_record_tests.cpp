// The frame without a context: every step runs but its OpenGL calls, and
// the record says what was drawn, set aside, batched and lit.
#include "FrameScene.h"

#include "factory/graphics/PrimitiveShapes.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The tests' other model ids (8, 42, 50, 99) differ from this one, so a test can add a model or
// ask for a missing one without touching the cube.
const unsigned cCube = 7;

// A new scene is built for each test, but entries a test puts into the renderer's primitiveMeshes
// or scenes are erased by that test itself before it ends.
class FrameRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One context in the process makes every frame draw: these run alone.
        if (!graphics::GetInstance().contexts.empty())
        {
            // The skip leaves SetUp at once and the test body does not run. TearDown still does,
            // with scene null, which reset accepts.
            GTEST_SKIP() << "the renderer has a context in this process";
        }
        scene = std::make_unique<FrameScene>();
        scene->Model(cCube, CubeGeometry());
        // Loading ends in the first frame: nothing is queued.
        scene->renderer.pendingScenes.clear();
        // With the editor off, a frame that is still loading draws no scene. The loading test
        // relies on this start value and switches the flag itself.
        scene->renderer.editorOn = false;
    }

    void TearDown() override
    {
        scene.reset();
    }

    // Without a parent the cube is a root, which matters for how its active state acts on its
    // children. Tests recognise draws by the name given here.
    GameObject* Cube(const std::string& name, const ZVector3& position, GameObject* parent = nullptr)
    {
        GameObject* const object = scene->Object(name, position, parent);
        scene->Mesh(object, cCube);
        return object;
    }

    // Keeps the order of record.meshes, so comparing the result with a list checks draw order as
    // well as membership. Transparent objects, primitives and batches are recorded in lists of
    // their own and do not show up here.
    static std::vector<std::string> DrawnNames(const FrameRecord& record)
    {
        std::vector<std::string> names;
        for (const MeshDraw& draw : record.meshes)
        {
            names.push_back(draw.object->GetName());
        }
        return names;
    }

    std::unique_ptr<FrameScene> scene;
};

TEST_F(FrameRecordTest, InactiveObjectsHideThemselvesAndARootItsTreeButPrimitivesAlwaysDraw)
{
    GameObject* const hiddenRoot = Cube("HiddenRoot", ZVector3());
    Cube("UnderHiddenRoot", ZVector3(), hiddenRoot);
    GameObject* const root = Cube("Root", ZVector3());
    GameObject* const middle = Cube("Middle", ZVector3(), root);
    Cube("UnderMiddle", ZVector3(), middle);
    // Both objects are switched off, but they differ in place. HiddenRoot is a root and takes its
    // child with it, while Middle has a parent and hides itself alone. Of the five cubes, Root and
    // UnderMiddle remain.
    hiddenRoot->GetActiveState() = 0;
    middle->GetActiveState() = 0;
    GameObject* const box = scene->Object("Box", ZVector3(1.0f, 0.0f, 0.0f));
    scene->Primitive(box, 0);
    box->GetActiveState() = 0;
    // Key 0 is the primitive kind Box was given above. The entry is put in by hand and erased at
    // the end, so that it does not outlive the test.
    scene->renderer.primitiveMeshes[0].assign(1, CubeGeometry());

    const FrameRecord& record = scene->Frame();
    ASSERT_TRUE(record.scene);
    EXPECT_EQ(DrawnNames(record), (std::vector<std::string>{ "Root", "UnderMiddle" }));
    ASSERT_EQ(record.primitives.size(), 1u);
    EXPECT_EQ(record.primitives[0].object, box);
    // Its cached matrices were written for the frame.
    const Transform* const transform = box->GetComponent<Transform>();
    // The comparison is exact, so the frame has to form the same product with the view on the
    // left. A swapped order would give another matrix as soon as the view is not the identity.
    EXPECT_EQ(transform->m_modelViewMatrix, scene->renderer.view * transform->m_modelMatrix);
    scene->renderer.primitiveMeshes.erase(0);
}

TEST_F(FrameRecordTest, MaterialsDecideColourScaleAndTransparencyAndAMeshWithoutOneDrawsWithDefaults)
{
    struct Case
    {
        const char* name;
        float       alpha;
        bool        reflect;
        bool        transparent;
    };
    // An alpha of 0.99 already makes an object transparent, and 1.0 keeps it opaque. Solid and
    // Matte differ in the reflect flag alone, which shows up later in the fourth component of the
    // drawn colour.
    const Case cases[] = {
        { "Glass", 0.99f, true, true },
        { "Solid", 1.0f, true, false },
        { "Matte", 1.0f, false, false },
    };
    for (const Case& c : cases)
    {
        MaterialComponent* const material = scene->Material(Cube(c.name, ZVector3()), ZVector4(0.2f, 0.4f, 0.6f, c.alpha));
        material->m_reflectSkyBox = c.reflect;
        // The third component, 9, is there to be ignored: the expected matrix scales by 2 and 3
        // and keeps 1 on its third diagonal element.
        material->m_uvScale = ZVector3(2.0f, 3.0f, 9.0f);
    }
    Cube("Bare", ZVector3());

    const FrameRecord& record = scene->Frame();
    ASSERT_EQ(record.transparents.size(), 1u);
    EXPECT_EQ(record.transparents[0]->GetName(), "Glass");
    ASSERT_EQ(DrawnNames(record), (std::vector<std::string>{ "Solid", "Matte", "Bare" }));
    // Both materials have alpha 1, yet the recorded fourth components are 1 and 0. For an opaque
    // draw that component carries the sky reflection flag and not the material's alpha.
    EXPECT_EQ(record.meshes[0].color, ZVector4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(record.meshes[1].color, ZVector4(0.2f, 0.4f, 0.6f, 0.0f));
    const ZMatrix4 scale(ZVector4(2.0f, 0.0f, 0.0f, 0.0f), ZVector4(0.0f, 3.0f, 0.0f, 0.0f),
                         ZVector4(0.0f, 0.0f, 1.0f, 0.0f), ZVector4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(record.meshes[0].uvScaleMat, scale);
    // No material: the defaults, white reflecting the sky, unscaled.
    EXPECT_EQ(record.meshes[2].color, ZVector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(record.meshes[2].uvScaleMat, ZMatrix4::cIdentity);
}

TEST_F(FrameRecordTest, FiveHundredTransparentsGoFarthestFirstAndTheNextIsDrawnOpaque)
{
    // 37 and 501 share no factor, so the 501 depths are all different and run from 0 to -500. The
    // last object, T500, lands at -(18500 % 501) = -464. It is left over because it was created
    // last, not because it is nearest or farthest.
    for (int i = 0; i < 501; ++i)
    {
        // Spread so that creation order is not distance order.
        const float z = -static_cast<float>((i * 37) % 501);
        scene->Material(Cube("T" + std::to_string(i), ZVector3(0.0f, 0.0f, z)), ZVector4(1.0f, 1.0f, 1.0f, 0.5f));
    }
    const FrameRecord& record = scene->Frame();
    ASSERT_EQ(record.transparents.size(), 500u);
    ASSERT_EQ(record.meshes.size(), 1u);
    EXPECT_EQ(record.meshes[0].object->GetName(), "T500");
    // Starts above any distance in this scene, so the first object passes. From then on each
    // distance may equal the one before it but not exceed it.
    float previous = 1e9f;
    for (GameObject* const object : record.transparents)
    {
        const float distance = (scene->renderer.camera.Position - object->GetComponent<Transform>()->m_world_pos).Length();
        EXPECT_LE(distance, previous) << object->GetName();
        previous = distance;
    }
    // The count is back at zero after the frame although the record still lists 500 objects.
    // Without that, the next frame would find no room for transparent objects.
    EXPECT_EQ(scene->renderer.transparentCount, 0);
}

TEST_F(FrameRecordTest, InstancesMakeOneBatchWithTheMainMaterialOrWhite)
{
    struct Case
    {
        const char* name;
        bool        mainHasMaterial;
        ZVector4    colour;
    };
    // The fourth component differs between the cases: white without a main material comes with 0
    // here, while a single mesh without a material is recorded with 1.
    const Case cases[] = {
        { "main with material", true, ZVector4(0.5f, 0.25f, 0.125f, 1.0f) },
        { "main without material", false, ZVector4(1.0f, 1.0f, 1.0f, 0.0f) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> objects;
        // Stays null when the main instance has no material, so the same check below then expects
        // a batch with a null material.
        MaterialComponent* mainMaterial = nullptr;
        for (int i = 0; i < 50; ++i)
        {
            GameObject* const object = scene->Object("I" + std::to_string(i), ZVector3(static_cast<float>(i), 0.0f, 0.0f));
            MeshComponent* const mesh = scene->Mesh(object, cCube);
            mesh->m_isInstance = true;
            mesh->m_isMain = i == 20;
            // The main instance sits in the middle and the 49 others carry a different colour.
            // Taking the material of the first or the last instance would therefore fail.
            if (i == 20 && c.mainHasMaterial)
            {
                mainMaterial = scene->Material(object, ZVector4(0.5f, 0.25f, 0.125f, 1.0f));
            }
            else if (i != 20)
            {
                scene->Material(object, ZVector4(0.9f, 0.9f, 0.9f, 1.0f));
            }
        }
        const FrameRecord& record = scene->Frame();
        // An instance goes into the batch and must not be drawn a second time as a single mesh.
        EXPECT_TRUE(record.meshes.empty());
        ASSERT_EQ(record.batches.size(), 1u);
        EXPECT_EQ(record.batches[0].count, 50u);
        EXPECT_EQ(record.batches[0].material, mainMaterial);
        EXPECT_EQ(record.batches[0].color, c.colour);
        // The collected matrices are gone after the frame; left in place, they would be added to
        // the next frame's batch.
        EXPECT_TRUE(scene->renderer.instanceMatrices.empty());
        // The next case starts from an empty scene.
        scene.reset();
        scene = std::make_unique<FrameScene>();
        scene->Model(cCube, CubeGeometry());
    }
}

TEST_F(FrameRecordTest, ChildrenTakeTheirAnimatedAncestorsFrameAndStepsClearAtTheEnd)
{
    const unsigned cRig = 8;
    scene->Model(cRig, CubeGeometry());
    // The rig has an animation but no mesh component, so it adds a pose to the record and no draw.
    // That is why three meshes are expected below and not four.
    GameObject* const rig = scene->Object("Rig", ZVector3());
    AnimationComponent* const animation = scene->Animation(rig, static_cast<int>(cRig));
    animation->CreateAnimation("idle", 10.0f, 20.0f, 1, 10);
    animation->SetCurrentAnimation("idle");
    // Stopped, the animation keeps the frame index set next, so 7 can be expected exactly.
    animation->playing = false;
    animation->frameIndex = 7;
    // Neither Arm nor Hand has an animation. Hand hangs two levels below the rig, so the search
    // for a frame has to climb past Arm.
    GameObject* const arm = Cube("Arm", ZVector3(), rig);
    Cube("Hand", ZVector3(), arm);
    Cube("Loose", ZVector3());
    // An animation on a model that is not uploaded poses nothing.
    scene->Animation(scene->Object("Ghost", ZVector3()), 99);

    const FrameRecord& record = scene->Frame();
    ASSERT_EQ(record.meshes.size(), 3u);
    for (const MeshDraw& draw : record.meshes)
    {
        EXPECT_EQ(draw.frame, draw.object->GetName() == "Loose" ? 0.0f : 7.0f) << draw.object->GetName();
    }
    ASSERT_EQ(record.poses.size(), 1u);
    EXPECT_EQ(record.poses[0].model, static_cast<int>(cRig));
    // Looking up the missing model must not create an entry for it, as indexing a standard map
    // would.
    EXPECT_EQ(scene->renderer.scenes.count(99), 0u);

    // Playing, it steps once a frame and the frame's end clears the flag.
    animation->playing = true;
    scene->Frame();
    EXPECT_FALSE(animation->stepped);
}

TEST_F(FrameRecordTest, ModelsThatAreNotUploadedAndObjectsWithoutTransformDrawNothing)
{
    GameObject* const queued = scene->Object("Queued", ZVector3());
    scene->Mesh(queued, 42);
    // This object and the lamp come straight from the factory, because the scene's own helper
    // takes a position and these two must be without a transform.
    GameObject* const loose = Interface::Factory::GetInstance()->CreateGameObject("NoTransform", false);
    scene->Mesh(loose, cCube);
    GameObject* const lamp = Interface::Factory::GetInstance()->CreateGameObject("NoTransformLight", false);
    scene->Light(lamp)->m_makeVisible = 1;
    // Taken before the frame, so the comparison at the end shows whether drawing the unknown model
    // 42 left a new entry behind.
    const size_t models = scene->renderer.scenes.size();

    const FrameRecord& record = scene->Frame();
    EXPECT_TRUE(record.meshes.empty());
    EXPECT_TRUE(record.lights.empty());
    EXPECT_TRUE(record.volumes.empty());
    EXPECT_EQ(scene->renderer.scenes.size(), models);
}

TEST_F(FrameRecordTest, LightRecordsCarryTheComponentInRadiansAndLeaveTheSparesAlone)
{
    GameObject* const lamp = scene->Object("Lamp", ZVector3(1.0f, 2.0f, 3.0f));
    LightComponent* const light = scene->Light(lamp);
    light->m_lightType = 1;
    light->m_diffuseIntensity = ZVector4(2.0f, 1.0f, 0.5f, 1.0f);
    light->m_cs = ZVector4(1.0f, 0.1f, 0.01f, 0.0f);
    light->m_makeVisible = 1;
    GameObject* const off = scene->Object("Off", ZVector3());
    scene->Light(off)->m_makeVisible = 1;
    // The light was made visible first, so its inactive state is the one thing that keeps it out
    // of the lights and volumes.
    off->GetActiveState() = 0;
    GameObject* const odd = scene->Object("OddVolume", ZVector3());
    LightComponent* const oddLight = scene->Light(odd);
    oddLight->m_makeVisible = 1;
    // No primitive mesh is stored under 77. The light still counts as lit, which makes two lights,
    // but its volume is dropped and one volume remains.
    oddLight->volumeMeshId = 77;
    scene->renderer.primitiveMeshes[1].assign(1, SphereGeometry());

    const FrameRecord& record = scene->Frame();
    ASSERT_EQ(record.lights.size(), 2u);
    EXPECT_EQ(scene->renderer.numLights, 2);
    const LightRecord& lit = record.lights[0];
    EXPECT_EQ(lit.lightType, 1);
    // Neither angle is set in this test. 60 degrees times pi / 180 gives 1.0471976, and 55 degrees
    // gives 0.9599311.
    EXPECT_NEAR(lit.umbra, 1.0471976f, 1e-6f);
    EXPECT_NEAR(lit.penumbra, 0.9599311f, 1e-6f);
    EXPECT_EQ(lit.spareColour, ZVector4(0.3f, 0.3f, 0.3f, 1.0f));
    EXPECT_EQ(lit.spareScalar, 20.0f);
    EXPECT_EQ(lit.position, ZVector4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(lit.diffuse, light->m_diffuseIntensity);
    EXPECT_EQ(lit.cs, light->m_cs);
    const ZMatrix4& view = scene->renderer.view;
    EXPECT_EQ(lit.viewPosition, MathLib::Transform(view, lit.position));
    // The default lookAt's w of 1 cancels the position's.
    EXPECT_EQ(lit.viewDirection, MathLib::Transform(view, ZVector4(1.0f, 2.0f, 3.0f, 0.0f)));
    // The inactive light is neither lit nor drawn; a volume without mesh is skipped.
    ASSERT_EQ(record.volumes.size(), 1u);
    EXPECT_EQ(record.volumes[0].object, lamp);
    EXPECT_EQ(record.volumes[0].mesh, 1);
    scene->renderer.primitiveMeshes.erase(1);
}

TEST_F(FrameRecordTest, WhileModelsLoadTheGameBuildDrawsTheOverlayOnlyAndTheEditorTheScene)
{
    Cube("Ship", ZVector3());
    // The queue below holds a pointer to this entry, so the entry has to outlive the frames that
    // look at the queue. It is erased as the last step.
    SceneFBX& waiting = scene->renderer.scenes[50];
    waiting.loadState = LoadState::Reading;
    scene->renderer.pendingScenes.assign(1, &waiting);
    scene->renderer.assetsLoading = true;
    // The frame is run first and its record read afterwards from the renderer, so each pair of
    // checks belongs to the same frame.
    EXPECT_FALSE(scene->Frame().scene);
    EXPECT_TRUE(scene->renderer.frameRecord.meshes.empty());
    scene->renderer.editorOn = true;
    EXPECT_TRUE(scene->Frame().scene);
    EXPECT_EQ(scene->renderer.frameRecord.meshes.size(), 1u);
    scene->renderer.editorOn = false;
    // The model goes: that frame ends loading and already draws the scene.
    waiting.loadState = LoadState::Failed;
    EXPECT_TRUE(scene->Frame().scene);
    EXPECT_FALSE(scene->renderer.assetsLoading);
    EXPECT_EQ(renderWidth, 1600);
    EXPECT_EQ(renderHeight, 900);
    scene->renderer.scenes.erase(50);
}

} // namespace
