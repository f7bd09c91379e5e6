// Our math types against glm on the same data: matrix product, matrix times
// 4-vector, quaternion slerp and 3-vector normalisation.

#include "Compare.h"

#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "math/Rotation.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstring>
#include <random>
#include <vector>

namespace
{

// Each benchmark steps through this many inputs and wraps round, so no single value is measured
// over and over. As a power of two it lets the unsigned remainder reduce to a bit mask, which
// keeps the index arithmetic small beside the operation timed.
constexpr size_t cCount = 1024;

// Equal count and seed give equal values within one build. The paired benchmarks rely on this:
// each side calls with the same arguments and gets the same numbers, from -2 up to but not
// including 2.
std::vector<float> RandomFloats(size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-2.0f, 2.0f);
    std::vector<float> values(count);
    for (float& v : values)
    {
        v = dist(rng);
    }
    return values;
}

// Holds each random matrix twice, once per library, filled from one list of floats: matrix i takes
// floats i * 16 to i * 16 + 15.
struct MatrixData
{
    std::vector<MathLib::ZMatrix4> ours;
    std::vector<glm::mat4> theirs;

    MatrixData()
    {
        const std::vector<float> floats = RandomFloats(cCount * 16, 1);
        ours.resize(cCount);
        theirs.resize(cCount);
        for (size_t i = 0; i < cCount; ++i)
        {
            // Both copies follow storage order, not row and column. The two sides hold the same 16
            // floats, but they stand for the same mathematical matrix only if both libraries lay
            // elements out alike. Only times are compared, so the products need not agree.
            std::memcpy(ours[i].ToFloats(), &floats[i * 16], sizeof(float) * 16);
            std::memcpy(&theirs[i][0][0], &floats[i * 16], sizeof(float) * 16);
        }
    }
};

// Built on the first call and then shared, read-only, by the product and transform benchmarks.
// They call it before their loops, so filling is not timed.
const MatrixData& Matrices()
{
    static const MatrixData data;
    return data;
}

void MatrixProductOurs(benchmark::State& state)
{
    const MatrixData& data = Matrices();
    size_t i = 0;
    for (auto _ : state)
    {
        // Multiplies neighbours, wrapping at the end: index 1023 is paired with index 0.
        const MathLib::ZMatrix4 r = data.ours[i] * data.ours[(i + 1) % cCount];
        // Without this the unused product could be removed by the compiler and the loop would time
        // nothing.
        benchmark::DoNotOptimize(r);
        i = (i + 1) % cCount;
    }
}

void MatrixProductTheirs(benchmark::State& state)
{
    const MatrixData& data = Matrices();
    size_t i = 0;
    for (auto _ : state)
    {
        const glm::mat4 r = data.theirs[i] * data.theirs[(i + 1) % cCount];
        benchmark::DoNotOptimize(r);
        i = (i + 1) % cCount;
    }
}

