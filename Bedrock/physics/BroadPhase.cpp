/*
 * Finds which boxes meet, using an octree stored as flat arrays. Add gathers items and Build turns
 * them into the tree, so later additions stay unseen until the next Build, which replaces the
 * former items. Each node owns a contiguous slice of the item array, reordered while splitting.
 * Query and Pairs walk the nodes and skip a subtree as soon as its bounds miss.
 */
#include "physics/BroadPhase.h"

#include <algorithm>

using MathLib::ZVector3;

namespace
{

// Deep enough that even a root of 2e9 gets cells of a few hundred units.
const int cMaxDepth = 24;
// A cell of this many items or fewer is not split.
const std::uint32_t cLeafSize = 8;
// The octant of the items that stay with their node.
const int cStays = 8;
const float cLargestFloat = 3.4028235e38f;

// Comparisons include equality, so boxes that only touch do meet.
bool Meet(const Aabb& a, const Aabb& b)
{
    return a.minCorner.x <= b.maxCorner.x && b.minCorner.x <= a.maxCorner.x && a.minCorner.y <= b.maxCorner.y &&
           b.minCorner.y <= a.maxCorner.y && a.minCorner.z <= b.maxCorner.z && b.minCorner.z <= a.maxCorner.z;
}

// With the lower index in the upper half, sorting the plain numbers orders pairs by lower index,
// then by higher: 5 and 2 become 2 << 32 | 5.
std::uint64_t PairOf(std::uint32_t a, std::uint32_t b)
{
    const std::uint64_t low = a < b ? a : b;
    const std::uint64_t high = a < b ? b : a;
    return (low << 32) | high;
}

// An inverted box, so the first Grow replaces both corners. A node without own items keeps it as
// ownBounds, which lets Meet reject that node early.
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

// The child cell around the item's centre, or none when the item is larger
// than half of that cell.
int Octant(const Aabb& box, const ZVector3& centre, float half)
{
    // A child cell has half of this half size. With half 8, an item 10 wide stays here, since 5 >
    // 4, while one 8 wide goes down. Such an item may still stick out of its cell, which is why
    // node bounds are grown from the items and not taken from the cell.
    if (LargestHalf(box) > 0.5f * half)
    {
        return cStays;
    }
    const ZVector3 middle = (box.minCorner + box.maxCorner) * 0.5f;
    // One bit per axis, with a middle on the dividing plane counted as upper: (3, -1, 2) around
    // the origin gives 1 | 4 = 5. Split places the child centres by the same bits.
    return (middle.x >= centre.x ? 1 : 0) | (middle.y >= centre.y ? 2 : 0) | (middle.z >= centre.z ? 4 : 0);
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
    // Indices must fit in 32 bits, because PairOf packs two of them into one number.
    added.push_back(Item{ box, static_cast<std::uint32_t>(index) });
}

void BroadPhase::Build()
{
    // Swapping instead of copying lets both arrays keep their memory for the next round.
    items.swap(added);
    added.clear();
    nodes.clear();
    if (items.empty())
    {
        return;
    }
    Aabb all = Nothing();
    for (const Item& item : items)
    {
        Grow(all, item.box);
    }
    float half = LargestHalf(all);
    // Items that all share one point have no extent, so the root gets a nominal size. The negated
    // test also catches NaN.
    if (!(half > 0.0f))
    {
        half = 1.0f;
    }
    // Split writes to the same positions here as in items, so the scratch array needs the full
    // length.
    sorting.resize(items.size());
    nodes.emplace_back();
    Split(0, 0, static_cast<std::uint32_t>(items.size()), (all.minCorner + all.maxCorner) * 0.5f, half, 0);
}

// The node's range of items is sorted by octant, those that stay first;
// each octant with items becomes a child over its part of the range.
void BroadPhase::Split(int node, std::uint32_t begin, std::uint32_t end, const ZVector3& centre, float half,
                       int depth)
{
    nodes[node].first = begin;
    nodes[node].count = end - begin;
    Aabb bounds = Nothing();
    // The depth limit ends the recursion for small items with the same centre, which no split
    // could ever separate.
    if (end - begin <= cLeafSize || depth == cMaxDepth)
    {
        for (std::uint32_t k = begin; k < end; ++k)
        {
            Grow(bounds, items[k].box);
        }
        nodes[node].bounds = bounds;
        nodes[node].ownBounds = bounds;
        return;
    }

    std::uint32_t counts[cStays + 1] = {};
    for (std::uint32_t k = begin; k < end; ++k)
    {
        ++counts[Octant(items[k].box, centre, half)];
    }
    std::uint32_t starts[cStays + 1];
    // Starts are running sums, with the staying items in front. From begin 0, with 3 staying, 4 in
    // octant 0 and 3 in octant 5, the starts are 0 for staying, 3 for octant 0 and 7 for octant 5.
    starts[cStays] = begin;
    std::uint32_t next = begin + counts[cStays];
    for (int octant = 0; octant < cStays; ++octant)
    {
        starts[octant] = next;
        next += counts[octant];
    }
    std::uint32_t filled[cStays + 1];
    std::copy(std::begin(starts), std::end(starts), std::begin(filled));
    for (std::uint32_t k = begin; k < end; ++k)
    {
        sorting[filled[Octant(items[k].box, centre, half)]++] = items[k];
    }
    std::copy(sorting.begin() + begin, sorting.begin() + end, items.begin() + begin);

    // Narrows the node to its own items; the rest of the range now belongs to the children.
    nodes[node].count = counts[cStays];
    for (std::uint32_t k = begin; k < begin + counts[cStays]; ++k)
    {
        Grow(bounds, items[k].box);
    }
    nodes[node].ownBounds = bounds;
    const float childHalf = 0.5f * half;
    for (int octant = 0; octant < cStays; ++octant)
    {
        if (counts[octant] == 0)
        {
            continue;
        }
        // From a centre at the origin and half 8, octant 5 gets the centre (4, -4, 4) and half 4.
        const ZVector3 step((octant & 1) != 0 ? childHalf : -childHalf, (octant & 2) != 0 ? childHalf : -childHalf,
                            (octant & 4) != 0 ? childHalf : -childHalf);
        const int child = static_cast<int>(nodes.size());
        // This may move the whole array, so nodes are addressed by number throughout and no
        // reference is held across it.
        nodes.emplace_back();
        nodes[node].children[octant] = child;
        Split(child, starts[octant], starts[octant] + counts[octant], centre + step, childHalf, depth + 1);
        // Only valid after the recursive Split, which fills in the child's bounds.
        Grow(bounds, nodes[child].bounds);
    }
    nodes[node].bounds = bounds;
}

void BroadPhase::Query(const Aabb& box, std::size_t from, std::vector<std::size_t>& found) const
{
    const std::size_t start = found.size();
    if (nodes.empty())
    {
        return;
    }
    // The stack is a shared member that saves allocations, so one query must finish before another
    // starts on the same object.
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
            // A caller that passes its own index plus one sees each pair from one side only.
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
    // Only the part appended by this call is sorted; what found held before keeps its place.
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(start), found.end());
}

