#pragma once

#include <stdexcept>
#include <string>

/** The message of the std::runtime_error that call() throws, or "no error"
    when it returns, so a test can compare the exact text. */
template <typename Call>
std::string errorText (Call call)
{
    try
    {
        call();
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "no error";
}
