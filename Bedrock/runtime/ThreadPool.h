#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Runs jobs on two worker threads, each job once, started in the order pushed.
// Idle workers sleep on the queue's condition variable until a job or the stop
// arrives.
class thread_pool
{
public:
    static constexpr int WORKER_COUNT = 2;

                    thread_pool();
    // Stops the workers, lets running jobs end, joins the workers, then drops
    // the jobs still queued without running them.
                    ~thread_pool();

                    thread_pool(const thread_pool&) = delete;
    thread_pool&    operator=(const thread_pool&) = delete;

    template <typename FunctionType>
    void            submit(FunctionType function)
    {
        enqueue(std::function<void()>(std::move(function)));
    }

    void            enqueue(std::function<void()> job);

    // True once the workers take no more jobs: after destruction has begun, or
    // from the start when a worker could not be started.
    bool            stopping() const { return stop; }

private:
    struct job_queue
    {
        std::mutex                                          mutex;
        std::deque<std::shared_ptr<std::function<void()>>>  jobs;
        // Notified once per push, and for every worker at the stop.
        std::condition_variable                             pushed;
    };

    // Joins every joinable worker when it goes.
    class thread_joiner
    {
    public:
        explicit    thread_joiner(std::vector<std::thread>& threads) : threads(threads) {}
                    ~thread_joiner() { join_all(); }

        void        join_all();

    private:
        std::vector<std::thread>&   threads;
    };

    // Waits for a job and takes it; false once the pool stops, queued jobs
    // or not.
    bool            wait_pop(std::function<void()>& out);
    void            worker_loop();
    // Sets the stop under the queue lock, so no worker misses it between
    // its check and its wait, and wakes them all.
    void            stop_workers();

    // Destruction runs in reverse: the joiner joins before the threads and
    // the queue go. Written under the queue lock, read anywhere.
    std::atomic<bool>           stop = false;
    job_queue                   workQueue;
    std::vector<std::thread>    workers;
    thread_joiner               joiner;
};
