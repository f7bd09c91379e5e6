/*
 * Writes the models the tests read and works out by hand what their poses must give. A test
 * usually passes one of the JSON texts through ModelFolder::Write to ReadModelFile, then checks
 * the model's fields or hands a posed matrix to MatricesNear. The small JSON writers feed the two
 * big texts, so a matrix has the same layout wherever it appears. RootAt and TipAt repeat the
 * numbers of SkinnedChainJson in closed form, so a change to the chain's keys, offsets or nodes
 * has to be made in both places.
 */
#include "factory/scenefbx/tests/ModelTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

ModelFolder::ModelFolder()
{
    std::string pattern = (fs::temp_directory_path() / "orrelune_models_XXXXXX").string();
    // mkdtemp replaces the six X's in place, which is why it gets the string's own buffer and root
    // is set only afterwards. A constructor cannot use gtest's ASSERT macros, so a failure is
    // recorded and construction goes on.
    if (mkdtemp(pattern.data()) == nullptr)
    {
        ADD_FAILURE() << "no temporary folder";
    }
    root = pattern;
}

ModelFolder::~ModelFolder()
{
    // With an error_code, a removal that fails is reported there instead of thrown, and a throw
    // out of a destructor would end the whole test run.
    std::error_code error;
    fs::remove_all(root, error);
}

