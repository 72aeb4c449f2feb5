#pragma once

#include <atomic>

namespace juce
{
/** A small piece of moving geometry (a thumb, knob or handle rectangle) that
    a control hands to its painter: four floats in one 16-byte atomic value,
    so the painter always reads a rectangle that was written whole. GCC
    implements the 16-byte operations in libatomic (a compare-exchange of 16
    bytes on processors that have one).

    Threading: any number of writers and readers; no mutex of our own. */
class NXFRectangleCell
{
public:
    struct alignas (16) Value
    {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

        bool operator== (const Value& o) const noexcept
        {
            return x == o.x && y == o.y && width == o.width && height == o.height;
        }
    };

    void store (Value v) noexcept { cell.store (v, std::memory_order_release); }
    Value load() const noexcept { return cell.load (std::memory_order_acquire); }

    /** Replaces the value only when it still equals `expected`; true when it did. */
    bool exchangeIfEqual (Value& expected, Value v) noexcept { return cell.compare_exchange_strong (expected, v); }

private:
    static_assert (sizeof (Value) == 16, "one 16-byte word");
    std::atomic<Value> cell { Value {} };
};
} // namespace juce
