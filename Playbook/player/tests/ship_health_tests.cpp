/*
 * Checks how a ship's health component takes damage: through the shield first, then the hull, with
 * the boss listener, effects and sounds that go with it. Most damage rules are rows of DamageCase,
 * which one parameterized test turns into a scene, a series of hits and a set of expected values.
 * Separate tests cover the behaviour that needs time or a change of scene: filling at the start,
 * regeneration, effects that follow the ship, and a listener that disappears. Settings go in
 * before BeginPlay, because the start fills hull and shield from their maximums. Hits are then
 * direct TakeDamage calls, and frames run only where time or the removal of objects matters.
 */
#include "tests/GameplayTest.h"

#include "bosses/DragonBossBehaviour.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "player/CommonShipSys.h"
#include "reflection/ClassRegistry.h"
#include "runtime/Transform.h"
#include "ui/ShieldFlash.h"

#include <cctype>
#include <string>
#include <vector>

using MathLib::ZVector3;

// Boss stages that count what their ship tells them, and read the hull as
// it stands at each hit.
class CountingStage : public DragonBossBase
{
public:
    // Both functions return the counting type itself. A clone also copies the counts reached so
    // far, while GetClass starts again from 0.
    Component* GetClass() override { return new CountingStage(); }
    Component* Clone() override { return new CountingStage(*this); }
    void       OnHit() override { ++hits; }
    void       OnShieldHit() override { ++shieldHits; }

    int        hits = 0;
    int        shieldHits = 0;
};

// This repeats the counters on the dragon's own class, since a broken shield is placed differently
// for a dragon listener than for another stage.
class CountingDragon : public DragonBossBehaviour
{
public:
    Component* GetClass() override { return new CountingDragon(); }
    Component* Clone() override { return new CountingDragon(*this); }
    void       OnHit() override { ++hits; }
    void       OnShieldHit() override { ++shieldHits; }

    int        hits = 0;
    int        shieldHits = 0;
};

namespace
{

// The comma expression registers both types while the file's static objects are initialized, so
// the registry knows them before a test adds one. The bool exists only to give the calls a place
// to run.
[[maybe_unused]] const bool cRegistered =
    (RegisterComponentType<CountingStage>(), RegisterComponentType<CountingDragon>(), true);

using ShipHealthTest = GameplayTest;

// The keys a scene or prefab sets, and what a fresh ship holds.
TEST_F(ShipHealthTest, AShipReflectsItsFifteenKeysAndStartsWhole)
{
    // The component is built without an object or a scene, so these are the values from
    // construction, before any start has run.
    const CommonShipSys ship;
    std::vector<std::string> keys;
    for (const VarMap::value_type& variable : ship.varMap)
    {
        keys.push_back(variable.first);
    }
    // The comparison depends on order, and the expected names are alphabetical, so a new key has
    // to be inserted at its place. The current shield, the invincibility timer and the listener
    // are not keys, so this list does not let a file set them.
    EXPECT_EQ(keys, (std::vector<std::string>{ "alignedFaction", "camShakeOnHit", "currHullHealth", "destroyOnDeath",
                                               "explosionPrefabName", "hitVfxPrefabName", "immuneToBullets",
                                               "invinTime", "invulVfxPrefabName", "isStrongToBullets",
                                               "maxHullHealth", "maxShieldHealth", "regenDelay", "shieldRegen",
                                               "vfxUseWorldPos" }));
    EXPECT_EQ(ship.currHullHealth, 100.0f);
    EXPECT_EQ(ship.maxShieldHealth, 100.0f);
    // The shield starts at 0 although its maximum is 100; it is filled at the start, and only if
    // the ship has the shield child.
    EXPECT_EQ(ship.currShieldHealth, 0.0f);
    EXPECT_EQ(ship.shieldRegen, 5.0f);
    EXPECT_EQ(ship.regenDelay, 5.0f);
    EXPECT_EQ(ship.alignedFaction, Faction::Neutral);
}

// The hull a file gives gives way to the maximum; only a ship with a child
// "EnemyShield_1" has a shield.
TEST_F(ShipHealthTest, StartFillsTheHullAndTheShieldOfAShipThatHasOne)
{
    WritePrefab("Gunship", "Prefab:\nGameObject:\nstring gameObjName:Gunship\nstring prefabName:Gunship\n"
                           "---\nTransform:\n---\nCommonShipSys:\nfloat maxHullHealth:250\nfloat currHullHealth:3\n"
                           "float maxShieldHealth:40\n");
    // Two instances of one prefab differ only in the child added below, so any difference after
    // the start comes from that child.
    GameObject* const bare = GetFactory()->InstantiatePrefab("Gunship");
    GameObject* const shielded = GetFactory()->InstantiatePrefab("Gunship");
    ASSERT_NE(shielded, nullptr) << Output();
    // The child must be attached before BeginPlay, because the start decides whether the ship has
    // a shield.
    ASSERT_TRUE(Spawn("EnemyShield_1")->SetParent(shielded->id));
    // Until play begins the file's value of 3 stands; the start then replaces it with the maximum
    // of 250.
    EXPECT_EQ(bare->GetComponent<CommonShipSys>()->currHullHealth, 3.0f);
    BeginPlay();

    const CommonShipSys* const plain = bare->GetComponent<CommonShipSys>();
    EXPECT_EQ(plain->currHullHealth, 250.0f);
    EXPECT_EQ(plain->currShieldHealth, 0.0f);
    EXPECT_EQ(plain->shieldObject, nullptr);
    const CommonShipSys* const guarded = shielded->GetComponent<CommonShipSys>();
    EXPECT_EQ(guarded->currHullHealth, 250.0f);
    EXPECT_EQ(guarded->currShieldHealth, 40.0f);
    ASSERT_NE(guarded->shieldObject, nullptr);
    EXPECT_EQ(guarded->shieldObject->name, "EnemyShield_1");
    EXPECT_EQ(Output(), "");
}

} // namespace

