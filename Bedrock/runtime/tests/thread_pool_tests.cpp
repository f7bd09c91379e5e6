/*
 * Runs a thread_pool through submit, stopping and its destructor, and checks which jobs run, in
 * what order and on which threads. Jobs record what they did in atomics or in a mutex-guarded
 * list, which the test body polls with a time limit. Where a worker must be kept busy, its job
 * blocks on a flag that the test opens or spins until the pool is stopping. Several tests count on
 * two workers and on the destructor returning only after running jobs have ended.
 */
#include "runtime/ThreadPool.h"

#include <gtest/gtest.h>

#include <time.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

// How long a test waits for something that must happen before it gives up
// on a hung pool. A safety net, not a measure of speed.
const std::chrono::seconds PATIENCE(30);

// A flag that jobs wait on and the test opens.
class Gate
{
public:
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        changed.notify_all();
    }

    // True once the gate is open, false when PATIENCE runs out. The predicate is tested before
    // sleeping, so an Open that came first is not missed. The jobs ignore the result: a gate left
    // closed by a failed ASSERT holds its worker for 30 seconds, not forever.
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, PATIENCE, [this] { return open; });
    }

private:
    std::mutex              mutex;
    std::condition_variable changed;
    bool                    open = false;
};

// Waits until condition holds, polling; false when it never does.
bool Eventually(const std::function<bool()>& condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + PATIENCE;
    while (!condition())
    {
        // Read only after the condition has failed, so a condition that already holds succeeds
        // however late it is.
        if (std::chrono::steady_clock::now() > giveUp)
        {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// What jobs record of themselves, guarded for the workers.
struct Journal
{
    void Add(int job)
    {
        // One lock covers both lists, so jobs[n] and threads[n] describe the same run.
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back(job);
        threads.push_back(std::this_thread::get_id());
    }

    size_t Size()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return jobs.size();
    }

    std::mutex                  mutex;
    std::vector<int>            jobs;
    std::vector<std::thread::id> threads;
};

TEST(ThreadPoolTest, JobsRunOnceEachInTheOrderPushedOnTheWorkers)
{
    const int jobCount = 50;
    Journal journal;
    Gate release;
    std::atomic<bool> blockerStarted = false;
    std::thread::id blockerThread;
    {
        thread_pool pool;
        // One worker held, so the other runs the rest one after another in
        // the order it takes them off the queue.
        pool.submit([&]
        {
            blockerThread = std::this_thread::get_id();
            blockerStarted = true;
            release.Wait();
        });
        // Only from here on is one worker known to be held.
        ASSERT_TRUE(Eventually([&] { return blockerStarted.load(); }));
        for (int i = 0; i < jobCount; ++i)
        {
            pool.submit([&journal, i] { journal.Add(i); });
        }
        // Destruction drops jobs that are still queued, so all 50 must be recorded before the pool
        // leaves its scope.
        ASSERT_TRUE(Eventually([&] { return journal.Size() == jobCount; }));
        // Without this the destructor would wait for the blocker until its gate timed out.
        release.Open();
    }

    std::vector<int> expected;
    for (int i = 0; i < jobCount; ++i)
    {
        expected.push_back(i);
    }
    // Read without the lock: the pool is gone, so no worker can still write.
    EXPECT_EQ(journal.jobs, expected);
    for (const std::thread::id& thread : journal.threads)
    {
        EXPECT_EQ(thread, journal.threads.front());
    }
    EXPECT_NE(journal.threads.front(), std::this_thread::get_id());
    EXPECT_NE(blockerThread, std::this_thread::get_id());
    EXPECT_NE(blockerThread, journal.threads.front());
}

TEST(ThreadPoolTest, ManyJobsFromTwoThreadsEachRunExactlyOnce)
{
    const int jobsPerThread = 500;
    std::array<std::atomic<int>, 2 * jobsPerThread> runs = {};
    std::atomic<int> total = 0;
    {
        thread_pool pool;
        const auto pushRange = [&](int first)
        {
            for (int i = first; i < first + jobsPerThread; ++i)
            {
                // The index is captured by value because the loop variable changes while the job
                // waits. The two calls cover 0 to 499 and 500 to 999.
                pool.submit([&runs, &total, i]
                {
                    ++runs[i];
                    ++total;
                });
            }
        };
        std::thread other(pushRange, jobsPerThread);
        pushRange(0);
        // Joined before the ASSERT, which returns on failure: destroying a joinable std::thread
        // would terminate the program.
        other.join();
        ASSERT_TRUE(Eventually([&] { return total.load() == 2 * jobsPerThread; }));
    }
    // A total of 1000 could also come from one job run twice and another not at all, so each
    // counter is checked.
    for (size_t i = 0; i < runs.size(); ++i)
    {
        EXPECT_EQ(runs[i].load(), 1) << "job " << i;
    }
}

TEST(ThreadPoolTest, TwoJobsStartAtOnceAndTheThirdWhenAWorkerIsFree)
{
    std::array<Gate, 3> gates;
    std::array<std::atomic<bool>, 3> started = {};
    std::array<std::atomic<bool>, 3> finished = {};
    thread_pool pool;
    for (int i = 0; i < 3; ++i)
    {
        pool.submit([&, i]
        {
            started[i] = true;
            gates[i].Wait();
            finished[i] = true;
        });
    }

    ASSERT_TRUE(Eventually([&] { return started[0] && started[1]; }));
    // Both workers are held by the first two jobs.
    EXPECT_FALSE(started[2]);

    gates[0].Open();
    ASSERT_TRUE(Eventually([&] { return started[2].load(); }));
    // No wait needed: job 2 could start only on the worker job 0 gave back, and job 0 sets its
    // flag before returning. Job 1 is still at its gate.
    EXPECT_TRUE(finished[0]);
    EXPECT_FALSE(finished[1]);

    gates[1].Open();
    gates[2].Open();
    EXPECT_TRUE(Eventually([&] { return finished[1] && finished[2]; }));
}

TEST(ThreadPoolTest, DestructionLetsRunningJobsEndAndDropsTheQueuedOnes)
{
    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;
    std::atomic<int> queuedRuns = 0;
    const std::shared_ptr<int> held = std::make_shared<int>(0);

    std::unique_ptr<thread_pool> pool = std::make_unique<thread_pool>();
    // The jobs use a plain pointer because reset() empties the unique_ptr before the destructor
    // runs.
    thread_pool* const raw = pool.get();
    for (int i = 0; i < thread_pool::WORKER_COUNT; ++i)
    {
        // Runs until destruction has begun, so it is running when it does.
        pool->submit([&started, &finished, raw]
        {
            ++started;
            while (!raw->stopping())
            {
                std::this_thread::yield();
            }
            ++finished;
        });
    }
    ASSERT_TRUE(Eventually([&] { return started.load() == thread_pool::WORKER_COUNT; }));
    for (int i = 0; i < 2; ++i)
    {
        pool->submit([&queuedRuns, held] { ++queuedRuns; });
    }
    // The test's own pointer and one copy in each of the two queued jobs.
    EXPECT_EQ(held.use_count(), 3);

    pool.reset();

    EXPECT_EQ(finished.load(), thread_pool::WORKER_COUNT);
    EXPECT_EQ(queuedRuns.load(), 0);
    // The queued jobs were released, not leaked.
    EXPECT_EQ(held.use_count(), 1);
}

TEST(ThreadPoolTest, AThrowingJobIsReportedAndTheOtherJobsRun)
{
    std::atomic<int> runs = 0;
    testing::internal::CaptureStderr();
    {
        thread_pool pool;
        pool.submit([] { throw std::runtime_error("fuel line cut"); });
        // Not derived from std::exception, so it takes the other report. An exception leaving a
        // thread's function would end the whole program.
        pool.submit([] { throw 7; });
        for (int i = 0; i < 10; ++i)
        {
            pool.submit([&runs] { ++runs; });
        }
        ASSERT_TRUE(Eventually([&] { return runs.load() == 10; }));
    }
    // The workers are joined, so everything they reported is written.
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("thread_pool: a job threw: fuel line cut"), std::string::npos) << reported;
    EXPECT_NE(reported.find("thread_pool: a job threw an exception that is not a std::exception"), std::string::npos) << reported;
}

// Counts the processor time of every thread in the process, so a spinning worker shows even while
// the caller sleeps.
double ProcessCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Workers that polled would keep two processors busy for the whole wait.
TEST(ThreadPoolTest, IdleWorkersSleepAndWakeForTheNextJob)
{
    thread_pool pool;
    std::atomic<int> runs = 0;
    pool.submit([&runs] { ++runs; });
    ASSERT_TRUE(Eventually([&] { return runs.load() == 1; }));

    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Two spinning workers would add up to about 1 second over the 500 ms.
    EXPECT_LT(ProcessCpuSeconds() - before, 0.05);

    pool.submit([&runs] { ++runs; });
    EXPECT_TRUE(Eventually([&] { return runs.load() == 2; }));
}

TEST(ThreadPoolTest, AJobSubmittedFromAJobRuns)
{
    std::atomic<bool> innerRan = false;
    thread_pool pool;
    pool.submit([&]
    {
        // A pool that held its queue lock while running a job would deadlock here.
        pool.submit([&] { innerRan = true; });
    });
    EXPECT_TRUE(Eventually([&] { return innerRan.load(); }));
}

}
