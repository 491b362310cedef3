// The demo content server, run as the real executable on free loopback ports.
#include "ContentServerProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using rz::test::ContentServerProcess;

namespace {

// What came back for one request, with the parts of an HTTP reply cut out of the raw bytes on
// demand. Some tests build it from bytes alone, as Reply { bytes }, so raw has to stay the first
// member.
struct Reply
{
    QByteArray raw;
    int reads = 0; // pieces in which the reply arrived
    bool connected = false;
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    bool closedByServer = false;

    // "HTTP/1.1 404 Not Found" gives 404, the three characters from position 9. Anything that does
    // not start like a reply gives 0, which no test takes for a real status.
    int status() const { return raw.startsWith("HTTP/1.1 ") ? raw.mid(9, 3).toInt() : 0; }
    // Without an empty line indexOf gives -1, and left(-1) returns all the bytes, so an unfinished
    // head can still be searched.
    QByteArray head() const { return raw.left(raw.indexOf("\r\n\r\n")); }
    QByteArray body() const
    {
        // The four bytes of the empty line belong to neither part. A reply whose head has not
        // ended has no body.
        const qsizetype end = raw.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : raw.mid(end + 4);
    }
    QByteArray header(const QByteArray &name) const
    {
        // Splitting at the line feed leaves a carriage return at the end of the line, which
        // trimmed() removes. The first header with the name wins, and a missing one gives an empty
        // value, as an empty one does.
        for (const QByteArray &line : head().split('\n')) {
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        }
        return {};
    }
};

// Sends the request bytes in the given pieces and reads until the server closes the connection or
// nothing arrives for quietMs.
Reply exchange(quint16 port, const QList<QByteArray> &pieces, int quietMs = 3000)
{
    Reply reply;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    reply.connected = socket.waitForConnected(3000);
    // Keeps the socket error, so a test can tell a refused connection from one that timed out.
    if (!reply.connected) {
        reply.error = socket.error();
        return reply;
    }
    for (const QByteArray &piece : pieces) {
        socket.write(piece);
        // Hands each piece to the system before the next is written, so that the server may see
        // the request in parts; TCP is still free to join them.
        socket.waitForBytesWritten(1000);
    }
    while (socket.state() == QAbstractSocket::ConnectedState) {
        // False after quietMs of silence and also when the connection closes; the state looked at
        // after the loop tells the two apart.
        if (!socket.waitForReadyRead(quietMs))
            break;
        const QByteArray data = socket.readAll();
        if (!data.isEmpty()) {
            reply.raw += data;
            // Counts the reads that brought data. Pieces that arrive close together are merged, so
            // this is at most the number of pieces sent.
            ++reply.reads;
        }
    }
    // Bytes that arrived together with the close can still be in the buffer after the loop has
    // ended on the state.
    reply.raw += socket.readAll();
    // Remains false when the wait ended through silence, which is how a server that keeps its
    // connection open shows.
    reply.closedByServer = socket.state() != QAbstractSocket::ConnectedState;
    return reply;
}

// Sends a minimal HTTP/1.1 request. The target goes out as it is, so a test has to percent-encode
// it where needed.
Reply get(quint16 port, const QByteArray &target, const QByteArray &method = "GET")
{
    return exchange(port, { method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" });
}

// The accept marker is expected in each content page of a healthy root; a root in nomarker mode
// leaves it out.
const QByteArray AcceptMarker = "<!--QX_OK-->";
// Of the three pages tested, info alone carries this one.
const QByteArray NotesMarker = "<!--QX_CALENDAR-->";
// Begins with an ampersand because it is appended to a target that already holds "?p=NAME".
const QByteArray Query = "&version=30&giud=0123456789ABCDEF0123456789ABCDEF&style=default.css&ni=1&ft=1";

// Gives each test a server of its own, started with the roots it names. GoogleTest builds a new
// fixture object per test, so modes changed in one test do not reach another.
class ContentServerTest : public ::testing::Test
{
protected:
    // Returns nothing because ASSERT_TRUE needs a void function. The ports are known once this has
    // succeeded.
    void startServer(const QStringList &rootSpecs)
    {
        m_server = std::make_unique<ContentServerProcess>(rootSpecs);
        QString error;
        ASSERT_TRUE(m_server->start(&error)) << error.toStdString();
    }
    quint16 port(int root = 0) const { return m_server->port(root); }

    // Created by startServer, since the settings differ from test to test; it ends the server
    // process when the fixture is destroyed.
    std::unique_ptr<ContentServerProcess> m_server;
};

TEST_F(ContentServerTest, PagesCarryTheirMarkers)
{
    startServer({ QStringLiteral("0") });
    struct Case
    {
        QByteArray page;
        bool notesMarker;
        QByteArray text;
    };
    // The page texts are compared as bytes, so the last letter of the humour heading is written
    // out as its two UTF-8 bytes.
    for (const Case &c : { Case { "humour", false, "Humor na dzi\xc5\x9b" },
             Case { "info", true, "Informacje" }, Case { "help", false, "Pomoc programu" } }) {
        SCOPED_TRACE(c.page.toStdString());
        const Reply reply = get(port(), "/?p=" + c.page + Query);
        EXPECT_EQ(reply.status(), 200);
        EXPECT_EQ(reply.header("Content-Type"), "text/html; charset=utf-8");
        // The length counts bytes, not letters, and the Polish letters take two bytes each in
        // UTF-8.
        EXPECT_EQ(reply.header("Content-Length").toInt(), reply.body().size());
        EXPECT_TRUE(reply.body().contains(AcceptMarker));
        EXPECT_EQ(reply.body().contains(NotesMarker), c.notesMarker);
        EXPECT_TRUE(reply.body().contains(c.text));
        EXPECT_TRUE(reply.closedByServer);
    }
}

// The parameter ni chooses the news source and bd adds the horoscope and biorhythm. A wrong value
// for either still gives a page, with a message in the text.
TEST_F(ContentServerTest, InfoPageFollowsNewsSourceAndBirthDate)
{
    startServer({ QStringLiteral("0") });
    const QByteArray base = "/?p=info&version=30&giud=X&style=default.css&ft=2";
    const QByteArray withSource = get(port(), base + "&ni=3").body();
    EXPECT_TRUE(withSource.contains(QStringLiteral("Świat w pigułce").toUtf8()));
    // The base has no bd, so the horoscope part has to be missing.
    EXPECT_FALSE(withSource.contains("Horoskop"));

    const QByteArray unknown = get(port(), base + "&ni=-4").body();
    EXPECT_TRUE(unknown.contains(QStringLiteral("Nieznane źródło wiadomości (numer -4)").toUtf8()));

    // 5 March falls under Pisces, "Ryby" in Polish.
    const QByteArray horoscope = get(port(), base + "&ni=1&bd=1980-03-05").body();
    EXPECT_TRUE(horoscope.contains("Horoskop: Ryby"));
    EXPECT_TRUE(horoscope.contains("Biorytm"));
    // Month 13 and day 45 do not exist, so the page must say the date is wrong instead of showing
    // a horoscope.
    EXPECT_TRUE(get(port(), base + "&ni=1&bd=1980-13-45").body().contains("Nieprawid"));
}

TEST_F(ContentServerTest, PageLinksTheNamedStyleSheet)
{
    startServer({ QStringLiteral("0") });
    struct Case
    {
        QByteArray style;
        QByteArray link;
    };
    // A name the server does not know, an empty one and an encoded piece of markup lead to the
    // default sheet. The last one decodes to a quote, a bracket and a script tag, which must not
    // turn up in the page.
    for (const Case &c :
        { Case { "noc.css", "href=\"css/noc.css\"" }, Case { "default.css", "href=\"css/default.css\"" },
            Case { "unknown.css", "href=\"css/default.css\"" }, Case { "", "href=\"css/default.css\"" },
            Case { "%22%3E%3Cscript%3E", "href=\"css/default.css\"" } }) {
        SCOPED_TRACE(c.style.toStdString());
        const QByteArray body = get(port(), "/?p=humour&style=" + c.style + "&ni=1").body();
        EXPECT_TRUE(body.contains(c.link));
        EXPECT_FALSE(body.contains("<script>"));
    }
    const Reply sheet = get(port(), "/css/noc.css");
    EXPECT_EQ(sheet.status(), 200);
    EXPECT_EQ(sheet.header("Content-Type"), "text/css; charset=utf-8");
    // An unknown sheet is answered with the default one and not with 404, in line with the links
    // above.
    EXPECT_EQ(get(port(), "/css/unknown.css").body(), get(port(), "/css/default.css").body());
}

TEST_F(ContentServerTest, NoteIconsAreSmallGifPictures)
{
    startServer({ QStringLiteral("0") });
    for (const char *name : { "ev_event.gif", "ev_meet.gif", "ev_ann.gif", "ev_birth.gif", "ev_task.gif" }) {
        SCOPED_TRACE(name);
        const Reply reply = get(port(), QByteArray("/images/") + name);
        EXPECT_EQ(reply.status(), 200);
        EXPECT_EQ(reply.header("Content-Type"), "image/gif");
        EXPECT_TRUE(reply.body().startsWith("GIF89a"));
        // Decoding the picture shows that it is a real GIF and not merely the right first bytes;
        // the size is read from the decoded image.
        const QImage image = QImage::fromData(reply.body(), "GIF");
        EXPECT_EQ(image.size(), QSize(12, 12));
    }
    EXPECT_EQ(get(port(), "/images/ev_other.gif").status(), 404);
}

// The list goes out in ISO-8859-2 while the pages are UTF-8. It is checked first as raw bytes and
// then decoded, and again under a root with a path.
TEST_F(ContentServerTest, NewsListIsLatin2WithEveryItemInOneReply)
{
    startServer({ QStringLiteral("0"), QStringLiteral("0/dir/") });
    // The request as the news-source picker sends it over its own socket.
    const QByteArray request = "GET /getnews.php HTTP/1.1\r\nAccept: text/html, */*\r\n"
                               "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; ZW)\r\n"
                               "Host: 127.0.0.1\r\nConnection: Close\r\n\r\n";
    // Sends the bytes as they are instead of using get(), because the picker's exact header lines
    // are part of what the server has to accept.
    const Reply reply = exchange(port(), { request });
    EXPECT_EQ(reply.status(), 200);
    EXPECT_EQ(reply.header("Content-Type"), "text/xml; charset=ISO-8859-2");
    const QByteArray body = reply.body();
    EXPECT_TRUE(body.startsWith("<ZWNEWS>"));
    // In ISO-8859-2 the byte b6 is the letter ś. The literal is split there because a hex escape
    // takes in all hex digits that follow, and the "c" of "ci" is one.
    EXPECT_TRUE(body.contains("<news>1|rano24.pl - Wiadomo\xb6"
                              "ci</news>"));

    QStringDecoder latin2("ISO-8859-2");
    // Decoding as Latin-2 hardly fails on wrong bytes, so the text is searched as well. UTF-8
    // writes ś as c5 9b, and c5 read as Latin-2 is U+0139, a letter the list does not use.
    const QString text = latin2.decode(body);
    EXPECT_FALSE(latin2.hasError());
    EXPECT_TRUE(text.contains(QStringLiteral("<news>1|rano24.pl - Wiadomości</news>")));
    EXPECT_TRUE(text.contains(QStringLiteral("|Świat w pigułce</news>")));
    EXPECT_TRUE(text.contains(QStringLiteral("|POLACY ZA GRANICĄ - ŚWIAT</news>")));
    EXPECT_GE(body.count("<news>"), 13);
    // No UTF-8 anywhere: the Polish letters are single bytes.
    EXPECT_FALSE(text.contains(QChar(0x0139))) << "UTF-8 bytes read as Latin-2";

    // The same request below the second root's path gives identical bytes; without the path that
    // root answers 404.
    EXPECT_EQ(exchange(port(1), { QByteArray(request).replace("GET /", "GET /dir/") }).body(), body);
    EXPECT_EQ(get(port(1), "/getnews.php").status(), 404);
}

// With t=full the same address gives an HTML page for people, in UTF-8, instead of the Latin-2
// list for the program. The two rows checked tie the numbers to their sources.
TEST_F(ContentServerTest, FullNewsListIsATableOfAllSources)
{
    startServer({ QStringLiteral("0") });
    const Reply reply = get(port(), "/getnews.php?t=full");
    EXPECT_EQ(reply.status(), 200);
    EXPECT_EQ(reply.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(reply.body().contains("<table>"));
    EXPECT_TRUE(reply.body().contains(
        QStringLiteral("<td class=\"n\">1</td><td>rano24.pl - Wiadomości</td>").toUtf8()));
    EXPECT_TRUE(reply.body().contains(
        QStringLiteral("<td class=\"n\">11</td><td>Łódź - Wiadomości lokalne</td>").toUtf8()));
}

TEST_F(ContentServerTest, GoLinksRedirectToLocalPages)
{
    startServer({ QStringLiteral("0/dir/") });
    for (const char *name : { "sendfriend", "qx", "kalmora", "skins" }) {
        const QByteArray key(name);
        SCOPED_TRACE(name);
        const Reply reply = get(port(), "/dir/go.php?to=" + key);
        EXPECT_EQ(reply.status(), 302);
        // Relative to go.php, so it leads to the link page whatever name the browser used.
        const QByteArray location = reply.header("Location");
        EXPECT_EQ(location, "strony/" + key + ".html");
        // The host in this base is made up on purpose: a relative location resolves to
        // "/dir/strony/qx.html" for qx whatever the host is, and only the path is then asked of
        // the test server.
        const QUrl resolved = QUrl(QStringLiteral("http://rozbudzik.example:8080/dir/go.php?to=") + name)
                                  .resolved(QUrl(QString::fromLatin1(location)));
        EXPECT_EQ(resolved.path(), QStringLiteral("/dir/strony/%1.html").arg(name));
        const Reply target = get(port(), resolved.path().toLatin1());
        EXPECT_EQ(target.status(), 200);
        EXPECT_TRUE(target.body().contains("<h1>"));
        EXPECT_FALSE(target.body().contains("kalmora.pl")) << "no invented addresses";
    }
    // An unknown name gets 404 and no redirect; the next line asks for a known name outside the
    // root's path.
    EXPECT_EQ(get(port(), "/dir/go.php?to=elsewhere").status(), 404);
    EXPECT_EQ(get(port(), "/go.php?to=qx").status(), 404);
}

// Reads the feed with an XML parser and follows its first link, once for a root at "/" and once
// for one with a path, since the links have to include both the host and the path.
TEST_F(ContentServerTest, ServesAPolishRssFeedUnderEveryRoot)
{
    startServer({ QStringLiteral("0"), QStringLiteral("0/dir/") });
    for (const auto &[root, prefix] :
        { std::pair { 0, QByteArray("/") }, std::pair { 1, QByteArray("/dir/") } }) {
        SCOPED_TRACE(prefix.toStdString());
        const QByteArray host = "127.0.0.1:" + QByteArray::number(port(root));
        // The links name the server as the request did.
        const Reply reply = exchange(
            port(root), { "GET " + prefix + "rss/wiadomosci.xml HTTP/1.1\r\nHost: " + host + "\r\n\r\n" });
        EXPECT_EQ(reply.status(), 200);
        EXPECT_EQ(reply.header("Content-Type"), "application/rss+xml; charset=utf-8");
        // Collects titles, links and dates while walking the elements. An item adds an empty
        // title, which the next title element fills, so a list that is still empty means the
        // reader is in the channel's own head, whose title and link are left out.
        QXmlStreamReader xml(reply.body());
        QStringList titles, links;
        QList<QDateTime> dates;
        QString description;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"item")
                titles << QString();
            else if (!titles.isEmpty() && xml.name() == u"title")
                titles.last() = xml.readElementText();
            else if (!titles.isEmpty() && xml.name() == u"link")
                links << xml.readElementText();
            else if (!titles.isEmpty() && xml.name() == u"pubDate")
                dates << QDateTime::fromString(xml.readElementText(), Qt::RFC2822Date);
            else if (!titles.isEmpty() && xml.name() == u"description" && description.isEmpty())
                description = xml.readElementText();
        }
        // A parse error also ends the loop, so it is reported first, before wrong counts that
        // would merely follow from it.
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(titles.size(), 12);
        EXPECT_TRUE(titles.contains(QStringLiteral("Nowy park w Łodzi otwarty dla mieszkańców")));
        // readElementText() gives the text after unescaping, so finding a tag in it shows that the
        // feed carries the markup as text and not as XML elements.
        EXPECT_TRUE(description.contains(QStringLiteral("<b>kwadrans</b>"))) << "markup in the descriptions";
        ASSERT_EQ(dates.size(), 12);
        for (const QDateTime &date : dates) {
            EXPECT_TRUE(date.isValid());
            // Accepts dates up to a day before or after now, so the test does not depend on when
            // it runs.
            EXPECT_LT(std::abs(date.secsTo(QDateTime::currentDateTime())), 24 * 3600)
                << "dates relative to now";
        }
        // Has to hold before constFirst() below, which needs a list that is not empty.
        ASSERT_EQ(links.size(), 12);
        EXPECT_EQ(links.constFirst(), QString::fromLatin1("http://" + host + prefix + "rss/artykul/1.html"));
        const Reply article = get(port(root), prefix + "rss/artykul/1.html");
        EXPECT_EQ(article.status(), 200);
        EXPECT_TRUE(article.body().contains("<h1>"));
    }
    // The feed has twelve items, so article 13 is the first that does not exist.
    EXPECT_EQ(get(port(0), "/rss/artykul/13.html").status(), 404);
    EXPECT_EQ(get(port(0), "/rss/inne.xml").status(), 404);
    EXPECT_EQ(get(port(1), "/rss/wiadomosci.xml").status(), 404);
}

// Each request gets a status line and a closed connection, whatever is wrong with it. The last two
// cases are valid and show that strictness does not reach too far.
TEST_F(ContentServerTest, AnswersMalformedAndUnknownRequestsWithTheirStatus)
{
    startServer({ QStringLiteral("0/dir/") });
    struct Case
    {
        const char *what;
        QList<QByteArray> pieces;
        int status;
    };
    // With 20000 bytes in a single header the head goes over the server's limit, which has a
    // status of its own, 431.
    const QByteArray oversized = "GET /dir/ HTTP/1.1\r\nX-Filler: " + QByteArray(20000, 'a') + "\r\n\r\n";
    // The binary case gives its length, 10, because the bytes include a zero at which a plain
    // literal would end. The split case breaks the request inside the method, the query and the
    // line ends, and still has to get its page.
    const QList<Case> cases = {
        { "no version", { "GET /dir/\r\n\r\n" }, 400 },
        { "not a path", { "GET dir HTTP/1.1\r\n\r\n" }, 400 },
        { "header without colon", { "GET /dir/ HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n" }, 400 },
        { "folded header", { "GET /dir/ HTTP/1.1\r\nHost: a\r\n b\r\n\r\n" }, 400 },
        { "binary", { QByteArray("\x16\x03\x01\x02\x00\x01\r\n\r\n", 10) }, 400 },
        { "oversized head", { oversized }, 431 },
        { "other method", { "POST /dir/?p=help HTTP/1.1\r\nContent-Length: 0\r\n\r\n" }, 405 },
        { "unknown path", { "GET /dir/nothing.php HTTP/1.1\r\n\r\n" }, 404 },
        { "outside the root", { "GET /?p=help HTTP/1.1\r\n\r\n" }, 404 },
        { "unknown page", { "GET /dir/?p=weather HTTP/1.1\r\n\r\n" }, 404 },
        { "split anywhere", { "GE", "T /dir/?p=he", "lp HTTP/1.1\r", "\nHost: x\r\n", "\r", "\n" }, 200 },
        { "bare line feeds", { "GET /dir/?p=help HTTP/1.0\nHost: x\n\n" }, 200 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Reply reply = exchange(port(), c.pieces);
        EXPECT_EQ(reply.status(), c.status);
        EXPECT_TRUE(reply.raw.startsWith("HTTP/1.1 "));
        EXPECT_TRUE(reply.closedByServer);
    }
}

// HEAD has to announce the length GET would send while sending no body, so the length is compared
// with the body of a real GET.
TEST_F(ContentServerTest, HeadAnswersTheHeadOfGet)
{
    startServer({ QStringLiteral("0") });
    const Reply full = get(port(), "/?p=help" + Query);
    const Reply head = get(port(), "/?p=help" + Query, "HEAD");
    EXPECT_EQ(head.status(), 200);
    EXPECT_EQ(head.header("Content-Length").toInt(), full.body().size());
    EXPECT_TRUE(head.body().isEmpty());
}

TEST_F(ContentServerTest, FailureModesFailAsTold)
{
    startServer({ QStringLiteral("0:down"), QStringLiteral("0:error"), QStringLiteral("0:error=503"),
        QStringLiteral("0:nomarker") });
    // A root that is down still has its port, but nothing listens there, so the client is refused
    // at once instead of waiting.
    const Reply refused = get(port(0), "/?p=humour");
    EXPECT_FALSE(refused.connected);
    EXPECT_EQ(refused.error, QAbstractSocket::ConnectionRefusedError);

    // Root 1 has the plain setting error, which stands for 500, and root 2 names its status. Page
    // and news list fail alike.
    for (const auto &[root, status] : { std::pair { 1, 500 }, std::pair { 2, 503 } }) {
        const Reply failed = get(port(root), "/?p=humour" + Query);
        EXPECT_EQ(failed.status(), status);
        EXPECT_TRUE(failed.body().contains(AcceptMarker)) << "the marker alone must not make a page good";
        EXPECT_EQ(get(port(root), "/getnews.php").status(), status);
    }

    const Reply unmarked = get(port(3), "/?p=info" + Query);
    EXPECT_EQ(unmarked.status(), 200);
    EXPECT_FALSE(unmarked.body().contains(AcceptMarker));
    EXPECT_TRUE(unmarked.body().contains("Informacje"));
    // In this mode the news list keeps its opening tag but has no entries, so it looks like an
    // answer and still offers nothing.
    const Reply noSources = get(port(3), "/getnews.php");
    EXPECT_TRUE(noSources.body().startsWith("<ZWNEWS>"));
    EXPECT_FALSE(noSources.body().contains("<news>"));
}

// Sends a request to three roots at the same time: one answers late, one sends nothing, and one
// stops in the middle of its reply. The sockets are driven directly because exchange() would
// handle one after the other.
TEST_F(ContentServerTest, SlowHangingAndStalledRootsKeepTheClientWaiting)
{
    startServer({ QStringLiteral("0:slow=400"), QStringLiteral("0:hang"), QStringLiteral("0:stall") });
    const QByteArray request = "GET /?p=humour" + Query + " HTTP/1.1\r\n\r\n";
    QTcpSocket slow, hanging, stalled;
    QTcpSocket *sockets[] = { &slow, &hanging, &stalled };
    for (int root = 0; root < 3; ++root) {
        sockets[root]->connectToHost(QHostAddress::LocalHost, port(root));
        ASSERT_TRUE(sockets[root]->waitForConnected(3000));
        sockets[root]->write(request);
        sockets[root]->waitForBytesWritten(1000);
    }
    // 100 ms is well below the delay of 400 ms, so data at this point means that the delay was not
    // kept.
    EXPECT_FALSE(slow.waitForReadyRead(100)) << "the slow root answered at once";
    // The close marks the end of the reply; what arrived before it waits in the socket's buffer
    // and is read next.
    EXPECT_TRUE(slow.waitForDisconnected(5000));
    const Reply slowReply { slow.readAll() };
    EXPECT_EQ(slowReply.status(), 200);
    EXPECT_TRUE(slowReply.body().contains(AcceptMarker));

    EXPECT_FALSE(hanging.waitForReadyRead(200));
    // No data and still connected: the client cannot tell this root from a slow one except by its
    // own time limit.
    EXPECT_EQ(hanging.state(), QAbstractSocket::ConnectedState);

    QByteArray partial;
    // The end of a stalled reply cannot be seen, so 300 ms without data counts as the stall.
    while (stalled.waitForReadyRead(300))
        partial += stalled.readAll();
    const Reply stalledReply { partial };
    EXPECT_EQ(stalledReply.status(), 200);
    // The head promises more bytes than came, which is how a client can tell that the page is
    // incomplete.
    EXPECT_GT(stalledReply.header("Content-Length").toInt(), stalledReply.body().size());
    EXPECT_FALSE(stalledReply.body().isEmpty());
    EXPECT_EQ(stalled.state(), QAbstractSocket::ConnectedState);

    // The server still answers others while those connections hang.
    EXPECT_EQ(m_server->command(QStringLiteral("mode 1 ok")), QStringLiteral("ok mode 1 ok"));
    // The same port that hung a moment ago now answers, so the new mode holds for new connections
    // without a restart.
    EXPECT_EQ(get(port(1), "/?p=humour").status(), 200);
}

// An endless root sends the page without a length and without its end, and then text for as long
// as the client reads: far more than any page, with the connection still open.
TEST_F(ContentServerTest, EndlessRootSendsAPageThatNeverEnds)
{
    startServer({ QStringLiteral("0:endless") });
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port(0));
    ASSERT_TRUE(socket.waitForConnected(3000));
    socket.write("GET /?p=humour" + Query + " HTTP/1.1\r\n\r\n");
    QByteArray received;
    // 8 MiB, far beyond the size of a page. It also ends the loop, which would otherwise go on for
    // as long as the server sends.
    constexpr qsizetype Enough = 8 * 1024 * 1024;
    while (received.size() < Enough && socket.waitForReadyRead(3000))
        received += socket.readAll();
    // Has to hold first: a shorter result means that the data stopped or the connection closed.
    ASSERT_GE(received.size(), Enough);
    const Reply reply { received };
    EXPECT_EQ(reply.status(), 200);
    // Without a length the client could learn the end of the page only from the close, and the
    // checks below show that neither the close nor the closing tag comes.
    EXPECT_TRUE(reply.header("Content-Length").isEmpty());
    EXPECT_TRUE(reply.body().contains(AcceptMarker));
    EXPECT_FALSE(reply.body().contains("</html>"));
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(ContentServerTest, ChunkedRootSendsTheSameBytesInPieces)
{
    startServer({ QStringLiteral("0"), QStringLiteral("0:chunks=64/5") });
    const Reply whole = get(port(0), "/getnews.php");
    const Reply pieces = get(port(1), "/getnews.php");
    // Compares head and body, so the mode may change how the bytes are sent but not the bytes
    // themselves.
    EXPECT_EQ(pieces.raw, whole.raw);
    EXPECT_GE(pieces.reads, 4);
    // Nearly every piece of 64 bytes should arrive in a read of its own, with room for a few that
    // merge: a reply of 640 bytes makes 10 pieces, and 10 < reads + 4 asks for at least 7 reads.
    EXPECT_LT(whole.raw.size() / 64, pieces.reads + 4);
}

// The body of a reply in chunked transfer coding, or nothing when the framing is broken.
QByteArray dechunk(QByteArray body)
{
    // Takes one chunk off the front in each round. For "3\r\nabc\r\n0\r\n\r\n" the size line ends
    // at 1, "abc" is copied from 3, and 1 + 2 + 3 + 2 = 8 bytes are removed; what is left is the
    // chunk of size 0, which ends the body.
    QByteArray out;
    for (;;) {
        const qsizetype lineEnd = body.indexOf("\r\n");
        bool ok = false;
        // Sizes are hexadecimal. A missing line end gives -1 and leaves ok false, so the next
        // check refuses it.
        const qsizetype size = lineEnd < 0 ? -1 : body.left(lineEnd).toLongLong(&ok, 16);
        // The chunk has to be there in full together with its closing line end before a byte of it
        // is used, so a body cut short gives nothing instead of a part.
        if (!ok || body.size() < lineEnd + 2 + size + 2 || body.mid(lineEnd + 2 + size, 2) != "\r\n")
            return {};
        if (size == 0)
            return out;
        out += body.mid(lineEnd + 2, size);
        body.remove(0, lineEnd + 2 + size + 2);
    }
}

// Here the chunks are framing inside the HTTP reply, while the mode chunks only spreads the
// writes. Root 2 uses both with different sizes, 5 and 7, so its writes cut through the frames.
TEST_F(ContentServerTest, ChunkedRootFramesTheSameBodyInChunks)
{
    startServer(
        { QStringLiteral("0"), QStringLiteral("0:chunked=16"), QStringLiteral("0:chunked=5,chunks=7/1") });
    const Reply whole = get(port(0), "/getnews.php");
    for (int root : { 1, 2 }) {
        SCOPED_TRACE(root);
        const Reply chunked = get(port(root), "/getnews.php");
        EXPECT_EQ(chunked.status(), 200);
        EXPECT_EQ(chunked.header("Transfer-Encoding"), "chunked");
        // A reply in chunked coding must not carry a length as well; the chunk of size 0 marks its
        // end.
        EXPECT_TRUE(chunked.header("Content-Length").isEmpty());
        EXPECT_EQ(chunked.header("Content-Type"), whole.header("Content-Type"));
        EXPECT_TRUE(chunked.body().endsWith("\r\n0\r\n\r\n"));
        EXPECT_EQ(dechunk(chunked.body()), whole.body());
    }
    // The first size line reads 10, which is hexadecimal for the 16 bytes set for this root.
    EXPECT_TRUE(get(port(1), "/getnews.php").body().startsWith("10\r\n<ZWNEWS>"));
    const Reply head = get(port(1), "/getnews.php", "HEAD");
    EXPECT_EQ(head.header("Transfer-Encoding"), "chunked");
    EXPECT_TRUE(head.body().isEmpty());
}

TEST_F(ContentServerTest, ModeChangesAtRunTimeOnTheSamePort)
{
    startServer({ QStringLiteral("0"), QStringLiteral("0:down") });
    // Read once and used throughout, so the test also shows that the root comes back on the same
    // port after it was down.
    const quint16 first = port(0);
    EXPECT_EQ(m_server->command(QStringLiteral("mode 0 down")), QStringLiteral("ok mode 0 down"));
    EXPECT_EQ(get(first, "/?p=humour").error, QAbstractSocket::ConnectionRefusedError);
    EXPECT_EQ(m_server->command(QStringLiteral("mode 0 nomarker,slow=10")),
        QStringLiteral("ok mode 0 nomarker,slow=10"));
    EXPECT_FALSE(get(first, "/?p=humour").body().contains(AcceptMarker));
    // A mode command without a mode resets the root, and the reply names the resulting mode, ok.
    EXPECT_EQ(m_server->command(QStringLiteral("mode 0")), QStringLiteral("ok mode 0 ok"));
    EXPECT_TRUE(get(first, "/?p=humour").body().contains(AcceptMarker));

    // Over HTTP, on any root that listens: bring the second root up, then make it fail.
    const Reply up = get(first, "/__control?root=1&mode=ok");
    EXPECT_EQ(up.status(), 200);
    EXPECT_EQ(up.body(), "ok mode 1 ok\n");
    EXPECT_EQ(get(port(1), "/?p=info").status(), 200);
    // Without a root number the command applies to the root that was asked. The equals sign inside
    // the value is percent-encoded to keep it apart from the one after mode.
    EXPECT_EQ(get(port(1), "/__control?mode=error%3D502").body(), "ok mode 1 error=502\n");
    EXPECT_EQ(get(port(1), "/?p=info").status(), 502);

    // A root that does not exist, an unknown mode and an unknown command each get an error reply,
    // and over HTTP a bad mode gets 400.
    EXPECT_TRUE(m_server->command(QStringLiteral("mode 7 ok")).startsWith(u"error"));
    EXPECT_TRUE(m_server->command(QStringLiteral("mode 0 sideways")).startsWith(u"error"));
    EXPECT_TRUE(m_server->command(QStringLiteral("launch")).startsWith(u"error"));
    EXPECT_EQ(get(first, "/__control?root=0&mode=bogus").status(), 400);
}

TEST_F(ContentServerTest, RequestLogShowsTheOrderOfTheRootsAsked)
{
    // The third root starts out down, so its first request is refused and leaves no line. After
    // the control request its HEAD is logged, while the control request itself is not.
    startServer({ QStringLiteral("0"), QStringLiteral("0/dir/"), QStringLiteral("0:down") });
    get(port(1), "/dir/?p=info" + Query);
    get(port(2), "/?p=info" + Query);
    get(port(0), "/?p=info" + Query);
    get(port(0), "/__control?root=2&mode=ok");
    get(port(2), "/getnews.php", "HEAD");
    // Has no method, path and version, so it is logged as bad with a reason instead of as a
    // request.
    exchange(port(0), { "nonsense\r\n\r\n" });
    const QStringList expected = {
        QStringLiteral("request 1 %1 GET /dir/?p=info").arg(port(1)) + QString::fromLatin1(Query),
        QStringLiteral("request 0 %1 GET /?p=info").arg(port(0)) + QString::fromLatin1(Query),
        QStringLiteral("request 2 %1 HEAD /getnews.php").arg(port(2)),
        QStringLiteral("bad 0 %1 malformed request").arg(port(0)),
    };
    // Comparing the whole log checks the order across the roots and also that nothing else was
    // written.
    EXPECT_EQ(m_server->requestLog(), expected);
    // The bad line of root 0 does not count as a request and is left out here.
    EXPECT_EQ(
        m_server->requestTargets(0), QStringList { QStringLiteral("/?p=info") + QString::fromLatin1(Query) });
}

// A request log that cannot be written says so on standard error (once), and the server goes on
// serving; before, the lines were lost without a word and a test reading the log found nothing.
TEST(ContentServerLog, ALogThatCannotBeWrittenIsReported)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    // The device opens like a normal file and fails on writing, so the server starts and the error
    // appears with the first line it logs.
    ContentServerProcess server({ QStringLiteral("0") }, QStringLiteral("/dev/full"));
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    EXPECT_EQ(get(server.port(0), "/?p=help").status(), 200);
    EXPECT_EQ(get(server.port(0), "/?p=help").status(), 200);
    QProcess &process = server.process();
    // Qt's own warning about the device may come first.
    const QByteArray said = "content-server: cannot write the log file /dev/full: ";
    // Collected over several reads, because the message may arrive in parts or after other output.
    QByteArray errors;
    // Waits up to 50 times 100 ms, about five seconds, and stops as soon as the message is there.
    for (int i = 0; i < 50 && !errors.contains(said); ++i) {
        process.waitForReadyRead(100);
        errors += process.readAllStandardError();
    }
    get(server.port(0), "/?p=help");
    // One more request after the message gives the server another chance to repeat it; the count
    // below has to stay at one.
    process.waitForReadyRead(200);
    errors += process.readAllStandardError();
    EXPECT_EQ(errors.count(said), 1) << errors.constData();
}

TEST_F(ContentServerTest, PortsStayReservedAndBadArgumentsAreRefused)
{
    // This root reserves its port without listening, so a second server that asks for the same
    // port has to be turned away.
    startServer({ QStringLiteral("0:down") });
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QByteArray message;
    };
    const QString taken = QString::number(port(0));
    // Exit code 1 stands for a start that failed on a port already taken, 2 for arguments that are
    // wrong in themselves. The messages are pieces of the text expected on standard error.
    const QList<Case> cases = {
        { { QStringLiteral("--root"), taken }, 1, "cannot reserve port" },
        { { QStringLiteral("--root"), QStringLiteral("80a") }, 2, "expected PORT" },
        { { QStringLiteral("--root"), QStringLiteral("0/../x/") }, 2, "plain directory names" },
        { { QStringLiteral("--root"), QStringLiteral("0:slow=fast") }, 2, "delay" },
        { { QStringLiteral("--port"), QStringLiteral("70000") }, 2, "0 to 65535" },
        { { QStringLiteral("stray") }, 2, "unexpected argument" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess process;
        process.start(ContentServerProcess::executable(), c.arguments);
        // A server that accepted the arguments would go on running, so coming to an end within
        // five seconds is part of the check.
        ASSERT_TRUE(process.waitForFinished(5000));
        EXPECT_EQ(process.exitCode(), c.exitCode);
        EXPECT_TRUE(process.readAllStandardError().contains(c.message));
    }
    QProcess help;
    help.start(ContentServerProcess::executable(), { QStringLiteral("--help") });
    ASSERT_TRUE(help.waitForFinished(5000));
    EXPECT_EQ(help.exitCode(), 0);
    // Help goes to standard output, unlike the refusals above, and has to show the optional values
    // of both chunk modes.
    const QByteArray helpText = help.readAllStandardOutput();
    EXPECT_TRUE(helpText.contains("chunks[=B[/MS]]"));
    EXPECT_TRUE(helpText.contains("chunked[=B]"));
}

} // namespace