namespace
{

// Chooses what is put on the boss object and handed to the ship. A shield that breaks is placed in
// a different way for no listener, for the dragon and for other stages.
enum class Listener
{
    None,
    Stage,      // a boss stage of another kind
    Dragon,     // the top-down stage: a shatter lands on its head
    Plain,      // the base class itself, which does nothing
};

struct Hit
{
    float   damage = 0.0f;
    uint8_t kind = CommonShipSys::cBulletDamage;
};

// One row for the damage test: first the ship and the hits, then the state expected right after
// the last hit. The defaults describe an unshielded ship without a listener, effect or sound. The
// expected hull defaults to 0, so a row whose ship survives has to set it.
struct DamageCase
{
    // This also becomes the test's name once everything but letters and digits is dropped, so two
    // rows must still differ after that.
    const char*       name = "";
    // The ship, as a prefab or scene sets it.
    float             shield = 0.0f;    // 0: no child "EnemyShield_1"
    bool              strong = false;
    bool              immune = false;
    float             invinTime = 0.0f;
    // Written over the hull after the start has filled it, so a row can begin with a nearly dead
    // ship.
    float             hullAtFirstHit = 100.0f;
    bool              destroyOnDeath = false;
    const char*       explosion = "";
    Listener          listener = Listener::None;
    std::vector<Hit>  hits;
    // What follows.
    float             hull = 0.0f;
    float             shieldLeft = 0.0f;
    // Read before a frame has passed, so it equals the full invinTime if a hit opened the window.
    float             invinTimer = 0.0f;
    float             shieldAlpha = 0.3f;   // the shell's alpha; 0.3 is at rest
    int               onHit = 0;
    int               onShieldHit = 0;
    // Spawned effects: prefab name and the position it was put at (local to
    // the parent when it has one).
    const char*       effect = nullptr;
    ZVector3          effectPosition;
    bool              effectOnShip = false;
    const char*       sound = nullptr;
    float             volume = 0.0f;
    bool              shipGoneAfterFrame = false;
};

// Away from the origin on all three axes, so a position taken relative to the ship cannot be
// mistaken for one in the world.
const ZVector3 cShipPosition(5.0f, 1.0f, -3.0f);

std::vector<DamageCase> DamageCases()
{
    const Hit bullet30{ 30.0f, CommonShipSys::cBulletDamage };
    const Hit bullet50{ 50.0f, CommonShipSys::cBulletDamage };
    const Hit beam50{ 50.0f, CommonShipSys::cBeamDamage };
    const Hit bullet10{ 10.0f, CommonShipSys::cBulletDamage };
    std::vector<DamageCase> cases;
    {
        // The first hit takes the hull from 100 to 70 and opens a window of 1 s. No frame passes
        // before the second, so the hull and the timer stay put while OnHit reaches 2.
        DamageCase c;
        c.name = "a second hit inside the window changes nothing but still reaches the boss";
        c.invinTime = 1.0f;
        c.listener = Listener::Stage;
        c.hits = { bullet30, bullet30 };
        c.hull = 70.0f;
        c.invinTimer = 1.0f;
        c.onHit = 2;
        cases.push_back(c);
    }
    {
        // A fifth of 50 is 10, which leaves 90 of the shield. The shell keeps its resting alpha of
        // 0.3, yet the listener is still told.
        DamageCase c;
        c.name = "a bullet on a shield strong to bullets counts a fifth, unflashed";
        c.shield = 100.0f;
        c.strong = true;
        c.listener = Listener::Stage;
        c.hits = { bullet50 };
        c.hull = 100.0f;
        c.shieldLeft = 90.0f;
        c.onShieldHit = 1;
        cases.push_back(c);
    }
    {
        // The same 50 from the beam is not reduced and leaves 50. The alpha goes to 1, not to the
        // 0.8 of an ordinary shield hit.
        DamageCase c;
        c.name = "the beam on a shield strong to bullets counts whole and flashes it fully";
        c.shield = 100.0f;
        c.strong = true;
        c.hits = { beam50 };
        c.hull = 100.0f;
        c.shieldLeft = 50.0f;
        c.shieldAlpha = 1.0f;
        cases.push_back(c);
    }
    {
        // The flash adds 0.5 to the resting alpha of 0.3, which gives 0.8.
        DamageCase c;
        c.name = "an ordinary shield takes the whole bullet and flashes by half";
        c.shield = 100.0f;
        c.hits = { bullet50 };
        c.hull = 100.0f;
        c.shieldLeft = 50.0f;
        c.shieldAlpha = 0.8f;
        cases.push_back(c);
    }
    {
        // Both bullets leave the shield at 100 and are not reported. The beam then takes it to 50,
        // so OnShieldHit is called once for three hits.
        DamageCase c;
        c.name = "a shield immune to bullets ignores them, not the beam";
        c.shield = 100.0f;
        c.immune = true;
        c.listener = Listener::Stage;
        c.hits = { bullet50, bullet50, beam50 };
        c.hull = 100.0f;
        c.shieldLeft = 50.0f;
        c.shieldAlpha = 0.8f;
        c.onShieldHit = 1;
        cases.push_back(c);
    }
    {
        // The shield absorbs the whole 500 although it holds only 20; the other 480 do not carry
        // over to the hull. The next bullet takes the hull from 100 to 90. The broken shield
        // object has not yet been removed by a frame, and the two hits are expected to give one
        // OnHit and two OnShieldHit calls.
        DamageCase c;
        c.name = "a hit past the shield breaks it whole; the next one meets the hull";
        c.shield = 20.0f;
        c.listener = Listener::Stage;
        c.hits = { Hit{ 500.0f, CommonShipSys::cBulletDamage }, bullet10 };
        c.hull = 90.0f;
        c.shieldLeft = 0.0f;
        c.shieldAlpha = 0.8f;
        c.onHit = 1;
        c.onShieldHit = 2;
        // Another boss leaves the shatter where its prefab puts it.
        c.effect = "ShieldShatter1";
        c.effectPosition = ZVector3(1.0f, 2.0f, 3.0f);
        c.sound = "ShieldShatter";
        c.volume = 2.0f;
        cases.push_back(c);
    }
    {
        // Without a listener the shatter is offset from the ship in world space: (5, 1, -3) plus
        // (-10, 7, 0) gives (-5, 8, -3).
        DamageCase c;
        c.name = "a shield without listener breaks beside the ship";
        c.shield = 20.0f;
        c.hits = { Hit{ 500.0f, CommonShipSys::cBulletDamage } };
        c.hull = 100.0f;
        c.shieldAlpha = 0.8f;
        c.effect = "ShieldShatter1";
        c.effectPosition = cShipPosition + ZVector3(-10.0f, 7.0f, 0.0f);
        c.sound = "ShieldShatter";
        c.volume = 2.0f;
        cases.push_back(c);
    }
    {
        // For the dragon the effect becomes a child of the ship, so (200, 7, 0) is a local
        // position and the ship's own place does not enter into it.
        DamageCase c;
        c.name = "the dragon's shield breaks on its head";
        c.shield = 20.0f;
        c.listener = Listener::Dragon;
        c.hits = { Hit{ 500.0f, CommonShipSys::cBulletDamage } };
        c.hull = 100.0f;
        c.shieldAlpha = 0.8f;
        c.onShieldHit = 1;
        c.effect = "ShieldShatter1";
        c.effectPosition = ZVector3(200.0f, 7.0f, 0.0f);
        c.effectOnShip = true;
        c.sound = "ShieldShatter";
        c.volume = 2.0f;
        cases.push_back(c);
    }
    {
        // This type keeps no counts, so the row shows only that calling the base is harmless to
        // the result. The shatter stays at the prefab's (1, 2, 3), as for any listener here that
        // is not the dragon.
        DamageCase c;
        c.name = "the base stage hears everything and does nothing";
        c.shield = 20.0f;
        c.listener = Listener::Plain;
        c.hits = { Hit{ 500.0f, CommonShipSys::cBulletDamage }, bullet10 };
        c.hull = 90.0f;
        c.shieldAlpha = 0.8f;
        c.effect = "ShieldShatter1";
        c.effectPosition = ZVector3(1.0f, 2.0f, 3.0f);
        c.sound = "ShieldShatter";
        c.volume = 2.0f;
        cases.push_back(c);
    }
    {
        // Taking 25 from 10 would give -15, but the hull stops at 0. The ship is still there for
        // the checks straight after the hit and is gone after one frame.
        DamageCase c;
        c.name = "a hull hit past 0 ends at 0, explodes and takes the ship at the end of the frame";
        c.hullAtFirstHit = 10.0f;
        c.destroyOnDeath = true;
        c.explosion = "Boom";
        c.listener = Listener::Stage;
        c.hits = { Hit{ 25.0f, CommonShipSys::cBulletDamage } };
        c.hull = 0.0f;
        c.onHit = 1;
        c.effect = "Boom";
        c.effectPosition = cShipPosition;
        c.sound = "AI_MissileExplosion";
        c.volume = 0.2f;
        c.shipGoneAfterFrame = true;
        cases.push_back(c);
    }
    {
        DamageCase c;
        c.name = "a hit of 0 still reaches the boss";
        c.listener = Listener::Stage;
        c.hits = { Hit{ 0.0f, CommonShipSys::cBulletDamage } };
        c.hull = 100.0f;
        c.onHit = 1;
        cases.push_back(c);
    }
    return cases;
}

// The prefab has a position of its own, (1, 2, 3), so a test can tell an effect that was moved
// from one left where its file put it.
std::string EffectPrefab(const std::string& name)
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + name + "\nstring prefabName:" + name +
           "\n---\nTransform:\nVector3 m_position:1,2,3\n";
}

