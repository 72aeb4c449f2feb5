#pragma once

#include <array>
#include <atomic>
#include <memory>

/** Hands the latest of a series of records from one writer thread to one
    reader thread without locks: three records, the writer fills its back one
    and swaps it with the middle one; the reader, when a new record waits,
    swaps its front one with the middle one and copies it out. A record the
    reader has not taken yet is replaced by a newer one.

    The middle record carries a "fresh" mark with its index, set by the
    writer's exchange and cleared by the reader's, so the reader takes each
    record at most once, never the stale one a racing publication leaves in
    the middle; nothing is taken before the first publication.

    Threading: publish on the one writer thread, take on the one reader
    thread. Neither locks; both copy a record (which allocates only when T's
    copy does). */
template <typename T>
class TripleBufferMailbox
{
public:
    explicit TripleBufferMailbox (const T& initial = {})
    {
        records.fill (initial);
    }

    TripleBufferMailbox (const TripleBufferMailbox&) = delete;
    TripleBufferMailbox& operator= (const TripleBufferMailbox&) = delete;

    void publish (const T& record)
    {
        records[(std::size_t) back] = record;
        back = middle.exchange (back | freshMark) & indexMask;
    }

    /** A copy of the newest published record when one arrived since the last
        take; nullptr when none did (the caller keeps its previous one). */
    std::shared_ptr<const T> take()
    {
        if ((middle.load() & freshMark) == 0)
            return nullptr;
        front = middle.exchange (front) & indexMask;
        anyTaken = true;
        return std::make_shared<const T> (records[(std::size_t) front]);
    }

    /** A copy of the record the reader took last, or nullptr before its first
        take. For a new reader that follows an earlier one on the same thread
        (an editor opened again): the record stays the newest until the
        writer publishes another. */
    std::shared_ptr<const T> lastTaken() const
    {
        return anyTaken ? std::make_shared<const T> (records[(std::size_t) front]) : nullptr;
    }

private:
    static constexpr int indexMask = 3;
    static constexpr int freshMark = 4;

    std::array<T, 3> records;
    int front = 0;                 // the reader's
    bool anyTaken = false;         // the reader's
    std::atomic<int> middle { 1 }; // index | freshMark while unread
    int back = 2;                  // the writer's
};
