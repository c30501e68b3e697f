#pragma once

// Why a request failed; the HTTP client reports failures as values, never as exceptions.
enum class THttpError {
    None,
    Connect,   // no connection within the connect time-out, refused, unknown host
    Timeout,   // the answer stalled or took too long (read time-out)
    Status,    // an answer whose status is outside 200..299, redirects included
    TooLarge,  // the answer is larger than the cap
    Aborted,   // Abort() was called
    Other,     // any other transport failure (broken, truncated or reset answer, ...)
};
