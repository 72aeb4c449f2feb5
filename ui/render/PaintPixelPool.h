#pragma once

#include "vector/TWKArray.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

/** Pixel memory that the render threads of the process lend each other for
    one paint. A component's pixels are needed only from the clear before its
    painter runs to the upload after it: the texture holds them from then on,
    so no component keeps a CPU copy of its own, and the editors of a process
    share the few buffers that are painted into at the same moment.

    The pool keeps every buffer given back (they go with the pool, when the
    last render context holding it is gone), so a frame that repaints every
    component maps no fresh memory.

    Threading: any thread; a buffer belongs to its borrower until the Loan
    ends. */
class PaintPixelPool
{
public:
    /** Buffer memory lent until the Loan ends. */
    class Loan
    {
    public:
        Loan (const Loan&) = delete;
        Loan& operator= (const Loan&) = delete;
        ~Loan();

        /** At least the bytes asked for, aligned for the vector library. */
        char* data() const noexcept { return buffer->data(); }

    private:
        friend class PaintPixelPool;
        Loan (PaintPixelPool& owner, std::unique_ptr<TWKArray<char>> lent) noexcept;

        PaintPixelPool& pool;
        std::unique_ptr<TWKArray<char>> buffer;
    };

    /** The pool of the process, made when nobody holds one. */
    static std::shared_ptr<PaintPixelPool> getShared();

    /** Lends `bytes` bytes (more than 0): the smallest free buffer that
        holds them, else the largest free one made large enough, else a new
        one. Throws std::bad_alloc when the memory cannot be had. */
    std::unique_ptr<Loan> borrow (unsigned int bytes);

    /** Bytes of the buffers the pool holds, lent or free. */
    std::size_t heldBytes() const;

private:
    void giveBack (std::unique_ptr<TWKArray<char>> buffer) noexcept;

    mutable std::mutex mutex;
    std::vector<std::unique_ptr<TWKArray<char>>> free;
    std::size_t lentBytes = 0;
};
