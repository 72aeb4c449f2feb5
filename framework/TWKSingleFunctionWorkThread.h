#pragma once

#include <semaphore.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/** One thread that runs one function, given at construction, whenever it is
    asked to. request() neither locks nor waits: it sets a flag and, when the
    flag was clear, wakes the thread through a semaphore (posting one takes no
    lock), so the audio thread may ask. Requests made before the thread gets
    to the function share one run; a request made while the function runs
    gets a run of its own afterwards.

    post() hands the thread a function of the caller's instead, to run once:
    it waits while an earlier posted function has not finished, stores the new
    one and returns without waiting for it to run. It locks and may wait, so
    the audio thread never posts; it asks through request().

    A function that throws ends only that run: the thread swallows the
    exception and waits for the next request.

    Threading: request() on any thread; post() on any thread but the audio
    thread (it allocates, locks and waits); stop() and the destructor on the
    thread that owns the object. The constructor starts the thread (it
    allocates); stop() lets a run in progress finish, then joins the thread;
    a request or posted function not yet started is dropped. */
class TWKSingleFunctionWorkThread
{
public:
    /** Without a function of its own, request() runs nothing: the thread
        runs only what is posted. */
    TWKSingleFunctionWorkThread();
    explicit TWKSingleFunctionWorkThread (std::function<void()> function);
    ~TWKSingleFunctionWorkThread();

    TWKSingleFunctionWorkThread (const TWKSingleFunctionWorkThread&) = delete;
    TWKSingleFunctionWorkThread& operator= (const TWKSingleFunctionWorkThread&) = delete;

    /** Makes sure the function runs once more after this call. Wait-free. */
    void request() noexcept;

    /** Runs function once on the thread: blocks while an earlier posted
        function is waiting to run or running, then hands this one over and
        returns without waiting for it. After stop() it does nothing. */
    void post (std::function<void()> function);

    /** Ends the thread; no run starts after it returns. Called again, it does nothing. */
    void stop();

private:
    void run();
    void runPosted();

    const std::function<void()> function;
    sem_t wakeUp;
    std::atomic<bool> requested { false };
    std::atomic<bool> quit { false };

    std::function<void()> posted;                // guarded by postLock
    std::mutex postLock;
    std::condition_variable postFinished;
    std::atomic<bool> busy { false };            // a posted function waits to run or runs
    std::thread thread; // last: it starts once everything it uses exists
};
