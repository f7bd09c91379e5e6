#pragma once

#include "physics/Shapes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// How a collider takes part in one detection's broad phase: left out (it is
// tested with nothing), in the tree with its reach box, or paired with every
// collider because no box bounds what it can touch.
enum class ReachState
{
    Excluded,
    Boxed,
    Wild,
};

// The pair search of one detection: a loose octree of boxes. A cell of more
// than a few items splits in eight by their centres; an item too large for
// the child cell around its centre (twice that cell) stays with the parent.
// Every node keeps the tight bounds of all below it, so a query finds exactly
// the items whose boxes meet the query box, ends included, as a test of
// every item would: where an item lies only decides how fast.
class BroadPhase
{
public:
    void        Clear();
    void        Add(std::size_t index, const Aabb& box);
    void        Build();
    // Appends the indices of at least from whose boxes meet box, ascending.
    void        Query(const Aabb& box, std::size_t from, std::vector<std::size_t>& found) const;
    // Every pair of items whose boxes meet, once each as (lower index,
    // higher index), ascending: one walk of the tree against itself.
    void        Pairs(std::vector<std::uint64_t>& pairs) const;
    static std::size_t Lower(std::uint64_t pair);
    static std::size_t Higher(std::uint64_t pair);

private:
    struct Item
    {
        Aabb          box;
        std::uint32_t index = 0;
    };
    struct Node
    {
        // Of everything below the node, and of its own items.
        Aabb          bounds;
        Aabb          ownBounds;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        int           children[8] = { -1, -1, -1, -1, -1, -1, -1, -1 };
    };

    void        Split(int node, std::uint32_t begin, std::uint32_t end, const MathLib::ZVector3& centre,
                      float half, int depth);
    void        PairsWithin(int node, std::vector<std::uint64_t>& pairs) const;
    void        PairsAcross(int a, int b, std::vector<std::uint64_t>& pairs) const;
    // The own items of one node against everything below another.
    void        ItemsAgainst(int owner, int node, std::vector<std::uint64_t>& pairs) const;
    void        ItemPairs(int a, int b, std::vector<std::uint64_t>& pairs) const;

    std::vector<Item>        added;
    std::vector<Item>        items;
    std::vector<Item>        sorting;
    std::vector<Node>        nodes;
    mutable std::vector<int> stack;
};
