/*
 * Runs detection on small arranged scenes and compares the records, written as
 * "First-Second:type", with what the placement calls for. Types seen here are 10 for boxes and
 * meshes among themselves, 11 for a sphere with either, and 12 for two spheres. Many scenes run
 * once through the plain loop and once through the broad phase, which must agree. Objects join the
 * lists in the order they are made, and that order shows in the records. A scene that repeats
 * destroys its objects and flushes the factory, or leftovers would pair with the next round. The
 * later tests cover the player-only list and the calls to listeners.
 */
#include "physics/CapsuleCollider.h"
#include "physics/tests/PhysicsFixture.h"

#include "runtime/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

using Names = std::vector<std::string>;

// One collider of a pair: its kind (box, sphere, mesh, capsule), place and
// size (a box's edge, a sphere's radius, a mesh's box edge).
struct Side
{
    // Not explicit, so that table rows can write a side in braces. Everything but the kind has a
    // default: { 's' } is a resting sphere of radius 1 at the origin, with a Rigidbody, enabled
    // and not a trigger.
    Side(char sideKind, const ZVector3& sidePosition = ZVector3(), float sideSize = 1.0f,
         const ZVector3& sideVelocity = ZVector3(), bool withBody = true, bool asTrigger = false, bool on = true)
        : kind(sideKind), position(sidePosition), size(sideSize), velocity(sideVelocity), body(withBody),
          trigger(asTrigger), enabled(on)
    {
    }

    // 'b', 'm' and 'c' stand for box, mesh and capsule; Place takes any other letter for a sphere.
    char     kind;
    ZVector3 position;
    float    size;
    // Applied only when body is true, since it is stored on the Rigidbody.
    ZVector3 velocity;
    bool     body;
    bool     trigger;
    bool     enabled;
};

const char* PathName(bool broadPhase)
{
    return broadPhase ? "broad phase" : "plain loop";
}

} // namespace

class DetectionTest : public PhysicsTest
{
protected:
    // Builds the object and its collider, which joins the end of its list, so the order of calls
    // is the order in which a pair is met. The trigger and enabled flags are set after joining and
    // must be in place before Detect.
    Collider* Place(const std::string& objectName, const Side& side)
    {
        // A box gets its edge from the object's scale. The other kinds keep a scale of 1, because
        // sphere and mesh are handed their size directly and a scale would come on top of it.
        const bool box = side.kind == 'b';
        GameObject* const object =
            MakeObject(objectName, side.position, box ? ZVector3(side.size) : ZVector3(1.0f), side.body);
        if (side.body)
        {
            BodyOf(object)->velocity = side.velocity;
        }
        Collider* collider = nullptr;
        switch (side.kind)
        {
        case 'b':
            collider = AddBox(object);
            break;
        case 'm':
            // The sphere encloses the cube: half the diagonal of an edge of 1 is the root of 0.75,
            // about 0.866.
            collider = AddMesh(object, OBB(side.position, ZVector3(0.5f * side.size)),
                               Sphere{ side.position, 0.8660254f * side.size });
            break;
        case 'c':
            collider = dynamic_cast<Collider*>(factory.AddComponent(object, "CapsuleCollider", false));
            // Init does not list a capsule, so it has to be asked to join.
            collider->AddToPhysics();
            break;
        default:
            collider = AddSphere(object, side.size);
            break;
        }
        collider->isTrigger = side.trigger;
        collider->enabled = side.enabled;
        return collider;
    }

    // Four spheres of radius 1 in a row, each touching the next:
    // A-B, B-C and C-D touch, nothing else does.
    std::vector<GameObject*> Row()
    {
        std::vector<GameObject*> row;
        for (const char* const objectName : { "A", "B", "C", "D" })
        {
            // The row's current size gives the next place: x = 0, 1.5, 3 and 4.5. Neighbours are
            // 1.5 apart, under the 2 at which unit spheres part, while A and C are already 3
            // apart.
            row.push_back(MakeObject(objectName, ZVector3(1.5f * static_cast<float>(row.size()), 0.0f, 0.0f)));
            AddSphere(row.back(), 1.0f);
        }
        return row;
    }
};

