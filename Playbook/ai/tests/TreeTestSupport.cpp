/*
 * Lets tests drive a behaviour tree by hand with leaves whose results are written as strings.
 * TickTimes advances the fixture's tick counter and ticks a node; each ScriptedLeaf reached on the
 * way reads that counter through a pointer, picks its letter and returns the status, which
 * TickTimes turns back into a letter. The fixture also fixes the frame time and the CI variable,
 * and puts both back afterwards.
 */
#include "ai/tests/TreeTestSupport.h"

#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <cstdlib>
#include <ostream>
#include <utility>

std::ostream& operator<<(std::ostream& out, const LeafCounts& counts)
{
    return out << "{ticks " << counts.ticks << ", initialises " << counts.initialises << ", terminates "
               << counts.terminates << ", aborts " << counts.aborts << "}";
}

NodeStatus StatusOf(const char letter)
{
    switch (letter)
    {
    case 'R':
        return BTBaseNode::RUNNING;
    case 'S':
        return BTBaseNode::SUCCESS;
    case 'F':
        return BTBaseNode::FAILURE;
    default:
        // Other letters become NOT_RUN, which LetterOf shows as '?'.
        return BTBaseNode::NOT_RUN;
    }
}

char LetterOf(const NodeStatus status)
{
    switch (status)
    {
    case BTBaseNode::RUNNING:
        return 'R';
    case BTBaseNode::SUCCESS:
        return 'S';
    case BTBaseNode::FAILURE:
        return 'F';
    default:
        return '?';
    }
}

// Neither pointer is owned, and both targets must outlive the leaf. treeTick must not be null;
// destroyCount may be.
ScriptedLeaf::ScriptedLeaf(BehaviourTree* const tree, std::string statuses, const int* const treeTick,
                           int* const destroyCount)
    : LeafNode(tree, NodeKind::L_Alignment), script(std::move(statuses)), tick(treeTick), destroyed(destroyCount)
{
}

ScriptedLeaf::~ScriptedLeaf()
{
    if (destroyed != nullptr)
    {
        ++*destroyed;
    }
}

void ScriptedLeaf::OnInitialise()
{
    ++counts.initialises;
}

NodeStatus ScriptedLeaf::Update()
{
    ++counts.ticks;
    if (duringUpdate)
    {
        duringUpdate();
    }
    // The index is the tree's tick, not the leaf's own count: with "RSF", a leaf first reached in
    // tick 2 returns F, and so it does in tick 5. The script needs at least one letter.
    const std::size_t at = static_cast<std::size_t>(*tick);
    return StatusOf(at < script.size() ? script[at] : script.back());
}

void ScriptedLeaf::OnTerminate()
{
    ++counts.terminates;
}

bool ScriptedLeaf::Abort()
{
    ++counts.aborts;
    return LeafNode::Abort();
}

void TreeTest::SetUp()
{
    FactoryTest::SetUp();
    const char* const ci = std::getenv("CI");
    hadCI = ci != nullptr;
    // The value is copied before setenv can invalidate the pointer; hadCI tells an unset variable
    // from an empty one.
    previousCI = hadCI ? ci : "";
    setenv("CI", "1", 1);
    ZTime::GetInstance().deltaTime = 0.125f;
    factory.RegisterCoreComponents();
}

void TreeTest::TearDown()
{
    // The fixture's own changes are undone before the base class tears down.
    ZTime::GetInstance().deltaTime = 0.0f;
    if (hadCI)
    {
        setenv("CI", previousCI.c_str(), 1);
    }
    else
    {
        unsetenv("CI");
    }
    FactoryTest::TearDown();
}

ScriptedLeaf* TreeTest::Leaf(const std::string& script, BehaviourTree* const owner)
{
    // The caller takes over the raw pointer; the fixture keeps none.
    return new ScriptedLeaf(owner != nullptr ? owner : &tree, script, &tick, &destroyed);
}

std::string TreeTest::TickTimes(BTBaseNode& node, const int count)
{
    std::string results;
    // The loop runs on the member that the leaves point to, so each call starts their scripts
    // again at letter 0.
    for (tick = 0; tick < count; ++tick)
    {
        results += LetterOf(node.Tick());
    }
    return results;
}

GameObject* TreeTest::AddPlaced(const std::string& objectName, const std::string& objectTag,
                                const MathLib::ZVector3& position)
{
    GameObject* const object = factory.CreateGameObject(objectName, false);
    object->tag = objectTag;
    Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
    transform->m_position = position;
    return object;
}
