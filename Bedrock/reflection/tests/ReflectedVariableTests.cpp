/*
 * Checks the table that maps a variable name to a type word and an entry holding a typed pointer
 * to the member. Members get in through AddVariable or AssignVariable, and are reached again
 * through AnyCastOrNew, Set or GetVariableValue, which succeed when the requested type matches the
 * held pointer exactly. Because entries point at members instead of storing values, the tests
 * compare addresses as well as contents. Component and GameObject register differently where the
 * show flag is concerned, and both behaviours are pinned here.
 */
#include "reflection/ReflectedVariable.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"

#include "math/Vector2.h"
#include "math/Vector3.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

// Registers five of its members by address. otherMass stays out of the table so that a test can
// point "mass" at it, and names passes 0 as third argument so that its show flag differs from the
// 1 the others get.
class Probe : public Component
{
public:
    Probe()
    {
        AddVariable("mass", &mass);
        AddVariable("velocity", &velocity);
        AddVariable("names", &names, 0);
        AddVariable("label", &label);
        AddVariable("familyID", &familyID);
    }

    Component* GetClass() override { return new Probe(); }
    Component* Clone() override { return new Probe(*this); }
    void       AddToImGUIPlusPlus() override {}

    float                    mass = 1.0f;
    float                    otherMass = 2.0f;
    ZVector3                 velocity;
    std::vector<std::string> names;
    std::string              label;
    long                     familyID = 7;
};

// One expected table row; the word is compared with both the pair's first half and the entry's
// typeName, which agree after registration.
struct WordCase
{
    std::string name;
    std::string word;
    int         show;
};

TEST(ComponentVariables, AreRegisteredWithTheirWordsInNameOrder)
{
    const Probe probe;
    const WordCase expected[] = {
        { "familyID", "long", 1 },
        { "label", "string", 1 },
        { "mass", "float", 1 },
        { "names", "vec|string", 0 },
        { "velocity", "Vector3", 1 },
    };
    ASSERT_EQ(probe.varMap.size(), std::size(expected));
    // The table iterates by name, not in the constructor's order of registration. The size check
    // above has to stop the test on a mismatch, as the loop advances this iterator without testing
    // for the end.
    VarMap::const_iterator it = probe.varMap.begin();
    for (const WordCase& c : expected)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(it->first, c.name);
        EXPECT_EQ(it->second.first, c.word);
        EXPECT_EQ(it->second.second.typeName, c.word);
        EXPECT_EQ(it->second.second.show, c.show);
        ++it;
    }
    // Equal addresses show that the entry refers to the member itself and not to a copy of its
    // value.
    EXPECT_EQ(AnyCastOrNew<float>(&probe.varMap.at("mass").second), &probe.mass);
    EXPECT_EQ(AnyCastOrNew<long>(&probe.varMap.at("familyID").second), &probe.familyID);
}

// Registering a known name replaces its pointer and adds no row, so the size stays 5. The show
// flag is set anew too: "names" was registered with 0 and becomes 1 because this call leaves the
// argument out.
TEST(ComponentVariables, LastRegistrationWins)
{
    Probe probe;
    probe.AddVariable("names", &probe.names);
    probe.AddVariable("mass", &probe.otherMass);
    EXPECT_EQ(probe.varMap.size(), 5u);
    EXPECT_EQ(AnyCastOrNew<float>(&probe.varMap["mass"].second), &probe.otherMass);
    EXPECT_EQ(probe.varMap["mass"].second.show, 1);
    EXPECT_EQ(probe.varMap["names"].second.show, 1);
}

// Copying a table copies pointers, so a write through the copy lands in the source object, which
// must outlive it. The show flags are not carried over: "names" has 0 in the source and 1 in the
// copy.
TEST(ComponentVariables, CopiedTableStillReachesTheSourceMembers)
{
    Probe source;
    VarMap copy = source.varMap;
    *AnyCastOrNew<float>(&copy["mass"].second) = 9.0f;
    EXPECT_EQ(source.mass, 9.0f);
    for (const VarMap::value_type& variable : copy)
    {
        SCOPED_TRACE(variable.first);
        EXPECT_EQ(variable.second.second.show, 1);
    }
}

