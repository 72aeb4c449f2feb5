#pragma once

#include <cstddef>
#include <functional>
#include <pthread.h>
#include <stdexcept>

/** Runs body on a thread of its own with a stack of stackBytes, as a host's
    worker thread has (a few hundred kilobytes, where the main thread has
    eight megabytes), and waits for it. A body that overflows that stack
    crashes the test process. */
inline void runWithStackOf (std::size_t stackBytes, const std::function<void()>& body)
{
    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    pthread_attr_setstacksize (&attributes, stackBytes);
    pthread_t thread {};
    const auto run = [] (void* argument) -> void* {
        (*static_cast<const std::function<void()>*> (argument)) ();
        return nullptr;
    };
    const int created = pthread_create (&thread, &attributes, run, const_cast<std::function<void()>*> (&body));
    pthread_attr_destroy (&attributes);
    if (created != 0)
        throw std::runtime_error ("runWithStackOf: no thread");
    pthread_join (thread, nullptr);
}
