#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// The machinery behind NXFSignals::Signal and NXFSignals::Trackable: collectors,
// the ring of slots, emission and connection objects. Include NXFSignals.h.

/** Stands for the N-th argument of an emission (N counts from 1) when a slot is
    bound; std::bind treats it exactly like std::placeholders::_N. */
template <int N>
struct ArgPlaceholder
{
};

namespace std
{
template <int N>
struct is_placeholder<::ArgPlaceholder<N>> : std::integral_constant<int, N>
{
};
} // namespace std

namespace NXFSignals
{
using ::ArgPlaceholder;

namespace Lib
{
template <class Signature>
struct SignatureResult;

template <class R, class... Args>
struct SignatureResult<R (Args...)>
{
    using type = R;
};

/** Keeps the result of the last slot; emission runs every slot. */
template <class Result>
struct CollectorDefault
{
    using CollectorResult = Result;

    bool operator() (Result slotResult)
    {
        last = std::move (slotResult);
        return true;
    }

    CollectorResult result() { return std::move (last); }

    Result last {};
};

/** Collects nothing; emission runs every slot. The collector of every signal in use. */
template <>
struct CollectorDefault<void>
{
    using CollectorResult = void;

    bool operator()() noexcept { return true; }
    void result() noexcept {}
};

/** Calls one slot and hands its result to the collector; false stops the emission.
    Static, so nothing of the signal is touched after a slot has destroyed it. */
template <class Collector, class Signature>
struct CollectorInvocation;

template <class Collector, class R, class... Args>
struct CollectorInvocation<Collector, R (Args...)>
{
    static bool invoke (Collector& collector, const std::function<R (Args...)>& slot, Args&... args)
    {
        return collector (slot (args...));
    }
};

template <class Collector, class... Args>
struct CollectorInvocation<Collector, void (Args...)>
{
    static bool invoke (Collector& collector, const std::function<void (Args...)>& slot, Args&... args)
    {
        slot (args...);
        return collector();
    }
};

/** One node of a signal's circular doubly linked ring: the head (no slot) or one
    connection's slot. Ring order from the head is connection order.

    refCount: the ring holds 2 on the head and 1 on every other node; each running
    emission holds 1 on the head and 1 on the other node it is at. A node leaves the
    ring and is freed only when its count reaches 0, so a node that an emission
    is at stays linked (and its neighbours stay correct) even after its slot was
    cut, and the emission always steps on from a valid node. Plain count: one
    thread at a time touches a ring. */
template <class Signature>
struct SignalLink
{
    enum class Kind
    {
        head, // anchors the ring, carries no slot
        slot  // carries one connection's slot
    };

    SignalLink (Kind kind, std::function<Signature> slotFunction) noexcept
        : function (std::move (slotFunction)), refCount (kind == Kind::head ? 2 : 1), live (kind == Kind::slot)
    {
    }

    SignalLink (const SignalLink&) = delete;
    SignalLink& operator= (const SignalLink&) = delete;

    void insertBefore (SignalLink* head) noexcept
    {
        prev = head->prev;
        next = head;
        head->prev->next = this;
        head->prev = this;
    }

    void addRef() noexcept { ++refCount; }

    void release() noexcept
    {
        assert (refCount > 0);
        if (--refCount == 0)
        {
            next->prev = prev;
            prev->next = next;
            delete this;
        }
    }

    /** Stops the slot from being called and drops the ring's count. The callable
        itself dies with the node, so a slot that cuts itself keeps running on a
        living callable. */
    void cut() noexcept
    {
        assert (live);
        live = false;
        release();
    }

    SignalLink* next = this;
    SignalLink* prev = this;
    std::function<Signature> function;
    std::int32_t refCount;
    bool live; // a slot that is still connected
};

template <class Signature>
using CallbackLink = SignalLink<Signature>;

/** The references one emission holds: one on the head, so the ring outlives a
    signal destroyed by a slot, and one on the node it is at (when that is not the
    head). Released even when a slot throws. */
template <class Link>
class EmissionCursor
{
public:
    explicit EmissionCursor (Link* ringHead) noexcept : head (ringHead), current (ringHead) { head->addRef(); }

    EmissionCursor (const EmissionCursor&) = delete;
    EmissionCursor& operator= (const EmissionCursor&) = delete;

    ~EmissionCursor()
    {
        if (current != head)
            current->release();
        head->release();
    }

    Link* get() const noexcept { return current; }
    bool isAtHead() const noexcept { return current == head; }