TEST(VarEntries, NewEntryIsEmptyAndShown)
{
    VarMap variables;
    // This first lookup creates the row; the later lookups of the same name find it, so the
    // reference stays good.
    const VarEntry& entry = variables["unknown"].second;
    EXPECT_TRUE(variables["unknown"].first.empty());
    EXPECT_TRUE(entry.typeName.empty());
    EXPECT_FALSE(entry.value.has_value());
    EXPECT_EQ(entry.show, 1);
}

// Copy construction and assignment both take the pointer and the word but set show to 1. Code that
// needs a hidden entry to stay hidden must set the flag again after copying.
TEST(VarEntries, CopyKeepsThePointerAndIsShown)
{
    float member = 3.0f;
    VarPair slot;
    AssignVariable(slot, std::pair<std::string, float*>("float", &member));
    // Both sides start from 0, here and on the assigned entry below, so a 1 afterwards can come
    // only from the copy itself.
    slot.second.show = 0;

    const VarEntry copied(slot.second);
    VarEntry assigned;
    assigned.show = 0;
    assigned = slot.second;
    // The cast gives both list elements the same pointer type, without which the list's type could
    // not be deduced.
    for (const VarEntry* entry : { &copied, static_cast<const VarEntry*>(&assigned) })
    {
        EXPECT_EQ(AnyCastOrNew<float>(entry), &member);
        EXPECT_EQ(entry->typeName, "float");
        EXPECT_EQ(entry->show, 1);
    }
}

// A failed read returns a new default object instead of null, and the entry does not keep it:
// after 5 is written through the first result, the next read gives 0 again. A null entry and an
// entry holding a null member pointer take the same path, so a caller cannot detect failure by
// testing for null.
TEST(TypedAccess, FailsToAnUnownedFreshDefault)
{
    VarMap variables;
    int* const unowned = AnyCastOrNew<int>(&variables["empty"].second);
    ASSERT_NE(unowned, nullptr);
    EXPECT_EQ(*unowned, 0);
    *unowned = 5;
    EXPECT_EQ(*AnyCastOrNew<int>(&variables["empty"].second), 0);
    EXPECT_EQ(*AnyCastOrNew<int>(nullptr), 0);

    VarPair nullMember;
    AssignVariable(nullMember, std::pair<std::string, std::string*>("string", nullptr));
    ASSERT_NE(AnyCastOrNew<std::string>(&nullMember.second), nullptr);
    EXPECT_TRUE(AnyCastOrNew<std::string>(&nullMember.second)->empty());
}

// The match is on type, not on size, so a long is not readable as int even on platforms where both
// have 32 bits.
TEST(TypedAccess, NeedsTheExactPointerType)
{
    long member = 12;
    VarPair slot;
    AssignVariable(slot, std::pair<std::string, long*>("long", &member));
    EXPECT_NE(AnyCastOrNew<int>(&slot.second), reinterpret_cast<int*>(&member));
    EXPECT_EQ(*AnyCastOrNew<int>(&slot.second), 0);
    EXPECT_EQ(AnyCastOrNew<long>(&slot.second), &member);
}

// With a matching type, Set writes through the held pointer and returns that pointer, leaving the
// caller's object unattached.
TEST(TypedSetter, CopiesIntoTheHeldMember)
{
    Probe probe;
    VarPair& slot = probe.varMap["mass"];
    const float value = 4.5f;
    EXPECT_EQ(slot.second.Set(&value), &probe.mass);
    EXPECT_EQ(probe.mass, 4.5f);
    EXPECT_EQ(slot.second.typeName, "float");

    bool flag = true;
    VarPair boolSlot;
    AssignVariable(boolSlot, std::pair<std::string, bool*>("bool", &flag));
    const bool off = false;
    boolSlot.second.Set(&off);
    EXPECT_FALSE(flag);
    EXPECT_EQ(boolSlot.second.typeName, "bool");

    const std::string text = "Big Ship";
    probe.varMap["label"].second.Set(&text);
    EXPECT_EQ(probe.label, "Big Ship");
}

// On a mismatch Set returns a fresh default, here an int of 0, and leaves the member alone, yet
// the entry's typeName becomes "int". The pair's first half still says "float", so the two words
// can differ from then on.
TEST(TypedSetter, OfAnotherTypeChangesOnlyTheWord)
{
    Probe probe;
    VarPair& slot = probe.varMap["mass"];
    const int value = 8;
    EXPECT_EQ(*slot.second.Set(&value), 0);
    EXPECT_EQ(probe.mass, 1.0f);
    EXPECT_EQ(slot.second.typeName, "int");
    EXPECT_EQ(slot.first, "float");
}

