/*
 * Checks how ShieldFlash raises the alpha of a shield's outer children and lets it fall back.
 * BuildShell spawns the shield and its halves before the effect is added, and keeps the halves'
 * materials in child order in the fixture. A test then calls BeginPlay, triggers Flash by hand and
 * compares alphas at once or after stepped frames.
 */
#include "tests/GameplayTest.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "ui/ShieldFlash.h"

#include <vector>

namespace
{

// A shield shell: its halves are the first and the last child, each with a
// material at rest at alpha 0.3.
class ShieldFlashTest : public GameplayTest
{
protected:
    ShieldFlash* BuildShell(int halves)
    {
        GameObject* const shield = Spawn("EnemyShield_1");
        for (int i = 0; i < halves; ++i)
        {
            // Child order makes front() the first half and back() the last; with three halves,
            // materials[1] is the one that must stay at 0.3.
            materials.push_back(AddHalf(shield));
        }
        return Add<ShieldFlash>(shield);
    }

    // Does not record the material itself, so a half added later stays out of the materials list
    // and is checked on its own.
    MaterialComponent* AddHalf(GameObject* shield)
    {
        GameObject* const half = Spawn("Half");
        EXPECT_TRUE(half->SetParent(shield->id));
        MaterialComponent* const material =
            dynamic_cast<MaterialComponent*>(GetFactory()->AddComponent(half, "MaterialComponent", false));
        material->m_color.w = 0.3f;
        return material;
    }

    std::vector<MaterialComponent*> materials;
};

// The flash lands at once and fades by 0.1 a frame to rest; at rest nothing
// is written any more.
TEST_F(ShieldFlashTest, AFlashFadesBackToRest)
{
    ShieldFlash* const flash = BuildShell(3);
    BeginPlay();
    flash->Flash(0.5f);
    EXPECT_FLOAT_EQ(materials.front()->m_color.w, 0.8f);
    EXPECT_FLOAT_EQ(materials.back()->m_color.w, 0.8f);
    EXPECT_FLOAT_EQ(materials[1]->m_color.w, 0.3f) << "only the first and the last child";
    std::vector<float> alphas;
    for (int frame = 0; frame < 6; ++frame)
    {
        RunFrames(1);
        alphas.push_back(materials.back()->m_color.w);
    }
    const float expected[] = { 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.3f };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(alphas[i], expected[i], 1e-5f) << i;
    }
    materials.front()->m_color.w = 0.9f;
    RunFrames(3);
    EXPECT_FLOAT_EQ(materials.front()->m_color.w, 0.9f) << "at rest the shell is left alone";

    // The back half rests at 0.3, so adding 1.0 would give 1.3 without the cap.
    flash->Flash(1.0f);
    EXPECT_FLOAT_EQ(materials.back()->m_color.w, 1.0f) << "within the bounds";
}

// A flash while an earlier one fades rests at the alpha it met.
TEST_F(ShieldFlashTest, ASecondFlashRestsWhereItLanded)
{
    ShieldFlash* const flash = BuildShell(2);
    BeginPlay();
    flash->Flash(0.5f);
    RunFrames(2);
    const float met = materials.front()->m_color.w;
    EXPECT_NEAR(met, 0.6f, 1e-5f);
    // 0.6 plus 0.5 is capped at 1. Four frames bring it down to 0.6 again, and the rest of the
    // twenty show that it does not go on to the first rest of 0.3.
    flash->Flash(0.5f);
    EXPECT_FLOAT_EQ(materials.front()->m_color.w, 1.0f);
    RunFrames(20);
    EXPECT_FLOAT_EQ(materials.front()->m_color.w, met);
    EXPECT_FLOAT_EQ(materials.back()->m_color.w, met);
}

TEST_F(ShieldFlashTest, AShellWithoutHalvesNeverFlashes)
{
    struct ShellCase
    {
        const char* name;
        int         halves;
        bool        flashes;
    };
    const ShellCase cases[] = {
        { "no child", 0, false },
        { "one child serves as both halves", 1, true },
    };
    for (const ShellCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One test body runs several cases, so the harness is rebuilt for each, and the material
        // pointers of the case before are dropped.
        TearDown();
        SetUp();
        materials.clear();
        ShieldFlash* const flash = BuildShell(c.halves);
        BeginPlay();
        // Joins after BeginPlay as the new last child. With one half at Start it flashes too, from
        // 0.3 to 0.8; with none at Start the shell stays at rest even though it now has a child.
        MaterialComponent* const lateMaterial = AddHalf(flash->owner);
        flash->Flash(0.5f);
        const float expected = c.flashes ? 0.8f : 0.3f;
        EXPECT_FLOAT_EQ(lateMaterial->m_color.w, expected) << "a half added after Start";
        for (MaterialComponent* const material : materials)
        {
            EXPECT_FLOAT_EQ(material->m_color.w, expected);
        }
        EXPECT_EQ(Output(), "");
    }
}

} // namespace
