/*
 * Checks that the test program, the probe library and Bedrock share one factory, first by
 * comparing addresses, then by passing handles and objects between them. Equal contents would
 * prove little, since a second copy of a static could hold the same values.
 */
#include "runtime/tests/FactoryFixture.h"

#include "runtime/GameObjectHolder.h"
#include "runtime/tests/probe/FactoryProbe.h"

namespace
{

// This program, the probe library and Bedrock: three binaries, one factory.
TEST_F(FactoryTest, ThreeBinariesSeeOneFactory)
{
    EXPECT_EQ(ProbeFactory(), GetFactory());
    EXPECT_EQ(ProbeClassDataMap(), &Interface::FactoryInterface::GetClassDataMap());

    // The probe's own calls through the interface land on the same members.
    const ProbeView view = ProbeViewOfFactory();
    EXPECT_EQ(view.liveObjects, &factory.GetGameObjectMap());
    EXPECT_EQ(view.liveComponents, &factory.GetComponentMap());
    EXPECT_EQ(view.familyIDs, &factory.GetFamilyIDList());
    EXPECT_EQ(view.playState, &factory.GetPlayState());
    EXPECT_EQ(view.objectCounter, &factory.GetObjectCounter());
    EXPECT_EQ(view.logMessages, &factory.GetLogMessages());

    ProbeLog("from the probe");
    EXPECT_EQ(factory.GetLogMessages(), std::vector<std::string>{ "from the probe" });
}

TEST_F(FactoryTest, AHandleFromTheProbeReadsTheSameEntryHere)
{
    GameObject* const ship = AddLive("Ship", 6);
    Monobehaviour* const behaviour = AddLiveComponent<Monobehaviour>(ship, "Monobehaviour", 2);
    // AddLive does not fill the id table; this does, so both lookups below get an entry that holds
    // the ship.
    factory.ReassignDeletedPtrs();

    const GameObjectHolder fromProbe = ProbeFindHandle("Ship");
    const GameObjectHolder fromHere = factory.GetGameObjectHandleByID(6);
    EXPECT_EQ(*fromProbe, ship);
    EXPECT_TRUE(fromProbe == fromHere);
    EXPECT_EQ(ProbeReadName(fromHere), "Ship");
    EXPECT_EQ(ProbeBehaviourOf("Ship"), behaviour);

    // Empties the entry behind both handles, so the one made in the probe and the one made here
    // turn empty together.
    factory.ClearDeletedPtrs();
    EXPECT_EQ(ProbeReadName(fromHere), "<empty>");
    EXPECT_TRUE(fromProbe == nullptr);
}

} // namespace
