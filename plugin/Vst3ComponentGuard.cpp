/*
 * Filters what a host gives to setState and passes the component's other calls on. query finds the
 * wrapper's component and hands out this guard in its place; it must have succeeded before another
 * method is called, since those use the component pointer unchecked. In setState, readWhole copies
 * the host's stream into memory, SavedStateCheck judges the bytes, and a StateStream over the
 * accepted part goes to the component.
 */
#include "plugin/Vst3ComponentGuard.h"

#include "framework/SavedStateCheck.h"

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>
#include <vector>

using namespace Steinberg;

namespace
{
bool isInterface (const TUID iid, const TUID wanted) noexcept
{
    return FUnknownPrivate::iidEqual (iid, wanted);
}

/** A read-only stream over bytes the guard holds, handed to the wrapper for
    the length of one setState call. */
class StateStream : public IBStream, public ISizeableStream
{
public:
    StateStream (const char* bytesToRead, int64 numBytes) : bytes (bytesToRead), size (numBytes) {}

    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        // Both bases derive from FUnknown, so the cast has to name one of them; FUnknown and
        // IBStream give the same pointer.
        if (isInterface (iid, FUnknown_iid) || isInterface (iid, IBStream_iid))
            *object = static_cast<IBStream*> (this);
        else if (isInterface (iid, ISizeableStream_iid))
            *object = static_cast<ISizeableStream*> (this);
        else
        {
            *object = nullptr;
            return kNoInterface;
        }
        addRef();
        return kResultOk;
    }

    // The stream lives on the guard's stack: counting only keeps the
    // wrapper's bookkeeping honest.
    uint32 PLUGIN_API addRef() override { return (uint32) ++references; }
    uint32 PLUGIN_API release() override { return (uint32) --references; }

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        // With size 10 and position 8, a request for 4 bytes copies 2. At the end, or for a
        // negative request, the count is 0 and the call still succeeds, so a reader must look at
        // the count.
        const int64 count = std::clamp<int64> (std::min<int64> (numBytes, size - position), 0, size);
        if (count > 0)
            std::memcpy (buffer, bytes + position, (size_t) count);
        position += count;
        if (numBytesRead != nullptr)
            *numBytesRead = (int32) count;
        return kResultOk;
    }

    tresult PLUGIN_API write (void*, int32, int32* numBytesWritten) override
    {
        if (numBytesWritten != nullptr)
            *numBytesWritten = 0;
        return kResultFalse;
    }

    tresult PLUGIN_API seek (int64 offset, int32 mode, int64* result) override
    {
        const int64 base = mode == kIBSeekCur ? position : mode == kIBSeekEnd ? size : 0;
        // Compared by subtraction, so that a huge offset cannot overflow base + offset. With size
        // 10 and position 8, moving on by 2 reaches the end and is allowed; 3 is refused and the
        // position stays.
        if (offset > size - base || offset < -base)
            return kInvalidArgument;
        position = base + offset;
        if (result != nullptr)
            *result = position;
        return kResultTrue;
    }

    tresult PLUGIN_API tell (int64* result) override
    {
        if (result == nullptr)
            return kInvalidArgument;
        *result = position;
        return kResultTrue;
    }

    tresult PLUGIN_API getStreamSize (int64& result) override
    {
        result = size;
        return kResultTrue;
    }

    tresult PLUGIN_API setStreamSize (int64) override { return kResultFalse; }

private:
    const char* const bytes;
    const int64 size;
    // Stays between 0 and size: read and seek, which alone change it, both keep to that range.
    int64 position = 0;
    std::atomic<int> references { 0 };
};

/** The host's stream from its start, up to one byte more than any state
    the plug-in may be given: enough to tell that it is too large. */
std::vector<char> readWhole (IBStream& state)
{
    std::vector<char> bytes;
    if (state.seek (0, IBStream::kIBSeekSet, nullptr) != kResultTrue)
        return bytes;
    constexpr int32 chunk = 64 * 1024;
    // Tested before each chunk, so the result can pass the limit by up to 64 KiB; a size above the
    // limit marks the state as too large.
    while (bytes.size() <= SavedStateCheck::largestReadableState)
    {
        const std::size_t start = bytes.size();
        bytes.resize (start + chunk);
        int32 numRead = 0;
        const tresult result = state.read (bytes.data() + start, chunk, &numRead);
        // Cuts off the part of the chunk that was not filled. The clamp keeps a count that is
        // negative or above the request from spoiling the size.
        bytes.resize (start + (std::size_t) std::clamp<int32> (numRead, 0, chunk));
        // A short read does not end the loop, as a stream may deliver its bytes in pieces.
        if (result != kResultOk || numRead <= 0)
            break;
    }
    return bytes;
}
} // namespace

