#pragma once

#include "math/Vector3.h"
#include "physics/Shapes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Collider;

// One box of the collider octree. A collider that overlaps several children
// stays here and is listed in each of them too.
class OctreeNode
{
public:
    OctreeNode*            children[8] = {};
    std::vector<Collider*> colliders;
    OctreeNode*            parent = nullptr;
    OBB                    box;
    // Position among the parent's children.
    int32_t                index = -1;
    bool                   leaf = true;
};

// The colliders of a list sorted into boxes: a root around every sphere and
// box collider, each side a power of two, split in eight wherever a node
// holds more than capacity colliders. A snapshot of plain pointers; nothing
// detects with it. A node at the depth limit is not split, nor any once the
// tree holds nodesPerCollider nodes for each collider of the list: colliders
// lying across split planes would otherwise be handed down without end.
// A collider that is not finite or reaches beyond cFarthest stays in the
// root's list.
class ColliderOctree
{
public:
    static constexpr int    cDepthLimit = 8;
    static constexpr size_t cNodesPerCollider = 64;
    static constexpr float  cFarthest = 1e9f;

    explicit               ColliderOctree(uint32_t nodeCapacity);
                           ~ColliderOctree();
                           ColliderOctree(const ColliderOctree&) = delete;
    ColliderOctree&        operator=(const ColliderOctree&) = delete;

    // Replaces the tree; a list without a usable sphere or box collider
    // leaves none. The root box joins the debug shapes.
    void                   Build(const std::vector<Collider*>& colliders);
    // Power-of-two sides centred on the integer-rounded bounds of the usable
    // sphere and box colliders.
    OBB                    RootBox(const std::vector<Collider*>& colliders) const;
    void                   Split(OctreeNode* node);
    void                   DeleteNode(OctreeNode* node);
    // No boxes and no tree left.
    void                   Clear();

    uint32_t               capacity = 0;
    OctreeNode*            root = nullptr;
    MathLib::ZVector3      rootMin;
    MathLib::ZVector3      rootMax;
    // Every child's box, in creation order.
    std::vector<OBB>       nodeBoxes;

private:
    bool                   MaySplit(const OctreeNode* node) const;

    size_t                 nodeLimit = 0;
};
