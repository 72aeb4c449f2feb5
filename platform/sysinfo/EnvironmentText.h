#pragma once

#include <cstdlib>
#include <string>

namespace SystemInfo
{
/** The value of the environment variable `name`, or an empty text when it is
    not set. Reads the environment as it is at the call; like getenv, not
    safe against a setenv on another thread. */
inline std::string environmentText (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? std::string (value) : std::string();
}
} // namespace SystemInfo
