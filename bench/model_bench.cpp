// Models. Reading a 100,352-triangle grid (225 by 225 vertices) from our
// model file with ReadScene, against JsonCpp parsing the same file alone
// (the floor the format's reader stands on) and against assimp reading the
// grid as OBJ and as GLB with tangents computed (what the program would do
// without the converter). Posing a skinned model of 16, 64 and 256 bones
// with EvaluatePose, against a glm loop over parent-first arrays that
// interpolates the same keys.

#include "Compare.h"

#include "MeshPress.h"
#include "ModelBuilder.h"
#include "factory/scenefbx/SceneFBX.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <json/json.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Quads along one side. 224 * 224 quads of two triangles make 100,352 triangles, and 225 * 225
// vertices make 50,625.
constexpr int cGridQuads = 224;

// Paths of the one grid in its three formats. A non-empty error means the set is incomplete and
// must not be timed. The folder is filled in before the later steps can fail, so it can still be
// removed after a failure.
struct GridFiles
{
    std::string error;
    std::string folder;
    std::string obj;
    std::string glb;
    std::string model;
};

// Writes a wavy sheet as OBJ text, row by row along z. Each vertex puts out one position and one
// texture coordinate together, so a single number serves as both indices in the faces. No normals
// are written.
std::string GridObj()
{
    std::ostringstream text;
    const int side = cGridQuads + 1;
    for (int z = 0; z < side; ++z)
    {
        for (int x = 0; x < side; ++x)
        {
            text << "v " << x * 0.25f << ' ' << std::sin(x * 0.1f) * std::cos(z * 0.1f) << ' ' << z * 0.25f << '\n';
            // Runs from 0 to 1 across the sheet, as x and z reach cGridQuads at the last vertex.
            text << "vt " << static_cast<float>(x) / cGridQuads << ' ' << static_cast<float>(z) / cGridQuads << '\n';
        }
    }
    for (int z = 0; z < cGridQuads; ++z)
    {
        for (int x = 0; x < cGridQuads; ++x)
        {
            // OBJ counts vertices from 1. The first quad has a = 1 and b = 226, one row further
            // on, and its face lists 1, 226, 227, 2, going round the edge.
            const int a = z * side + x + 1;
            const int b = a + side;
            text << "f " << a << '/' << a << ' ' << b << '/' << b << ' ' << b + 1 << '/' << b + 1 << ' ' << a + 1
                 << '/' << a + 1 << '\n';
        }
    }
    return text.str();
}

