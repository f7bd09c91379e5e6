/*
 * Sorts colliders into a tree of axis-aligned boxes, each split into eight. Build drops null
 * entries, computes a root box around the usable shapes, puts all listed colliders into the root
 * and lets Split hand them down. The tree owns its nodes but only points to the colliders. The
 * list of child boxes doubles as the node count that limits splitting, so it must be cleared
 * together with the tree.
 */
#include "physics/ColliderOctree.h"

#include "physics/BoxCollider.h"
#include "physics/DebugShape.h"
#include "physics/MeshCollider.h"
#include "physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

using MathLib::ZVector3;

namespace
{

// The shape a collider is sorted by: a sphere collider's sphere, a box
// collider's box, a mesh collider's bounding box; none for other kinds.
class SortShape
{
public:
    const Sphere* sphere = nullptr;
    const OBB*    box = nullptr;
    bool          mesh = false;
};

// The kind number selects the cast and the cast confirms it; on a mismatch the shape stays empty.
// The result points into the collider, so it must not outlive it.
SortShape ShapeOf(const Collider& collider)
{
    SortShape shape;
    if (collider.colliderType == 0)
    {
        if (const BoxCollider* const box = dynamic_cast<const BoxCollider*>(&collider))
        {
            shape.box = &box->m_box;
        }
    }
    else if (collider.colliderType == 1)
    {
        if (const SphereCollider* const sphere = dynamic_cast<const SphereCollider*>(&collider))
        {
            shape.sphere = &sphere->m_sphere;
        }
    }
    else if (collider.colliderType == 2)
    {
        if (const MeshCollider* const mesh = dynamic_cast<const MeshCollider*>(&collider))
        {
            shape.box = &mesh->bc;
            shape.mesh = true;
        }
    }
    return shape;
}

// Doubles: corners of boxes near the limit must not overflow on the way.
class Bounds
{
public:
    void Cover(double x, double y, double z)
    {
        const double point[3] = { x, y, z };
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], point[k]);
            high[k] = std::max(high[k], point[k]);
        }
    }

    bool Within(double far) const
    {
        for (int k = 0; k < 3; ++k)
        {
            if (!(low[k] >= -far && high[k] <= far))
            {
                return false;
            }
        }
        return true;
    }

    // Starting inverted at infinity lets the first covered point set both sides.
    double low[3] = { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity() };
    double high[3] = { -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity() };
};

// Every corner of the box, in doubles; NaN stays NaN and fails Within.
void CoverBox(const OBB& box, Bounds& bounds)
{
    for (int corner = 0; corner < 8; ++corner)
    {
        double point[3];
        for (unsigned k = 0; k < 3; ++k)
        {
            double value = box.c[k];
            for (unsigned axis = 0; axis < 3; ++axis)
            {
                // Each bit of corner picks the side along one box axis: corner 5 takes +e[0],
                // -e[1] and +e[2].
                const double sign = (corner >> axis) & 1 ? 1.0 : -1.0;
                value += sign * static_cast<double>(box.e[axis]) * static_cast<double>(box.u[axis][k]);
            }
            point[k] = value;
        }
        bounds.Cover(point[0], point[1], point[2]);
    }
}

bool Finite(const ZVector3& v)
{
    return v.Valid();
}

// Widens bounds by the collider's shape, when it has one that is finite and
// lies within reach.
bool ShapeBounds(const SortShape& shape, Bounds& bounds)
{
    Bounds own;
    if (shape.sphere != nullptr)
    {
        const Sphere& sphere = *shape.sphere;
        // Must come before Cover, where std::min and std::max keep the old side when the new point
        // is NaN, so a bad centre would go unnoticed.
        if (!Finite(sphere.mCenter) || !std::isfinite(sphere.mRadius))
        {
            return false;
        }
        // Two opposite corners are enough for a sphere: centre (1, 2, 3) with radius 2 covers (-1,
        // 0, 1) to (3, 4, 5).
        for (const double sign : { -1.0, 1.0 })
        {
            const double r = sign * static_cast<double>(sphere.mRadius);
            own.Cover(sphere.mCenter.x + r, sphere.mCenter.y + r, sphere.mCenter.z + r);
        }
    }
    else if (shape.box != nullptr)
    {
        const OBB& box = *shape.box;
        if (!Finite(box.c) || !Finite(box.e) || !Finite(box.u[0]) || !Finite(box.u[1]) || !Finite(box.u[2]))
        {
            return false;
        }
        CoverBox(box, own);
    }
    else
    {
        return false;
    }
    // The shape is measured on its own first, so a rejected one leaves the caller's bounds
    // untouched.
    if (!own.Within(ColliderOctree::cFarthest))
    {
        return false;
    }
    for (int k = 0; k < 3; ++k)
    {
        bounds.low[k] = std::min(bounds.low[k], own.low[k]);
        bounds.high[k] = std::max(bounds.high[k], own.high[k]);
    }
    return true;
}

