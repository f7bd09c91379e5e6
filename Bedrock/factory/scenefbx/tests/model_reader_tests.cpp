/*
 * Checks what ReadModelFile makes of model files: the fields of accepted ones, the message for
 * refused ones and the state the model is left in. Inputs are mostly the JSON of a static pair of
 * meshes or a skinned chain of two bones with one piece of text swapped by ReplaceOnce, written
 * through ModelFolder and read into a SceneFBX. An accepted file prints nothing and ends in
 * Parsed; a refused one returns one line that starts with the path, ends in Failed and leaves the
 * model empty. The last tests take a Parsed model through CleanUp and assignment.
 */
#include "factory/scenefbx/SceneFBX.h"
#include "factory/scenefbx/tests/ModelTestSupport.h"
#include "platform/SafeFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using MathLib::ZMatrix4;
using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// Counts newline characters, so a last line counts only if it is ended by one.
size_t LineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Nothing of a refused file stays in the model.
void ExpectEmpty(const SceneFBX& model)
{
    EXPECT_TRUE(model.entries.empty());
    EXPECT_TRUE(model.positions.empty());
    EXPECT_TRUE(model.normals.empty());
    EXPECT_TRUE(model.texCoords.empty());
    EXPECT_TRUE(model.boneData.empty());
    EXPECT_TRUE(model.indices.empty());
    EXPECT_TRUE(model.materials.empty());
    EXPECT_TRUE(model.boneInfo.empty());
    EXPECT_TRUE(model.boneMapping.empty());
    EXPECT_TRUE(model.boneTransforms.empty());
    EXPECT_TRUE(model.animations.empty());
    EXPECT_TRUE(model.meshNames.empty());
    EXPECT_TRUE(model.root.children.empty());
    EXPECT_TRUE(model.sceneName.empty());
    // The counts and the flag have to be reset too, or they would disagree with the emptied lists.
    EXPECT_EQ(model.numBones, 0u);
    EXPECT_EQ(model.numMeshes, 0u);
    EXPECT_FALSE(model.hasBones);
}

// The chain with room for count bones: empty bone records after its two.
std::string ChainWithBones(int count)
{
    // The empty records go in directly behind the opening bracket, in front of the records the
    // chain already holds, which is why each can end in a comma. The loop starts at 2 for those
    // existing records: a count of 6 adds four.
    std::string records = "\"BoneInfo\": [";
    for (int i = 2; i < count; ++i)
    {
        records += "{}, ";
    }
    // The count and the list have to grow together, since a "NumBones" above the number of records
    // is refused.
    return ReplaceOnce(ReplaceOnce(SkinnedChainJson(), "\"NumBones\": 2", "\"NumBones\": " + std::to_string(count)),
                       "\"BoneInfo\": [", records);
}

// Compares all four slots exactly, unused ones included, so both expected lists need four entries.
void ExpectSlots(const VertexBoneData& data, const std::vector<int>& ids, const std::vector<float>& weights)
{
    EXPECT_EQ(std::vector<int>(data.ids, data.ids + 4), ids);
    EXPECT_EQ(std::vector<float>(data.weights, data.weights + 4), weights);
}

class ModelReaderTest : public ::testing::Test
{
protected:
    ModelFolder folder;
};

