/*
 * Pins the position of virtual operations in the tables of the factory interface, Component,
 * Monobehaviour and Collider. SlotOf turns a pointer to a virtual member into a slot number, and
 * ExpectConsecutive compares a list of named slots with a run of numbers from a given start. The
 * lists therefore have to stand in the order of the declarations, and moving, inserting or
 * removing a virtual function in a header makes a test fail. The decoding relies on the Itanium
 * C++ ABI's layout of member pointers.
 */
#include "physics/Collider.h"
#include "runtime/FactoryInterface.h"
#include "runtime/Monobehaviour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The program and the behaviours library call through virtual tables compiled
// from these headers: the slot of every operation is part of the contract.

namespace
{

// A pointer to a virtual member holds 1 + the byte offset of its slot.
template<typename Member>
long SlotOf(Member member)
{
    // In this layout a member pointer is two words, the function part and an adjustment to the
    // object pointer. Another size would mean another layout, so the build stops instead of
    // decoding nonsense.
    static_assert(sizeof(Member) == 2 * sizeof(std::uintptr_t));
    std::uintptr_t words[2];
    // The language has no cast from a member pointer to an integer, so its bytes are copied out.
    std::memcpy(words, &member, sizeof(words));
    // With 8-byte pointers slot 3 lies at offset 24 and is stored as 25, which leaves remainder 1.
    // A function that is not virtual stores its address here, which normally leaves no such
    // remainder.
    EXPECT_EQ(words[0] % sizeof(void*), 1u) << "not a virtual operation";
    // Whole-number division drops the extra 1: 25 / 8 gives slot 3.
    return static_cast<long>(words[0] / sizeof(void*));
}

struct Slot
{
    std::string operation;
    long        slot;
};

void ExpectConsecutive(const std::vector<Slot>& slots, long first)
{
    // The expected number goes up even after a mismatch. One operation inserted in the header thus
    // makes all later entries fail, and the first name reported shows where the order changed.
    long expected = first;
    for (const Slot& s : slots)
    {
        EXPECT_EQ(s.slot, expected) << s.operation;
        ++expected;
    }
}

// Builds the label and the slot from one word, so the name in a failure message cannot differ from
// the operation measured. The operation must not be overloaded, or the template could not tell
// which one is meant.
#define FACTORY_SLOT(op) Slot{ #op, SlotOf(&Interface::FactoryInterface::op) }

TEST(FactoryInterfaceOrder, FollowsTheTableAfterTheDestructor)
{
    // A new virtual function belongs here at the same place as in the interface, and the count
    // below must grow with it.
    const std::vector<Slot> slots = {
        FACTORY_SLOT(RegisterCoreComponents),
        FACTORY_SLOT(Init),
        FACTORY_SLOT(FlushPendingChanges),
        FACTORY_SLOT(GetGameObjectMap),
        FACTORY_SLOT(SavePrefab),
        FACTORY_SLOT(SaveMaterial),
        FACTORY_SLOT(ApplyChangesToInstances),
        FACTORY_SLOT(ApplyChangesToPrefab),
        FACTORY_SLOT(LoadScene),
        FACTORY_SLOT(GetSceneLoadedFlag),
        FACTORY_SLOT(SaveScene),
        FACTORY_SLOT(WriteComponentBlock),
        FACTORY_SLOT(CloneComponent),
        FACTORY_SLOT(GetComponentMap),
        FACTORY_SLOT(GetPrefabComponentMap),
        FACTORY_SLOT(GetPrefabMap),
        FACTORY_SLOT(GetMaterialMap),
        FACTORY_SLOT(GetCurrentSceneName),
        FACTORY_SLOT(GetFamilyIDList),
        FACTORY_SLOT(GetGameObjectByID),
        FACTORY_SLOT(GetGameObjectHandleByID),
        FACTORY_SLOT(GetGameObjectBySceneID),
        FACTORY_SLOT(GetGameObjectByNameIDPair),
        FACTORY_SLOT(GetHierarchyChangedFlag),
        FACTORY_SLOT(RecompileScripts),
        FACTORY_SLOT(PushUndoState),
        FACTORY_SLOT(Undo),
        FACTORY_SLOT(Redo),
        FACTORY_SLOT(BackupScene),
        FACTORY_SLOT(CopyScene),
        FACTORY_SLOT(DestroyAllGameObjects),
        FACTORY_SLOT(FindGameObject),
        FACTORY_SLOT(FindGameObjectHandle),
        FACTORY_SLOT(FindGameObjects),
        FACTORY_SLOT(FindGameObjectWithTag),
        FACTORY_SLOT(FindGameObjectsWithTag),
        FACTORY_SLOT(FindGameObjectHandlesWithTag),
        FACTORY_SLOT(FindGameObjectHandleWithTag),
        FACTORY_SLOT(FindGameObjectsWithComponent),
        FACTORY_SLOT(AddComponent),
        FACTORY_SLOT(RemoveComponent),
        FACTORY_SLOT(CreateGameObject),
        FACTORY_SLOT(InstantiatePrefab),
        FACTORY_SLOT(InstantiatePrefabHandle),
        FACTORY_SLOT(DuplicateGameObject),
        FACTORY_SLOT(ChangeScene),
        FACTORY_SLOT(PrintObjectCount),
        FACTORY_SLOT(IsRecompiling),
        FACTORY_SLOT(GetChangedClasses),
        FACTORY_SLOT(GetOldPrototypes),
        FACTORY_SLOT(GetLateStartList),
        FACTORY_SLOT(AddToLateStartList),
        FACTORY_SLOT(GetPlayState),
        FACTORY_SLOT(PushLogMessage),
        FACTORY_SLOT(ResetLogMessages),
        FACTORY_SLOT(GetLogMessages),
        FACTORY_SLOT(ClearLogMessages),
        FACTORY_SLOT(ClearDeletedPtrs),
        FACTORY_SLOT(ReassignDeletedPtrs),
        FACTORY_SLOT(DestroyGameObject),
        FACTORY_SLOT(DestroyPrefab),
        FACTORY_SLOT(SwapLiveAndBackup),
        FACTORY_SLOT(GetObjectCounter),
        FACTORY_SLOT(SetComponentVariableFromText),
        FACTORY_SLOT(SetGameObjectVariableFromText),
        FACTORY_SLOT(ResolveGameObjectLinks),
        FACTORY_SLOT(LoadResourceFolder),
        FACTORY_SLOT(ReadPrefab),
        FACTORY_SLOT(SwapReloadedBehaviours),
    };
    // Guards the list itself: an entry dropped from the end would leave the rest consecutive and
    // go unnoticed. With 69 operations from slot 2 on, the last one is in slot 70.
    ASSERT_EQ(slots.size(), 69u);
    // The destructor takes the first two slots (complete and deleting forms).
    ExpectConsecutive(slots, 2);
}

TEST(ComponentOrder, MonobehaviourAddsItsHandlersAfterTheSixOfComponent)
{
    // These five fill slots 0 to 4. The destructor is the sixth operation and takes slots 5 and 6,
    // so the first function added by a derived class is in slot 7.
    ExpectConsecutive({
                          { "GetClass", SlotOf(&Component::GetClass) },
                          { "Clone", SlotOf(&Component::Clone) },
                          { "AddToImGUIPlusPlus", SlotOf(&Component::AddToImGUIPlusPlus) },
                          { "PrintVariable", SlotOf(&Component::PrintVariable) },
                          { "Init", SlotOf(&Component::Init) },
                      },
                      0);
    // Ten handlers, in slots 7 to 16. A behaviours library built against another order would have
    // the wrong handler called, with no error from the compiler or linker.
    ExpectConsecutive({
                          { "Start", SlotOf(&Monobehaviour::Start) },
                          { "LateStart", SlotOf(&Monobehaviour::LateStart) },
                          { "Update", SlotOf(&Monobehaviour::Update) },
                          { "OnCollisionEnter", SlotOf(&Monobehaviour::OnCollisionEnter) },
                          { "OnCollisionStay", SlotOf(&Monobehaviour::OnCollisionStay) },
                          { "OnCollisonEnd", SlotOf(&Monobehaviour::OnCollisonEnd) },
                          { "OnTriggerEnter", SlotOf(&Monobehaviour::OnTriggerEnter) },
                          { "OnTriggerStay", SlotOf(&Monobehaviour::OnTriggerStay) },
                          { "OnTriggerEnd", SlotOf(&Monobehaviour::OnTriggerEnd) },
                          { "OnDestroy", SlotOf(&Monobehaviour::OnDestroy) },
                      },
                      7);
    // Collider extends Component's table separately, so its own functions start at 7 again. Its
    // Update and that of Monobehaviour both land in slot 9, but they are different operations in
    // different tables.
    ExpectConsecutive({
                          { "AddToPhysics", SlotOf(&Collider::AddToPhysics) },
                          { "RemoveFromPhysics", SlotOf(&Collider::RemoveFromPhysics) },
                          { "Update", SlotOf(&Collider::Update) },
                      },
                      7);
}

} // namespace
