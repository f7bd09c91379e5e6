#include "tests/GameplayTest.h"

#include "enemies/ArcProjectiles.h"
#include "enemies/EnemyBeamProjectile.h"
#include "physics/Collision.h"
#include "physics/SphereCollider.h"
#include "player/CommonShipSys.h"
#include "player/PlayerHitShield.h"
#include "runtime/Transform.h"

#include <string>

using MathLib::ZVector3;

namespace
{

const float       cStep = 1.0f / 64.0f;
// The bubble's coroutine says this once per shield effect: the tests write
// no bubble prefab.
const std::string cBubble = "PlayerHitShield: no prefab \"PlayerShield\"";

size_t Count(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
    {
        ++count;
    }
    return count;
}

// The player's ship with a hull only, the Mgr object with the shield
// effect, and a projectile beside the ship.
class EnemyProjectileTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        WriteSound("AI_LaserHit_1");
        Add<PlayerHitShield>(Spawn("Mgr", "Mgr"));
        GameObject* const ship = Spawn("Ship", "Player", ZVector3(0.0f, 0.0f, -5.0f));
        hull = Add<CommonShipSys>(ship);
        hull->maxShieldHealth = 0.0f;
        hull->invinTime = 0.0f;
        shipTransform = ship->GetComponent<Transform>();
        shot = Spawn("Shot", "NONE", ZVector3(0.5f, 0.0f, -5.0f));
    }

    // A contact step as physics hands it to the projectile.
    Collision Contact(bool playerFirst) const
    {
        Collision contact;
        contact.transformA = playerFirst ? shipTransform : shot->GetComponent<Transform>();
        contact.transformB = playerFirst ? shot->GetComponent<Transform>() : shipTransform;
        return contact;
    }

    CommonShipSys* hull = nullptr;
    Transform*     shipTransform = nullptr;
    GameObject*    shot = nullptr;
};

