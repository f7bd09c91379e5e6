/*
 * Checks what Start builds for four behaviour trees: the shape of the node tree and the contents
 * of the blackboard. Both are flattened into text lines, one per node and one per key, and
 * compared exactly with the lists in a table. An extra node, a changed order or a different
 * default value therefore fails, and a deliberate change to one of these trees needs the same
 * change in its row. Both tests walk the same table, the second after starting each tree twice.
 */
#include "ai/tests/AiSceneTest.h"

#include "ai/CompositeNode.h"
#include "ai/DecoratorNode.h"
#include "ai/T_Fighter.h"
#include "ai/T_FighterMissile.h"
#include "ai/T_Test.h"
#include "ai/T_WingDrone.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Depth first as Start builds them: "<depth> <name> <class of its kind>".
void Outline(const BTBaseNode* node, const int depth, std::vector<std::string>& lines)
{
    // A decorator without a child, or a tree without a root, ends up here and adds no line.
    if (node == nullptr)
    {
        return;
    }
    // The depth in front lets a flat list fix the whole shape: a node's parent is the nearest line
    // above it with a depth one lower. In T_Fighter, "7 L_LaserProj" hangs under "6 D_Delay".
    lines.push_back(std::to_string(depth) + " " + node->name + " " + NodeKindName(node->nodeType));
    if (const CompositeNode* const composite = dynamic_cast<const CompositeNode*>(node))
    {
        for (const BTBaseNode* const child : composite->children)
        {
            Outline(child, depth + 1, lines);
        }
    }
    else if (const DecoratorNode* const decorator = dynamic_cast<const DecoratorNode*>(node))
    {
        Outline(decorator->child, depth + 1, lines);
    }
}

std::vector<std::string> Outline(const BehaviourTree& tree)
{
    std::vector<std::string> lines;
    Outline(tree.root, 0, lines);
    return lines;
}

// Read gives null when the key does not hold a T. A false result therefore means that nothing was
// written to out and the caller can try the next type.
template<typename T>
bool Render(const Blackboard& blackboard, const std::string& key, const char* word, std::ostringstream& out)
{
    const T* const value = blackboard.Read<T>(key);
    if (value == nullptr)
    {
        return false;
    }
    // boolalpha gives true and false instead of 1 and 0. Floats use the stream's default of six
    // significant digits, so 0.4f appears as 0.4 in the table.
    out << word << "=" << std::boolalpha << *value;
    return true;
}

// "<key>:<type>=<value>" for every key, in key order.
std::vector<std::string> Keys(const Blackboard& blackboard)
{
    std::vector<std::string> lines;
    for (const Blackboard::EntryMap::value_type& entry : blackboard.Entries())
    {
        std::ostringstream out;
        out << entry.first << ":";
        // The chain stops at the first type that fits, so a key gets one value. A key of some
        // other type would leave just its name and the colon, so a new value type needs its own
        // Render call here.
        Render<int>(blackboard, entry.first, "int", out) || Render<float>(blackboard, entry.first, "float", out) ||
            Render<bool>(blackboard, entry.first, "bool", out) ||
            Render<std::string>(blackboard, entry.first, "string", out) ||
            Render<ZVector3>(blackboard, entry.first, "Vector3", out);
        lines.push_back(out.str());
    }
    return lines;
}

// make is a function so that each test gets a tree of its own and no tree is built while the table
// is being initialised.
struct TreeCase
{
    const char*                                   name;
    std::function<std::unique_ptr<BehaviourTree>()> make;
    std::vector<std::string>                      outline;
    std::vector<std::string>                      keys;
};

