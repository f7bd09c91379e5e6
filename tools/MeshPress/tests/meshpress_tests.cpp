/*
 * Runs the converter as a separate process on small OBJ and glTF inputs and judges it by its exit
 * code, its standard error and the files it leaves. Successful output is loaded through the
 * engine's own reader, so the tests check positions, poses and node links as the engine gets them.
 * The glTF inputs come from GltfWriter, where a node's number is its place in the order of AddNode
 * calls; children, joints, animation targets and scene roots all rely on that order. The failure
 * tests mostly convert or plant something first, then check that it is still there afterwards.
 */
#include "GltfWriter.h"

#include "factory/scenefbx/SceneFBX.h"
#include "factory/scenefbx/tests/ModelTestSupport.h"
#include "platform/Process.h"
#include "platform/SafeFiles.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using MathLib::ZMatrix4;
using MathLib::ZVector3;

namespace
{

class MeshPressTest : public ::testing::Test
{
protected:
    // Runs the converter on the inputs; its standard error goes to errors.
    // One that blocks is ended after a minute, with 124.
    int Press(const std::vector<std::string>& inputs, std::string& errors)
    {
        // With "sh -c", the first argument after the script becomes $0 and the rest become $@, so
        // the program and its inputs reach the shell as separate quoted words and a space in a
        // path does no harm. The error file's path travels in the environment for the same reason.
        const std::string errorFile = folder.Path("errors.txt");
        std::vector<std::string> arguments = { "-c", "timeout 60 \"$0\" \"$@\" 2>\"$ERRORS\"", MESHPRESS_PROGRAM };
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        setenv("ERRORS", errorFile.c_str(), 1);
        // Starts as a value no test expects, so an exit code that was never filled in cannot pass
        // for success.
        int exitCode = -1;
        EXPECT_TRUE(platform::StartProcess("/bin/sh", arguments, true, &exitCode));
        errors = FileText(errorFile);
        return exitCode;
    }

    // For runs that should succeed: anything on standard error fails the test even when the exit
    // code is 0.
    int Press(const std::vector<std::string>& inputs)
    {
        std::string errors;
        const int exitCode = Press(inputs, errors);
        EXPECT_EQ(errors, "");
        return exitCode;
    }

    // The converted file of input, as the engine reads it.
    void ReadOutput(const std::string& input, SceneFBX& model)
    {
        // ASSERT_EQ leaves only this function, and needs it to return void; the calling test goes
        // on after a failure here.
        EXPECT_EQ(ReadModelFile(model, fs::path(input).replace_extension("Brimwick").string()), "");
        ASSERT_EQ(model.loadState, LoadState::Parsed);
    }

    // The vertices of the entry the node named name places.
    std::vector<ZVector3> PlacedBy(const SceneFBX& model, const std::string& name)
    {
        for (size_t m = 0; m < model.entries.size(); ++m)
        {
            if (model.entries[m].name == name)
            {
                // An entry stores only where its vertices begin. They end where the next entry's
                // begin, or at the end of all positions for the last entry, which holds because
                // the converter writes the ranges one after another.
                const size_t end = m + 1 < model.entries.size() ? model.entries[m + 1].baseVertex : model.positions.size();
                return std::vector<ZVector3>(model.positions.begin() + model.entries[m].baseVertex,
                                             model.positions.begin() + static_cast<long>(end));
            }
        }
        // A function that returns a value cannot use the ASSERT macros, so this records the
        // failure and returns an empty list.
        ADD_FAILURE() << "no mesh placed by " << name;
        return {};
    }

