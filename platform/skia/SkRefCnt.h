#pragma once

/** Shared, reference-counted objects of the drawing layer (surfaces, images,
    shaders, effects) and the smart pointer `sk_sp` that holds them. Effects are
    immutable once made, so one object may be drawn with from several threads;
    the count itself is atomic. */

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

class SkRefCnt
{
public:
    SkRefCnt() = default;
    SkRefCnt (const SkRefCnt&) = delete;
    SkRefCnt& operator= (const SkRefCnt&) = delete;
    virtual ~SkRefCnt() = default;

    void ref() const noexcept { refCount.fetch_add (1, std::memory_order_relaxed); }

    void unref() const noexcept
    {
        if (refCount.fetch_sub (1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    bool unique() const noexcept { return refCount.load (std::memory_order_acquire) == 1; }

private:
    mutable std::atomic<int> refCount { 1 };
};

/** Owns one reference. A new object starts with a count of 1, which the first
    sk_sp adopts (sk_sp<T> (new T)); sk_ref_sp adds a reference to an object
    someone else holds. */
template <typename T>
class sk_sp
{
public:
    using element_type = T;

    constexpr sk_sp() noexcept = default;
    constexpr sk_sp (std::nullptr_t) noexcept {}
    explicit sk_sp (T* adopted) noexcept : object (adopted) {}
    sk_sp (const sk_sp& other) noexcept : object (other.object) { retain(); }
    sk_sp (sk_sp&& other) noexcept : object (std::exchange (other.object, nullptr)) {}

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    sk_sp (const sk_sp<U>& other) noexcept : object (other.get())
    {
        retain();
    }

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    sk_sp (sk_sp<U>&& other) noexcept : object (other.release())
    {
    }

    ~sk_sp() { reset(); }

    sk_sp& operator= (std::nullptr_t) noexcept
    {
        reset();
        return *this;
    }

    sk_sp& operator= (const sk_sp& other) noexcept
    {
        if (this != &other)
            reset (other.object ? (other.object->ref(), other.object) : nullptr);
        return *this;
    }

    sk_sp& operator= (sk_sp&& other) noexcept
    {
        if (this != &other)
            reset (other.release());
        return *this;
    }

    T* get() const noexcept { return object; }
    T* operator->() const noexcept { return object; }
    T& operator*() const noexcept { return *object; }
    explicit operator bool() const noexcept { return object != nullptr; }

    /** Drops the held reference and adopts `adopted` (whose reference it takes over). */
    void reset (T* adopted = nullptr) noexcept
    {
        T* old = std::exchange (object, adopted);
        if (old != nullptr)
            old->unref();
    }

    /** Gives up the held reference without dropping it. */
    [[nodiscard]] T* release() noexcept { return std::exchange (object, nullptr); }

    friend bool operator== (const sk_sp& a, const sk_sp& b) noexcept { return a.object == b.object; }
    friend bool operator!= (const sk_sp& a, const sk_sp& b) noexcept { return a.object != b.object; }
    friend bool operator== (const sk_sp& a, std::nullptr_t) noexcept { return a.object == nullptr; }
    friend bool operator!= (const sk_sp& a, std::nullptr_t) noexcept { return a.object != nullptr; }

private:
    void retain() const noexcept
    {
        if (object != nullptr)
            object->ref();
    }

    T* object = nullptr;
};

/** A new owner of an object that already has one. */
template <typename T>
sk_sp<T> sk_ref_sp (T* object) noexcept
{
    if (object != nullptr)
        object->ref();
    return sk_sp<T> (object);
}

template <typename T, typename... Args>
sk_sp<T> sk_make_sp (Args&&... args)
{
    return sk_sp<T> (new T (std::forward<Args> (args)...));
}