int32_t Vst3ComponentGuard::query (juce::AudioProcessor& processor, const TUID iid, void** object)
{
    *object = nullptr;
    if (! isInterface (iid, Vst::IComponent_iid))
        return kNoInterface;
    // Looked up until found, then kept: later queries use this pointer, whatever the play head is
    // by then.
    if (component == nullptr)
        component = dynamic_cast<Vst::IComponent*> (processor.getPlayHead());
    if (component == nullptr)
        return kNoInterface;
    // The guard has no count of its own: the host's later release goes through it to the
    // component, and this addRef balances it.
    component->addRef();
    *object = static_cast<Vst::IComponent*> (this);
    return kResultOk;
}

tresult PLUGIN_API Vst3ComponentGuard::queryInterface (const TUID iid, void** object)
{
    return component->queryInterface (iid, object);
}

uint32 PLUGIN_API Vst3ComponentGuard::addRef()
{
    return component->addRef();
}

uint32 PLUGIN_API Vst3ComponentGuard::release()
{
    // The last release destroys the component, its processor and this guard:
    // nothing of this object is touched after the call.
    return component->release();
}

tresult PLUGIN_API Vst3ComponentGuard::initialize (FUnknown* context) { return component->initialize (context); }
tresult PLUGIN_API Vst3ComponentGuard::terminate() { return component->terminate(); }
tresult PLUGIN_API Vst3ComponentGuard::getControllerClassId (TUID classId) { return component->getControllerClassId (classId); }
tresult PLUGIN_API Vst3ComponentGuard::setIoMode (Vst::IoMode mode) { return component->setIoMode (mode); }

int32 PLUGIN_API Vst3ComponentGuard::getBusCount (Vst::MediaType type, Vst::BusDirection direction)
{
    return component->getBusCount (type, direction);
}

tresult PLUGIN_API Vst3ComponentGuard::getBusInfo (Vst::MediaType type, Vst::BusDirection direction, int32 index, Vst::BusInfo& bus)
{
    return component->getBusInfo (type, direction, index, bus);
}

tresult PLUGIN_API Vst3ComponentGuard::getRoutingInfo (Vst::RoutingInfo& in, Vst::RoutingInfo& out)
{
    return component->getRoutingInfo (in, out);
}

tresult PLUGIN_API Vst3ComponentGuard::activateBus (Vst::MediaType type, Vst::BusDirection direction, int32 index, TBool state)
{
    return component->activateBus (type, direction, index, state);
}

tresult PLUGIN_API Vst3ComponentGuard::setActive (TBool state) { return component->setActive (state); }
tresult PLUGIN_API Vst3ComponentGuard::getState (IBStream* state) { return component->getState (state); }

tresult PLUGIN_API Vst3ComponentGuard::setState (IBStream* state)
{
    if (state == nullptr)
        return component->setState (state);

    std::vector<char> bytes = readWhole (*state);
    const SavedStateCheck::Vst3Reading reading = SavedStateCheck::readableVst3State (bytes.data(), bytes.size());
    // For a state that is too large the limit is printed, since bytes.size() tells only where
    // reading stopped.
    if (reading.outcome == SavedStateCheck::Vst3Reading::refusedTooLarge)
        std::cerr << "Lumenfold: " << SavedStateCheck::describe (reading.outcome) << " (more than "
                  << SavedStateCheck::largestReadableState << " bytes)" << std::endl;
    else if (reading.outcome != SavedStateCheck::Vst3Reading::whole)
        std::cerr << "Lumenfold: " << SavedStateCheck::describe (reading.outcome) << " (" << bytes.size() << " bytes)" << std::endl;
    if (reading.refused())
        return kResultFalse;
    // Overwrites the last byte that the component will read, so this outcome needs a length of at
    // least 1.
    if (reading.outcome == SavedStateCheck::Vst3Reading::trailerLeftOut)
        bytes[reading.length - 1] = 0;

    // Starts at 0 wherever the host's stream was left, and borrows bytes, so the component must
    // not keep it past the call.
    StateStream checked (bytes.data(), (int64) reading.length);
    return component->setState (&checked);
}