    ModelFolder folder;
};

// Looks for the vertex anywhere in the list, so that a check does not depend on the order in which
// the importer leaves the vertices.
bool Holds(const std::vector<ZVector3>& vertices, const ZVector3& wanted)
{
    return std::find(vertices.begin(), vertices.end(), wanted) != vertices.end();
}

// Each quad becomes two triangles over four shared corners, so two quads give 8 vertices and 12
// indices. OBJ numbers its vertices through the whole file, which is why the second object's face
// starts at 5. That face names no normals, yet the loop at the end expects unit normals and
// tangents for its vertices too.
TEST_F(MeshPressTest, TwoObjQuadsKeepTheirPositionsWithFlippedRowsAndTangentsAcrossTheNormals)
{
    const std::string input = folder.Write("quads.obj",
        "o First\n"
        "v 0.1 0.2 0.3\nv 1.1 0.2 0.3\nv 1.1 1.2 0.3\nv 0.1 1.2 0.3\n"
        "vt 0 0\nvt 1 0\nvt 1 0.75\nvt 0 0.75\n"
        "vn 0 0 1\n"
        "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
        "o Second\n"
        "v -2.7 0 1\nv -1.7 0 1\nv -1.7 0 2\nv -2.7 0 2\n"
        "f 5/1 6/2 7/3 8/4\n");
    ASSERT_EQ(Press({ input }), 0);
    SceneFBX model;
    ReadOutput(input, model);
    EXPECT_EQ(model.sceneName, "quads");
    EXPECT_FALSE(model.hasBones);
    ASSERT_EQ(model.entries.size(), 2u);
    EXPECT_EQ(model.positions.size(), 8u);
    EXPECT_EQ(model.indices.size(), 12u);

    const std::vector<ZVector3> first = PlacedBy(model, "First");
    for (const ZVector3& corner : { ZVector3(0.1f, 0.2f, 0.3f), ZVector3(1.1f, 0.2f, 0.3f),
                                    ZVector3(1.1f, 1.2f, 0.3f), ZVector3(0.1f, 1.2f, 0.3f) })
    {
        EXPECT_TRUE(Holds(first, corner)) << corner.x << " " << corner.y << " " << corner.z;
    }
    // The second object has to keep its own coordinates, including a negative x.
    EXPECT_TRUE(Holds(PlacedBy(model, "Second"), ZVector3(-2.7f, 0.0f, 2.0f)));

    for (size_t v = 0; v < model.positions.size(); ++v)
    {
        SCOPED_TRACE(v);
        // Rows run top down: v becomes 1 - v.
        if (model.positions[v] == ZVector3(1.1f, 1.2f, 0.3f))
        {
            // The corner was written with the texture coordinate (1, 0.75), so the flipped row is
            // 1 - 0.75 = 0.25. A value of 0.5 would look the same flipped or not.
            EXPECT_FLOAT_EQ(model.texCoords[v].x, 1.0f);
            EXPECT_FLOAT_EQ(model.texCoords[v].y, 0.25f);
        }
        // These hold for both quads: unit length for normals and tangents, and a dot product near
        // zero for directions at right angles to the normal.
        EXPECT_NEAR(model.normals[v].Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(model.tangents[v].Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(model.tangents[v].Dot(model.normals[v]), 0.0f, 1e-5f);
        EXPECT_NEAR(model.bitangents[v].Dot(model.normals[v]), 0.0f, 1e-5f);
    }
}

// Makes a node for GltfWriter::AddNode; the caller adds a mesh, skin or children as needed.
// Appending to the absent "translation" member turns it into an array.
Json::Value Translated(const std::string& name, float x, float y, float z)
{
    Json::Value node;
    node["name"] = name;
    node["translation"].append(x);
    node["translation"].append(y);
    node["translation"].append(z);
    return node;
}

// One triangle in the xy plane at (x, y).
std::pair<Json::Value, int> Triangle(GltfWriter& gltf, float x, float y)
{
    // The corners run counterclockwise seen from positive z, so a normal computed from them is (0,
    // 0, 1). The indices start at 0 because they count within this triangle's own positions.
    Json::Value attributes;
    attributes["POSITION"] = gltf.AddPositions({ x, y, 0, x + 1, y, 0, x, y + 1, 0 });
    return { attributes, gltf.AddShorts({ 0, 1, 2 }, "SCALAR") };
}

// The child's place is the sum of both translations: (0, 1, 0) and (2, 0, 0) move its first corner
// from the origin to (2, 1, 0). A converter that used only the child's own translation would leave
// it at (2, 0, 0).
TEST_F(MeshPressTest, AGltfChildBakesByItsParentAndItself)
{
    GltfWriter gltf;
    Json::Value parent = Translated("Parent", 0, 1, 0);
    parent["mesh"] = gltf.AddMesh({ Triangle(gltf, 0, 0) });
    // The child is added second, so its node number is 1. It is left out of the scene's roots
    // because it is reached through its parent.
    parent["children"].append(1);
    Json::Value child = Translated("Child", 2, 0, 0);
    child["mesh"] = gltf.AddMesh({ Triangle(gltf, 0, 0) });
    gltf.AddNode(parent);
    gltf.AddNode(child);
    const std::string input = folder.Write("family.gltf", gltf.Text({ 0 }));
    ASSERT_EQ(Press({ input }), 0);

    SceneFBX model;
    ReadOutput(input, model);
    EXPECT_EQ(PlacedBy(model, "Parent"), std::vector<ZVector3>({ ZVector3(0, 1, 0), ZVector3(1, 1, 0), ZVector3(0, 2, 0) }));
    EXPECT_EQ(PlacedBy(model, "Child"), std::vector<ZVector3>({ ZVector3(2, 1, 0), ZVector3(3, 1, 0), ZVector3(2, 2, 0) }));
    for (const ZVector3& normal : model.normals)
    {
        // The input has no normals, so these are made during conversion; translations must leave
        // their direction alone.
        EXPECT_EQ(normal, ZVector3(0, 0, 1));
    }
}

// assimp makes one mesh of each glTF primitive, so a node with this pair places two. Two nodes
// then give 4 entries of 3 vertices each, 12 in all, though the file holds the triangles only
// once.
TEST_F(MeshPressTest, ANodesSecondMeshHangsFromItAndAMeshPlacedTwiceIsWrittenTwice)
{
    GltfWriter gltf;
    const int pair = gltf.AddMesh({ Triangle(gltf, 0, 0), Triangle(gltf, 10, 0) });
    Json::Value twin = Translated("Twin", 0, 0, 0);
    twin["mesh"] = pair;
    Json::Value again = Translated("Again", 0, 5, 0);
    again["mesh"] = pair;
    gltf.AddNode(twin);
    gltf.AddNode(again);
    const std::string input = folder.Write("placed.gltf", gltf.Text({ 0, 1 }));
    ASSERT_EQ(Press({ input }), 0);

    SceneFBX model;
    ReadOutput(input, model);
    ASSERT_EQ(model.entries.size(), 4u);
    EXPECT_EQ(model.positions.size(), 12u);
    // The second triangle starts at x = 10, which tells the two meshes apart, and the second node
    // adds 5 to y, which tells the two placements apart.
    EXPECT_EQ(PlacedBy(model, "Twin_mesh1")[0], ZVector3(10, 0, 0));
    EXPECT_EQ(PlacedBy(model, "Again")[0], ZVector3(0, 5, 0));
    EXPECT_EQ(PlacedBy(model, "Again_mesh1")[0], ZVector3(10, 5, 0));
    // The extra mesh's node is a child of the node that places it.
    const std::function<const SceneNode*(const SceneNode&, const std::string&)> find =
        [&find](const SceneNode& node, const std::string& name) -> const SceneNode*
    {
        // Searches depth first and returns the first node of that name, or null. The lambda is
        // held in a std::function so that it can call itself by name.
        if (node.name == name)
        {
            return &node;
        }
        for (const SceneNode& child : node.children)
        {
            if (const SceneNode* const found = find(child, name))
            {
                return found;
            }
        }
        return nullptr;
    };
    const SceneNode* const node = find(model.root, "Twin");
    ASSERT_NE(node, nullptr);
    ASSERT_FALSE(node->children.empty());
    EXPECT_EQ(node->children[0].name, "Twin_mesh1");
    // The link must hold in both forms: as a child in the node tree and as the parent mesh number
    // stored in the entry.
    EXPECT_EQ(model.entries[node->children[0].meshId].parentMeshId, node->meshId);
}

// The skinned chain both ways: bone "Root" at the origin turning a quarter
// about z over ticks 0 to 1000, bone "Tip" at (0, 1, 0) below it. A triangle
// near the origin follows Root, one near (0, 2, 0) follows Tip. assimp gives
// glTF times in milliseconds.
std::string ChainGltf()
{
    GltfWriter gltf;
    // Sine and cosine of 45 degrees, half the quarter turn, as a quaternion takes them.
    const float half = std::sqrt(0.5f);
    Json::Value attributes;
    attributes["POSITION"] = gltf.AddPositions({ 0, 0, 0, 0.1f, 0, 0, 0, 0.1f, 0, 0, 2, 0, 0.1f, 2, 0, 0, 2.1f, 0 });
    // Four joint numbers for each vertex, of which only the first has weight. They index the
    // skin's joint list, not the node list; here 0 is Root and 1 is Tip in both.
    attributes["JOINTS_0"] = gltf.AddShorts({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 },
                                            "VEC4");
    attributes["WEIGHTS_0"] = gltf.AddFloats({ 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 },
                                             "VEC4");
    const int mesh = gltf.AddMesh({ { attributes, gltf.AddShorts({ 0, 1, 2, 3, 4, 5 }, "SCALAR") } });

    // The order of these calls fixes the node numbers: Root 0, Tip 1, Body 2. Root's children, the
    // skin's joints, the animation's target and the scene's roots use them as plain numbers, so a
    // node added in between would break all four.
    Json::Value root = Translated("Root", 0, 0, 0);
    root["children"].append(1);
    gltf.AddNode(root);
    gltf.AddNode(Translated("Tip", 0, 1, 0));
    Json::Value body = Translated("Body", 0, 0, 0);
    body["mesh"] = mesh;
    body["skin"] = 0;
    gltf.AddNode(body);

    Json::Value skin;
    skin["joints"].append(0);
    skin["joints"].append(1);
    // glTF stores matrices column by column, so the last four numbers are the translation. The
    // second matrix moves by (0, -1, 0), which undoes Tip's rest position at (0, 1, 0).
    skin["inverseBindMatrices"] = gltf.AddFloats({ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                                   1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1 }, "MAT4");
    gltf.document["skins"].append(skin);

    Json::Value sampler;
    // Key times in seconds; the second one arrives in the model as tick 1000.
    sampler["input"] = gltf.AddFloats({ 0, 1 }, "SCALAR");
    // Rotations as x, y, z, w: first no turn, then the quarter turn about z.
    sampler["output"] = gltf.AddFloats({ 0, 0, 0, 1, 0, 0, half, half }, "VEC4");
    Json::Value channel;
    channel["sampler"] = 0;
    channel["target"]["node"] = 0;
    channel["target"]["path"] = "rotation";
    Json::Value animation;
    animation["samplers"].append(sampler);
    animation["channels"].append(channel);
    gltf.document["animations"].append(animation);
    // Tip is not a root, since Root already has it as a child.
    return gltf.Text({ 0, 2 });
}

// The same chain in the engine's own format, as the reference for the poses. It has no vertices,
// because only the bone matrices are compared. Quaternions here have w first, so the quarter turn
// is [0.707106781, 0, 0, 0.707106781], where the glTF has its zeros in front. Tip has no channel
// and keeps its node transform, following Root's turn.
std::string ChainModelJson()
{
    // The opening of a key at time zero; each use adds the value and the closing brace.
    const std::string key = "{\"mTime\": 0, \"mValue\": ";
    return R"({
  "Scene Name": "chain",
  "m_GlobalInverseTransform": )" + IdentityJson() + R"(,
  "NumVertices": 0,
  "NumBones": 2,
  "BoneInfo": [{"BoneOffset": )" + IdentityJson() + R"(}, {"BoneOffset": )" + TranslationJson(0.0f, -1.0f, 0.0f) + R"(}],
  "BoneMapping": [{"Name": "Root", "Index": 0}, {"Name": "Tip", "Index": 1}],
  "rootNode": {"NodeName": "Root", "mTransformation": )" + IdentityJson() + R"(, "Children": [
    {"NodeName": "Tip", "mTransformation": )" + TranslationJson(0.0f, 1.0f, 0.0f) + R"(}]},
  "Animations": [{"mNumChannels": 1, "AnimationNodes": [
    {"mNodeName": "Root", "mNumPositionKeys": 1, "mNumRotationKeys": 2, "mNumScalingKeys": 1,
     "mPositionKeys": [)" + key + R"([0, 0, 0]}],
     "mScalingKeys": [)" + key + R"([1, 1, 1]}],
     "mRotationKeys": [)" + key + R"([1, 0, 0, 0]}, {"mTime": 1000, "mValue": [0.707106781, 0, 0, 0.707106781]}]}
  ]}]
}
)";
}

