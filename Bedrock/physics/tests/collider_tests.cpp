/*
 * Checks how colliders get their world shapes from their owner's Transform, when they enter and
 * leave the lists that physics holds, and what the sized constructors set. The first two tests
 * build objects through the fixture and the factory, write pose and settings, call Detect to run
 * the refresh, and then read shapes, flags and lists. A setting must be written before Detect,
 * because the shape is derived there. The last test works on local colliders without a refresh, so
 * it calls Init, Initialize and ApplyTRS itself where a derived value is needed.
 */
#include "physics/CapsuleCollider.h"
#include "physics/tests/PhysicsFixture.h"

#include "runtime/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Counts instead of searching, so a collider entered twice gives 2 and fails a check for 1.
// Addresses are compared; the collider itself is not read.
int TimesListed(const std::vector<Collider*>& list, const Collider* collider)
{
    return static_cast<int>(std::count(list.begin(), list.end(), collider));
}

} // namespace

class ColliderTest : public PhysicsTest
{
};

// Each row: an object's pose, the collider's settings, and where the refresh
// puts the world shape.
TEST_F(ColliderTest, TheRefreshPlacesEachShapeFromItsOwner)
{
    struct Row
    {
        const char* label;
        bool        sphere;
        ZVector3    position;
        ZVector3    rotation;
        ZVector3    scale;
        ZVector3    offset;
        ZVector3    boxScale;
        // Not read for a box with an offset: that row is checked against the box's own turned
        // axis, so its entry stays zero.
        ZVector3    centre;
        // The box's half extents, or the sphere's radius in x.
        ZVector3    extent;
    };
    // A box's half extents are scale times its own factor, halved: (2, 4, 6) with (1, 0.5, 1)
    // gives (1, 1, 3). A box's offset ignores the owner's scale, while a sphere's is multiplied by
    // it: 1 + 1 * 3 puts the centre at x = 4. On an owner of scale zero the sphere's offset
    // therefore vanishes and the centre stays at the owner's position.
    const std::vector<Row> rows = {
        { "unit box at the origin", false, ZVector3(), ZVector3(), ZVector3(1.0f), ZVector3(), ZVector3(1.0f),
          ZVector3(), ZVector3(0.5f) },
        { "scaled box with its own factor", false, ZVector3(1.0f, 2.0f, 3.0f), ZVector3(), ZVector3(2.0f, 4.0f, 6.0f),
          ZVector3(), ZVector3(1.0f, 0.5f, 1.0f), ZVector3(1.0f, 2.0f, 3.0f), ZVector3(1.0f, 1.0f, 3.0f) },
        { "box offset along its turned axis, unscaled", false, ZVector3(5.0f, 0.0f, 0.0f),
          ZVector3(0.0f, 90.0f, 0.0f), ZVector3(3.0f), ZVector3(1.0f, 0.0f, 0.0f), ZVector3(1.0f), ZVector3(),
          ZVector3(1.5f) },
        { "sphere offset, scaled with its owner", true, ZVector3(1.0f, 1.0f, 1.0f), ZVector3(), ZVector3(3.0f),
          ZVector3(1.0f, 0.0f, 0.0f), ZVector3(1.0f), ZVector3(4.0f, 1.0f, 1.0f), ZVector3(0.75f) },
        { "sphere on a point-sized owner", true, ZVector3(2.0f, 0.0f, 0.0f), ZVector3(), ZVector3(),
          ZVector3(1.0f, 0.0f, 0.0f), ZVector3(1.0f), ZVector3(2.0f, 0.0f, 0.0f), ZVector3(0.75f) },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        GameObject* const object = MakeObject(row.label, row.position, row.scale);
        // MakeObject is given position and scale, so the turn is written here, ahead of the Detect
        // that uses it.
        TransformOf(object)->m_rotationAxis = row.rotation;
        Collider* collider = nullptr;
        if (row.sphere)
        {
            SphereCollider* const sphere = AddSphere(object, 0.75f);
            sphere->offsetC = row.offset;
            collider = sphere;
        }
        else
        {
            BoxCollider* const box = AddBox(object);
            box->offsetC = row.offset;
            box->m_box.e_scale = row.boxScale;
            collider = box;
        }
        Detect();
        const Transform& transform = *TransformOf(object);
        EXPECT_EQ(collider->transform, &transform);
        if (row.sphere)
        {
            const Sphere& sphere = dynamic_cast<SphereCollider*>(collider)->m_sphere;
            ExpectNear(sphere.mCenter, row.centre);
            // Compared exactly, since the radius of 0.75 passes through unchanged whether the
            // owner's scale is 3 or 0.
            EXPECT_EQ(sphere.mRadius, row.extent.x);
            // The Transform's box is the cube around the sphere.
            ExpectNear(transform.m_box.c, sphere.mCenter);
            EXPECT_EQ(transform.m_box.e, ZVector3(sphere.mRadius));
            continue;
        }
        const OBB& box = dynamic_cast<BoxCollider*>(collider)->m_box;
        ExpectNear(box.e, row.extent);
        for (int i = 0; i < 3; ++i)
        {
            // The axes must stay unit vectors under any owner scale; size lives in e, and
            // scaledAxes is the product of the two.
            EXPECT_NEAR(box.u[i].Length(), 1.0f, 1e-6f);
            ExpectNear(box.scaledAxes[i], box.u[i] * box.e[i]);
        }
        if (row.offset == ZVector3())
        {
            ExpectNear(box.c, row.centre);
        }
        else
        {
            // One unit along the turned x axis, which now lies along z.
            ExpectNear(box.c - row.position, box.u[0]);
            // The absolute value accepts either sense of the quarter turn about y.
            EXPECT_NEAR(std::fabs(box.u[0].z), 1.0f, 1e-6f);
        }
        ExpectNear(transform.m_box.c, box.c);
        EXPECT_EQ(transform.m_box.e, box.e);
    }
}