// In an outline line the node's own name comes before its class, so C_Parallel2 is a second node
// of class C_Parallel. T_WingDrone alone lists target keys, as it alone holds a
// D_FindClosestTarget, and they show construction values because these tests never tick a tree.
const std::vector<TreeCase> cTrees = {
    { "T_Fighter", [] { return std::make_unique<T_Fighter>(); },
      {
          "0 C_Parallel2 C_Parallel",
          "1 C_ActiveSequencer2 C_ActiveSequencer",
          "2 L_HealthShieldDetection L_HealthShieldDetection",
          "2 C_Parallel C_Parallel",
          "3 C_ActiveSelector C_ActiveSelector",
          "4 C_Sequencer C_Sequencer",
          "5 L_ProximityDetection L_ProximityDetection",
          "5 L_Disengage L_Disengage",
          "5 L_MoveToObjFront L_MoveToObjFront",
          "4 L_Chase L_Chase",
          "3 C_Sequencer2 C_Sequencer",
          "4 L_ProximityDetection2 L_ProximityDetection",
          "4 C_Selector C_Selector",
          "5 C_ActiveSequencer C_ActiveSequencer",
          "6 L_ProximityDetection3 L_ProximityDetection",
          "6 D_Delay D_Delay",
          "7 L_LaserProj L_LaserProj",
          "5 D_Delay2 D_Delay",
          "6 L_FighterMissiles L_FighterMissiles",
          "3 L_ObsAvoidance L_ObsAvoidance",
          "3 L_DistBasedSteering L_DistBasedSteering",
          "1 L_CheckDeath L_CheckDeath",
      },
      {
          "arrivalRad:float=20",
          "disengageFleeDistance:float=50",
          "maxSpeed:float=20",
          "maxSteeringForce:float=0.4",
          "moveTarget:Vector3=0, 0, 0",
          "obsAvoidanceVec:Vector3=0, 0, 0",
          "withArrival:bool=false",
      } },
    { "T_FighterMissile", [] { return std::make_unique<T_FighterMissile>(); },
      {
          "0 C_Selector C_Selector",
          "1 D_Timer D_Timer",
          "2 C_Parallel C_Parallel",
          "3 C_ActiveSelector C_ActiveSelector",
          "4 C_Sequencer C_Sequencer",
          "5 L_ProximityDetection L_ProximityDetection",
          "5 L_Explode L_Explode",
          "4 L_Chase L_Chase",
          "3 L_Steering L_Steering",
          "3 L_DistBasedSound L_DistBasedSound",
          "1 L_Explode2 L_Explode",
      },
      {
          "arrivalRad:float=20",
          "maxSpeed:float=30",
          "maxSteeringForce:float=0.4",
          "moveTarget:Vector3=0, 0, 0",
          "withArrival:bool=false",
      } },
    { "T_WingDrone", [] { return std::make_unique<T_WingDrone>(); },
      {
          "0 C_Selector C_Selector",
          "1 D_Timer D_Timer",
          "2 D_FindClosestTarget D_FindClosestTarget",
          "3 C_Parallel C_Parallel",
          "4 C_ActiveSelector C_ActiveSelector",
          "4 L_Chase L_Chase",
          "4 L_Steering L_Steering",
          "1 L_Explode L_Explode",
      },
      {
          "arrivalRad:float=20",
          "maxSpeed:float=30",
          "maxSteeringForce:float=0.4",
          "moveTarget:Vector3=0, 0, 0",
          "targetID:int=-1",
          "targetName:string=Fighter",
          "targetPos:Vector3=0, 0, 0",
          "targetTag:string=Player",
          "withArrival:bool=false",
      } },
    // L_Flee publishes "withArrival" before L_Chase would.
    { "T_Test", [] { return std::make_unique<T_Test>(); },
      {
          "0 C_Parallel C_Parallel",
          "1 C_ActiveSequencer C_ActiveSequencer",
          "2 L_ProximityDetection L_ProximityDetection",
          "2 C_ActiveSelector C_ActiveSelector",
          "3 C_ActiveSequencer2 C_ActiveSequencer",
          "4 L_HealthShieldDetection L_HealthShieldDetection",
          "4 L_Flee L_Flee",
          "3 L_Chase L_Chase",
          "1 L_Steering L_Steering",
      },
      {
          "arrivalRad:float=20",
          "maxSpeed:float=20",
          "maxSteeringForce:float=0.8",
          "moveTarget:Vector3=0, 0, 0",
          "withArrival:bool=true",
      } },
};

using EnemyTreeTest = AiSceneTest;

// As the tree editor makes them: no object, no scene.
TEST_F(EnemyTreeTest, StartBuildsEachTreeInItsOutlineWithExactlyItsKeys)
{
    for (const TreeCase& row : cTrees)
    {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<BehaviourTree> tree = row.make();
        tree->Start();
        EXPECT_EQ(Outline(*tree), row.outline);
        EXPECT_EQ(Keys(tree->blackboard), row.keys);
    }
    // Checked once after the loop, so a message printed while building any of the trees fails
    // here, without the label of the tree that printed it.
    EXPECT_EQ(Output(), "");
}

// A second Start frees the first nodes (the sanitizer build would see them
// leak) and the keys, with what was written into them, and builds anew.
TEST_F(EnemyTreeTest, StartingATreeAgainBuildsItAfresh)
{
    for (const TreeCase& row : cTrees)
    {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<BehaviourTree> tree = row.make();
        tree->Start();
        // The two changes test different things: Write alters a key that Start made, Publish adds
        // one it does not know. Resetting only the known keys would leave a line "stray:int=1"
        // behind, and keeping existing values would leave maxSpeed at 99.
        tree->blackboard.Write("maxSpeed", 99.0f);
        tree->blackboard.Publish("stray", 1);
        tree->Start();
        EXPECT_EQ(Outline(*tree), row.outline);
        EXPECT_EQ(Keys(tree->blackboard), row.keys);
    }
}

} // namespace
