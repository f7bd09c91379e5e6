/*
 * Checks how edits travel between a prefab template and its instances, in both directions. Tests
 * build instances, take undo snapshots as the baseline, edit one side, then call
 * ApplyChangesToInstances or ApplyChangesToPrefab and inspect the other side. The order matters: a
 * value set on an instance before the baseline counts as its own and is kept, while a value that
 * still equals the template's earlier one is overwritten. Component sets are compared too, since
 * applying can add or remove components as well as change values.
 */
#include "runtime/tests/UndoFixture.h"

#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "runtime/Transform.h"

#include <string>
#include <vector>

namespace
{

using MathLib::ZVector3;

// A "Drone" template with a Transform and a box collider, and instances of it.
class PropagationTest : public UndoTest
{
protected:
    // The scale is set to 1 here, before any instance exists, so instances start from a known
    // value that later tests can differ from.
    void SetUp() override
    {
        UndoTest::SetUp();
        prefab = AddPrefab("Drone", { "Transform", "BoxCollider" });
        PrefabComponent<Transform>(prefab)->m_scale = ZVector3(1.0f, 1.0f, 1.0f);
    }

    GameObject* Instance()
    {
        GameObject* const instance = factory.InstantiatePrefab("Drone");
        EXPECT_NE(instance, nullptr);
        return instance;
    }

    Transform*   TemplateTransform() { return PrefabComponent<Transform>(prefab); }
    BoxCollider* TemplateBox() { return PrefabComponent<BoxCollider>(prefab); }

