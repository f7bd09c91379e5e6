/*
 * Checks that a mesh collider takes its box and sphere from the vertices of the model entry named
 * by its object's MeshComponent. Models are written straight into the scenes of the graphics
 * singleton, an object is made to name one of their entries, and a physics step through Detect
 * refreshes the shapes. The tests follow the bounds as placed in the world, the cache kept per
 * model and entry, the retry while a mesh cannot be read, and a clone that starts out with its
 * source's pointers. The names on the MeshComponent have to be set before the Detect that is to
 * read them.
 */
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/MeshComponent.h"
#include "physics/tests/PhysicsFixture.h"

#include "runtime/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Keys into the graphics scenes; TearDown must erase each one that a test fills.
const unsigned cModel = 9001;
const unsigned cOtherModel = 9002;

// A unit cube's eight corners, scaled and moved.
std::vector<ZVector3> CubeCorners(const ZVector3& low, const ZVector3& high)
{
    std::vector<ZVector3> corners;
    for (int i = 0; i < 8; ++i)
    {
        // The three low bits of i choose low or high for x, y and z: i = 5 gives high x, low y,
        // high z.
        corners.emplace_back(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
    }
    return corners;
}

// Expects an unrotated box whose axes have the object's scale as their length. The half size in
// the world is therefore e times that length: e = 1 with scale 2 reaches 2 from the centre.
void ExpectBox(const OBB& box, const ZVector3& centre, const ZVector3& halfExtents, const ZVector3& scale)
{
    ExpectNear(box.c, centre);
    ExpectNear(box.e, halfExtents);
    ExpectNear(box.u[0], ZVector3(scale.x, 0.0f, 0.0f));
    ExpectNear(box.u[1], ZVector3(0.0f, scale.y, 0.0f));
    ExpectNear(box.u[2], ZVector3(0.0f, 0.0f, scale.z));
}

} // namespace

// Fills models by hand, without reading a file, so a test decides the vertices, the entry bases
// and the load state by itself.
class MeshColliderTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        // The scenes belong to a singleton and outlive the test, so a model left here would be
        // seen by the next one. Erasing an id that was not added does nothing.
        scenes.erase(cModel);
        scenes.erase(cOtherModel);
        PhysicsTest::TearDown();
    }

    // A model read as far as state, its entries starting at the bases given.
    SceneFBX& Model(unsigned id, const std::vector<ZVector3>& positions, const std::vector<unsigned>& bases,
                    LoadState state = LoadState::Parsed)
    {
        // Makes the model or reuses the one under this id, which is why positions, entries and
        // state are all set anew. The reference stays valid when further models are added, as a
        // std::map does not move its elements.
        SceneFBX& model = scenes[id];
        model.positions = positions;
        model.entries.clear();
        for (const unsigned base : bases)
        {
            model.entries.emplace_back();
            // An entry is given no end: it runs to the next entry's base or, for the last one, to
            // the end of the positions.
            model.entries.back().baseVertex = base;
        }
        model.loadState = state;
        return model;
    }

    // An object showing entry of model, with a mesh collider joined as a
    // scene load leaves it.
    MeshCollider* MeshObject(const std::string& objectName, const ZVector3& position, const ZVector3& scale,
                             int sceneId, int entry)
    {
        GameObject* const object = MakeObject(objectName, position, scale);
        MeshComponent* const mesh = dynamic_cast<MeshComponent*>(factory.AddComponent(object, "MeshComponent", false));
        mesh->m_SceneID = sceneId;
        mesh->m_MeshEntryID = entry;
        MeshCollider* const collider = dynamic_cast<MeshCollider*>(factory.AddComponent(object, "MeshCollider", false));
        // The mesh is read by the first Detect after this, which leaves a test room to put other
        // shapes in place beforehand.
        collider->Init();
        return collider;
    }

    std::map<unsigned, SceneFBX>& scenes = graphics::GetInstance().scenes;
};

