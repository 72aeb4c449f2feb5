#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

/** Two floats stored and loaded together as one 64-bit atomic word, so a
    reader always sees both halves of the same store. The parameter object
    keeps its memos (a plain value with what was computed from it) and its
    link state in these. Lock-free, allocation-free: any thread, the audio
    thread included. */
class AtomicFloatPair
{
public:
    struct Pair
    {
        float first = 0.0f;
        float second = 0.0f;
    };

    AtomicFloatPair() noexcept : word (0) {}
    explicit AtomicFloatPair (Pair initial) noexcept : word (pack (initial)) {}

    AtomicFloatPair (const AtomicFloatPair&) = delete;
    AtomicFloatPair& operator= (const AtomicFloatPair&) = delete;

    Pair load() const noexcept { return unpack (word.load()); }
    void store (Pair pair) noexcept { word.store (pack (pair)); }
    Pair exchange (Pair pair) noexcept { return unpack (word.exchange (pack (pair))); }

    /** Stores `desired` only when the word still holds exactly the bits of
        `expected`; otherwise `expected` becomes what it holds. */
    bool compareExchange (Pair& expected, Pair desired) noexcept
    {
        auto bits = pack (expected);
        const bool swapped = word.compare_exchange_strong (bits, pack (desired));
        if (! swapped)
            expected = unpack (bits);
        return swapped;
    }

private:
    static std::uint64_t pack (Pair pair) noexcept
    {
        std::uint32_t first = 0, second = 0;
        std::memcpy (&first, &pair.first, sizeof (first));
        std::memcpy (&second, &pair.second, sizeof (second));
        return static_cast<std::uint64_t> (first) | (static_cast<std::uint64_t> (second) << 32);
    }

    static Pair unpack (std::uint64_t bits) noexcept
    {
        const auto first = static_cast<std::uint32_t> (bits);
        const auto second = static_cast<std::uint32_t> (bits >> 32);
        Pair pair;
        std::memcpy (&pair.first, &first, sizeof (first));
        std::memcpy (&pair.second, &second, sizeof (second));
        return pair;
    }

    static_assert (std::atomic<std::uint64_t>::is_always_lock_free, "the pair must never take a lock");
    static_assert (sizeof (float) == 4, "two floats fill the word");

    std::atomic<std::uint64_t> word;
};
