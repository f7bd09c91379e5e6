// Particles. One update pass of 1, 10 and 50 systems, each filled to 1,333
// records (the launcher fires every pass, the oldest record falls off the
// full buffer): ParticleSystem::UpdatePass against
//  - "feedback": a minimal hand-written transform feedback loop over the
//    same update program, uniform locations looked up once and vertex arrays
//    set up once per buffer;
//  - "cpuloop": a plain loop applying the update's rule to host records and
//    uploading them, what a renderer without transform feedback would do.
//    Here the software renderer runs the "GPU" on the CPU as well, so this
//    ratio says what the design costs on this machine, not on a graphics card.
// Every side ends with glFinish, so the driver's work is counted.

#include "Compare.h"
#include "GLBench.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/ParticleSystem.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/shader/Shader.h"
#include "math/Random.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// The fixture builds this many systems for each side up front. The cases index the first ones
// without a bounds check, so no count in Register may be larger.
constexpr int cMostSystems = 50;
constexpr int cFull = ParticleSystem::cBufferRecords;

// The emitter every system runs: a particle each pass, none dies.
constexpr float cEmitRate = 0.0f;
// Ages grow by 10 a pass and the oldest record starts at 13,320, so reaching this would take about
// a hundred million passes.
constexpr float cLifeTime = 1.0e9f;
constexpr float cSpeed = 1.0f;
constexpr float cRadius = 0.5f;
const ZVector3  cDirection(0.0f, 1.0f, 0.0f);

// A full buffer's records: the launcher, then particles oldest last.
std::vector<ParticleRecord> FullRecords(const ZVector3& at)
{
    // The vector value-initialises its records; fields not set below, such as the sideways
    // velocity, keep that state.
    std::vector<ParticleRecord> records(cFull);
    for (int i = 0; i < cFull; ++i)
    {
        ParticleRecord& record = records[i];
        // Type 0 marks the launcher and 1 a particle, the same test that HostPass makes.
        record.type = i == 0 ? 0.0f : 1.0f;
        record.position[0] = at.x;
        // The spacing matches the motion: record 100 is 1.0 higher and has age 1000, which is
        // where 100 passes of 10 at 0.01 a pass would bring it.
        record.position[1] = at.y + 0.01f * static_cast<float>(i);
        record.position[2] = at.z;
        record.scale[0] = record.scale[1] = record.scale[2] = 1.0f;
        record.velocity[1] = 1.0f;
        record.age = i == 0 ? 0.0f : 10.0f * static_cast<float>(i);
        record.color[0] = record.color[3] = 1.0f;
    }
    return records;
}

// Captures records into the buffer of feedback through the update program
// with the launcher held, so the feedback object's count is the full one.
void Capture(GLuint feedback, const std::vector<ParticleRecord>& records)
{
    // A plain upload would fill the buffer but leave the feedback object without a vertex count,
    // and glDrawTransformFeedback draws by that count. The program must already be built with its
    // outputs set up for capture.
    const Shader& update = graphics::GetInstance().programs["particle"];
    update.Use();
    // These values stay in the program after the return, so a pass has to set its own, as BarePass
    // does.
    update.SetFloat("gLauncherLifetime", 1.0e9f);
    update.SetFloat("gShellLifetime", 1.0e9f);
    update.SetFloat("gTimeUp", 1.0f);
    update.SetFloat("gDeltaTimeMillis", 0.0f);
    GLuint staging = 0;
    GLuint vertexArray = 0;
    glGenBuffers(1, &staging);
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, staging);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(records.size() * sizeof(ParticleRecord)), records.data(),
                 GL_STATIC_DRAW);
    // The attribute pointers take the buffer bound at this moment, so the vertex array and the
    // staging buffer are bound first.
    ParticleSystem::EnableRecordAttributes();
    // Only the captured records are wanted, so nothing goes on to rasterisation.
    glEnable(GL_RASTERIZER_DISCARD);
    // The target buffer must already be attached to this feedback object; Capture only selects the
    // object.
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, feedback);
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(records.size()));
    // Ending the capture is what stores the vertex count in the feedback object.
    glEndTransformFeedback();
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    glDisable(GL_RASTERIZER_DISCARD);
    glBindVertexArray(0);
    // The records are in the feedback buffer by now, so the staging objects are no longer needed.
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &staging);
}

