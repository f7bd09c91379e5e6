/*
 * Checks the class registry as filled by the engine and the behaviours library: which binary a
 * prototype's code comes from, how its reflected variables map to members, and which type words
 * they carry. The helpers find the loaded library, select the prototypes whose vtable lies in it,
 * and turn a component's variable table into member offsets. Offsets can be compared between
 * separate objects, so the tests use them to show that fresh instances and clones refer to their
 * own members. The last tests compare type words and load a prefab by class name.
 */
#include "tests/GameplayTest.h"
#include "tests/PhysicsLists.h"

#include "factory/graphics/components/TrailRenderer.h"
#include "ai/T_Fighter.h"
#include "ai/T_FighterMissile.h"
#include "ai/T_Test.h"
#include "ai/T_WingDrone.h"
#include "infrastructure/SysFactory.h"
#include "player/CommonShipSys.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"
#include "platform/SharedLibrary.h"
#include "reflection/ClassRegistry.h"

#include <dlfcn.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// Finds the library by asking which loaded module contains the address of getFactory, so no file
// name or path has to be known here. Returns null if the address belongs to no module or the
// module cannot be reopened.
platform::LibraryHandle PlaybookLibrary()
{
    Dl_info info = {};
    if (dladdr(reinterpret_cast<const void*>(&getFactory), &info) == 0)
    {
        return nullptr;
    }
    // RTLD_NOLOAD yields a handle only if the module is already in memory; it does not bring in a
    // second one.
    void* const handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
    {
        // A successful dlopen adds a reference even with RTLD_NOLOAD, and this gives it back. The
        // returned value is therefore a borrowed handle that is good only while something else
        // keeps the library loaded.
        dlclose(handle);
    }
    return handle;
}

// Tells whose code an object runs. The first word of a polymorphic object is its vtable pointer
// under the C++ ABI used here, and the vtable lies in the binary whose constructor built the
// object. The component must not be null, since that word is read from it.
bool InPlaybook(const Component* component)
{
    return platform::AddressInLibrary(*reinterpret_cast<const void* const*>(component), PlaybookLibrary());
}

// The registry entries whose code is the behaviours library's.
std::vector<std::pair<std::string, Component*>> PlaybookPrototypes()
{
    // The pointers are borrowed from the registry and must not be deleted by the caller.
    std::vector<std::pair<std::string, Component*>> found;
    for (const ClassDataMap::value_type& entry : Interface::FactoryInterface::GetClassDataMap())
    {
        // The null test has to come first, because InPlaybook reads through the pointer.
        if (entry.second != nullptr && InPlaybook(entry.second))
        {
            found.emplace_back(entry.first, entry.second);
        }
    }
    return found;
}

// Tests whether the entry holds a pointer to exactly T. The pointer form of any_cast gives null on
// another type instead of throwing, which lets MemberAddress try one type after another. On a
// mismatch the address is left untouched.
template<typename T>
bool HeldAddress(const VarEntry& entry, const void*& address)
{
    T* const* const held = std::any_cast<T*>(&entry.value);
    if (held == nullptr)
    {
        return false;
    }
    address = *held;
    return true;
}

// The member a reflected variable designates. Every member type a
// behaviour reflects needs its row here.
bool MemberAddress(const VarEntry& entry, const void*& address)
{
    // An entry holds one type, so at most one row matches and the chain stops there. Matching is
    // exact: a long member is not found by the int row, and a new enum needs a row of its own, as
    // Faction has.
    return HeldAddress<int>(entry, address) || HeldAddress<long>(entry, address) ||
           HeldAddress<float>(entry, address) || HeldAddress<bool>(entry, address) ||
           HeldAddress<std::string>(entry, address) || HeldAddress<ZVector2>(entry, address) ||
           HeldAddress<ZVector3>(entry, address) || HeldAddress<ZVector4>(entry, address) ||
           HeldAddress<GameObject*>(entry, address) || HeldAddress<std::vector<int>>(entry, address) ||
           HeldAddress<std::vector<long>>(entry, address) || HeldAddress<std::vector<float>>(entry, address) ||
           HeldAddress<std::vector<std::string>>(entry, address) ||
           HeldAddress<std::vector<ZVector2>>(entry, address) || HeldAddress<std::vector<ZVector3>>(entry, address) ||
           HeldAddress<std::vector<ZVector4>>(entry, address) ||
           HeldAddress<std::vector<GameObject*>>(entry, address) || HeldAddress<std::list<int>>(entry, address) ||
           HeldAddress<Faction>(entry, address);
}

