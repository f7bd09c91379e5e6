/*
 * Checks which object a ray cast from a game object returns, and the ray-against-box routine on
 * its own. The fixture places a caster at the origin and offers helpers that build colliders with
 * their world shapes already filled in, since no physics step runs here. Casts come in two forms,
 * with and without a tag list, and the tests pin down where they differ: family members, the
 * distance used and the box that is read. Results are compared as object names, with "nothing" for
 * a miss.
 */
#include "runtime/tests/FactoryFixture.h"

#include "physics/BoxCollider.h"
#include "physics/Shapes.h"
#include "physics/SphereCollider.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Transform.h"

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const ZVector3 cForward(0.0f, 0.0f, 1.0f);

class RaycastTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        factory.RegisterCoreComponents();
        caster = Place("Caster", ZVector3());
    }

    // The position is local to the parent, if one is given. The parent is linked before returning,
    // so a caller that asks for the world matrix afterwards gets the parent's offset too.
    GameObject* Place(const std::string& name, const ZVector3& position, GameObject* parent = nullptr)
    {
        GameObject* const object = factory.CreateGameObject(name, false);
        Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
        transform->m_position = position;
        transform->m_scale = ZVector3(1.0f, 1.0f, 1.0f);
        if (parent != nullptr)
        {
            object->SetParent(parent->id);
        }
        return object;
    }

    // A sphere collider around the object's world position, as the physics
    // refresh leaves it.
    GameObject* PlaceSphere(const std::string& name, const ZVector3& position, float radius,
                            GameObject* parent = nullptr)
    {
        GameObject* const object = Place(name, position, parent);
        SphereCollider* const sphere =
            dynamic_cast<SphereCollider*>(factory.AddComponent(object, "SphereCollider", false));
        // Taken from the world matrix, not from the position argument: a child at z = 1 under a
        // parent at z = 20 gets its centre at z = 21.
        sphere->m_sphere.mCenter = object->GetComponent<Transform>()->ApplyTRS().Basis3W();
        sphere->m_sphere.mRadius = radius;
        return object;
    }

    // A unit box whose Transform box matches the collider's.
    GameObject* PlaceBox(const std::string& name, const ZVector3& position)
    {
        GameObject* const object = Place(name, position);
        BoxCollider* const box = dynamic_cast<BoxCollider*>(factory.AddComponent(object, "BoxCollider", false));
        box->m_box.c = position;
        box->m_box.e = ZVector3(1.0f, 1.0f, 1.0f);
        Transform* const transform = object->GetComponent<Transform>();
        transform->ApplyTRS();
        // Untagged casts read this copy, so it has to match the collider's box for both kinds of
        // cast to agree at the start. It is written after ApplyTRS so that it is the last value
        // stored.
        transform->m_box = box->m_box;
        return object;
    }

    std::string Hit(const ZVector3& origin, const ZVector3& direction, float maxDistance)
    {
        // An empty handle stands for a miss and must be tested before its name is read.
        const GameObjectHolder hit = caster->Raycast(origin, direction, maxDistance);
        return hit == nullptr ? "nothing" : hit->name;
    }

    std::string HitTagged(const ZVector3& origin, const ZVector3& direction, float maxDistance,
                          const std::vector<std::string>& tags)
    {
        const GameObjectHolder hit = caster->Raycast(origin, direction, maxDistance, tags);
        return hit == nullptr ? "nothing" : hit->name;
    }

    GameObject* caster = nullptr;
};

TEST_F(RaycastTest, TheNearerOfTwoSpheresIsHit)
{
    // Far is created first and also sorts first by name, so Near can win by distance alone.
    PlaceSphere("Far", ZVector3(0.0f, 0.0f, 10.0f), 1.0f);
    PlaceSphere("Near", ZVector3(0.0f, 0.0f, 5.0f), 1.0f);
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "Near");
    // The direction is not normalised.
    EXPECT_EQ(Hit(ZVector3(), cForward * 3.0f, 100.0f), "Near");
    // The near side of Near is 4 away.
    EXPECT_EQ(Hit(ZVector3(), cForward, 3.9f), "nothing");
    EXPECT_EQ(Hit(ZVector3(), cForward, 4.1f), "Near");
}

