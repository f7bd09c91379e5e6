/*
 * Plays scenes that each lack something a leaf needs and compares all that is written over ten
 * frames with the expected messages. A row of the table builds its scene through the fixture's
 * helpers, Run plays it, Lines collects the output in sorted order, and an optional check looks at
 * what the tree still managed to do. The fixture keeps the fighter under test, so helpers that use
 * it must come after the one that spawns it.
 */
#include "ai/tests/AiSceneTest.h"

#include "ai/T_Fighter.h"
#include "ai/T_FighterMissile.h"
#include "ai/T_Test.h"
#include "physics/Rigidbody.h"
#include "player/CommonShipSys.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Declared ahead because the two types need each other: the callbacks below take a MissingTest,
// and MissingTest derives from a template over MissingCase.
class MissingTest;

// A scene lacking something a leaf needs, and every line the leaves say
// over ten frames: one per node and missing thing. The sanitizer build runs
// these as well.
struct MissingCase
{
    // Also the source of the test's name, which keeps letters and digits alone: two rows must
    // differ in those.
    const char*                              name;
    std::function<void(MissingTest&)>        build;
    std::vector<std::string>                 said;
    // May be nullptr, when the messages are all there is to look at.
    std::function<void(MissingTest&)>        check;
};

void PrintTo(const MissingCase& c, std::ostream* out)
{
    *out << c.name;
}

class MissingTest : public AiSceneTest, public ::testing::WithParamInterface<MissingCase>
{
public:
    // The prefab fighter at the origin; the effect prefabs unless told
    // otherwise.
    void FullFighter(const float mass = 1.0f, const bool effects = true)
    {
        if (effects)
        {
            WriteEffectPrefabs();
        }
        WriteFighterPrefab(mass);
        fighter = SpawnFighter(ZVector3());
    }

    // A fighter of a Transform, CommonShipSys and its tree alone.
    void BareFighter()
    {
        fighter = Spawn("Fighter", "Enemy");
        Add<CommonShipSys>(fighter);
        Add<T_Fighter>(fighter);
    }

    void Player(const ZVector3& at) { SpawnPlayer(at); }

    void Missile()
    {
        GameObject* const missile = Spawn("Missile");
        Add<Rigidbody>(missile);
        Add<T_FighterMissile>(missile);
    }

    // Debris parts, one without a body.
    void Debris()
    {
        GameObject* const debris = Spawn("EnemyFighter");
        debris->SetParent(fighter->id);
        GameObject* const loose = Spawn("Wing");
        loose->SetParent(debris->id);
        GameObject* const held = Spawn("Wing");
        held->SetParent(debris->id);
        Add<Rigidbody>(held);
    }

    void WritePrefabText(const std::string& name, const std::string& text) { WritePrefab(name, text); }

    // A tree the tree editor would make: no object carries it.
    template<typename Tree>
    void Loose()
    {
        // Start is called by hand, for no scene does it; Run then updates the tree after each
        // frame.
        loose.push_back(std::make_unique<Tree>());
        loose.back()->Start();
    }

    // Sets a flag alone: Run empties the hull after BeginPlay, when the trees have been through
    // their Start.
    void KillAfterStart() { killAfterStart = true; }

    const Blackboard& FighterKeys() { return fighter->GetComponent<T_Fighter>()->blackboard; }
    std::size_t       Sounds(const std::string& name) const { return SoundCalls(name).size(); }
    int               Live(const std::string& name) const { return Count(name); }
    GameObject*       Named(const std::string& name) const { return Find(name); }

    void Run()
    {
        BeginPlay();
        if (killAfterStart)
        {
            fighter->GetComponent<CommonShipSys>()->currHullHealth = 0.0f;
        }
        // Ten frames of 0.25 s make 2.5 s, long enough for a dead ship to go after its 2 s. They
        // also show that a message is not repeated frame after frame.
        for (int frame = 0; frame < 10; ++frame)
        {
            RunFrames(1);
            for (const std::unique_ptr<BehaviourTree>& tree : loose)
            {
                tree->Update();
            }
        }
    }

    // In sorted order: which node speaks first is the tree's business.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(Output());
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // Null in scenes without a ship, such as the missile's; KillAfterStart and FighterKeys need it
    // set.
    GameObject* fighter = nullptr;

private:
    bool                                        killAfterStart = false;
    std::vector<std::unique_ptr<BehaviourTree>> loose;
};

// What a node of that kind and name says; named after its kind by default.
std::string Said(const std::string& kind, const std::string& what, const std::string& name = "")
{
    // Said("L_Chase", cNoPlayer) gives: L_Chase "L_Chase": no object tagged "Player".
    return kind + " \"" + (name.empty() ? kind : name) + "\": no " + what;
}

// Must stand before the table: constants of one file are initialised from top to bottom, and the
// rows join this string into their messages.
const std::string cNoPlayer = "object tagged \"Player\"";
// 30 units down -Z from the fighter at the origin, inside the 50 units in which it uses its laser.
const ZVector3    cInLaserRange(0.0f, 0.0f, -30.0f);