// Writes the OBJ, imports it once, and derives both the model file and the GLB from that one
// imported scene, so the readers are compared on the same grid. Each failed step leaves its
// message in error. The scene belongs to the importer, which has to outlive both uses.
GridFiles MakeGridFiles()
{
    GridFiles files;
    std::string pattern = (fs::temp_directory_path() / "orrelune_model_bench_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer and they must
    // end the pattern. Afterwards the string holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr)
    {
        files.error = "no temporary folder";
        return files;
    }
    files.folder = pattern;
    files.obj = files.folder + "/grid.obj";
    files.glb = files.folder + "/grid.glb";
    files.model = files.folder + "/grid.Brimwick";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before assimp opens it.
    std::ofstream(files.obj) << GridObj();

    Assimp::Importer importer;
    const aiScene* const scene = importer.ReadFile(files.obj, meshpress::ImportFlags());
    if (scene == nullptr)
    {
        files.error = importer.GetErrorString();
        return files;
    }
    std::string error;
    if (!meshpress::WriteModelFile(meshpress::ModelBuilder(*scene).Build("grid"), files.model, error))
    {
        files.error = error;
        return files;
    }
    Assimp::Exporter exporter;
    if (exporter.Export(scene, "glb2", files.glb) != AI_SUCCESS)
    {
        files.error = exporter.GetErrorString();
    }
    return files;
}

// Makes the files on the first call and hands out the same set afterwards. The remover is declared
// after files, and statics are destroyed in reverse order, so the folder name is still alive when
// the remover deletes the folder at exit.
const GridFiles& Grid()
{
    static const GridFiles files = MakeGridFiles();
    static const struct Remover
    {
        ~Remover()
        {
            std::error_code error;
            // This overload reports failure through the error code instead of throwing, which
            // matters inside a destructor.
            fs::remove_all(files.folder, error);
        }
    } remover;
    return files;
}

// Called ahead of each timed loop, so the first caller pays for making the files outside the
// measurement. On false the benchmark is already marked as skipped and the caller has to return
// without looping.
bool GridUsable(benchmark::State& state)
{
    if (!Grid().error.empty())
    {
        state.SkipWithError(Grid().error.c_str());
        return false;
    }
    return true;
}

void ReadGrid(benchmark::State& state)
{
    if (!GridUsable(state))
    {
        return;
    }
    size_t triangles = 0;
    for (auto _ : state)
    {
        // A new model each time, so a read never starts from loaded data. Its construction and
        // destruction fall within the measured time.
        SceneFBX model;
        model.path = Grid().model;
        model.ReadScene();
        if (model.loadState != LoadState::Parsed)
        {
            state.SkipWithError("ReadScene failed");
            return;
        }
        // Three indices make a triangle. Reported as a counter, so a reading that lost geometry
        // shows beside the time.
        triangles = model.indices.size() / 3;
        benchmark::DoNotOptimize(model.positions.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

void ParseGrid(benchmark::State& state)
{
    if (!GridUsable(state))
    {
        return;
    }
    for (auto _ : state)
    {
        // Read as ReadScene reads it: in one piece, parsed in place.
        std::ifstream in(Grid().model, std::ios::binary);
        // The buffer takes the file's size up front, so the text arrives in one read without
        // regrowing.
        std::string text(static_cast<size_t>(fs::file_size(Grid().model)), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        Json::Value document;
        Json::Reader reader;
        // The last argument turns off the collecting of comments, which would be extra work for
        // the parser.
        if (!reader.parse(text.data(), text.data() + text.size(), document, false))
        {
            state.SkipWithError("parse failed");
            return;
        }
        benchmark::DoNotOptimize(&document);
    }
}

// Shared by the OBJ and GLB benchmarks. It imports with the flags MakeGridFiles used. The importer
// is made afresh per iteration and frees its scene when it goes, so that release is timed too.
void AssimpRead(benchmark::State& state, const std::string& path)
{
    for (auto _ : state)
    {
        Assimp::Importer importer;
        const aiScene* const scene = importer.ReadFile(path, meshpress::ImportFlags());
        // The tests run left to right, so the first mesh is touched only when a scene with at
        // least one mesh exists. Asking for tangents confirms that their computation is part of
        // the time.
        if (scene == nullptr || scene->mNumMeshes == 0 || !scene->mMeshes[0]->HasTangentsAndBitangents())
        {
            state.SkipWithError("assimp failed");
            return;
        }
        benchmark::DoNotOptimize(scene->mMeshes[0]->mVertices);
    }
}

void AssimpObj(benchmark::State& state)
{
    if (GridUsable(state))
    {
        AssimpRead(state, Grid().obj);
    }
}

void AssimpGlb(benchmark::State& state)
{
    if (GridUsable(state))
    {
        AssimpRead(state, Grid().glb);
    }
}

// A skinned model of n bones in a binary tree (bone i's parent is (i - 1) / 2),
// each with 8 position, 8 rotation and 2 scaling keys over ticks 0 to 70.
constexpr int cKeys = 8;

// Builds a quaternion from axis and angle: the axis times the sine of half the angle, with its
// cosine as w. The axis is normalised first, so the result has length 1. Bone 3 at key 2 turns by
// 0.5 radians, giving w = cos(0.25), about 0.969. Both skeletons take their keys from here.
MathLib::ZQuaternion KeyRotation(int bone, int key)
{
    const float angle = 0.1f * static_cast<float>(bone + key);
    const MathLib::ZVector3 axis = MathLib::ZVector3(0.3f, 1.0f, 0.2f * static_cast<float>(key % 3)).Normalized();
    return MathLib::ZQuaternion(axis.x * std::sin(angle / 2), axis.y * std::sin(angle / 2),
                                axis.z * std::sin(angle / 2), std::cos(angle / 2));
}

MathLib::ZVector3 KeyPosition(int bone, int key)
{
    return MathLib::ZVector3(0.1f * static_cast<float>(key), 1.0f + 0.01f * static_cast<float>(bone), 0.0f);
}

// Only keys 0 and 1 are used, so x grows from 1 to 1.1 over the animation.
MathLib::ZVector3 KeyScale(int key)
{
    return MathLib::ZVector3(1.0f + 0.1f * static_cast<float>(key), 1.0f, 1.0f);
}

// Builds the subtree below one bone by recursion. With 16 bones, bone 7 gets child 15 but not 16.
// The reference to the newest child stays valid during the call, because the recursion grows only
// that child's own list. The next sibling is added after it returns.
void AddNode(SceneNode& node, int bone, int count)
{
    node.name = "Bone" + std::to_string(bone);
    node.transform.Translate(0.0f, 1.0f, 0.0f);
    for (const int child : { 2 * bone + 1, 2 * bone + 2 })
    {
        if (child < count)
        {
            node.children.emplace_back();
            AddNode(node.children.back(), child, count);
        }
    }
    node.numChildren = static_cast<unsigned>(node.children.size());
}

// Node, bone mapping and channel are tied together by the name "Bone" plus the index, so the three
// places that spell it must agree. The offsets, the inverse transform and the keys have to match
// GlmModel, or the two sides would pose different skeletons.
SceneFBX SkinnedModel(int count)
{
    SceneFBX model;
    model.hasBones = true;
    model.numBones = static_cast<unsigned>(count);
    model.m_GlobalInverseTransform.Translate(0.0f, 0.0f, -2.0f);
    model.boneInfo.resize(static_cast<size_t>(count));
    model.boneTransforms.assign(static_cast<size_t>(count), MathLib::ZMatrix4::cIdentity);
    Animation animation;
    for (int bone = 0; bone < count; ++bone)
    {
        model.boneMapping["Bone" + std::to_string(bone)] = static_cast<unsigned>(bone);
        model.boneInfo[static_cast<size_t>(bone)].offset.Translate(0.0f, -static_cast<float>(bone), 0.0f);
        AnimationChannel channel;
        channel.nodeName = "Bone" + std::to_string(bone);
        for (int key = 0; key < cKeys; ++key)
        {
            channel.positionKeys.push_back(VectorKey{ 10.0 * key, KeyPosition(bone, key) });
            channel.rotationKeys.push_back(QuatKey{ 10.0 * key, KeyRotation(bone, key) });
        }
        // The second key sits at tick 70, the time of the last position and rotation key (10 * 7),
        // so the three tracks cover the same span.
        channel.scalingKeys = { VectorKey{ 0.0, KeyScale(0) }, VectorKey{ 70.0, KeyScale(1) } };
        channel.numPositionKeys = channel.numRotationKeys = cKeys;
        channel.numScalingKeys = 2;
        animation.channels.push_back(channel);
    }
    animation.numChannels = static_cast<unsigned>(count);
    model.animations.push_back(animation);
    AddNode(model.root, 0, count);
    return model;
}

// The frames posed, one per iteration in turn: inside the keys, between them.
const float cFrames[] = { 3.5f, 17.25f, 33.0f, 48.75f, 61.5f };

void Pose(benchmark::State& state)
{
    SceneFBX model = SkinnedModel(static_cast<int>(state.range(0)));
    // Kept outside the loop so that its storage can be reused from one pose to the next.
    std::vector<MathLib::ZMatrix4> out;
    size_t frame = 0;
    for (auto _ : state)
    {
        // The 5 is the number of entries in cFrames and must change with it.
        model.EvaluatePose(cFrames[frame++ % 5], out);
        benchmark::DoNotOptimize(out.data());
    }
}

// The same pose as a glm user would write it: arrays in parent-first order,
// keys searched from the start, T * R * S per bone.
struct GlmSkeleton
{
    // Parent index of each bone, with -1 for the root.
    std::vector<int>                    parents;
    std::vector<glm::mat4>              offsets;
    std::vector<std::vector<float>>     times;
    std::vector<std::vector<glm::vec3>> positions;
    std::vector<std::vector<glm::quat>> rotations;
    // Indexed by key first and bone second, unlike the position and rotation tables, which go by
    // bone first.
    std::vector<glm::vec3>              scales[2];
    glm::mat4                           globalInverse = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -2.0f));
};

GlmSkeleton GlmModel(int count)
{
    GlmSkeleton skeleton;
    for (int bone = 0; bone < count; ++bone)
    {
        // The inverse of the child rule in AddNode: bones 1 and 2 give 0, bones 5 and 6 give 2.
        // The root is handled apart, because (0 - 1) / 2 truncates to 0 and would make it its own
        // parent.
        skeleton.parents.push_back(bone == 0 ? -1 : (bone - 1) / 2);
        skeleton.offsets.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -static_cast<float>(bone), 0.0f)));
        skeleton.times.emplace_back();
        skeleton.positions.emplace_back();
        skeleton.rotations.emplace_back();
        for (int key = 0; key < cKeys; ++key)
        {
            const MathLib::ZVector3 p = KeyPosition(bone, key);
            const MathLib::ZQuaternion q = KeyRotation(bone, key);
            skeleton.times.back().push_back(10.0f * static_cast<float>(key));
            skeleton.positions.back().push_back(glm::vec3(p.x, p.y, p.z));
            // glm takes w first.
            skeleton.rotations.back().push_back(glm::quat(q.w, q.x, q.y, q.z));
        }
        for (int key = 0; key < 2; ++key)
        {
            const MathLib::ZVector3 s = KeyScale(key);
            skeleton.scales[key].push_back(glm::vec3(s.x, s.y, s.z));
        }
    }
    // Bones in a binary tree by index are already parent first.
    return skeleton;
}