TEST_F(MeshPressTest, ASkinnedTwoBoneGltfPosesLikeTheSameChainWrittenByHand)
{
    const std::string input = folder.Write("chain.gltf", ChainGltf());
    ASSERT_EQ(Press({ input }), 0);
    SceneFBX converted;
    ReadOutput(input, converted);
    ASSERT_TRUE(converted.hasBones);
    EXPECT_EQ(converted.numBones, 2u);
    SceneFBX written;
    EXPECT_EQ(ReadModelFile(written, folder.Write("written.Brimwick", ChainModelJson())), "");
    ASSERT_EQ(written.loadState, LoadState::Parsed);

    // The first and last frames fall on the keys, and the two between them check that both models
    // interpolate alike.
    for (const float frame : { 0.0f, 250.0f, 500.0f, 1000.0f })
    {
        SCOPED_TRACE(frame);
        std::vector<ZMatrix4> posed;
        std::vector<ZMatrix4> expected;
        converted.EvaluatePose(frame, posed);
        written.EvaluatePose(frame, expected);
        for (const char* const bone : { "Root", "Tip" })
        {
            // Each model is asked for its own index of the bone, since the two files need not
            // number their bones the same way. The count is asserted first because at() throws for
            // an absent name.
            ASSERT_EQ(converted.boneMapping.count(bone), 1u) << bone;
            EXPECT_TRUE(MatricesNear(posed[converted.boneMapping.at(bone)], expected[written.boneMapping.at(bone)]))
                << bone;
        }
    }
    // At the quarter turn the tip triangle's corner at (0, 2, 0) is at (-2, 0, 0).
    std::vector<ZMatrix4> posed;
    // Comparing two models would not show an error they share, so one vertex is also worked out by
    // hand. Tip's offset takes (0, 2, 0) to (0, 1, 0), Tip's node takes it back to (0, 2, 0), and
    // Root's turn, which maps (x, y) to (-y, x), gives (-2, 0, 0).
    converted.EvaluatePose(1000.0f, posed);
    bool seen = false;
    for (size_t v = 0; v < converted.positions.size(); ++v)
    {
        if (converted.positions[v] == ZVector3(0, 2, 0))
        {
            seen = true;
            const VertexBoneData& data = converted.boneData[v];
            // A full weight in the first slot means that this one bone's matrix alone moves the
            // vertex, so no blending is needed here.
            EXPECT_EQ(data.weights[0], 1.0f);
            const ZVector3 moved = MathLib::Transform(posed[static_cast<size_t>(data.ids[0])], converted.positions[v]);
            EXPECT_NEAR(moved.x, -2.0f, 1e-5f);
            EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
        }
    }
    // Without this the loop would pass even if no vertex had the wanted position.
    EXPECT_TRUE(seen);
}

