/*
 * Builds octrees over hand-made colliders and checks the resulting node graph, the root box, the
 * recorded child boxes, the console message and the debug drawing. Colliders owns the shapes and
 * hands a raw pointer list to Build; Nodes, Depth, Lists and Overlaps then read the finished tree
 * through its parent and child links. The cases run from exact small layouts to random scenes
 * where general rules alone are checked, and end with the octree that the physics object creates
 * and empties. Build adds to the shared DebugShapeList, so tests clear it to keep drawings from
 * leaking into one another.
 */
#include "physics/CapsuleCollider.h"
#include "physics/ColliderOctree.h"
#include "physics/DebugShape.h"
#include "physics/tests/PhysicsFixture.h"
#include "tests/OutputCapture.h"

#include "runtime/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Compared as the whole captured text in the capsule and outsider test, so a second copy of the
// message would fail it too.
const std::string cNoFit = "Collider fails to fit in this boundary\n";

// Colliders without owners, their world shapes set by hand as a refresh
// would leave them.
class Colliders
{
public:
    // The radius is stored unchecked, which lets tests pass negative, NaN and huge values straight
    // to the tree.
    Collider* Ball(const ZVector3& centre, float radius)
    {
        std::unique_ptr<SphereCollider> sphere = std::make_unique<SphereCollider>();
        sphere->m_sphere = Sphere{ centre, radius };
        return Keep(std::move(sphere));
    }

    Collider* Crate(const OBB& box)
    {
        std::unique_ptr<BoxCollider> crate = std::make_unique<BoxCollider>();
        crate->m_box = box;
        return Keep(std::move(crate));
    }

    Collider* Mesh(const OBB& box)
    {
        std::unique_ptr<MeshCollider> mesh = std::make_unique<MeshCollider>();
        mesh->bc = box;
        return Keep(std::move(mesh));
    }

    // No shape is set, because tests use the capsule for its kind alone: Overlaps has no branch
    // for it either.
    Collider* Capsule()
    {
        return Keep(std::make_unique<CapsuleCollider>());
    }

    // Insertion order matters: tests look up the collider for octant i as list[i] and compare
    // whole node lists with this one. The pointers stay valid as long as this object lives.
    std::vector<Collider*> list;

private:
    Collider* Keep(std::unique_ptr<Collider> collider)
    {
        // The raw pointer has to be taken before the move on the next line, which leaves the
        // parameter null.
        list.push_back(collider.get());
        owned.push_back(std::move(collider));
        return list.back();
    }

    // Frees the colliders together with this object. Tests declare the tree after it, so the tree
    // is destroyed first and does not outlive the colliders it points to.
    std::vector<std::unique_ptr<Collider>> owned;
};

// The second argument is half an edge: centre (0, 1, 0) with half 0.5 covers y from 0.5 to 1.5.
OBB Cube(const ZVector3& centre, float half)
{
    return OBB(centre, ZVector3(half));
}

// Takes the lower corner of the world-axis bounds, so for a turned box it is generally not one of
// the box's own corners.
ZVector3 Low(const OBB& box)
{
    ZVector3 low;
    ZVector3 high;
    box.GetMinMax(low.x, low.y, low.z, high.x, high.y, high.z);
    return low;
}

ZVector3 High(const OBB& box)
{
    ZVector3 low;
    ZVector3 high;
    box.GetMinMax(low.x, low.y, low.z, high.x, high.y, high.z);
    return high;
}

// Collects the nodes depth first, each parent before its children and the root first. A null root
// gives an empty vector.
std::vector<OctreeNode*> Nodes(OctreeNode* root)
{
    std::vector<OctreeNode*> nodes;
    // A std::function rather than a plain lambda, since the body has to call itself by name.
    const std::function<void(OctreeNode*)> walk = [&](OctreeNode* node)
    {
        if (node == nullptr)
        {
            return;
        }
        nodes.push_back(node);
        for (OctreeNode* const child : node->children)
        {
            walk(child);
        }
    };
    walk(root);
    return nodes;
}

// Counts the parent links up to the root, so the root has depth 0 and its children depth 1. The
// node must not be null.
int Depth(const OctreeNode* node)
{
    int depth = 0;
    for (; node->parent != nullptr; node = node->parent)
    {
        ++depth;
    }
    return depth;
}