// The hand-written loop: two buffers, two feedback objects, a vertex array
// per buffer, uniform locations taken once.
class BareSystem
{
public:
    // Index b ties the three arrays together: buffers[b] is written through feedbacks[b] and read
    // through vertexArrays[b]. A pass reads at source and writes at 1 - source, then flips source.
    GLuint buffers[2] = { 0, 0 };
    GLuint feedbacks[2] = { 0, 0 };
    GLuint vertexArrays[2] = { 0, 0 };
    int    source = 0;
};

// Each member needs an entry in the names table of MakeBare; one without it would stay 0 from the
// fixture's initialiser, which is a possible location and not an unset mark.
class BareLocations
{
public:
    GLint position, scale, launcherLifetime, shellLifetime, speed, velocity, time, deltaTime, radius, variation,
        scaleUp, scaleDecay, color, colorDiff, colorLifeTime, timeUp, random;
};

// The host loop: the same rule on host records, then one upload.
class HostSystem
{
public:
    // The current state, in the order launcher, newest, oldest. HostPass builds the following
    // state in next and swaps the two, so their storage is reused from pass to pass.
    std::vector<ParticleRecord> records;
    std::vector<ParticleRecord> next;
    GLuint                      buffer = 0;
};

// One set of systems for each side, all built once and advanced in place by the cases. The randoms
// feed both the bare loop's texture and the host loop. The GL objects of the bare and host sides
// are kept until the process ends.
struct Fixture
{
    std::string                                  error;
    std::vector<std::unique_ptr<ParticleSystem>> ours;
    std::vector<BareSystem>                      bare;
    BareLocations                                locations {};
    GLuint                                       randomTexture = 0;
    std::vector<HostSystem>                      host;
    std::vector<float>                           randoms;
};

// Builds real emitters through the factory, then replaces the slow filling of their buffers with
// one capture, so that timing starts from a full buffer.
void MakeOurs(Fixture& fixture)
{
    Interface::Factory& factory = *Interface::Factory::GetInstance();
    factory.RegisterCoreComponents();
    for (int i = 0; i < cMostSystems; ++i)
    {
        GameObject* const object = factory.CreateGameObject("Emitter" + std::to_string(i), false);
        Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
        // System i stands at x = i on all three sides; the bare and host loops repeat this
        // position by hand.
        transform->m_position = ZVector3(static_cast<float>(i), 0.0f, 0.0f);
        transform->m_scale = ZVector3(1.0f);
        ParticleEmitterComponent* const emitter =
            dynamic_cast<ParticleEmitterComponent*>(factory.AddComponent(object, "ParticleEmitterComponent", false));
        emitter->EmitRate = cEmitRate;
        emitter->LifeTime = cLifeTime;
        emitter->Speed = cSpeed;
        emitter->Radius = cRadius;
        emitter->Direction = cDirection;
        std::unique_ptr<ParticleSystem> system = std::make_unique<ParticleSystem>(i + 1);
        // Setup has to come before the capture, which writes through the system's feedback object.
        system->Setup(transform, emitter, object->id);
        // Captured into the source side, because that is the one the next pass reads.
        Capture(system->transformFeedbacks[system->currentSource], FullRecords(transform->m_position));
        // The source already holds a captured count, so the system must not start as if its buffer
        // were new. CheckFull confirms that a full buffer comes out.
        system->firstFrame = false;
        fixture.ours.push_back(std::move(system));
    }
}

