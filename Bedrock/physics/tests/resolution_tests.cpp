/*
 * Checks how pairs of colliding bodies are pushed apart and exchange velocity. Place turns a Body
 * description into a scene object, Detect produces the collision record, Resolve passes it to the
 * resolver for its type, and ExpectSide compares the outcome with values worked out by hand. That
 * chain covers single contacts, including a collider that acts on its root's body. The last two
 * tests run whole physics updates instead, and look at conserved quantities and at coming to rest
 * over many steps.
 */
#include "physics/tests/PhysicsFixture.h"

#include "runtime/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Given to every placed body before detection. It is not zero, so a resolver that clears
// accelerations can be told from one that left the body alone.
const ZVector3 cMarkedAcceleration(0.0f, 1.0f, 0.0f);
// The box-sphere push, whatever the step.
const float t = 0.01667f;

// One side of a pair: a sphere of a radius, a box collider on an object of
// a scale, or a mesh collider whose box has the edges of size; the rest set
// one at a time.
struct Body
{
    // The radius fills all three components of size, and Place reads it back from x.
    static Body Ball(const ZVector3& at = ZVector3(), float radius = 1.0f)
    {
        return Body('s', at, ZVector3(radius));
    }
    // A crate of scale 1 reaches 0.5 from its centre, so a ball of radius 0.5 at x = 0.9 overlaps
    // it by 0.5 + 0.5 - 0.9 = 0.1.
    static Body Crate(const ZVector3& at = ZVector3(), const ZVector3& scale = ZVector3(1.0f))
    {
        return Body('b', at, scale);
    }
    static Body Mesh(const ZVector3& at = ZVector3())
    {
        return Body('m', at, ZVector3(1.0f));
    }

    // Like the setters below, this returns a changed copy, so calls can be chained inside a table
    // row and the original stays as it was.
    Body Turned(const ZVector3& degrees) const { Body b = *this; b.rotation = degrees; return b; }
    Body Moving(const ZVector3& v) const { Body b = *this; b.velocity = v; return b; }
    Body Mass(float m) const { Body b = *this; b.mass = m; return b; }
    Body Inelastic() const { Body b = *this; b.elastic = false; return b; }
    Body Frozen(const ZVector3& flags) const { Body b = *this; b.freeze = flags; return b; }
    Body Cooling(float seconds) const { Body b = *this; b.cooldown = seconds; return b; }

    // One of 's', 'b' or 'm'. The private constructor leaves the three makers above as the way to
    // choose it.
    char     kind;
    ZVector3 position;
    // Its meaning depends on kind: a radius repeated three times, an object scale, or the edge
    // lengths of a mesh box.
    ZVector3 size;
    ZVector3 rotation;
    ZVector3 velocity;
    float    mass = 1.0f;
    bool     elastic = true;
    // A component that is not zero freezes that axis; the default leaves the body free.
    ZVector3 freeze;
    // The rows that cool use 0.5, which suppresses the velocity exchange. The negative default
    // lets it happen.
    float    cooldown = -1.0f;

private:
    Body(char bodyKind, const ZVector3& at, const ZVector3& bodySize) : kind(bodyKind), position(at), size(bodySize) {}
};

// Expected end state of one object. An empty brace in a row stands for the zero vector.
struct After
{
    ZVector3 position;
    ZVector3 velocity;
    ZVector3 spin;
};

void ExpectContact(const Contact& actual, const Contact& expected)
{
    ExpectNear(actual.point, expected.point);
    ExpectNear(actual.normal, expected.normal);
    EXPECT_NEAR(actual.depth, expected.depth, 1e-5f);
}

} // namespace

class ResolutionTest : public PhysicsTest
{
protected:
    GameObject* Place(const std::string& objectName, const Body& body)
    {
        // Only a box takes its size from the object's scale. Spheres and meshes carry their own
        // dimensions, so their objects stay at scale 1.
        GameObject* const object = MakeObject(objectName, body.position, body.kind == 'b' ? body.size : ZVector3(1.0f));
        TransformOf(object)->m_rotationAxis = body.rotation;
        Rigidbody& rigidbody = *BodyOf(object);
        rigidbody.velocity = body.velocity;
        rigidbody.mass = body.mass;
        rigidbody.haveElasticCollision = body.elastic;
        rigidbody.freezePos = body.freeze;
        rigidbody.contactCooldown = body.cooldown;
        rigidbody.acceleration = cMarkedAcceleration;
        switch (body.kind)
        {
        case 'b':
            AddBox(object);
            break;
        case 'm':
            // The box takes half the edges, and the sphere around it half the diagonal: about
            // 0.866 for edges of 1.
            AddMesh(object, OBB(body.position, body.size * 0.5f), Sphere{ body.position, 0.5f * body.size.Length() });
            break;
        default:
            AddSphere(object, body.size.x);
            break;
        }
        return object;
    }