// The fixture serves the parameterized test and also the plain tests further down. Those have no
// parameter, so they must not call GetParam.
class ShipDamageTest : public GameplayTest, public ::testing::WithParamInterface<DamageCase>
{
protected:
    // A shell half at rest at alpha 0.3.
    GameObject* ShellHalf(GameObject* shield, const std::string& name)
    {
        GameObject* const half = Spawn(name);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failure here is
        // recorded and the function goes on.
        EXPECT_TRUE(half->SetParent(shield->id));
        MaterialComponent* const material = dynamic_cast<MaterialComponent*>(
            GetFactory()->AddComponent(half, "MaterialComponent", false));
        if (material != nullptr)
        {
            material->m_color.w = 0.3f;
        }
        return half;
    }

    // The counts of whichever listener the ship has.
    void ExpectListenerCalls(Component* listener, int hits, int shieldHits)
    {
        // The two counting types are not related to each other, so at most one cast succeeds. A
        // null listener or the plain base class matches neither, and then nothing is compared.
        if (CountingStage* const stage = dynamic_cast<CountingStage*>(listener))
        {
            EXPECT_EQ(stage->hits, hits);
            EXPECT_EQ(stage->shieldHits, shieldHits);
        }
        else if (CountingDragon* const dragon = dynamic_cast<CountingDragon*>(listener))
        {
            EXPECT_EQ(dragon->hits, hits);
            EXPECT_EQ(dragon->shieldHits, shieldHits);
        }
    }
};