void MakeBare(Fixture& fixture)
{
    const Shader& update = graphics::GetInstance().programs["particle"];
    const GLuint program = update.ID;
    BareLocations& l = fixture.locations;
    // Pairs each member with its uniform, so that the look-up is a single loop run once and not a
    // cost of every pass.
    const struct
    {
        GLint*      location;
        const char* name;
    } names[] = {
        { &l.position, "gPosition" }, { &l.scale, "gScale" }, { &l.launcherLifetime, "gLauncherLifetime" },
        { &l.shellLifetime, "gShellLifetime" }, { &l.speed, "gSpeed" }, { &l.velocity, "gVelocity" },
        { &l.time, "gTime" }, { &l.deltaTime, "gDeltaTimeMillis" }, { &l.radius, "gRadius" },
        { &l.variation, "gVariation" }, { &l.scaleUp, "gScaleUp" }, { &l.scaleDecay, "gScaleDecaySpeed" },
        { &l.color, "gColor" }, { &l.colorDiff, "gColorDiff" }, { &l.colorLifeTime, "gColorLifeTime" },
        { &l.timeUp, "gTimeUp" }, { &l.random, "gRandomTexture" },
    };
    for (const auto& entry : names)
    {
        *entry.location = glGetUniformLocation(program, entry.name);
    }
    glGenTextures(1, &fixture.randomTexture);
    glBindTexture(GL_TEXTURE_1D, fixture.randomTexture);
    // Three floats a texel, so randoms must already hold 3 * cRandomTexels values when this runs.
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB32F, ParticleSystem::cRandomTexels, 0, GL_RGB, GL_FLOAT,
                 fixture.randoms.data());
    // Only level 0 exists, so the default mipmap filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_1D, 0);
    for (int i = 0; i < cMostSystems; ++i)
    {
        BareSystem system;
        glGenBuffers(2, system.buffers);
        glGenTransformFeedbacks(2, system.feedbacks);
        glGenVertexArrays(2, system.vertexArrays);
        for (int b = 0; b < 2; ++b)
        {
            glBindBuffer(GL_ARRAY_BUFFER, system.buffers[b]);
            // No data yet, only storage; the first records arrive by capture.
            glBufferData(GL_ARRAY_BUFFER, ParticleSystem::cBufferBytes, nullptr, GL_DYNAMIC_DRAW);
            glBindVertexArray(system.vertexArrays[b]);
            // Reads the array buffer bound above and stores it in the vertex array bound above, so
            // both bindings must come first.
            ParticleSystem::EnableRecordAttributes();
            glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, system.feedbacks[b]);
            // The indexed binding is kept in the bound feedback object, so later passes only need
            // to bind that object.
            glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, system.buffers[b]);
        }
        glBindVertexArray(0);
        glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
        // Only side 0 is filled, which matches source starting at 0. Side 1 gets its count from
        // the first pass.
        Capture(system.feedbacks[0], FullRecords(ZVector3(static_cast<float>(i), 0.0f, 0.0f)));
        // Copies GL names only; both copies refer to the same objects, and nothing deletes them
        // when the local one goes.
        fixture.bare.push_back(system);
    }
}

void MakeHost(Fixture& fixture)
{
    for (int i = 0; i < cMostSystems; ++i)
    {
        HostSystem system;
        system.records = FullRecords(ZVector3(static_cast<float>(i), 0.0f, 0.0f));
        // HostPass never goes beyond cFull records, so with this room its push_back calls don't
        // allocate inside the timed loop.
        system.next.reserve(cFull);
        glGenBuffers(1, &system.buffer);
        glBindBuffer(GL_ARRAY_BUFFER, system.buffer);
        glBufferData(GL_ARRAY_BUFFER, ParticleSystem::cBufferBytes, nullptr, GL_DYNAMIC_DRAW);
        fixture.host.push_back(std::move(system));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Declared early because CheckFull runs it before its definition.
void BarePass(Fixture& fixture, int i, float time);

// Both feedback sides write full buffers, or their times mean nothing.
void CheckFull(Fixture& fixture)
{
    // Runs one real pass of system 0 on each side and counts the points written. A point is one
    // record, so the count must equal cFull. System 0 is one pass ahead of the others afterwards.
    GLuint query = 0;
    glGenQueries(1, &query);
    GLuint written[2] = { 0, 0 };
    for (int side = 0; side < 2; ++side)
    {
        glBeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, query);
        if (side == 0)
        {
            ParticleSystem& system = *fixture.ours[0];
            system.UpdatePass();
            // The caller swaps the sides after UpdatePass. Source takes the target's value first:
            // 0 and 1 become 1 and 0; in the other order both would end up equal.
            system.currentSource = system.currentTarget;
            system.currentTarget = 1 - system.currentTarget;
        }
        else
        {
            // BarePass leaves the program and the discard to its caller, so they are set here.
            glUseProgram(graphics::GetInstance().programs["particle"].ID);
            glEnable(GL_RASTERIZER_DISCARD);
            BarePass(fixture, 0, 0.0f);
        }
        glEndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
        glDisable(GL_RASTERIZER_DISCARD);
        // Asking for the result waits until the GPU has it, so no polling is needed.
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &written[side]);
    }
    glDeleteQueries(1, &query);
    if (written[0] != cFull || written[1] != cFull)
    {
        // A filled error makes Ready turn every case away, so no time is reported for a
        // part-filled buffer.
        fixture.error = "a pass wrote " + std::to_string(written[0]) + " and " + std::to_string(written[1]) +
                        " records, not a full buffer";
    }
}