// Compares addresses, not shapes, so coincident colliders still count as different ones.
bool Lists(const OctreeNode* node, const Collider* collider)
{
    return std::find(node->colliders.begin(), node->colliders.end(), collider) != node->colliders.end();
}

// The test a split uses for the collider's kind.
bool Overlaps(const Collider* collider, const OBB& box)
{
    // SphereObb needs somewhere to write this point; the value is not used here.
    ZVector3 closest;
    if (const SphereCollider* const sphere = dynamic_cast<const SphereCollider*>(collider))
    {
        return SphereObb(sphere->m_sphere, box, closest);
    }
    if (const BoxCollider* const crate = dynamic_cast<const BoxCollider*>(collider))
    {
        return ObbObb(crate->m_box, box);
    }
    if (const MeshCollider* const mesh = dynamic_cast<const MeshCollider*>(collider))
    {
        return ObbObb(mesh->bc, box);
    }
    // Other kinds, such as capsules, count as overlapping nothing.
    return false;
}

// Eight balls near the corners of [-4, 4] cubed, one in each octant.
void EightCornerBalls(Colliders& colliders)
{
    // The bits of i follow the octant numbering, with bit 1 choosing the lower y: i = 1 gives (3,
    // 3, -3) and i = 6 gives (-3, -3, 3). The balls reach 3.5, which rounds out to 4, so the root
    // box is exactly -4 to 4. No ball touches a centre plane.
    for (int i = 0; i < 8; ++i)
    {
        colliders.Ball(ZVector3(i & 1 ? 3.0f : -3.0f, i & 2 ? -3.0f : 3.0f, i & 4 ? 3.0f : -3.0f), 0.5f);
    }
}

} // namespace

// Each row: colliders, and the root box they give: integer-rounded bounds
// widened to a power of two on each axis, of spheres and boxes alone.
TEST(ColliderOctree, TheRootBoxRoundsOutToPowersOfTwo)
{
    struct Case
    {
        const char*                             label;
        // Fills a fresh set for each row, so no row sees the colliders of another.
        std::function<void(Colliders&)>         make;
        ZVector3                                low;
        ZVector3                                high;
    };
    // A turn of 45 degrees about z moves the corners out to about 1.414 in x and y, which rounds
    // out to 2, while z still ends at 1.
    OBB turned = Cube(ZVector3(), 1.0f);
    turned.u[0] = ZVector3(0.70710678f, 0.70710678f, 0.0f);
    turned.u[1] = ZVector3(-0.70710678f, 0.70710678f, 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Tracing the first row: x from 0.2 to 2.6 rounds outward to 0 and 3, and the size 3 widens to
    // 4 about the middle 1.5, giving -0.5 to 3.5. In y, -1.2 to 1.2 rounds to -2 and 2, already a
    // size of 4. The point at 3 has size 0 and still gets a side of 1, from 2.5 to 3.5.
    const std::vector<Case> cases = {
        { "x from 0.2 to 2.6", [](Colliders& c) { c.Ball(ZVector3(1.4f, 0.0f, 0.0f), 1.2f); },
          ZVector3(-0.5f, -2.0f, -2.0f), ZVector3(3.5f, 2.0f, 2.0f) },
        { "a size of 5 widens to 8", [](Colliders& c) { c.Ball(ZVector3(2.5f, 0.0f, 0.0f), 2.5f); },
          ZVector3(-1.5f, -4.0f, -4.0f), ZVector3(6.5f, 4.0f, 4.0f) },
        { "a point gives a unit side", [](Colliders& c) { c.Ball(ZVector3(3.0f), 0.0f); }, ZVector3(2.5f),
          ZVector3(3.5f) },
        { "a turned box gives its corners", [&](Colliders& c) { c.Crate(turned); }, ZVector3(-2.0f, -2.0f, -1.0f),
          ZVector3(2.0f, 2.0f, 1.0f) },
        { "a negative radius still spans both sides", [](Colliders& c) { c.Ball(ZVector3(1.4f, 0.0f, 0.0f), -1.2f); },
          ZVector3(-0.5f, -2.0f, -2.0f), ZVector3(3.5f, 2.0f, 2.0f) },
        { "meshes, capsules, the unfinite and the far give nothing",
          [&](Colliders& c)
          {
              // Each of the five colliders before the last would change the box if it counted. The
              // last one is the ball of the first row, so the expected corners are the same.
              c.Mesh(Cube(ZVector3(100.0f), 1.0f));
              c.Capsule();
              c.Ball(ZVector3(nan, 0.0f, 0.0f), 1.0f);
              c.Crate(Cube(ZVector3(2e9f, 0.0f, 0.0f), 1.0f));
              // The centre is at the origin here, so it is the reach of the sphere, not its
              // position, that rules it out.
              c.Ball(ZVector3(0.0f), 2e9f);
              c.Ball(ZVector3(1.4f, 0.0f, 0.0f), 1.2f);
          },
          ZVector3(-0.5f, -2.0f, -2.0f), ZVector3(3.5f, 2.0f, 2.0f) },
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.label);
        Colliders colliders;
        row.make(colliders);
        const ColliderOctree tree(8);
        // Called without a Build, so the box follows from the list alone.
        const OBB box = tree.RootBox(colliders.list);
        EXPECT_EQ(Low(box), row.low);
        EXPECT_EQ(High(box), row.high);
        // The root keeps the world axes even when the collider that shaped it is turned.
        EXPECT_EQ(box.u[0], ZVector3(1.0f, 0.0f, 0.0f));
    }
}

