/*
 * Checks how keyed animation becomes bone matrices, first on bare key lists and then on whole
 * models. The key tests call InterpolateVector and InterpolateRotation directly and pin down which
 * pair of keys a frame uses. The pose tests write model JSON to a folder, read it back with
 * ReadModelFile and call EvaluatePose, whose output is compared with hand-computed matrices or
 * single entries. A model has to be Parsed before it is posed, which the fixture's Read checks.
 */
#include "factory/scenefbx/SceneFBX.h"
#include "factory/scenefbx/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using MathLib::ZMatrix4;
using MathLib::ZQuaternion;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// Only x varies and y and z stay 0, so one number describes the whole expected result.
std::vector<VectorKey> Keys(const std::vector<std::pair<double, float>>& timesAndX)
{
    std::vector<VectorKey> keys;
    for (const std::pair<double, float>& key : timesAndX)
    {
        keys.push_back(VectorKey{ key.first, ZVector3(key.second, 0.0f, 0.0f) });
    }
    return keys;
}

TEST(KeyInterpolationTest, PairsAndFactorsOfPositionKeys)
{
    struct Row
    {
        const char*                          label;
        std::vector<std::pair<double, float>> keys;
        float                                t;
        float                                x;
    };
    // A frame uses the first pair whose second key is strictly later; at or past the last key it
    // falls back to the first pair, and the factor is not clamped. With keys at 0, 10 and 20 and x
    // of 0, 1 and 3, frame 15 gives 1 + 0.5 * 2 = 2, and frame 20 gives 0 + 2 * 1 = 2. A pair of
    // equal times has no span to divide by, so it yields its first key.
    const std::vector<Row> rows = {
        { "no keys", {}, 3.0f, 0.0f },
        { "one key holds at any frame", { { 4.0, 1.0f } }, -7.0f, 1.0f },
        { "one key holds at any frame", { { 4.0, 1.0f } }, 99.0f, 1.0f },
        { "between two keys", { { 0.0, 0.0f }, { 10.0, 10.0f } }, 2.5f, 2.5f },
        { "at the last key", { { 0.0, 0.0f }, { 10.0, 10.0f } }, 10.0f, 10.0f },
        { "past the last key: not clamped", { { 0.0, 0.0f }, { 10.0, 10.0f } }, 15.0f, 15.0f },
        { "before the first key: not clamped", { { 0.0, 0.0f }, { 10.0, 10.0f } }, -5.0f, -5.0f },
        { "in the second pair", { { 0.0, 0.0f }, { 10.0, 1.0f }, { 20.0, 3.0f } }, 15.0f, 2.0f },
        { "at the last key: the first pair", { { 0.0, 0.0f }, { 10.0, 1.0f }, { 20.0, 3.0f } }, 20.0f, 2.0f },
        { "a pair of equal times holds its first key", { { 0.0, 0.0f }, { 0.0, 4.0f }, { 10.0, 6.0f } }, -1.0f, 0.0f },
        { "past the end, the equal first pair", { { 0.0, 0.0f }, { 0.0, 4.0f }, { 10.0, 6.0f } }, 20.0f, 0.0f },
        { "at an equal time, the next pair", { { 0.0, 0.0f }, { 0.0, 4.0f }, { 10.0, 6.0f } }, 0.0f, 4.0f },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        const ZVector3 value = InterpolateVector(Keys(row.keys), row.t);
        EXPECT_FLOAT_EQ(value.x, row.x) << "at " << row.t;
        EXPECT_EQ(value.y, 0.0f);
    }
}

TEST(KeyInterpolationTest, RotationsAreSlerpedAndNormalised)
{
    const float half = std::sqrt(0.5f);
    // Turns of 0 and 90 degrees about z: half is both the sine and the cosine of 45 degrees, the
    // half angle.
    const std::vector<QuatKey> quarterTurn = { { 0.0, ZQuaternion(0, 0, 0, 1) }, { 10.0, ZQuaternion(0, 0, half, half) } };
    const ZQuaternion eighth = InterpolateRotation(quarterTurn, 5.0f);
    // Frame 5 of 10 is a turn of 45 degrees, so z and w are the sine and cosine of 22.5 degrees,
    // about 0.383 and 0.924.
    EXPECT_NEAR(eighth.z, std::sin(0.25f * std::acos(-1.0f) / 2.0f), 1e-6f);
    EXPECT_NEAR(eighth.w, std::cos(0.25f * std::acos(-1.0f) / 2.0f), 1e-6f);
    EXPECT_NEAR(eighth.Length(), 1.0f, 1e-6f);

    // A lone key needs no blending but still has to be normalised: length 2 becomes 1.
    const std::vector<QuatKey> longKey = { { 0.0, ZQuaternion(0, 0, 0, 2) } };
    EXPECT_EQ(InterpolateRotation(longKey, 3.0f), ZQuaternion(0, 0, 0, 1));
    const std::vector<QuatKey> zero = { { 0.0, ZQuaternion() }, { 1.0, ZQuaternion() } };
    EXPECT_EQ(InterpolateRotation(zero, 0.5f), ZQuaternion(0, 0, 0, 1));
    EXPECT_EQ(InterpolateRotation({}, 0.5f), ZQuaternion(0, 0, 0, 1));
    // The file's identity, [1, 0, 0, 0], read back.
    EXPECT_EQ(InterpolateRotation({ { 0.0, ZQuaternion(0, 0, 0, 1) } }, 0.0f).getMat(), ZMatrix4::cIdentity);
}

