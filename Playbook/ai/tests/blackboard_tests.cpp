/*
 * Pins down who owns the values in a Blackboard and when they change. Publish sets a key only if
 * it has no value yet, Write replaces the value but not its type, and Read returns a pointer to
 * the stored value or null. The later tests cover copies of a whole blackboard and BlackboardSlot,
 * which must notice when the store behind it changes.
 */
#include "ai/Blackboard.h"

#include "ai/tests/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int Lines(const std::string& text)
{
    int count = 0;
    for (const char c : text)
    {
        count += c == '\n' ? 1 : 0;
    }
    return count;
}

TEST(Blackboard, TheFirstPublisherKeepsAHeapCopyOfItsValue)
{
    Blackboard blackboard;
    std::string publisherName = "Fighter";
    blackboard.Publish("targetName", publisherName);
    blackboard.Publish("targetName", std::string("Drone"));
    // The caller's string changes after publishing; the held value must not follow it.
    publisherName = "Changed";

    const std::string* const held = blackboard.Read<std::string>("targetName");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, "Fighter");
    EXPECT_NE(held, &publisherName);
    EXPECT_EQ(blackboard.Entries().at("targetName").typeName, "string");

    // A second publisher of another type changes nothing either.
    blackboard.Publish("targetName", 5);
    // Had the int replaced the string, this typed read would return null.
    EXPECT_EQ(*blackboard.Read<std::string>("targetName"), "Fighter");
}

TEST(Blackboard, AWriteCopiesIntoTheKeysOwnValue)
{
    Blackboard blackboard;
    float published = 20.0f;
    blackboard.Publish("maxSpeed", published);
    // The pointer is kept across the write below to show that a write reuses the stored object, so
    // pointers from an earlier Read stay valid.
    float* const held = blackboard.Read<float>("maxSpeed");

    float writer = 35.0f;
    EXPECT_TRUE(blackboard.Write("maxSpeed", writer));
    writer = 50.0f;
    // Changing both source variables shows that neither Publish nor Write kept a reference to
    // them.
    published = 1.0f;
    // The same object as before, now holding the written value.
    EXPECT_EQ(blackboard.Read<float>("maxSpeed"), held);
    EXPECT_EQ(*held, 35.0f);
}

TEST(Blackboard, AWriteToAKeyWithoutValueStoresAHeapCopy)
{
    Blackboard blackboard;
    ZVector3 caller(1.0f, 2.0f, 3.0f);
    // Without an earlier Publish, the write itself creates the key and settles its type.
    EXPECT_TRUE(blackboard.Write("moveTarget", caller));
    caller = ZVector3(9.0f, 9.0f, 9.0f);

    const ZVector3* const held = blackboard.Read<ZVector3>("moveTarget");
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &caller);
    EXPECT_EQ(*held, ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(blackboard.Entries().at("moveTarget").typeName, "Vector3");
}

TEST(Blackboard, ReadingAnAbsentKeyAddsNothing)
{
    Blackboard blackboard;
    blackboard.Publish("arrivalRad", 20.0f);

    EXPECT_EQ(blackboard.Read<ZVector3>("alignmentVec"), nullptr);
    // Reading must not insert the key the way operator[] of a standard map would.
    EXPECT_FALSE(blackboard.Has("alignmentVec"));
    // Another type than the key holds reads as absent too.
    EXPECT_EQ(blackboard.Read<int>("arrivalRad"), nullptr);
    EXPECT_EQ(blackboard.Entries().size(), 1u);
}

TEST(Blackboard, AWriteOfAnotherTypeIsRefusedWithOneMessage)
{
    Blackboard blackboard;
    blackboard.Publish("targetID", -1);

    // The capture starts after Publish, so only the two refused writes can add lines, one each.
    CoutCapture capture;
    EXPECT_FALSE(blackboard.Write("targetID", std::string("Fighter")));
    // A float is not converted to the key's int either; 2.5 is refused, not stored as 2.
    EXPECT_FALSE(blackboard.Write("targetID", 2.5f));
    EXPECT_EQ(Lines(capture.Text()), 2);
    EXPECT_NE(capture.Text().find("targetID"), std::string::npos);

    // The key keeps its type and value, and is freed as an int at the end.
    ASSERT_NE(blackboard.Read<int>("targetID"), nullptr);
    EXPECT_EQ(*blackboard.Read<int>("targetID"), -1);
    EXPECT_EQ(blackboard.Entries().at("targetID").typeName, "int");
}