// More than capacity splits a node into its eight octants (x upper on bit 0,
// y lower on bit 1, z upper on bit 2); exactly capacity does not. The root
// box is drawn.
TEST(ColliderOctree, ANodeSplitsIntoOctantsOnlyPastItsCapacity)
{
    DebugShapeList& shapes = DebugShapeList::GetInstance();
    // The list is a singleton, so leftovers of earlier tests would upset the counts below.
    shapes.Clear();
    Colliders colliders;
    EightCornerBalls(colliders);
    ColliderOctree tree(8);
    tree.Build(colliders.list);
    ASSERT_NE(tree.root, nullptr);
    EXPECT_TRUE(tree.root->leaf);
    // nodeBoxes leaves out the root, so an unsplit tree has none.
    EXPECT_TRUE(tree.nodeBoxes.empty());
    EXPECT_EQ(tree.root->colliders, colliders.list);
    EXPECT_EQ(tree.rootMin, ZVector3(-4.0f));
    EXPECT_EQ(tree.rootMax, ZVector3(4.0f));
    ASSERT_EQ(shapes.shapes.size(), 1u);
    // One line for each edge of the box.
    EXPECT_EQ(shapes.shapes[0].lines.size(), 12u);
    EXPECT_EQ(shapes.shapes[0].color, MathLib::ZVector4(ZVector3::Serenity, 255.0f));

    // The ninth collider exceeds the capacity of 8. It sits inside the corner ball of octant 1, so
    // the root box does not change.
    colliders.Ball(ZVector3(3.0f, 3.0f, -3.0f), 0.25f);
    tree.Build(colliders.list);
    // Rebuilding adds one more drawing beside the first: the eight new children are not drawn.
    EXPECT_EQ(shapes.shapes.size(), 2u);
    ASSERT_FALSE(tree.root->leaf);
    // Each ball lies wholly inside one octant, so none has to stay behind in the root.
    EXPECT_TRUE(tree.root->colliders.empty());
    ASSERT_EQ(tree.nodeBoxes.size(), 8u);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const OctreeNode* const child = tree.root->children[i];
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->index, i);
        EXPECT_EQ(child->parent, tree.root);
        EXPECT_TRUE(child->leaf);
        // For i = 1 this is (0, 0, -4), and adding 4 on each axis gives the upper corner (4, 4,
        // 0).
        const ZVector3 low(i & 1 ? 0.0f : -4.0f, i & 2 ? -4.0f : 0.0f, i & 4 ? 0.0f : -4.0f);
        EXPECT_EQ(Low(child->box), low);
        EXPECT_EQ(High(child->box), low + ZVector3(4.0f));
        EXPECT_EQ(Low(tree.nodeBoxes[static_cast<std::size_t>(i)]), low);
        // Child 1 is x upper, y upper, z lower: the corner ball and the new one.
        EXPECT_EQ(child->colliders.size(), i == 1 ? 2u : 1u);
        // The corner balls come before the extra one in the list, so each is first in its child.
        EXPECT_EQ(child->colliders[0], colliders.list[static_cast<std::size_t>(i)]);
    }
    shapes.Clear();
}