TEST_F(ModelReaderTest, AStaticModelBakesEachMeshByItsNodesAndKeepsItsNormals)
{
    SceneFBX model;
    EXPECT_EQ(model.loadState, LoadState::Queued);
    EXPECT_EQ(ReadModelFile(model, folder.Write("Pair.Brimwick", StaticPairJson())), "");
    ASSERT_EQ(model.loadState, LoadState::Parsed);
    EXPECT_FALSE(model.hasBones);
    EXPECT_EQ(model.sceneName, "models/Pair");
    EXPECT_EQ(model.numMeshes, 2u);

    // Both meshes are the same triangle before the bake, so v % 3 finds the corner for either.
    const std::vector<ZVector3> corners = { ZVector3(0, 0, 0), ZVector3(1, 0, 0), ZVector3(0, 1, 0) };
    for (size_t v = 0; v < 6; ++v)
    {
        // Vertices 0 to 2 move with the root and 3 to 5 with the child, whose own 2 along x is
        // added to the root's 1 along y. Vertex 4 goes from (1, 0, 0) to (3, 1, 0).
        const ZVector3 moved = v < 3 ? ZVector3(0, 1, 0) : ZVector3(2, 1, 0);
        EXPECT_EQ(model.positions[v], corners[v % 3] + moved) << "vertex " << v;
        // The nodes' moves must shift positions only; a direction does not change when its mesh is
        // moved.
        EXPECT_EQ(model.normals[v], ZVector3(0, 0, 1));
        EXPECT_EQ(model.tangents[v], ZVector3(1, 0, 0));
        EXPECT_EQ(model.bitangents[v], ZVector3(0, 1, 0));
    }
    EXPECT_EQ(model.texCoords[1], ZVector2(1, 0));
    // Indices stay relative to their mesh: the second triangle is 0, 1, 2 again, and its
    // baseVertex of 3 makes that vertices 3, 4 and 5.
    EXPECT_EQ(model.indices, std::vector<unsigned>({ 0, 1, 2, 0, 1, 2 }));
    // Bone slots exist for each vertex even in a model without bones, with weight 0.
    EXPECT_EQ(model.boneData.size(), 6u);
    EXPECT_EQ(model.boneData[0].weights[0], 0.0f);

    ASSERT_EQ(model.entries.size(), 2u);
    EXPECT_EQ(model.entries[1].baseVertex, 3u);
    EXPECT_EQ(model.entries[1].baseIndex, 3u);
    EXPECT_EQ(model.entries[1].materialIndex, 1u);
    EXPECT_EQ(model.entries[1].name, "Child");
    EXPECT_EQ(model.entries[1].parentMeshId, 0u);
    // The entry keeps the child's own transform, not the one combined with its parent that moved
    // the vertices.
    EXPECT_EQ(MathLib::Transform(model.entries[1].transform, ZVector3()), ZVector3(2, 0, 0));
    EXPECT_EQ(model.meshNames, (std::map<unsigned, std::string>{ { 0, "Root" }, { 1, "Child" } }));
    ASSERT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(model.materials[1].diffuse, "glass.dds");

    // The node tree as read: "Empty" has a null "MeshID", so its
    // out-of-range "ParentMeshID" is never read.
    ASSERT_EQ(model.root.numChildren, 2u);
    EXPECT_TRUE(model.root.hasMesh);
    EXPECT_EQ(model.root.children[0].meshId, 1u);
    EXPECT_FALSE(model.root.children[1].hasMesh);
    EXPECT_EQ(model.root.children[1].name, "Empty");
}