// The float nearest value that does not lie inside of it: below for a low
// side, above for a high one.
float Outward(double value, bool lowSide)
{
    // The cast may round inwards, which would cut off part of a shape. 16777217 becomes 16777216;
    // that is fine as a low side, but a high side moves on to the next float, 16777218.
    float rounded = static_cast<float>(value);
    if (lowSide && static_cast<double>(rounded) > value)
    {
        rounded = std::nextafter(rounded, -std::numeric_limits<float>::infinity());
    }
    if (!lowSide && static_cast<double>(rounded) < value)
    {
        rounded = std::nextafter(rounded, std::numeric_limits<float>::infinity());
    }
    return rounded;
}

OBB AxisAligned(const ZVector3& low, const ZVector3& high)
{
    return OBB(Aabb{ low, high });
}

void MinMax(const OBB& box, ZVector3& low, ZVector3& high)
{
    box.GetMinMax(low.x, low.y, low.z, high.x, high.y, high.z);
}

int Depth(const OctreeNode* node)
{
    int depth = 0;
    // Counts the steps up to the root, which itself has depth 0.
    for (; node->parent != nullptr; node = node->parent)
    {
        ++depth;
    }
    return depth;
}

} // namespace

ColliderOctree::ColliderOctree(uint32_t nodeCapacity)
    : capacity(nodeCapacity)
{
}

ColliderOctree::~ColliderOctree()
{
    Clear();
}

void ColliderOctree::Clear()
{
    nodeBoxes.clear();
    DeleteNode(root);
    root = nullptr;
}

void ColliderOctree::Build(const std::vector<Collider*>& colliders)
{
    Clear();
    std::vector<Collider*> listed;
    listed.reserve(colliders.size());
    bool usable = false;
    for (Collider* const collider : colliders)
    {
        if (collider == nullptr)
        {
            continue;
        }
        listed.push_back(collider);
        const SortShape shape = ShapeOf(*collider);
        Bounds ignored;
        // Mesh colliders are listed but never make the tree usable, because RootBox leaves them
        // out as well. One usable shape is enough, and the rest are then not measured here.
        usable = usable || (!shape.mesh && ShapeBounds(shape, ignored));
    }
    // The root stays null, so without a usable shape the tree is simply empty. This also protects
    // RootBox, which needs at least one covered shape to give finite corners.
    if (!usable)
    {
        return;
    }
    const OBB rootBox = RootBox(listed);
    ZVector3 low;
    ZVector3 high;
    MinMax(rootBox, low, high);
    const OBB box = AxisAligned(low, high);
    DebugShapeList::GetInstance().AddBox(box).Color(MathLib::ZVector4(ZVector3::Serenity, 255.0f));

    // Set before Split, because MaySplit reads it on the first call.
    nodeLimit = cNodesPerCollider * listed.size();
    root = new OctreeNode();
    root->box = box;
    root->colliders = listed;
    rootMin = low;
    rootMax = high;
    Split(root);
}

OBB ColliderOctree::RootBox(const std::vector<Collider*>& colliders) const
{
    Bounds bounds;
    for (const Collider* const collider : colliders)
    {
        if (collider == nullptr)
        {
            continue;
        }
        const SortShape shape = ShapeOf(*collider);
        if (!shape.mesh)
        {
            // The result can be ignored, since a shape that fails adds nothing to bounds.
            ShapeBounds(shape, bounds);
        }
    }
    if (!bounds.Within(cFarthest))
    {
        return OBB(Aabb{});
    }
    ZVector3 low;
    ZVector3 high;
    for (unsigned k = 0; k < 3; ++k)
    {
        // Each axis is widened to whole numbers and then evenly to a power of two. From -1.5 to
        // 3.2 becomes -2 to 4, size 6, side 8, pad 1, and so -3 to 5. A flat extent such as 2 to 2
        // still gets side 1. Axes are handled separately, so the root need not be a cube.
        double lo = std::floor(bounds.low[k]);
        double hi = std::ceil(bounds.high[k]);
        const double size = hi - lo;
        double side = 1.0;
        // Ends because size is bounded: the shapes all lie within cFarthest.
        while (size > side)
        {
            side *= 2.0;
        }
        const double pad = (side - size) / 2.0;
        lo -= pad;
        hi += pad;
        low[k] = Outward(lo, true);
        high[k] = Outward(hi, false);
    }
    return AxisAligned(low, high);
}

