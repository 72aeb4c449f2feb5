#pragma once

#include <stdexcept>
#include <string>

/** The message of the exception of type Error that call() throws, or
    "no error" when it returns, so a test can compare the exact text. */
template <typename Error, typename Call>
std::string errorTextOf (Call call)
{
    try
    {
        call();
    }
    catch (const Error& error)
    {
        return error.what();
    }
    return "no error";
}

/** The message of the std::runtime_error that call() throws, or "no error". */
template <typename Call>
std::string errorText (Call call)
{
    return errorTextOf<std::runtime_error> (call);
}