Fixture MakeFixture()
{
    Fixture fixture;
    // The machine is shared: the software renderer gets no more threads
    // than the build.
    setenv("LP_NUM_THREADS", "4", 0);
    // The last argument, 0, keeps a value the user has already set. Both variables are set before
    // the window opens, since the driver reads them when it starts.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    fixture.error = bench::OpenGLWindow("particle bench");
    if (!fixture.error.empty())
    {
        return fixture;
    }
    const std::string shaders = std::string(ORRELUNE_SOURCE_DIR) + "/shaders/";
    graphics& renderer = graphics::GetInstance();
    // Set before Build, because the outputs to capture must be named before a program is linked.
    renderer.programs["particle"].transformFeedback = true;
    renderer.programs["particle"].Build((shaders + "ps_update.vs").c_str(), (shaders + "ps_update.gs").c_str(),
                                        (shaders + "ps_update.fs").c_str());
    renderer.programs["billboard"].Build((shaders + "billboard.vs").c_str(), (shaders + "billboard.gs").c_str(),
                                         (shaders + "billboard.fs").c_str());
    // A fixed seed, so the random table comes out the same on every run.
    MathLib::SeedRand(1);
    MakeOurs(fixture);
    fixture.randoms = std::vector<float>(3 * ParticleSystem::cRandomTexels);
    for (float& value : fixture.randoms)
    {
        // Values from 0 to 1; HostPass stretches them to -1..1 where it needs a direction.
        value = static_cast<float>(MathLib::Rand()) / static_cast<float>(MathLib::cRandMax);
    }
    // The table must be filled by now, as it is uploaded here, and the programs must be built, as
    // their locations are looked up.
    MakeBare(fixture);
    MakeHost(fixture);
    CheckFull(fixture);
    glFinish();
    // GL holds an error until it is asked for, so one check at the end covers the whole set-up.
    if (glGetError() != GL_NO_ERROR)
    {
        fixture.error = "OpenGL error while setting up";
    }
    return fixture;
}

// Not const, because each pass flips sides or swaps records. A case goes on from where the last
// one stopped, and the work stays equal because the buffers stay full.
Fixture& GetFixture()
{
    static Fixture fixture = MakeFixture();
    return fixture;
}

bool Ready(benchmark::State& state)
{
    return bench::FixtureReady(state, GetFixture().error);
}

// Times the engine's own pass on the first systems of the fixture. It serves as the ours side of
// both comparisons.
void UpdateOurs(benchmark::State& state)
{
    if (!Ready(state))
    {
        return;
    }
    const int systems = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<ParticleSystem>>& ours = GetFixture().ours;
    for (auto _ : state)
    {
        for (int i = 0; i < systems; ++i)
        {
            ParticleSystem& system = *ours[i];
            system.UpdatePass();
            system.currentSource = system.currentTarget;
            system.currentTarget = 1 - system.currentTarget;
        }
        // Once after all systems, so that the discard doesn't leak into later drawing.
        glDisable(GL_RASTERIZER_DISCARD);
        glFinish();
    }
    // Counts records, not systems: 50 systems of 1,333 make 66,650 for each iteration.
    state.SetItemsProcessed(state.iterations() * systems * cFull);
}