TEST_F(ModelReaderTest, NumBonesDecidesWhetherTheBoneKeysAreRead)
{
    SceneFBX staticModel;
    // Only the count changes. The bone records, weights and animations are still in the text and
    // have to be passed over.
    const std::string staticText = ReplaceOnce(SkinnedChainJson(), "\"NumBones\": 2", "\"NumBones\": 0");
    ReadModelFile(staticModel, folder.Write("Static.Brimwick", staticText));
    ASSERT_EQ(staticModel.loadState, LoadState::Parsed);
    EXPECT_FALSE(staticModel.hasBones);
    EXPECT_TRUE(staticModel.boneInfo.empty());
    EXPECT_TRUE(staticModel.boneMapping.empty());
    EXPECT_TRUE(staticModel.animations.empty());
    // The text gives this vertex a weight of 1 on bone 1, as the skinned read below shows, so 0
    // proves that the weights were skipped.
    EXPECT_EQ(staticModel.boneData[1].weights[0], 0.0f);

    SceneFBX skinned;
    ReadModelFile(skinned, folder.Write("Chain.Brimwick", SkinnedChainJson()));
    ASSERT_EQ(skinned.loadState, LoadState::Parsed);
    EXPECT_TRUE(skinned.hasBones);
    EXPECT_EQ(skinned.numBones, 2u);
    // Skinned vertices stay where the file puts them.
    EXPECT_EQ(skinned.positions[1], ZVector3(0, 2, 0));
    EXPECT_EQ(skinned.boneData[1].ids[0], 1);
    EXPECT_EQ(skinned.boneData[1].weights[0], 1.0f);
    EXPECT_EQ(skinned.boneMapping, (std::map<std::string, unsigned>{ { "Root", 0 }, { "Tip", 1 } }));
    ASSERT_EQ(skinned.boneInfo.size(), 2u);
    // The offset moves by -1 along y, written in row 3, where translations sit.
    EXPECT_TRUE(MatricesNear(skinned.boneInfo[1].offset, ZMatrix4(ZVector4(1, 0, 0, 0), ZVector4(0, 1, 0, 0),
                                                                   ZVector4(0, 0, 1, 0), ZVector4(0, -1, 0, 1))));
    // Zero for the final matrices and identity for the transforms are the starting values, before
    // any call of EvaluatePose.
    EXPECT_EQ(skinned.boneInfo[1].final, cZeroMatrix);
    EXPECT_EQ(skinned.boneTransforms, std::vector<ZMatrix4>(2, ZMatrix4::cIdentity));
    ASSERT_EQ(skinned.animations.size(), 2u);
    EXPECT_EQ(skinned.animations[0].numChannels, 2u);
    EXPECT_EQ(skinned.animations[0].ticksPerSecond, 24.0);
    EXPECT_EQ(skinned.animations[0].duration, 10.0);
    const AnimationChannel& root = skinned.animations[0].channels[0];
    EXPECT_EQ(root.nodeName, "Root");
    ASSERT_EQ(root.rotationKeys.size(), 2u);
    EXPECT_EQ(root.rotationKeys[1].time, 10.0);
    // [w, x, y, z] in the file.
    EXPECT_FLOAT_EQ(root.rotationKeys[1].value.z, 0.707106781f);
    EXPECT_FLOAT_EQ(root.rotationKeys[1].value.w, 0.707106781f);
    // The real part comes first in the file but last in ZQuaternion. Taking the numbers in file
    // order would put the identity's 1 into x.
    EXPECT_EQ(root.rotationKeys[0].value, MathLib::ZQuaternion(0, 0, 0, 1));
}

