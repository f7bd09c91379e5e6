#include "tests/GameplayTest.h"

#include "player/CommonShipSys.h"

#include <string>
#include <vector>

namespace
{

using ShipHealthTest = GameplayTest;

// The keys a scene or prefab sets, and what a fresh ship holds.
TEST_F(ShipHealthTest, AShipReflectsItsFifteenKeysAndStartsWhole)
{
    const CommonShipSys ship;
    std::vector<std::string> keys;
    for (const VarMap::value_type& variable : ship.varMap)
    {
        keys.push_back(variable.first);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{ "alignedFaction", "camShakeOnHit", "currHullHealth", "destroyOnDeath",
                                               "explosionPrefabName", "hitVfxPrefabName", "immuneToBullets",
                                               "invinTime", "invulVfxPrefabName", "isStrongToBullets",
                                               "maxHullHealth", "maxShieldHealth", "regenDelay", "shieldRegen",
                                               "vfxUseWorldPos" }));
    EXPECT_EQ(ship.currHullHealth, 100.0f);
    EXPECT_EQ(ship.maxShieldHealth, 100.0f);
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
    GameObject* const bare = GetFactory()->InstantiatePrefab("Gunship");
    GameObject* const shielded = GetFactory()->InstantiatePrefab("Gunship");
    ASSERT_NE(shielded, nullptr) << Output();
    ASSERT_TRUE(Spawn("EnemyShield_1")->SetParent(shielded->id));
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