// The first conversion leaves a real output to protect. The input is then overwritten under the
// same name, so the failing run aims at that very file.
TEST_F(MeshPressTest, GarbageExitsOneWithALineAndLeavesTheOlderOutputAsItWas)
{
    GltfWriter gltf;
    Json::Value node = Translated("Only", 0, 0, 0);
    node["mesh"] = gltf.AddMesh({ Triangle(gltf, 0, 0) });
    gltf.AddNode(node);
    const std::string input = folder.Write("ship.gltf", gltf.Text({ 0 }));
    ASSERT_EQ(Press({ input }), 0);
    const std::string output = folder.Path("ship.Brimwick");
    const std::string older = FileText(output);
    ASSERT_FALSE(older.empty());

    folder.Write("ship.gltf", "{ this is not a model");
    // The good file stands after the bad one, which shows that the run goes on past a failure
    // while the exit code stays 1.
    const std::string other = folder.Write("other.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    std::string errors;
    EXPECT_EQ(Press({ input, other }, errors), 1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // Searching backwards from position 0 can only match at the start, so this tests a prefix; the
    // reason after it is left open.
    EXPECT_EQ(errors.rfind("MeshPress: " + input + ": ", 0), 0u) << errors;
    EXPECT_EQ(FileText(output), older);
    // The good file of the same run is written; no half-written file stays.
    EXPECT_TRUE(fs::exists(folder.Path("other.Brimwick")));
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.root))
    {
        EXPECT_FALSE(IsSavingName(entry.path().filename().string())) << entry.path();
    }

    // With no inputs there is nothing to convert, and the usage line counts as a failure.
    EXPECT_EQ(Press({}, errors), 1);
    EXPECT_EQ(errors, "usage: MeshPress FILE...\n");
}