class ModelPoseTest : public ::testing::Test
{
protected:
    // Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. An
    // accepted file prints nothing, hence the empty string.
    SceneFBX Read(const std::string& text)
    {
        SceneFBX model;
        EXPECT_EQ(ReadModelFile(model, folder.Write("Model.Brimwick", text)), "");
        EXPECT_EQ(model.loadState, LoadState::Parsed);
        return model;
    }

    ModelFolder folder;
};

TEST_F(ModelPoseTest, TheChainPosesAsComputedByHandFromItsFirstAnimation)
{
    SceneFBX chain = Read(SkinnedChainJson());
    const float quarter = std::acos(-1.0f) / 2.0f;
    struct Row
    {
        float frame;
        float theta;
    };
    for (const Row& row : { Row{ 0.0f, 0.0f }, Row{ 5.0f, quarter / 2.0f }, Row{ 10.0f, quarter } })
    {
        SCOPED_TRACE(row.frame);
        // Shorter than the bones: grown to fit.
        std::vector<ZMatrix4> out;
        chain.EvaluatePose(row.frame, out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_TRUE(MatricesNear(out[0], RootAt(row.theta)));
        EXPECT_TRUE(MatricesNear(out[1], TipAt(row.theta)));
        // The pose is also kept in the model, not only written to the caller's list.
        EXPECT_EQ(chain.boneInfo[1].final, out[1]);
    }
    // The tip vertex (0, 2, 0) at the quarter turn.
    std::vector<ZMatrix4> out(5, ZMatrix4::cIdentity);
    chain.EvaluatePose(10.0f, out);
    const ZVector3 tip = MathLib::Transform(out[1], chain.positions[1]);
    EXPECT_NEAR(tip.x, -3.0f, 1e-5f);
    EXPECT_NEAR(tip.y, 1.0f, 1e-5f);
    EXPECT_NEAR(tip.z, 5.0f, 1e-5f);
    // Entries past the bones are left alone.
    EXPECT_EQ(out[4], ZMatrix4::cIdentity);
}

TEST_F(ModelPoseTest, FrameTwentyOfKeysAtZeroTenAndTwentyUsesTheFirstPair)
{
    const std::string keys = "\"mNumPositionKeys\": 3, \"mNumRotationKeys\": 2, \"mNumScalingKeys\": 1,\n"
                             "       \"mPositionKeys\": [{\"mTime\": 0, \"mValue\": [0, 0, 0]},"
                             " {\"mTime\": 10, \"mValue\": [1, 0, 0]}, {\"mTime\": 20, \"mValue\": [3, 0, 0]}]";
    SceneFBX chain = Read(ReplaceOnce(SkinnedChainJson(),
                                      "\"mNumPositionKeys\": 1, \"mNumRotationKeys\": 2, \"mNumScalingKeys\": 1,\n"
                                      "       \"mPositionKeys\": [{\"mTime\": 0, \"mValue\": [0, 0, 0]}]",
                                      keys));
    struct Row
    {
        float frame;
        float x;
    };
    // Frame 20 tells the fallback to the first pair apart from a clamp, which would give 3.
    for (const Row& row : { Row{ 15.0f, 2.0f }, Row{ 20.0f, 2.0f }, Row{ 5.0f, 0.5f } })
    {
        std::vector<ZMatrix4> out;
        chain.EvaluatePose(row.frame, out);
        // Row 3 of the matrix holds the translation.
        EXPECT_FLOAT_EQ(out[0].rows[3].x, row.x) << "frame " << row.frame;
    }
}

TEST_F(ModelPoseTest, ModelsWithoutBonesOrAnimationLeaveThePoseAlone)
{
    // Three times the identity differs from both the zero and the identity matrix, so a pose reset
    // to either would show.
    const std::vector<ZMatrix4> before(2, ZMatrix4::cIdentity * 3.0f);

    SceneFBX rigid = Read(StaticPairJson());
    std::vector<ZMatrix4> out = before;
    rigid.EvaluatePose(5.0f, out);
    EXPECT_EQ(out, before);

    const std::string chain = SkinnedChainJson();
    // Cuts the text where the animations begin and closes the root object again, which leaves the
    // bones in place.
    SceneFBX still = Read(chain.substr(0, chain.find(",\n  \"Animations\"")) + "\n}\n");
    ASSERT_TRUE(still.animations.empty());
    still.EvaluatePose(5.0f, out);
    EXPECT_EQ(out, before);
    // Both fields keep the values the reader gave them, since no pose was computed.
    EXPECT_EQ(still.boneInfo[0].final, cZeroMatrix);
    EXPECT_EQ(still.boneTransforms, std::vector<ZMatrix4>(2, ZMatrix4::cIdentity));
}

} // namespace