// Files the reader takes, with what it makes of their odd corners.
TEST_F(ModelReaderTest, AcceptedCornersOfTheFormat)
{
    struct Row
    {
        const char* label;
        std::string text;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*check)(const SceneFBX&);
    };
    const std::string pair = StaticPairJson();
    const std::string chain = SkinnedChainJson();
    // The bone rows use ChainWithBones so that the higher indices they name are in range: index 5
    // needs six bones. With five weights the fifth is dropped and the rest are not rescaled, so
    // they add up to 0.8 here. A zero weight takes no slot, so bone 3 lands in slot 1, right after
    // bone 1. In the translation row the root's move of 1 along y is replaced by 2 along x, which
    // takes vertex 1 from (1, 0, 0) to (3, 0, 0).
    const std::vector<Row> rows = {
        // Skinned, so no bake moves the extra vertices.
        { "more vertices than positions: the rest are zero",
          ReplaceOnce(chain, "\"NumVertices\": 2", "\"NumVertices\": 4"),
          [](const SceneFBX& m)
          {
              // ASSERT leaves only this lambda, which is enough to keep the lines below from
              // reading element 3 of a shorter list.
              ASSERT_EQ(m.positions.size(), 4u);
              EXPECT_EQ(m.positions[1], ZVector3(0, 2, 0));
              EXPECT_EQ(m.positions[3], ZVector3());
              EXPECT_EQ(m.normals[3], ZVector3());
              EXPECT_EQ(m.texCoords[3], ZVector2());
              EXPECT_EQ(m.tangents[3], ZVector3());
              EXPECT_EQ(m.bitangents[3], ZVector3());
              EXPECT_EQ(m.boneData[3].weights[0], 0.0f);
          } },
        { "a real count is truncated", ReplaceOnce(pair, "\"NumVertices\": 6", "\"NumVertices\": 6.9"),
          [](const SceneFBX& m) { EXPECT_EQ(m.positions.size(), 6u); } },
        { "text after a byte 0xFF is ignored", pair + "\xff this is not JSON {",
          [](const SceneFBX& m) { EXPECT_EQ(m.positions.size(), 6u); } },
        { "a sub-array 3 of [2, 0, 0, 1] moves by 2 along x",
          ReplaceOnce(pair, "\"mTransformation\": " + TranslationJson(0.0f, 1.0f, 0.0f),
                      "\"mTransformation\": [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [2, 0, 0, 1]]"),
          [](const SceneFBX& m) { EXPECT_EQ(m.positions[1], ZVector3(3, 0, 0)); } },
        { "a name mapped twice takes the later index",
          ReplaceOnce(ChainWithBones(6), "{\"Name\": \"Tip\", \"Index\": 1}",
                      "{\"Name\": \"Tip\", \"Index\": 3}, {\"Name\": \"Tip\", \"Index\": 5}"),
          [](const SceneFBX& m) { EXPECT_EQ(m.boneMapping.at("Tip"), 5u); } },
        { "five weights keep the first four",
          ReplaceOnce(ChainWithBones(6), "[{\"Weight\": 1, \"BoneIndex\": 1}]",
                      "[{\"Weight\": 0.1, \"BoneIndex\": 1}, {\"Weight\": 0.2, \"BoneIndex\": 2},"
                      " {\"Weight\": 0.3, \"BoneIndex\": 3}, {\"Weight\": 0.2, \"BoneIndex\": 4},"
                      " {\"Weight\": 0.2, \"BoneIndex\": 5}]"),
          [](const SceneFBX& m) { ExpectSlots(m.boneData[1], { 1, 2, 3, 4 }, { 0.1f, 0.2f, 0.3f, 0.2f }); } },
        { "a zero weight leaves its slot free",
          ReplaceOnce(ChainWithBones(4), "[{\"Weight\": 1, \"BoneIndex\": 1}]",
                      "[{\"Weight\": 0.5, \"BoneIndex\": 1}, {\"Weight\": 0, \"BoneIndex\": 2},"
                      " {\"Weight\": 0.5, \"BoneIndex\": 3}]"),
          [](const SceneFBX& m) { ExpectSlots(m.boneData[1], { 1, 3, 0, 0 }, { 0.5f, 0.5f, 0.0f, 0.0f }); } },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        SceneFBX model;
        EXPECT_EQ(ReadModelFile(model, folder.Write("Corner.Brimwick", row.text)), "");
        // The checks index into the model's lists, so a failed read has to end the test first.
        ASSERT_EQ(model.loadState, LoadState::Parsed);
        row.check(model);
    }
}