// A glTF of one mesh, distinct triangles of 65535 vertices in all, placed
// by the given number of nodes: 65 placements are past the reader's vertex
// count, from a file of a megabyte.
std::string PlacedManyTimesGltf(int placements)
{
    std::vector<float> xyz;
    std::vector<unsigned short> order;
    for (int t = 0; t < 65535 / 3; ++t)
    {
        // Each triangle lies at its own z, so no two share a corner and joining equal vertices
        // cannot bring the count down. 65535 / 3 gives 21845 triangles.
        const float z = static_cast<float>(t);
        xyz.insert(xyz.end(), { 0, 0, z, 1, 0, z, 0, 1, z });
    }
    for (unsigned v = 0; v < 65535; ++v)
    {
        // The highest index is 65534, which fits the 16 bits of AddShorts.
        order.push_back(static_cast<unsigned short>(v));
    }
    GltfWriter gltf;
    Json::Value attributes;
    attributes["POSITION"] = gltf.AddPositions(xyz);
    const int mesh = gltf.AddMesh({ { attributes, gltf.AddShorts(order, "SCALAR") } });
    std::vector<int> roots;
    for (int n = 0; n < placements; ++n)
    {
        // Every node refers to the one stored mesh, so a further placement costs the file a few
        // lines but the model another 65535 vertices.
        Json::Value node = Translated("Copy" + std::to_string(n), 0, 0, 0);
        node["mesh"] = mesh;
        roots.push_back(gltf.AddNode(node));
    }
    return gltf.Text(roots);
}