// Every type a key can hold, in one blackboard; the sanitizer build sees any
// value freed twice, freed as the wrong type or never freed.
void FillEveryType(Blackboard& blackboard)
{
    // Each key is spelled like the type name the blackboard reports, which lets the copy test
    // compare the two directly.
    blackboard.Publish("int", 1);
    blackboard.Publish("long", 2L);
    blackboard.Publish("float", 3.0f);
    blackboard.Publish("bool", true);
    blackboard.Publish("string", std::string("a string too long for the small-string buffer"));
    blackboard.Publish("Vector2", ZVector2(1.0f, 2.0f));
    blackboard.Publish("Vector3", ZVector3(1.0f, 2.0f, 3.0f));
    blackboard.Publish("Vector4", ZVector4(1.0f, 2.0f, 3.0f, 4.0f));
}

TEST(Blackboard, ACopyDuplicatesEveryValue)
{
    // The source lives on the heap so that it can be destroyed while its copies are still in use.
    auto source = std::make_unique<Blackboard>();
    FillEveryType(*source);
    for (const Blackboard::EntryMap::value_type& entry : source->Entries())
    {
        EXPECT_EQ(entry.second.typeName, entry.first);
    }

    Blackboard copy(*source);
    // Different addresses show that the string was duplicated and is not shared.
    EXPECT_NE(copy.Read<std::string>("string"), source->Read<std::string>("string"));
    copy.Write("string", std::string("changed in the copy"));
    copy.Write("Vector3", ZVector3(7.0f, 7.0f, 7.0f));
    EXPECT_EQ(*source->Read<std::string>("string"), "a string too long for the small-string buffer");
    EXPECT_EQ(*source->Read<ZVector3>("Vector3"), ZVector3(1.0f, 2.0f, 3.0f));

    Blackboard assigned;
    // The target already holds an "int" of 5, so the assignment has to replace an existing value;
    // 1 is expected afterwards.
    assigned.Publish("int", 5);
    assigned = copy;
    // From here on, the reads work only if each copy owns its values.
    source.reset();
    EXPECT_EQ(*copy.Read<std::string>("string"), "changed in the copy");
    EXPECT_EQ(*assigned.Read<std::string>("string"), "changed in the copy");
    EXPECT_EQ(*assigned.Read<long>("long"), 2L);
    EXPECT_EQ(*assigned.Read<int>("int"), 1);
    EXPECT_EQ(*assigned.Read<ZVector4>("Vector4"), ZVector4(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(assigned.Entries().size(), 8u);
}

// A slot finds its key again once keys were added or the store replaced,
// never an old value.
TEST(Blackboard, ASlotSeesKeysAddedAfterItLookedAndNothingOfAReplacedStore)
{
    const std::string key = "maxSpeed";
    Blackboard blackboard;
    BlackboardSlot<float> slot(key);
    // The first lookup misses on purpose: the slot must not remember the miss once the key is
    // published. Until then Read returns the fallback, here 7.
    EXPECT_EQ(slot.Find(&blackboard), nullptr);
    EXPECT_EQ(slot.Read(&blackboard, 7.0f), 7.0f);
    blackboard.Publish(key, 20.0f);
    ASSERT_NE(slot.Find(&blackboard), nullptr);
    EXPECT_EQ(slot.Find(&blackboard), blackboard.Read<float>(key));

    // The value travels both ways: a write to the blackboard shows through the slot, and a write
    // through the slot shows in the blackboard.
    blackboard.Write(key, 35.0f);
    EXPECT_EQ(slot.Read(&blackboard, 0.0f), 35.0f);
    slot.Write(&blackboard, 40.0f);
    EXPECT_EQ(*blackboard.Read<float>(key), 40.0f);

    // Assignment replaces the stored values, so a pointer the slot found earlier no longer counts
    // and it has to look again.
    blackboard = Blackboard();
    EXPECT_EQ(slot.Find(&blackboard), nullptr);
    slot.Write(&blackboard, 12.0f);
    EXPECT_EQ(*blackboard.Read<float>(key), 12.0f) << "a write gives the key its value";

    Blackboard other;
    other.Publish(key, 3.0f);
    // The same slot now gets a second blackboard and must return its 3, not the 12 from the first.
    EXPECT_EQ(slot.Read(&other, 0.0f), 3.0f);
    EXPECT_EQ(slot.Find(nullptr), nullptr);

    BlackboardSlot<int> wrongType(key);
    // The key exists but holds a float, so a slot for int finds nothing.
    EXPECT_EQ(wrongType.Find(&other), nullptr);
}

} // namespace