// Offsets of the members a component's variables designate, by name. A
// variable outside the object (the source's member, left by a copy) fails.
std::map<std::string, std::ptrdiff_t> MemberOffsets(Component* component, const std::string& className)
{
    // Casting to void with dynamic_cast gives the start of the complete object, whatever its
    // class, so offsets of the same class are comparable even if the Component part does not lie
    // at its beginning.
    const char* const start = static_cast<const char*>(dynamic_cast<const void*>(component));
    std::map<std::string, std::ptrdiff_t> offsets;
    for (const VarMap::value_type& variable : component->varMap)
    {
        const void* address = nullptr;
        if (!MemberAddress(variable.second.second, address))
        {
            ADD_FAILURE() << className << " \"" << variable.first << "\": no row for the member type \""
                          << variable.second.first << "\"";
            // The failure is recorded and the loop goes on, so one run reports every variable
            // whose type has no row.
            continue;
        }
        // A member 40 bytes into the object gives 40 in every instance of its class. If a copied
        // table still points into the source, the distance between the two objects is added and
        // the result differs, possibly negative, hence the signed type.
        const std::ptrdiff_t offset = static_cast<const char*>(address) - start;
        // No behaviour is that large: a farther address lies in another object.
        EXPECT_TRUE(offset > 0 && offset < 4096) << className << " \"" << variable.first << "\"";
        // Stored even when the range check fails. A source that happens to lie close by can pass
        // that check, but its shifted offset still differs from the expected layout when the maps
        // are compared.
        offsets[variable.first] = offset;
    }
    return offsets;
}

// Later issues add their classes to this table.
const char* const cBehaviourClasses[] = {
    "AIProjectileBehaviour", "BGMController", "BH_MinionController", "BoundaryChecker", "BulletHell_BaseBullet",
    "BulletHell_BulletSpawner", "CamAxis", "CamTransit", "CommonShipSys",
    "CutSceneL1S1toS2", "DestroyTime", "DragonBossBase", "DragonBossBehaviour", "EnemyBehaviour", "ExpTest",
    "FighterFeedback", "FlatController", "LookAtBehaviour", "MarkerTrigger", "MoveTest", "PiggyBack",
    "PlayerController", "PlayerHitShield", "PlayerUI", "Player_DeathCheck", "PowerUp", "RangeCol", "MicroTrack", "Shoot", "ShieldFlash", "SwarmTrack", "T_Fighter",
    "T_FighterMissile", "T_Test", "T_WingDrone", "TBoss_BulletHell", "Targetter", "TestAnim", "TestDllBehaviour",
    "WeaponsController",
    "Beam", "BeamCol", "BH_Bouncer", "BH_BulletSpawnerStandalone", "BH_LineSpread", "BH_OrbitingProjectile",
    "BH_Tether", "HitPointIndicator",
    "BezierCurve", "BulwarkShield", "EnemyStates", "Fade", "FishAIMovement_TopDown", "LVL1S2BGM",
    "MainFishChampion", "MinionAnimL1", "MinionAnimL2", "SCRUB_enemy", "TopDownBackUpMinion", "TowerFire",
    "BH_MiniBossController", "BH_MinionSpawnL2S2", "MinionSpawnL1S3",
    "BarrelFlash", "DelayedLazerImpact", "KineticBarrel", "KineticProjectile", "LaserBarrel", "LazerProjectile",
    "MissleBarrel", "MissleLockOn", "MisslePing", "MissleSwarm",
    "ButtonChild", "MainMenuCam", "SettingMgr",
    "CamArc", "CamTunnel", "Mgr", "TrackPoints",
    "ArcProjectiles", "CutSceneL1S2toS3", "EnemyArcProjectiles", "EnemyBeamProjectile", "TopDownBackUpTwo",
    "ButtonFunctions", "ButtonSelectorMgr", "ChangeReso", "ConfirmationFunction", "HowToPlayFunction", "LoseMenu",
    "AsteroidBehaviour", "EnemyArmBehaviour", "EnemyArmJointBehaviour", "SpawnerBehaviour",
    "BH_PersistMovement", "BH_ScalingBehaviour",
    "TextGlitch", "ShieldEffect", "Explosion", "ExplosionBehaviour", "ExploSeq", "ExplodeTrails", "Hover",
    "SpinEffect",
    "TBoss_LaserBehaviour", "TBoss_LaserBall", "BossBehaviour",
    "ChargeRing", "ChargingParticles", "VolumeParticleVol", "VolumeParticle",
    "LVL1S5BGM",
};

using RegistryTest = GameplayTest;

