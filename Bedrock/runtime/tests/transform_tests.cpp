/*
 * Checks how a Transform turns position, angles in degrees and scale into a model matrix, alone,
 * under parents, with a joint's bone, during a pause and after LookAt. Most tests place objects
 * through the factory, call ApplyTRS and read the fields it leaves on the component. ApplyTRS
 * keeps its matrix while m_matrixValid is set, so a test that changes a value goes through
 * NextFrame before it expects the change in the matrix. Expected values come from glm or are
 * worked out by hand. The graphics singleton's pause flag and scenes are shared state that
 * TearDown resets.
 */
#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/JointComponent.h"
#include "math/Matrix4.h"
#include "runtime/Transform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/transform.hpp>

#include <functional>
#include <string>
#include <vector>

using MathLib::ZMatrix4;
using MathLib::ZVector3;

namespace
{

const float cTolerance = 1e-5f;

// The same model matrix built with glm, from the same single-precision
// degree factor.
glm::mat4 ReferenceLocal(const ZVector3& position, const ZVector3& degrees, const ZVector3& scale)
{
    // Has to be the short factor, not glm::radians: 90 degrees gives 1.5707952 here, while half of
    // pi is 1.5707963.
    const float factor = 0.01745328f;
    const glm::quat qx = glm::angleAxis(degrees.x * factor, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qy = glm::angleAxis(degrees.y * factor, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qz = glm::angleAxis(degrees.z * factor, glm::vec3(0.0f, 0.0f, 1.0f));
    // Applied from right to left: scale, then the turns about x, y and z in that order, then the
    // translation.
    return glm::translate(glm::vec3(position.x, position.y, position.z)) * glm::mat4_cast(qz * qy * qx) *
           glm::scale(glm::vec3(scale.x, scale.y, scale.z));
}

// Compares the 16 floats in storage order. glm stores columns one after another, so ToFloats must
// do the same, with the translation in elements 12 to 14.
void ExpectNear(const ZMatrix4& actual, const glm::mat4& expected)
{
    const float* const ours = actual.ToFloats();
    const float* const theirs = glm::value_ptr(expected);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(ours[i], theirs[i], cTolerance) << "element " << i;
    }
}

void ExpectNear(const ZVector3& actual, const ZVector3& expected, float tolerance = cTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The short degree factor shows in the angles read back: 90 reads 89.99993.
void ExpectAnglesNear(const ZVector3& actual, const ZVector3& expected)
{
    // The read-back error of about 0.00007 degrees is larger than cTolerance, hence the wider
    // bound.
    ExpectNear(actual, expected, 1e-3f);
}

class TransformTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        // Place asks for components by name, so they have to be registered before any test body
        // runs.
        factory.RegisterCoreComponents();
    }

    void TearDown() override
    {
        // The graphics singleton outlives the test. A pause or a scene left in it would change the
        // matrices of whichever test runs next.
        graphics::GetInstance().paused = false;
        graphics::GetInstance().scenes.clear();
        FactoryTest::TearDown();
    }

    // Writes the values straight into the fields and does not call ApplyTRS. The default scale is
    // one here because a new Transform has scale zero, which would collapse every object. A parent
    // must itself have an owner, since the link is made through the owner's id.
    Transform* Place(const std::string& name, const ZVector3& position, const ZVector3& degrees = ZVector3(),
                     const ZVector3& scale = ZVector3(1.0f, 1.0f, 1.0f), Transform* parent = nullptr)
    {
        GameObject* const object = factory.CreateGameObject(name, false);
        Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
        transform->m_position = position;
        transform->m_rotationAxis = degrees;
        transform->m_scale = scale;
        if (parent != nullptr)
        {
            object->SetParent(parent->owner->id);
        }
        return transform;
    }

    // What the frame does once per frame.
    void NextFrame()
    {
        // Clears the flag on every Transform in the store, not just the changed one: a child
        // composes with its parent's matrix, and a parent still marked valid would hand on the old
        // one. Transforms made on the stack are not in this map.
        for (ComponentGroup::value_type& entry : factory.GetComponentMap()["Transform"])
        {
            dynamic_cast<Transform*>(entry.second)->m_matrixValid = false;
        }
    }
};

TEST_F(TransformTest, ANewTransformCollapsesItsObjectOntoItsPosition)
{
    // GetClass hands back a separate object that belongs to the caller, so the test deletes it
    // below. It was never added to an object, and its componentID is still -1.
    Component* const made = Transform().GetClass();
    Transform* const transform = dynamic_cast<Transform*>(made);
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->m_position, ZVector3(3.0f, 2.0f, 0.0f));
    EXPECT_EQ(transform->m_scale, ZVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(transform->m_forward, ZVector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(transform->componentID, -1);
    delete made;

    GameObject* const object = factory.CreateGameObject("Ship", false);
    Transform* const owned = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
    const ZMatrix4 model = owned->ApplyTRS();
    for (const ZVector3& point : { ZVector3(5.0f, 6.0f, 7.0f), ZVector3(-1.0f, 0.0f, 0.0f) })
    {
        // Scale zero takes (5, 6, 7) to (0, 0, 0), and the translation then adds (3, 2, 0). The
        // same holds for any other point.
        EXPECT_EQ(MathLib::Transform(model, point), ZVector3(3.0f, 2.0f, 0.0f));
    }
}

TEST_F(TransformTest, TheModelMatrixScalesThenRotatesThenTranslates)
{
    struct Row
    {
        const char* label;
        ZVector3    position;
        ZVector3    degrees;
        ZVector3    scale;
    };
    // The last row checks that angles outside one turn need no wrapping first: -450 degrees lands
    // where -90 does, and 720 where 0 does.
    const std::vector<Row> rows = {
        { "identity", ZVector3(), ZVector3(), ZVector3(1.0f, 1.0f, 1.0f) },
        { "moved and scaled", ZVector3(1.0f, 2.0f, 3.0f), ZVector3(), ZVector3(2.0f, 3.0f, 4.0f) },
        { "quarter turn about x", ZVector3(), ZVector3(90.0f, 0.0f, 0.0f), ZVector3(1.0f, 1.0f, 1.0f) },
        { "all three", ZVector3(5.0f, -1.0f, 2.0f), ZVector3(30.0f, 45.0f, 60.0f), ZVector3(1.0f, 2.0f, 0.5f) },
        { "past a full turn", ZVector3(), ZVector3(-450.0f, 720.0f, 190.0f), ZVector3(1.0f, 1.0f, 1.0f) },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        Transform* const transform = Place(row.label, row.position, row.degrees, row.scale);
        ExpectNear(transform->ApplyTRS(), ReferenceLocal(row.position, row.degrees, row.scale));
        // With no parent, the world values equal the local ones.
        ExpectNear(transform->m_world_pos, row.position);
        ExpectNear(transform->m_world_scale, row.scale);
        // Compared exactly: the direction fields are the basis vectors of the rotation matrix, not
        // values computed a second time.
        EXPECT_EQ(transform->m_right, transform->m_rotationMatrix.Basis3X());
        EXPECT_EQ(transform->m_forward, transform->m_rotationMatrix.Basis3Z());
    }

    // A quarter turn about x leaves x alone and takes y to z.
    Transform* const turned = Place("turned", ZVector3(), ZVector3(90.0f, 0.0f, 0.0f));
    turned->ApplyTRS();
    EXPECT_EQ(turned->m_right, ZVector3(1.0f, 0.0f, 0.0f));
    ExpectNear(turned->m_up, ZVector3(0.0f, 0.0f, 1.0f));
    ExpectAnglesNear(turned->WorldRotation(), ZVector3(90.0f, 0.0f, 0.0f));
}

// 0.01745328 is a little short of pi / 180: half a turn about z does not
// quite reach the negative x axis.
TEST_F(TransformTest, DegreesConvertWithTheSinglePrecisionFactor)
{
    Transform* const transform = Place("Ship", ZVector3(), ZVector3(0.0f, 0.0f, 180.0f));
    transform->ApplyTRS();
    EXPECT_NEAR(transform->m_right.x, -1.0f, cTolerance);
    // 180 * 0.01745328 is 3.1415904, about 2.25e-6 short of pi. The sine of that angle is about
    // 2.25e-6 as well, which lies between the two bounds. A full-precision factor would give a
    // value much nearer zero and fail the lower bound.
    EXPECT_GT(transform->m_right.y, 1.5e-6f);
    EXPECT_LT(transform->m_right.y, 3.0e-6f);
}

TEST_F(TransformTest, AChildComposesItsLocalMatrixWithItsParents)
{
    Transform* const parent = Place("Parent", ZVector3(10.0f, 0.0f, 0.0f), ZVector3(0.0f, 90.0f, 0.0f));
    Transform* const child = Place("Child", ZVector3(1.0f, 0.0f, 0.0f), ZVector3(), ZVector3(1.0f, 1.0f, 1.0f), parent);
    Transform* const grandChild =
        Place("GrandChild", ZVector3(0.0f, 2.0f, 0.0f), ZVector3(0.0f, 0.0f, 45.0f), ZVector3(2.0f, 2.0f, 2.0f), child);

    // Asking the deepest first brings the whole chain up to date.
    const ZMatrix4 grandChildModel = grandChild->ApplyTRS();
    EXPECT_TRUE(parent->m_matrixValid);
    const glm::mat4 parentLocal = ReferenceLocal(parent->m_position, parent->m_rotationAxis, parent->m_scale);
    const glm::mat4 childLocal = ReferenceLocal(child->m_position, child->m_rotationAxis, child->m_scale);
    const glm::mat4 grandChildLocal =
        ReferenceLocal(grandChild->m_position, grandChild->m_rotationAxis, grandChild->m_scale);
    // The child was already computed on the way up from the grandchild, so this returns the matrix
    // kept from that call.
    ExpectNear(child->ApplyTRS(), parentLocal * childLocal);
    ExpectNear(grandChildModel, parentLocal * childLocal * grandChildLocal);
    // The child keeps the parent matrix it composed with.
    EXPECT_EQ(child->m_parentMatrix, parent->m_modelMatrix);

    // Turned a quarter about y, the parent maps its x axis onto -z.
    ExpectNear(child->m_world_pos, ZVector3(10.0f, 0.0f, -1.0f));
    // Worked out for the position above: the local (1, 0, 0) turns into (0, 0, -1), and the
    // parent's (10, 0, 0) is added. The child has no angles of its own, so its world rotation is
    // the parent's 90 degrees.
    ExpectAnglesNear(child->WorldRotation(), ZVector3(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(child->m_world_pos, child->m_hierarchyMatrix.Basis3W());
    // Both ancestors have scale one, so only the grandchild's own 2 remains, and its 45 degree
    // turn does not disturb the reading.
    ExpectNear(grandChild->m_world_scale, ZVector3(2.0f, 2.0f, 2.0f));
}

TEST_F(TransformTest, TheMatrixIsComputedOncePerFrame)
{
    Transform* const transform = Place("Ship", ZVector3(1.0f, 0.0f, 0.0f));
    const ZMatrix4 first = transform->ApplyTRS();
    transform->m_position = ZVector3(4.0f, 0.0f, 0.0f);
    // The matrix is still marked valid, so the new position is not picked up yet.
    EXPECT_EQ(transform->ApplyTRS(), first);

    NextFrame();
    const ZMatrix4 second = transform->ApplyTRS();
    EXPECT_EQ(second.Basis3W(), ZVector3(4.0f, 0.0f, 0.0f));
    // Recomputing moves the former result into m_prevModelMatrix, so after a move the two differ
    // by exactly one frame.
    EXPECT_EQ(transform->m_prevModelMatrix, first);
}

TEST_F(TransformTest, WhileThePauseHoldsTheRotationStaysButMovesStillShow)
{
    Transform* const transform = Place("Ship", ZVector3(), ZVector3(0.0f, 30.0f, 0.0f));
    transform->ApplyTRS();
    const ZMatrix4 rotation = transform->m_rotationMatrix;

    graphics::GetInstance().paused = true;
    // Needed even during the pause: with the matrix still valid, ApplyTRS would return the old one
    // and the move would not show.
    NextFrame();
    transform->m_rotationAxis = ZVector3(0.0f, 80.0f, 0.0f);
    transform->m_position = ZVector3(0.0f, 5.0f, 0.0f);
    transform->m_scale = ZVector3(2.0f, 2.0f, 2.0f);
    transform->ApplyTRS();
    // Still the matrix made from 30 degrees, although the angle field now says 80. Position and
    // scale are taken up as usual.
    EXPECT_EQ(transform->m_rotationMatrix, rotation);
    EXPECT_EQ(transform->m_world_pos, ZVector3(0.0f, 5.0f, 0.0f));
    ExpectNear(transform->m_world_scale, ZVector3(2.0f, 2.0f, 2.0f));

    graphics::GetInstance().paused = false;
    // Once the pause is over, the next computation reads the angles again, so the 80 degrees set
    // meanwhile take effect without being set a second time.
    NextFrame();
    transform->ApplyTRS();
    ExpectAnglesNear(transform->WorldRotation(), ZVector3(0.0f, 80.0f, 0.0f));
}

// LookAt writes the rotation itself and raises m_rotationGiven. The next ApplyTRS uses that
// rotation in place of the angles and lowers the flag, so a lasting look direction needs a LookAt
// call before each recomputation.
TEST_F(TransformTest, LookAtSetsTheRowsForTheNextRecomputationOnly)
{
    struct Row
    {
        const char* label;
        int         axis;    // -1: the bool form
        bool        flip;
        ZVector3    right;
        ZVector3    up;
        ZVector3    forward;
    };
    const ZVector3 x(1.0f, 0.0f, 0.0f);
    const ZVector3 y(0.0f, 1.0f, 0.0f);
    const ZVector3 z(0.0f, 0.0f, 1.0f);
    // The direction's opposite is z, the up vector is y, and the third vector is -x. For axis 0 to
    // 2 the axis is the place that -x takes among right, up and forward, with y and z following in
    // turn. Axis 1 puts -x in up, y in forward and, wrapping round, z in right. The flip negates
    // forward alone.
    const std::vector<Row> rows = {
        { "bool", -1, false, -x, y, z },
        { "bool flipped", -1, true, -x, y, -z },
        { "axis 0", 0, false, -x, y, z },
        { "axis 1", 1, false, z, -x, y },
        { "axis 2", 2, false, y, z, -x },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        Transform* const transform = Place(row.label, ZVector3());
        // Looking down -z with y up: the direction's opposite takes a row.
        if (row.axis < 0)
        {
            // The type of the second argument picks the overload: bool here, int in the other
            // branch.
            transform->LookAt(-z, row.flip, y);
        }
        else
        {
            transform->LookAt(-z, row.axis, y);
        }
        EXPECT_TRUE(transform->m_rotationGiven);
        transform->ApplyTRS();
        EXPECT_EQ(transform->m_right, row.right);
        EXPECT_EQ(transform->m_up, row.up);
        EXPECT_EQ(transform->m_forward, row.forward);
        EXPECT_FALSE(transform->m_rotationGiven);

        NextFrame();
        transform->ApplyTRS();
        // The angles are all zero, so forward is z again whatever LookAt had set.
        EXPECT_EQ(transform->m_forward, z);
    }

    // Any other axis changes no row but still replaces the angles once.
    Transform* const odd = Place("odd", ZVector3(), ZVector3(90.0f, 0.0f, 0.0f));
    // Axis 3 writes no row, so the matrix needs known contents beforehand. Had the 90 degrees
    // about x been applied, up would be z. Finding y shows that the angles were skipped.
    odd->m_rotationMatrix.SetIdentity();
    odd->LookAt(-z, 3, y);
    odd->ApplyTRS();
    EXPECT_EQ(odd->m_up, y);

    // A zero direction gives a degenerate matrix, and nothing fails.
    Transform* const blind = Place("blind", ZVector3());
    blind->LookAt(ZVector3(), false, y);
    blind->ApplyTRS();
    // Also rules out a division by the zero length, since a NaN would not compare equal.
    EXPECT_EQ(blind->m_forward, ZVector3());
}

TEST_F(TransformTest, LookingAtAnObjectUsesWorldPositionsUnderParents)
{
    Transform* const base = Place("Base", ZVector3(10.0f, 0.0f, 0.0f), ZVector3(0.0f, 90.0f, 0.0f));
    Transform* const target = Place("Target", ZVector3(1.0f, 0.0f, 0.0f), ZVector3(), ZVector3(1.0f, 1.0f, 1.0f), base);
    Transform* const viewer = Place("Viewer", ZVector3(0.0f, 0.0f, -1.0f));
    // Brings the target's world position up to date before the viewer reads it: (10, 0, 0) plus
    // the turned (1, 0, 0) makes (10, 0, -1).
    target->ApplyTRS();

    viewer->LookAt(target->owner, false, ZVector3(0.0f, 1.0f, 0.0f));
    viewer->ApplyTRS();
    // From (0, 0, -1) to (10, 0, -1) the direction is +x, and forward takes its opposite. The
    // target's local position (1, 0, 0) would have given a slanted direction instead.
    ExpectNear(viewer->m_forward, ZVector3(-1.0f, 0.0f, 0.0f));

    GameObject* const bare = factory.CreateGameObject("Bare", false);
    Transform* const idle = Place("Idle", ZVector3());
    idle->LookAt(bare, false, ZVector3(0.0f, 1.0f, 0.0f));
    idle->LookAt(static_cast<GameObject*>(nullptr), false, ZVector3(0.0f, 1.0f, 0.0f));
    // Neither an object without a Transform nor a null object gives a direction, so the angles
    // stay in charge.
    EXPECT_FALSE(idle->m_rotationGiven);
}

TEST_F(TransformTest, ProximityIsStrictlyWithinTheRadius)
{
    Transform* const root = Place("Root", ZVector3());
    // The point is exactly 5 away, by the 3-4-5 triangle, and a distance equal to the radius does
    // not count.
    EXPECT_FALSE(root->ProximityCheck(ZVector3(3.0f, 4.0f, 0.0f), 5.0f));
    EXPECT_TRUE(root->ProximityCheck(ZVector3(3.0f, 4.0f, 0.0f), 5.001f));

    Transform* const child = Place("Child", ZVector3(), ZVector3(), ZVector3(1.0f, 1.0f, 1.0f), root);
    root->m_position = ZVector3(100.0f, 0.0f, 0.0f);
    child->ApplyTRS();
    // The child's local position is still zero. It is found at 100 because the check measures from
    // its world position, and for the same reason it is not found at the origin.
    EXPECT_TRUE(child->ProximityCheck(ZVector3(100.0f, 0.0f, 0.0f), 1.0f));
    EXPECT_FALSE(child->ProximityCheck(ZVector3(), 1.0f));
}

TEST_F(TransformTest, AnObjectWithAMeshAndNoColliderTakesItsBoxFromTheMatrix)
{
    Transform* const shown = Place("Shown", ZVector3(1.0f, 2.0f, 3.0f), ZVector3(0.0f, 90.0f, 0.0f),
                                   ZVector3(2.0f, 4.0f, 6.0f));
    factory.AddComponent(shown->owner, "MeshComponent", false);
    shown->ApplyTRS();
    EXPECT_TRUE(shown->m_hasMesh);
    EXPECT_EQ(shown->m_box.c, ZVector3(1.0f, 2.0f, 3.0f));
    // e holds half extents: the scale (2, 4, 6) halved. The centre c is the world position.
    EXPECT_EQ(shown->m_box.e, ZVector3(1.0f, 2.0f, 3.0f));
    // The box axes follow the rotation: a quarter turn about y takes x to -z and z to x.
    ExpectNear(shown->m_box.u[0], ZVector3(0.0f, 0.0f, -1.0f));
    ExpectNear(shown->m_box.u[2], ZVector3(1.0f, 0.0f, 0.0f));

    // Refreshed again by every later call in the frame.
    shown->m_box.c = ZVector3();
    // There is no NextFrame before this call. The matrix is still valid and is not computed again,
    // yet the box is filled anew.
    shown->ApplyTRS();
    EXPECT_EQ(shown->m_box.c, ZVector3(1.0f, 2.0f, 3.0f));

    // A collider keeps the box itself.
    Transform* const solid = Place("Solid", ZVector3(1.0f, 2.0f, 3.0f));
    factory.AddComponent(solid->owner, "MeshComponent", false);
    factory.AddComponent(solid->owner, "BoxCollider", false);
    solid->ApplyTRS();
    EXPECT_TRUE(solid->m_hasCollider);
    // The values the component was made with. Filled from the matrix, the centre would be (1, 2,
    // 3) and the half extents 0.5.
    EXPECT_EQ(solid->m_box.c, ZVector3());
    EXPECT_EQ(solid->m_box.e, ZVector3(1.0f, 1.0f, 1.0f));
}

TEST_F(TransformTest, AJointAppliesTheBoneFirstWhenTheModelHasIt)
{
    SceneFBX skinned;
    skinned.hasBones = true;
    skinned.boneMapping = { { "Root", 0 }, { "Hand", 1 } };
    skinned.boneInfo.resize(2);
    skinned.boneInfo[1].final.Translate(0.0f, 5.0f, 0.0f);
    // A copy that differs in hasBones alone. It still maps "Hand", so the static row shows that
    // the flag decides, not the mapping.
    SceneFBX rigid = skinned;
    rigid.hasBones = false;
    // Keyed by the number that m_SceneID refers to. 9 is left out on purpose for the last row.
    graphics::GetInstance().scenes = { { 3, skinned }, { 4, rigid } };

    struct Row
    {
        const char* label;
        int         model;
        const char* bone;
        ZVector3    origin;
    };
    const std::vector<Row> rows = {
        { "bone of a skinned model", 3, "Hand", ZVector3(1.0f, 5.0f, 0.0f) },
        { "bone the model lacks", 3, "Foot", ZVector3(1.0f, 0.0f, 0.0f) },
        { "static model", 4, "Hand", ZVector3(1.0f, 0.0f, 0.0f) },
        { "model not loaded", 9, "Hand", ZVector3(1.0f, 0.0f, 0.0f) },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        Transform* const transform = Place(row.label, ZVector3(1.0f, 0.0f, 0.0f));
        JointComponent* const joint =
            dynamic_cast<JointComponent*>(factory.AddComponent(transform->owner, "JointComponent", false));
        joint->m_SceneID = row.model;
        joint->m_JointName = row.bone;
        // With the bone, the origin first goes to (0, 5, 0) and then, by the object's own
        // translation, to (1, 5, 0). In the other three rows the joint adds nothing and (1, 0, 0)
        // remains.
        EXPECT_EQ(MathLib::Transform(transform->ApplyTRS(), ZVector3()), row.origin);
        // The world values come from the matrix before the joint.
        EXPECT_EQ(transform->m_world_pos, ZVector3(1.0f, 0.0f, 0.0f));
    }
}

TEST_F(TransformTest, MissingOwnersAndParentsAndLoopsEndTheComputation)
{
    Transform loose;
    // Without an owner there is no object to look up parents or components from. The call returns
    // a default matrix and leaves the flag down.
    EXPECT_EQ(loose.ApplyTRS(), ZMatrix4());
    EXPECT_FALSE(loose.m_matrixValid);

    // A parent without a Transform: the local matrix alone.
    GameObject* const bare = factory.CreateGameObject("Bare", false);
    Transform* const child = Place("Child", ZVector3(2.0f, 0.0f, 0.0f));
    child->owner->SetParent(bare->id);
    child->ApplyTRS();
    EXPECT_EQ(child->m_world_pos, ZVector3(2.0f, 0.0f, 0.0f));

    // Parent ids that form a loop: each matrix is computed once.
    Transform* const a = Place("A", ZVector3(1.0f, 0.0f, 0.0f));
    Transform* const b = Place("B", ZVector3(0.0f, 1.0f, 0.0f));
    // The ids are written directly to close the loop, A under B and B under A.
    a->owner->parentID = b->owner->id;
    b->owner->parentID = a->owner->id;
    // Following the parents from A leads to B and back to A. Unless the walk stops at a matrix
    // already under way, it would recurse until the stack ran out.
    a->ApplyTRS();
    EXPECT_TRUE(a->m_matrixValid);
    EXPECT_TRUE(b->m_matrixValid);
}

// Every change of the store between two frames reaches the next one: the
// parent a child composes with is looked up again, never taken from before.
// The child names its parent by id alone, so the parent's destruction leaves
// the child live.
TEST_F(TransformTest, AChildFollowsEveryStoreChangeThatConcernsItsParent)
{
    // Each row makes one change to a parent at (0, 3, 0) and a child at local (2, 0, 0).
    // worldPosition is where the child has to be one frame later; (2, 0, 0) means that no parent
    // contributes any more.
    struct Row
    {
        const char*                                     label;
        std::function<void(Transform* parent, Transform* child)> change;
        ZVector3                                        worldPosition;
    };
    const std::vector<Row> rows = {
        { "nothing changed", [](Transform*, Transform*) {}, ZVector3(2.0f, 3.0f, 0.0f) },
        { "parent destroyed at the flush",
          [this](Transform* parent, Transform*)
          {
              parent->owner->Destroy();
              factory.FlushPendingChanges();
          },
          ZVector3(2.0f, 0.0f, 0.0f) },
        { "parent destroyed and its id given again",
          [this](Transform* parent, Transform*)
          {
              // Copied first, because the parent must not be read after the flush.
              const int id = parent->owner->id;
              parent->owner->Destroy();
              factory.FlushPendingChanges();
              // The next object created takes its id from this counter, so the successor gets the
              // dead parent's id and the child hangs on it: (2, 0, 0) plus (0, 0, 9).
              factory.GetObjectCounter() = id;
              Place("Successor", ZVector3(0.0f, 0.0f, 9.0f));
          },
          ZVector3(2.0f, 0.0f, 9.0f) },
        { "an earlier group files the parent's id too",
          [this](Transform* parent, Transform*)
          {
              // The parent is still there, so two objects now share one id. The expected z of 7
              // shows that the lookup settles on the object in the earlier group.
              factory.GetObjectCounter() = parent->owner->id;
              Place("Aardvark", ZVector3(0.0f, 0.0f, 7.0f));
          },
          ZVector3(2.0f, 0.0f, 7.0f) },
        { "parent's Transform removed",
          [this](Transform* parent, Transform*) { factory.RemoveComponent(parent->owner, "Transform", false); },
          ZVector3(2.0f, 0.0f, 0.0f) },
        { "child given another parent",
          [this](Transform*, Transform* child)
          { child->owner->SetParent(Place("Other", ZVector3(0.0f, 5.0f, 0.0f))->owner->id); },
          ZVector3(2.0f, 5.0f, 0.0f) },
        { "child made a root", [](Transform*, Transform* child) { child->owner->RemoveParent(); },
          ZVector3(2.0f, 0.0f, 0.0f) },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        Transform* const parent = Place("Parent", ZVector3(0.0f, 3.0f, 0.0f));
        Transform* const child = Place("Child", ZVector3(2.0f, 0.0f, 0.0f));
        child->owner->parentID = parent->owner->id;
        child->ApplyTRS();
        EXPECT_EQ(child->m_world_pos, ZVector3(2.0f, 3.0f, 0.0f));

        row.change(parent, child);
        // Runs after the change, so the parent and child matrices kept from the first call are
        // discarded and the parent has to be looked up again.
        NextFrame();
        child->ApplyTRS();
        EXPECT_EQ(child->m_world_pos, row.worldPosition);
        // The next scene of the table starts empty.
        for (GameObjectMap::value_type& group : factory.GetGameObjectMap())
        {
            for (GameObjectGroup::value_type& entry : group.second)
            {
                // Destroy only marks the object, and the flush after the loops removes it, so the
                // maps are not altered while they are walked. After that flush, parent and child
                // must not be used; the next row places new ones.
                entry.second->Destroy();
            }
        }
        factory.FlushPendingChanges();
    }
}

TEST_F(TransformTest, AMarkedParentPlacesItsChildUntilTheFlush)
{
    Transform* const parent = Place("Parent", ZVector3(0.0f, 3.0f, 0.0f));
    Transform* const child = Place("Child", ZVector3(2.0f, 0.0f, 0.0f));
    child->owner->parentID = parent->owner->id;
    child->ApplyTRS();
    // Marked but not flushed, the parent can still be found by id and adds its 3 to y. After a
    // flush the child would stand at (2, 0, 0), as in the table of the test before.
    parent->owner->Destroy();
    NextFrame();
    child->ApplyTRS();
    EXPECT_EQ(child->m_world_pos, ZVector3(2.0f, 3.0f, 0.0f));
}

// Components added or removed since the last call are seen by the next one.
TEST_F(TransformTest, TheOwnersComponentsAreSeenAsTheyChange)
{
    SceneFBX skinned;
    skinned.hasBones = true;
    skinned.boneMapping = { { "Hand", 0 } };
    skinned.boneInfo.resize(1);
    skinned.boneInfo[0].final.Translate(0.0f, 5.0f, 0.0f);
    graphics::GetInstance().scenes = { { 3, skinned } };

    Transform* const transform = Place("Arm", ZVector3(1.0f, 0.0f, 0.0f));
    transform->ApplyTRS();
    EXPECT_FALSE(transform->m_hasMesh);
    factory.AddComponent(transform->owner, "MeshComponent", false);
    // No NextFrame is needed here: the owner's components are looked at on every call, even when
    // the matrix is still valid.
    transform->ApplyTRS();
    EXPECT_TRUE(transform->m_hasMesh);

    JointComponent* const joint =
        dynamic_cast<JointComponent*>(factory.AddComponent(transform->owner, "JointComponent", false));
    joint->m_SceneID = 3;
    joint->m_JointName = "Hand";
    // A joint changes the returned matrix, which is kept for the frame, so a new frame has to
    // begin before the bone's 5 in y can show.
    NextFrame();
    EXPECT_EQ(MathLib::Transform(transform->ApplyTRS(), ZVector3()), ZVector3(1.0f, 5.0f, 0.0f));

    factory.RemoveComponent(transform->owner, "JointComponent", false);
    NextFrame();
    // With the joint gone, the bone's offset must not linger from the previous frame.
    EXPECT_EQ(MathLib::Transform(transform->ApplyTRS(), ZVector3()), ZVector3(1.0f, 0.0f, 0.0f));
}

TEST_F(TransformTest, TheDifferenceSubtractsPositionScaleAndAngles)
{
    Transform first;
    first.m_position = ZVector3(5.0f, 5.0f, 5.0f);
    first.m_scale = ZVector3(2.0f, 2.0f, 2.0f);
    first.m_rotationAxis = ZVector3(90.0f, 0.0f, 0.0f);
    Transform second;
    second.m_position = ZVector3(1.0f, 2.0f, 3.0f);
    second.m_scale = ZVector3(1.0f, 1.0f, 1.0f);
    second.m_rotationAxis = ZVector3(30.0f, 0.0f, 0.0f);

    // Works on the plain fields, so neither Transform needs an owner or a computed matrix. The
    // result is first minus second: 5 - 1, 5 - 2 and 5 - 3 for the position, and 90 - 30 for the x
    // angle.
    const Transform difference = first.Difference(second);
    EXPECT_EQ(difference.m_position, ZVector3(4.0f, 3.0f, 2.0f));
    EXPECT_EQ(difference.m_scale, ZVector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(difference.m_rotationAxis, ZVector3(60.0f, 0.0f, 0.0f));
    // Against itself the copy keeps its values.
    EXPECT_EQ(first.Difference(first).m_position, first.m_position);
}

} // namespace