TEST_F(ModelReaderTest, RefusedFilesFailWithOneLineAndKeepNothing)
{
    struct Row
    {
        const char* label;
        std::string text;
        // Part of the line the refusal prints.
        const char* reason;
    };
    const std::string pair = StaticPairJson();
    const std::string chain = SkinnedChainJson();
    // Many rows sit just past a limit: 4194305 vertices, 1025 bones, or bone index 2 where two
    // bones allow only 0 and 1. Index 3 in the second mesh fails although the file has six
    // vertices, because the mesh starts at vertex 3 and 3 + 3 = 6 is one past the last. Moving the
    // first mesh to vertex 4 puts it behind the second, which starts at 3. Counts of keys and
    // channels are refused both at 0 and above what the list holds.
    const std::vector<Row> rows = {
        { "not JSON", "{ \"NumVertices\": ", "not JSON" },
        { "an array at the root", "[1, 2]", "an object" },
        { "a string for a count", ReplaceOnce(pair, "\"NumVertices\": 6", "\"NumVertices\": \"6\""), "NumVertices" },
        { "a negative count", ReplaceOnce(pair, "\"NumIndices\": 6", "\"NumIndices\": -1"), "NumIndices" },
        { "a count above 4194304", ReplaceOnce(pair, "\"NumVertices\": 6", "\"NumVertices\": 4194305"),
          "4194304" },
        { "a string inside a vector", ReplaceOnce(pair, "[[0, 0, 0], [1, 0, 0],", "[[0, 0, 0], [1, \"0\", 0],"),
          "Positions" },
        { "an object for an array", ReplaceOnce(pair, "\"Indices\": [0, 1, 2, 0, 1, 2]", "\"Indices\": {\"a\": 1}"),
          "Indices" },
        { "a number for the material list",
          ReplaceOnce(pair, "\"Materials\": [{\"Diffuse\": \"hull.dds\"}, {\"Diffuse\": \"glass.dds\"}]",
                      "\"Materials\": 7"),
          "Materials" },
        { "an object for the children", ReplaceOnce(pair, "\"ParentMeshID\": 0, \"Children\": []",
                                                    "\"ParentMeshID\": 0, \"Children\": {}"),
          "Children" },
        { "meshes out of vertex order",
          ReplaceOnce(pair, "\"NumIndices\": 3, \"BaseVertex\": 0", "\"NumIndices\": 3, \"BaseVertex\": 4"),
          "order" },
        { "a mesh starting past the vertices",
          ReplaceOnce(pair, "\"BaseVertex\": 3, \"BaseIndex\": 3", "\"BaseVertex\": 7, \"BaseIndex\": 3"),
          "past \"NumVertices\"" },
        { "a mesh's indices past the index list",
          ReplaceOnce(pair, "\"BaseVertex\": 3, \"BaseIndex\": 3", "\"BaseVertex\": 3, \"BaseIndex\": 4"),
          "past \"NumIndices\"" },
        { "an index past the vertices", ReplaceOnce(pair, "[0, 1, 2, 0, 1, 2]", "[0, 1, 2, 0, 1, 3]"),
          "names no vertex" },
        { "a node placing a mesh the file lacks", ReplaceOnce(pair, "\"MeshID\": 1", "\"MeshID\": 2"), "MeshID" },
        { "a parent mesh the file lacks", ReplaceOnce(pair, "\"ParentMeshID\": 0", "\"ParentMeshID\": 2"),
          "ParentMeshID" },
        { "a negative bone count", ReplaceOnce(chain, "\"NumBones\": 2", "\"NumBones\": -2"), "NumBones" },
        { "more bones than bone records", ReplaceOnce(chain, "\"NumBones\": 2", "\"NumBones\": 3"), "NumBones" },
        { "more than 1024 bones", ChainWithBones(1025), "1024" },
        { "a weight's bone past the bones", ReplaceOnce(chain, "\"BoneIndex\": 1}", "\"BoneIndex\": 2}"),
          "BoneIndex" },
        { "a mapped bone past the bones", ReplaceOnce(chain, "\"Index\": 1}", "\"Index\": 2}"), "Index" },
        { "more weight lists than vertices",
          ReplaceOnce(chain, "[{\"Weight\": 1, \"BoneIndex\": 1}]]", "[{\"Weight\": 1, \"BoneIndex\": 1}], []]"),
          "BoneWeights" },
        { "no channels", ReplaceOnce(chain, "\"mNumChannels\": 2", "\"mNumChannels\": 0"), "mNumChannels" },
        { "more channels than the animation holds", ReplaceOnce(chain, "\"mNumChannels\": 2", "\"mNumChannels\": 3"),
          "mNumChannels" },
        { "no rotation keys",
          ReplaceOnce(chain, "\"mNumRotationKeys\": 2", "\"mNumRotationKeys\": 0"), "mNumRotationKeys" },
        { "more rotation keys than written",
          ReplaceOnce(chain, "\"mNumRotationKeys\": 2", "\"mNumRotationKeys\": 3"), "mNumRotationKeys" },
        { "a key time that is a string", ReplaceOnce(chain, "{\"mTime\": 10,", "{\"mTime\": \"10\","), "mTime" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        // A model read well before keeps nothing of it either.
        SceneFBX model;
        // The good read fills the model, bones and animations included, so anything that the
        // refusal fails to clear is caught by ExpectEmpty.
        ReadModelFile(model, folder.Write("Good.Brimwick", chain));
        ASSERT_EQ(model.loadState, LoadState::Parsed);
        const std::string path = folder.Write("Bad.Brimwick", row.text);
        const std::string printed = ReadModelFile(model, path);
        EXPECT_EQ(model.loadState, LoadState::Failed);
        EXPECT_EQ(LineCount(printed), 1u) << printed;
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // line begins with the path.
        EXPECT_EQ(printed.rfind(path, 0), 0u) << printed;
        // The reason ties the refusal to the fault of this row; without it, a file refused for
        // some other cause would pass.
        EXPECT_NE(printed.find(row.reason), std::string::npos) << printed;
        ExpectEmpty(model);
    }

    // This model never held anything, and its message is compared in full, with no line number
    // since there is no text to point into.
    SceneFBX missing;
    const std::string printed = ReadModelFile(missing, folder.Path("Missing.Brimwick"));
    EXPECT_EQ(missing.loadState, LoadState::Failed);
    EXPECT_EQ(printed, folder.Path("Missing.Brimwick") + ": no model file here\n");
}

// Only a regular file of at most 256 MB is read, and whatever stops the read
// ends the model in Failed with its line: the huge file is sparse and never
// read, the deep one makes the parser throw.
TEST_F(ModelReaderTest, FilesThatCannotBeReadFailWithTheirLine)
{
    struct Row
    {
        const char* file;
        const char* reason;
    };
    const Row rows[] = {
        { "Huge.Brimwick", "holds 268435457 bytes, more than the 256 MB a file may have" },
        { "Pipe.Brimwick", "is not a regular file" },
        { "Zero.Brimwick", "is not a regular file" },
        { "Deep.Brimwick", "stackLimit" },
    };
    // The limit is 256 * 1024 * 1024 = 268435456 bytes, so one more is the smallest size that has
    // to be refused.
    std::filesystem::resize_file(folder.Write("Huge.Brimwick", StaticPairJson()), cLargestReadFile + 1);
    // Opening a pipe for reading normally blocks until a writer comes. None does here, so the kind
    // of file has to be found out first or the test would hang.
    ASSERT_EQ(mkfifo(folder.Path("Pipe.Brimwick").c_str(), 0600), 0);
    // The target of the link has to decide, not the link itself. This device never reaches an end,
    // so reading until the end of the file would not return.
    std::filesystem::create_symlink("/dev/zero", folder.Path("Zero.Brimwick"));
    // The brackets match, so this is well-formed JSON and only its depth of 5000 makes it fail.
    folder.Write("Deep.Brimwick", std::string(5000, '[') + std::string(5000, ']'));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        SceneFBX model;
        ReadModelFile(model, folder.Write("Good.Brimwick", StaticPairJson()));
        ASSERT_EQ(model.loadState, LoadState::Parsed);
        const std::string printed = ReadModelFile(model, folder.Path(row.file));
        EXPECT_EQ(model.loadState, LoadState::Failed);
        EXPECT_EQ(LineCount(printed), 1u) << printed;
        // A colon and a space follow the path directly: these failures carry no line number,
        // unlike the refusals in the next test.
        EXPECT_EQ(printed.rfind(folder.Path(row.file) + ": ", 0), 0u) << printed;
        EXPECT_NE(printed.find(row.reason), std::string::npos) << printed;
        ExpectEmpty(model);
    }
}

