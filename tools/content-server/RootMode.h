#pragma once

#include <QString>
#include <optional>

namespace rz::server {

// How one root answers: normally, or failing in one of the ways the program must survive.
// Written as a comma-separated list of words: ok, down, error[=STATUS], nomarker, slow[=MS], hang,
// stall, endless, chunks[=BYTES[/MS]], chunked[=BYTES].
struct RootMode
{
    bool down = false; // the port refuses connections
    int errorStatus = 0; // answer every request with this status (and a page carrying the marker)
    bool noMarker = false; // pages without the acceptance marker, news list without sources
    int delayMs = 0; // wait this long before answering
    bool hang = false; // read the request, never answer
    bool stall = false; // send the head and half of the body, then nothing more
    bool endless = false; // send the page up to its end, then body text without end
    int chunkBytes = 0; // send in pieces of this size ...
    int chunkPauseMs = 0; // ... with this pause between them
    int chunkedSize = 0; // chunked transfer coding with chunks of this size instead of Content-Length

    static std::optional<RootMode> parse(const QString &text, QString *error);
    // The canonical form, "ok" when nothing fails.
    QString toString() const;
    bool operator==(const RootMode &) const = default;
};

// Where a root is served: its number on the command line, its port on 127.0.0.1 and its path.
struct RootInfo
{
    int index = 0;
    quint16 port = 0;
    QString prefix = QStringLiteral("/");

    // The root as the program names it, "127.0.0.1:PORT/PATH/".
    QString address() const;
};

// One served root as given on the command line: PORT[/PATH/][:MODE[,MODE...]].
struct RootSpec
{
    quint16 port = 0; // 0 picks a free port
    QString prefix = "/"; // path of the root, beginning and ending with "/"
    RootMode mode;

    static std::optional<RootSpec> parse(const QString &text, QString *error);
};

} // namespace rz::server
