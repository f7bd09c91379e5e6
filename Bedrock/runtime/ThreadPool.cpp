#include "runtime/ThreadPool.h"

#include <cxxabi.h>

#include <exception>
#include <iostream>
#include <string>

namespace
{

// One write per report, so the two workers' reports do not interleave.
void Report(const std::string& text)
{
    std::cerr << text + "\n" << std::flush;
}

}

thread_pool::thread_pool()
    : joiner(workers)
{
    try
    {
        for (int i = 0; i < WORKER_COUNT; ++i)
        {
            workers.emplace_back(&thread_pool::worker_loop, this);
        }
    }
    catch (...)
    {
        // A pool that could not start all its workers stays stopped; the ones
        // started end at once and are joined at destruction.
        stop_workers();
    }
}

thread_pool::~thread_pool()
{
    stop_workers();
    joiner.join_all();
}

void thread_pool::stop_workers()
{
    {
        std::lock_guard<std::mutex> lock(workQueue.mutex);
        stop.exchange(true);
    }
    workQueue.pushed.notify_all();
}

void thread_pool::enqueue(std::function<void()> job)
{
    // Allocated before the lock, so the lock is held for the push only.
    std::shared_ptr<std::function<void()>> shared = std::make_shared<std::function<void()>>(std::move(job));
    std::lock_guard<std::mutex> lock(workQueue.mutex);
    workQueue.jobs.push_back(std::move(shared));
    workQueue.pushed.notify_one();
}

bool thread_pool::wait_pop(std::function<void()>& out)
{
    std::unique_lock<std::mutex> lock(workQueue.mutex);
    workQueue.pushed.wait(lock, [this] { return stop || !workQueue.jobs.empty(); });
    if (stop)
    {
        return false;
    }
    out = std::move(*workQueue.jobs.front());
    workQueue.jobs.pop_front();
    return true;
}

void thread_pool::worker_loop()
{
    for (;;)
    {
        std::function<void()> job;
        if (!wait_pop(job))
        {
            return;
        }
        // A throwing job is dropped; the worker goes on with the next one.
        try
        {
            job();
        }
        catch (abi::__forced_unwind&)
        {
            throw;
        }
        catch (const std::exception& error)
        {
            Report(std::string("thread_pool: a job threw: ") + error.what());
        }
        catch (...)
        {
            Report("thread_pool: a job threw an exception that is not a std::exception");
        }
    }
}

void thread_pool::thread_joiner::join_all()
{
    for (std::thread& thread : threads)
    {
        if (thread.joinable())
        {
            thread.join();
        }
    }
}