bool ColliderOctree::MaySplit(const OctreeNode* node) const
{
    // nodeBoxes leaves out the root, hence the 1, and a split adds 8. With 16 boxes stored, the
    // limit must be at least 25.
    return Depth(node) < cDepthLimit && nodeBoxes.size() + 1 + 8 <= nodeLimit;
}

void ColliderOctree::Split(OctreeNode* node)
{
    // A node that may not split stays a leaf and keeps all its colliders, even beyond capacity.
    if (root == nullptr || node == nullptr || node->colliders.size() <= capacity || !MaySplit(node))
    {
        return;
    }
    node->leaf = false;
    ZVector3 low;
    ZVector3 high;
    MinMax(node->box, low, high);
    const ZVector3 mid = (low + high) * 0.5f;
    for (int i = 0; i < 8; ++i)
    {
        // Bits 1 and 4 select the upper half in x and z, but bit 2 selects the lower half in y. In
        // a node from 0 to 8, child 0 spans y from 4 to 8 and child 2 spans y from 0 to 4.
        const ZVector3 childLow(i & 1 ? mid.x : low.x, i & 2 ? low.y : mid.y, i & 4 ? mid.z : low.z);
        const ZVector3 childHigh(i & 1 ? high.x : mid.x, i & 2 ? mid.y : high.y, i & 4 ? high.z : mid.z);
        OctreeNode* const child = new OctreeNode();
        child->box = AxisAligned(childLow, childHigh);
        child->index = i;
        child->parent = node;
        node->children[i] = child;
        // Stored at once, so that MaySplit counts these children when deeper nodes ask.
        nodeBoxes.push_back(child->box);
    }

    std::vector<Collider*> kept;
    for (Collider* const collider : node->colliders)
    {
        const SortShape shape = ShapeOf(*collider);
        Bounds ignored;
        if ((shape.sphere != nullptr || shape.box != nullptr) && !ShapeBounds(shape, ignored))
        {
            // Beyond every box: it stays with the root, which alone holds such.
            kept.push_back(collider);
            continue;
        }
        OctreeNode* overlapped[8] = {};
        int count = 0;
        for (OctreeNode* const child : node->children)
        {
            ZVector3 closest;
            // The sphere is tested first; a mesh collider goes through the box test with its
            // bounding box.
            const bool overlaps = shape.sphere != nullptr ? SphereObb(*shape.sphere, child->box, closest)
                                  : shape.box != nullptr  ? ObbObb(*shape.box, child->box)
                                                          : false;
            if (overlaps)
            {
                overlapped[count++] = child;
            }
        }
        if (count == 0)
        {
            std::cout << "Collider fails to fit in this boundary" << std::endl;
            return;
        }
        // A collider across several children stays listed here and is also added to each of them,
        // while one that overlaps a single child moves down entirely. Whoever walks the tree can
        // therefore meet the same collider more than once.
        if (count > 1)
        {
            kept.push_back(collider);
        }
        for (int k = 0; k < count; ++k)
        {
            overlapped[k]->colliders.push_back(collider);
        }
    }
    // Replaced only now, because the loop above was still iterating over the old list.
    node->colliders = kept;
    // Children are split depth first, so earlier ones can use up the node limit and leave later
    // ones as leaves.
    for (OctreeNode* const child : node->children)
    {
        if (!child->colliders.empty())
        {
            Split(child);
        }
    }
}

void ColliderOctree::DeleteNode(OctreeNode* node)
{
    if (node == nullptr)
    {
        return;
    }
    // Children go before their parent, which holds the only links to them. The colliders listed in
    // a node are not freed.
    for (OctreeNode*& child : node->children)
    {
        DeleteNode(child);
        child = nullptr;
    }
    delete node;
}
