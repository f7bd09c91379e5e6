#include "physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

using MathLib::ZVector3;

namespace
{

// Deep enough that even a root of 2e9 gets cells of a few hundred units.
const int cMaxDepth = 24;
const float cLargestFloat = 3.4028235e38f;

bool Meet(const Aabb& a, const Aabb& b)
{
    return a.minCorner.x <= b.maxCorner.x && b.minCorner.x <= a.maxCorner.x && a.minCorner.y <= b.maxCorner.y &&
           b.minCorner.y <= a.maxCorner.y && a.minCorner.z <= b.maxCorner.z && b.minCorner.z <= a.maxCorner.z;
}

Aabb Nothing()
{
    return Aabb{ ZVector3(cLargestFloat), ZVector3(-cLargestFloat) };
}

void Grow(Aabb& bounds, const Aabb& box)
{
    bounds.minCorner = MathLib::Min(bounds.minCorner, box.minCorner);
    bounds.maxCorner = MathLib::Max(bounds.maxCorner, box.maxCorner);
}

float LargestHalf(const Aabb& box)
{
    const ZVector3 size = box.maxCorner - box.minCorner;
    return 0.5f * std::max({ size.x, size.y, size.z });
}

} // namespace

void BroadPhase::Clear()
{
    added.clear();
    items.clear();
    nodes.clear();
}

void BroadPhase::Add(std::size_t index, const Aabb& box)
{
    added.push_back(Item{ box, index });
}

void BroadPhase::Build()
{
    items.clear();
    nodes.clear();
    if (added.empty())
    {
        return;
    }
    Aabb all = Nothing();
    for (const Item& item : added)
    {
        Grow(all, item.box);
    }
    Node root;
    root.centre = (all.minCorner + all.maxCorner) * 0.5f;
    root.half = LargestHalf(all);
    if (!(root.half > 0.0f))
    {
        root.half = 1.0f;
    }
    nodes.push_back(root);

    std::vector<int> nodeOfItem;
    nodeOfItem.reserve(added.size());
    for (const Item& item : added)
    {
        nodeOfItem.push_back(PlaceItem(item));
    }
    SortItemsByNode(nodeOfItem);
    GatherBounds();
    added.clear();
}

// Down while the item fits a child cell's loose bounds (twice the cell),
// following its centre.
int BroadPhase::PlaceItem(const Item& item)
{
    const float itemHalf = LargestHalf(item.box);
    const ZVector3 centre = (item.box.minCorner + item.box.maxCorner) * 0.5f;
    int node = 0;
    for (int depth = 0; depth < cMaxDepth && itemHalf <= 0.5f * nodes[node].half; ++depth)
    {
        const ZVector3& middle = nodes[node].centre;
        const int octant = (centre.x >= middle.x ? 1 : 0) | (centre.y >= middle.y ? 2 : 0) |
                           (centre.z >= middle.z ? 4 : 0);
        node = Child(node, octant);
    }
    return node;
}

int BroadPhase::Child(int node, int octant)
{
    if (nodes[node].children[octant] >= 0)
    {
        return nodes[node].children[octant];
    }
    Node child;
    child.half = 0.5f * nodes[node].half;
    const ZVector3 step((octant & 1) != 0 ? child.half : -child.half, (octant & 2) != 0 ? child.half : -child.half,
                        (octant & 4) != 0 ? child.half : -child.half);
    child.centre = nodes[node].centre + step;
    child.parent = node;
    const int made = static_cast<int>(nodes.size());
    nodes.push_back(child);
    nodes[node].children[octant] = made;
    return made;
}

// Stable: within a node the items keep the order they were added in.
void BroadPhase::SortItemsByNode(const std::vector<int>& nodeOfItem)
{
    for (const int node : nodeOfItem)
    {
        ++nodes[node].count;
    }
    std::uint32_t next = 0;
    for (Node& node : nodes)
    {
        node.first = next;
        next += node.count;
    }
    std::vector<std::uint32_t> filled(nodes.size(), 0);
    items.resize(added.size());
    for (std::size_t i = 0; i < added.size(); ++i)
    {
        const int node = nodeOfItem[i];
        items[nodes[node].first + filled[node]] = added[i];
        ++filled[node];
    }
}

// A child is always made after its parent, so a walk from the back hands
// every node's bounds up before its parent's go further.
void BroadPhase::GatherBounds()
{
    for (Node& node : nodes)
    {
        node.bounds = Nothing();
        for (std::uint32_t k = 0; k < node.count; ++k)
        {
            Grow(node.bounds, items[node.first + k].box);
        }
    }
    for (std::size_t n = nodes.size(); n-- > 1;)
    {
        Grow(nodes[nodes[n].parent].bounds, nodes[n].bounds);
    }
}

void BroadPhase::Query(const Aabb& box, std::size_t from, std::vector<std::size_t>& found) const
{
    const std::size_t start = found.size();
    if (nodes.empty())
    {
        return;
    }
    stack.clear();
    stack.push_back(0);
    while (!stack.empty())
    {
        const Node& node = nodes[stack.back()];
        stack.pop_back();
        if (!Meet(node.bounds, box))
        {
            continue;
        }
        for (std::uint32_t k = 0; k < node.count; ++k)
        {
            const Item& item = items[node.first + k];
            if (item.index >= from && Meet(item.box, box))
            {
                found.push_back(item.index);
            }
        }
        for (const int child : node.children)
        {
            if (child >= 0)
            {
                stack.push_back(child);
            }
        }
    }
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(start), found.end());
}