TEST_P(ShipDamageTest, HitsGoThroughTheShieldToTheHullWithTheirEffects)
{
    const DamageCase& c = GetParam();
    // Both prefabs exist in every case, so an effect that is missing was not asked for, and no
    // message about a missing prefab can disturb the output check at the end.
    WritePrefab("ShieldShatter1", EffectPrefab("ShieldShatter1"));
    WritePrefab("Boom", EffectPrefab("Boom"));

    GameObject* const ship = Spawn("Ship", "Enemy", cShipPosition);
    CommonShipSys* const health = Add<CommonShipSys>(ship);
    ASSERT_NE(health, nullptr);
    // These are set before BeginPlay because the start copies the shield maximum into the current
    // value.
    health->maxShieldHealth = c.shield;
    health->isStrongToBullets = c.strong;
    health->immuneToBullets = c.immune;
    health->invinTime = c.invinTime;
    health->destroyOnDeath = c.destroyOnDeath;
    health->explosionPrefabName = c.explosion;
    MaterialComponent* shell = nullptr;
    // A row with a shield of 0 gets no child at all, since the child is what gives the ship a
    // shield.
    if (c.shield > 0.0f)
    {
        GameObject* const shield = Spawn("EnemyShield_1", "NONE", ZVector3());
        ASSERT_TRUE(shield->SetParent(ship->id));
        ASSERT_NE(Add<ShieldFlash>(shield), nullptr);
        // Both halves are made, but only the alpha of the front one is checked.
        shell = ShellHalf(shield, "ShellFront")->GetComponent<MaterialComponent>();
        ShellHalf(shield, "ShellBack");
    }
    Component* listener = nullptr;
    GameObject* const boss = Spawn("Boss");
    switch (c.listener)
    {
        case Listener::None: break;
        case Listener::Stage: listener = Add<CountingStage>(boss); break;
        case Listener::Dragon: listener = Add<CountingDragon>(boss); break;
        case Listener::Plain: listener = Add<DragonBossBase>(boss); break;
    }
    // With no listener chosen the pointer is null, and casting a null pointer simply gives null.
    health->hitListener = dynamic_cast<DragonBossBase*>(listener);
    BeginPlay();
    // This has to follow BeginPlay, which would otherwise overwrite it with the maximum.
    health->currHullHealth = c.hullAtFirstHit;

    // No frame runs between the hits, so the invincibility window does not shrink, the shield does
    // not regenerate, and a broken shield object is not yet removed.
    for (const Hit& hit : c.hits)
    {
        health->TakeDamage(hit.damage, hit.kind);
    }
    EXPECT_FLOAT_EQ(health->currHullHealth, c.hull);
    EXPECT_FLOAT_EQ(health->currShieldHealth, c.shieldLeft);
    EXPECT_FLOAT_EQ(health->invinTimer, c.invinTimer);
    if (shell != nullptr)
    {
        EXPECT_FLOAT_EQ(shell->m_color.w, c.shieldAlpha);
    }
    ExpectListenerCalls(listener, c.onHit, c.onShieldHit);
    if (c.effect != nullptr)
    {
        GameObject* const effect = Find(c.effect);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetComponent<Transform>()->m_position, c.effectPosition);
        // The parent is compared too, because it decides whether the position above is local to
        // the ship or in the world.
        EXPECT_EQ(effect->GetParent(), c.effectOnShip ? ship : nullptr);
    }
    else
    {
        EXPECT_EQ(Find("ShieldShatter1"), nullptr);
        EXPECT_EQ(Find("Boom"), nullptr);
    }
    for (const char* const sound : { "ShieldShatter", "AI_MissileExplosion" })
    {
        const std::vector<SoundCall> calls = SoundCalls(sound);
        if (c.sound != nullptr && std::string(sound) == c.sound)
        {
            // The count is fatal because the following lines read the first call; it also catches
            // a sound played twice.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_FALSE(calls[0].loop);
            EXPECT_FLOAT_EQ(calls[0].value, c.volume);
        }
        else
        {
            EXPECT_TRUE(calls.empty()) << sound;
        }
    }

    // Destroyed objects leave during this frame. The component is read above and not after it,
    // because a ship that dies takes its component along.
    RunFrames(1);
    EXPECT_EQ(Find("Ship") == nullptr, c.shipGoneAfterFrame);
    if (c.shield > 0.0f)
    {
        // A shield with 90 left keeps its object, one at 0 loses it.
        EXPECT_EQ(Find("EnemyShield_1") == nullptr, c.shieldLeft <= 0.0f) << "a broken shield goes";
    }
    EXPECT_EQ(Output(), "");
}