    void advance() noexcept
    {
        Link* const following = current->next;
        if (following != head)
            following->addRef();
        if (current != head)
            current->release();
        current = following;
    }

private:
    Link* const head;
    Link* current;
};

/** The signal's ring and its emission. Not polymorphic; only `Signal` derives from it. */
template <class Signature, class Collector>
class ProtoSignal;

template <class Collector, class R, class... Args>
class ProtoSignal<R (Args...), Collector> : private CollectorInvocation<Collector, R (Args...)>
{
public:
    using Link = SignalLink<R (Args...)>;
    using CollectorResult = typename Collector::CollectorResult;

    ProtoSignal (const ProtoSignal&) = delete;
    ProtoSignal& operator= (const ProtoSignal&) = delete;

    /** Calls every connected slot with the arguments, in connection order.
        Allocates nothing; an exception from a slot propagates and skips the rest. */
    CollectorResult emit (Args... args)
    {
        Collector collector {};
        if (head == nullptr)
            return collector.result();

        // From here on only the cursor and the ring are used, never this object:
        // a slot may destroy the signal, and the cursor keeps the ring alive.
        EmissionCursor<Link> cursor (head);
        do
        {
            Link* const link = cursor.get();
            if (link->live && ! ProtoSignal::invoke (collector, link->function, args...))
                break;
            cursor.advance();
        } while (! cursor.isAtHead());
        return collector.result();
    }

    CollectorResult operator() (Args... args) { return emit (std::forward<Args> (args)...); }

protected:
    ProtoSignal() noexcept = default;

    /** Cuts whatever slot is still live, then drops the ring's counts on the head.
        A running emission keeps the head and its current node until it finishes. */
    ~ProtoSignal()
    {
        if (head == nullptr)
            return;
        for (Link* link = head->next; link != head;)
        {
            Link* const following = link->next;
            if (link->live)
                link->cut();
            link = following;
        }
        head->release();
        head->release();
    }

    Link* getOrCreateHead()
    {
        if (head == nullptr)
            head = new Link (Link::Kind::head, nullptr);
        return head;
    }

private:
    Link* head = nullptr;
};

/** A connection's handle, observed weakly by its receiver and owned by its signal. */
class ConnectionBase
{
public:
    virtual ~ConnectionBase();

    /** Cuts the slot out of its signal. Idempotent; harmless once the signal is gone. */
    virtual void disconnect() noexcept = 0;

protected:
    ConnectionBase() noexcept = default;
    ConnectionBase (const ConnectionBase&) = delete;
    ConnectionBase& operator= (const ConnectionBase&) = delete;
};

template <class Signature, class Collector>
class Connection;

template <class Collector, class R, class... Args>
class Connection<R (Args...), Collector> final : public ConnectionBase
{
public:
    using Link = SignalLink<R (Args...)>;

    Connection (ProtoSignal<R (Args...), Collector>* owningSignal, Link* slotLink) noexcept
        : signal (owningSignal), link (slotLink)
    {
    }

    ~Connection() override { Connection::disconnect(); }

    void disconnect() noexcept override
    {
        if (signal == nullptr)
            return;
        Link* const cutLink = link;
        signal = nullptr;
        link = nullptr;
        cutLink->cut();
    }

private:
    ProtoSignal<R (Args...), Collector>* signal; // null once disconnected
    Link* link;
};

template <class Member>
struct MemberTraits;

template <class R, class C, class... P>
struct MemberTraits<R (C::*) (P...)>
{
    static constexpr std::size_t numParams = sizeof...(P);
};

template <class R, class C, class... P>
struct MemberTraits<R (C::*) (P...) const> : MemberTraits<R (C::*) (P...)>
{
};

template <class R, class C, class... P>
struct MemberTraits<R (C::*) (P...) noexcept> : MemberTraits<R (C::*) (P...)>
{
};

template <class R, class C, class... P>
struct MemberTraits<R (C::*) (P...) const noexcept> : MemberTraits<R (C::*) (P...)>
{
};

template <class T>
constexpr bool isPlaceholder = std::is_placeholder<std::decay_t<T>>::value > 0;

/** Binds the fixed values first and then the emission's first arguments, as many
    as the member has parameters left. */
template <std::size_t... Index, class Member, class Receiver, class... Fixed>
auto bindLeadingArguments (std::index_sequence<Index...>, Member member, Receiver* receiver, Fixed&&... fixed)
{
    return std::bind (member, receiver, std::forward<Fixed> (fixed)..., ArgPlaceholder<int (Index) + 1> {}...);
}

template <class Element>
void reserveOneMore (std::vector<Element>& list)
{
    if (list.size() == list.capacity())
        list.reserve (list.empty() ? 4 : 2 * list.size());
}
} // namespace Lib
} // namespace NXFSignals