void GlmPose(benchmark::State& state)
{
    const GlmSkeleton skeleton = GlmModel(static_cast<int>(state.range(0)));
    const size_t count = skeleton.parents.size();
    std::vector<glm::mat4> globals(count);
    std::vector<glm::mat4> finals(count);
    size_t frame = 0;
    for (auto _ : state)
    {
        const float t = cFrames[frame++ % 5];
        for (size_t bone = 0; bone < count; ++bone)
        {
            const std::vector<float>& times = skeleton.times[bone];
            size_t i = 0;
            // Finds the last key not after t, stopping one short of the end so that i + 1 stays a
            // valid index. For t = 33 it stops at i = 3, between ticks 30 and 40.
            while (i + 2 < times.size() && t >= times[i + 1])
            {
                ++i;
            }
            // Share of the way from key i to the next: for t = 33 it is (33 - 30) / 10 = 0.3.
            const float f = (t - times[i]) / (times[i + 1] - times[i]);
            const glm::vec3 p = glm::mix(skeleton.positions[bone][i], skeleton.positions[bone][i + 1], f);
            const glm::quat q = glm::normalize(glm::slerp(skeleton.rotations[bone][i], skeleton.rotations[bone][i + 1], f));
            // Scaling has just the two keys at 0 and 70, so the factor needs no search: t = 33
            // gives about 0.47 and an x scale near 1.047.
            const glm::vec3 s = glm::mix(skeleton.scales[0][bone], skeleton.scales[1][bone], t / 70.0f);
            // Read from the right: a point is scaled, then rotated, then moved.
            const glm::mat4 local = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), s);
            const int parent = skeleton.parents[bone];
            // The parent's matrix has to be finished before its child's, which holds because (i -
            // 1) / 2 is below i. The sign is tested before the cast, since -1 as size_t would be a
            // huge index.
            globals[bone] = parent < 0 ? local : globals[static_cast<size_t>(parent)] * local;
            // The bone's offset applies first, then its place in the posed skeleton, then the
            // inverse transform of the whole model.
            finals[bone] = skeleton.globalInverse * globals[bone] * skeleton.offsets[bone];
        }
        benchmark::DoNotOptimize(finals.data());
    }
}

}

