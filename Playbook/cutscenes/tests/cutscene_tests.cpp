#include "tests/GameplayTest.h"

#include "cutscenes/CutSceneL1S2toS3.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"

#include <string>

namespace
{

using CutSceneTest = GameplayTest;

// The three particle zaps and the two sprite zaps come up at full alpha; a
// missing one is skipped with a line and the others still show.
TEST_F(CutSceneTest, TheZapsComeUpAtFullAlphaAndAMissingOneIsSkipped)
{
    for (const bool withFirst : { true, false })
    {
        SCOPED_TRACE(withFirst);
        TearDown();
        SetUp();
        for (int i = withFirst ? 1 : 2; i <= 3; ++i)
        {
            Add<ParticleEmitterComponent>(Spawn("Zap" + std::to_string(i)))->color.w = 0.0f;
        }
        for (int i = 4; i <= 5; ++i)
        {
            Add<SpriteComponent>(Spawn("Zap" + std::to_string(i)))->color.w = 0.0f;
        }
        StartZapEffects();
        for (int i = withFirst ? 1 : 2; i <= 3; ++i)
        {
            EXPECT_EQ(Find("Zap" + std::to_string(i))->GetComponent<ParticleEmitterComponent>()->color.w, 1.0f);
        }
        for (int i = 4; i <= 5; ++i)
        {
            EXPECT_EQ(Find("Zap" + std::to_string(i))->GetComponent<SpriteComponent>()->color.w, 1.0f);
        }
        EXPECT_EQ(Output(), withFirst ? ""
                                      : "StartZapEffects: no object \"Zap1\" with its ParticleEmitterComponent: "
                                        "that zap is skipped\n");
    }
}

// Dormant until the arc minion sets active.
TEST_F(CutSceneTest, TheArcStageCutsceneStartsDormant)
{
    CutSceneL1S2toS3* const cutscene = Add<CutSceneL1S2toS3>(Spawn("AllScripts"));
    ASSERT_NE(cutscene, nullptr);
    EXPECT_FALSE(cutscene->active);
}

} // namespace
