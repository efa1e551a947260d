#pragma once

// How an HTTP exchange ended. Only None means an answer arrived; its HTTP status is the
// caller's business, except 401 and 407, which have their own values.
enum class TransportError {
    None,
    HostNotFound,
    ConnectionRefused,
    // Closed unexpectedly: nothing received, or the connection failed while sending or
    // receiving.
    ConnectionClosed,
    // Malformed status line or headers.
    InvalidResponse,
    // The body ended before the announced Content-Length.
    WrongContentLength,
    Aborted,
    ProxyAuthenticationRequired,
    AuthenticationRequired,
    // The answer (announced or received) was larger than the transport accepts.
    AnswerTooLarge,
    Unknown,
};