// ReadGrid is registered three times, once beside each rival, so each pair has its own ours entry.
// The iteration count is fixed at 3 and repeated 5 times, which makes 15 timed reads per entry.
BENCHMARK(ReadGrid)->Name("ReadGrid_vs_JsonParse/ours")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(ParseGrid)->Name("ReadGrid_vs_JsonParse/theirs")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(ReadGrid)->Name("ReadGrid_vs_AssimpObj/ours")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(AssimpObj)->Name("ReadGrid_vs_AssimpObj/theirs")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(ReadGrid)->Name("ReadGrid_vs_AssimpGlb/ours")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(AssimpGlb)->Name("ReadGrid_vs_AssimpGlb/theirs")->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
// Arg becomes state.range(0), the bone count. The number in the name is typed separately and has
// to agree with it.
BENCHMARK(Pose)->Name("Pose16/ours")->Arg(16);
BENCHMARK(GlmPose)->Name("Pose16/theirs")->Arg(16);
BENCHMARK(Pose)->Name("Pose64/ours")->Arg(64);
BENCHMARK(GlmPose)->Name("Pose64/theirs")->Arg(64);
BENCHMARK(Pose)->Name("Pose256/ours")->Arg(256);
BENCHMARK(GlmPose)->Name("Pose256/theirs")->Arg(256);

ORRELUNE_BENCH_MAIN()
