/*
 * Lends pixel buffers and takes them back. borrow() picks one from `free` under the mutex, grows
 * it outside the lock if needed and wraps it in a Loan, whose destructor returns it through
 * giveBack(). A buffer counts in `lentBytes` while it is out and through `free` otherwise, so
 * heldBytes() adds the two.
 */
#include "ui/render/PaintPixelPool.h"

#include "ui/render/ProcessSharedInstance.h"

#include <algorithm>
#include <new>

// The Loan keeps a plain reference, so the pool must outlive it.
PaintPixelPool::Loan::Loan (PaintPixelPool& owner, std::unique_ptr<TWKArray<char>> lent) noexcept
    : pool (owner), buffer (std::move (lent))
{
}

PaintPixelPool::Loan::~Loan()
{
    pool.giveBack (std::move (buffer));
}

std::shared_ptr<PaintPixelPool> PaintPixelPool::getShared()
{
    return processSharedInstance<PaintPixelPool>();
}

std::unique_ptr<PaintPixelPool::Loan> PaintPixelPool::borrow (unsigned int bytes)
{
    if (bytes == 0)
        throw std::bad_alloc();

    std::unique_ptr<TWKArray<char>> buffer;
    {
        const std::lock_guard<std::mutex> hold (mutex);
        const auto size = [] (const std::unique_ptr<TWKArray<char>>& b) { return b->size(); };
        // With free buffers of 100, 400 and 900 bytes, a request for 300 takes the 400; one for
        // 1000 fits none and grows the 900.
        auto chosen = free.end();
        for (auto it = free.begin(); it != free.end(); ++it)
            if (size (*it) >= bytes && (chosen == free.end() || size (*it) < size (*chosen)))
                chosen = it;
        if (chosen == free.end())
            chosen = std::max_element (free.begin(), free.end(), [&] (const auto& a, const auto& b) { return size (a) < size (b); });
        if (chosen != free.end())
        {
            buffer = std::move (*chosen);
            free.erase (chosen);
            lentBytes += buffer->size();
        }
    }

    if (buffer == nullptr)
        buffer = std::make_unique<TWKArray<char>>();
    if (buffer->size() < bytes)
    {
        // Grown outside the lock: the old memory goes first, so the pool
        // never holds both.
        const auto before = buffer->size();
        try
        {
            buffer->allocateArray (bytes);
        }
        catch (...)
        {
            const std::lock_guard<std::mutex> hold (mutex);
            // The buffer dies as the exception leaves, so its earlier size is taken off the count;
            // a new buffer counted 0.
            lentBytes -= before;
            throw;
        }
        const std::lock_guard<std::mutex> hold (mutex);
        lentBytes += buffer->size() - before;
    }
    return std::unique_ptr<Loan> (new Loan (*this, std::move (buffer)));
}

std::size_t PaintPixelPool::heldBytes() const
{
    const std::lock_guard<std::mutex> hold (mutex);
    std::size_t bytes = lentBytes;
    for (const auto& buffer : free)
        bytes += buffer->size();
    return bytes;
}

void PaintPixelPool::giveBack (std::unique_ptr<TWKArray<char>> buffer) noexcept
{
    if (buffer == nullptr)
        return;
    const std::lock_guard<std::mutex> hold (mutex);
    // Counted off before the move, which empties `buffer`.
    lentBytes -= buffer->size();
    try
    {
        free.push_back (std::move (buffer));
    }
    catch (...)
    {
        // No room to keep it: it is freed here, and the next loan makes one.
    }
}
