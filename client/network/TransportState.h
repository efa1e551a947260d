#pragma once

// The stages of one HTTP exchange, in the order they are passed.
enum class TransportState {
    Unconnected,
    HostLookup,
    Connecting,
    Sending,
    Reading,
};