    // As the step resolves a solid record.
    void Resolve(Collision& record, float dt)
    {
        // Types are 10 for two boxes, 11 for a box with a sphere and 12 for two spheres. A mesh is
        // recorded like a box, so its pairs also arrive as 10 or 11. The box-sphere resolver is
        // the one that takes no dt.
        switch (record.type)
        {
        case 10:
            physics.ResolveBoxBox(record, dt);
            break;
        case 11:
            physics.ResolveBoxSphere(record);
            break;
        case 12:
            physics.ResolveSphereSphere(record, dt);
            break;
        default:
            break;
        }
    }

    // Checks the object's own Transform and body, so for a collider that applies to its parent the
    // caller has to name the object that should change.
    void ExpectSide(GameObject* object, const After& expected)
    {
        ExpectNear(TransformOf(object)->m_position, expected.position);
        ExpectNear(BodyOf(object)->velocity, expected.velocity);
        ExpectNear(BodyOf(object)->angularVelocity, expected.spin);
    }
};

// Each row: a pair of bodies, one detection of dt, then the resolver of its
// record; where both objects end up, how fast they move and spin, and the
// contact appended. Unresolved rows keep every value, accelerations too.
TEST_F(ResolutionTest, EachResolverMovesAndExchangesInClosedForm)
{
    const ZVector3 x(1.0f, 0.0f, 0.0f);
    const ZVector3 y(0.0f, 1.0f, 0.0f);
    const ZVector3 z(0.0f, 0.0f, 1.0f);
    const std::vector<Contact> none;
    struct Case
    {
        const char*          label;
        Body                 a;
        Body                 b;
        // Passed to both detection and the resolver. Sphere pairs move by all of it, 0.1 in these
        // rows, and box pairs by half, 0.05.
        float                dt;
        int                  type;
        // Exchanges the two sides of the record after detection, to show that the outcome does not
        // depend on which one comes first.
        bool                 swapRecord;
        // For spheres, the shared velocity is total momentum over total mass, and an elastic body
        // ends at twice that minus its own. Masses -1 and 3 at speeds 1 and -1 share (-1 - 3) / 2
        // = -2, so they end at -4 - 1 = -5 and -4 + 1 = -3. With no mass at all the division is
        // skipped and the sum 1 - 1 = 0 is shared.
        After                afterA;
        // For box pairs, the moving row reaches 3 and 1 in the exchange and reverses to -3 and -1.
        // The inelastic row first shares their mean 2, so both end at -2. In the simple branch
        // with masses 1 and 3, the speeds gain 0.06 and 0.02 on reversing, in inverse proportion
        // to mass.
        After                afterB;
        // Tells whether accelerations are cleared. An unresolved pair may still have been pushed
        // apart, as the cooling spheres are.
        bool                 resolved;
        // Empty for every box pair, resolved or not: those rows expect no contact to be appended.
        std::vector<Contact> contacts;
    };
    // Overlaps follow from the placement: unit spheres 1.5 apart overlap by 2 - 1.5 = 0.5. For the
    // turned box of scale 2, the contact sits at its half extent 1 as if it were not turned, and
    // the ball at 1.8 overlaps by 1 + 1 - 1.8 = 0.2. In the overflow row the speeds differ by
    // 6e38, more than a float can hold, and even the push is left out.
    const std::vector<Case> cases = {
        // Sphere pairs: pushed back along their motion by dt, n from B to A.
        { "equal elastic spheres head-on swap velocities", Body::Ball().Moving(x), Body::Ball(1.5f * x).Moving(-x),
          0.1f, 12, false, { -0.1f * x, -x, {} }, { 1.6f * x, x, {} }, true, { { 0.1f * x, -x, 0.5f } } },
        { "inelastic spheres both take the shared velocity", Body::Ball().Moving(2.0f * x).Inelastic(),
          Body::Ball(1.5f * x).Inelastic(), 0.1f, 12, false, { -0.1f * x, x, {} }, { 1.6f * x, x, {} }, true,
          { { 0.1f * x, -x, 0.5f } } },
        { "only the inelastic sphere takes the shared velocity", Body::Ball().Moving(2.0f * x),
          Body::Ball(1.5f * x).Inelastic(), 0.1f, 12, false, { -0.1f * x, {}, {} }, { 1.6f * x, x, {} }, true,
          { { 0.1f * x, -x, 0.5f } } },
        { "spheres overlapping by 0.01 at most stay but exchange", Body::Ball().Moving(x),
          Body::Ball(1.995f * x).Moving(-x), 0.1f, 12, false, { {}, -x, {} }, { 1.995f * x, x, {} }, true,
          { { 0.1f * x, -x, 0.005f } } },
        { "cooling spheres are pushed and keep everything else", Body::Ball().Moving(x).Cooling(0.5f),
          Body::Ball(1.5f * x).Moving(-x).Cooling(0.5f), 0.1f, 12, false, { -0.1f * x, x, {} },
          { 1.6f * x, -x, {} }, false, none },
        { "spheres at rest are pushed along the centre line", Body::Ball(), Body::Ball(1.5f * x), 0.1f, 12, false,
          { -0.1f * x, {}, {} }, { 1.6f * x, {}, {} }, true, { { {}, -x, 0.5f } } },
        { "a frozen sphere is not moved", Body::Ball().Frozen(x), Body::Ball(1.5f * x).Moving(-x), 0.1f, 12, false,
          { {}, -x, {} }, { 1.6f * x, {}, {} }, true, { { {}, -x, 0.5f } } },
        { "a glancing pair spins about the axis across the normal", Body::Ball().Moving(y), Body::Ball(1.5f * x),
          0.1f, 12, false, { -0.1f * y, y, -5.0f * z }, { 1.6f * x, {}, -5.0f * z }, true,
          { { 0.1f * y, -x, 0.5f } } },
        { "a negative mass is used as given", Body::Ball().Moving(x).Mass(-1.0f),
          Body::Ball(1.5f * x).Moving(-x).Mass(3.0f), 0.1f, 12, false, { -0.1f * x, -5.0f * x, {} },
          { 1.6f * x, -3.0f * x, {} }, true, { { 0.1f * x, -x, 0.5f } } },
        { "massless inelastic spheres skip the exchange and share the plain sum",
          Body::Ball().Moving(x).Mass(0.0f).Inelastic(), Body::Ball(1.5f * x).Moving(-x).Mass(0.0f).Inelastic(),
          0.1f, 12, false, { -0.1f * x, {}, {} }, { 1.6f * x, {}, {} }, true, { { 0.1f * x, -x, 0.5f } } },
        { "an overflowing exchange changes nothing", Body::Ball().Moving(3e38f * x),
          Body::Ball(1.5f * x).Moving(-3e38f * x), 0.1f, 12, false, { {}, 3e38f * x, {} },
          { 1.5f * x, -3e38f * x, {} }, false, none },

        // Box and sphere: the fixed step t, the contact on the world-axis bounds.
        { "a sphere against a turned box touches its world-axis bounds",
          Body::Crate(ZVector3(), ZVector3(2.0f)).Turned(45.0f * z), Body::Ball(1.8f * x).Moving(-x), 0.1f, 11,
          false, { -t * x, -x, {} }, { (1.8f + t) * x, {}, {} }, true, { { x, -x, 0.2f } } },
        { "the same pair recorded sphere first", Body::Crate(ZVector3(), ZVector3(2.0f)).Turned(45.0f * z),
          Body::Ball(1.8f * x).Moving(-x), 0.1f, 11, true, { -t * x, -x, {} }, { (1.8f + t) * x, {}, {} }, true,
          { { x, -x, 0.2f } } },
        { "a box and a sphere at rest part by the fixed step", Body::Crate(), Body::Ball(0.9f * x, 0.5f), 0.1f, 11,
          false, { -t * x, {}, {} }, { (0.9f + t) * x, {}, {} }, true, { { 0.5f * x, -x, 0.1f } } },
        { "a sphere barely into a face is pushed: the overlap counts against the half-extent length",
          Body::Crate(), Body::Ball(0.995f * x, 0.5f), 0.1f, 11, false, { -t * x, {}, {} },
          { (0.995f + t) * x, {}, {} }, true, { { 0.5f * x, -x, 0.005f } } },
        { "a frozen box stays and takes the sphere's velocity", Body::Crate().Frozen(x),
          Body::Ball(0.9f * x, 0.5f).Moving(-x), 0.1f, 11, false, { {}, -x, {} }, { (0.9f + t) * x, {}, {} }, true,
          { { 0.5f * x, -x, 0.1f } } },
        { "a mesh's record with a sphere is not resolved", Body::Mesh(), Body::Ball(0.9f * x, 0.5f).Moving(-x),
          0.1f, 11, false, { {}, {}, {} }, { 0.9f * x, -x, {} }, false, none },

        // Box pairs: half a unit step back along the motion, then the reverse.
        { "a first body frozen on x takes the simple branch and keeps all", Body::Crate().Moving(z).Frozen(x),
          Body::Crate(0.8f * x).Moving(-x), 0.1f, 10, false, { {}, z, {} }, { 0.85f * x, 1.04f * x, {} }, true,
          none },
        { "a second body frozen on y takes the simple branch", Body::Crate().Moving(x),
          Body::Crate(0.8f * x).Moving(-2.0f * x).Mass(3.0f).Frozen(y), 0.1f, 10, false,
          { -0.05f * x, -1.06f * x, {} }, { 0.85f * x, 2.02f * x, {} }, true, none },
        { "moving boxes exchange along the larger box's face and reverse", Body::Crate().Moving(x),
          Body::Crate(0.8f * x, ZVector3(2.0f)).Moving(-x), 0.1f, 10, false, { -0.05f * x, -3.0f * x, {} },
          { 0.85f * x, -x, {} }, true, none },
        { "inelastic boxes share before reversing", Body::Crate().Moving(x).Inelastic(),
          Body::Crate(0.8f * x, ZVector3(2.0f)).Moving(-x).Inelastic(), 0.1f, 10, false,
          { -0.05f * x, -2.0f * x, {} }, { 0.85f * x, -2.0f * x, {} }, true, none },
        { "a flat larger box leaves out its faces without a normal", Body::Crate(ZVector3(), ZVector3(3.0f, 3.0f, 0.0f)),
          Body::Crate(0.4f * z).Moving(-z), 0.1f, 10, false, { {}, z, {} }, { 0.45f * z, 2.0f * z, {} }, true, none },
        { "massless boxes skip the exchange and only reverse", Body::Crate().Moving(x).Mass(0.0f),
          Body::Crate(0.8f * x, ZVector3(2.0f)).Moving(-x).Mass(0.0f), 0.1f, 10, false, { -0.05f * x, -x, {} },
          { 0.85f * x, x, {} }, true, none },
        { "a mesh's record with a box is not resolved", Body::Mesh(), Body::Crate(0.8f * x).Moving(-x), 0.1f, 10,
          false, { {}, {}, {} }, { 0.8f * x, -x, {} }, false, none },
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.label);
        GameObject* const a = Place("A", row.a);
        GameObject* const b = Place("B", row.b);
        Detect(row.dt);
        ASSERT_EQ(physics.GetCollisions().size(), 1u);
        // A reference into the physics object's own list, so the resolver's contacts are appended
        // there. It must not be used after another detection or after the scene is destroyed.
        Collision& record = physics.GetCollisions()[0];
        ASSERT_EQ(record.type, row.type);
        if (row.swapRecord)
        {
            // Collider, body and transform have to change sides together, or the record would pair
            // one object's shape with the other's motion.
            std::swap(record.colliderA, record.colliderB);
            std::swap(record.bodyA, record.bodyB);
            std::swap(record.transformA, record.transformB);
        }
        Resolve(record, row.dt);

        ExpectSide(a, row.afterA);
        ExpectSide(b, row.afterB);
        for (GameObject* const object : { a, b })
        {
            EXPECT_EQ(BodyOf(object)->acceleration, row.resolved ? ZVector3() : cMarkedAcceleration);
        }
        // Fatal on a mismatch, because the loop below indexes both lists with the same k.
        ASSERT_EQ(record.contacts.size(), row.contacts.size());
        for (std::size_t k = 0; k < row.contacts.size(); ++k)
        {
            ExpectContact(record.contacts[k], row.contacts[k]);
        }
        // Removes both objects, so the next row detects its own pair and nothing else.
        DestroyEverything();
    }
}