// A frame of 0.25 s outlasts the laser's 0.2 s wait, so a ship in range fires in each of the ten
// frames: hence the counts of 10 below.
const MissingCase cMissingCases[] = {
    // The movers run on and write nothing; nothing is in sight, so nothing fires.
    { "no player", [](MissingTest& t) { t.FullFighter(); },
      { Said("L_ProximityDetection", cNoPlayer), Said("L_Chase", cNoPlayer), Said("L_ProximityDetection", cNoPlayer, "L_ProximityDetection2"),
        Said("L_DistBasedSteering", cNoPlayer) },
      [](MissingTest& t) {
          EXPECT_EQ(*t.FighterKeys().Read<ZVector3>("moveTarget"), ZVector3());
          EXPECT_EQ(t.Live("LaserProj") + t.Live("AI_Missile"), 0);
      } },
    { "a missile without a player", [](MissingTest& t) { t.Missile(); },
      { Said("L_ProximityDetection", cNoPlayer), Said("L_Chase", cNoPlayer), Said("L_DistBasedSound", cNoPlayer) },
      [](MissingTest& t) { EXPECT_EQ(t.Sounds("AI_MissileWarning_1"), 0u); } },
    { "a fighter without body, probe or bolt", [](MissingTest& t) { t.Player(cInLaserRange); t.BareFighter(); },
      { Said("L_ObsAvoidance", "child \"ObsCol\" carrying the probe"),
        Said("L_DistBasedSteering", "Rigidbody on its object"), Said("L_LaserProj", "prefab \"LaserProj\"") },
      [](MissingTest& t) { EXPECT_EQ(t.Sounds("AI_LaserFire"), 10u) << "it fires all the same"; } },
    { "a fighter without mass", [](MissingTest& t) { t.Player(cInLaserRange); t.FullFighter(0.0f); },
      { Said("L_DistBasedSteering", "\"mass\" above 0 on its Rigidbody") },
      [](MissingTest& t) {
          EXPECT_EQ(t.fighter->GetComponent<Rigidbody>()->velocity, ZVector3());
          EXPECT_GT(t.Live("LaserProj"), 0);
      } },
    { "bolts without body or behaviour",
      [](MissingTest& t) {
          t.Player(cInLaserRange);
          t.FullFighter(1.0f, false);
          // Nothing but a Transform, so both parts a bolt needs are missing and each gets its own
          // message.
          t.WritePrefabText("LaserProj", "Prefab:\nGameObject:\nstring gameObjName:LaserProj\n"
                                         "string prefabName:LaserProj\n---\nTransform:\n");
      },
      { Said("L_LaserProj", "Rigidbody on the prefab \"LaserProj\""),
        Said("L_LaserProj", "AIProjectileBehaviour on the prefab \"LaserProj\"") },
      [](MissingTest& t) { EXPECT_EQ(t.Live("LaserProj"), 10); } },
    { "a dead fighter without its effect",
      [](MissingTest& t) { t.Player(ZVector3(0.0f, 0.0f, -200.0f)); t.FullFighter(1.0f, false); t.KillAfterStart(); },
      { Said("L_CheckDeath", "prefab \"BoomObj\"") },
      [](MissingTest& t) { EXPECT_EQ(t.Named("Fighter"), nullptr) << "gone after 2 s all the same"; } },
    { "a dead fighter without debris",
      [](MissingTest& t) {
          t.Player(ZVector3());
          // This ship also lacks body, probe and bolt, yet only L_CheckDeath is expected to speak:
          // dead from the first frame, it does not get to the leaves that would complain.
          t.BareFighter();
          t.KillAfterStart();
      },
      { Said("L_CheckDeath", "prefab \"BoomObj\""), Said("L_CheckDeath", "child \"EnemyFighter\" holding the debris") },
      nullptr },
    { "debris without bodies",
      [](MissingTest& t) {
          t.Player(ZVector3());
          t.BareFighter();
          t.Debris();
          // The ship and one Wing have bodies; the message expected is for the Wing left without.
          GetFactory()->AddComponent(t.fighter, "Rigidbody", false);
          t.KillAfterStart();
      },
      { Said("L_CheckDeath", "prefab \"BoomObj\""), Said("L_CheckDeath", "Rigidbody on a part of \"EnemyFighter\"") },
      nullptr },
    // The editor's trees: the fighter stops at its hull check, the test tree
    // finds no ship to look or steer from.
    { "trees without an object",
      [](MissingTest& t) {
          t.Player(cInLaserRange);
          t.Loose<T_Fighter>();
          t.Loose<T_Test>();
      },
      { "L_ProximityDetection \"L_ProximityDetection\": no object carrying the tree",
        "L_Steering \"L_Steering\": no object carrying the tree" },
      nullptr },
};

TEST_P(MissingTest, TheStepIsSkippedWithOneMessagePerNode)
{
    const MissingCase& c = GetParam();
    c.build(*this);
    Run();
    // A copy, since the row is const; sorted as Lines is, so that the order of the nodes does not
    // count.
    std::vector<std::string> said = c.said;
    std::sort(said.begin(), said.end());
    EXPECT_EQ(Lines(), said);
    if (c.check)
    {
        c.check(*this);
    }
}

// GoogleTest allows letters, digits and underscores in these names, so "a fighter without mass"
// becomes "afighterwithoutmass".
INSTANTIATE_TEST_SUITE_P(Scenes, MissingTest, ::testing::ValuesIn(cMissingCases),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             std::string name;
                             for (const char* at = info.param.name; *at != '\0'; ++at)
                             {
                                 // The cast matters where char is signed: isalnum is undefined for
                                 // negative values other than EOF.
                                 if (std::isalnum(static_cast<unsigned char>(*at)))
                                 {
                                     name += *at;
                                 }
                             }
                             return name;
                         });

} // namespace