    GameObject* prefab = nullptr;
};

// Needs two snapshots, one before and one after the template edits, because the earlier template
// value decides which instance fields may change. For scale, plain still holds 1 and becomes 2,
// while edited holds 7 and keeps it.
TEST_F(PropagationTest, TemplateEditsReachInstancesThatStillHeldTheEarlierValue)
{
    GameObject* const plain = Instance();
    GameObject* const edited = Instance();
    LiveComponent<Transform>(edited)->m_scale = ZVector3(7.0f, 7.0f, 7.0f);
    // A component the template lacks; applying the template is expected to take it off again.
    factory.AddComponent(plain, "Rigidbody", false);
    factory.PushUndoState(1);

    TemplateTransform()->m_scale = ZVector3(2.0f, 2.0f, 2.0f);
    TemplateTransform()->m_rotationAxis = ZVector3(0.0f, 90.0f, 0.0f);
    TemplateTransform()->m_position = ZVector3(5.0f, 5.0f, 5.0f);
    TemplateBox()->isTrigger = true;
    // The second snapshot holds the edited template; with just the first one, the call would
    // change nothing.
    factory.PushUndoState(1);
    // Read before applying, so the check below shows the instance staying put although the
    // template moved to (5, 5, 5).
    const ZVector3 plainPosition = LiveComponent<Transform>(plain)->m_position;

    EXPECT_TRUE(factory.ApplyChangesToInstances(prefab));

    struct Row
    {
        const char* name;
        GameObject* instance;
        ZVector3    scale;
    };
    for (const Row& row : { Row{ "plain", plain, ZVector3(2.0f, 2.0f, 2.0f) },
                            Row{ "edited by hand", edited, ZVector3(7.0f, 7.0f, 7.0f) } })
    {
        SCOPED_TRACE(row.name);
        Transform* const transform = LiveComponent<Transform>(row.instance);
        EXPECT_EQ(transform->m_scale, row.scale);
        EXPECT_EQ(transform->m_rotationAxis, ZVector3(0.0f, 90.0f, 0.0f));
        EXPECT_EQ(transform->m_position, plainPosition) << "positions are never carried";
        EXPECT_TRUE(LiveComponent<BoxCollider>(row.instance)->isTrigger);
    }
    // The removal has to show in three places: the component lookup, the object's own name-to-ID
    // map and the factory's live group.
    EXPECT_EQ(LiveComponent<Rigidbody>(plain), nullptr);
    EXPECT_FALSE(plain->components.count("Rigidbody"));
    EXPECT_TRUE(factory.GetComponentMap()["Rigidbody"].empty());
    EXPECT_EQ(edited->components.size(), 2u) << "nothing is added to an instance";
}

// Both calls return true even when too few snapshots exist, so the test looks at the data instead.
// Applying to the prefab needs at least one snapshot, applying to instances at least two.
TEST_F(PropagationTest, WithoutEnoughSnapshotsNothingChanges)
{
    struct Case
    {
        const char* name;
        int         pushes;
        bool        toInstances;
    };
    // In this order: the undo list grows from case to case.
    const std::vector<Case> cases = {
        { "to the prefab, no snapshot", 0, false },
        { "to instances, no snapshot", 0, true },
        { "to instances, one snapshot", 1, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* const instance = Instance();
        // Makes the component sets differ, so that an apply which went ahead would have something
        // to add or remove.
        factory.AddComponent(instance, "Rigidbody", false);
        for (int push = 0; push < c.pushes; ++push)
        {
            factory.PushUndoState(1);
        }
        // Both sides start at false and then the source alone is set to true. If the value were
        // carried, the target would turn true as well; for a cast to instances the template must
        // end true and the instance false.
        TemplateBox()->isTrigger = false;
        LiveComponent<BoxCollider>(instance)->isTrigger = false;
        (c.toInstances ? TemplateBox() : LiveComponent<BoxCollider>(instance))->isTrigger = true;
        const std::map<std::string, int> instanceComponents = instance->components;
        const std::map<std::string, int> templateComponents = prefab->components;

        EXPECT_TRUE(c.toInstances ? factory.ApplyChangesToInstances(prefab) : factory.ApplyChangesToPrefab(instance));

        EXPECT_EQ(instance->components, instanceComponents);
        EXPECT_EQ(prefab->components, templateComponents);
        EXPECT_EQ(LiveComponent<BoxCollider>(instance)->isTrigger, !c.toInstances);
        EXPECT_EQ(TemplateBox()->isTrigger, c.toInstances);
        // Removes this case's instance before the next one starts, so later applies do not meet
        // leftovers. The flush is what carries out the marked destruction.
        instance->Destroy();
        factory.FlushPendingChanges();
    }
}

// One snapshot before the edits is enough in this direction. The applied instance overwrites the
// template, and the change then goes on to the other instances under the same rule of keeping
// values that already differed.
TEST_F(PropagationTest, InstanceEditsReachTheTemplateAndTheOtherInstances)
{
    GameObject* const applied = Instance();
    GameObject* const other = Instance();
    GameObject* const own = Instance();
    // Set before the snapshot, so it differs from the template's earlier box and must survive,
    // while isTrigger on the same collider is still carried.
    LiveComponent<BoxCollider>(own)->m_box.e = ZVector3(9.0f, 9.0f, 9.0f);
    factory.AddComponent(other, "Rigidbody", false);
    const ZVector3 otherScale = LiveComponent<Transform>(other)->m_scale;
    factory.PushUndoState(1);

    BoxCollider* const appliedBox = LiveComponent<BoxCollider>(applied);
    appliedBox->m_box.e = ZVector3(4.0f, 4.0f, 4.0f);
    appliedBox->isTrigger = true;
    LiveComponent<Transform>(applied)->m_scale = ZVector3(3.0f, 3.0f, 3.0f);
    LiveComponent<Transform>(applied)->m_position = ZVector3(8.0f, 0.0f, 0.0f);
    // Added after the snapshot, so the template and the other instances have to gain a collider
    // they never had.
    SphereCollider* const extra = dynamic_cast<SphereCollider*>(factory.AddComponent(applied, "SphereCollider", false));
    ASSERT_NE(extra, nullptr);
    extra->isTrigger = true;
    // The template's copy takes over this ID, whereas the copies on other instances must get
    // different ones, since they live in the same component group.
    const int extraID = extra->componentID;

    EXPECT_TRUE(factory.ApplyChangesToPrefab(applied));

    // Every value of the applied instance, its Transform's included.
    EXPECT_EQ(TemplateBox()->m_box.e, ZVector3(4.0f, 4.0f, 4.0f));
    EXPECT_TRUE(TemplateBox()->isTrigger);
    EXPECT_EQ(TemplateTransform()->m_scale, ZVector3(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(TemplateTransform()->m_position, ZVector3(8.0f, 0.0f, 0.0f));
    SphereCollider* const templateSphere = PrefabComponent<SphereCollider>(prefab);
    ASSERT_NE(templateSphere, nullptr);
    EXPECT_EQ(templateSphere->componentID, extraID);
    EXPECT_NE(templateSphere, extra);
    EXPECT_TRUE(templateSphere->isTrigger);
    // A template is not part of the running scene, so its collider must not be entered in physics.
    EXPECT_EQ(TimesInPhysics(templateSphere), 0);

    struct Row
    {
        const char* name;
        GameObject* instance;
        ZVector3    box;
    };
    for (const Row& row : { Row{ "other", other, ZVector3(4.0f, 4.0f, 4.0f) },
                            Row{ "own value", own, ZVector3(9.0f, 9.0f, 9.0f) } })
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LiveComponent<BoxCollider>(row.instance)->m_box.e, row.box);
        EXPECT_TRUE(LiveComponent<BoxCollider>(row.instance)->isTrigger);
        SphereCollider* const sphere = LiveComponent<SphereCollider>(row.instance);
        // Stops the test here, because the lines below dereference the pointer.
        ASSERT_NE(sphere, nullptr);
        EXPECT_NE(sphere->componentID, extraID);
        EXPECT_EQ(sphere->owner, row.instance);
        EXPECT_TRUE(sphere->isTrigger);
    }
    EXPECT_EQ(LiveComponent<Transform>(other)->m_scale, otherScale) << "other instances keep their Transform";
    EXPECT_EQ(LiveComponent<Rigidbody>(other), nullptr);
    EXPECT_FALSE(other->components.count("Rigidbody"));

    // The applied instance keeps exactly its own sphere.
    EXPECT_EQ(LiveComponent<SphereCollider>(applied), extra);
    EXPECT_EQ(applied->components.at("SphereCollider"), extraID);
    // Counting by owner catches a second sphere on the applied instance, which looking up one
    // component by type would not reveal.
    int appliedSpheres = 0;
    for (const ComponentGroup::value_type& entry : factory.GetComponentMap()["SphereCollider"])
    {
        appliedSpheres += entry.second->owner == applied ? 1 : 0;
    }
    EXPECT_EQ(appliedSpheres, 1);
    // One sphere for each of applied, other and own; the template's copy is not in the live map.
    EXPECT_EQ(factory.GetComponentMap()["SphereCollider"].size(), 3u);
}

// The snapshot is taken so that a missing baseline cannot be the reason nothing happens. The
// template count shows that no new prefab is made for Crate, and the scale of 1 from SetUp shows
// that Drone is untouched.
TEST_F(PropagationTest, AnInstanceWithoutATemplateChangesNothing)
{
    GameObject* const loose = Create("Crate", { "Transform" });
    LiveComponent<Transform>(loose)->m_scale = ZVector3(6.0f, 6.0f, 6.0f);
    factory.PushUndoState(1);
    const std::size_t templates = factory.GetPrefabMap().size();

    EXPECT_TRUE(factory.ApplyChangesToPrefab(loose));

    EXPECT_EQ(factory.GetPrefabMap().size(), templates);
    EXPECT_EQ(TemplateTransform()->m_scale, ZVector3(1.0f, 1.0f, 1.0f));
}

} // namespace