std::string ModelFolder::Write(const std::string& name, const std::string& text) const
{
    const fs::path path = root / name;
    // A name may hold folders of its own, such as "a/b.txt"; they are made first because opening a
    // stream creates no folders.
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read as soon as the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

std::string ModelFolder::Path(const std::string& name) const
{
    return (root / name).string();
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // With no file open there are no characters to insert, so text stays empty and no exception is
    // thrown.
    text << in.rdbuf();
    return text.str();
}

std::string ReadModelFile(SceneFBX& model, const std::string& path)
{
    // The capture has to stand before ReadScene runs. The read is made on the calling thread, so
    // when it returns the model's state is final and its messages are complete.
    CerrCapture capture;
    model.path = path;
    model.ReadScene();
    return capture.Text();
}

std::string MatrixJson(const MathLib::ZMatrix4& m)
{
    std::ostringstream text;
    // Nine significant digits bring any float back unchanged; the default of six would lose low
    // bits between the matrix here and the one read from the file.
    text.precision(9);
    text << '[';
    for (unsigned i = 0; i < 4; ++i)
    {
        text << (i == 0 ? "[" : ", [");
        for (unsigned j = 0; j < 4; ++j)
        {
            text << (j == 0 ? "" : ", ") << m.rows[i][j];
        }
        text << ']';
    }
    text << ']';
    return text.str();
}

std::string TranslationJson(float x, float y, float z)
{
    MathLib::ZMatrix4 m;
    m.Translate(x, y, z);
    return MatrixJson(m);
}

std::string IdentityJson()
{
    return MatrixJson(MathLib::ZMatrix4::cIdentity);
}

std::string ReplaceOnce(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // The second search starts one character after the first hit, not after its end, so
    // overlapping hits count as repeats: "aa" in "aaa" is found at 0 and again at 1. The caller
    // then gets the text back unchanged.
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
    {
        ADD_FAILURE() << "\"" << from << "\" is not in the text exactly once";
        return text;
    }
    return text.substr(0, at) + to + text.substr(at + from.size());
}

::testing::AssertionResult MatricesNear(const MathLib::ZMatrix4& actual, const MathLib::ZMatrix4& expected,
                                        float tolerance)
{
    for (unsigned i = 0; i < 4; ++i)
    {
        for (unsigned j = 0; j < 4; ++j)
        {
            // Written as a negated <= so that NaN fails: a comparison with NaN is false, and a
            // plain > would let it pass as near.
            if (!(std::fabs(actual.rows[i][j] - expected.rows[i][j]) <= tolerance))
            {
                return ::testing::AssertionFailure() << "row " << i << " element " << j << " is "
                                                     << actual.rows[i][j] << ", not " << expected.rows[i][j] << "\n"
                                                     << MatrixJson(actual) << "\n" << MatrixJson(expected);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

std::string StaticPairJson()
{
    // Both meshes use indices 0, 1, 2, and BaseVertex tells them apart: mesh 1 starts at index 3
    // and adds 3, so it draws vertices 3, 4 and 5. "Empty" has a null MeshID but a far-off move
    // and a parent mesh 99 that does not exist, values that would stand out if anything used them.
    return R"({
  // comments are allowed
  "Scene Name": "models/Pair",
  "m_GlobalInverseTransform": )" + IdentityJson() + R"(,
  "NumVertices": 6,
  "NumIndices": 6,
  "Meshes": [
    {"NumIndices": 3, "BaseVertex": 0, "BaseIndex": 0, "MaterialIndex": 0},
    {"NumIndices": 3, "BaseVertex": 3, "BaseIndex": 3, "MaterialIndex": 1}
  ],
  "Materials": [{"Diffuse": "hull.dds"}, {"Diffuse": "glass.dds"}],
  "Positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 0], [1, 0, 0], [0, 1, 0]],
  "Normals": [[0, 0, 1], [0, 0, 1], [0, 0, 1], [0, 0, 1], [0, 0, 1], [0, 0, 1]],
  "TextureCoordinates": [[0, 0], [1, 0], [0, 1], [0, 0], [1, 0], [0, 1]],
  "Tangents": [[1, 0, 0], [1, 0, 0], [1, 0, 0], [1, 0, 0], [1, 0, 0], [1, 0, 0]],
  "BiTangents": [[0, 1, 0], [0, 1, 0], [0, 1, 0], [0, 1, 0], [0, 1, 0], [0, 1, 0]],
  "Indices": [0, 1, 2, 0, 1, 2],
  "NumBones": 0,
  "rootNode": {
    "NodeName": "Root", "mTransformation": )" + TranslationJson(0.0f, 1.0f, 0.0f) + R"(, "MeshID": 0,
    "Children": [
      {"NodeName": "Child", "mTransformation": )" + TranslationJson(2.0f, 0.0f, 0.0f) + R"(,
       "MeshID": 1, "ParentMeshID": 0, "Children": []},
      {"NodeName": "Empty", "mTransformation": )" + TranslationJson(50.0f, 50.0f, 50.0f) + R"(,
       "MeshID": null, "ParentMeshID": 99, "Children": []}
    ]
  }
}
)";
}

// The value comes in as finished JSON, so one helper serves moves and scales of three numbers and
// rotations of four.
std::string KeyJson(float time, const std::string& value)
{
    std::ostringstream text;
    text << "{\"mTime\": " << time << ", \"mValue\": " << value << "}";
    return text.str();
}

std::string SkinnedChainJson()
{
    // Rotations are written w first: [1, 0, 0, 0] is no turn, and [0.7071, 0, 0, 0.7071] is cos 45
    // and sin 45 about z, a turn of 90 degrees.
    const std::string identityKey = KeyJson(0.0f, "[1, 0, 0, 0]");
    // Several values differ on purpose from what a right pose uses. Tip's node says y = 7 while
    // its key says 1, so a pose that took the node's matrix would put the bone's move at y = 5 on
    // tick 0, not -1. Joint has no channel and must fall back on its node's matrix.
    return R"({
  "Scene Name": "Chain",
  "m_GlobalInverseTransform": )" + TranslationJson(0.0f, 0.0f, 5.0f) + R"(,
  "NumVertices": 2,
  "NumIndices": 0,
  "Meshes": [{"NumIndices": 0, "BaseVertex": 0, "BaseIndex": 0, "MaterialIndex": 0}],
  "Materials": [{"Diffuse": ""}],
  "Positions": [[0, 0, 0], [0, 2, 0]],
  "NumBones": 2,
  "BoneWeights": [[{"Weight": 1, "BoneIndex": 0}], [{"Weight": 1, "BoneIndex": 1}]],
  "BoneInfo": [{"BoneOffset": )" + IdentityJson() + R"(}, {"BoneOffset": )" + TranslationJson(0.0f, -1.0f, 0.0f) + R"(}],
  "BoneMapping": [{"Name": "Root", "Index": 0}, {"Name": "Tip", "Index": 1}],
  "rootNode": {
    "NodeName": "Root", "mTransformation": )" + IdentityJson() + R"(, "MeshID": 0, "Children": [
      {"NodeName": "Joint", "mTransformation": )" + TranslationJson(1.0f, 0.0f, 0.0f) + R"(, "Children": [
        {"NodeName": "Tip", "mTransformation": )" + TranslationJson(0.0f, 7.0f, 0.0f) + R"(, "Children": []}
      ]}
    ]
  },
  "Animations": [
    {"mNumChannels": 2, "Duration": 10, "TicksPerSecond": 24, "AnimationNodes": [
      {"mNodeName": "Root", "mNumPositionKeys": 1, "mNumRotationKeys": 2, "mNumScalingKeys": 1,
       "mPositionKeys": [)" + KeyJson(0.0f, "[0, 0, 0]") + R"(],
       "mRotationKeys": [)" + identityKey + ", " + KeyJson(10.0f, "[0.707106781, 0, 0, 0.707106781]") + R"(],
       "mScalingKeys": [)" + KeyJson(0.0f, "[1, 1, 1]") + R"(]},
      {"mNodeName": "Tip", "mNumPositionKeys": 1, "mNumRotationKeys": 1, "mNumScalingKeys": 1,
       "mPositionKeys": [)" + KeyJson(0.0f, "[0, 1, 0]") + R"(],
       "mRotationKeys": [)" + identityKey + R"(],
       "mScalingKeys": [)" + KeyJson(0.0f, "[2, 2, 2]") + R"(]}
    ]},
    {"mNumChannels": 1, "Duration": 1, "TicksPerSecond": 1, "AnimationNodes": [
      {"mNodeName": "Root", "mNumPositionKeys": 1, "mNumRotationKeys": 1, "mNumScalingKeys": 1,
       "mPositionKeys": [)" + KeyJson(0.0f, "[0, 0, 0]") + R"(],
       "mRotationKeys": [)" + KeyJson(0.0f, "[0, 0, 0, 1]") + R"(],
       "mScalingKeys": [)" + KeyJson(0.0f, "[1, 1, 1]") + R"(]}
    ]}
  ]
}
)";
}

MathLib::ZMatrix4 RootAt(float theta)
{
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    // Vectors are rows multiplied from the left, so each row is where an axis ends up, and the
    // fourth row is the move. At 90 degrees the first row is (0, 1, 0, 0): x has turned to y.
    return MathLib::ZMatrix4(MathLib::ZVector4(c, s, 0, 0), MathLib::ZVector4(-s, c, 0, 0),
                             MathLib::ZVector4(0, 0, 1, 0), MathLib::ZVector4(0, 0, 5, 1));
}

MathLib::ZMatrix4 TipAt(float theta)
{
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    // The fourth row follows the origin through the chain: the offset gives (0, -1, 0), scale 2
    // gives (0, -2, 0), the key's move (0, -1, 0), Joint (1, -1, 0). Root's turn makes that (c +
    // s, s - c, 0), and the global inverse lifts z to 5.
    return MathLib::ZMatrix4(MathLib::ZVector4(2 * c, 2 * s, 0, 0), MathLib::ZVector4(-2 * s, 2 * c, 0, 0),
                             MathLib::ZVector4(0, 0, 2, 0), MathLib::ZVector4(c + s, s - c, 5, 1));
}
