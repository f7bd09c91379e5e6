#include "ai/BehaviourTree.h"

#include "ai/CompositeNode.h"
#include "ai/DecoratorNode.h"

#include <algorithm>
#include <utility>

namespace
{

constexpr std::uintptr_t cLineBytes = 64;
// How far past its start a node is taken to reach, unless the next node
// starts sooner: the largest leaves are about this size.
constexpr std::uintptr_t cNodeReach = 256;
// A walk stops here, should a tree ever hold itself.
constexpr std::size_t    cMostNodes = 4096;
// Runs closer than this are fetched as one, the lines between included.
constexpr std::uintptr_t cJoinedGap = 8;
// A run is fetched up to this many lines.
constexpr std::uintptr_t cMostLines = 192;

using Span = std::pair<std::uintptr_t, std::uintptr_t>;

std::uintptr_t Address(const void* const pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// Every node below node, depth first, as a span from its start; a
// composite's list of children as a span of its own.
void CollectNodes(const BTBaseNode* const node, std::vector<Span>& nodes, std::vector<Span>& lists)
{
    if (node == nullptr || nodes.size() >= cMostNodes)
    {
        return;
    }
    nodes.emplace_back(Address(node), Address(node) + cNodeReach);
    if (const CompositeNode* const composite = dynamic_cast<const CompositeNode*>(node))
    {
        if (!composite->children.empty())
        {
            lists.emplace_back(Address(composite->children.data()),
                               Address(composite->children.data() + composite->children.size()));
        }
        for (const BTBaseNode* const child : composite->children)
        {
            CollectNodes(child, nodes, lists);
        }
    }
    else if (const DecoratorNode* const decorator = dynamic_cast<const DecoratorNode*>(node))
    {
        CollectNodes(decorator->child, nodes, lists);
    }
}

// The spans as runs of whole lines, in address order, overlaps joined.
std::vector<Span> LineRuns(std::vector<Span> spans)
{
    std::sort(spans.begin(), spans.end());
    std::vector<Span> runs;
    for (const Span& span : spans)
    {
        const Span lines(span.first / cLineBytes, (span.second + cLineBytes - 1) / cLineBytes);
        if (!runs.empty() && lines.first <= runs.back().second)
        {
            runs.back().second = std::max(runs.back().second, lines.second);
        }
        else
        {
            runs.push_back(lines);
        }
    }
    return runs;
}

// Joins the runs closest to each other until at most most remain, or the
// closest are too far apart.
void JoinClosest(std::vector<Span>& runs, const std::size_t most)
{
    while (runs.size() > most)
    {
        std::size_t closest = 0;
        for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        {
            if (runs[i + 1].first - runs[i].second < runs[closest + 1].first - runs[closest].second)
            {
                closest = i;
            }
        }
        if (runs[closest + 1].first - runs[closest].second > cJoinedGap)
        {
            return;
        }
        runs[closest].second = runs[closest + 1].second;
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
    }
}

} // namespace

BehaviourTree::BehaviourTree() = default;

BehaviourTree::BehaviourTree(const BehaviourTree& other)
    : Monobehaviour(other),
      name(other.name),
      externalBlackboard(other.externalBlackboard),
      blackboard(other.blackboard),
      treeEnabled(other.treeEnabled)
{
}

Component* BehaviourTree::GetClass()
{
    return new BehaviourTree();
}

Component* BehaviourTree::Clone()
{
    return new BehaviourTree(*this);
}

BehaviourTree::~BehaviourTree()
{
    delete root;
    root = nullptr;
}

void BehaviourTree::Initialise()
{
}

void BehaviourTree::TickRoot()
{
    if (root != nullptr)
    {
        FetchHotLines();
        root->Tick();
    }
}

Transform* BehaviourTree::OwnerTransform()
{
    return ownerParts.GetTransform(owner);
}

Rigidbody* BehaviourTree::OwnerBody()
{
    return ownerParts.GetBody(owner);
}

void BehaviourTree::GatherHotLines()
{
    std::vector<Span> nodes;
    std::vector<Span> lists;
    CollectNodes(root, nodes, lists);
    // A node ends where the next one in memory starts, if that comes sooner.
    std::sort(nodes.begin(), nodes.end());
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
    {
        nodes[i].second = std::min(nodes[i].second, std::max(nodes[i + 1].first, nodes[i].first + 1));
    }
    nodes.insert(nodes.end(), lists.begin(), lists.end());
    std::vector<Span> runs = LineRuns(nodes);
    JoinClosest(runs, cHotRuns);
    // A tree spread wider than the runs hold is fetched in part.
    for (int i = 0; i < cHotRuns; ++i)
    {
        const bool used = static_cast<std::size_t>(i) < runs.size();
        const std::uintptr_t lines = used ? std::min(runs[i].second - runs[i].first, cMostLines) : 0;
        hotRunStart[i] = used ? runs[i].first * cLineBytes : 0;
        hotRunLines[i] = static_cast<std::uint16_t>(lines);
    }
    hotLinesRoot = root;
    hotLinesShape = TreeShapeGeneration();
}

// Only fetched, never read: a line gathered before its node was freed costs
// time, not safety.
void BehaviourTree::FetchHotLines()
{
    if (root != hotLinesRoot || TreeShapeGeneration() != hotLinesShape)
    {
        GatherHotLines();
    }
    for (int i = 0; i < cHotRuns && hotRunLines[i] != 0; ++i)
    {
        const char* const start = reinterpret_cast<const char*>(hotRunStart[i]);
        for (int line = 0; line < hotRunLines[i]; ++line)
        {
            __builtin_prefetch(start + line * cLineBytes);
        }
    }
}

void BehaviourTree::ClearNodes()
{
    delete root;
    root = nullptr;
    blackboard = Blackboard();
}

void BehaviourTree::Link(BTBaseNode* const parent, BTBaseNode* const node)
{
    if (parent == nullptr)
    {
        root = node;
    }
    else if (CompositeNode* const composite = dynamic_cast<CompositeNode*>(parent))
    {
        composite->AddChild(node);
    }
    else if (DecoratorNode* const decorator = dynamic_cast<DecoratorNode*>(parent))
    {
        decorator->AddChild(node);
    }
}