// A collider that applies to its parent pushes and exchanges with the root's
// body and never spins. A sphere moves the root's Transform, a box its own
// object's.
TEST_F(ResolutionTest, ASideAppliedToItsParentWorksOnTheRootsBody)
{
    const ZVector3 x(1.0f, 0.0f, 0.0f);
    for (const bool sphereChild : { true, false })
    {
        SCOPED_TRACE(sphereChild ? "sphere child" : "box child");
        GameObject* const root = MakeObject("Root", ZVector3());
        BodyOf(root)->velocity = x;
        GameObject* const child = MakeObject("Child", ZVector3());
        ASSERT_TRUE(child->SetParent(root->id));
        // The cast gives both branches of the conditional the common type Collider*.
        Collider* const own = sphereChild ? static_cast<Collider*>(AddSphere(child, 1.0f)) : AddBox(child);
        own->mApplyToParent = true;
        // The distances give an overlap of 2 - 1.5 = 0.5 for the spheres and 0.5 + 0.5 - 0.9 = 0.1
        // for the box.
        GameObject* const other = MakeObject("Other", (sphereChild ? 1.5f : 0.9f) * x);
        BodyOf(other)->velocity = -x;
        AddSphere(other, sphereChild ? 1.0f : 0.5f);

        Detect(0.1f);
        ASSERT_EQ(physics.GetCollisions().size(), 1u);
        Collision& record = physics.GetCollisions()[0];
        // Fixes which side the child is on, so a pass cannot come from the child having been
        // recorded as the second body.
        ASSERT_EQ(record.colliderA, own);
        Resolve(record, 0.1f);
        // Equal masses head-on: the root's and the other's velocities swap.
        ExpectNear(BodyOf(root)->velocity, -x);
        ExpectNear(BodyOf(other)->velocity, x);
        // The child has a body of its own, which must stay out of the exchange.
        EXPECT_EQ(BodyOf(child)->velocity, ZVector3());
        EXPECT_EQ(BodyOf(root)->angularVelocity, ZVector3());
        EXPECT_EQ(BodyOf(other)->angularVelocity, ZVector3());
        // The sphere case moves by dt = 0.1 and the box case by the fixed step t, as in the table
        // above. In each case the other Transform of the family stays at zero.
        ExpectNear(TransformOf(root)->m_position, sphereChild ? -0.1f * x : ZVector3());
        ExpectNear(TransformOf(child)->m_position, sphereChild ? ZVector3() : -t * x);
        ExpectNear(TransformOf(other)->m_position, sphereChild ? 1.6f * x : (0.9f + t) * x);
        DestroyEverything();
    }
}

