/*
 * Checks how a selection of scene objects is averaged and then moved as a group. Each test makes
 * live objects with the fixture's Placed, adds them to a storage that starts empty, and reads back
 * the average transform, the per-object differences and the average matrix. UpdateTransform takes
 * a new average, and the tests then look at the objects' own Transforms to see each one keep its
 * offset from it. The later tests cover removal, clearing, objects without a Transform, and
 * copies.
 */
#include "runtime/tests/UndoFixture.h"

#include "runtime/EditorObjectStorage.h"
#include "runtime/Transform.h"

#include <vector>

namespace
{

using MathLib::ZMatrix4;
using MathLib::ZVector3;

// Compares within 1e-5 on each axis, because averaging and adding differences back can round: 4/3,
// for instance, has no exact float.
void ExpectNear(const ZVector3& actual, const ZVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class EditorObjectStorageTest : public UndoTest
{
protected:
    // A live object whose Transform has computed its matrix at the position.
    GameObject* Placed(const ZVector3& position)
    {
        // The rotation stays as created, and the tests rely on it being zero. ApplyTRS comes last
        // so that the matrix is computed from the position and scale set here.
        GameObject* const object = Create("Crate", { "Transform" });
        Transform* const transform = LiveComponent<Transform>(object);
        transform->m_position = position;
        transform->m_scale = ZVector3(1.0f, 1.0f, 1.0f);
        transform->ApplyTRS();
        return object;
    }

    Transform* TransformOf(GameObject* object) { return LiveComponent<Transform>(object); }

    // GoogleTest builds a new fixture object for each test, so no selection carries over from one
    // test to the next.
    EditorObjectStorage storage;
};

TEST_F(EditorObjectStorageTest, AFreshStoreIsEmptyWithZeroMatrices)
{
    EXPECT_TRUE(storage.empty());
    EXPECT_EQ(storage.size(), 0u);
    EXPECT_EQ(storage.firstObject(), nullptr);
    // With nothing selected the matrix is all zeros, not an identity, which lets the later tests
    // use ZMatrix4() to mean "no average".
    EXPECT_EQ(storage.ObjMat(), ZMatrix4());
    EXPECT_EQ(storage.AllAvg(), ZMatrix4());
    EXPECT_TRUE(storage.AllDiff().empty());
    EXPECT_EQ(storage.GetAvgTransform().m_position, Transform().m_position);
}

TEST_F(EditorObjectStorageTest, TwoObjectsAverageInTheMiddleAndMoveTogether)
{
    GameObject* const left = Placed(ZVector3(0.0f, 0.0f, 0.0f));
    GameObject* const right = Placed(ZVector3(2.0f, 0.0f, 0.0f));
    storage.addSelectedObj(left);
    storage.addSelectedObj(right);

    EXPECT_EQ(storage.size(), 2u);
    EXPECT_EQ(storage.firstObject(), left);
    EXPECT_EQ(storage.AllObj(), (std::vector<GameObject*>{ left, right }));
    ExpectNear(storage.GetAvgTransform().m_position, ZVector3(1.0f, 0.0f, 0.0f));
    ExpectNear(storage.GetAvgTransform().m_scale, ZVector3(1.0f, 1.0f, 1.0f));
    ExpectNear(storage.GetAvgTransform().m_rotationAxis, ZVector3(0.0f, 0.0f, 0.0f));
    // A difference is the object's value minus the average: 0 - 1 = -1 for left and 2 - 1 = 1 for
    // right. Equal scales give 0, not 1, since scale is also a subtraction and not a ratio.
    const std::vector<Transform> differences = storage.AllDiff();
    ASSERT_EQ(differences.size(), 2u);
    ExpectNear(differences[0].m_position, ZVector3(-1.0f, 0.0f, 0.0f));
    ExpectNear(differences[1].m_position, ZVector3(1.0f, 0.0f, 0.0f));
    ExpectNear(differences[0].m_scale, ZVector3(0.0f, 0.0f, 0.0f));

    ZVector3 position(5.0f, 0.0f, 0.0f);
    ZVector3 scale(1.0f, 1.0f, 1.0f);
    ZVector3 rotation(0.0f, 0.0f, 0.0f);
    storage.UpdateTransform(position, scale, rotation);

    // The new average plus the stored differences: 5 - 1 = 4 and 5 + 1 = 6, so the gap of 2 is
    // kept.
    ExpectNear(TransformOf(left)->m_position, ZVector3(4.0f, 0.0f, 0.0f));
    ExpectNear(TransformOf(right)->m_position, ZVector3(6.0f, 0.0f, 0.0f));
    ExpectNear(TransformOf(right)->m_scale, ZVector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(storage.GetAvgTransform().m_position, position);
    const ZMatrix4 average = storage.ObjMat();
    EXPECT_NE(average, ZMatrix4());
    // Row 3 holds the translation and the diagonal the scale, so a transposed matrix would fail
    // here.
    EXPECT_FLOAT_EQ(average[3].x, 5.0f);
    EXPECT_FLOAT_EQ(average[0].x, 1.0f);
    EXPECT_FLOAT_EQ(average[1].y, 1.0f);
    EXPECT_FLOAT_EQ(average[3].w, 1.0f);
}

TEST_F(EditorObjectStorageTest, AnglesAndScalesMoveByTheirDifferences)
{
    GameObject* const small = Placed(ZVector3(0.0f, 0.0f, 0.0f));
    GameObject* const tall = Placed(ZVector3(0.0f, 0.0f, 0.0f));
    TransformOf(tall)->m_scale = ZVector3(1.0f, 3.0f, 1.0f);
    // Placed has already computed a matrix for the old scale; the flag is cleared so that ApplyTRS
    // works it out again with the new one.
    TransformOf(tall)->m_matrixValid = false;
    TransformOf(tall)->ApplyTRS();
    storage.addSelectedObj(small);
    storage.addSelectedObj(tall);
    ExpectNear(storage.GetAvgTransform().m_scale, ZVector3(1.0f, 2.0f, 1.0f));

    ZVector3 position(0.0f, 0.0f, 0.0f);
    ZVector3 scale(2.0f, 4.0f, 2.0f);
    ZVector3 rotation(0.0f, 30.0f, 0.0f);
    storage.UpdateTransform(position, scale, rotation);

    // On y the scales 1 and 3 average 2, with differences -1 and 1, so a new average of 4 gives 3
    // and 5. On x both differences are 0 and both objects take 2.
    ExpectNear(TransformOf(small)->m_scale, ZVector3(2.0f, 3.0f, 2.0f));
    ExpectNear(TransformOf(tall)->m_scale, ZVector3(2.0f, 5.0f, 2.0f));
    ExpectNear(TransformOf(small)->m_rotationAxis, ZVector3(0.0f, 30.0f, 0.0f));
    ExpectNear(TransformOf(tall)->m_rotationAxis, ZVector3(0.0f, 30.0f, 0.0f));
    // The average matrix is the one a Transform with the average values has.
    TransformOf(small)->m_position = position;
    // The small object now serves as the reference; its own results were checked above, so they
    // can be overwritten.
    TransformOf(small)->m_scale = scale;
    TransformOf(small)->m_matrixValid = false;
    EXPECT_EQ(storage.ObjMat(), TransformOf(small)->ApplyTRS());
}

TEST_F(EditorObjectStorageTest, RemovingChangesTheCountAndTheAverage)
{
    GameObject* const first = Placed(ZVector3(0.0f, 0.0f, 0.0f));
    GameObject* const second = Placed(ZVector3(4.0f, 0.0f, 0.0f));
    GameObject* const unselected = Placed(ZVector3(9.0f, 0.0f, 0.0f));
    storage.addSelectedObj(first);
    // Adding the same object twice counts it twice: (0 + 0 + 4) / 3.
    storage.addSelectedObj(first);
    storage.addSelectedObj(second);
    EXPECT_EQ(storage.size(), 3u);
    ExpectNear(storage.GetAvgTransform().m_position, ZVector3(4.0f / 3.0f, 0.0f, 0.0f));

    const ZMatrix4 before = storage.ObjMat();
    storage.removeSelectedObj(unselected);
    EXPECT_EQ(storage.size(), 3u);
    EXPECT_EQ(storage.ObjMat(), before);

    // Takes out one of the two entries for this object, leaving (0 + 4) / 2 = 2.
    storage.removeSelectedObj(first);
    EXPECT_EQ(storage.AllObj(), (std::vector<GameObject*>{ first, second }));
    ExpectNear(storage.GetAvgTransform().m_position, ZVector3(2.0f, 0.0f, 0.0f));

    storage.removeSelectedObj(first);
    storage.removeSelectedObj(second);
    EXPECT_TRUE(storage.empty());
    // Nothing left to average over: the last values stay.
    ExpectNear(storage.GetAvgTransform().m_position, ZVector3(4.0f, 0.0f, 0.0f));
    // The one difference left dates from when second was the sole selected object.
    EXPECT_EQ(storage.AllDiff().size(), 1u);
    EXPECT_NE(storage.ObjMat(), ZMatrix4());

    storage.addSelectedObj(second);
    // Drops the differences and the matrix, unlike removing the last object, but the average
    // transform still keeps its 4.
    storage.clear();
    EXPECT_TRUE(storage.empty());
    EXPECT_TRUE(storage.AllDiff().empty());
    EXPECT_EQ(storage.ObjMat(), ZMatrix4());
    ExpectNear(storage.GetAvgTransform().m_position, ZVector3(4.0f, 0.0f, 0.0f));
    // Were second's 4 still in the sum, one object at 0 would average 4.
    storage.addSelectedObj(first);
    // Clear emptied the sum.
    ExpectNear(storage.GetAvgTransform().m_position, ZVector3(0.0f, 0.0f, 0.0f));
}

TEST_F(EditorObjectStorageTest, OwnersWithoutATransformAreSkipped)
{
    GameObject* const bare = Create("Marker", {});
    GameObject* const placed = Placed(ZVector3(2.0f, 0.0f, 0.0f));
    storage.addSelectedObj(bare);
    storage.addSelectedObj(nullptr);
    EXPECT_TRUE(storage.empty());
    EXPECT_EQ(storage.ObjMat(), ZMatrix4());

    storage.addSelectedObj(placed);
    storage.addSelectedObj(bare);
    EXPECT_EQ(storage.size(), 1u);
    ExpectNear(storage.GetAvgTransform().m_position, ZVector3(2.0f, 0.0f, 0.0f));

    // A Transform removed after selection: the object no longer moves.
    GameObject* const losing = Placed(ZVector3(4.0f, 0.0f, 0.0f));
    // The average is now (2 + 4) / 2 = 3, so placed has a difference of -1.
    storage.addSelectedObj(losing);
    factory.RemoveComponent(losing, "Transform", false);
    ZVector3 position(10.0f, 0.0f, 0.0f);
    ZVector3 scale(1.0f, 1.0f, 1.0f);
    ZVector3 rotation(0.0f, 0.0f, 0.0f);
    storage.UpdateTransform(position, scale, rotation);
    // 10 - 1 = 9: the object that lost its Transform still weighs in the average, otherwise placed
    // would land on 10.
    ExpectNear(TransformOf(placed)->m_position, ZVector3(9.0f, 0.0f, 0.0f));
    // Removal has to work without a Transform too, or the entry would stay in the selection.
    storage.removeSelectedObj(losing);
    EXPECT_EQ(storage.AllObj(), std::vector<GameObject*>{ placed });
}

TEST_F(EditorObjectStorageTest, ACopyHoldsTheSameSelection)
{
    GameObject* const left = Placed(ZVector3(0.0f, 0.0f, 0.0f));
    GameObject* const right = Placed(ZVector3(2.0f, 0.0f, 0.0f));
    storage.addSelectedObj(left);
    storage.addSelectedObj(right);

    EditorObjectStorage copy(storage);
    EXPECT_EQ(copy.AllObj(), storage.AllObj());
    EXPECT_EQ(copy.ObjMat(), storage.ObjMat());
    EXPECT_EQ(copy.AllDiff().size(), 2u);
    EXPECT_EQ(copy.GetAvgTransform().m_position, storage.GetAvgTransform().m_position);
    // The copy points at the same objects but keeps its own list and sums, so the original's
    // average stays at 1.
    copy.removeSelectedObj(left);
    ExpectNear(copy.GetAvgTransform().m_position, ZVector3(2.0f, 0.0f, 0.0f));
    ExpectNear(storage.GetAvgTransform().m_position, ZVector3(1.0f, 0.0f, 0.0f));
}

} // namespace
