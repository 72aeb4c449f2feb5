#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/** One thread that runs one handed-over function at a time. post() waits while
    a function is still waiting to run or running, hands the new one over and
    returns without waiting for it to run. The function runs with the mutex
    held, so whoever takes the mutex (waitUntilIdle(), the destructor) waits for
    a running function to finish.

    A function that throws (an empty one throws std::bad_function_call) ends
    only that run: the thread swallows the exception and waits for the next.

    Threading: post() and waitUntilIdle() may be called from any thread and
    block; the destructor stops and joins the thread. A function posted but not
    yet started when the destructor runs is dropped. The constructor starts the
    thread (it allocates). */
class TWKSingleFunctionWorkThread
{
public:
    TWKSingleFunctionWorkThread();
    ~TWKSingleFunctionWorkThread();

    TWKSingleFunctionWorkThread (const TWKSingleFunctionWorkThread&) = delete;
    TWKSingleFunctionWorkThread& operator= (const TWKSingleFunctionWorkThread&) = delete;

    void post (std::function<void()> function);

    /** Returns once no function is waiting to run or running. */
    void waitUntilIdle();

private:
    void run();

    std::unique_ptr<std::thread> thread;
    std::function<void()> function = [] {};
    std::mutex mutex;
    std::condition_variable condition;
    std::atomic<bool> quit { false };
    std::atomic<bool> busy { false }; // a handed-over function waits to run or runs
};
