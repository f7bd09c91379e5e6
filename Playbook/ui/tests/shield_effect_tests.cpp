/*
 * Plays ShieldEffect on a spawned shell and reads the outcome from the material's alpha and the
 * transform's rotation. Shell builds the object and leaves its material in the fixture for later
 * reads; the last test adds the effect alone. Bounds and speeds are set before BeginPlay, then
 * frames are stepped by hand, so expected values are frame counts times a step.
 */
#include "tests/GameplayTest.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "runtime/Transform.h"
#include "ui/ShieldEffect.h"

namespace
{

class ShieldEffectTest : public GameplayTest
{
protected:
    ShieldEffect* Shell(float alpha)
    {
        GameObject* const shell = Spawn("ShieldShell");
        material = dynamic_cast<MaterialComponent*>(GetFactory()->AddComponent(shell, "MaterialComponent", false));
        material->m_color.w = alpha;
        return Add<ShieldEffect>(shell);
    }

    MaterialComponent* material = nullptr;
};

// With the defaults the alpha falls a step a frame from 1 down past 0, then
// rises again past 0.01 and turns.
TEST_F(ShieldEffectTest, TheDefaultsFallFromOpaquePastZeroThenRisePastTheTop)
{
    Shell(1.0f);
    BeginPlay();
    RunFrames(1);
    EXPECT_NEAR(material->m_color.w, 0.9999f, 1e-6f);
    float last = material->m_color.w;
    const int falling = RunUntil([this, &last] {
        const float alpha = material->m_color.w;
        // A zero step passes because the predicate may see an alpha that no frame has changed yet;
        // a real stall would show in the frame count below.
        EXPECT_NEAR(last - alpha, alpha == last ? 0.0f : 0.0001f, 2e-6f);
        last = alpha;
        return alpha < 0.0f;
    }, 11000);
    EXPECT_NEAR(falling, 10000, 20);
    EXPECT_GT(material->m_color.w, -0.0001f) << "past the bound by at most a step";
    RunFrames(1);
    EXPECT_NEAR(material->m_color.w, last + 0.0001f, 2e-6f) << "rising the frame after";
    const int rising = RunUntil([this] { return material->m_color.w > 0.01f; }, 200);
    EXPECT_NEAR(rising, 100, 3);
    // The alpha crosses 0.01 at 0.0101 at most. Two more rising frames would take it past 0.0102,
    // so staying below shows that it turned.
    RunFrames(2);
    EXPECT_LT(material->m_color.w, 0.0102f) << "falling again";
}

// Inside the bounds nothing sets the alpha moving; the shell still spins.
TEST_F(ShieldEffectTest, AnAlphaInsideTheBoundsStaysWhileTheShellSpins)
{
    ShieldEffect* const effect = Shell(0.3f);
    effect->minAlpha = 0.2f;
    effect->maxAlpha = 0.5f;
    effect->rotationSpeed = 1.5f;
    BeginPlay();
    RunFrames(40);
    EXPECT_EQ(material->m_color.w, 0.3f);
    EXPECT_NEAR(effect->owner->GetComponent<Transform>()->m_rotationAxis.y, 60.0f, 1e-3f);
    EXPECT_EQ(Output(), "");
}

TEST_F(ShieldEffectTest, WithoutAMaterialItStillSpinsAndSaysSoOnce)
{
    GameObject* const shell = Spawn("ShieldShell");
    Add<ShieldEffect>(shell)->rotationSpeed = 2.0f;
    BeginPlay();
    RunFrames(5);
    // Five frames at 2 a frame: the speed counts per frame, not per second.
    EXPECT_NEAR(shell->GetComponent<Transform>()->m_rotationAxis.y, 10.0f, 1e-4f);
    EXPECT_EQ(Output(), "ShieldEffect: no MaterialComponent on \"ShieldShell\": the shell does not pulse\n");
}

} // namespace
