// The particle step under the display: what the update program writes pass
// by pass, read back from the buffer it wrote, and the billboards in the HDR
// target.
#include "SceneDrawingTest.h"

#include "factory/graphics/DdsTexture.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/ParticleSystem.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "tests/FrameLists.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>
#include <vector>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// Runs the particle pass on emitters placed by the tests and inspects two results: the records
// left in the transform feedback buffer, and the pixels of the HDR target.
class ParticleDrawing : public SceneDrawingTest
{
protected:
    void TearDown() override
    {
        // Stays -1 in tests that add no texture. The entry is taken out before the base class
        // tears down, so the renderer's tables end as they began.
        if (whiteIndex >= 0)
        {
            glDeleteTextures(1, &renderer.textureIds[whiteIndex]);
            renderer.textureIds.erase(whiteIndex);
            renderer.textureNames.erase(whiteIndex);
        }
        SceneDrawingTest::TearDown();
    }

    ParticleEmitterComponent* Emitter(const std::string& name, const ZVector3& position)
    {
        return dynamic_cast<ParticleEmitterComponent*>(
            factory.AddComponent(Placed(name, position), "ParticleEmitterComponent", false));
    }

    // A 4 by 4 white texture in the renderer's tables, named "white.dds".
    void AddWhiteTexture()
    {
        // The tree lives for this function alone, so the file has to be loaded before it returns.
        const RunTree tree;
        const uint8_t white[4] = { 255, 255, 255, 255 };
        tree.WriteDds("white.dds", SolidBgra8(4, 4, 0, white));
        // The next free index, given that the table is numbered from 0 without gaps.
        whiteIndex = static_cast<int>(renderer.textureIds.size());
        renderer.textureIds[whiteIndex] = LoadDDS(tree.Dds("white.dds").string().c_str());
        renderer.textureNames[whiteIndex] = "white.dds";
    }

    // A large red quad around each emitter, always alive.
    void MakeVisible(ParticleEmitterComponent* emitter)
    {
        emitter->TextureName = "white.dds";
        emitter->color = ZVector4(1.0f, 0.0f, 0.0f, 1.0f);
        emitter->ScaleBegin = 2.0f;
        emitter->ScaleEnd = 2.0f;
        // No radius and no direction keep the particles at the emitter, so a test knows which
        // pixels to expect. A pass adds 10 to the age, so this lifetime outlasts the few frames
        // drawn.
        emitter->Radius = 0.0f;
        emitter->LifeTime = 100000.0f;
        emitter->Direction = ZVector3();
    }

    void Frame()
    {
        // The list of emitters is gathered anew at each call, so added, cloned or destroyed
        // emitters take effect in the next frame.
        renderer.RenderParticles(FrameList<ParticleEmitterComponent>("ParticleEmitterComponent"), 0.016f);
    }

    // Pixels of attachment 0 in the left and the right half that are red.
    void CountRed(int& left, int& right) const
    {
        const std::vector<uint8_t> image = HdrImage(0);
        left = 0;
        right = 0;
        for (int y = 0; y < renderHeight; ++y)
        {
            for (int x = 0; x < renderWidth; ++x)
            {
                const uint8_t* const pixel = &image[(static_cast<size_t>(y) * renderWidth + x) * 4];
                // Limits instead of exact values, since the colour passes through blending and the
                // target's format.
                const bool red = pixel[0] > 200 && pixel[1] < 30 && pixel[2] < 30;
                (x < renderWidth / 2 ? left : right) += red ? 1 : 0;
            }
        }
    }

    int                 whiteIndex = -1;
};

class Record
{
public:
    float type;
    float age;
    // Exact float comparison is sound here: ages grow from 0 in steps of 10, and floats hold such
    // small whole numbers exactly.
    bool operator==(const Record& other) const { return type == other.type && age == other.age; }
};

// The update's rule on the host: every age grows by 10; the launcher goes
// first, fires when its age reaches the emit rate (not while time is up) and
// starts again at 0; a particle goes when its age reaches its lifetime; the
// buffer keeps the first 1,333.
std::vector<Record> Step(const std::vector<Record>& in, float emitRate, float lifeTime, bool timeUp)
{
    std::vector<Record> out;
    // Order matters, since the buffers are compared record by record: a new particle goes right
    // behind its launcher and ahead of the older ones, which leaves the oldest at the end.
    for (const Record& record : in)
    {
        const float age = record.age + 10.0f;
        if (record.type == 0.0f)
        {
            // With a rate of 30 the launcher's age goes 10, 20, 30, and the third pass fires and
            // sets it to 0. With a rate of 0 each pass fires.
            const bool fire = age >= emitRate && !timeUp;
            out.push_back({ 0.0f, fire ? 0.0f : age });
            if (fire)
            {
                out.push_back({ 1.0f, 0.0f });
            }
        }
        else if (age < lifeTime)
        {
            out.push_back({ record.type, age });
        }
    }
    // The minimum means this can shorten the list but not lengthen it. What falls off is the end,
    // where the oldest particles are.
    out.resize(std::min<size_t>(out.size(), ParticleSystem::cBufferRecords));
    return out;
}

