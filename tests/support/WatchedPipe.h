#pragma once

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

/** A named pipe (FIFO) made at a path for one test, where a file is
    expected. An open(2) of a pipe for reading waits for a writer, for ever:
    should the code under test block so, a watchdog opens the pipe's writing
    end after `patience`, which lets that open return (the pipe then reads as
    empty), so the test fails on what the code did instead of hanging.
    watchdogOpened() tells whether it had to. */
class WatchedPipe
{
public:
    explicit WatchedPipe (std::string pipePath, std::chrono::milliseconds patience = std::chrono::seconds (10))
        : path (std::move (pipePath)), made (::mkfifo (path.c_str(), 0644) == 0), watchdog ([this, patience] { watch (patience); })
    {
    }

    ~WatchedPipe()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        watchdog.join();
    }

    WatchedPipe (const WatchedPipe&) = delete;
    WatchedPipe& operator= (const WatchedPipe&) = delete;

    bool wasMade() const noexcept { return made; }
    bool watchdogOpened() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return opened;
    }

private:
    void watch (std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (wake.wait_for (lock, patience, [this] { return stopping; }))
            return;
        // Opening for writing without blocking succeeds only while a reader
        // has the pipe open, that is while one is waiting in its open.
        while (! stopping)
        {
            const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
            {
                ::close (fd);
                opened = true;
            }
            wake.wait_for (lock, std::chrono::milliseconds (20), [this] { return stopping; });
        }
    }

    const std::string path;
    const bool made;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool opened = false;
    std::thread watchdog; // last: it starts with every other member made
};
