/*
 * Runs objects filed in a test factory through component lookup, destruction marking and parent
 * and child links, and checks the state each step leaves. Objects refer to one another and to
 * their components by integer id, so a test files an object in the live store before any call can
 * reach it. The first tests use the factory fixture directly, while the hierarchy tests start from
 * five roots and compare a text dump of ids, families, parents and children. Table-driven cases
 * rebuild the fixture between entries because the steps change the links in place.
 */
#include "runtime/tests/FactoryFixture.h"

#include "physics/Collider.h"

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Component classes named at global scope: their type names are their keys.
class RuntimeTestCollider : public Collider
{
public:
    Component* GetClass() override { return new RuntimeTestCollider(); }
    Component* Clone() override { return new RuntimeTestCollider(*this); }
};

namespace
{

TEST_F(FactoryTest, UntypedGetComponentReadsTheGivenStoreWithoutChangingIt)
{
    // The numbers are the object's id and, below, the component's id; a lookup goes from type name
    // to component id to store entry.
    GameObject* const ship = AddLive("Ship", 1);
    Monobehaviour* const live = AddLiveComponent<Monobehaviour>(ship, "Monobehaviour", 4);
    EXPECT_EQ(ship->GetComponent("Monobehaviour"), live);
    EXPECT_EQ(ship->GetComponent("Transform"), nullptr);

    // Listed by the object, absent from the store: a prefab's id looked up
    // in the live store.
    ship->components["Transform"] = 5;
    // The store still holds a Monobehaviour under id 4, but the object now lists id 6, so the
    // lookup must miss rather than settle for another entry of that name.
    ship->components["Monobehaviour"] = 6;
    // A full copy taken before the lookups. A lookup that used operator[] on the store would
    // insert empty entries, and the comparison afterwards would show them.
    const ComponentMap before = factory.GetComponentMap();
    EXPECT_EQ(ship->GetComponent("Transform"), nullptr);
    EXPECT_EQ(ship->GetComponent("Monobehaviour"), nullptr);
    EXPECT_EQ(factory.GetComponentMap(), before);

    ComponentMap prefabStore;
    Monobehaviour prefabBehaviour;
    // Id 6 missed in the live store and is found here, so the store passed in decides the result.
    // The map holds plain pointers, which is why a component on the stack can be filed.
    prefabStore["Monobehaviour"][6] = &prefabBehaviour;
    EXPECT_EQ(ship->GetComponent("Monobehaviour", &prefabStore), &prefabBehaviour);
}

TEST_F(FactoryTest, TypedGetComponentLooksUpTheTypeNameAndChecksTheClass)
{
    GameObject* const ship = AddLive("Ship", 1);
    RuntimeTestCollider* const collider = AddLiveComponent<RuntimeTestCollider>(ship, "RuntimeTestCollider", 2);
    EXPECT_EQ(ship->GetComponent<RuntimeTestCollider>(), collider);
    // The key is the asked type's own name, not that of a derived class.
    EXPECT_EQ(ship->GetComponent<Collider>(), nullptr);

    // Filed under a name whose class it is not: the run-time check fails.
    AddLiveComponent<RuntimeTestCollider>(ship, "Monobehaviour", 3);
    // The entry filed as Monobehaviour is really a RuntimeTestCollider. The typed form turns that
    // into null, while the untyped form hands the pointer back, so its callers must know the class
    // themselves.
    EXPECT_EQ(ship->GetComponent<Monobehaviour>(), nullptr);
    EXPECT_NE(ship->GetComponent("Monobehaviour"), nullptr);
}

TEST_F(FactoryTest, DestroyMarksTheObjectAndItsDescendantsOnce)
{
    GameObject* const root = AddLive("Root", 1);
    GameObject* const child = AddLive("Child", 2);
    GameObject* const grandChild = AddLive("GrandChild", 3);
    // Id 9 names no live object, so the walk down from root has to step over it and still reach 2
    // and then 3.
    root->childrenID = { 2, 9 };
    child->childrenID = { 3 };

    // Null makes the object itself the target; passing another object, as further down, targets
    // that one instead.
    root->Destroy(nullptr);
    EXPECT_EQ(root->toBeDestroyed, 1);
    EXPECT_EQ(child->toBeDestroyed, 1);
    EXPECT_EQ(grandChild->toBeDestroyed, 1);

    // Already marked: not descended into again.
    child->toBeDestroyed = 0;
    root->Destroy(nullptr);
    EXPECT_EQ(child->toBeDestroyed, 0);
    child->toBeDestroyed = 0;
    grandChild->toBeDestroyed = 0;
    // The target is root, which is still marked, so the call stops there and child stays at 0
    // although the call was made on it.
    child->Destroy(root);
    EXPECT_EQ(child->toBeDestroyed, 0);
    // Clearing root's mark opens the walk again: the next call marks root and goes down through
    // child to grandChild.
    root->toBeDestroyed = 0;
    child->Destroy(root);
    EXPECT_EQ(root->toBeDestroyed, 1);
    EXPECT_EQ(grandChild->toBeDestroyed, 1);
}

TEST_F(FactoryTest, WalksOverLoopedChildIdsEnd)
{
    GameObject* const first = AddLive("First", 1);
    GameObject* const second = AddLive("Second", 2);
    // Object 1 lists 2 and 2 lists 1. Looking for 7, which neither has, forces the search round
    // the whole loop, so it ends only if visited objects are not entered again.
    first->childrenID = { 2 };
    second->childrenID = { 1 };
    EXPECT_FALSE(first->HasChildrenByID(7));
    EXPECT_TRUE(first->HasChildrenByID(2));
    first->DestroyAllChildren();
    EXPECT_EQ(first->toBeDestroyed, 1);
    EXPECT_EQ(second->toBeDestroyed, 1);
}

// Both act on the target, not on the object they are called on.
TEST_F(FactoryTest, ComponentsAreAddedAndRemovedThroughTheFactory)
{
    factory.RegisterCoreComponents();
    GameObject* const caller = AddLive("Caller", 1);
    GameObject* const ship = AddLive("Ship", 2);
    // The last argument picks the store: false files the component in the live one, where the
    // default lookup finds it.
    EXPECT_TRUE(caller->AddComponent(ship, "Transform", false));
    EXPECT_NE(ship->GetComponent("Transform"), nullptr);
    EXPECT_TRUE(caller->components.empty());
    EXPECT_TRUE(caller->RemoveComponent(ship, "Transform", false));
    EXPECT_EQ(ship->GetComponent("Transform"), nullptr);
    // Indexing with operator[] creates a missing group, so this holds whether removal leaves an
    // empty "Transform" group or drops the name.
    EXPECT_TRUE(factory.GetComponentMap()["Transform"].empty());

    // Created after the successful calls, so the exact comparison below sees just the message of
    // the failed one.
    CoutCapture capture;
    EXPECT_FALSE(caller->AddComponent(ship, "NoSuchComponent", false));
    EXPECT_EQ(capture.Text(), "AddComponent: no registered class makes a \"NoSuchComponent\"\n");
}

TEST(GameObjectState, GettersReachTheMembers)
{
    GameObject object;
    // These getters return references, so assigning to the call writes the member itself; the
    // checks below read the fields back directly.
    object.GetName() = "Ship";
    object.GetPrefabName() = "Fighter";
    object.GetTag() = "Enemy";
    object.GetActiveState() = 0;
    object.GetToBeDestroyed() = 1;
    object.id = 12;
    object.familyID = 3;
    object.GetAllComponent()["Transform"] = 4;
    EXPECT_EQ(object.name, "Ship");
    EXPECT_EQ(object.tag, "Enemy");
    EXPECT_EQ(object.isActive, 0);
    EXPECT_EQ(object.toBeDestroyed, 1);
    EXPECT_EQ(object.GetFamilyID(), 3);
    EXPECT_EQ(object.components.at("Transform"), 4);
    // The pair is built from the prefab name and the id, not from the object's own name: "Fighter"
    // and 12, although the name is "Ship".
    EXPECT_EQ(object.GetNameIDPair(), (std::pair<std::string, int>("Fighter", 12)));

    GameObject other;
    EXPECT_FALSE(object.IsDontDestroyOnLoad());
    // As with Destroy, null stands for the object itself and a pointer names another target, so
    // the two calls together flag both objects.
    object.DontDestroyOnLoad(nullptr);
    object.DontDestroyOnLoad(&other);
    EXPECT_TRUE(object.IsDontDestroyOnLoad());
    EXPECT_TRUE(other.IsDontDestroyOnLoad());
}

// Five live roots 1 to 5; each case runs its steps from there and reads back
// every object as "id:family/parent[children]" and the family-id list.
class HierarchyTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be ready first, because AddLive files the new objects in its
        // factory.
        FactoryTest::SetUp();
        for (int id = 1; id <= 5; ++id)
        {
            objects[id] = AddLive("Object" + std::to_string(id), id);
        }
        // "Wing" is a prefix of "WingTip", which lets the name search prove that it compares whole
        // names.
        objects[2]->name = "Wing";
        objects[3]->name = "WingTip";
    }

    // The map keeps objects in id order, so the text is stable, while children and family ids
    // appear in list order and a changed order shows up. Object 2 under parent 1 with child 3
    // reads "2:1/1[3,]"; a root has parent -1.
    std::string State() const
    {
        std::ostringstream text;
        for (const std::map<int, GameObject*>::value_type& entry : objects)
        {
            const GameObject* const object = entry.second;
            text << object->id << ':' << object->familyID << '/' << object->parentID << '[';
            for (const int child : object->childrenID)
            {
                text << child << ',';
            }
            text << "] ";
        }
        text << "roots";
        for (const int family : factory.GetFamilyIDList())
        {
            text << ' ' << family;
        }
        return text.str();
    }

    // Plain pointers to the live objects. SetUp assigns the same five keys again, so a TearDown
    // must be followed by SetUp before they are used.
    std::map<int, GameObject*> objects;
};

