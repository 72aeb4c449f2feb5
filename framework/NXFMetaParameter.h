#pragma once

#include "framework/AtomicFloatPair.h"

#include <atomic>
#include <map>
#include <memory>

class TWKPublicDSP;

/** The link side of a parameter: rules by which one parameter follows another.
    A value source (Mid Pan, the Mid tilt range and loudness parameters) hands
    its normalised value to its followers while their link switch (Advanced Pan
    Link, Advanced Tilt Link) is on; a follower then ignores settings of its
    own, and reports its value to the listeners when the switch goes off.

    The processor builds the link maps once, after all parameters exist, and
    nothing changes them afterwards. linkState is what partners read when they
    are told that this parameter was set: the last normalised value given to
    setValue and the plain value it replaced, in one atomic word.

    Threading: updateFromLink runs on the thread that set the partner; its
    rules take no lock and allocate nothing (away from the message thread, a
    follower's report of a switch going off waits for the message thread). */
class NXFMetaParameter
{
public:
    /** The part a parameter plays in the links. */
    enum LinkKind : int
    {
        noLinkRole = 0,
        valueSource = 1,  // followers copy its value
        linkSwitch = 2,   // turns following on and off
        dspResolved = 3   // the DSP decides (no parameter of this product)
    };

    NXFMetaParameter (int index, bool inverted, float initialNormalisedValue) noexcept;
    virtual ~NXFMetaParameter();

    NXFMetaParameter (const NXFMetaParameter&) = delete;
    NXFMetaParameter& operator= (const NXFMetaParameter&) = delete;

    /** A programmatic change framed as a gesture (MIDI and programmatic source). */
    virtual void setValueWithGesture (float normalisedValue, bool notifyListeners) = 0;

    /** The partner known here as sourceIndex was set: follow it by its role. */
    virtual void updateFromLink (unsigned sourceIndex) = 0;

    /** Enters this parameter into the reverseLinks of every parameter in its
        links, under its linkIndex. Once per parameter, after all links are set. */
    void registerWithPartners();

    const int linkIndex;
    const bool linkInverted;                    // a followed normalised value v is taken as 1 - v
    int linkKind = noLinkRole;                  // set by the processor before registerWithPartners
    std::map<unsigned, NXFMetaParameter*> links;        // told when this one is set
    std::map<unsigned, NXFMetaParameter*> reverseLinks; // the partners that tell this one
    std::atomic<bool> enabledByLink { true };   // false while a switched-on link makes this one follow
    AtomicFloatPair linkState;                  // (last normalised value set, plain value it replaced)
    std::weak_ptr<TWKPublicDSP> dspHost;        // the current DSP host, for the DSP-resolved kind

protected:
    /** The first partner telling this one whose role is kind, in index order. */
    NXFMetaParameter* firstReverseLinkOfKind (int kind) const noexcept;
};