// Goes through the table of names and checks the registered prototype, the object its GetClass
// makes and the component the factory adds by name. The table is kept by hand, so a class missing
// from it is not checked here.
TEST_F(RegistryTest, EveryBehaviourClassIsRegisteredUnderItsOwnNameWithTheLibrarysCode)
{
    const ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
    for (const char* const name : cBehaviourClasses)
    {
        SCOPED_TRACE(name);
        const ClassDataMap::const_iterator found = registry.find(name);
        // Fatal, since the iterator is dereferenced next; the first missing name therefore ends
        // the test, and the names after it are not looked at.
        ASSERT_NE(found, registry.end());
        EXPECT_TRUE(InPlaybook(found->second));
        // A scene line names the class; what it makes is the same class.
        std::unique_ptr<Component> made(found->second->GetClass());
        // Takes the route by name through the factory, while the typeid comparison below covers
        // the direct route through GetClass. Both are needed because a class could be registered
        // under another's name.
        EXPECT_EQ(GetFactory()->AddComponent(Spawn("Holder"), name, false)->className, name);
        // Applied to dereferenced polymorphic objects, typeid compares their dynamic types, not
        // the static type Component.
        EXPECT_EQ(typeid(*made), typeid(*found->second));
    }
}

// The engine registers its classes first; the library's own runs of their
// registrars leave the engine's prototypes in place.
TEST_F(RegistryTest, EngineClassesKeepTheEnginesPrototypes)
{
    const ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
    // Fatal, so that the at calls below do not throw on a missing key.
    ASSERT_EQ(registry.count("TrailRenderer"), 1u);
    // The cast proves the class and the next check proves the binary; a prototype replaced by the
    // library's own registrar would still pass the cast.
    EXPECT_NE(dynamic_cast<TrailRenderer*>(registry.at("TrailRenderer")), nullptr);
    EXPECT_FALSE(InPlaybook(registry.at("TrailRenderer")));
    for (const char* const engineClass : { "Transform", "SpriteComponent", "ButtonBehaviour" })
    {
        EXPECT_FALSE(InPlaybook(registry.at(engineClass))) << engineClass;
    }
}

// Every prototype of the library: id 9999, no owner, out of physics; the
// instances GetClass and Clone make reflect their own members; a clone
// stays readable after its source is gone.
TEST_F(RegistryTest, EveryPrototypeOfTheLibraryFollowsThePrototypeRules)
{
    // Works from the registry rather than the table, so library classes that the table does not
    // list are held to the same rules.
    const std::vector<std::pair<std::string, Component*>> prototypes = PlaybookPrototypes();
    // Guards against an empty or short selection, with which the loop below would pass without
    // checking much.
    EXPECT_GE(prototypes.size(), std::size(cBehaviourClasses));
    for (const std::pair<std::string, Component*>& entry : prototypes)
    {
        const std::string& name = entry.first;
        Component* const prototype = entry.second;
        SCOPED_TRACE(name);
        EXPECT_EQ(prototype->componentID, 9999);
        EXPECT_EQ(prototype->owner, nullptr);
        EXPECT_FALSE(InPhysics(prototype));

        // The prototype's offsets are the reference for the fresh instance and the clone. Equal
        // maps mean the same variable names at the same places within each object.
        const std::map<std::string, std::ptrdiff_t> layout = MemberOffsets(prototype, name);
        std::unique_ptr<Component> fresh(prototype->GetClass());
        EXPECT_EQ(MemberOffsets(fresh.get(), name), layout);

        // A raw pointer, because the source has to be deleted midway while its clone lives on.
        Component* const source = prototype->GetClass();
        std::unique_ptr<Component> clone(source->Clone());
        EXPECT_EQ(MemberOffsets(clone.get(), name), layout);
        // Deleted only after the clone's offsets are taken, and before its values are read below.
        delete source;
        // Read through the clone's table after its source is gone.
        std::unique_ptr<Component> reader(prototype->GetClass());
        // A third instance serves as the other side of the copy, so the clone's entries are used
        // with neither the prototype nor the deleted source taking part. An entry still
        // designating the source's member would reach freed memory here.
        for (VarMap::value_type& variable : reader->varMap)
        {
            const VarMap::const_iterator cloned = clone->varMap.find(variable.first);
            // Fatal, because the iterator is dereferenced in the next line.
            ASSERT_NE(cloned, clone->varMap.end()) << variable.first;
            variable.second.second.CopyValue(cloned->second.second);
        }
    }
}

