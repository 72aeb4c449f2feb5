#pragma once

#include <semaphore.h>

#include <atomic>
#include <functional>
#include <thread>

/** One thread that runs one function, given at construction, whenever it is
    asked to. request() neither locks nor waits: it sets a flag and, when the
    flag was clear, wakes the thread through a semaphore (posting one takes no
    lock), so the audio thread may ask. Requests made before the thread gets
    to the function share one run; a request made while the function runs
    gets a run of its own afterwards.

    A function that throws ends only that run: the thread swallows the
    exception and waits for the next request.

    Threading: request() on any thread; stop() and the destructor on the
    thread that owns the object. The constructor starts the thread (it
    allocates); stop() lets a run in progress finish, then joins the thread;
    a request not yet started is dropped. */
class TWKSingleFunctionWorkThread
{
public:
    explicit TWKSingleFunctionWorkThread (std::function<void()> function);
    ~TWKSingleFunctionWorkThread();

    TWKSingleFunctionWorkThread (const TWKSingleFunctionWorkThread&) = delete;
    TWKSingleFunctionWorkThread& operator= (const TWKSingleFunctionWorkThread&) = delete;

    /** Makes sure the function runs once more after this call. Wait-free. */
    void request() noexcept;

    /** Ends the thread; no run starts after it returns. Called again, it does nothing. */
    void stop();

private:
    void run();

    const std::function<void()> function;
    sem_t wakeUp;
    std::atomic<bool> requested { false };
    std::atomic<bool> quit { false };
    std::thread thread; // last: it starts once everything it uses exists
};