TEST_F(ColliderTest, ListsHoldEachJoinedColliderOnceAndOnlyWhileItsObjectLives)
{
    GameObject* const ship = MakeObject("Ship", ZVector3());
    BoxCollider* const box = AddBox(ship);
    // Asking to join again, directly and through Init, must still leave a single entry.
    box->AddToPhysics();
    box->Init();
    EXPECT_EQ(TimesListed(physics.colliderList, box), 1);

    GameObject* const pickup = MakeObject("Pickup", ZVector3(10.0f, 0.0f, 0.0f));
    SphereCollider* const sphere = dynamic_cast<SphereCollider*>(factory.AddComponent(pickup, "SphereCollider", false));
    // The flag decides which list the collider joins, so it is set before Init does the joining.
    sphere->OnlyPlayer = true;
    sphere->Init();
    EXPECT_EQ(TimesListed(physics.playerOnlyList, sphere), 1);
    EXPECT_EQ(TimesListed(physics.colliderList, sphere), 0);
    EXPECT_EQ(sphere->colliderType, 1);

    // A capsule joins only when asked, and then never collides.
    GameObject* const pod = MakeObject("Pod", ZVector3());
    Collider* const capsule = dynamic_cast<Collider*>(factory.AddComponent(pod, "CapsuleCollider", false));
    capsule->Init();
    EXPECT_EQ(TimesListed(physics.colliderList, capsule), 0);
    capsule->AddToPhysics();
    EXPECT_EQ(TimesListed(physics.colliderList, capsule), 1);
    // Pod and Ship share the origin, so the empty result shows that a listed capsule is not
    // paired, not that nothing was near it.
    Detect();
    EXPECT_TRUE(physics.GetCollisions().empty());
    EXPECT_FALSE(capsule->colliding);

    // A clone carries its source's flag until the next refresh clears it.
    box->colliding = true;
    Collider* const copy = dynamic_cast<Collider*>(box->Clone());
    EXPECT_TRUE(copy->colliding);
    // The refresh places a shape from its owner's Transform, so the clone is given an owner before
    // it joins the list.
    copy->owner = ship;
    copy->AddToPhysics();
    Detect();
    EXPECT_FALSE(copy->colliding);
    // The test owns the clone. Deleting it is enough to take it off the list, with no
    // RemoveFromPhysics call first.
    delete copy;
    EXPECT_EQ(TimesListed(physics.colliderList, copy), 0);

    pickup->Destroy();
    factory.FlushPendingChanges();
    EXPECT_TRUE(physics.playerOnlyList.empty());

    // An object that lost its Transform drops out at the next refresh, its
    // shape as it was.
    const OBB before = box->m_box;
    factory.RemoveComponent(ship, "Transform", false);
    Detect();
    EXPECT_EQ(TimesListed(physics.colliderList, box), 0);
    EXPECT_EQ(box->m_box.c, before.c);
}

