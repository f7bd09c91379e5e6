// The physics drawing through the frame: collider boxes reach the window in
// the colours of their collision state.
#include "GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "physics/BoxCollider.h"
#include "physics/DebugShape.h"
#include "physics/PhysicsSystem.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "tests/FactoryReset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Draws three box colliders in a real window and reads the pixels back to see which collision
// colour each box got. Crate builds the scene through the factory, CollisionDetection records the
// overlapping pair, DebugDraw queues lines on the renderer and RenderedWindow turns them into
// pixels. The factory, physics system, shape list and renderer are shared by the whole process, so
// Clean empties them before and after a test, and the camera is saved and put back.
class PhysicsDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
        Clean();
        Interface::Factory::GetInstance()->RegisterCoreComponents();
        saved = renderer.camera;
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp skipped. The context check then keeps a camera
        // that was never saved from being written back.
        if (!renderer.contexts.empty())
        {
            renderer.camera = saved;
        }
        Clean();
    }

    void Clean()
    {
        FactoryTestAccess::Reset();
        physics.colliderList.clear();
        physics.playerOnlyList.clear();
        physics.collisions.clear();
        debugDrawOn = false;
        DebugShapeList::GetInstance().Clear();
        renderer.ClearLines();
    }

    void Crate(const std::string& objectName, const ZVector3& position)
    {
        Interface::Factory& factory = *Interface::Factory::GetInstance();
        GameObject* const object = factory.CreateGameObject(objectName, false);
        Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
        transform->m_position = position;
        transform->m_scale = ZVector3(1.0f);
        factory.AddComponent(object, "Rigidbody", false);
        // Init comes last, when the position, the scale and the Rigidbody are already in place.
        factory.AddComponent(object, "BoxCollider", false)->Init();
    }

    graphics&      renderer = graphics::GetInstance();
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    Camera         saved;
};

} // namespace

// Two overlapping boxes on the left are drawn red, a free one on the right
// green; the picture holds nothing else in those colours.
TEST_F(PhysicsDrawing, CollidingBoxesAreRedAndAFreeOneGreen)
{
    Crate("Left", ZVector3(-2.0f, 0.0f, 0.0f));
    // The first two centres are 0.4 apart in x and 0.3 in y, so the boxes overlap. The third is
    // 3.6 away in x from the nearer one, which leaves exactly one pair.
    Crate("Touching", ZVector3(-1.6f, 0.3f, 0.0f));
    Crate("Free", ZVector3(2.0f, 0.0f, 0.0f));
    renderer.camera = MakeDefaultCamera(renderer.width, renderer.height);
    // Looking down -z from the middle with y up puts negative x in the left half of the window,
    // which the two halves counted below rely on.
    renderer.camera.Position = ZVector3(0.0f, 0.0f, 7.0f);
    renderer.camera.Front = ZVector3(0.0f, 0.0f, -1.0f);
    renderer.camera.Up = ZVector3(0.0f, 1.0f, 0.0f);

    physics.CollisionDetection(0.0f);
    ASSERT_EQ(physics.GetCollisions().size(), 1u);
    debugDrawOn = true;
    physics.DebugDraw();
    ASSERT_EQ(renderer.lineBatches.size(), 3u);
    const std::vector<uint8_t> pixels = RenderedWindow();

    int red[2] = { 0, 0 };
    int green[2] = { 0, 0 };
    for (int y = 0; y < renderer.height; ++y)
    {
        for (int x = 0; x < renderer.width; ++x)
        {
            // Rows follow each other at four bytes a pixel: at width 40, x = 3 and y = 2 start at
            // byte (2 * 40 + 3) * 4 = 332.
            const uint8_t* const pixel = &pixels[(static_cast<size_t>(y) * renderer.width + x) * 4];
            const int half = x < renderer.width / 2 ? 0 : 1;
            // The two low limits keep white, grey and mixed colours out of the count.
            red[half] += pixel[0] > 100 && pixel[1] < 40 && pixel[2] < 40 ? 1 : 0;
            green[half] += pixel[1] > 100 && pixel[0] < 40 && pixel[2] < 40 ? 1 : 0;
        }
    }
    EXPECT_GT(red[0], 10);
    EXPECT_EQ(red[1], 0);
    EXPECT_GT(green[1], 5);
    EXPECT_EQ(green[0], 0);
    // Rendering uses up the queued lines, so a box is not drawn again in the next frame unless it
    // is queued again.
    EXPECT_TRUE(renderer.lineBatches.empty());
}