// Each row: two colliders in list order, and what one detection records.
TEST_F(DetectionTest, ThePairTableDecidesTestOrderAndType)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Two unit spheres 10 apart have a gap of 8. They must meet within one step at this speed but
    // not at half of it, so the rows hold for a step between 8 / 600 and 8 / 300, about 0.013 to
    // 0.027.
    const float closing = 600.0f;
    struct Case
    {
        const char* label;
        Side        first;
        Side        second;
        bool        oneFamily;
        // An empty list also means that neither collider may end up flagged as colliding.
        Names       records;
    };
    // Distances sit close to contact. A unit sphere reaches the face of a unit box at 1 + 0.5 =
    // 1.5, which counts as touching, and 1.51 does not. Kinds also depend on order: a mesh is
    // tested when it comes first but not when it follows a sphere or a box, whereas sphere and box
    // are tested either way and the box is always named first.
    const std::vector<Case> cases = {
        { "spheres overlapping", { 's' }, { 's', ZVector3(1.5f, 0.0f, 0.0f) }, false, { "First-Second:12" } },
        { "spheres meeting within the step", { 's', ZVector3(), 1.0f, ZVector3(closing, 0.0f, 0.0f) },
          { 's', ZVector3(10.0f, 0.0f, 0.0f) }, false, { "First-Second:12" } },
        { "spheres closing too slowly", { 's', ZVector3(), 1.0f, ZVector3(closing / 2.0f, 0.0f, 0.0f) },
          { 's', ZVector3(10.0f, 0.0f, 0.0f) }, false, {} },
        { "sphere then box: the box first", { 's' }, { 'b', ZVector3(1.2f, 0.0f, 0.0f) }, false,
          { "Second-First:11" } },
        { "box then sphere", { 'b' }, { 's', ZVector3(1.2f, 0.0f, 0.0f) }, false, { "First-Second:11" } },
        { "sphere meeting a box's face", { 's' }, { 'b', ZVector3(1.5f, 0.0f, 0.0f) }, false, { "Second-First:11" } },
        { "sphere just off a box's face", { 's' }, { 'b', ZVector3(1.51f, 0.0f, 0.0f) }, false, {} },
        { "sphere then mesh: never tested", { 's' }, { 'm', ZVector3(1.2f, 0.0f, 0.0f) }, false, {} },
        { "mesh then sphere", { 'm' }, { 's', ZVector3(1.2f, 0.0f, 0.0f) }, false, { "First-Second:11" } },
        { "box then mesh: never tested", { 'b' }, { 'm', ZVector3(0.5f, 0.0f, 0.0f) }, false, {} },
        { "mesh then box", { 'm' }, { 'b', ZVector3(0.5f, 0.0f, 0.0f) }, false, { "First-Second:10" } },
        { "meshes", { 'm' }, { 'm', ZVector3(0.9f, 0.0f, 0.0f) }, false, { "First-Second:10" } },
        { "boxes", { 'b' }, { 'b', ZVector3(0.9f, 0.5f, 0.0f) }, false, { "First-Second:10" } },
        { "boxes apart", { 'b' }, { 'b', ZVector3(1.1f, 0.0f, 0.0f) }, false, {} },
        { "capsule and box", { 'c' }, { 'b' }, false, {} },
        { "one family", { 's' }, { 's', ZVector3(1.5f, 0.0f, 0.0f) }, true, {} },
        { "no Rigidbody on the second", { 's' }, { 's', ZVector3(1.5f, 0.0f, 0.0f), 1.0f, ZVector3(), false }, false,
          {} },
        { "no Rigidbody, a trigger", { 's' }, { 's', ZVector3(1.5f, 0.0f, 0.0f), 1.0f, ZVector3(), false, true },
          false, {} },
        { "a trigger", { 's' }, { 's', ZVector3(1.5f, 0.0f, 0.0f), 1.0f, ZVector3(), true, true }, false,
          { "First-Second:12" } },
        { "the first disabled", { 's', ZVector3(), 1.0f, ZVector3(), true, false, false },
          { 's', ZVector3(1.5f, 0.0f, 0.0f) }, false, {} },
        // Every comparison with such a box is false, so no axis would part
        // it from anything.
        { "a box of no number, far from a box", { 'b', ZVector3(), nan }, { 'b', ZVector3(50.0f, 0.0f, 0.0f) },
          false, {} },
        { "a mesh of no number, far from a box", { 'm', ZVector3(), nan }, { 'b', ZVector3(50.0f, 0.0f, 0.0f) },
          false, {} },
        { "a sphere of no number", { 's', ZVector3(), nan }, { 's', ZVector3(0.5f, 0.0f, 0.0f) }, false, {} },
    };
    for (const bool broadPhase : { false, true })
    {
        physics.useBroadPhase = broadPhase;
        for (const Case& row : cases)
        {
            SCOPED_TRACE(std::string(row.label) + ", " + PathName(broadPhase));
            Collider* const first = Place("First", row.first);
            // Placed after First, and therefore later in the list; the order-dependent rows rely
            // on this.
            Collider* const second = Place("Second", row.second);
            if (row.oneFamily)
            {
                // The rows without this flag need two different families, as colliders of one
                // family are not recorded together.
                second->owner->familyID = first->owner->familyID;
            }
            Detect();
            EXPECT_EQ(RecordNames(), row.records);
            // The flags have to agree with the records in both directions, including being false
            // when nothing was recorded.
            EXPECT_EQ(first->colliding, !row.records.empty());
            EXPECT_EQ(second->colliding, !row.records.empty());
            first->owner->Destroy();
            second->owner->Destroy();
            // Without the flush before the next row, colliders from this one could still be listed
            // and add records of their own.
            factory.FlushPendingChanges();
        }
    }
}