struct HierarchyCase
{
    std::string                                         label;
    std::function<void(std::map<int, GameObject*>&)> steps;
    // The State() text after the steps. The refusal cases leave it empty and compare with a dump
    // taken beforehand.
    std::string                                         expected;
};

TEST_F(HierarchyTest, FamilyIdsFollowEachChange)
{
    // In the second case 4 joins 3 and gets family 3; 3 joins 2, so 3 and 4 get family 2; 2 joins
    // 1, so 2 and 3 get family 1. Object 4 is then two levels below the one that moved and stays
    // at 2. An object that becomes a root again goes to the end of the family list, hence "1 4 5
    // 2".
    const std::vector<HierarchyCase> cases = {
        { "a child takes its parent's family",
          [](auto& o) { o[2]->SetParent(1); },
          "1:1/-1[2,] 2:1/1[] 3:3/-1[] 4:4/-1[] 5:5/-1[] roots 1 3 4 5" },
        { "direct children follow, a grandchild keeps its family",
          [](auto& o) { o[4]->SetParent(3); o[3]->SetParent(2); o[2]->SetParent(1); },
          "1:1/-1[2,] 2:1/1[3,] 3:1/2[4,] 4:2/3[] 5:5/-1[] roots 1 5" },
        { "a second SetChildren adds no entry but sets the family",
          [](auto& o) { o[2]->SetParent(1); o[2]->familyID = 7; o[1]->SetChildren(2); },
          "1:1/-1[2,] 2:1/1[] 3:3/-1[] 4:4/-1[] 5:5/-1[] roots 1 3 4 5" },
        { "a child moved to another parent leaves the first",
          [](auto& o) { o[3]->SetParent(1); o[3]->SetParent(2); },
          "1:1/-1[] 2:2/-1[3,] 3:2/2[] 4:4/-1[] 5:5/-1[] roots 1 2 4 5" },
        { "RemoveParent makes a root again",
          [](auto& o) { o[3]->SetParent(2); o[2]->SetParent(1); o[2]->RemoveParent(); },
          "1:1/-1[] 2:2/-1[3,] 3:2/2[] 4:4/-1[] 5:5/-1[] roots 1 4 5 2" },
        { "RemoveParent on a root changes nothing",
          [](auto& o) { o[1]->RemoveParent(); },
          "1:1/-1[] 2:2/-1[] 3:3/-1[] 4:4/-1[] 5:5/-1[] roots 1 2 3 4 5" },
        { "RemoveChild leaves the parent id and the roots to the caller",
          [](auto& o) { o[3]->SetParent(2); o[2]->SetParent(1); o[1]->RemoveChild(2); },
          "1:1/-1[] 2:2/1[3,] 3:2/2[] 4:4/-1[] 5:5/-1[] roots 1 4 5" },
        { "a child of a root moves up to be a root",
          [](auto& o) { o[3]->SetParent(2); o[2]->SetParent(1); o[2]->LiveWithGrandParent(); },
          "1:1/-1[] 2:2/-1[3,] 3:2/2[] 4:4/-1[] 5:5/-1[] roots 1 4 5 2" },
        { "a grandchild moves up to its grandparent",
          [](auto& o) { o[3]->SetParent(2); o[2]->SetParent(1); o[3]->LiveWithGrandParent(); },
          "1:1/-1[2,3,] 2:1/1[] 3:1/1[] 4:4/-1[] 5:5/-1[] roots 1 4 5" },
        { "a root has nowhere to move",
          [](auto& o) { o[1]->LiveWithGrandParent(); },
          "1:1/-1[] 2:2/-1[] 3:3/-1[] 4:4/-1[] 5:5/-1[] roots 1 2 3 4 5" },
    };
    for (const HierarchyCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // GoogleTest has already run SetUp once for the whole test, so every case first takes down
        // what is there and then builds five fresh roots.
        TearDown();
        SetUp();
        c.steps(objects);
        EXPECT_EQ(State(), c.expected);
    }
}