TEST_F(RaycastTest, SpheresBehindTheOriginOrBesideTheRayAreMissed)
{
    // Behind lies on the ray's line but at negative distance, so reversing the direction finds it.
    // Beside has its centre 3 away from the line with a radius of 1, so the ray passes it by 2.
    PlaceSphere("Behind", ZVector3(0.0f, 0.0f, -5.0f), 1.0f);
    PlaceSphere("Beside", ZVector3(3.0f, 0.0f, 8.0f), 1.0f);
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "nothing");
    EXPECT_EQ(Hit(ZVector3(), -cForward, 100.0f), "Behind");
}

// Beta is created first, yet Alpha is returned: the objects are visited in name order, and a later
// one at the same distance does not replace the first.
TEST_F(RaycastTest, EqualDistancesGoToTheFirstInStoreOrder)
{
    PlaceSphere("Beta", ZVector3(0.0f, 0.0f, 5.0f), 1.0f);
    PlaceSphere("Alpha", ZVector3(0.0f, 0.0f, 5.0f), 1.0f);
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "Alpha");
}

TEST_F(RaycastTest, TheCastersFamilyIsSkippedUnlessTagsAreGiven)
{
    // As a child of the caster with its near side at z = 1, it would beat Enemy, whose near side
    // is at z = 5, if the family were not skipped.
    GameObject* const shield = PlaceSphere("Shield", ZVector3(0.0f, 0.0f, 2.0f), 1.0f, caster);
    shield->tag = "Shield";
    PlaceSphere("Enemy", ZVector3(0.0f, 0.0f, 6.0f), 1.0f)->tag = "Enemy";
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "Enemy");
    // Giving tags replaces the family rule: the caster's own child counts when its tag is listed,
    // and is left out when it is not.
    EXPECT_EQ(HitTagged(ZVector3(), cForward, 100.0f, { "Enemy", "Shield" }), "Shield");
    EXPECT_EQ(HitTagged(ZVector3(), cForward, 100.0f, { "Enemy" }), "Enemy");
    EXPECT_EQ(HitTagged(ZVector3(), cForward, 100.0f, { "Rock" }), "nothing");
}

// With tags the distance is taken from the local position: a child placed
// near its parent but far along the ray is judged by where it sits locally.
TEST_F(RaycastTest, TaggedCastsJudgeDistanceByTheLocalPosition)
{
    // Has a Transform but no collider, so it cannot be hit itself and just offsets its child.
    GameObject* const carrier = Place("Carrier", ZVector3(0.0f, 0.0f, 20.0f));
    GameObject* const turret = PlaceSphere("Turret", ZVector3(0.0f, 0.0f, 1.0f), 1.0f, carrier);
    turret->tag = "Target";
    PlaceSphere("Buoy", ZVector3(0.0f, 0.0f, 10.0f), 1.0f)->tag = "Target";
    // World position 21, local 1: untagged it is the farther one.
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "Buoy");
    // Judged by local z, Turret's 1 beats Buoy's 10, although Turret is really the farther of the
    // two.
    EXPECT_EQ(HitTagged(ZVector3(), cForward, 100.0f, { "Target" }), "Turret");
}

TEST_F(RaycastTest, BoxesAreTestedAgainstTheirBox)
{
    // With half extents of 1 the box spans z from 4 to 6 and y from -1 to 1, so the ray at y = 3
    // passes over it.
    GameObject* const crate = PlaceBox("Crate", ZVector3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "Crate");
    EXPECT_EQ(Hit(ZVector3(0.0f, 3.0f, 0.0f), cForward, 100.0f), "nothing");

    // Untagged casts read the Transform's box, tagged ones the collider's.
    crate->tag = "Cargo";
    // Moves the collider's box out of the ray and leaves the Transform's copy in place, so the two
    // kinds of cast now give different answers.
    crate->GetComponent<BoxCollider>()->m_box.c = ZVector3(0.0f, 30.0f, 5.0f);
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "Crate");
    EXPECT_EQ(HitTagged(ZVector3(), cForward, 100.0f, { "Cargo" }), "nothing");
}