TEST_F(ColliderTest, SizedCollidersKeepTheirShapeAndHaveNoKindOrVariables)
{
    // With the first argument at the origin, centre and half extents both come out as half of the
    // second: (2, 4, 6) gives (1, 2, 3).
    const BoxCollider box(ZVector3(0.0f, 0.0f, 0.0f), ZVector3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(box.colliderType, -1);
    EXPECT_TRUE(box.varMap.empty());
    EXPECT_EQ(box.m_box.c, ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.m_box.e, ZVector3(1.0f, 2.0f, 3.0f));

    SphereCollider sphere(ZVector3(1.0f, 2.0f, 3.0f), 4.0f);
    EXPECT_EQ(sphere.colliderType, -1);
    EXPECT_TRUE(sphere.varMap.empty());
    // The sized constructor writes the 4 to m_sphere alone and leaves the radius setting at 1.
    EXPECT_EQ(sphere.radius, 1.0f);
    EXPECT_EQ(sphere.m_sphere.mRadius, 4.0f);
    sphere.Init();
    EXPECT_EQ(sphere.colliderType, 1);
    // This sphere is a local without an owner, so it is taken back out after Init.
    sphere.RemoveFromPhysics();

    GameObject* const pod = MakeObject("Pod", ZVector3(1.0f, 2.0f, 3.0f), ZVector3(1.0f, 5.0f, 2.0f));
    // No Detect runs in this test, so the Transform is brought up to date by hand before a capsule
    // is fitted to it.
    TransformOf(pod)->ApplyTRS();
    CapsuleCollider presized(ZVector3(), ZVector3(0.0f, 3.0f, 0.0f), 0.25f);
    presized.owner = pod;
    // On a presized capsule this keeps the given ends and radius, although the owner's scale of
    // (1, 5, 2) would give quite different ones.
    presized.Initialize();
    EXPECT_TRUE(presized.presized);
    EXPECT_EQ(presized.c.end, ZVector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(presized.c.r, 0.25f);
    EXPECT_TRUE(presized.varMap.empty());

    // Fitted along the longest scaled axis (y: 5 x 5), the root of the
    // squares of the other two as radius, reaching the scale less the radius
    // along the row each way.
    CapsuleCollider fitted;
    fitted.owner = pod;
    fitted.Initialize();
    EXPECT_EQ(fitted.axis, 1);
    // An axis counts as its scale times itself, so x gives 1 and z gives 4, hence 1 + 16 under the
    // root.
    EXPECT_FLOAT_EQ(fitted.c.r, std::sqrt(1.0f + 16.0f));
    // The root is about 4.123, so half is 5 * 0.877 = 4.384 and the ends lie at y = -2.384 and y =
    // 6.384.
    const float half = 5.0f * (5.0f - std::sqrt(17.0f));
    ExpectNear(fitted.c.start, ZVector3(1.0f, 2.0f - half, 3.0f));
    ExpectNear(fitted.c.end, ZVector3(1.0f, 2.0f + half, 3.0f));
}