// Lets GoogleTest print the two lists when they differ, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Record& record)
{
    return out << "(" << record.type << ", " << record.age << ")";
}

} // namespace

// Each case runs the GPU and the host's Step side by side for twelve passes and compares after
// each one. In the first case the record count goes 2, 3, 4 and then stays at 4: the launcher and
// particles of age 0, 10 and 20.
TEST_F(ParticleDrawing, EachPassWritesWhatTheRuleGives)
{
    const struct
    {
        float emitRate;
        float lifeTime;
        float timeForSpawn;
    } cases[] = {
        { 0.0f, 25.0f, 0.0f },     // the defaults' lifetime: a particle lives two passes
        { 30.0f, 100.0f, 0.0f },   // a particle every third pass
        { 0.0f, 1.0e6f, 0.0f },    // one more every pass
        { 20.0f, 45.0f, 0.0f },
        { 0.0f, 1.0e6f, 5.0f },    // time up after five passes: the launcher alone goes on
    };
    GLuint query = 0;
    glGenQueries(1, &query);
    for (const auto& c : cases)
    {
        ParticleEmitterComponent* const emitter = Emitter("Fountain", ZVector3());
        emitter->EmitRate = c.emitRate;
        emitter->LifeTime = c.lifeTime;
        emitter->timeForSpawn = c.timeForSpawn;
        // A new system starts with one record, the launcher at age 0.
        std::vector<Record> expected = { { 0.0f, 0.0f } };
        for (int pass = 1; pass <= 12; ++pass)
        {
            // The query has to enclose the frame: it counts the records written by transform
            // feedback, which is how many may be read back. Asking for the result waits until the
            // GPU has finished.
            glBeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, query);
            Frame();
            glEndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
            GLuint written = 0;
            glGetQueryObjectuiv(query, GL_QUERY_RESULT, &written);
            // Zero means no time limit. With 5, passes 1 to 5 fire and pass 6 is the first that
            // does not; the five particles already out keep ageing, so the count stays at 6.
            expected = Step(expected, c.emitRate, c.lifeTime, c.timeForSpawn > 0.0f && pass > c.timeForSpawn);
            ASSERT_EQ(renderer.particleSystems.size(), 1u);
            const ParticleSystem& system = *renderer.particleSystems[0];
            // Asserted before the read, because the count sets how many bytes are fetched from the
            // buffer.
            ASSERT_EQ(written, expected.size()) << c.emitRate << " " << c.lifeTime << " pass " << pass;
            // After the swap the buffer just written is the next source.
            std::vector<ParticleRecord> records(written);
            glGetNamedBufferSubData(system.particleBuffers[system.currentSource], 0,
                                    static_cast<GLsizeiptr>(written * sizeof(ParticleRecord)), records.data());
            std::vector<Record> read;
            for (const ParticleRecord& record : records)
            {
                read.push_back({ record.type, record.age });
            }
            ASSERT_EQ(read, expected) << c.emitRate << " " << c.lifeTime << " pass " << pass;
        }
        // The destruction takes effect with the flush, and the next frame drops the system whose
        // emitter is gone. The following case then starts from a fresh launcher.
        emitter->owner->Destroy();
        factory.FlushPendingChanges();
        Frame();
        ASSERT_TRUE(renderer.particleSystems.empty());
    }
    glDeleteQueries(1, &query);
}

// Particles start within the radius of the launcher and move by velocity x
// speed x 0.01 a pass.
TEST_F(ParticleDrawing, ParticlesStartWithinTheRadiusAndMoveBySpeed)
{
    ParticleEmitterComponent* const emitter = Emitter("Jet", ZVector3(1.0f, 2.0f, 3.0f));
    // At 10 a pass the launcher reaches 1000 in exactly the hundredth pass. The loop below
    // therefore ends with one particle that has just been born and has not moved yet.
    emitter->EmitRate = 1000.0f;
    emitter->LifeTime = 1.0e6f;
    emitter->Radius = 0.5f;
    emitter->Speed = 4.0f;
    emitter->Direction = ZVector3(0.0f, 10.0f, 0.0f);
    for (int pass = 0; pass < 100; ++pass)
    {
        Frame();
    }
    const ParticleSystem& system = *renderer.particleSystems[0];
    std::vector<ParticleRecord> records(3);
    glGetNamedBufferSubData(system.particleBuffers[system.currentSource], 0,
                            static_cast<GLsizeiptr>(records.size() * sizeof(ParticleRecord)), records.data());
    ASSERT_EQ(records[0].type, 0.0f);
    ASSERT_EQ(records[1].type, 1.0f);
    ASSERT_EQ(records[1].age, 0.0f);
    // The launcher's position is taken away, which leaves the offset to compare with the radius;
    // the small addition allows for float rounding.
    const ZVector3 start(records[1].position[0] - 1.0f, records[1].position[1] - 2.0f,
                         records[1].position[2] - 3.0f);
    EXPECT_LE(start.Length(), 0.5f + 1e-5f);
    // The launcher would next fire after another hundred passes, so record 1 is still the same
    // particle after these five.
    for (int pass = 0; pass < 5; ++pass)
    {
        Frame();
    }
    ParticleRecord moved;
    glGetNamedBufferSubData(system.particleBuffers[system.currentSource], sizeof(ParticleRecord),
                            sizeof(ParticleRecord), &moved);
    EXPECT_EQ(moved.age, 50.0f);
    // Five passes of 10 * 4 * 0.01 = 0.4 each make 2 units up. The direction has no x part, so x
    // must stay put.
    EXPECT_NEAR(moved.position[1] - records[1].position[1], 5 * 10.0f * 4.0f * 0.01f, 1e-4f);
    EXPECT_NEAR(moved.position[0], records[1].position[0], 1e-6f);
}