// The shield comes back only regenDelay seconds (and a frame) after the last
// shield hit, then by shieldRegen a second, up to a frame's worth past the
// maximum.
TEST_F(ShipDamageTest, TheShieldRegeneratesOnlyAfterTheDelay)
{
    GameObject* const ship = Spawn("Ship", "Enemy");
    CommonShipSys* const health = Add<CommonShipSys>(ship);
    // At 60 frames a second, 6 a second is 0.1 a frame, the step measured below.
    health->shieldRegen = 6.0f;
    ASSERT_TRUE(Spawn("EnemyShield_1")->SetParent(ship->id));
    BeginPlay();
    health->TakeDamage(50.0f, CommonShipSys::cBulletDamage);
    ASSERT_EQ(health->currShieldHealth, 50.0f);

    // The 5 s delay is 300 frames. Hitting after 299 lands just before it would run out, so a
    // delay that was not restarted would show up in the next 300 frames.
    RunFrames(299);
    health->TakeDamage(10.0f, CommonShipSys::cBulletDamage);
    EXPECT_EQ(health->currShieldHealth, 40.0f) << "a shield hit starts the delay again";
    RunFrames(300);
    EXPECT_EQ(health->currShieldHealth, 40.0f) << "nothing back within 5 s";
    // Regeneration may begin one to three frames later, which leaves room for rounding in the
    // summed time.
    const int waited = RunUntil([health]() { return health->currShieldHealth > 40.0f; }, 10);
    EXPECT_GE(waited, 1);
    EXPECT_LE(waited, 3);
    const float step = 6.0f / 60.0f;
    for (int frame = 0; frame < 3; ++frame)
    {
        const float before = health->currShieldHealth;
        RunFrames(1);
        EXPECT_NEAR(health->currShieldHealth - before, step, 1e-4f);
    }
    // From about 40 back to 100 at 0.1 a frame takes about 600 frames, so 1000 is enough. The 10
    // frames after it show that growth stops; it may end just past 100, but by no more than one
    // step.
    RunUntil([health]() { return health->currShieldHealth >= 100.0f; }, 1000);
    RunFrames(10);
    EXPECT_GE(health->currShieldHealth, 100.0f);
    EXPECT_LT(health->currShieldHealth, 100.0f + step + 1e-4f);
    // Both hits, 50 and 10, went to the shield alone.
    EXPECT_EQ(health->currHullHealth, 100.0f);
}