// Each row: a model's entries and positions, the object showing one entry,
// and the bounds the first refresh gives it: e in model units, the axes
// carrying the object's scale, the sphere out to the farthest face centre.
TEST_F(MeshColliderTest, TheEntrysBoundsArePlacedWithTheObject)
{
    // Positions 0 to 7 are the cube and 8 to 9 are two opposite corners, enough to span a box with
    // centre (4, 0.5, 0.25) and half extents (1, 0.5, 0.25). With bases 0 and 8, each entry must
    // measure its own part alone.
    std::vector<ZVector3> twoEntries = CubeCorners(ZVector3(-1.0f), ZVector3(1.0f));
    twoEntries.emplace_back(3.0f, 0.0f, 0.0f);
    twoEntries.emplace_back(5.0f, 1.0f, 0.5f);
    struct Case
    {
        const char*           label;
        std::vector<ZVector3> positions;
        std::vector<unsigned> bases;
        int                   entry;
        ZVector3              position;
        ZVector3              scale;
        ZVector3              centre;
        ZVector3              halfExtents;
        float                 radius;
    };
    // For the uneven scale, the model's centre (4, 0.5, 0.25) times (2, 3, 4) is (8, 1.5, 1), and
    // the position (1, 1, 1) moves it to (9, 2.5, 2). The half sizes in the world are (2, 1.5, 1),
    // and the largest gives the radius 2.
    const std::vector<Case> cases = {
        { "a cube moved and scaled", CubeCorners(ZVector3(-1.0f), ZVector3(1.0f)), { 0 }, 0, ZVector3(5.0f, 0.0f, 0.0f),
          ZVector3(2.0f), ZVector3(5.0f, 0.0f, 0.0f), ZVector3(1.0f), 2.0f },
        { "off the origin", CubeCorners(ZVector3(3.0f, 0.0f, 0.0f), ZVector3(5.0f, 1.0f, 0.5f)), { 0 }, 0, ZVector3(),
          ZVector3(1.0f), ZVector3(4.0f, 0.5f, 0.25f), ZVector3(1.0f, 0.5f, 0.25f), 1.0f },
        { "scaled unevenly", CubeCorners(ZVector3(3.0f, 0.0f, 0.0f), ZVector3(5.0f, 1.0f, 0.5f)), { 0 }, 0,
          ZVector3(1.0f, 1.0f, 1.0f), ZVector3(2.0f, 3.0f, 4.0f), ZVector3(9.0f, 2.5f, 2.0f), ZVector3(1.0f, 0.5f, 0.25f),
          2.0f },
        { "the first entry ends where the next begins", twoEntries, { 0, 8 }, 0, ZVector3(), ZVector3(1.0f), ZVector3(),
          ZVector3(1.0f), 1.0f },
        { "the last entry ends with the positions", twoEntries, { 0, 8 }, 1, ZVector3(), ZVector3(1.0f),
          ZVector3(4.0f, 0.5f, 0.25f), ZVector3(1.0f, 0.5f, 0.25f), 1.0f },
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.label);
        Model(cModel, row.positions, row.bases);
        MeshCollider* const collider = MeshObject("Hull", row.position, row.scale, cModel, row.entry);
        Detect();
        ExpectBox(collider->bc, row.centre, row.halfExtents, row.scale);
        ExpectNear(collider->sc.mCenter, row.centre);
        EXPECT_NEAR(collider->sc.mRadius, row.radius, 1e-5f);
        // These two stay at zero and one: the size is held by e and the scale by the axes, so
        // neither is applied twice.
        EXPECT_EQ(collider->bc.m_halfExtents, ZVector3());
        EXPECT_EQ(collider->bc.e_scale, ZVector3(1.0f));
        for (int i = 0; i < 3; ++i)
        {
            // The scaled axes must be renewed along with u and e; for the uneven row they have the
            // lengths 2, 1.5 and 1.
            ExpectNear(collider->bc.scaledAxes[i], collider->bc.u[i] * collider->bc.e[i]);
        }
        // The same refresh also writes the box into the owner's Transform.
        const OBB& rayBox = TransformOf(collider->owner)->m_box;
        ExpectBox(rayBox, row.centre, row.halfExtents, row.scale);
        DestroyEverything();
    }
}

