#pragma once

// Header-only: links against twk_dsp, which the test support library does
// not, so only dsp tests include it.

#include "dsp/TWKResettable.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

/** Joins a resetter and writes its name into a shared log when reset, so a
    test can read the order in which a reset walked the objects. */
class LoggingResettable : public TWKResettable
{
public:
    LoggingResettable (const std::shared_ptr<TWKResetter>& resetter, std::string nameToLog, std::vector<std::string>& logToWrite)
        : TWKResettable (resetter), name (std::move (nameToLog)), log (logToWrite)
    {
    }

    void reset() override
    {
        log.push_back (name);
        TWKResettable::reset();
    }

private:
    std::string name;
    std::vector<std::string>& log;
};
