/*
 * Callers set a flag and then post the one semaphore on which run() sleeps. Each wake-up checks
 * quit first, then a posted function, then a request, so one wake-up may serve both kinds of work.
 * The destructor joins the thread before destroying the semaphore it waits on.
 */
#include "framework/TWKSingleFunctionWorkThread.h"

#include <cerrno>
#include <utility>

TWKSingleFunctionWorkThread::TWKSingleFunctionWorkThread() : TWKSingleFunctionWorkThread ([] {})
{
}

TWKSingleFunctionWorkThread::TWKSingleFunctionWorkThread (std::function<void()> functionToRun) : function (std::move (functionToRun))
{
    sem_init (&wakeUp, 0, 0);
    thread = std::thread ([this] { run(); });
}

TWKSingleFunctionWorkThread::~TWKSingleFunctionWorkThread()
{
    stop();
    sem_destroy (&wakeUp);
}

void TWKSingleFunctionWorkThread::request() noexcept
{
    // Only the call that turns the flag from false to true posts: three requests before the thread
    // clears it add one wake-up.
    if (! requested.exchange (true))
        sem_post (&wakeUp);
}

void TWKSingleFunctionWorkThread::post (std::function<void()> functionToRun)
{
    std::unique_lock<std::mutex> lock (postLock);
    postFinished.wait (lock, [this] { return ! busy || quit; });
    if (quit)
        return;
    posted = std::move (functionToRun);
    busy = true;
    lock.unlock();
    sem_post (&wakeUp);
}

void TWKSingleFunctionWorkThread::stop()
{
    if (! thread.joinable())
        return;
    {
        // Under the lock, so that a poster waiting for the thread sees the end.
        const std::lock_guard<std::mutex> lock (postLock);
        quit = true;
    }
    sem_post (&wakeUp);
    thread.join();
    {
        const std::lock_guard<std::mutex> lock (postLock);
        busy = false;
    }
    postFinished.notify_all();
}

void TWKSingleFunctionWorkThread::run()
{
    for (;;)
    {
        // A signal can interrupt the wait without taking a count, so it is retried.
        while (sem_wait (&wakeUp) != 0 && errno == EINTR)
        {
        }
        if (quit)
            return;
        if (busy)
            runPosted();
        // Cleared before function() runs, so a request arriving during the run sets it again and
        // earns another pass.
        if (! requested.exchange (false))
            continue;
        // An exception leaving this thread would end the process.
        try
        {
            function();
        }
        catch (...)
        {
        }
    }
}

void TWKSingleFunctionWorkThread::runPosted()
{
    {
        // The lock stays held while the function runs: a poster waits for it.
        const std::lock_guard<std::mutex> lock (postLock);
        try
        {
            posted();
        }
        catch (...)
        {
        }
        busy = false;
    }
    postFinished.notify_all();
}