// One pass of the hand-written loop for system i; the program, the random
// texture and the discard are set already.
void BarePass(Fixture& fixture, int i, float time)
{
    const BareLocations& l = fixture.locations;
    BareSystem& system = fixture.bare[i];
    // The same uniforms the system sets each pass.
    glUniform3f(l.position, static_cast<float>(i), 0.0f, 0.0f);
    glUniform3f(l.scale, 1.0f, 1.0f, 1.0f);
    // A lifetime of 0 lets the launcher fire on every pass, which keeps the buffer at its limit.
    glUniform1f(l.launcherLifetime, cEmitRate);
    glUniform1f(l.shellLifetime, cLifeTime);
    glUniform1f(l.speed, cSpeed);
    glUniform3f(l.velocity, cDirection.x, cDirection.y, cDirection.z);
    glUniform1f(l.time, time);
    // The same step of 10 that HostPass adds to each age.
    glUniform1f(l.deltaTime, 10.0f);
    glUniform1f(l.radius, cRadius);
    glUniform1f(l.variation, 0.0f);
    glUniform1i(l.scaleUp, 1);
    glUniform3f(l.scaleDecay, 1.0f, 1.0f, 1.0f);
    glUniform4f(l.color, 0.0f, 0.0f, 0.0f, 0.0f);
    glUniform4f(l.colorDiff, 0.0f, 0.0f, 0.0f, 0.0f);
    glUniform1f(l.colorLifeTime, 0.0f);
    glUniform1f(l.timeUp, 0.0f);
    // Unit 3, where UpdateFeedback binds the random texture; the two must change together.
    glUniform1i(l.random, 3);
    glBindVertexArray(system.vertexArrays[system.source]);
    // The side not being read. GL doesn't allow a buffer to be captured into while the same draw
    // reads its vertices from it.
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, system.feedbacks[1 - system.source]);
    glBeginTransformFeedback(GL_POINTS);
    // Draws as many points as the last capture into the source wrote, without reading that count
    // back to the host.
    glDrawTransformFeedback(GL_POINTS, system.feedbacks[system.source]);
    glEndTransformFeedback();
    // What was just written becomes the input of the next pass.
    system.source = 1 - system.source;
}

void UpdateFeedback(benchmark::State& state)
{
    if (!Ready(state))
    {
        return;
    }
    const int systems = static_cast<int>(state.range(0));
    Fixture& fixture = GetFixture();
    const GLuint program = graphics::GetInstance().programs["particle"].ID;
    float time = 0.0f;
    for (auto _ : state)
    {
        // State shared by all the systems is set once an iteration, and only the uniforms and
        // bindings of BarePass repeat for each system.
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_1D, fixture.randomTexture);
        glEnable(GL_RASTERIZER_DISCARD);
        time += 0.016f;
        for (int i = 0; i < systems; ++i)
        {
            BarePass(fixture, i, time);
        }
        glDisable(GL_RASTERIZER_DISCARD);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * systems * cFull);
}