void TransformOurs(benchmark::State& state)
{
    const MatrixData& data = Matrices();
    // Seed 2 appears again in TransformTheirs and the two must stay equal, or the sides would
    // transform different vectors.
    const std::vector<float> floats = RandomFloats(cCount * 4, 2);
    std::vector<MathLib::ZVector4> vectors(cCount);
    for (size_t i = 0; i < cCount; ++i)
    {
        // Vectors lie four floats apart, so vector 5 starts at float 20.
        vectors[i] = MathLib::ZVector4(&floats[i * 4]);
    }
    size_t i = 0;
    for (auto _ : state)
    {
        const MathLib::ZVector4 r = MathLib::Transform(data.ours[i], vectors[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % cCount;
    }
}

void TransformTheirs(benchmark::State& state)
{
    const MatrixData& data = Matrices();
    const std::vector<float> floats = RandomFloats(cCount * 4, 2);
    std::vector<glm::vec4> vectors(cCount);
    for (size_t i = 0; i < cCount; ++i)
    {
        vectors[i] = glm::vec4(floats[i * 4], floats[i * 4 + 1], floats[i * 4 + 2], floats[i * 4 + 3]);
    }
    size_t i = 0;
    for (auto _ : state)
    {
        // In glm, matrix times vector treats the vector as a column.
        const glm::vec4 r = data.theirs[i] * vectors[i];
        benchmark::DoNotOptimize(r);
        i = (i + 1) % cCount;
    }
}

// Unit quaternions, the same rotations for both sides.
std::vector<float> UnitQuaternionFloats()
{
    std::vector<float> floats = RandomFloats(cCount * 4, 3);
    for (size_t i = 0; i < cCount; ++i)
    {
        float* q = &floats[i * 4];
        const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        for (int k = 0; k < 4; ++k)
        {
            // Dividing by the length makes the four squares sum to 1, as slerp expects: (1, 1, 1,
            // 1) has length 2 and becomes (0.5, 0.5, 0.5, 0.5).
            q[k] /= length;
        }
    }
    return floats;
}

void SlerpOurs(benchmark::State& state)
{
    const std::vector<float> floats = UnitQuaternionFloats();
    std::vector<MathLib::ZQuaternion> quats(cCount);
    for (size_t i = 0; i < cCount; ++i)
    {
        // The floats are passed in x, y, z, w order, with w as the fourth of each group.
        quats[i] = MathLib::ZQuaternion(floats[i * 4], floats[i * 4 + 1], floats[i * 4 + 2], floats[i * 4 + 3]);
    }
    size_t i = 0;
    float t = 0.0f;
    for (auto _ : state)
    {
        const MathLib::ZQuaternion r = MathLib::Slerp(quats[i], quats[(i + 1) % cCount], t);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % cCount;
        // The blend factor climbs from 0 in steps of 0.01 and returns to 0 once above 0.99, so it
        // stays within 0 to 1 and the cost is averaged over the whole range. SlerpTheirs steps the
        // same way.
        t = t > 0.99f ? 0.0f : t + 0.01f;
    }
}

void SlerpTheirs(benchmark::State& state)
{
    const std::vector<float> floats = UnitQuaternionFloats();
    std::vector<glm::quat> quats(cCount);
    for (size_t i = 0; i < cCount; ++i)
    {
        // glm's constructor takes w first, so the fourth float moves to the front. Keeping the
        // stored order would give glm different rotations from ours.
        quats[i] = glm::quat(floats[i * 4 + 3], floats[i * 4], floats[i * 4 + 1], floats[i * 4 + 2]);
    }
    size_t i = 0;
    float t = 0.0f;
    for (auto _ : state)
    {
        const glm::quat r = glm::slerp(quats[i], quats[(i + 1) % cCount], t);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % cCount;
        t = t > 0.99f ? 0.0f : t + 0.01f;
    }
}

void NormalizeOurs(benchmark::State& state)
{
    // Three floats per vector here, so vector 5 starts at float 15. Seed and count match
    // NormalizeTheirs.
    const std::vector<float> floats = RandomFloats(cCount * 3, 4);
    std::vector<MathLib::ZVector3> vectors(cCount);
    for (size_t i = 0; i < cCount; ++i)
    {
        vectors[i] = MathLib::ZVector3(&floats[i * 3]);
    }
    size_t i = 0;
    for (auto _ : state)
    {
        const MathLib::ZVector3 r = vectors[i].Normalized();
        benchmark::DoNotOptimize(r);
        i = (i + 1) % cCount;
    }
}

void NormalizeTheirs(benchmark::State& state)
{
    const std::vector<float> floats = RandomFloats(cCount * 3, 4);
    std::vector<glm::vec3> vectors(cCount);
    for (size_t i = 0; i < cCount; ++i)
    {
        vectors[i] = glm::vec3(floats[i * 3], floats[i * 3 + 1], floats[i * 3 + 2]);
    }
    size_t i = 0;
    for (auto _ : state)
    {
        const glm::vec3 r = glm::normalize(vectors[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % cCount;
    }
}

} // namespace

// Each operation is registered as a pair sharing the name before the slash, so a new operation
// needs both an ours and a theirs entry.
BENCHMARK(MatrixProductOurs)->Name("MatrixProduct/ours");
BENCHMARK(MatrixProductTheirs)->Name("MatrixProduct/theirs");
BENCHMARK(TransformOurs)->Name("TransformVector4/ours");
BENCHMARK(TransformTheirs)->Name("TransformVector4/theirs");
BENCHMARK(SlerpOurs)->Name("QuaternionSlerp/ours");
BENCHMARK(SlerpTheirs)->Name("QuaternionSlerp/theirs");
BENCHMARK(NormalizeOurs)->Name("Vector3Normalize/ours");
BENCHMARK(NormalizeTheirs)->Name("Vector3Normalize/theirs");

ORRELUNE_BENCH_MAIN()
