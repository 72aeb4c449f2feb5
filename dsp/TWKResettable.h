#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class TWKResettable;

/** The list through which one call resets every stateful building block of a
    DSP, in the order the blocks were constructed. It does not own them: each
    object adds itself when it is built and removes itself when it dies.

    Always held by std::shared_ptr (the objects keep weak references to it).
    The list has no lock: registration, removal and resetAll must not overlap.
    They all happen while a DSP is built, reset or destroyed, never while it
    processes. add allocates. */
class TWKResetter
{
public:
    void add (TWKResettable* object);        // allocates
    void remove (TWKResettable* object) noexcept;

    /** Resets every registered object in registration order. */
    void resetAll();

    std::size_t size() const noexcept { return objects.size(); }
    TWKResettable* operator[] (std::size_t index) const noexcept { return objects[index]; }

private:
    std::vector<TWKResettable*> objects;
};

/** Base of every building block that can be reset as part of its DSP. The
    object registers in the resetter it is given (if any) for its whole life,
    and may own a child list of its own that its reset walks.

    Threading: construction and destruction while the DSP is built or torn
    down; reset while the DSP is reset. Objects are not copyable: the resetter
    holds their addresses. */
class TWKResettable
{
public:
    /** Registers in resetter when it is not empty (allocates). */
    explicit TWKResettable (const std::shared_ptr<TWKResetter>& resetter);
    virtual ~TWKResettable();

    TWKResettable (const TWKResettable&) = delete;
    TWKResettable& operator= (const TWKResettable&) = delete;

    /** Resets the children, in list order. Derived objects reset their own
        state and then call this. */
    virtual void reset();

    /** The object's own child list, created on first use (allocates). */
    const std::shared_ptr<TWKResetter>& getChildren();

    std::weak_ptr<TWKResetter> resetter;
    std::shared_ptr<TWKResetter> children;
};