// The rule of the update program on host records.
void HostPass(HostSystem& system, const std::vector<float>& randoms, int pass, const ZVector3& at)
{
    system.next.clear();
    for (const ParticleRecord& record : system.records)
    {
        // The new particle goes in right after the launcher, so at 1,333 records the last old one
        // finds no room. That is how the oldest falls off.
        if (static_cast<int>(system.next.size()) == cFull)
        {
            break;
        }
        ParticleRecord out = record;
        out.age = record.age + 10.0f;
        if (record.type == 0.0f)
        {
            // With cEmitRate at 0 this holds on every pass, since the age is at least 10 here.
            const bool fire = out.age >= cEmitRate;
            out.age = fire ? 0.0f : out.age;
            system.next.push_back(out);
            if (fire && static_cast<int>(system.next.size()) < cFull)
            {
                // The texel depends on the pass alone, so all systems in one pass draw the same
                // random values.
                const int texel = (pass * 7) % ParticleSystem::cRandomTexels;
                ZVector3 direction(randoms[3 * texel] * 2.0f - 1.0f, randoms[3 * texel + 1] * 2.0f - 1.0f,
                                   randoms[3 * texel + 2] * 2.0f - 1.0f);
                // Scaled to length 1. A vector too short to divide by falls back to cDirection.
                direction = direction.Length() > 1e-4f ? direction * (1.0f / direction.Length()) : cDirection;
                // Reads two floats into the next texel; the remainder keeps it inside the table,
                // so from the last texel it wraps to index 2.
                const float reach = cRadius * randoms[(3 * texel + 5) % randoms.size()];
                // Starts as a copy of the launcher, so scale and colour carry over, while type,
                // age, position and velocity are set below.
                ParticleRecord particle = record;
                particle.type = 1.0f;
                particle.age = 0.0f;
                particle.position[0] = at.x + direction.x * reach;
                particle.position[1] = at.y + direction.y * reach;
                particle.position[2] = at.z + direction.z * reach;
                particle.velocity[0] = cDirection.x;
                particle.velocity[1] = cDirection.y;
                particle.velocity[2] = cDirection.z;
                system.next.push_back(particle);
            }
            // The launcher is done: it neither moves nor expires.
            continue;
        }
        if (out.age >= cLifeTime)
        {
            // An expired particle is dropped by not being copied, which also closes the gap in the
            // order.
            continue;
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            // 0.01 is the step of 10 milliseconds in seconds, so a velocity of 1 moves a particle
            // by 0.01 a pass.
            out.position[axis] += record.velocity[axis] * cSpeed * 0.01f;
        }
        system.next.push_back(out);
    }
    system.records.swap(system.next);
    // Writes by buffer name, so no binding is needed. The size is at most cFull records, which the
    // storage from MakeHost has to hold.
    glNamedBufferSubData(system.buffer, 0, static_cast<GLsizeiptr>(system.records.size() * sizeof(ParticleRecord)),
                         system.records.data());
}

void UpdateHost(benchmark::State& state)
{
    if (!Ready(state))
    {
        return;
    }
    const int systems = static_cast<int>(state.range(0));
    Fixture& fixture = GetFixture();
    // Starts again at 0 on each call, so every run walks the random table from the same place.
    int pass = 0;
    for (auto _ : state)
    {
        ++pass;
        for (int i = 0; i < systems; ++i)
        {
            HostPass(fixture.host[i], fixture.randoms, pass, ZVector3(static_cast<float>(i), 0.0f, 0.0f));
        }
        // Waits for the uploads, the only GL work on this side.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * systems * cFull);
}

// The fastest of interleaved repetitions stands for a case: on a shared
// machine the other runs only ever add time.
void Add(const std::string& name, void (*function)(benchmark::State&), int systems)
{
    // Arg becomes state.range(0) in the case. Ten repetitions are reduced by bench::Fastest to the
    // statistic called min, and single runs are not printed.
    benchmark::RegisterBenchmark(name.c_str(), function)
        ->Arg(systems)
        ->Repetitions(10)
        ->ComputeStatistics("min", bench::Fastest)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
}

void Register()
{
    // UpdateOurs is registered twice for each count, so that each comparison has an ours and a
    // theirs under the same stem.
    for (const int systems : { 1, 10, 50 })
    {
        const std::string count = std::to_string(systems);
        Add("feedback" + count + "/ours", UpdateOurs, systems);
        Add("feedback" + count + "/theirs", UpdateFeedback, systems);
        Add("cpuloop" + count + "/ours", UpdateOurs, systems);
        Add("cpuloop" + count + "/theirs", UpdateHost, systems);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    // Repetitions interleaved unless the command line says otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name, so the user's own flags are parsed later and win. The
    // string must live until RunComparisons returns, because the list only points into it.
    arguments.insert(arguments.begin() + 1, interleave.data());
    return bench::RunComparisons(static_cast<int>(arguments.size()), arguments.data());
}
