#pragma once

#include <QString>

namespace rz {

// Why a page request failed, as far as the program can tell.
enum class LoadFailureKind
{
    None,
    // The place has no server yet: the local content has not given its root.
    NoServer,
    // The computer has no network at all.
    NoNetwork,
    // The server's name does not exist.
    NameNotFound,
    // Nothing takes connections at the server's address and port.
    Refused,
    // No answer in time: the network's own limit or the page loading's load timeout.
    TimedOut,
    // The server answered with an error status.
    ErrorStatus,
    // The server answered a page without the success marker: not one of the content pages.
    NotContentPage,
    // The page cost more than a page may (its size, the engine's memory for it) and was dropped.
    TooCostly,
    // Any other failed load (a broken connection, the renderer gone).
    Other
};

// One failed page request: why, on which server root, and the engine's error code or HTTP status.
struct LoadFailure
{
    LoadFailureKind kind = LoadFailureKind::None;
    QString serverRoot;
    int code = 0;
};

// The kind of a failed load for the web view's error code: the engine's network error codes are
// negative, an error status is the HTTP status itself.
LoadFailureKind loadFailureKindOfCode(int code);

// The connection-error panel's sentence for a failure: what happened, for which server, and where
// the servers are set. Without a failure, or without a network, the panel's fixed text.
QString loadFailureText(const LoadFailure &failure);

// The server root as the user wrote the address: without the trailing "/".
QString failedServerName(const LoadFailure &failure);

} // namespace rz