TEST_F(DetectionTest, RecordsCarryBodiesTransformsAndTheTimeOfImpact)
{
    Collider* const ball = Place("Ball", { 's', ZVector3(), 1.0f, ZVector3(600.0f, 0.0f, 0.0f) });
    // Stands farther along the ball's path. The ball would have to travel 18.5 to touch it, so its
    // flag must stay false.
    Collider* const crate = Place("Crate", { 'b', ZVector3(20.0f, 0.0f, 0.0f) });
    Collider* const mine = Place("Mine", { 's', ZVector3(10.0f, 0.0f, 0.0f) });
    Detect();
    ASSERT_EQ(RecordNames(), Names({ "Ball-Mine:12" }));
    const Collision& record = physics.GetCollisions().front();
    // The value is a distance along the path: 10 between the centres less the two radii of 1. At a
    // speed of 600 the time itself would be about 0.013.
    EXPECT_FLOAT_EQ(record.timeOfImpact, 8.0f);
    EXPECT_EQ(record.bodyA, BodyOf(ball->owner));
    EXPECT_EQ(record.bodyB, BodyOf(mine->owner));
    EXPECT_EQ(record.transformB, TransformOf(mine->owner));
    EXPECT_TRUE(record.contacts.empty());
    EXPECT_FALSE(crate->colliding);

    // Resting spheres already overlapping touch at once.
    BodyOf(ball->owner)->velocity = ZVector3();
    // One unit from Mine, well inside the 2 at which the spheres part, and now without velocity.
    TransformOf(ball->owner)->m_position = ZVector3(9.0f, 0.0f, 0.0f);
    // Detection rebuilds the records, so the reference taken above is not read after this call.
    Detect();
    ASSERT_EQ(physics.GetCollisions().size(), 1u);
    EXPECT_EQ(physics.GetCollisions().front().timeOfImpact, 0.0f);
}

