/*
 * Checks that coroutine frames and their conditions are freed once, at the right moment, however a
 * coroutine ends. A FrameProbe passed into a body lives in the frame and raises a counter when the
 * frame is destroyed; recorders show which segments ran. Starting a coroutine registers a copy of
 * the caller's handle, so the frame stays until that copy goes too. The later tests change the
 * registry from inside a running body, let a body throw, and put the slots under load.
 */
#include "infrastructure/tests/CoroutineFixture.h"

#include <algorithm>
#include <stdexcept>

namespace
{

// The body never uses the probe; as a parameter it is destroyed with the frame, not when the body
// ends. With waits at 0 the body finishes in its first step, with 1 in its second.
ZEnum<void> Probed([[maybe_unused]] FrameProbe probe, const int waits)
{
    for (int i = 0; i < waits; ++i)
    {
        co_yield WaitSeconds(0);
    }
}

TEST_F(CoroutineTest, TheLastHandleOfAFrameFreesIt)
{
    GameObject* const owner = AddLive("Ship");
    int releases = 0;
    {
        // The temporary probe is moved into the frame and loses its counter, so only the frame's
        // copy counts.
        ZEnum<void> handle = Probed(FrameProbe(&releases), 1);
        ZEnumBase* const clone = handle.CloneFor(owner);
        ZEnum<void> copy = handle;
        delete clone;
        EXPECT_EQ(releases, 0);
        // Both sides already share the frame. The assignment takes the new reference before
        // dropping the old one, so the count never touches zero on the way.
        copy = handle;
        EXPECT_EQ(releases, 0);
    }
    EXPECT_EQ(releases, 1);
}

TEST_F(CoroutineTest, ARegisteredFrameIsFreedWithItsCopy)
{
    GameObject* const owner = AddLive("Ship");
    struct Case
    {
        const char* how;
        int         framesRun;
    };
    // Three frames are needed for the first case: one wait is yielded in frame 1, the body ends in
    // frame 2, and the pass of frame 3 removes the handle. The other two cases free a frame that
    // has never run.
    for (const Case& c : { Case{ "finished and removed", 3 }, Case{ "stopped", 0 }, Case{ "cleared", 0 } })
    {
        SCOPED_TRACE(c.how);
        int releases = 0;
        const int id = StartCoroutine(Probed(FrameProbe(&releases), 1), owner);
        EXPECT_EQ(releases, 0);
        RunFrames(c.framesRun);
        if (std::string(c.how) == "stopped")
        {
            coroutines.StopCoroutine(id);
        }
        else if (std::string(c.how) == "cleared")
        {
            coroutines.ClearCoroutines();
        }
        EXPECT_EQ(releases, 1);
    }
}

TEST_F(CoroutineTest, AFrameThatNeverStartsIsFreedWithItsHandle)
{
    int releases = 0;
    {
        // The body is suspended before its first statement, yet destroying the frame still
        // destroys the parameters held in it.
        const ZEnum<void> handle = Probed(FrameProbe(&releases), 1);
    }
    EXPECT_EQ(releases, 1);
}

// A refused start makes no copy, so the caller's handle is the frame's last.
TEST_F(CoroutineTest, ARefusedUniqueStartFreesTheFrameWithTheCallersHandle)
{
    GameObject* const owner = AddLive("Ship");
    int kept = 0;
    int refused = 0;
    // The caller's temporary handle is gone at the end of each statement. The first frame lives on
    // through its registered copy, while the second has no other handle.
    StartUniqueCoroutine("Fire()", Probed(FrameProbe(&kept), 5), owner);
    StartUniqueCoroutine("Fire()", Probed(FrameProbe(&refused), 5), owner);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(refused, 1);
    coroutines.ClearCoroutines();
    EXPECT_EQ(kept, 1);
}

class CountedCompare : public CompareBase
{
public:
    explicit CountedCompare(int* deleted) : deletions(deleted) {}
    ~CountedCompare() override { ++*deletions; }
    // Holds at once, so the waiting body goes on at the very next step.
    bool Check() const override { return true; }

private:
    int* deletions;
};

ZEnum<void> TwoConditions(int* const deleted)
{
    co_yield new CountedCompare(deleted);
    co_yield new CountedCompare(deleted);
}

TEST_F(CoroutineTest, AConditionIsReleasedWhenReplacedAndWithItsFrame)
{
    GameObject* const owner = AddLive("Ship");
    int deleted = 0;
    const int id = StartCoroutine(TwoConditions(&deleted), owner);

    // Frame 1 yields the first condition. Frame 2 finds it true and yields the second, which
    // deletes the first, giving 1. Stopping then destroys the frame, whose promise deletes the
    // condition it still holds, giving 2.
    RunFrame();
    EXPECT_EQ(deleted, 0);
    RunFrame();
    EXPECT_EQ(deleted, 1);
    coroutines.StopCoroutine(id);
    EXPECT_EQ(deleted, 2);
}

ZEnum<void> NullCondition(Recorder* const log)
{
    log->Mark();
    co_yield static_cast<CompareBase*>(nullptr);
    log->Mark();
}

TEST_F(CoroutineTest, AConditionWaitWithoutConditionResumesAtTheNextStep)
{
    GameObject* const owner = AddLive("Ship");
    Recorder log{ &frame, {} };
    StartCoroutine(NullCondition(&log), owner);

    // The wait is over at the check in frame 2. The third frame shows that no segment runs after
    // the end.
    RunFrames(3);
    EXPECT_EQ(log.segments, (std::vector<int>{ 1, 2 }));
}

ZEnum<void> ThrowsAtSecondSegment([[maybe_unused]] FrameProbe probe, Recorder* const log)
{
    log->Mark();
    co_yield WaitSeconds(0);
    log->Mark();
    throw std::runtime_error("bad wave");
}

// The frame's crash guard gets the exception; the coroutine is over.
TEST_F(CoroutineTest, AnExceptionOfABodyReachesTheCallerAndEndsTheCoroutine)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    int releases = 0;
    Recorder failing{ &frame, {} };
    Recorder later{ &frame, {} };
    const int id = StartCoroutine(ThrowsAtSecondSegment(FrameProbe(&releases), &failing), owner);
    // Registered after the failing coroutine, so it is stepped after it in a pass and misses the
    // pass that throws.
    StartCoroutine(script->Segments(0.25f, &later), owner);

