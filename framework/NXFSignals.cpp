#include "framework/NXFSignals.h"

namespace NXFSignals
{
namespace Lib
{
ConnectionBase::~ConnectionBase() = default;
} // namespace Lib

// Copying the tracked list would let the copy's destruction cut the original's
// connections, so a copy starts empty and an assignment keeps its own.
Trackable::Trackable (const Trackable&) noexcept {}

Trackable& Trackable::operator= (const Trackable&) noexcept
{
    return *this;
}

Trackable::~Trackable()
{
    // By index, not by iterator: a cut may free a bound value whose destructor
    // connects to this receiver and so grows the list.
    for (std::size_t index = 0; index < connections.size(); ++index)
        if (auto connection = connections[index].lock())
            connection->disconnect();
}

const std::vector<std::weak_ptr<Lib::ConnectionBase>>& Trackable::getTrackedConnections() const noexcept
{
    return connections;
}
} // namespace NXFSignals
