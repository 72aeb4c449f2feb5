#pragma once

#include <stdexcept>
#include <utility>

/** A value with a valid flag. Reading it while not valid is a programming
    error and throws std::runtime_error "TWKChecked: value not valid". */
template <typename T>
class TWKChecked
{
public:
    TWKChecked() = default;
    TWKChecked (T initialValue) : value (std::move (initialValue)), valid (true) {}

    TWKChecked& operator= (T newValue)
    {
        value = std::move (newValue);
        valid = true;
        return *this;
    }

    bool isValid() const noexcept { return valid; }

    /** Empties the value and marks it not valid. */
    void reset()
    {
        value = T {};
        valid = false;
    }

    const T& get() const
    {
        if (! valid)
            throw std::runtime_error ("TWKChecked: value not valid");
        return value;
    }

private:
    T value {};
    bool valid = false;
};
