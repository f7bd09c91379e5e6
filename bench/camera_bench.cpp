// The render camera's per-frame matrices and its screen conversions against
// glm on the same poses and points: look-at plus frustum, the projection of
// a world point, and the way back through the inverted view.

#include "Compare.h"

#include "factory/graphics/Graphics.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <random>
#include <vector>

namespace
{

// Samples() and Cameras() both hold exactly this many entries, so one index that wraps at cCount,
// from 1023 back to 0, is valid for either list.
constexpr size_t cCount = 1024;

// One random draw feeds all three cases: position, yaw and pitch become a camera in Cameras(),
// point goes through World2Screen, and ndc with depth goes through Screen2World.
struct Sample
{
    MathLib::ZVector3   position;
    float               yaw;
    float               pitch;
    MathLib::ZVector4   point;
    MathLib::ZVector2   ndc;
    // Distance in front of the camera, positive; the glm side negates it, because its view space
    // looks down negative z.
    float               depth;
};

std::vector<Sample> MakeSamples()
{
    // The fixed seed gives both sides, and repeated runs of the same build, identical poses and
    // points.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> offset(-20.0f, 20.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    // Pitch stops 10 degrees short of straight up and straight down, so no pose looks along the
    // vertical.
    std::uniform_real_distribution<float> tilt(-80.0f, 80.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> distance(0.5f, 100.0f);
    std::vector<Sample> samples(cCount);
    for (Sample& s : samples)
    {
        s.position = MathLib::ZVector3(offset(rng), offset(rng), offset(rng));
        s.yaw = angle(rng);
        s.pitch = tilt(rng);
        // A w of 1 makes this a position, so the view's translation applies to it.
        s.point = MathLib::ZVector4(offset(rng), offset(rng), offset(rng), 1.0f);
        s.ndc = MathLib::ZVector2(unit(rng), unit(rng));
        s.depth = distance(rng);
    }
    return samples;
}

const std::vector<Sample>& Samples()
{
    // Built on the first call and kept; the benchmarks fetch the list before their loops, so
    // generating it is never timed.
    static const std::vector<Sample> samples = MakeSamples();
    return samples;
}

// Cameras with their basis already computed: both sides start from the
// same eye, direction and up.
const std::vector<Camera>& Cameras()
{
    static const std::vector<Camera> cameras = []()
    {
        std::vector<Camera> list;
        for (const Sample& s : Samples())
        {
            Camera camera = MakeDefaultCamera(1600, 900);
            camera.Position = s.position;
            camera.Yaw = s.yaw;
            camera.Pitch = s.pitch;
            // Has to follow the writes of Yaw and Pitch: GlmMatrices reads Front and Up, not the
            // angles.
            camera.UpdateCameraVectors();
            list.push_back(camera);
        }
        return list;
    }();
    return cameras;
}

glm::vec3 ToGlm(const MathLib::ZVector3& v)
{
    return glm::vec3(v.x, v.y, v.z);
}

struct GlmFrame
{
    glm::mat4 view;
    glm::mat4 projection;
};

GlmFrame GlmMatrices(const Camera& c)
{
    const glm::vec3 eye = ToGlm(c.Position);
    // lookAt wants a target point rather than a direction, hence eye plus Front: an eye at (1, 2,
    // 3) facing (0, 0, -1) looks at (1, 2, 2).
    return { glm::lookAt(eye, eye + ToGlm(c.Front), ToGlm(c.Up)),
             glm::frustum(c.leftPlane, c.rightPlane, c.bottomPlane, c.topPlane, c.nearPlane, c.farPlane) };
}

void UpdateViewProjectionOurs(benchmark::State& state)
{
    graphics& renderer = graphics::GetInstance();
    const std::vector<Camera>& cameras = Cameras();
    size_t i = 0;
    for (auto _ : state)
    {
        // A new pose each pass keeps the matrices from being computed once and reused. The
        // renderer is shared by the cases, so each one that reads its camera assigns it first.
        renderer.camera = cameras[i];
        renderer.UpdateViewProjection();
        benchmark::DoNotOptimize(renderer.view);
        benchmark::DoNotOptimize(renderer.projection);
        i = (i + 1) % cCount;
    }
}

void UpdateViewProjectionTheirs(benchmark::State& state)
{
    graphics& renderer = graphics::GetInstance();
    const std::vector<Camera>& cameras = Cameras();
    size_t i = 0;
    for (auto _ : state)
    {
        // The same copy in, so both sides read the camera from memory.
        renderer.camera = cameras[i];
        GlmFrame frame = GlmMatrices(renderer.camera);
        benchmark::DoNotOptimize(frame);
        i = (i + 1) % cCount;
    }
}

void World2ScreenOurs(benchmark::State& state)
{
    graphics& renderer = graphics::GetInstance();
    renderer.camera = Cameras().front();
    // One pose serves the whole run, and its matrices are made before the loop, so only the
    // conversion is timed.
    renderer.UpdateViewProjection();
    const std::vector<Sample>& samples = Samples();
    size_t i = 0;
    for (auto _ : state)
    {
        MathLib::ZVector2 screen = renderer.World2Screen(samples[i].point);
        benchmark::DoNotOptimize(screen);
        i = (i + 1) % cCount;
    }
}

void World2ScreenTheirs(benchmark::State& state)
{
    GlmFrame frame = GlmMatrices(Cameras().front());
    const std::vector<Sample>& samples = Samples();
    size_t i = 0;
    for (auto _ : state)
    {
        // The matrices may change between calls, as ours are read anew.
        benchmark::DoNotOptimize(frame);
        const MathLib::ZVector4& p = samples[i].point;
        // The brackets make this two matrix-by-vector products; without them the two matrices
        // would be multiplied together first, which costs more.
        const glm::vec4 clip = frame.projection * (frame.view * glm::vec4(p.x, p.y, p.z, p.w));
        // The perspective divide takes a point inside the frustum to -1..1 on both axes. No
        // clipping is done, so a point behind the camera, with negative w, is divided like the
        // rest.
        glm::vec2 screen(clip.x / clip.w, clip.y / clip.w);
        benchmark::DoNotOptimize(screen);
        i = (i + 1) % cCount;
    }
}

void Screen2WorldOurs(benchmark::State& state)
{
    graphics& renderer = graphics::GetInstance();
    renderer.camera = Cameras().front();
    renderer.UpdateViewProjection();
    const std::vector<Sample>& samples = Samples();
    size_t i = 0;
    for (auto _ : state)
    {
        MathLib::ZVector4 world = renderer.Screen2World(samples[i].ndc, samples[i].depth);
        benchmark::DoNotOptimize(world);
        i = (i + 1) % cCount;
    }
}

void Screen2WorldTheirs(benchmark::State& state)
{
    const Camera& c = Cameras().front();
    GlmFrame frame = GlmMatrices(c);
    const std::vector<Sample>& samples = Samples();
    size_t i = 0;
    for (auto _ : state)
    {
        // Else the inverse of a view that never changes leaves the loop.
        benchmark::DoNotOptimize(frame);
        const Sample& s = samples[i];
        // By similar triangles, an offset on the near plane grows in proportion to distance: with
        // a near plane of 0.1 and a depth of 10, the factor is 100.
        const float scale = s.depth / c.nearPlane;
        // Maps -1..1 onto left..right, then scales out to the depth. With planes at -0.2 and 0.2,
        // an ndc.x of 0.5 gives 0.4 * 1.5 / 2 - 0.2 = 0.1 on the near plane, and a scale of 100
        // makes that 10.
        const float x = ((c.rightPlane - c.leftPlane) * (s.ndc.x + 1.0f) / 2.0f + c.leftPlane) * scale;
        const float y = ((c.topPlane - c.bottomPlane) * (s.ndc.y + 1.0f) / 2.0f + c.bottomPlane) * scale;
        // The inverse view carries the point from camera space back to the world; it is worked out
        // again on every pass and so is part of the measured cost.
        glm::vec4 world = glm::inverse(frame.view) * glm::vec4(x, y, -s.depth, 1.0f);
        benchmark::DoNotOptimize(world);
        i = (i + 1) % cCount;
    }
}

} // namespace

// The text before the slash pairs the two sides in RatioReporter; a name without its partner gets
// no ratio line. With no repetitions asked for here, the single run of each side is what gets
// compared.
BENCHMARK(UpdateViewProjectionOurs)->Name("UpdateViewProjection/ours");
BENCHMARK(UpdateViewProjectionTheirs)->Name("UpdateViewProjection/theirs");
BENCHMARK(World2ScreenOurs)->Name("World2Screen/ours");
BENCHMARK(World2ScreenTheirs)->Name("World2Screen/theirs");
BENCHMARK(Screen2WorldOurs)->Name("Screen2World/ours");
BENCHMARK(Screen2WorldTheirs)->Name("Screen2World/theirs");

ORRELUNE_BENCH_MAIN()