// The hit effect appears at every hull hit, the invulnerability effect
// follows the ship while it is invincible and goes on the first frame after.
TEST_F(ShipDamageTest, EffectsAppearAtTheShipAndTheInvulnerabilityOneFollowsIt)
{
    WritePrefab("Spark", EffectPrefab("Spark"));
    WritePrefab("Halo", EffectPrefab("Halo"));
    // The parent's offset separates local from world space: the ship's local x of 1 under a rig at
    // 10 is 11 in the world, where the effects must appear.
    GameObject* const rig = Spawn("Rig", "NONE", ZVector3(10.0f, 0.0f, 0.0f));
    GameObject* const ship = Spawn("Ship", "Enemy", ZVector3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(ship->SetParent(rig->id));
    CommonShipSys* const health = Add<CommonShipSys>(ship);
    health->invinTime = 0.5f;
    health->hitVfxPrefabName = "Spark";
    health->invulVfxPrefabName = "Halo";
    health->vfxUseWorldPos = true;
    BeginPlay();

    health->TakeDamage(5.0f, CommonShipSys::cBulletDamage);
    // This falls inside the 0.5 s window, so it costs no hull and makes no second spark. Only the
    // first and the last hit of the test count, which gives 90 at the end.
    health->TakeDamage(5.0f, CommonShipSys::cBulletDamage);
    EXPECT_EQ(GetFactory()->FindGameObjects("Spark").size(), 1u) << "no effect inside the window";
    ASSERT_NE(Find("Halo"), nullptr);
    EXPECT_EQ(Find("Spark")->GetComponent<Transform>()->m_position, ZVector3(11.0f, 0.0f, 0.0f));
    EXPECT_EQ(Find("Halo")->GetComponent<Transform>()->m_position, ZVector3(11.0f, 0.0f, 0.0f));

    // The ship moves after the halo was placed, so the halo can reach y 4 only by following it.
    ship->GetComponent<Transform>()->m_position = ZVector3(1.0f, 4.0f, 0.0f);
    RunFrames(2);
    EXPECT_EQ(Find("Halo")->GetComponent<Transform>()->m_position, ZVector3(11.0f, 4.0f, 0.0f));
    const int lasted = RunUntil([this]() { return Find("Halo") == nullptr; }, 60);
    // The two frames already run count as well: 0.5 s is 30 frames, and the halo goes on the next,
    // the 31st, give or take one.
    EXPECT_NEAR(2 + lasted, 31, 1) << "half a second, and the frame after";
    EXPECT_EQ(GetFactory()->FindGameObjects("Halo").size(), 0u);

    health->TakeDamage(5.0f, CommonShipSys::cBulletDamage);
    // The first spark is still in the scene, so the new one makes two, whereas the old halo was
    // removed before this hit.
    EXPECT_EQ(GetFactory()->FindGameObjects("Spark").size(), 2u);
    EXPECT_EQ(GetFactory()->FindGameObjects("Halo").size(), 1u) << "a new window, a new effect";
    EXPECT_EQ(health->currHullHealth, 90.0f);
    EXPECT_EQ(Output(), "");
}

// A boss stage that has gone while its ship lives is told nothing more; the
// ship says so once and carries on.
TEST_F(ShipDamageTest, AListenerThatHasGoneIsNotCalled)
{
    WritePrefab("ShieldShatter1", EffectPrefab("ShieldShatter1"));
    GameObject* const ship = Spawn("Ship", "Enemy", cShipPosition);
    CommonShipSys* const health = Add<CommonShipSys>(ship);
    health->maxShieldHealth = 20.0f;
    ASSERT_TRUE(Spawn("EnemyShield_1")->SetParent(ship->id));
    // The listener lives on an object of its own, so it can be destroyed while the ship remains.
    GameObject* const stage = Spawn("Stage");
    CountingDragon* const listener = Add<CountingDragon>(stage);
    health->hitListener = listener;
    BeginPlay();
    // One point leaves the shield at 19, still whole, so that it can break after the listener has
    // gone.
    health->TakeDamage(1.0f, CommonShipSys::cBulletDamage);
    EXPECT_EQ(listener->shieldHits, 1) << "a live listener hears the hit";

    stage->Destroy();
    // The frame completes the removal. The local listener pointer must not be used from here on;
    // what follows looks only at the ship.
    RunFrames(1);
    ASSERT_EQ(Find("Stage"), nullptr);
    // This hit breaks the shield and spares the hull; the three hits of 10 after it take the hull
    // from 100 to 70.
    health->TakeDamage(500.0f, CommonShipSys::cBulletDamage);
    for (int hit = 0; hit < 3; ++hit)
    {
        health->TakeDamage(10.0f, CommonShipSys::cBulletDamage);
    }
    EXPECT_EQ(health->currHullHealth, 70.0f);
    EXPECT_EQ(health->hitListener, nullptr);
    ASSERT_NE(Find("ShieldShatter1"), nullptr);
    // The listener was a dragon, which would have put the shatter on the ship's head, so this
    // place shows that its type no longer counts.
    EXPECT_EQ(Find("ShieldShatter1")->GetComponent<Transform>()->m_position,
              cShipPosition + ZVector3(-10.0f, 7.0f, 0.0f)) << "placed as for a ship without a boss";
    // The whole output is compared, so four hits after the loss must produce exactly one message.
    EXPECT_EQ(Output(), "CommonShipSys on \"Ship\": its hit listener is no longer in the scene; hits are no "
                        "longer reported\n");
}

// Test names may not contain spaces or punctuation, so only letters and digits are kept: "a hit of
// 0 still reaches the boss" becomes "ahitof0stillreachestheboss".
INSTANTIATE_TEST_SUITE_P(Cases, ShipDamageTest, ::testing::ValuesIn(DamageCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                             {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                 {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

} // namespace