// The words the library's own instances write into scene files.
TEST_F(RegistryTest, TheLibraryWritesTheTypeWordsOfTheFiles)
{
    // A class, one of its reflected variables and the word expected for that variable's type. A
    // vector's word is the prefix "vec|" followed by the word of its element, as in "vec|string".
    struct WordCase
    {
        const char* className;
        const char* variable;
        const char* word;
    };
    // The variable strings are lookup keys and must match the registered spelling exactly,
    // including forms such as "targetScreenPos[1]", which names a single array element.
    const WordCase cases[] = {
        { "EnemyBehaviour", "vecStr", "vec|string" },
        { "EnemyBehaviour", "vecInt", "vec|int" },
        { "EnemyBehaviour", "x", "int" },
        { "BGMController", "tracksVolume", "vec|float" },
        { "TestDllBehaviour", "vec2", "vec|Vector2" },
        { "TestDllBehaviour", "pos", "Vector2" },
        { "TestDllBehaviour", "isPauseMenu", "bool" },
        { "MoveTest", "shipPos_og", "Vector3" },
        { "ExpTest", "prefabName", "string" },
        { "CommonShipSys", "alignedFaction", "Faction" },
        { "CommonShipSys", "maxHullHealth", "float" },
        { "CommonShipSys", "destroyOnDeath", "bool" },
        { "CommonShipSys", "explosionPrefabName", "string" },
        { "FlatController", "startPoint", "Vector3" },
        { "FlatController", "portNum", "int" },
        { "FlatController", "depth", "float" },
        { "WeaponsController", "missleMaxAmmo", "float" },
        { "WeaponsController", "lazerCurrentAmmo", "float" },
        { "WeaponsController", "currentEquipedIndex", "int" },
        { "WeaponsController", "switching", "bool" },
        { "LaserBarrel", "maxBurstCount", "int" },
        { "KineticBarrel", "audio", "bool" },
        { "KineticProjectile", "direction", "Vector3" },
        { "MissleSwarm", "dir", "Vector3" },
        { "BarrelFlash", "lifetime", "float" },
        { "ShieldFlash", "decayRate", "float" },
        { "CamAxis", "endVecLookAt_X", "Vector3" },
        { "MainMenuCam", "next_lvl_str", "string" },
        { "ButtonChild", "btnPosition", "int" },
        { "ButtonChild", "functionToCall", "string" },
        { "Player_DeathCheck", "respawnScreenPos", "Vector2" },
        { "Player_DeathCheck", "respawnDelay", "float" },
        { "Player_DeathCheck", "resetBossState", "bool" },
        { "Player_DeathCheck", "gunExpAnimName", "string" },
        { "Player_DeathCheck", "maxEnergyCells", "int" },
        { "BoundaryChecker", "maxBound", "float" },
        { "TBoss_BulletHell", "bossPhase", "int" },
        { "Beam", "lazerPrefab", "string" },
        { "Beam", "Up", "bool" },
        { "BH_BulletSpawnerStandalone", "spawnOffset", "Vector3" },
        { "BH_OrbitingProjectile", "spawnArcRange", "Vector2" },
        { "BH_Tether", "despawnPolicy", "int" },
        { "BH_MinionController", "holdingWorldPos", "Vector3" },
        { "Shoot", "fireCD", "float" },
        { "MicroTrack", "tracking", "bool" },
        { "SwarmTrack", "swarmPerTgt", "int" },
        { "SwarmTrack", "maxTargets", "float" },
        { "BH_MinionController", "powerupBaseRate", "int" },
        { "BulletHell_BaseBullet", "stopSound", "string" },
        { "BulletHell_BaseBullet", "despawnPolicy", "int" },
        { "BulletHell_BulletSpawner", "spawnOffset", "Vector3" },
        { "BulletHell_BulletSpawner", "active", "bool" },
        { "BezierCurve", "controlPoints", "vec|Vector3" },
        { "BulwarkShield", "health", "int" },
        { "EnemyStates", "enemy1", "string" },
        { "Fade", "fadeIn", "bool" },
        { "FishAIMovement_TopDown", "movementSpeed", "float" },
        { "SCRUB_enemy", "MoveSpeed", "float" },
        { "TopDownBackUpMinion", "m_spread_amount", "int" },
        { "TopDownBackUpMinion", "ENEMY_NAME", "string" },
        { "TowerFire", "burstFireCount", "int" },
        { "TowerFire", "projectileName", "string" },
        { "BH_MinionSpawnL2S2", "spawnArcAngle", "Vector2" },
        { "BH_MinionSpawnL2S2", "active", "bool" },
        { "BH_MiniBossController", "pUpSpawnCooldown", "float" },
        { "MinionSpawnL1S3", "pUpSpawnInterval", "float" },
        { "EnemyBeamProjectile", "direction", "Vector3" },
        { "EnemyBeamProjectile", "slanted", "int" },
        { "ArcProjectiles", "destroyUponCollision", "bool" },
        { "ArcProjectiles", "m_time", "float" },
        { "TopDownBackUpTwo", "m_explosion_object", "string" },
        { "TopDownBackUpTwo", "m_burst_amount", "int" },
        { "EnemyArcProjectiles", "m_swarm_dist_to_player", "float" },
        { "EnemyArcProjectiles", "m_wall_y_amount", "int" },
        { "EnemyArmBehaviour", "targetScreenPos[1]", "Vector2" },
        { "EnemyArmBehaviour", "vec2", "vec|Vector2" },
        { "EnemyArmBehaviour", "cameraMode", "int" },
        { "EnemyArmJointBehaviour", "damage", "float" },
        { "SpawnerBehaviour", "spawnByTrigger", "bool" },
        { "AsteroidBehaviour", "AsteroidCount", "int" },
        { "BH_PersistMovement", "patrolPtVec", "vec|Vector2" },
        { "BH_PersistMovement", "screenXRangeVec", "Vector2" },
        { "BH_PersistMovement", "movePolicy", "int" },
        { "BH_PersistMovement", "stopSound", "string" },
        { "BH_ScalingBehaviour", "scalingRate", "float" },
        { "TextGlitch", "maxPos", "Vector2" },
        { "TextGlitch", "toGlitch", "bool" },
        { "ShieldEffect", "rotationSpeed", "float" },
        { "ExplosionBehaviour", "TimeToExplode", "float" },
        { "ExploSeq", "coneAngle", "int" },
        { "ExploSeq", "mainExplosionName", "string" },
        { "ExplodeTrails", "destroyOnComplete", "bool" },
        { "ExplodeTrails", "initDelayVariance", "int" },
        { "SpinEffect", "MaxHeight", "float" },
        { "Fade", "speed", "float" },
        { "TBoss_LaserBehaviour", "targettingTopdown", "bool" },
        { "TBoss_LaserBehaviour", "screenSectionsArc", "int" },
        { "TBoss_LaserBall", "initDur", "float" },
        { "BossBehaviour", "subLaserCount", "int" },
        { "BossBehaviour", "scatterDist", "float" },
        { "ChargeRing", "prefabName", "string" },
        { "ChargingParticles", "randX", "Vector2" },
        { "ChargingParticles", "particleTimes", "int" },
        { "VolumeParticleVol", "maxPoint", "Vector3" },
        { "VolumeParticleVol", "parentTag", "string" },
        { "VolumeParticle", "triggerTreshold", "float" },
        { "BGMController", "loadStart", "bool" },
    };
    const ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
    for (const WordCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + " " + c.variable);
        // Reads the prototype's own table, so no instance is made. An unregistered class makes at
        // throw, which ends the test at that row.
        const VarMap& variables = registry.at(c.className)->varMap;
        // Fatal for the same reason as a missing class would be: the lookups below throw on an
        // absent key.
        ASSERT_EQ(variables.count(c.variable), 1u);
        // The word is stored twice, beside the entry and inside it as typeName. Both are checked,
        // so a change to one that leaves the other behind is caught.
        EXPECT_EQ(variables.at(c.variable).first, c.word);
        EXPECT_EQ(variables.at(c.variable).second.typeName, c.word);
    }
    // No row of the table asks GetTypeName directly; this checks the word it derives from the type
    // alone.
    EXPECT_EQ(GetTypeName<std::vector<ZVector3>>(), "vec|Vector3");
}

// A prefab that names a tree loads and makes the tree's class.
TEST_F(RegistryTest, APrefabNamingATreeLoads)
{
    // The file has to exist before InstantiatePrefab reads it. The sections are separated by
    // "---", and a component section may consist of the class name alone, in which case no member
    // values are given.
    WritePrefab("Fighter", "Prefab:\nGameObject:\nstring gameObjName:Fighter\nstring prefabName:Fighter\n"
                           "---\nTransform:\n---\nT_Fighter:\n");
    GameObject* const fighter = GetFactory()->InstantiatePrefab("Fighter");
    // Fatal, since the object is used next; the captured output is added to the message because
    // loading faults are printed there.
    ASSERT_NE(fighter, nullptr) << Output();
    EXPECT_NE(fighter->GetComponent<T_Fighter>(), nullptr);
    // A prefab can yield an object and still print a complaint, so the silence is checked
    // separately.
    EXPECT_EQ(Output(), "");
}

} // namespace
