// content-server: the demo content server of Rozbudzik! on 127.0.0.1, for trying the program out
// and for the tests.
#include "ContentServer.h"
#include "RequestLog.h"
#include "base/StreamOutput.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

using namespace rz::server;

namespace {

// Printed by --help as it stands, straight after the parser's own option table; nothing is
// substituted in it. As an example of the ROOT form, "0:slow=300,chunks=64/20" asks for a free
// port, a wait of 300 ms, then the answer in pieces of 64 bytes with 20 ms between them.
const char *const usageDetails = R"(
Serves what the program's content servers serve, on 127.0.0.1 only: the pages "?p=humour",
"?p=info" (with "ni=" and "bd=") and "?p=help", the note icons images/ev_*.gif, the style sheets
css/NAME.css (unknown names get default.css), getnews.php (ISO-8859-2), getnews.php?t=full,
go.php?to=sendfriend|qx|kalmora|skins (302 to a link page, relative), and an RSS 2.0 feed in
Polish, rss/wiadomosci.xml (a dozen items dated just before now, linking to rss/artykul/N.html), for
the program's own local content to read. The news sources are the demo's own, with a few headlines;
the jokes and the horoscope's texts come from fortunes-pl (/usr/share/games/fortunes/pl) when it is
installed.

Roots (each --root or --port adds one; they are numbered 0, 1, 2, ... in order; without any,
three roots on free ports):
  ROOT = PORT[/PATH/][:MODE[,MODE...]]
  PORT 0 picks a free port. PATH serves the root below a directory, e.g. 0/dir/.
  The port of every root stays reserved while the server runs, also while the root is down.

Modes (combine with commas; a later change replaces the whole mode):
  ok              answer normally (the default)
  down            refuse connections on the root's port
  error[=STATUS]  answer every request with STATUS (default 500) and a page that still carries
                  the acceptance marker
  nomarker        pages without the acceptance marker; getnews.php without sources
  slow[=MS]       wait MS milliseconds (default 2000) before answering
  hang            read the request and never answer; the connection stays open
  stall           send the head and half of the body, then nothing; the connection stays open
  endless         send the page without Content-Length up to its closing tags, then body text
                  without end, as fast as the client reads it (a page that grows without bound)
  chunks[=B[/MS]] send the answer in pieces of B bytes (default 16) with MS ms between them
                  (default 50)
  chunked[=B]     send the body with chunked transfer coding in chunks of B bytes (default 64)
                  instead of Content-Length

Standard output: one line "root N 127.0.0.1:PORT/PATH/ MODE" per root, then "ready". Then, unless
--log is given, one line per request: "request N PORT METHOD TARGET" (and "bad N PORT REASON" for
refused requests). Every line is flushed at once.

Changing a root's mode while running:
  on standard input:  "mode N MODE", "status", "quit"; each gets a reply line "ok ..." or
                      "error ..." on standard output
  over HTTP:          GET /__control?root=N&mode=MODE on any root that is not down (root defaults
                      to the one asked); answers "ok mode N MODE". Not written to the request log.

Examples:
  content-server --port 8701 --port 8702 --port 8703
  content-server --root 0:down --root 0/dir/:nomarker --root 0:slow=300,chunks=64/20 --log req.log
)";

} // namespace

// Exit status 2 means the command line was refused; 1 means it was accepted but the help could not
// be written, the log not opened or a root not started. The whole command line, roots included, is
// checked before the server object exists, so a mistyped argument ends the run before the log is
// opened or start() is called.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("content-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo content server of Rozbudzik!"));
    const QCommandLineOption helpOption(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help."));
    // Both names belong to one option, so values() returns them mixed, in command-line order, and
    // that order gives the root numbers: "--port 8701 --root 0/dir/" makes root 0 on port 8701 and
    // root 1 on a free port. Two separate options would lose the order between them.
    const QCommandLineOption rootOption({ QStringLiteral("root"), QStringLiteral("port") },
        QStringLiteral("Serve a root (see below)."), QStringLiteral("ROOT"));
    const QCommandLineOption logOption(QStringLiteral("log"),
        QStringLiteral("Append the request log to FILE instead of standard output."), QStringLiteral("FILE"));
    const QCommandLineOption parentOption(QStringLiteral("exit-with-parent"),
        QStringLiteral("End when the process that started the server ends."));
    parser.addOptions({ helpOption, rootOption, logOption, parentOption });
    // parse() only reports a failure, where process() would print and exit by itself; this keeps
    // the message prefix and the status 2 in main's hands.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "content-server: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    // Tested before the positional arguments and the roots, so --help still prints the text when a
    // ROOT value is malformed. An unknown option has already ended the run above.
    if (parser.isSet(helpOption)) {
        return rz::writeAndFlush(stdout, parser.helpText().toLocal8Bit() + usageDetails) ? 0 : 1;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "content-server: unexpected argument %s (see --help)\n",
            qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }
    // The kernel then sends this process SIGTERM when its parent ends. main installs no handler
    // for it.
    if (parser.isSet(parentOption))
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);

    // The position in this list is the root's number N in "mode N MODE" and in the output lines,
    // so specs must be appended in the order given.
    QList<RootSpec> rootSpecs;
    QStringList texts = parser.values(rootOption);
    // Each "0" asks for its own free port, so the default is three separate roots.
    if (texts.isEmpty())
        texts = { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") };
    // The first spec that does not parse ends the run, even when earlier ones were good. as_const
    // keeps the loop from detaching the list.
    for (const QString &text : std::as_const(texts)) {
        QString error;
        const auto rootSpec = RootSpec::parse(text, &error);
        if (!rootSpec) {
            std::fprintf(stderr, "content-server: %s (see --help)\n", qPrintable(error));
            return 2;
        }
        rootSpecs << *rootSpec;
    }

    // A client that goes away in the middle of an answer must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    // Declared after the application object, so it is destroyed before it when main returns.
    ContentServer server;
    // The log is opened before start(), so a log that cannot be opened ends the run before the
    // roots are started. Without --log the second condition is not evaluated.
    if (parser.isSet(logOption) && !server.openLog(parser.value(logOption))) {
        std::fprintf(
            stderr, "content-server: cannot open the log file %s\n", qPrintable(parser.value(logOption)));
        return 1;
    }
    QString error;
    if (!server.start(rootSpecs, &error)) {
        std::fprintf(stderr, "content-server: %s\n", qPrintable(error));
        return 1;
    }
    // Printed only after start() succeeded, so a program that reads up to "ready" has one line for
    // each root, with the port picked where 0 was asked for.
    for (const QString &line : server.rootLines())
        printLine(line);
    printLine(QStringLiteral("ready"));
    // Replies to commands share standard output with the lines above; reading starts after "ready"
    // so that no reply lands among the root lines.
    server.readCommandsFromStdin();
    return QCoreApplication::exec();
}