// Spheres of mass 1 and 3 that meet within the step leave it with the
// elastic result, momentum and kinetic energy kept, and part for good.
TEST_F(ResolutionTest, ElasticSpheresBounceKeepingMomentumAndEnergy)
{
    struct Case
    {
        const char* label;
        ZVector3    placeB;
        ZVector3    velocityB;
        // Set where the motion runs along one axis and the result is exact in floats. The oblique
        // row is checked through momentum and energy alone.
        bool        exact;
    };
    // Both pairs start apart: the radii add up to 1, while the centres are 1.02 and about 1.03
    // from each other. The contact therefore happens inside the step, and its time of impact must
    // be above zero.
    const std::vector<Case> cases = {
        { "head-on", ZVector3(1.02f, 0.0f, 0.0f), ZVector3(-1.0f, 0.0f, 0.0f), true },
        { "oblique", ZVector3(1.0f, 0.25f, 0.0f), ZVector3(-1.0f, 0.5f, 0.0f), false },
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.label);
        GameObject* const a = MakeObject("A", ZVector3());
        GameObject* const b = MakeObject("B", row.placeB);
        AddSphere(a, 0.5f);
        AddSphere(b, 0.5f);
        Rigidbody& bodyA = *BodyOf(a);
        Rigidbody& bodyB = *BodyOf(b);
        bodyA.velocity = ZVector3(2.0f, 0.0f, 0.0f);
        bodyB.velocity = row.velocityB;
        bodyB.mass = 3.0f;
        // Reads the bodies through references, so each call gives the value at that moment.
        const auto momentum = [&]() { return bodyA.velocity * bodyA.mass + bodyB.velocity * bodyB.mass; };
        const auto energy = [&]()
        { return 0.5f * (bodyA.mass * bodyA.velocity.LengthSq() + bodyB.mass * bodyB.velocity.LengthSq()); };
        const ZVector3 momentumBefore = momentum();
        const float energyBefore = energy();

        physics.Update(cStep);
        ClearMatrixFlags();
        ASSERT_EQ(RecordNames(), (std::vector<std::string>{ "A-B:12" }));
        EXPECT_GT(physics.GetCollisions()[0].timeOfImpact, 0.0f);
        if (row.exact)
        {
            // The shared velocity is (1 * 2 - 3 * 1) / 4 = -0.25, and twice that minus each own
            // speed gives -2.5 and 0.5. Momentum stays at -1 and energy at 3.5.
            EXPECT_EQ(bodyA.velocity, ZVector3(-2.5f, 0.0f, 0.0f));
            EXPECT_EQ(bodyB.velocity, ZVector3(0.5f, 0.0f, 0.0f));
        }
        ExpectNear(momentum(), momentumBefore);
        EXPECT_NEAR(energy(), energyBefore, 1e-5f);
        for (int step = 0; step < 60; ++step)
        {
            physics.Update(cStep);
            ClearMatrixFlags();
            // A record in any later step would mean that the spheres were left overlapping or
            // still closing in.
            ASSERT_TRUE(physics.GetCollisions().empty()) << "step " << step;
        }
        DestroyEverything();
    }
}

