#include "tests/GameplayTest.h"

#include "enemies/BulwarkShield.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "physics/Collision.h"
#include "runtime/Transform.h"

#include <string>

using MathLib::ZVector3;

namespace
{

const float    cStep = 1.0f / 64.0f;
const ZVector3 cEnemyAt(0.0f, 0.0f, 20.0f);
const ZVector3 cShieldAt(5.0f, 0.0f, 10.0f);

// The player at the origin, the enemy 20 ahead, the shield off to a side.
class BulwarkShieldTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        Spawn("Player", "Player", ZVector3());
        enemy = Spawn("Minion", "Enemy", cEnemyAt);
        shieldObject = Spawn("Shield", "NONE", cShieldAt);
        material = Add<MaterialComponent>(shieldObject);
        shield = Add<BulwarkShield>(shieldObject);
    }

    Transform* ShieldTransform() const
    {
        return shieldObject->GetComponent<Transform>();
    }

    GameObject*        enemy = nullptr;
    GameObject*        shieldObject = nullptr;
    MaterialComponent* material = nullptr;
    BulwarkShield*     shield = nullptr;
};

// Each "bob" touching the shield, on either side of the contact, is
// destroyed; the tenth breaks it and later ones pass.
TEST_F(BulwarkShieldTest, TenBobsBreakItAndTheEleventhPasses)
{
    BeginPlay();
    for (int i = 1; i <= 11; ++i)
    {
        SCOPED_TRACE(i);
        GameObject* const bob = Spawn("Shot" + std::to_string(i), "bob");
        Collision contact;
        contact.transformA = (i % 2 == 0) ? bob->GetComponent<Transform>() : ShieldTransform();
        contact.transformB = (i % 2 == 0) ? ShieldTransform() : bob->GetComponent<Transform>();
        shield->OnCollisionEnter(contact);
        RunFrames(1);
        EXPECT_EQ(Find("Shot" + std::to_string(i)) == nullptr, i <= 10);
        EXPECT_EQ(shield->disabled, i >= 10);
        EXPECT_EQ(material->m_color.w, i >= 10 ? 0.0f : 1.0f);
    }
    // Other objects are never taken.
    GameObject* const rock = Spawn("Rock", "Enemy");
    Collision contact;
    contact.transformA = ShieldTransform();
    contact.transformB = rock->GetComponent<Transform>();
    shield->Rearm();
    shield->OnCollisionEnter(contact);
    RunFrames(1);
    EXPECT_NE(Find("Rock"), nullptr);
    EXPECT_EQ(shield->health, 10);
    EXPECT_FLOAT_EQ(material->m_color.w, 0.99f);
}

// "speed" is the share of the way to the anchor per frame: 1 sits there at
// once, 0 never moves.
TEST_F(BulwarkShieldTest, ItEasesToOffsetInFrontOfTheEnemyOnThePlayersSide)
{
    shield->speed = 1.0f;
    shield->offset = 4.0f;
    BeginPlay();
    RunFrames(2);
    EXPECT_EQ(ShieldTransform()->m_position, ZVector3(0.0f, 0.0f, 16.0f));
    enemy->GetComponent<Transform>()->m_position = ZVector3(0.0f, 10.0f, 0.0f);
    RunFrames(2);
    EXPECT_EQ(ShieldTransform()->m_position, ZVector3(0.0f, 6.0f, 0.0f));

    TearDown();
    SetUp();
    shield->speed = 0.0f;
    BeginPlay();
    RunFrames(60);
    EXPECT_EQ(ShieldTransform()->m_position, cShieldAt);

    TearDown();
    SetUp();
    shield->speed = 0.1f;
    BeginPlay();
    RunFrames(1);
    // A tenth of the way to (0, 0, 18) in the first frame.
    const ZVector3 first = ShieldTransform()->m_position;
    EXPECT_NEAR(first.x, 4.5f, 1e-4f);
    EXPECT_NEAR(first.z, 10.8f, 1e-4f);
    RunFrames(200);
    EXPECT_NEAR((ShieldTransform()->m_position - ZVector3(0.0f, 0.0f, 18.0f)).Length(), 0.0f, 1e-3f);
}

// Every shield follows the stage's first "Enemy", whoever made it.
TEST_F(BulwarkShieldTest, EveryShieldFollowsTheFirstEnemy)
{
    Spawn("Second", "Enemy", ZVector3(30.0f, 0.0f, 0.0f));
    GameObject* const other = Spawn("OtherShield", "NONE", ZVector3(30.0f, 0.0f, 0.0f));
    Add<BulwarkShield>(other)->speed = 1.0f;
    shield->speed = 1.0f;
    BeginPlay();
    RunFrames(2);
    EXPECT_EQ(other->GetComponent<Transform>()->m_position, ZVector3(0.0f, 0.0f, 18.0f));
    EXPECT_EQ(ShieldTransform()->m_position, ZVector3(0.0f, 0.0f, 18.0f));
}

// The enemy destroyed under it, or no player, the shield stays where it
// is and says so once.
TEST_F(BulwarkShieldTest, WithoutItsEnemyOrPlayerItKeepsItsPlace)
{
    shield->speed = 1.0f;
    BeginPlay();
    RunFrames(2);
    enemy->Destroy();
    RunFrames(60);
    EXPECT_EQ(ShieldTransform()->m_position, ZVector3(0.0f, 0.0f, 18.0f));
    EXPECT_EQ(Output(), "BulwarkShield: no object tagged \"Enemy\": the shield keeps its place\n");

    TearDown();
    SetUp();
    Find("Player")->tag = "NONE";
    BeginPlay();
    RunFrames(60);
    EXPECT_EQ(ShieldTransform()->m_position, cShieldAt);
    EXPECT_EQ(Output(), "BulwarkShield: no object tagged \"Player\": the shield keeps its place\n");
}

} // namespace