// Long thin boxes touching end to end: their centres lie farther apart than
// any part of either box but the far ends.
TEST_F(DetectionTest, LongBoxesEndToEndAreRecorded)
{
    for (const bool broadPhase : { false, true })
    {
        SCOPED_TRACE(PathName(broadPhase));
        physics.useBroadPhase = broadPhase;
        GameObject* const left = MakeObject("Left", ZVector3(), ZVector3(10.0f, 0.1f, 0.1f));
        // The half lengths 5 + 5 equal the distance of 10, so the end faces just meet at x = 5. A
        // broad phase that bounded a box by less than its full half length would drop this pair.
        GameObject* const right = MakeObject("Right", ZVector3(10.0f, 0.0f, 0.0f), ZVector3(10.0f, 0.1f, 0.1f));
        AddBox(left);
        AddBox(right);
        Detect();
        EXPECT_EQ(RecordNames(), Names({ "Left-Right:10" }));
        left->Destroy();
        right->Destroy();
        factory.FlushPendingChanges();
    }
}

namespace
{

// A turn of random axes, from random angles in degrees.
void RandomAxes(std::mt19937& random, ZVector3 (&axes)[3])
{
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    const MathLib::ZMatrix4 turn = Transform::AngleRotation(ZVector3(angle(random), angle(random), angle(random)));
    for (unsigned i = 0; i < 3; ++i)
    {
        // Normalised because a box keeps its axes at unit length and its size in e; a longer axis
        // would enlarge the box.
        axes[i] = turn.Basis3(i).Normalized();
    }
}

// Draws points in a cube and keeps those inside the unit ball, so that directions towards the
// cube's corners are not favoured. Points closer than 0.1 to the centre are drawn again too, which
// keeps the division by the length well conditioned.
ZVector3 RandomDirection(std::mt19937& random)
{
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    ZVector3 direction;
    do
    {
        direction = ZVector3(component(random), component(random), component(random));
    } while (direction.LengthSq() < 0.01f || direction.LengthSq() > 1.0f);
    return direction.Normalized();
}

// Points into the collider, so the result is valid only while that collider lives. A sphere or a
// capsule gives null, and ShapesTouch uses the result unchecked: a pair passed to it may hold only
// spheres, boxes and meshes.
const OBB* BoxOf(Collider* collider)
{
    if (BoxCollider* const box = dynamic_cast<BoxCollider*>(collider))
    {
        return &box->m_box;
    }
    MeshCollider* const mesh = dynamic_cast<MeshCollider*>(collider);
    return mesh != nullptr ? &mesh->bc : nullptr;
}

// The exact test of the pair's kinds, on the shapes as detection left them.
bool ShapesTouch(Collider* first, Collider* second)
{
    SphereCollider* const sphereA = dynamic_cast<SphereCollider*>(first);
    SphereCollider* const sphereB = dynamic_cast<SphereCollider*>(second);
    ZVector3 closest;
    float distance = 0.0f;
    if (sphereA != nullptr && sphereB != nullptr)
    {
        // With both velocities zero the moving test comes down to whether the spheres overlap
        // where they are.
        return MovingSphereSphere(sphereA->m_sphere, sphereB->m_sphere, ZVector3(), ZVector3(), distance);
    }
    if (sphereA != nullptr || sphereB != nullptr)
    {
        // Takes the sphere from whichever side has it, so unlike detection this answer does not
        // depend on the order of the pair.
        const Sphere& sphere = sphereA != nullptr ? sphereA->m_sphere : sphereB->m_sphere;
        return SphereObb(sphere, *BoxOf(sphereA != nullptr ? second : first), closest);
    }
    return ObbObb(*BoxOf(first), *BoxOf(second));
}

} // namespace

