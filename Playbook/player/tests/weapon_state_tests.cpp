/*
 * Checks where a WeaponsController gets its ammunition: a prefab supplies the maxima, the current
 * counts stay at zero after instantiation, and BeginPlay raises them to those maxima. A second
 * controller, built directly, pins the class defaults and the weapon numbers.
 */
#include "tests/GameplayTest.h"

#include "player/WeaponsController.h"

#include <sstream>
#include <string>

namespace
{

using WeaponStateTest = GameplayTest;

// The file keys as the scenes spell them; each weapon full only from Start,
// and no target before the targeting HUD's first choice.
TEST_F(WeaponStateTest, AmmunitionFillsAtStartFromTheFilesMaxima)
{
    // These maxima differ from the class defaults of 50, 20 and 40, so the counts after Start show
    // that the file's values were taken.
    WritePrefab("PlayerShip", "Prefab:\nGameObject:\nstring gameObjName:PlayerShip\nstring prefabName:PlayerShip\n"
                              "string tag:Player\n---\nTransform:\n---\nWeaponsController:\nfloat kineticMaxAmmo:30\n"
                              "float missleMaxAmmo:12\nfloat lazerMaxAmmo:7\n");
    GameObject* const ship = GetFactory()->InstantiatePrefab("PlayerShip");
    ASSERT_NE(ship, nullptr) << Output();
    const WeaponsController* const weapons = ship->GetComponent<WeaponsController>();
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->kineticCurrentAmmo, 0.0f);
    EXPECT_EQ(weapons->missleCurrentAmmo, 0.0f);
    EXPECT_EQ(weapons->lazerCurrentAmmo, 0.0f);
    EXPECT_EQ(weapons->lockedTargetID, -1);
    EXPECT_EQ(weapons->nearestTargetID, -1);

    BeginPlay();
    EXPECT_EQ(weapons->kineticCurrentAmmo, 30.0f);
    EXPECT_EQ(weapons->missleCurrentAmmo, 12.0f);
    EXPECT_EQ(weapons->lazerCurrentAmmo, 7.0f);
    EXPECT_EQ(GetFactory()->GetGameObjectByID(weapons->nearestTargetID), nullptr) << "-1 finds nothing";
    // The file read cleanly; the lone ship only misses its partners.
    std::istringstream lines(Output());
    for (std::string line; std::getline(lines, line);)
    {
        // With position 0, rfind matches only at the start of the line, so a message that merely
        // contains the text fails.
        EXPECT_EQ(line.rfind("WeaponsController: no ", 0), 0u) << line;
    }

    const WeaponsController fresh;
    EXPECT_EQ(fresh.kineticMaxAmmo, 50.0f);
    EXPECT_EQ(fresh.missleMaxAmmo, 20.0f);
    EXPECT_EQ(fresh.lazerMaxAmmo, 40.0f);
    EXPECT_EQ(fresh.varMap.size(), 10u);
    EXPECT_FALSE(fresh.switching);
    // The values skip 2: Kinetic is 3, so code cannot count on consecutive numbers.
    EXPECT_EQ(static_cast<int>(Laser), 0);
    EXPECT_EQ(static_cast<int>(Missile), 1);
    EXPECT_EQ(static_cast<int>(Kinetic), 3);
}

} // namespace
