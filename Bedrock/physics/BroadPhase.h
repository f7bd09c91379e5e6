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

// The pair search of one detection: a loose octree of boxes, each item kept
// in the deepest cell twice its size that holds its centre, every node with
// the tight bounds of all it holds. A query finds exactly the items whose
// boxes meet the query box, ends included, as a test of every item would;
// where an item lies only decides how fast.
class BroadPhase
{
public:
    void        Clear();
    void        Add(std::size_t index, const Aabb& box);
    void        Build();
    // Appends the indices of at least from whose boxes meet box, ascending.
    void        Query(const Aabb& box, std::size_t from, std::vector<std::size_t>& found) const;

private:
    struct Item
    {
        Aabb        box;
        std::size_t index = 0;
    };
    struct Node
    {
        MathLib::ZVector3 centre;
        float             half = 0.0f;
        int               parent = -1;
        int               children[8] = { -1, -1, -1, -1, -1, -1, -1, -1 };
        std::uint32_t     first = 0;
        std::uint32_t     count = 0;
        Aabb              bounds;
    };

    int         PlaceItem(const Item& item);
    int         Child(int node, int octant);
    void        SortItemsByNode(const std::vector<int>& nodeOfItem);
    void        GatherBounds();

    std::vector<Item>        added;
    std::vector<Item>        items;
    std::vector<Node>        nodes;
    mutable std::vector<int> stack;
};