// What the engine's reader would refuse is never written: one line, exit 1,
// and the model file of the input's last good version stays.
TEST_F(MeshPressTest, WhatTheReaderRefusesExitsOneWithALineAndKeepsTheOlderOutput)
{
    const std::string goodObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    GltfWriter good;
    Json::Value only = Translated("Only", 0, 0, 0);
    only["mesh"] = good.AddMesh({ Triangle(good, 0, 0) });
    good.AddNode(only);
    const std::string goodGltf = good.Text({ 0 });

    GltfWriter far;
    Json::Value away = Translated("Away", 0, 0, 0);
    // Translated takes floats, which end near 3.4e38, so the larger number is put into the JSON
    // afterwards as a double.
    away["translation"][0] = 1e39;
    away["mesh"] = far.AddMesh({ Triangle(far, 0, 0) });
    far.AddNode(away);

    // Both contents are written under the same name in turn, so that the bad one competes with the
    // good one's output.
    struct Case
    {
        const char* label;
        const char* name;
        std::string good;
        std::string bad;
        std::string reason;
    };
    // The last case is the smallest that goes over: 64 placements make 4194240 vertices, which
    // would still fit, and 65 make 4259775.
    const std::vector<Case> cases =
    {
        { "a coordinate past the float range", "far.obj", goodObj, "v 1e39 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
          "\"Positions\" holds a value that is not a finite float" },
        { "a node moved past the float range", "away.gltf", goodGltf, far.Text({ 0 }),
          "\"mTransformation\" holds a value that is not a finite float" },
        { "more vertices than a model file holds", "many.gltf", goodGltf, PlacedManyTimesGltf(65),
          "the model has 4259775 vertices, more than the 4194304 a model file may hold" },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        const std::string input = folder.Write(test.name, test.good);
        ASSERT_EQ(Press({ input }), 0);
        const std::string output = fs::path(input).replace_extension("Brimwick").string();
        const std::string older = FileText(output);
        ASSERT_FALSE(older.empty());

        folder.Write(test.name, test.bad);
        std::string errors;
        EXPECT_EQ(Press({ input }, errors), 1);
        // The whole of standard error is compared, so a second line or a changed wording fails as
        // well.
        EXPECT_EQ(errors, "MeshPress: " + input + ": " + test.reason + "\n");
        EXPECT_EQ(FileText(output), older);
    }
}