// Seeded placements of every tested pair of kinds, turned at random and
// near contact: each pair the exact shape test finds touching is recorded,
// by the plain loop and the broad phase alike, and no other. A mesh's
// sphere reaches only the face centres of its box, as the collider makes
// it; 'p' is the player's box with the second in the player-only list.
TEST_F(DetectionTest, EveryTouchingPairOfSeededPlacementsIsRecorded)
{
    const int cPlacements = 150;
    // A mesh is never placed second to a sphere or a box, because detection does not test those
    // orders and a touching pair would go unrecorded.
    const char* const kindPairs[] = { "ss", "sb", "bs", "bb", "ms", "mm", "mb", "ps", "pb" };
    // The fixed seed repeats the same placements from run to run. The generator is not restarted
    // between the loops, so the plain loop and the broad phase see different placements, and an
    // extra draw anywhere shifts all that follow.
    std::mt19937 random(41);
    std::uniform_real_distribution<float> size(0.3f, 3.0f);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);

    // Returns the collider and how far from its centre it reaches.
    auto place = [&](const std::string& objectName, char kind, const ZVector3& position, float& reach)
    {
        if (kind == 's')
        {
            const float radius = size(random);
            reach = radius;
            return static_cast<Collider*>(AddSphere(MakeObject(objectName, position), radius));
        }
        ZVector3 axes[3];
        RandomAxes(random, axes);
        const ZVector3 edges(size(random), size(random), size(random));
        // A corner is the farthest point of a box, so the reach is half its diagonal, whichever
        // way it is turned.
        reach = (edges * 0.5f).Length();
        if (kind == 'm')
        {
            OBB box(position, edges * 0.5f);
            std::copy(std::begin(axes), std::end(axes), std::begin(box.u));
            const float longest = 0.5f * std::max({ edges.x, edges.y, edges.z });
            return static_cast<Collider*>(AddMesh(MakeObject(objectName, position), box, Sphere{ position, longest }));
        }
        GameObject* const object = MakeObject(objectName, position, edges);
        // A box is turned through its Transform, since the refresh derives its axes from there,
        // while a mesh was handed axes of its own.
        TransformOf(object)->m_rotationAxis = ZVector3(360.0f * share(random), 360.0f * share(random),
                                                       360.0f * share(random));
        if (kind == 'p')
        {
            object->tag = "Player";
        }
        return static_cast<Collider*>(AddBox(object));
    };

    for (const char* const kinds : kindPairs)
    {
        for (const bool broadPhase : { false, true })
        {
            SCOPED_TRACE(std::string(kinds) + ", " + PathName(broadPhase));
            physics.useBroadPhase = broadPhase;
            int touching = 0;
            for (int n = 0; n < cPlacements; ++n)
            {
                float reachA = 0.0f;
                float reachB = 0.0f;
                Collider* const first = place("First", kinds[0], ZVector3(), reachA);
                // Placed at the origin first to learn its reach, then moved
                // to within a little more than both reaches.
                Collider* const second = place("Second", kinds[1], ZVector3(), reachB);
                // The distance runs from 0 to 1.25 times both reaches. Spheres of radius 1 and 2
                // land up to 3.75 apart and touch up to 3, so about four in five do; turned boxes
                // touch less often, because their reach is that of a corner.
                const ZVector3 offset = RandomDirection(random) * ((reachA + reachB) * 1.25f * share(random));
                TransformOf(second->owner)->m_position = offset;
                if (MeshCollider* const mesh = dynamic_cast<MeshCollider*>(second))
                {
                    // AddMesh was given box and sphere in world coordinates at the origin, so both
                    // are moved along with the Transform.
                    mesh->bc.c = offset;
                    mesh->sc.mCenter = offset;
                }
                if (kinds[0] == 'p')
                {
                    // The flag picks the list at the moment of joining. The collider therefore
                    // leaves under the old flag, changes it and joins again.
                    second->RemoveFromPhysics();
                    second->OnlyPlayer = true;
                    second->AddToPhysics();
                }
                Detect();
                // Asked after Detect, because the boxes and spheres get their world places during
                // the refresh.
                const bool touches = ShapesTouch(first, second);
                touching += touches ? 1 : 0;
                // The scene holds two colliders, so a second record could only be the same pair
                // counted twice.
                EXPECT_EQ(physics.GetCollisions().size(), touches ? 1u : 0u)
                    << "placement " << n << " at " << offset.x << ", " << offset.y << ", " << offset.z;
                first->owner->Destroy();
                second->owner->Destroy();
                factory.FlushPendingChanges();
            }
            // Keeps the comparison meaningful: more than 30 of the 150 placements must touch and
            // at least one must not, or one of the two outcomes would go untested.
            EXPECT_GT(touching, cPlacements / 5);
            EXPECT_LT(touching, cPlacements);
        }
    }
}