TEST_F(ModelReaderTest, ARefusalNamesTheLineOfTheValueAtFault)
{
    const std::string text = ReplaceOnce(StaticPairJson(), "\"MeshID\": 1", "\"MeshID\": 7");
    // The value 7 is out of range for two meshes, and searching for it finds the place the message
    // has to name.
    const size_t at = text.find("\"MeshID\": 7");
    // Lines count from 1, so the number is the count of newlines before the value, plus one.
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    SceneFBX model;
    const std::string path = folder.Write("Line.Brimwick", text);
    EXPECT_EQ(ReadModelFile(model, path).rfind(path + ":" + std::to_string(line) + ": \"MeshID\"", 0), 0u);

    SceneFBX broken;
    const std::string brokenPath = folder.Write("Broken.Brimwick", "{\n  \"NumVertices\": 6,\n  \"Meshes\": [,]\n}\n");
    EXPECT_EQ(ReadModelFile(broken, brokenPath).rfind(brokenPath + ":3: not JSON", 0), 0u);
}

TEST_F(ModelReaderTest, CleanUpOfAModelNeverUploadedKeepsItsTreeAndFreesItsArrays)
{
    SceneFBX model;
    ReadModelFile(model, folder.Write("Pair.Brimwick", StaticPairJson()));
    ASSERT_EQ(model.loadState, LoadState::Parsed);
    // CleanUp puts the model back to Queued. It empties the vertex, index and bone arrays and the
    // mesh names, but entries, materials and the node tree stay.
    model.CleanUp();
    EXPECT_EQ(model.loadState, LoadState::Queued);
    EXPECT_EQ(model.vao, 0u);
    EXPECT_EQ(model.buffers[0], 0u);
    EXPECT_TRUE(model.positions.empty());
    EXPECT_TRUE(model.indices.empty());
    EXPECT_TRUE(model.boneData.empty());
    EXPECT_TRUE(model.meshNames.empty());
    EXPECT_EQ(model.entries.size(), 2u);
    EXPECT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(model.root.numChildren, 2u);
}