// A pipe would block the converter for good and a device never end: only
// regular files are read, the input and the files it names.
TEST_F(MeshPressTest, APipeOrDeviceIsRefusedAtOnceWithALine)
{
    // Opening a pipe for reading waits for a writer, and none ever comes here. The link leads to a
    // device that yields bytes without end, so the check has to look at what a link points to. The
    // second pipe stands in for a buffer file that a glTF names.
    ASSERT_EQ(mkfifo(folder.Path("pipe.obj").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder.Path("zero.obj"));
    ASSERT_EQ(mkfifo(folder.Path("pipe.bin").c_str(), 0600), 0);
    GltfWriter gltf;
    Json::Value node = Translated("Only", 0, 0, 0);
    node["mesh"] = gltf.AddMesh({ Triangle(gltf, 0, 0) });
    gltf.AddNode(node);
    Json::Value document;
    ASSERT_TRUE(Json::Reader().parse(gltf.Text({ 0 }), document));
    // Replaces the inline base64 with a file name, so the glTF itself is a regular file and only
    // the buffer it asks for is a pipe.
    document["buffers"][0]["uri"] = "pipe.bin";
    folder.Write("piped.gltf", Json::writeString(Json::StreamWriterBuilder(), document));

    struct Case
    {
        const char* name;
        std::string reason;     // empty: any reason
    };
    const std::vector<Case> cases =
    {
        { "pipe.obj", "\"" + folder.Path("pipe.obj") + "\" is not a regular file" },
        { "zero.obj", "\"" + folder.Path("zero.obj") + "\" is not a regular file" },
        { "piped.gltf", "" },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const std::string input = folder.Path(test.name);
        // A steady clock is not moved by changes to the system time. Ten seconds is well below the
        // minute after which Press ends a blocked run, and such a run would also return 124
        // instead of 1.
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        std::string errors;
        EXPECT_EQ(Press({ input }, errors), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        // With an empty reason this checks only the program name and the input's path.
        EXPECT_EQ(errors.rfind("MeshPress: " + input + ": " + test.reason, 0), 0u) << errors;
        EXPECT_FALSE(fs::exists(fs::path(input).replace_extension("Brimwick")));
    }
}

// Links planted where the converter writes, at the output and at the name
// its temporary file once had, point at files that are not its own.
TEST_F(MeshPressTest, PlantedLinksAreNeverWrittenThroughAndTheOutputIsAFileOfItsOwn)
{
    // Both links point at existing files with known text, so a write through either one would show
    // as changed content.
    const std::string input = folder.Write("ship.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const std::string output = folder.Path("ship.Brimwick");
    const std::string beside = folder.Write("beside.txt", "not a model\n");
    const std::string under = folder.Write("under.txt", "not a model either\n");
    fs::create_symlink(beside, output + ".pressing");
    fs::create_symlink(under, output);

    // A link at the output is no reason to fail: the run succeeds and a new file takes the link's
    // place.
    ASSERT_EQ(Press({ input }), 0);
    EXPECT_EQ(FileText(beside), "not a model\n");
    EXPECT_EQ(FileText(under), "not a model either\n");
    // The other link must survive untouched, still pointing where it did.
    EXPECT_TRUE(fs::is_symlink(output + ".pressing"));
    EXPECT_EQ(fs::read_symlink(output + ".pressing"), beside);
    // is_regular_file follows links and would also accept a link to a file, so the link test is
    // needed beside it.
    EXPECT_FALSE(fs::is_symlink(output));
    EXPECT_TRUE(fs::is_regular_file(output));
    SceneFBX model;
    ReadOutput(input, model);
    // The new file has to be the converted triangle, not merely some regular file.
    EXPECT_EQ(model.positions.size(), 3u);
}

} // namespace