    RunFrame();
    EXPECT_THROW(RunFrame(), std::runtime_error);
    EXPECT_EQ(failing.segments, (std::vector<int>{ 1, 2 }));
    EXPECT_EQ(later.segments, std::vector<int>{ 1 }); // the rest of that pass is skipped
    // The exception left the pass before the finished coroutine could be removed, so its number
    // can still be found; the next pass removes it.
    ASSERT_NE(coroutines.Find(id), nullptr);
    EXPECT_TRUE(coroutines.Find(id)->IsDone());

    EXPECT_NO_THROW(RunFrames(6));
    EXPECT_EQ(coroutines.Find(id), nullptr);
    EXPECT_EQ(releases, 1);
    // The skipped frame 2 adds no time. Frames 3, 4 and 5 bring the elapsed time to 0.1, 0.2 and
    // 0.3, and frame 6 finds 0.25 passed. Without the exception it would have been frame 5.
    EXPECT_EQ(later.segments, (std::vector<int>{ 1, 6 }));
}

TEST_F(CoroutineTest, MoveNextThrowsOnlyOnce)
{
    GameObject* const owner = AddLive("Ship");
    int releases = 0;
    Recorder log{ &frame, {} };
    ZEnum<void> source = ThrowsAtSecondSegment(FrameProbe(&releases), &log);
    // CloneFor gives the copy the live owner without which MoveNext would end the coroutine at
    // once. Both handles share the frame, so source still holds it after the clone is deleted.
    ZEnumBase* const handle = source.CloneFor(owner);

    EXPECT_TRUE(handle->MoveNext());
    EXPECT_THROW(handle->MoveNext(), std::runtime_error);
    EXPECT_TRUE(handle->IsDone());
    // The stored exception was cleared as it was thrown on, so a further step only reports the end
    // and does not enter the body.
    EXPECT_TRUE(handle->MoveNext());
    delete handle;
}

// Stops its own registered copy in its first segment and yields on.
ZEnum<void> StopsItself(const int* const id, Recorder* const log)
{
    log->Mark();
    // The registered handle is dropped while its body is running, so the frame has to stay alive
    // until this step returns at the yield below.
    CoroutineSystem::GetInstance().StopCoroutine(*id);
    co_yield WaitSeconds(0);
    log->Mark();
}

TEST_F(CoroutineTest, ACoroutineMayStopItself)
{
    GameObject* const owner = AddLive("Ship");
    Recorder log{ &frame, {} };
    int id = -1;
    // The body gets the address of id because the number is known only after the start. It does
    // not run before the first pass, by which time id is set.
    id = StartCoroutine(StopsItself(&id, &log), owner);

    RunFrames(3);
    EXPECT_EQ(log.segments, std::vector<int>{ 1 });
    EXPECT_EQ(coroutines.Find(id), nullptr);
}

// Clears everything from inside its step, then starts one more.
ZEnum<void> ClearsAll(GameObject* const owner, Script* const script, Recorder* const started)
{
    CoroutineSystem::GetInstance().ClearCoroutines();
    // Owner, script and started are read from the frame after the clear, so the clear must not
    // free the running coroutine at once.
    StartCoroutine(script->Segments(0.0f, started), owner);
    co_yield WaitSeconds(0);
}

