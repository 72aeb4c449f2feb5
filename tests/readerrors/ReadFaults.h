#pragma once

#include <string>

/** Faults of the system for one file, made to order: the read-error tests
    are linked with --wrap for open, read and close, so every open(2) and
    read(2) of the program passes through here first, and the calls on the chosen
    file fail with the chosen errno, as a failing disk (EIO), a stale network
    handle (ESTALE), a process or system out of descriptors (EMFILE, ENFILE)
    or a file this user may not read (EACCES) make them fail. Every other
    call goes through unchanged.

    Threading: arm and clear between the calls under test; the calls may run
    on any thread. */
namespace ReadFaults
{
enum class Place
{
    open, // open(2) of the file fails
    read  // open(2) succeeds, every read(2) of that descriptor fails
};

/** From now on, calls on exactly this path fail with error at place. */
void arm (const std::string& path, Place place, int error);

/** No call fails any more. */
void clear();

/** How many calls failed since the last arm. */
int failedCalls();
} // namespace ReadFaults