TEST_F(ModelReaderTest, ACopyTakesEveryFieldTheLoadStateAndTheGpuNames)
{
    SceneFBX source;
    ReadModelFile(source, folder.Write("Chain.Brimwick", SkinnedChainJson()));
    // Made-up names, distinct so that a mixed-up field shows; the test creates no GL objects.
    source.vao = 7;
    source.buffers[4] = 11;
    source.bonesBuffer = 12;
    SceneFBX copy;
    // Assignment to an existing model, not copy construction. GL names are copied as plain
    // numbers, so afterwards both models refer to the same GL objects.
    copy = source;
    EXPECT_EQ(copy.loadState, LoadState::Parsed);
    EXPECT_EQ(copy.vao, 7u);
    EXPECT_EQ(copy.buffers[4], 11u);
    EXPECT_EQ(copy.bonesBuffer, 12u);
    EXPECT_EQ(copy.positions, source.positions);
    EXPECT_EQ(copy.boneMapping, source.boneMapping);
    // Two levels down, to show that the whole node tree is copied and not just the root's direct
    // children.
    EXPECT_EQ(copy.root.children[0].children[0].name, "Tip");
    // The copy poses as its source does.
    std::vector<ZMatrix4> fromSource;
    std::vector<ZMatrix4> fromCopy;
    // Equal poses need the bones, the node tree and the animation keys to have been copied
    // together.
    source.EvaluatePose(5.0f, fromSource);
    copy.EvaluatePose(5.0f, fromCopy);
    EXPECT_EQ(fromCopy, fromSource);
}

} // namespace
