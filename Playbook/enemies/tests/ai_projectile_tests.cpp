#include "tests/GameplayTest.h"

#include "enemies/AIProjectileBehaviour.h"
#include "player/CommonShipSys.h"

#include <string>

using MathLib::ZVector3;

namespace
{

const float cStep = 1.0f / 64.0f;

class EnemyBoltTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        WriteSound("AI_LaserHit_1");
    }

    CommonShipSys* PlaceShip(const std::string& tag, float invincibleFor)
    {
        GameObject* const ship = Spawn("Ship", tag, ZVector3(0.0f, 0.0f, -5.0f));
        AddSphereBody(ship, 1.0f);
        CommonShipSys* const health = Add<CommonShipSys>(ship);
        health->maxShieldHealth = 0.0f;
        health->invinTime = invincibleFor;
        return health;
    }

    AIProjectileBehaviour* PlaceBolt()
    {
        GameObject* const bolt = Spawn("Bolt", "NONE", ZVector3(0.5f, 0.0f, -5.0f));
        AddSphereBody(bolt, 0.3f);
        return Add<AIProjectileBehaviour>(bolt);
    }
};

// A bolt touching the player, from either side of the contact, takes its
// damage off the hull once and goes; the hit sounds only for a ship without
// invincibility time. Another ship is not hurt and the bolt flies on.
TEST_F(EnemyBoltTest, ABoltHurtsThePlayerItTouchesOnceAndGoes)
{
    struct Case
    {
        const char* name;
        const char* tag;
        bool        boltFirst;
        float       invincibleFor;
        float       hull;
        size_t      hitSounds;
        bool        boltGone;
    };
    const Case cases[] = {
        { "player, ship first", "Player", false, 0.0f, 95.0f, 1u, true },
        { "player, bolt first", "Player", true, 0.0f, 95.0f, 1u, true },
        { "invincible after hits", "Player", false, 0.5f, 95.0f, 0u, true },
        { "another ship", "Enemy", false, 0.0f, 100.0f, 0u, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.boltFirst)
        {
            PlaceBolt();
        }
        CommonShipSys* const ship = PlaceShip(c.tag, c.invincibleFor);
        if (!c.boltFirst)
        {
            PlaceBolt();
        }
        BeginPlay();
        RunFrames(3);
        EXPECT_FLOAT_EQ(ship->currHullHealth, c.hull);
        EXPECT_EQ(SoundCalls("AI_LaserHit_1").size(), c.hitSounds);
        EXPECT_EQ(Find("Bolt") == nullptr, c.boltGone);
    }
}

// Untouched, the bolt lives "despawnTime" seconds, facing its travel.
TEST_F(EnemyBoltTest, ABoltGoesAfterItsLifetime)
{
    AIProjectileBehaviour* const bolt = PlaceBolt();
    bolt->despawnTime = 0.5f;
    BeginPlay();
    RunFrames(30);
    EXPECT_NE(Find("Bolt"), nullptr);
    RunFrames(3);
    EXPECT_EQ(Find("Bolt"), nullptr);
}

} // namespace
