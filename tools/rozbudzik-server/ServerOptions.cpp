/*
 * Turns the command line of rozbudzik-server into a ServerOptions value and itself neither prints
 * nor exits. The checks run in a fixed order and the first one that settles the outcome returns at
 * once, with either the error or the text to print filled in. The caller therefore has to look at
 * those two fields before it uses the rest, because the file and folder paths are set only when
 * every check has passed. Listen texts go through a helper that splits address from port and
 * leaves the defaults alone when it refuses.
 */
#include "ServerOptions.h"

#include "server/feeds/NewsSourceList.h"
#include "server/site/Humour.h"

#include <QCommandLineParser>

namespace rz::server {

namespace {

// The text is UTF-8 and must be decoded as such before %1 is replaced by the default joke
// collections. Another percent sign followed by a digit would be taken for a placeholder too.
const char *const helpDetails = R"(
Serwuje te same strony co treść wbudowana w program Rozbudzik! (humor, wiadomości, horoskop, pomoc,
listę źródeł wiadomości) kilku komputerom domu, szkoły albo biura. Odpowiada na GET i HEAD.
Kończy go sygnał SIGTERM albo SIGINT.

Domyślnie (jak treść wbudowana):
  --listen  127.0.0.1:8700 (tylko ten komputer; za serwerem pośredniczącym z HTTPS dla internetu)
  --feeds   $XDG_CONFIG_HOME/rozbudzik/news.opml, a bez niego lista zainstalowana z programem
  --humour  %1
  --cache   $XDG_CACHE_HOME/rozbudzik

Na standardowe wyjście pisze wiersz "rozbudzik-server: nasłuchuje na http://ADRES:PORT/", gdy
zaczyna odpowiadać (z portem wybranym dla portu 0).

Przykład:
  rozbudzik-server --listen 0.0.0.0:8700 --feeds /etc/rozbudzik/news.opml
)";

// "ADDRESS:PORT", "[IPV6]:PORT" or ":PORT" (all addresses).
bool parseListen(const QString &text, QByteArray *address, quint16 *port)
{
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8700"
    // splits into "[::1]" and "8700".
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0)
        return false;
    QString host = text.left(colon);
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    if (!ok || number > 65535)
        return false;
    // The brackets are cut off, so "[::1]" becomes "::1". A colon without brackets is refused,
    // because in "::1:8700" the end of the address cannot be told from the port.
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(u':'))
        return false;
    // ":8700" gets here with an empty host and listens on all IPv4 addresses.
    if (host.isEmpty())
        host = QStringLiteral("0.0.0.0");
    *address = host.toLatin1();
    *port = quint16(number);
    // The outputs are written only once every check has passed, so a refused text leaves the
    // caller's values as they were.
    return true;
}

} // namespace

ServerOptions ServerOptions::parse(const QStringList &arguments)
{
    ServerOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serwer treści programu Rozbudzik!"));
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Pokazuje tę pomoc."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Pokazuje wersję."));
    const QCommandLineOption listen(QStringLiteral("listen"),
        QStringLiteral("Adres i port, na których serwer odpowiada (port 0: dowolny wolny)."),
        QStringLiteral("ADRES:PORT"));
    const QCommandLineOption feeds(QStringLiteral("feeds"),
        QStringLiteral("Lista źródeł wiadomości w formacie OPML."), QStringLiteral("PLIK.opml"));
    const QCommandLineOption humour(QStringLiteral("humour"),
        QStringLiteral("Plik dowcipów w formacie fortune (można podać kilka razy)."),
        QStringLiteral("ŚCIEŻKA"));
    const QCommandLineOption cache(QStringLiteral("cache"),
        QStringLiteral("Folder na pobrane kanały wiadomości i dowcipy wybrane z plików."),
        QStringLiteral("FOLDER"));
    const QCommandLineOption host(QStringLiteral("host"),
        QStringLiteral("Odpowiada tylko na żądania z tą nazwą w polu Host, np. qx.example.org "
                       "(można podać kilka razy; bez niej na każde)."),
        QStringLiteral("NAZWA"));
    parser.addOptions({ help, version, listen, feeds, humour, cache, host });
    if (!parser.parse(arguments)) {
        // An unknown option gets a Polish message naming the first one; other failures, such as a
        // missing value, keep Qt's own text.
        const QStringList unknown = parser.unknownOptionNames();
        options.error = unknown.isEmpty() ? parser.errorText()
                                          : QStringLiteral("nieznana opcja %1").arg(unknown.constFirst());
        return options;
    }
    // Comes before the checks of values, so --help works beside a malformed --listen; it also wins
    // over --version.
    if (parser.isSet(help)) {
        // Qt's usage line names the program as started and in English; the rest is the options' table.
        QString text = parser.helpText();
        // Everything before the first newline is replaced and the newline itself kept, so the
        // description and the table follow unchanged.
        text = QStringLiteral("Użycie: rozbudzik-server [OPCJE]") + text.mid(text.indexOf(u'\n'));
        text.replace(QStringLiteral("Options:"), QStringLiteral("Opcje:"));
        // arg() applies to the details alone, not to the parser's text in front of them.
        options.printAndExit
            = text + QString::fromUtf8(helpDetails).arg(Humour::defaultCollections().join(u' '));
        return options;
    }
    if (parser.isSet(version)) {
        options.printAndExit = QStringLiteral("rozbudzik-server %1\n").arg(QStringLiteral(ROZBUDZIK_VERSION));
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        options.error
            = QStringLiteral("nieoczekiwany argument %1").arg(parser.positionalArguments().constFirst());
        return options;
    }
    if (parser.isSet(listen) && !parseListen(parser.value(listen), &options.address, &options.port)) {
        options.error = QStringLiteral("niepoprawny adres %1 (oczekiwany ADRES:PORT, np. 127.0.0.1:8700)")
                            .arg(parser.value(listen));
        return options;
    }
    options.feedsFile = parser.isSet(feeds) ? parser.value(feeds) : userNewsListPath();
    // Left empty when the option is absent, which stands for the default collections.
    if (parser.isSet(humour))
        options.humourFiles = parser.values(humour);
    options.cacheFolder = parser.isSet(cache) ? parser.value(cache) : feedCacheFolder();
    // Each --host adds one name; with none the list stays empty and any Host is served.
    for (const QString &name : parser.values(host))
        options.hosts << name.toLatin1();
    return options;
}

} // namespace rz::server
