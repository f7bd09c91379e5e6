// The trail step under the display: ribbons in the HDR target and the GL
// names a trail owns.
#include "SceneDrawingTest.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "runtime/Transform.h"
#include "tests/FrameLists.h"

#include <GL/glew.h>

#include <string>
#include <vector>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

class TrailDrawing : public SceneDrawingTest
{
protected:
    // A red-to-blue trail two units wide.
    TrailRenderer* Trail(const std::string& name, const ZVector3& position)
    {
        TrailRenderer* const trail =
            dynamic_cast<TrailRenderer*>(factory.AddComponent(Placed(name, position), "TrailRenderer", false));
        trail->color = { ZVector4(1.0f, 0.0f, 0.0f, 1.0f), ZVector4(0.0f, 0.0f, 1.0f, 1.0f) };
        trail->Width = 1.0f;
        return trail;
    }

    static void MoveTo(TrailRenderer* trail, const ZVector3& position)
    {
        Transform* const transform = trail->owner->GetComponent<Transform>();
        transform->m_position = position;
        transform->m_matrixValid = false;
    }

    void Frame(float dt)
    {
        BindClearedHdrTarget();
        renderer.RenderTrails(FrameList<TrailRenderer>("TrailRenderer"), dt);
    }

    // The red and blue of the brightest pixel in a column range of
    // attachment 0; lit counts the pixels with any colour in the whole image.
    static void Strongest(int fromColumn, int toColumn, int& red, int& blue, int& lit)
    {
        const std::vector<uint8_t> image = HdrImage(0);
        red = 0;
        blue = 0;
        lit = 0;
        int best = 0;
        for (int y = 0; y < renderHeight; ++y)
        {
            for (int x = 0; x < renderWidth; ++x)
            {
                const uint8_t* const pixel = &image[(static_cast<size_t>(y) * renderWidth + x) * 4];
                const int sum = pixel[0] + pixel[1] + pixel[2];
                lit += sum > 0 ? 1 : 0;
                if (x >= fromColumn && x < toColumn && sum > best)
                {
                    best = sum;
                    red = pixel[0];
                    blue = pixel[2];
                }
            }
        }
    }
};

} // namespace

// Moved from left to right, away from the origin, the trail gains a pair
// every frame: its newest end on the right is red, its oldest on the left
// blue. Parked at the origin it takes no pairs and is gone after Lifetime.
TEST_F(TrailDrawing, RibbonFadesFromNewestToOldestAndGoesOnceParked)
{
    const CameraOnZ camera(8.0f);
    TrailRenderer* const trail = Trail("Shot", ZVector3(-4.0f, 2.0f, 0.0f));
    for (int frame = 0; frame <= 16; ++frame)
    {
        MoveTo(trail, ZVector3(-4.0f + 0.5f * static_cast<float>(frame), 2.0f, 0.0f));
        Frame(0.01f);
    }
    ASSERT_EQ(trail->count, 34);
    int red = 0;
    int blue = 0;
    int lit = 0;
    Strongest(renderWidth * 3 / 4, renderWidth, red, blue, lit);
    EXPECT_GT(red, 150);
    EXPECT_LT(blue, red / 3);
    Strongest(0, renderWidth / 4, red, blue, lit);
    EXPECT_GT(blue, 150);
    EXPECT_LT(red, blue / 3);
    EXPECT_GT(lit, 20);

    MoveTo(trail, ZVector3());
    for (int frame = 0; frame < 9; ++frame)
    {
        Frame(0.1f);
    }
    Strongest(0, renderWidth, red, blue, lit);
    EXPECT_GT(lit, 0) << "before Lifetime has passed";
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(trail->count, 0);
    Strongest(0, renderWidth, red, blue, lit);
    EXPECT_EQ(lit, 0);
}

TEST_F(TrailDrawing, DestroyedTrailReleasesItsNames)
{
    TrailRenderer* const trail = Trail("Shot", ZVector3(3.0f, 0.0f, 0.0f));
    Frame(0.01f);
    const GLuint buffer = trail->entry.vertexBuffer;
    const GLuint vertexArray = trail->entry.vertexArray;
    ASSERT_TRUE(glIsBuffer(buffer));
    ASSERT_TRUE(glIsVertexArray(vertexArray));
    trail->owner->Destroy();
    factory.FlushPendingChanges();
    EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_FALSE(glIsVertexArray(vertexArray));
}

// The copy starts with names of its own; releasing the source leaves the
// copy's buffer whole.
TEST_F(TrailDrawing, CloneOfALiveTrailDrawsItsOwn)
{
    const CameraOnZ camera(8.0f);
    TrailRenderer* const source = Trail("Left", ZVector3(-5.0f, 2.0f, 0.0f));
    Frame(0.01f);
    TrailRenderer* const clone = FileClone(source, "TrailRenderer", Placed("Right", ZVector3()), 900);
    // Both move right; the copy runs on the right half, the source on the left.
    for (int frame = 0; frame <= 6; ++frame)
    {
        const float x = 0.5f * static_cast<float>(frame);
        MoveTo(source, ZVector3(-5.0f + x, 2.0f, 0.0f));
        MoveTo(clone, ZVector3(2.0f + x, -2.0f, 0.0f));
        Frame(0.01f);
    }
    ASSERT_NE(clone->entry.vertexBuffer, 0u);
    EXPECT_NE(clone->entry.vertexBuffer, source->entry.vertexBuffer);
    int red = 0;
    int blue = 0;
    int left = 0;
    int right = 0;
    Strongest(0, renderWidth, red, blue, left);
    const std::vector<uint8_t> image = HdrImage(0);
    left = 0;
    for (int y = 0; y < renderHeight; ++y)
    {
        for (int x = 0; x < renderWidth; ++x)
        {
            const uint8_t* const pixel = &image[(static_cast<size_t>(y) * renderWidth + x) * 4];
            (x < renderWidth / 2 ? left : right) += pixel[0] + pixel[2] > 100 ? 1 : 0;
        }
    }
    EXPECT_GT(left, 3);
    EXPECT_GT(right, 3);
    const GLuint cloneBuffer = clone->entry.vertexBuffer;
    source->owner->Destroy();
    factory.FlushPendingChanges();
    EXPECT_TRUE(glIsBuffer(cloneBuffer));
    EXPECT_EQ(BufferSize(cloneBuffer), clone->count * static_cast<int>(sizeof(TrailVert)));
}
