/*
 * Checks how coroutines are registered and when a new one first runs. Numbered starts get rising
 * ids; unique starts get a key cut from their text and are refused while that key is busy. A
 * coroutine with a zero wait runs in two passes and is removed in the third, which is when its key
 * becomes free. The last tests start coroutines from inside a pass, where the result depends on
 * the kind of start and, for names, on key order.
 */
#include "infrastructure/tests/CoroutineFixture.h"

namespace
{

struct KeyCase
{
    const char* text;
    const char* key;
};

class UniqueKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(UniqueKeyTest, IsThePartAfterTheLastSpace)
{
    // A text without a space is its own key, and one that ends in a space has an empty key. A tab
    // does not split, so it stays in the key.
    EXPECT_EQ(UniqueCoroutineKey(GetParam().text), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Texts, UniqueKeyTest,
                         ::testing::Values(KeyCase{ "Fire()", "Fire()" },
                                           KeyCase{ "CountdownToLaser(10.0f)", "CountdownToLaser(10.0f)" },
                                           KeyCase{ "ChangeState(state, timeTillChange)", "timeTillChange)" },
                                           KeyCase{ "ChangeState(ArmSweepDown, timeTillSweep)", "timeTillSweep)" },
                                           KeyCase{ "Fire() ", "" },
                                           KeyCase{ "", "" },
                                           KeyCase{ "Fire()\t", "Fire()\t" }));

TEST_F(CoroutineTest, NumbersCountFromZeroAfterAClear)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    Recorder log{ &frame, {} };
    // Two starts move the numbering on, so a 0 after the clear shows that it began again.
    StartCoroutine(script->Segments(0.0f, &log), owner);
    StartCoroutine(script->Segments(0.0f, &log), owner);
    coroutines.ClearCoroutines();

    EXPECT_EQ(StartCoroutine(script->Segments(0.0f, &log), owner), 0);
    RunFrames(3); // the first one finishes and is removed
    ASSERT_EQ(coroutines.Find(0), nullptr);
    // The removed coroutine's number is not given out again, although no coroutine is left.
    EXPECT_EQ(StartCoroutine(script->Segments(0.0f, &log), owner), 1);
    EXPECT_EQ(StartCoroutine(script->Segments(0.0f, &log), owner), 2);
}

TEST_F(CoroutineTest, AStoppedNumberStaysEmptyAndLaterNumbersHold)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    Recorder first{ &frame, {} };
    Recorder second{ &frame, {} };
    const int a = StartCoroutine(script->Segments(1.0f, &first), owner);
    const int b = StartCoroutine(script->Segments(0.0f, &second), owner);

    coroutines.StopCoroutine(a);
    // Stopping a number twice, a negative one or one never given out has no effect on the other
    // coroutines.
    coroutines.StopCoroutine(a);
    coroutines.StopCoroutine(-1);
    coroutines.StopCoroutine(42);
    RunFrames(2);

    EXPECT_EQ(coroutines.Find(a), nullptr);
    EXPECT_TRUE(first.segments.empty());
    EXPECT_EQ(second.segments, (std::vector<int>{ 1, 2 }));
    EXPECT_EQ(b, 1);
}

TEST_F(CoroutineTest, ABusyKeyStartsNothing)
{
    GameObject* const owner = AddLive("Beam");
    Script* const script = AddScript(owner);
    Recorder first{ &frame, {} };
    Recorder second{ &frame, {} };

    EXPECT_EQ(StartUniqueCoroutine("Fire()", script->Segments(0.0f, &first), owner), "Fire()");
    // The refused coroutine is never registered; its frame goes with the temporary handle and its
    // body never runs.
    EXPECT_EQ(StartUniqueCoroutine("Fire()", script->Segments(0.0f, &second), owner), "");
    RunFrames(2);

    EXPECT_EQ(first.segments, (std::vector<int>{ 1, 2 }));
    EXPECT_TRUE(second.segments.empty());
}

TEST_F(CoroutineTest, AKeyIsFreeAgainOnceItsCoroutineIsRemoved)
{
    GameObject* const owner = AddLive("Beam");
    Script* const script = AddScript(owner);
    Recorder log{ &frame, {} };
    StartUniqueCoroutine("Fire()", script->Segments(0.0f, &log), owner);

    RunFrames(2); // finished, not yet removed
    // The body ended in frame 2, but its entry stays until the next pass, so the key is still
    // busy.
    EXPECT_EQ(StartUniqueCoroutine("Fire()", script->Segments(0.0f, &log), owner), "");
    RunFrame();   // removed
    EXPECT_EQ(StartUniqueCoroutine("Fire()", script->Segments(0.0f, &log), owner), "Fire()");
}

// Texts with one last part share a key, whatever comes before it.
TEST_F(CoroutineTest, TextsWithOneLastPartShareTheKey)
{
    GameObject* const owner = AddLive("Arm");
    Script* const script = AddScript(owner);
    Recorder log{ &frame, {} };

    EXPECT_EQ(StartUniqueCoroutine("ChangeState(state, timeTillChange)", script->Segments(1.0f, &log), owner),
              "timeTillChange)");
    // Both texts end in the same part after their last space, so this start meets the key taken
    // above, though the calls named in them differ.
    EXPECT_EQ(StartUniqueCoroutine("Other(x, timeTillChange)", script->Segments(1.0f, &log), owner), "");
    EXPECT_EQ(StartUniqueCoroutine("ChangeState(ArmSweepDown, timeTillSweep)", script->Segments(1.0f, &log), owner),
              "timeTillSweep)");
}

