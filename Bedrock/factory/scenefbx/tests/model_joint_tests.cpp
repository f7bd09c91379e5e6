/*
 * Hangs an object on a bone and checks that its matrix follows the model's pose. The joint holds
 * only a model id and a bone name; Transform::ApplyTRS finds the model in the renderer's table and
 * puts the bone's matrix after the object's own. PosedAt therefore poses the model first and asks
 * for the matrix second. Expected values come from TipAt.
 */
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/JointComponent.h"
#include "factory/scenefbx/SceneFBX.h"
#include "factory/scenefbx/tests/ModelTestSupport.h"
#include "runtime/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using MathLib::ZMatrix4;
using MathLib::ZVector3;

namespace
{

constexpr unsigned cChainId = 3;
constexpr unsigned cStaticId = 4;

// An object on a joint of a model in the renderer's table, placed at the
// origin unscaled so that its own matrix is the identity.
class JointTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        Load(cChainId, SkinnedChainJson());
        Load(cStaticId, StaticPairJson());
        GameObject* const hand = AddLive("Hand", 1);
        transform = AddLiveComponent<Transform>(hand, "Transform", 1);
        transform->m_position = ZVector3();
        transform->m_scale = ZVector3(1.0f, 1.0f, 1.0f);
        joint = AddLiveComponent<JointComponent>(hand, "JointComponent", 2);
        joint->m_SceneID = static_cast<int>(cChainId);
        joint->m_JointName = "Tip";
    }

    void TearDown() override
    {
        // Only this fixture's two models are taken out; the rest of the shared table is left
        // alone.
        graphics::GetInstance().scenes.erase(cChainId);
        graphics::GetInstance().scenes.erase(cStaticId);
        FactoryTest::TearDown();
    }

    void Load(unsigned id, const std::string& text)
    {
        SceneFBX& model = graphics::GetInstance().scenes[id];
        // An empty result means the read printed no complaint, so a broken model text shows up
        // here and not as a wrong matrix later.
        EXPECT_EQ(ReadModelFile(model, folder.Write("Model" + std::to_string(id) + ".Brimwick", text)), "");
    }

    // The next frame's matrix, after posing the chain at frame.
    ZMatrix4 PosedAt(float frame)
    {
        std::vector<ZMatrix4> bones;
        // The bones vector is not looked at: the joint reads the pose that this call leaves in the
        // model.
        graphics::GetInstance().scenes[cChainId].EvaluatePose(frame, bones);
        // Without this, ApplyTRS could hand back the matrix of the previous pose, since nothing on
        // the object itself has changed.
        transform->m_matrixValid = false;
        return transform->ApplyTRS();
    }

    ModelFolder     folder;
    Transform*      transform = nullptr;
    JointComponent* joint = nullptr;
};

TEST_F(JointTest, AnObjectOnABoneFollowsItThroughThePose)
{
    const float quarter = std::acos(-1.0f) / 2.0f;
    EXPECT_TRUE(MatricesNear(PosedAt(0.0f), TipAt(0.0f)));
    EXPECT_TRUE(MatricesNear(PosedAt(10.0f), TipAt(quarter)));
    // At 90 degrees c + s and s - c are both 1; on tick 0 y was -1. Reading m_modelMatrix shows
    // that the result is also stored, not just returned.
    EXPECT_NEAR(transform->m_modelMatrix.rows[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(transform->m_modelMatrix.rows[3].y, 1.0f, 1e-5f);

    // Its own place comes before the bone's.
    transform->m_position = ZVector3(0.0f, 0.0f, 2.0f);
    ZMatrix4 local;
    local.Translate(transform->m_position);
    // The order shows in z: the object's 2 is doubled by Tip's scale and moved by 5, giving 9. The
    // other way round it would be 5 + 2 = 7.
    EXPECT_TRUE(MatricesNear(PosedAt(10.0f), local.Concat(TipAt(quarter))));
}

TEST_F(JointTest, WithoutASkinnedModelOrItsBoneTheObjectKeepsItsOwnMatrix)
{
    transform->m_position = ZVector3(1.0f, 2.0f, 3.0f);
    ZMatrix4 own;
    own.Translate(transform->m_position);
    struct Case
    {
        const char* label;
        int         sceneId;
        const char* jointName;
    };
    // The chain is posed at tick 10 for each case, so a joint that wrongly found Tip would give a
    // turned and scaled matrix instead of the plain move.
    for (const Case& c : { Case{ "a static model", static_cast<int>(cStaticId), "Tip" },
                           Case{ "a model id not loaded", 12, "Tip" },
                           Case{ "a negative model id", -1, "Tip" },
                           Case{ "a bone the model lacks", static_cast<int>(cChainId), "Elbow" },
                           Case{ "no bone name", static_cast<int>(cChainId), "" } })
    {
        SCOPED_TRACE(c.label);
        joint->m_SceneID = c.sceneId;
        joint->m_JointName = c.jointName;
        EXPECT_TRUE(MatricesNear(PosedAt(10.0f), own));
    }
    EXPECT_EQ(graphics::GetInstance().scenes.count(12), 0u) << "no model entered by the look-up";
    // The same holds for the bone names: looking one up must not add it to the model's mapping.
    EXPECT_EQ(graphics::GetInstance().scenes[cChainId].boneMapping.count(""), 0u);
}

} // namespace