// A box across a split plane stays in the node and is also listed in every
// child it overlaps, each child keeping the list order.
TEST(ColliderOctree, AColliderAcrossTheCentreStaysAndJoinsEveryChildItOverlaps)
{
    Colliders colliders;
    EightCornerBalls(colliders);
    // Crosses the planes x = 0 and z = 0 but stays above y = 0, so it overlaps children 0, 1, 4
    // and 5. It is also the ninth collider, the one that forces the split.
    Collider* const across = colliders.Crate(Cube(ZVector3(0.0f, 1.0f, 0.0f), 0.5f));
    ColliderOctree tree(8);
    tree.Build(colliders.list);
    ASSERT_FALSE(tree.root->leaf);
    EXPECT_EQ(tree.root->colliders, std::vector<Collider*>{ across });
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const OctreeNode* const child = tree.root->children[i];
        // The box lies in y above the middle only: children without bit 1.
        const bool upper = (i & 2) == 0;
        EXPECT_EQ(Lists(child, across), upper);
        EXPECT_EQ(child->colliders.front(), colliders.list[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(child->leaf);
    }
    DebugShapeList::GetInstance().Clear();
}

// A collider of a kind without an overlap test, or one that meets no child,
// ends its node's split with the message: the node keeps its whole list, the
// children what they had received, and nothing below is split.
TEST(ColliderOctree, ACapsuleOrAnOutsiderEndsTheSplitWithTheMessage)
{
    for (const bool capsule : { true, false })
    {
        SCOPED_TRACE(capsule ? "capsule" : "mesh outside the root box");
        Colliders colliders;
        // Five balls go in front of the offender and eight behind it, so the children show how far
        // the split got: child 1 has received its five, and none of the later eight has been
        // handed out.
        for (int i = 0; i < 5; ++i)
        {
            colliders.Ball(ZVector3(3.0f, 3.0f, -3.0f), 0.25f);
        }
        // The mesh does not count towards the root box, which stays at -4 to 4, so a mesh around
        // 50 meets no child.
        capsule ? colliders.Capsule() : colliders.Mesh(Cube(ZVector3(50.0f), 1.0f));
        EightCornerBalls(colliders);
        ColliderOctree tree(8);
        CoutCapture output;
        tree.Build(colliders.list);
        EXPECT_EQ(output.Text(), cNoFit);
        // The five balls handed down are in the root's list as well, because it is left whole.
        EXPECT_EQ(tree.root->colliders, colliders.list);
        EXPECT_FALSE(tree.root->leaf);
        // The child boxes are recorded even though the split was cut short.
        ASSERT_EQ(tree.nodeBoxes.size(), 8u);
        for (int i = 0; i < 8; ++i)
        {
            const OctreeNode* const child = tree.root->children[i];
            EXPECT_EQ(child->colliders.size(), i == 1 ? 5u : 0u) << i;
            EXPECT_TRUE(child->leaf) << i;
        }
        DebugShapeList::GetInstance().Clear();
    }
}

// Colliders that are not finite or reach past the limit stay in the root's
// list, quietly; a list with no usable sphere or box builds no tree and
// draws nothing.
TEST(ColliderOctree, UnplaceableCollidersStayInTheRootAndUselessListsBuildNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Colliders colliders;
    EightCornerBalls(colliders);
    // One stray for each way to be unplaceable: a NaN centre, a position too far out, infinite
    // extents and a radius that is too large.
    Collider* const strays[] = { colliders.Ball(ZVector3(0.0f, nan, 0.0f), 1.0f),
                                 colliders.Crate(Cube(ZVector3(2e9f, 0.0f, 0.0f), 1.0f)),
                                 colliders.Mesh(Cube(ZVector3(), inf)), colliders.Ball(ZVector3(), 1e10f) };
    ColliderOctree tree(8);
    {
        CoutCapture output;
        tree.Build(colliders.list);
        EXPECT_EQ(output.Text(), "");
    }
    EXPECT_EQ(tree.rootMin, ZVector3(-4.0f));
    // The strays keep their list order, and the corner balls have all moved down to the children.
    EXPECT_EQ(tree.root->colliders, std::vector<Collider*>(std::begin(strays), std::end(strays)));
    ASSERT_EQ(tree.nodeBoxes.size(), 8u);
    for (const OctreeNode* const child : tree.root->children)
    {
        EXPECT_EQ(child->colliders.size(), 1u);
    }

    DebugShapeList& shapes = DebugShapeList::GetInstance();
    shapes.Clear();
    Colliders useless;
    useless.Mesh(Cube(ZVector3(), 1.0f));
    useless.Capsule();
    useless.Ball(ZVector3(nan), 1.0f);
    for (const std::vector<Collider*>& list : { useless.list, std::vector<Collider*>() })
    {
        // The first pass starts from the tree built above, so the null root also shows that a
        // useless list clears an earlier tree.
        tree.Build(list);
        EXPECT_EQ(tree.root, nullptr);
        EXPECT_TRUE(tree.nodeBoxes.empty());
        EXPECT_TRUE(shapes.shapes.empty());
    }
}

// Colliders piled on one another across split planes go to every child
// again and again: the depth limit and the node budget end it.
TEST(ColliderOctree, CoincidentBoxesAcrossTheCentreStayWithinTheBounds)
{
    Colliders colliders;
    for (int i = 0; i < 20; ++i)
    {
        // The boxes round out to a root of -1 to 1 and straddle its centre, so each child receives
        // all 20. That is again more than 8, so splitting goes on.
        colliders.Crate(Cube(ZVector3(), 0.5f));
    }
    ColliderOctree tree(8);
    tree.Build(colliders.list);
    const std::vector<OctreeNode*> nodes = Nodes(tree.root);
    // The extra one is the root, which has no entry in nodeBoxes.
    EXPECT_EQ(nodes.size(), tree.nodeBoxes.size() + 1);
    EXPECT_LE(nodes.size(), ColliderOctree::cNodesPerCollider * colliders.list.size());
    EXPECT_GT(nodes.size(), 8u);
    int deepest = 0;
    for (const OctreeNode* const node : nodes)
    {
        deepest = std::max(deepest, Depth(node));
        // The first child stands for all eight, on the rule that a node has either none or the
        // full set.
        EXPECT_EQ(node->leaf, node->children[0] == nullptr);
    }
    EXPECT_LE(deepest, ColliderOctree::cDepthLimit);
    // Guards against a tree that keeps within the bounds merely by not splitting a second time.
    EXPECT_GT(deepest, 1);
    DebugShapeList::GetInstance().Clear();
}

// Random scenes of spheres, turned boxes and mesh boxes, at several
// capacities: every collider that overlaps a leaf is listed in it or an
// ancestor, and every collider listed below the root overlaps its node.
TEST(ColliderOctree, RandomScenesListEveryOverlapAtOrAboveEachLeaf)
{
    // The fixed seed makes runs repeatable with one standard library. The distributions may give
    // other numbers in another library, so the checks below are rules that hold for any scene.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f);
    std::uniform_real_distribution<float> size(0.05f, 3.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> kind(0, 9);
    for (const unsigned capacity : { 1u, 2u, 8u })
    {
        for (const int count : { 10, 60, 200 })
        {
            SCOPED_TRACE(std::to_string(capacity) + " a node, " + std::to_string(count) + " colliders");
            Colliders colliders;
            for (int k = 0; k < count; ++k)
            {
                const ZVector3 centre(place(random), place(random), place(random));
                // Of ten equal chances, 0 to 3 make a sphere, 4 to 7 a box and 8 or 9 a mesh.
                const int choice = kind(random);
                if (choice < 4)
                {
                    colliders.Ball(centre, size(random));
                    continue;
                }
                OBB box(centre, ZVector3(size(random), size(random), size(random)));
                const ZVector3 axis = ZVector3(unit(random), unit(random), unit(random)).Normalized();
                const ZVector3 side = axis.Cross(ZVector3(unit(random), unit(random), unit(random))).Normalized();
                // Usable unit vectors have a squared length near 1. If either falls short, or is
                // NaN, the box keeps its world axes instead of taking a broken frame.
                if (axis.LengthSq() > 0.5f && side.LengthSq() > 0.5f)
                {
                    box.u[0] = axis;
                    box.u[1] = side;
                    box.u[2] = axis.Cross(side);
                }
                choice < 8 ? colliders.Crate(box) : colliders.Mesh(box);
            }
            ColliderOctree tree(capacity);
            CoutCapture output;
            tree.Build(colliders.list);
            ASSERT_NE(tree.root, nullptr);
            const std::vector<OctreeNode*> nodes = Nodes(tree.root);
            EXPECT_LE(nodes.size(), ColliderOctree::cNodesPerCollider * colliders.list.size());
            std::size_t placedBelow = 0;
            for (const OctreeNode* const node : nodes)
            {
                EXPECT_LE(Depth(node), ColliderOctree::cDepthLimit);
                // The root is exempt because it may hold colliders that lie outside its box.
                if (node != tree.root)
                {
                    placedBelow += node->colliders.size();
                    for (const Collider* const collider : node->colliders)
                    {
                        ASSERT_TRUE(Overlaps(collider, node->box));
                    }
                }
                if (!node->leaf)
                {
                    continue;
                }
                for (const Collider* const collider : colliders.list)
                {
                    if (!Overlaps(collider, node->box))
                    {
                        continue;
                    }
                    bool listed = false;
                    // Climbs from the leaf to the root, since a collider may have stayed in an
                    // ancestor whose split ended early.
                    for (const OctreeNode* up = node; up != nullptr && !listed; up = up->parent)
                    {
                        listed = Lists(up, collider);
                    }
                    ASSERT_TRUE(listed);
                }
            }
            // Without this, a tree that left everything in the root would pass the checks above.
            EXPECT_GT(placedBelow, 0u);
            // A mesh box reaching past the root box alone may end a split.
            EXPECT_TRUE(output.Text().empty() || output.Text().find(cNoFit) == 0);
            DebugShapeList::GetInstance().Clear();
        }
    }
}

class OctreeOfPhysicsTest : public PhysicsTest
{
};

// Made on first use with room for 8 a node; emptied, it stays attached.
TEST_F(OctreeOfPhysicsTest, BuildTreesMakesTheOctreeAndDelTreeEmptiesIt)
{
    // Starts without an octree, so that DelTree is tried on null and must not create one.
    delete physics.octree;
    physics.octree = nullptr;
    physics.DelTree();
    EXPECT_EQ(physics.octree, nullptr);

    // Centres from 0 to 16 with radius 0.5 cover x from -0.5 to 16.5, rounded out to -1 and 17.
    // The size 18 widens to 32 about the middle 8, which gives the -8 and 24 expected below.
    for (int k = 0; k < 9; ++k)
    {
        AddSphere(MakeObject("Ball" + std::to_string(k), ZVector3(2.0f * static_cast<float>(k), 0.0f, 0.0f)), 0.5f);
    }
    Detect();
    physics.BuildTrees();
    ColliderOctree* const octree = physics.octree;
    ASSERT_NE(octree, nullptr);
    EXPECT_EQ(octree->capacity, 8u);
    ASSERT_NE(octree->root, nullptr);
    // One split is enough: the ball at x = 8 lies on the middle plane and joins both halves, so no
    // child receives more than five.
    EXPECT_EQ(octree->nodeBoxes.size(), 8u);
    EXPECT_EQ(octree->rootMin.x, -8.0f);
    EXPECT_EQ(octree->rootMax.x, 24.0f);

    physics.DelTree();
    EXPECT_EQ(physics.octree, octree);
    EXPECT_EQ(octree->root, nullptr);
    EXPECT_TRUE(octree->nodeBoxes.empty());
    physics.BuildTrees();
    // The same pointer shows that the emptied octree is filled again rather than replaced.
    EXPECT_EQ(physics.octree, octree);
    EXPECT_NE(octree->root, nullptr);
    physics.DelTree();
    DebugShapeList::GetInstance().Clear();
}