// A large ball closing in on a unit cube is recorded at its first touch,
// face on and corner on, not once it has sunk in.
TEST_F(DetectionTest, ABallIsRecordedAtItsFirstTouchOfACube)
{
    const float cStride = 0.005f;
    const float radius = 2.0f;
    struct Case
    {
        const char* label;
        ZVector3    direction;
        float       touchAt; // centre distance of the first touch
    };
    // Face on, the surface lies 0.5 from the cube's centre, so contact comes at 2.5. Corner on, it
    // lies half a diagonal away, so contact comes at about 2.866.
    const Case cases[] = {
        { "face on", ZVector3(1.0f, 0.0f, 0.0f), 0.5f + radius },
        { "corner on", ZVector3(1.0f, 1.0f, 1.0f).Normalized(), 0.8660254f + radius },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* const cube = MakeObject("Cube", ZVector3());
        AddBox(cube);
        GameObject* const ball = MakeObject("Ball", c.direction * 4.0f);
        AddSphere(ball, radius);
        float distance = 4.0f;
        // The break skips the decrement, so distance keeps the value of the first recorded step.
        // Should nothing be recorded, the loop ends at or below 0 and the checks after it fail.
        for (; distance > 0.0f; distance -= cStride)
        {
            TransformOf(ball)->m_position = c.direction * distance;
            Detect();
            if (!physics.GetCollisions().empty())
            {
                break;
            }
        }
        EXPECT_EQ(RecordNames(), Names({ "Cube-Ball:11" }));
        EXPECT_LE(distance, c.touchAt + 1e-4f);
        // The first touch must fall within one stride of the computed distance: face on, between
        // 2.495 and 2.5, with 1e-4 either way for accumulated rounding.
        EXPECT_GT(distance, c.touchAt - cStride - 1e-4f);
        cube->Destroy();
        ball->Destroy();
        factory.FlushPendingChanges();
    }
}

TEST_F(DetectionTest, PlayerOnlyCollidersMeetThePlayersBoxAlone)
{
    GameObject* const player = MakeObject("Player", ZVector3());
    player->tag = "Player";
    AddBox(player);
    auto pickup = [this](const std::string& objectName, char kind, const ZVector3& position)
    {
        Collider* const collider = Place(objectName, { kind, position });
        // Place has already listed the collider under the default flag, so it is taken out before
        // the flag changes and then joins the other list.
        collider->RemoveFromPhysics();
        collider->OnlyPlayer = true;
        collider->AddToPhysics();
        return collider;
    };
    pickup("Coin", 's', ZVector3(0.9f, 0.0f, 0.0f));
    pickup("Crate", 'b', ZVector3(0.0f, 0.9f, 0.0f));
    // Reaches into the player's box, yet no record is expected for it: a mesh in the player-only
    // list is not tested against the player.
    pickup("Relic", 'm', ZVector3(0.0f, 0.0f, 0.5f));
    // Touches the coin and a listed rock, but is tested with neither.
    pickup("Gem", 's', ZVector3(3.0f, 0.0f, 0.0f));
    GameObject* const rock = MakeObject("Rock", ZVector3(4.0f, 0.0f, 0.0f));
    // Rock and Gem are 1 apart with radii of 1, so they overlap; it is Gem's place in the
    // player-only list that keeps the pair out of the records.
    AddSphere(rock, 1.0f);
    Detect();
    // The pickup is named before the player, whether it is a sphere or a box.
    EXPECT_EQ(RecordNames(), Names({ "Coin-Player:11", "Crate-Player:10" }));

    // The last "Player" of the list decides: a sphere means no player box.
    GameObject* const decoy = MakeObject("Decoy", ZVector3(50.0f, 0.0f, 0.0f));
    decoy->tag = "Player";
    // Far from everything, so it adds no record itself. Coin and Crate still overlap the first
    // player, and their records must go all the same.
    AddSphere(decoy, 1.0f);
    Detect();
    EXPECT_TRUE(physics.GetCollisions().empty());
    decoy->Destroy();
    factory.FlushPendingChanges();
    GameObject* const second = MakeObject("Other", ZVector3(0.0f, 30.0f, 0.0f));
    second->tag = "Player";
    // Later in the list than the first player, so this box is now the one tested. Coin and Crate
    // overlap only the first and drop out of the expected records.
    AddBox(second);
    pickup("Star", 's', ZVector3(0.0f, 30.5f, 0.0f));
    Detect();
    EXPECT_EQ(RecordNames(), Names({ "Star-Other:11" }));
}

