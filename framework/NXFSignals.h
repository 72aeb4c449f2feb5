#pragma once

#include "framework/NXFSignalsLib.h"

#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

/** Typed synchronous signals and slots with tracked lifetimes.

    A component announces events through `Signal` members; a receiver derives from
    `Trackable` and connects its member functions. Emission calls every connected
    slot at once, in connection order, on the emitting thread. A signal owns its
    connections; a receiver only observes them, so destroying either side cuts
    them and neither can call into a destroyed object.

    An emission survives anything its slots do to the signal: a slot may cut its
    own connection, destroy its own receiver, destroy a receiver of a later slot
    (which then does not run), connect further slots (which run in that same
    emission), emit the signal again, or destroy the signal itself (the remaining
    slots are then not called).

    Threading: no locks. Connecting, disconnecting, emitting and destroying a
    signal or its receivers must not overlap across threads for one signal; the
    caller serialises them (in practice everything but some emissions happens on
    the message thread). Slots run on the emitting thread; a slot that must reach
    another thread posts work itself. Emission allocates nothing and takes no
    lock, so it may run on the audio thread when no other thread touches that
    signal or its receivers meanwhile. `connect` allocates; destroying a signal
    or a receiver frees. */
namespace NXFSignals
{
template <class Signature, class Collector = Lib::CollectorDefault<typename Lib::SignatureResult<Signature>::type>>
class Signal;

/** Base of every receiver. Its destruction cuts every connection made to it that
    still exists. A copy starts with no connections: it was connected to nothing.
    Threading: destroy it on the thread that may touch the signals it listens to. */
class Trackable
{
public:
    Trackable() noexcept = default;
    Trackable (const Trackable&) noexcept;
    Trackable& operator= (const Trackable&) noexcept;
    virtual ~Trackable();

    /** Every connection ever made to this receiver, in connection order; an entry
        expires when its signal dies. */
    const std::vector<std::weak_ptr<Lib::ConnectionBase>>& getTrackedConnections() const noexcept;

private:
    template <class, class>
    friend class Signal;

    std::vector<std::weak_ptr<Lib::ConnectionBase>> connections;
};

/** A signal a component owns. Its destruction cuts all of its connections.
    Not copyable: connections refer to it. */
template <class Collector, class R, class... Args>
class Signal<R (Args...), Collector> : public Lib::ProtoSignal<R (Args...), Collector>
{
public:
    Signal() noexcept = default;

    virtual ~Signal()
    {
        // Last to first, and each one cut before it is released, so that even a
        // connection someone still holds is left inert.
        while (! connections.empty())
        {
            connections.back()->disconnect();
            connections.pop_back();
        }
    }

    /** Connects `member` of `receiver` (which derives from `Trackable`).

        Without placeholders among `fixed`, the member receives the fixed values
        first and then as many of the emission's arguments, from the first, as it
        has parameters left; the others are dropped. With placeholders
        (`ArgPlaceholder<N>` or `std::placeholders::_N`) among `fixed`, the values
        and placeholders are bound exactly as given, as by std::bind.

        Allocates; an allocation failure leaves the signal and the receiver as
        they were. */
    template <class Member, class Receiver, class... Fixed>
    void connect (Member member, Receiver* receiver, Fixed&&... fixed)
    {
        static_assert (std::is_base_of<Trackable, Receiver>::value, "a receiver derives from NXFSignals::Trackable");
        assert (receiver != nullptr);

        std::function<R (Args...)> slot;
        if constexpr ((false || ... || Lib::isPlaceholder<Fixed>))
        {
            slot = std::bind (member, receiver, std::forward<Fixed> (fixed)...);
        }
        else
        {
            constexpr std::size_t numParams = Lib::MemberTraits<Member>::numParams;
            static_assert (numParams >= sizeof...(Fixed), "more fixed values than the member has parameters");
            constexpr std::size_t numTaken = numParams - sizeof...(Fixed);
            static_assert (numTaken <= sizeof...(Args), "the member takes more arguments than the signal passes");
            slot = Lib::bindLeadingArguments (std::make_index_sequence<numTaken>(), member, receiver,
                                              std::forward<Fixed> (fixed)...);
        }

        // Everything that can fail happens before the ring or either list changes.
        Trackable& tracker = *receiver;
        Lib::reserveOneMore (tracker.connections);
        Lib::reserveOneMore (connections);
        Link* const head = this->getOrCreateHead();
        auto link = std::make_unique<Link> (Link::Kind::slot, std::move (slot));
        auto connection = std::make_shared<Lib::Connection<R (Args...), Collector>> (this, link.get());

        link.release()->insertBefore (head);
        tracker.connections.emplace_back (connection);
        connections.push_back (std::move (connection));
    }

    /** Connections made on this signal, cut ones included (they stay until the signal dies). */
    std::size_t numConnections() const noexcept { return connections.size(); }

private:
    using Link = typename Lib::ProtoSignal<R (Args...), Collector>::Link;

    std::vector<std::shared_ptr<Lib::ConnectionBase>> connections;
};
} // namespace NXFSignals