TEST_F(CoroutineTest, ACoroutineMayClearAllCoroutines)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    Recorder before{ &frame, {} };
    Recorder after{ &frame, {} };
    Recorder started{ &frame, {} };
    StartCoroutine(script->Segments(0.0f, &before), owner);
    StartCoroutine(ClearsAll(owner, script, &started), owner);
    StartCoroutine(script->Segments(0.0f, &after), owner);
    StartUniqueCoroutine("Named()", script->Segments(0.0f, &after), owner);

    // The first coroutine has run its segment before the clear. Those behind it, numbered or
    // named, are gone before their turn, and the one started after the clear waits for the next
    // pass.
    RunFrame();
    EXPECT_EQ(before.segments, std::vector<int>{ 1 });
    EXPECT_TRUE(after.segments.empty());
    EXPECT_TRUE(started.segments.empty());
    ASSERT_EQ(coroutines.SlotCount(), 1u);
    EXPECT_TRUE(coroutines.uniqueCoroutines.empty());

    RunFrame();
    EXPECT_EQ(started.segments, std::vector<int>{ 2 });
}

// Run under the sanitizer build, this also shows every frame and condition
// freed exactly once.
TEST_F(CoroutineTest, TenThousandCoroutinesStartAndFinishClean)
{
    const int count = 10000;
    GameObject* const owner = AddLive("Spawner");
    Script* const script = AddScript(owner);
    int releases = 0;
    Recorder timed{ &frame, {} };
    Recorder waited{ &frame, {} };
    for (int i = 0; i < count; ++i)
    {
        // Even numbers give 5000 probed bodies with 0 to 4 waits. Odd ones divisible by 3 wait for
        // the flag, and the rest wait 0.3 seconds.
        if (i % 2 == 0)
        {
            StartCoroutine(Probed(FrameProbe(&releases), i % 5), owner);
        }
        else
        {
            StartCoroutine(i % 3 == 0 ? script->AwaitFlag(&waited) : script->Segments(0.3f, &timed), owner);
        }
    }
    // The flag waiters are held for two frames before they are let go. The longest probed body
    // ends in frame 5 and is removed in frame 6, so ten frames leave room for all.
    RunFrames(2);
    script->flag = true;
    RunFrames(8);

    EXPECT_EQ(coroutines.SlotCount(), 0u);
    EXPECT_EQ(releases, count / 2);
    // Two segments each.
    EXPECT_EQ(timed.segments.size() + waited.segments.size(), static_cast<std::size_t>(2 * (count / 2)));
}

// As pooled bullets do at every take: 100 coroutines a frame, each over two
// frames later. The slots stay those of the coroutines alive and the walk
// with them; no id comes twice. A finished coroutine's id finds nothing
// later, and stopping it stops none of the coroutines started since.
TEST_F(CoroutineTest, FinishedCoroutinesGiveTheirSlotsBack)
{
    const int cFrames = 1000;
    const int cPerFrame = 100;
    GameObject* const owner = AddLive("Pool");
    int releases = 0;
    int lastId = -1;
    bool ascending = true;
    std::size_t mostSlots = 0;
    // Gets number 0 in the emptied system, so the loop hands out 1 to 100000 and the last number
    // equals cFrames * cPerFrame.
    const int firstId = StartCoroutine(Probed(FrameProbe(&releases), 1), owner);
    for (int f = 0; f < cFrames; ++f)
    {
        for (int k = 0; k < cPerFrame; ++k)
        {
            const int id = StartCoroutine(Probed(FrameProbe(&releases), 1), owner);
            ascending = ascending && id > lastId;
            lastId = id;
        }
        RunFrame();
        // A batch runs in its own frame, ends in the next and is removed in the one after, so
        // about two batches are alive here. The limit of three, 300 slots, leaves some slack but
        // would catch slots that pile up.
        mostSlots = std::max(mostSlots, coroutines.SlotCount());
    }
    EXPECT_TRUE(ascending);
    EXPECT_EQ(lastId, cFrames * cPerFrame);
    EXPECT_LE(mostSlots, static_cast<std::size_t>(3 * cPerFrame));

    Recorder log{ &frame, {} };
    Script* const script = AddScript(owner);
    const int later = StartCoroutine(script->Segments(10.0f, &log), owner);
    EXPECT_GT(later, lastId);
    EXPECT_EQ(coroutines.Find(firstId), nullptr);
    // The first number belongs to a coroutine long removed, while lastId - 1 is still waiting.
    // Neither stop may touch the new coroutine.
    coroutines.StopCoroutine(firstId);
    coroutines.StopCoroutine(lastId - 1);
    // The last batch ends in the first of these frames and is removed in the second. The 10 second
    // wait is far from over, so one slot remains.
    RunFrames(3);
    EXPECT_NE(coroutines.Find(later), nullptr);
    EXPECT_EQ(coroutines.Find(lastId), nullptr);
    EXPECT_EQ(coroutines.SlotCount(), 1u);
    EXPECT_EQ(log.segments, std::vector<int>{ cFrames + 1 });
    EXPECT_EQ(releases, cFrames * cPerFrame + 1);
}

} // namespace