TEST_F(DetectionTest, BehavioursHearOfPairsInOrderWhileCallsAreOn)
{
    std::vector<GameObject*> row = Row();
    // A box between B and C touches both; a box before a sphere is its record's
    // first, yet the object tested first hears first.
    GameObject* const crate = MakeObject("Crate", ZVector3(2.25f, 0.0f, 0.0f));
    // The box spans x = 1.75 to 2.75. B reaches up to 2.5 and C down to 2, so both overlap it,
    // while A ends at 1 and D begins at 3.5.
    AddBox(crate);
    AddListener(row[0], "Wing", "A.Wing");
    AddListener(row[0], "Engine", "A.Engine");
    AddListener(row[1], "Hull", "B.Hull");
    AddListener(crate, "Lid", "Crate.Lid");
    CollisionListener& waiting = AddListener(row[2], "Sensor", "C.Sensor");
    // A listener that has not started is passed over, so C.Sensor is missing from the log although
    // C takes part in three records.
    waiting.started = false;
    AddListener(row[3], "Hull", "D.Hull");
    Detect();
    EXPECT_EQ(RecordNames(), Names({ "A-B:12", "B-C:12", "Crate-B:11", "C-D:12", "Crate-C:11" }));
    // Records are made whether calls are on or not; the listeners stay silent until
    // setUpdateBehaviours turns them on.
    EXPECT_TRUE(log.empty());

    for (const bool broadPhase : { false, true })
    {
        SCOPED_TRACE(PathName(broadPhase));
        physics.useBroadPhase = broadPhase;
        log.clear();
        physics.setUpdateBehaviours(true);
        Detect();
        // Pair by pair: A-B gives A.Engine, A.Wing and B.Hull; B-C gives B.Hull, with C waiting; B
        // with Crate gives B.Hull and then Crate.Lid, although the record names Crate first; C-D
        // gives D.Hull; C with Crate gives Crate.Lid. Engine is heard before Wing although Wing
        // was added first.
        EXPECT_EQ(log, Names({ "A.Engine", "A.Wing", "B.Hull", "B.Hull", "B.Hull", "Crate.Lid", "D.Hull",
                               "Crate.Lid" }));
    }

    // A trigger pair is heard every step it overlaps.
    row[1]->GetComponent<SphereCollider>()->isTrigger = true;
    log.clear();
    Detect();
    Detect();
    // A touches B alone, so a step adds one A.Engine and two steps must give exactly two.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.Engine"), 2);
}

TEST_F(DetectionTest, AColliderListedTwiceIsRecordedAndHeardOnce)
{
    std::vector<GameObject*> row = Row();
    // Written straight into the list, because AddToPhysics would not enter the same collider
    // again. The extra entry follows D, so without a check B would meet A a second time and A
    // would meet itself.
    physics.colliderList.push_back(row[0]->GetComponent<SphereCollider>());
    AddListener(row[0], "Wing", "A");
    physics.setUpdateBehaviours(true);
    Detect();
    EXPECT_EQ(RecordNames(), Names({ "A-B:12", "B-C:12", "C-D:12" }));
    // One entry, as the repeated listing must not call the listener again for the same pair.
    EXPECT_EQ(log, Names({ "A" }));
}