// Two contact steps: the hull loses the damage on each, the sound and the
// shield effect come once. The beam stays when the player is the first
// object and goes when it is the second; the arc projectile hurts from
// either side and goes only with "destroyUponCollision".
TEST_F(EnemyProjectileTest, EachContactStepHurtsTheSoundAndBubbleComeOnce)
{
    struct Case
    {
        const char* name;
        bool        beam;
        bool        playerFirst;
        bool        destroyUponCollision;
        float       damage;
        bool        alive;
    };
    const Case cases[] = {
        { "beam, player first", true, true, false, 3.0f, true },
        { "beam, player second", true, false, false, 3.0f, false },
        { "beam, harmless", true, true, false, 0.0f, true },
        { "arc, player first", false, true, false, 3.0f, true },
        { "arc, player second", false, false, false, 3.0f, true },
        { "arc, player first, destroyed", false, true, true, 3.0f, false },
        { "arc, player second, destroyed", false, false, true, 3.0f, false },
        { "arc, harmless", false, false, false, 0.0f, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Monobehaviour* projectile = nullptr;
        if (c.beam)
        {
            EnemyBeamProjectile* const beam = Add<EnemyBeamProjectile>(shot);
            beam->damage = c.damage;
            beam->speed = 0.0f;
            projectile = beam;
        }
        else
        {
            ArcProjectiles* const arc = Add<ArcProjectiles>(shot);
            arc->damage = c.damage;
            arc->destroyUponCollision = c.destroyUponCollision;
            projectile = arc;
        }
        BeginPlay();
        projectile->OnCollisionEnter(Contact(c.playerFirst));
        projectile->OnCollisionEnter(Contact(c.playerFirst));
        RunFrames(2);
        EXPECT_FLOAT_EQ(hull->currHullHealth, 100.0f - 2.0f * c.damage);
        const std::vector<SoundCall> hits = SoundCalls("AI_LaserHit_1");
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_FLOAT_EQ(hits[0].value, 0.2f);
        EXPECT_EQ(Count(Output(), cBubble), 1u) << Output();
        EXPECT_EQ(Find("Shot") != nullptr, c.alive);
    }
}

// Contacts without the player, and a beam whose collider is player-only,
// do nothing.
TEST_F(EnemyProjectileTest, ContactsWithoutThePlayerOrOnAPlayerOnlyBeamDoNothing)
{
    GameObject* const rock = Spawn("Rock", "Enemy");
    Collision other;
    other.transformA = rock->GetComponent<Transform>();
    other.transformB = shot->GetComponent<Transform>();
    ArcProjectiles* const arc = Add<ArcProjectiles>(shot);
    arc->damage = 3.0f;
    arc->destroyUponCollision = true;
    GameObject* const beamObject = Spawn("Beam");
    EnemyBeamProjectile* const beam = Add<EnemyBeamProjectile>(beamObject);
    beam->damage = 3.0f;
    beam->speed = 0.0f;
    AddSphereBody(beamObject, 1.0f);
    beamObject->GetComponent<SphereCollider>()->OnlyPlayer = true;
    BeginPlay();
    arc->OnCollisionEnter(other);
    beam->OnCollisionEnter(other);
    Collision touch;
    touch.transformA = beamObject->GetComponent<Transform>();
    touch.transformB = shipTransform;
    beam->OnCollisionEnter(touch);
    RunFrames(2);
    EXPECT_FLOAT_EQ(hull->currHullHealth, 100.0f);
    EXPECT_TRUE(SoundCalls("AI_LaserHit_1").empty());
    EXPECT_NE(Find("Shot"), nullptr);
    EXPECT_NE(Find("Beam"), nullptr);
}

// The beam lengthens by "speed" a second with one end in place, a slanted
// one drifting along x, and both go after "lifetime"; an arc projectile
// with "m_lifetime" 0 goes at its first update.
TEST_F(EnemyProjectileTest, TheBeamGrowsWithOneEndInPlaceAndBothGoAfterTheirLifetime)
{
    for (const int slanted : { 0, 1 })
    {
        SCOPED_TRACE(slanted);
        TearDown();
        SetUp();
        EnemyBeamProjectile* const beam = Add<EnemyBeamProjectile>(shot);
        beam->slanted = slanted;
        beam->speed = 64.0f;
        beam->lifetime = 0.5f;
        Transform* const t = shot->GetComponent<Transform>();
        t->m_scale = ZVector3(1.0f, 1.0f, 1.0f);
        BeginPlay();
        RunFrames(10);
        // 1 a frame at 64 a second.
        EXPECT_FLOAT_EQ(t->m_scale.z, 11.0f);
        EXPECT_FLOAT_EQ(t->m_position.z, -5.0f + 5.0f);
        EXPECT_FLOAT_EQ(t->m_position.x, 0.5f + (slanted != 0 ? 5.0f * 0.66577375f : 0.0f));
        EXPECT_FLOAT_EQ(t->m_scale.x, 1.0f);
        RunFrames(21);
        EXPECT_NE(Find("Shot"), nullptr);
        RunFrames(1);
        EXPECT_EQ(Find("Shot"), nullptr);
    }

    TearDown();
    SetUp();
    Add<ArcProjectiles>(shot)->m_lifetime = 0.0f;
    BeginPlay();
    RunFrames(1);
    EXPECT_EQ(Find("Shot"), nullptr);
}

// Without a Mgr object the hit still hurts and sounds; no bubble.
TEST_F(EnemyProjectileTest, WithoutMgrOnlyTheBubbleIsSkipped)
{
    Find("Mgr")->Destroy();
    RunFrames(1);
    ArcProjectiles* const arc = Add<ArcProjectiles>(shot);
    arc->damage = 3.0f;
    BeginPlay();
    arc->OnCollisionEnter(Contact(true));
    RunFrames(2);
    EXPECT_FLOAT_EQ(hull->currHullHealth, 97.0f);
    EXPECT_EQ(SoundCalls("AI_LaserHit_1").size(), 1u);
    EXPECT_EQ(Count(Output(), cBubble), 0u);
}

} // namespace