TEST_F(ParticleDrawing, EmitterInViewShowsItsColourAndNothingOncePaused)
{
    AddWhiteTexture();
    const CameraOnZ camera(6.0f);
    MakeVisible(Emitter("Flare", ZVector3()));
    for (int frame = 0; frame < 3; ++frame)
    {
        // Cleared before each frame, so the pixels read afterwards come from the last frame alone.
        BindClearedHdrTarget();
        Frame();
    }
    // The billboards write to both attachments of the HDR target, so each is checked at its centre
    // pixel.
    for (const int attachment : { 0, 1 })
    {
        const std::vector<uint8_t> image = HdrImage(attachment);
        const uint8_t* const centre = &image[(static_cast<size_t>(renderHeight / 2) * renderWidth + renderWidth / 2) * 4];
        EXPECT_GT(centre[0], 200) << attachment;
        EXPECT_LT(centre[1], 30) << attachment;
        EXPECT_LT(centre[2], 30) << attachment;
    }
    renderer.paused = true;
    // Without this clear the red of the earlier frames would still be in the target and be
    // counted.
    BindClearedHdrTarget();
    Frame();
    int left = 0;
    int right = 0;
    CountRed(left, right);
    EXPECT_EQ(left + right, 0);
}

TEST_F(ParticleDrawing, CloneOfALiveEmitterDrawsItsOwn)
{
    AddWhiteTexture();
    const CameraOnZ camera(8.0f);
    // Three units to either side of the axis, so that each emitter falls into its own half of the
    // image for CountRed.
    ParticleEmitterComponent* const source = Emitter("Left", ZVector3(-3.0f, 0.0f, 0.0f));
    MakeVisible(source);
    BindClearedHdrTarget();
    // One frame before the clone, so that the source already has a system of its own. The copy
    // must not end up sharing it.
    Frame();
    FileClone(source, "ParticleEmitterComponent", Placed("Right", ZVector3(3.0f, 0.0f, 0.0f)), 900);
    for (int frame = 0; frame < 3; ++frame)
    {
        BindClearedHdrTarget();
        Frame();
    }
    ASSERT_EQ(renderer.particleSystems.size(), 2u);
    int left = 0;
    int right = 0;
    CountRed(left, right);
    EXPECT_GT(left, 4);
    EXPECT_GT(right, 4);
}

TEST_F(ParticleDrawing, DestroyedEmitterReleasesItsSystemsNames)
{
    ParticleEmitterComponent* const emitter = Emitter("Gone", ZVector3());
    Frame();
    ASSERT_EQ(renderer.particleSystems.size(), 1u);
    const ParticleSystem& system = *renderer.particleSystems[0];
    // The names are copied while the system exists, as the reference above is no longer valid once
    // the system is removed.
    const GLuint buffers[2] = { system.particleBuffers[0], system.particleBuffers[1] };
    const GLuint feedbacks[2] = { system.transformFeedbacks[0], system.transformFeedbacks[1] };
    const GLuint random = system.randomTexture;
    // Shows that the names are live objects first; otherwise the checks for false at the end would
    // pass for names that were never in use.
    ASSERT_TRUE(glIsBuffer(buffers[0]) && glIsBuffer(buffers[1]) && glIsTransformFeedback(feedbacks[0]));
    EXPECT_EQ(BufferSize(buffers[0]), ParticleSystem::cBufferBytes);
    emitter->owner->Destroy();
    factory.FlushPendingChanges();
    // The system goes in this frame, not in Destroy or in the flush, so the GL names are checked
    // after it.
    Frame();
    EXPECT_TRUE(renderer.particleSystems.empty());
    EXPECT_FALSE(glIsBuffer(buffers[0]) || glIsBuffer(buffers[1]));
    EXPECT_FALSE(glIsTransformFeedback(feedbacks[0]) || glIsTransformFeedback(feedbacks[1]));
    EXPECT_FALSE(glIsTexture(random));
}