// A ball dropped onto a frozen floor: it never sinks further into it than
// one step carries it, and settles at resting height, slowly.
TEST_F(ResolutionTest, ADroppedSphereComesToRestOnAFrozenFloor)
{
    const float radius = 0.5f;
    // A scale of 1 in y puts the top of the floor at 0.5, so the ball starts 4 above contact and
    // should rest with its centre at 1.
    GameObject* const floor = MakeObject("Floor", ZVector3(), ZVector3(20.0f, 1.0f, 20.0f));
    AddBox(floor);
    // All three axes are frozen, so the impact cannot push the floor away.
    BodyOf(floor)->freezePos = ZVector3(1.0f);
    GameObject* const ball = MakeObject("Ball", ZVector3(0.0f, 5.0f, 0.0f));
    AddSphere(ball, radius);
    Rigidbody& body = *BodyOf(ball);
    body.useGravity = true;
    const float floorTop = 0.5f;
    const float restingHeight = floorTop + radius;

    // The largest vertical move of any single step so far, which serves as the limit for how deep
    // the ball may sink.
    float longestStep = 0.0f;
    float height = TransformOf(ball)->m_position.y;
    bool touched = false;
    for (int step = 0; step < 600; ++step)
    {
        physics.Update(cStep);
        ClearMatrixFlags();
        touched = touched || !physics.GetCollisions().empty();
        const ZVector3 position = TransformOf(ball)->m_position;
        longestStep = std::max(longestStep, std::fabs(position.y - height));
        height = position.y;
        // The left side is the depth of the ball's lowest point below the floor top, and is
        // negative while the ball is in the air. The limit is updated first, so the step that
        // enters the floor counts towards it. The small margin absorbs rounding.
        ASSERT_LE(floorTop - (height - radius), longestStep + 1e-6f) << "step " << step;
        // A straight drop onto a level face must not gain any sideways motion, so exact zero is
        // expected.
        ASSERT_EQ(position.x, 0.0f);
        ASSERT_EQ(position.z, 0.0f);
        // The first 180 steps are left for the fall and the bounces. From then on the ball must
        // stay within 0.02 of its resting height on every step, not just at the end.
        if (step >= 180)
        {
            ASSERT_NEAR(height, restingHeight, 0.02f) << "step " << step;
            ASSERT_LT(body.velocity.Length(), 0.2f) << "step " << step;
        }
    }
    // Shows that detected contacts, and not something else, were there to hold the ball up.
    EXPECT_TRUE(touched);
    EXPECT_EQ(TransformOf(floor)->m_position, ZVector3());
}