std::size_t BroadPhase::Lower(std::uint64_t pair)
{
    return static_cast<std::size_t>(pair >> 32);
}

std::size_t BroadPhase::Higher(std::uint64_t pair)
{
    return static_cast<std::size_t>(pair & 0xffffffffULL);
}

void BroadPhase::Pairs(std::vector<std::uint64_t>& pairs) const
{
    pairs.clear();
    if (!nodes.empty())
    {
        PairsWithin(0, pairs);
    }
    // The walk yields pairs in tree order, which depends on where the items lie; sorting makes the
    // result independent of that.
    std::sort(pairs.begin(), pairs.end());
}

// Within a subtree: among the node's own items, its own items against each
// child's subtree, within each child, and each child against every later one.
void BroadPhase::PairsWithin(int node, std::vector<std::uint64_t>& pairs) const
{
    const Node& here = nodes[node];
    for (std::uint32_t k = 0; k < here.count; ++k)
    {
        const Item& item = items[here.first + k];
        for (std::uint32_t l = k + 1; l < here.count; ++l)
        {
            const Item& other = items[here.first + l];
            if (Meet(item.box, other.box))
            {
                pairs.push_back(PairOf(item.index, other.index));
            }
        }
    }
    for (int c = 0; c < 8; ++c)
    {
        const int child = here.children[c];
        if (child < 0)
        {
            continue;
        }
        ItemsAgainst(node, child, pairs);
        PairsWithin(child, pairs);
        // Starting at c + 1 visits each two siblings once; starting at 0 would report their pairs
        // twice.
        for (int d = c + 1; d < 8; ++d)
        {
            if (here.children[d] >= 0)
            {
                PairsAcross(child, here.children[d], pairs);
            }
        }
    }
}

// Every item below a against every item below b.
void BroadPhase::PairsAcross(int a, int b, std::vector<std::uint64_t>& pairs) const
{
    if (!Meet(nodes[a].bounds, nodes[b].bounds))
    {
        return;
    }
    ItemsAgainst(a, b, pairs);
    // Only side a is descended here, because ItemsAgainst already goes through everything below b.
    // Each pair is thus reached once, at the node that holds the item from a.
    for (const int child : nodes[a].children)
    {
        if (child >= 0)
        {
            PairsAcross(child, b, pairs);
        }
    }
}

void BroadPhase::ItemsAgainst(int owner, int node, std::vector<std::uint64_t>& pairs) const
{
    // ownBounds is tested against the bounds of the whole subtree, so one miss rules out all nodes
    // below as well.
    if (nodes[owner].count == 0 || !Meet(nodes[owner].ownBounds, nodes[node].bounds))
    {
        return;
    }
    ItemPairs(owner, node, pairs);
    for (const int child : nodes[node].children)
    {
        if (child >= 0)
        {
            ItemsAgainst(owner, child, pairs);
        }
    }
}

void BroadPhase::ItemPairs(int a, int b, std::vector<std::uint64_t>& pairs) const
{
    const Node& first = nodes[a];
    const Node& second = nodes[b];
    // An empty second node ends only this comparison; ItemsAgainst still goes on to its children.
    if (second.count == 0 || !Meet(first.ownBounds, second.ownBounds))
    {
        return;
    }
    for (std::uint32_t k = 0; k < first.count; ++k)
    {
        const Item& item = items[first.first + k];
        // One test against the bounds of the second node's own items can save the whole inner
        // loop.
        if (!Meet(item.box, second.ownBounds))
        {
            continue;
        }
        for (std::uint32_t l = 0; l < second.count; ++l)
        {
            const Item& other = items[second.first + l];
            if (Meet(item.box, other.box))
            {
                pairs.push_back(PairOf(item.index, other.index));
            }
        }
    }
}
