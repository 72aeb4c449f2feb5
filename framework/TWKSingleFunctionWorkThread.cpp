#include "framework/TWKSingleFunctionWorkThread.h"

#include <cerrno>
#include <utility>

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
    if (! requested.exchange (true))
        sem_post (&wakeUp);
}

void TWKSingleFunctionWorkThread::stop()
{
    if (! thread.joinable())
        return;
    quit = true;
    sem_post (&wakeUp);
    thread.join();
}

void TWKSingleFunctionWorkThread::run()
{
    for (;;)
    {
        while (sem_wait (&wakeUp) != 0 && errno == EINTR)
        {
        }
        if (quit)
            return;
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