TEST_F(CoroutineTest, TheEmptyKeyRegistersLikeAnyOther)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    Recorder log{ &frame, {} };

    EXPECT_EQ(StartUniqueCoroutine("Fire() ", script->Segments(1.0f, &log), owner), "");
    // The return value looks the same as that of a refused start, so the map entry and the
    // recorded segment show that the coroutine was registered and ran.
    ASSERT_EQ(coroutines.uniqueCoroutines.count(""), 1u);
    EXPECT_NE(coroutines.uniqueCoroutines[""], nullptr);
    RunFrame();
    EXPECT_EQ(log.segments, std::vector<int>{ 1 });
}

TEST_F(CoroutineTest, StoppingAKeyFreesIt)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    Recorder first{ &frame, {} };
    Recorder second{ &frame, {} };
    const std::string key = StartUniqueCoroutine("SpawnRings()", script->Segments(1.0f, &first), owner);
    RunFrame();

    coroutines.StopUniqueCoroutine(key);
    // Stopping leaves the key in the map with a null handle, and such an entry counts as free.
    EXPECT_EQ(coroutines.uniqueCoroutines[key], nullptr);
    // Stopping an unknown key adds a null entry for it, which must not block the later start under
    // that key.
    coroutines.StopUniqueCoroutine("NeverUsed()");
    ASSERT_EQ(coroutines.uniqueCoroutines.count("NeverUsed()"), 1u);
    EXPECT_EQ(coroutines.uniqueCoroutines["NeverUsed()"], nullptr);

    EXPECT_EQ(StartUniqueCoroutine("NeverUsed()", script->Segments(0.0f, &second), owner), "NeverUsed()");
    // Frame 1 has passed, so the second coroutine runs in frames 2 and 3. Left alone, the first
    // would have finished its 1 second wait around frame 12; running to frame 13 shows that it
    // stays stopped.
    RunFrames(12);
    EXPECT_EQ(first.segments, std::vector<int>{ 1 });
    EXPECT_EQ(second.segments, (std::vector<int>{ 2, 3 }));
}

// Starts the given coroutines from inside its own first segment.
ZEnum<void> Starter(GameObject* const owner, Script* const script, Recorder* const numbered,
                    Recorder* const named, const char* const key)
{
    // A null recorder leaves out that kind of start, so a test can look at one kind alone.
    if (numbered != nullptr)
    {
        StartCoroutine(script->Segments(0.0f, numbered), owner);
    }
    if (named != nullptr)
    {
        StartUniqueCoroutine(key, script->Segments(0.0f, named), owner);
    }
    // The body has no yield, so this statement is what makes the function a coroutine.
    co_return;
}

TEST_F(CoroutineTest, ANumberedStartDuringAPassWaitsForTheNextPass)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    Recorder numbered{ &frame, {} };
    StartCoroutine(Starter(owner, script, &numbered, nullptr, ""), owner);

    // The new coroutine already has its number in this pass but is not stepped until the next.
    RunFrame();
    EXPECT_TRUE(numbered.segments.empty());
    RunFrame();
    EXPECT_EQ(numbered.segments, std::vector<int>{ 2 });
}

TEST_F(CoroutineTest, ANamedStartDuringTheListWalkRunsInTheSamePass)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    Recorder named{ &frame, {} };
    StartCoroutine(Starter(owner, script, nullptr, &named, "A()"), owner);

    // Numbered coroutines are stepped before named ones, so a name added during the first walk is
    // met by the second walk of the same frame.
    RunFrame();
    EXPECT_EQ(named.segments, std::vector<int>{ 1 });
}

struct MapWalkCase
{
    const char* name;
    const char* startedKey;
    // The frame in which the started coroutine runs its first segment.
    int         firstFrame;
};

class NamedStartDuringTheMapWalk : public CoroutineTest, public ::testing::WithParamInterface<MapWalkCase>
{
};

// The starter runs under "M()"; a key after it is met later in the same walk.
TEST_P(NamedStartDuringTheMapWalk, RunsWhenTheWalkReachesItsKey)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    Recorder named{ &frame, {} };
    // In key order "M()" lies between "A()" and "Z()". The walk has yet to reach "Z()", which runs
    // in frame 1, but has passed "A()", which waits for frame 2.
    StartUniqueCoroutine("M()", Starter(owner, script, nullptr, &named, GetParam().startedKey), owner);

    RunFrames(2);
    // Stops the test here if nothing ran, because front must not be called on an empty vector.
    ASSERT_FALSE(named.segments.empty());
    EXPECT_EQ(named.segments.front(), GetParam().firstFrame);
}

// The generated test names come from the name field, since the keys contain parentheses, which a
// test name may not have.
INSTANTIATE_TEST_SUITE_P(Keys, NamedStartDuringTheMapWalk,
                         ::testing::Values(MapWalkCase{ "After", "Z()", 1 }, MapWalkCase{ "Before", "A()", 2 }),
                         [](const ::testing::TestParamInfo<MapWalkCase>& info) { return std::string(info.param.name); });

} // namespace