// An entry without a pointer stores the one it is given, so the first object must live as long as
// the entry is used. The second call finds an int pointer already held and copies 11 into that
// first object instead of switching to the new one.
TEST(TypedSetter, OnAnEmptyEntryAdoptsTheCallersObject)
{
    VarMap blackboard;
    int first = 3;
    EXPECT_EQ(blackboard["count"].second.Set(&first), &first);
    EXPECT_EQ(blackboard["count"].second.typeName, "int");
    EXPECT_TRUE(blackboard["count"].first.empty());

    const int second = 11;
    EXPECT_EQ(blackboard["count"].second.Set(&second), &first);
    EXPECT_EQ(first, 11);
}

// The keys are not always the member names: "gameObjName" refers to name and "tagName" to tag.
TEST(GameObjectVariables, AreTheElevenOfTheObjectBlock)
{
    const GameObject object;
    const WordCase expected[] = {
        { "childrenID", "list|int", 1 },
        { "dontDestroyOnLoad", "bool", 1 },
        { "familyID", "long", 1 },
        { "gameObjID", "int", 1 },
        { "gameObjName", "string", 1 },
        { "isActive", "int", 1 },
        { "parent", "GameObject", 1 },
        { "prefabName", "string", 1 },
        { "sceneID", "string", 1 },
        { "tagName", "string", 1 },
        { "toBeDestroyed", "int", 1 },
    };
    ASSERT_EQ(object.varMap.size(), std::size(expected));
    VarMap::const_iterator it = object.varMap.begin();
    for (const WordCase& c : expected)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(it->first, c.name);
        EXPECT_EQ(it->second.first, c.word);
        EXPECT_EQ(it->second.second.typeName, c.word);
        EXPECT_EQ(it->second.second.show, c.show);
        ++it;
    }

    const VarMap& variables = object.varMap;
    // The member is itself a pointer, so the requested type is GameObject* although the word is
    // plain "GameObject".
    EXPECT_EQ(AnyCastOrNew<GameObject*>(&variables.at("parent").second), &object.parent);
    EXPECT_EQ(AnyCastOrNew<std::list<int>>(&variables.at("childrenID").second), &object.childrenID);
    EXPECT_EQ(AnyCastOrNew<long>(&variables.at("familyID").second), &object.familyID);
    EXPECT_EQ(AnyCastOrNew<std::string>(&variables.at("gameObjName").second), &object.name);
    EXPECT_EQ(AnyCastOrNew<std::string>(&variables.at("tagName").second), &object.tag);
    EXPECT_EQ(GetVariableValue<std::string>(variables, "prefabName"), "NONE");
    EXPECT_EQ(GetVariableValue<long>(variables, "familyID"), -1);
}

// Unlike the Component registration above, registering a known name on a GameObject replaces the
// pointer but keeps a show flag of 0.
TEST(GameObjectVariables, RegistrationLeavesShowAlone)
{
    GameObject object;
    object.varMap["isActive"].second.show = 0;
    object.AddVariable("isActive", &object.toBeDestroyed);
    EXPECT_EQ(object.varMap["isActive"].second.show, 0);
    EXPECT_EQ(AnyCastOrNew<int>(&object.varMap["isActive"].second), &object.toBeDestroyed);
}

// A missing name and a wrong element type both give an empty vector, and the lookup by name adds
// no row to the table.
TEST(VariableValues, AreCopiesOrDefaults)
{
    std::vector<ZVector2> points = { ZVector2(1.0f, 2.0f), ZVector2(3.0f, 4.0f) };
    VarMap variables;
    AssignVariable(variables["points"], std::pair<std::string, std::vector<ZVector2>*>("vec|Vector2", &points));

    EXPECT_EQ(GetVariableValue<std::vector<ZVector2>>(variables, "points"), points);
    EXPECT_EQ(GetVariableValue<std::vector<ZVector2>>(variables.at("points").second), points);
    EXPECT_TRUE(GetVariableValue<std::vector<ZVector2>>(variables, "absent").empty());
    EXPECT_EQ(variables.count("absent"), 0u);
    EXPECT_TRUE(GetVariableValue<std::vector<ZVector3>>(variables, "points").empty());
}

}