// A link that would make an object its own ancestor, or that names no live
// object, is refused and changes nothing.
TEST_F(HierarchyTest, LinksThatWouldLoopOrDangleAreRefused)
{
    // Every case starts from the chain 1 over 2 over 3, with 4 and 5 as roots. The return value is
    // checked inside the steps, the unchanged state after them.
    const std::vector<HierarchyCase> cases = {
        { "parent of itself", [](auto& o) { EXPECT_FALSE(o[1]->SetParent(1)); }, "" },
        { "parent of its child", [](auto& o) { EXPECT_FALSE(o[1]->SetParent(2)); }, "" },
        { "parent of its grandchild", [](auto& o) { EXPECT_FALSE(o[1]->SetParent(3)); }, "" },
        { "parent that does not exist", [](auto& o) { EXPECT_FALSE(o[4]->SetParent(99)); }, "" },
        { "child of itself", [](auto& o) { EXPECT_FALSE(o[2]->SetChildren(2)); }, "" },
        { "child that is an ancestor", [](auto& o) { EXPECT_FALSE(o[3]->SetChildren(1)); }, "" },
        { "child that does not exist", [](auto& o) { EXPECT_FALSE(o[4]->SetChildren(99)); }, "" },
    };
    for (const HierarchyCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        // Asserted rather than expected, because without this chain the ancestor cases would have
        // no loop to refuse.
        ASSERT_TRUE(objects[3]->SetParent(2));
        ASSERT_TRUE(objects[2]->SetParent(1));
        const std::string before = State();
        // Starts after the chain is built, so the message found below comes from the refused step.
        CoutCapture capture;
        c.steps(objects);
        EXPECT_EQ(State(), before);
        EXPECT_NE(capture.Text().find("Cannot make object"), std::string::npos);
    }
}