// The mesh is read once per model and entry: later refreshes only place the
// cached bounds; naming another entry or model reads that one.
TEST_F(MeshColliderTest, TheCacheHoldsUntilTheComponentNamesAnotherMesh)
{
    // Entry 0 is a cube with half extent 1 at positions 0 to 7, entry 1 one with half extent 3 at
    // 8 to 15, so e tells which was read.
    std::vector<ZVector3> positions = CubeCorners(ZVector3(-1.0f), ZVector3(1.0f));
    const std::vector<ZVector3> wide = CubeCorners(ZVector3(-3.0f), ZVector3(3.0f));
    positions.insert(positions.end(), wide.begin(), wide.end());
    SceneFBX& model = Model(cModel, positions, { 0, 8 });
    Model(cOtherModel, CubeCorners(ZVector3(-2.0f), ZVector3(2.0f)), { 0 });
    MeshCollider* const collider = MeshObject("Hull", ZVector3(), ZVector3(1.0f), cModel, 0);
    MeshComponent& mesh = *collider->owner->GetComponent<MeshComponent>();
    Detect();
    ExpectNear(collider->bc.e, ZVector3(1.0f));
    EXPECT_EQ(collider->localVertices.size(), 8u);

    // Changed in place, the model is not read again while the names stay.
    model.positions[0] = ZVector3(-10.0f);
    TransformOf(collider->owner)->m_position = ZVector3(0.0f, 7.0f, 0.0f);
    Detect();
    // Reading the model again would span -10 to 1 and give a half extent of 5.5, so 1 shows that
    // the cached vertices were used, while the centre still follows the object.
    ExpectNear(collider->bc.e, ZVector3(1.0f));
    ExpectNear(collider->bc.c, ZVector3(0.0f, 7.0f, 0.0f));

    // The vertex changed above belongs to entry 0, so entry 1 still measures 3.
    mesh.m_MeshEntryID = 1;
    Detect();
    ExpectNear(collider->bc.e, ZVector3(3.0f));
    EXPECT_EQ(collider->cachedEntryId, 1);

    // The entry goes back to 0 along with the change of model, as the other model has just one.
    mesh.m_SceneID = static_cast<int>(cOtherModel);
    mesh.m_MeshEntryID = 0;
    Detect();
    ExpectNear(collider->bc.e, ZVector3(2.0f));
    EXPECT_EQ(collider->cachedSceneId, static_cast<int>(cOtherModel));
}

// What cannot be read is not: the authored shapes stay, no model is added,
// nothing outside the arrays is touched, and each refresh tries again, so
// the shape follows the mesh from the refresh after the model is ready.
TEST_F(MeshColliderTest, AMeshThatCannotBeReadYetLeavesTheShapesAndIsTriedAgain)
{
    const std::vector<ZVector3> cube = CubeCorners(ZVector3(-1.0f), ZVector3(1.0f));
    struct Case
    {
        const char*           label;
        int                   sceneId;
        int                   entry;
        std::vector<unsigned> bases;
        LoadState             state;
        // What makes the mesh readable: the state, or the names.
        bool                  fixState;
    };
    // The cube has 8 positions. Bases { 3, 3 } make entry 0 run from 3 to 3, which is empty; { 0,
    // 20 } make it end at 20, past the last position; { 9 } makes it start past them.
    const std::vector<Case> cases = {
        { "a model graphics does not hold", 9999, 0, { 0 }, LoadState::Parsed, false },
        { "a negative model id", -1, 0, { 0 }, LoadState::Parsed, false },
        { "a negative entry", static_cast<int>(cModel), -1, { 0 }, LoadState::Parsed, false },
        { "an entry beyond the model's", static_cast<int>(cModel), 1, { 0 }, LoadState::Parsed, false },
        { "a queued model", static_cast<int>(cModel), 0, { 0 }, LoadState::Queued, true },
        { "a model still reading", static_cast<int>(cModel), 0, { 0 }, LoadState::Reading, true },
        { "a model whose read failed", static_cast<int>(cModel), 0, { 0 }, LoadState::Failed, true },
        { "an empty range", static_cast<int>(cModel), 0, { 3, 3 }, LoadState::Parsed, false },
        { "a range beyond the positions", static_cast<int>(cModel), 0, { 0, 20 }, LoadState::Parsed, false },
        { "a range starting past the positions", static_cast<int>(cModel), 0, { 9 }, LoadState::Parsed, false },
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.label);
        SceneFBX& model = Model(cModel, cube, row.bases, row.state);
        // Counted once cModel is in place, so a lookup that inserts a missing id such as 9999
        // would show as a larger count.
        const std::size_t models = scenes.size();
        MeshCollider* const collider = MeshObject("Hull", ZVector3(), ZVector3(1.0f), row.sceneId, row.entry);
        // Set far from the mesh's own bounds, centre 0 and half extent 1, so that any overwriting
        // shows.
        const OBB authored(ZVector3(7.0f), ZVector3(0.5f));
        collider->bc = authored;
        collider->sc = Sphere{ ZVector3(7.0f), 0.5f };
        // The second step starts from whatever the failed first try left behind.
        for (int step = 0; step < 2; ++step)
        {
            Detect();
            EXPECT_EQ(collider->bc.c, authored.c);
            EXPECT_EQ(collider->bc.e, authored.e);
            EXPECT_EQ(collider->sc.mRadius, 0.5f);
            EXPECT_TRUE(collider->localVertices.empty());
            EXPECT_EQ(scenes.size(), models);
        }

        MeshComponent& mesh = *collider->owner->GetComponent<MeshComponent>();
        if (row.fixState)
        {
            // Uploaded must be as readable as Parsed, which the first test's models use.
            model.loadState = LoadState::Uploaded;
        }
        else
        {
            // With one entry starting at 0 the range runs over all 8 positions again. The names
            // are set as well, since some rows fail by the id or the entry alone.
            model.entries.resize(1);
            model.entries[0].baseVertex = 0;
            mesh.m_SceneID = static_cast<int>(cModel);
            mesh.m_MeshEntryID = 0;
        }
        Detect();
        EXPECT_EQ(collider->localVertices.size(), 8u);
        ExpectBox(collider->bc, ZVector3(), ZVector3(1.0f), ZVector3(1.0f));
        // Moved after the read, to show that the shapes now follow the object and the authored
        // ones are gone.
        TransformOf(collider->owner)->m_position = ZVector3(0.0f, 0.0f, -3.0f);
        Detect();
        ExpectNear(collider->bc.c, ZVector3(0.0f, 0.0f, -3.0f));
        ExpectNear(collider->sc.mCenter, ZVector3(0.0f, 0.0f, -3.0f));
        DestroyEverything();
    }
}