// The box lies in the ray's path and the sphere 20 above it. A miss therefore shows that the
// sphere is the shape tested and the box is not tried as a second choice.
TEST_F(RaycastTest, AnObjectWithBothCollidersIsTestedAsASphere)
{
    GameObject* const buoy = PlaceBox("Buoy", ZVector3(0.0f, 0.0f, 5.0f));
    SphereCollider* const sphere =
        dynamic_cast<SphereCollider*>(factory.AddComponent(buoy, "SphereCollider", false));
    sphere->m_sphere.mCenter = ZVector3(0.0f, 20.0f, 5.0f);
    sphere->m_sphere.mRadius = 1.0f;
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "nothing");
}

TEST_F(RaycastTest, ObjectsWithoutTransformColliderOrLiveEntryAreSkipped)
{
    // Ghost has a collider but no Transform, and Rock has a Transform but no collider. Rock sits
    // right in the ray's path, so Mine behind it can be hit only if Rock is passed over.
    GameObject* const ghost = factory.CreateGameObject("Ghost", false);
    factory.AddComponent(ghost, "SphereCollider", false);
    Place("Rock", ZVector3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "nothing");

    PlaceSphere("Mine", ZVector3(0.0f, 0.0f, 8.0f), 1.0f);
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "Mine");
    // Until the table is refreshed, no object has a live entry.
    factory.ClearDeletedPtrs();
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "nothing");
    // Fills the table again from the objects that still exist, after which the same cast finds
    // Mine once more.
    factory.ReassignDeletedPtrs();
    EXPECT_EQ(Hit(ZVector3(), cForward, 100.0f), "Mine");
}

// The box keeps its default half extents, which the expected values put at 1: centred on z = 5,
// its faces are at z = 4 and z = 6.
TEST(RayObb, TheLineThroughTheBoxHitsInFrontAndBehind)
{
    OBB box;
    box.c = ZVector3(0.0f, 0.0f, 5.0f);
    const FrustumShape shape(box);
    // Checked with an assertion because the next line indexes the list.
    ASSERT_EQ(shape.planes.size(), 6u);
    // The normal (1, 0, 0) with w = -1 describes the face x = 1, where x - 1 is zero.
    EXPECT_EQ(shape.planes[0], MathLib::ZVector4(1.0f, 0.0f, 0.0f, -1.0f));

    struct Row
    {
        const char* label;
        ZVector3    origin;
        ZVector3    direction;
        bool        hit;
        float       distance;
    };
    // Distances are signed and measured to where the line enters the box. From z = 10 looking
    // forward that face is at z = 4, giving 4 - 10 = -6, so a hit alone does not mean the box is
    // ahead. An origin lying on the face gives a tiny positive distance instead of zero.
    const std::vector<Row> rows = {
        { "ahead", ZVector3(), cForward, true, 4.0f },
        { "behind", ZVector3(0.0f, 0.0f, 10.0f), cForward, true, -6.0f },
        { "beside", ZVector3(2.5f, 0.0f, 0.0f), cForward, false, 0.0f },
        { "on a face", ZVector3(0.0f, 0.0f, 4.0f), cForward, true, 0.00001f },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        float distance = 0.0f;
        EXPECT_EQ(RayObb(row.origin, row.direction, box, distance), row.hit);
        // The distance has a meaning just for a hit, so the 0 in the "beside" row is not compared.
        if (row.hit)
        {
            EXPECT_FLOAT_EQ(distance, row.distance);
        }
    }
}

} // namespace