TEST_F(HierarchyTest, ChildrenAreFoundByIdAndWholeName)
{
    objects[3]->SetParent(2);
    objects[2]->SetParent(1);
    objects[5]->SetParent(1);
    // Id 42 belongs to no object. GetChildren keeps its place in the list as a null, so callers
    // must check every element.
    objects[1]->childrenID.push_back(42);

    EXPECT_EQ(objects[1]->GetChildren(), (std::list<GameObject*>{ objects[2], objects[5], nullptr }));
    EXPECT_EQ(objects[3]->GetParent(), objects[2]);
    EXPECT_EQ(objects[1]->GetParent(), nullptr);
    EXPECT_EQ(objects[2]->parent, objects[1]);
    EXPECT_TRUE(objects[1]->HasChildren());
    EXPECT_FALSE(objects[3]->HasChildren());

    // An object counts as being in its own subtree, and the search goes deeper than direct
    // children: 3 is found from 1 through 2.
    EXPECT_TRUE(objects[1]->HasChildrenByID(1));
    EXPECT_TRUE(objects[1]->HasChildrenByID(3));
    EXPECT_FALSE(objects[2]->HasChildrenByID(1));
    EXPECT_FALSE(objects[1]->HasChildrenByID(4));

    EXPECT_EQ(objects[1]->GetChildByName("Wing"), objects[2]);
    // "Win" fails as a mere prefix. "WingTip" fails because object 3 is a grandchild and the name
    // search covers direct children alone.
    EXPECT_EQ(objects[1]->GetChildByName("Win"), nullptr);
    EXPECT_EQ(objects[1]->GetChildByName("WingTip"), nullptr);
}

TEST_F(HierarchyTest, RemoveChildAtAPositionReturnsTheNextOne)
{
    objects[2]->SetParent(1);
    objects[3]->SetParent(1);
    objects[4]->SetParent(1);
    // The children are 2, 3 and 4, so the second position is 3. Erasing a list element invalidates
    // its iterator, which is why a loop must go on from the returned one, here at 4.
    std::list<int>::iterator position = std::next(objects[1]->childrenID.begin());
    position = objects[1]->RemoveChild(3, position);
    EXPECT_EQ(*position, 4);
    EXPECT_EQ(objects[1]->childrenID, (std::list<int>{ 2, 4 }));
    // A removed child falls back to its own id as family.
    EXPECT_EQ(objects[3]->familyID, 3);
}

// A root that was once a child no longer points at its old parent, which may
// be deleted by now.
TEST_F(HierarchyTest, BecomingARootForgetsTheOldParent)
{
    objects[2]->SetParent(1);
    objects[2]->RemoveParent();
    EXPECT_EQ(objects[2]->parent, nullptr);
    objects[3]->SetParent(1);
    // The parent, 1, is itself a root, so moving up one level makes 3 a root and takes the second
    // path that must clear the pointer.
    objects[3]->LiveWithGrandParent();
    EXPECT_EQ(objects[3]->parent, nullptr);
}

} // namespace