// A clone carries its source's pointers; its Init drops them, so it writes
// nothing of the source's, and its first refresh reads its own owner's mesh.
TEST_F(MeshColliderTest, ACloneInitTouchesNothingOfItsSource)
{
    Model(cModel, CubeCorners(ZVector3(-1.0f), ZVector3(1.0f)), { 0 });
    Model(cOtherModel, CubeCorners(ZVector3(-2.0f), ZVector3(2.0f)), { 0 });
    MeshCollider* const source = MeshObject("Source", ZVector3(), ZVector3(1.0f), cModel, 0);
    // Gives the source its pointers; without them the clone would have nothing to carry over and
    // the checks after Init would prove nothing.
    Detect();
    Transform& sourceTransform = *TransformOf(source->owner);
    ASSERT_EQ(source->transform, &sourceTransform);
    // A box that no refresh here would produce, together with a cleared m_matrixValid, reveals a
    // write or a matrix rebuild made through the copied pointer.
    const OBB sentinel(ZVector3(42.0f), ZVector3(4.0f));
    sourceTransform.m_box = sentinel;
    sourceTransform.m_matrixValid = false;

    GameObject* const copyObject = MakeObject("Copy", ZVector3(10.0f, 0.0f, 0.0f));
    MeshComponent* const copyMesh =
        dynamic_cast<MeshComponent*>(factory.AddComponent(copyObject, "MeshComponent", false));
    copyMesh->m_SceneID = static_cast<int>(cOtherModel);
    MeshCollider* const copy = dynamic_cast<MeshCollider*>(source->Clone());
    EXPECT_EQ(copy->transform, &sourceTransform);
    // The clone is entered by hand, without AddComponent. Owner and id come first, and both maps
    // must hold the same id for the object to lead to this copy. All of it is done before Init.
    copy->owner = copyObject;
    copy->componentID = 700000;
    factory.GetComponentMap()["MeshCollider"][copy->componentID] = copy;
    copyObject->components["MeshCollider"] = copy->componentID;
    ++Interface::storeGeneration;

    copy->Init();
    EXPECT_EQ(copy->transform, nullptr);
    EXPECT_EQ(copy->meshComponent, nullptr);
    EXPECT_EQ(sourceTransform.m_box.c, sentinel.c);
    EXPECT_FALSE(sourceTransform.m_matrixValid);
    // Read before the next Detect, which refreshes the source as well.
    EXPECT_EQ(source->bc.c, ZVector3());

    Detect();
    EXPECT_EQ(copy->transform, TransformOf(copyObject));
    EXPECT_EQ(copy->meshComponent, copyMesh);
    // The half extent 2 comes from cOtherModel; vertices kept from the source would give 1.
    ExpectBox(copy->bc, ZVector3(10.0f, 0.0f, 0.0f), ZVector3(2.0f), ZVector3(1.0f));
    ExpectBox(TransformOf(copyObject)->m_box, ZVector3(10.0f, 0.0f, 0.0f), ZVector3(2.0f), ZVector3(1.0f));
    // The source keeps its own mesh and place after the copy has been refreshed.
    ExpectBox(source->bc, ZVector3(), ZVector3(1.0f), ZVector3(1.0f));
}
