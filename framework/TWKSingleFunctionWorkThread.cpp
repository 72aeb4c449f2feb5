#include "framework/TWKSingleFunctionWorkThread.h"

#include <utility>

TWKSingleFunctionWorkThread::TWKSingleFunctionWorkThread()
{
    thread = std::make_unique<std::thread> ([this] { run(); });
}

TWKSingleFunctionWorkThread::~TWKSingleFunctionWorkThread()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        quit = true;
    }
    condition.notify_all();
    thread->join();
}

void TWKSingleFunctionWorkThread::post (std::function<void()> newFunction)
{
    std::unique_lock<std::mutex> lock (mutex);
    condition.wait (lock, [this] { return ! busy; });
    function.swap (newFunction);
    busy = true;
    lock.unlock();
    // Posters and the worker wait on the same condition: waking only one could
    // wake a second poster instead of the worker, which would then sleep with
    // a function waiting.
    condition.notify_all();
    // newFunction now holds the previous function: it is destroyed here, on the
    // posting thread, outside the lock.
}

void TWKSingleFunctionWorkThread::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock (mutex);
    condition.wait (lock, [this] { return ! busy; });
}

void TWKSingleFunctionWorkThread::run()
{
    while (! quit)
    {
        std::unique_lock<std::mutex> lock (mutex);
        condition.wait (lock, [this] { return busy || quit; });

        if (! quit)
        {
            // An exception leaving this thread would end the process.
            try
            {
                function();
            }
            catch (...)
            {
            }
        }

        busy = false;
        lock.unlock();
        condition.notify_all();
    }
}
