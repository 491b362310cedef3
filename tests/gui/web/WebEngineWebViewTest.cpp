// The Qt WebEngine view against pages in a temporary folder: the order of its events, refused
// user navigation, verbatim body replacement, the user agent, the warm-up and the history cleanup.
#include "gui/web/WebEngineWebView.h"

#include "ContentServerProcess.h"
#include "EventWait.h"
#include "NewsServer.h"
#include "Printers.h"
#include "RequestHeads.h"
#include "TestCertificate.h"
#include "core/content/OpenLimit.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace rz {
namespace {

class WebEngineWebViewTest : public ::testing::Test
{
protected:
    // One view for the whole suite: every new view starts a renderer process.
    static void SetUpTestSuite()
    {
        s_parent = new QWidget;
        s_parent->resize(400, 300);
        s_view = new WebEngineWebView(s_parent, s_parent);
        s_view->widget()->resize(400, 300);
        s_parent->show();
    }
    static void TearDownTestSuite()
    {
        delete s_parent;
        s_parent = nullptr;
        s_view = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        writePage("a.html",
            "<html><body><p>page A</p><a id=\"l\" href=\"b.html\">b</a>"
            "<a id=\"n\" href=\"b.html\" target=\"_blank\">new</a>"
            "<a id=\"w\" href=\"http://127.0.0.1:9/b.html\">web</a>"
            "<a id=\"nw\" href=\"http://127.0.0.1:9/b.html\" target=\"_blank\">new "
            "web</a><!--QX_OK--></body></html>");
        writePage("b.html", "<html><body><p>page B</p></body></html>");
        m_view = s_view;
        m_view->setExternalLinkHandler({});
        logEvents(*m_view, m_log);
        QObject::connect(m_view, &WebView::navigateComplete, &m_context,
            [this] { m_sourceAtComplete = m_view->documentSource(); });
        QObject::connect(m_view, &WebView::progressChange, &m_context, [this](int p, int m) {
            if (p > 0 && m == 100)
                m_progressSeen = true;
        });
    }

    // Writes the view's reports to log as "before a.html", "error ...", "complete ..." and
    // "progress 0 0" (the progress reports under way are left out), until the test ends.
    void logEvents(WebView &view, QStringList &log)
    {
        QObject::connect(&view, &WebView::beforeNavigate, &m_context,
            [this, &log](const QString &a) { log << "before " + name(a); });
        QObject::connect(&view, &WebView::navigateError, &m_context,
            [this, &log](const QString &a, int) { log << "error " + name(a); });
        QObject::connect(&view, &WebView::navigateComplete, &m_context,
            [this, &log](const QString &a) { log << "complete " + name(a); });
        QObject::connect(&view, &WebView::progressChange, &m_context, [&log](int p, int m) {
            if (p <= 0 || m != 100)
                log << QStringLiteral("progress %1 %2").arg(p).arg(m);
        });
    }

    void writePage(const char *file, const char *html)
    {
        QFile f(m_dir.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    }
    QString url(const char *file) const
    {
        return QUrl::fromLocalFile(m_dir.filePath(QString::fromLatin1(file))).toString();
    }
    QString name(const QString &address) const
    {
        return address.startsWith(QLatin1String("file:")) ? QUrl(address).fileName() : address;
    }

    // Waits for the end of the load under way (the final progress report).
    bool waitForEnd(int timeoutMs = 10000)
    {
        return test::waitUntil(
            [this] { return !m_log.isEmpty() && m_log.last() == QLatin1String("progress 0 0"); }, timeoutMs);
    }
    bool load(const char *file)
    {
        m_log.clear();
        m_view->navigate(url(file));
        return waitForEnd();
    }
    // The engine's own view: the control the web view shows.
    QWebEngineView *engine() const
    {
        auto *engine = qobject_cast<QWebEngineView *>(m_view->widget());
        EXPECT_NE(engine, nullptr);
        return engine;
    }
    QVariant evaluate(const QString &script)
    {
        std::optional<QVariant> result;
        engine()->page()->runJavaScript(script, [&](const QVariant &v) { result = v; });
        if (!test::waitUntil([&] { return result.has_value(); }, 5000))
            ADD_FAILURE() << "no result from " << script.toStdString();
        return result.value_or(QVariant());
    }
    // A click of the user's mouse in the middle of the element with the given id.
    void clickElement(const QString &id)
    {
        const QVariantList centre = evaluate(
            QStringLiteral("(() => { const r = document.getElementById(%1).getBoundingClientRect();"
                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                .arg(javaScriptString(id)))
                                        .toList();
        ASSERT_EQ(centre.size(), 2) << id.toStdString();
        QWidget *target = engine()->focusProxy() ? engine()->focusProxy() : m_view->widget();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(centre[0].toInt(), centre[1].toInt()));
    }
    static QString javaScriptString(const QString &text) { return u'\'' + text + u'\''; }
    static QString refusedAddress()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        const quint16 port = server.serverPort();
        server.close();
        return QStringLiteral("http://127.0.0.1:%1/?p=humour").arg(port);
    }

    static inline QWidget *s_parent = nullptr;
    static inline WebEngineWebView *s_view = nullptr;
    QTemporaryDir m_dir;
    // Connections to the shared view end with each test.
    QObject m_context;
    WebEngineWebView *m_view = nullptr;
    QStringList m_log;
    QString m_sourceAtComplete;
    bool m_progressSeen = false;
};

TEST_F(WebEngineWebViewTest, ReportsALoadInOrderWithTheSourceInHandAtCompletion)
{
    m_view->navigate(url("a.html"));
    EXPECT_TRUE(m_view->isBusy());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_log, QStringList({ "before a.html", "complete a.html", "progress 0 0" }));
    EXPECT_TRUE(m_progressSeen);
    EXPECT_TRUE(m_sourceAtComplete.contains(QLatin1String("<!--QX_OK-->")));
    EXPECT_FALSE(m_view->isBusy());
}

TEST_F(WebEngineWebViewTest, RefusedConnectionReportsAnErrorAndKeepsThePreviousDocumentWithoutErrorPage)
{
    ASSERT_TRUE(load("a.html"));
    m_log.clear();
    const QString refused = refusedAddress();
    m_view->navigate(refused);
    ASSERT_TRUE(waitForEnd());
    ASSERT_GE(m_log.size(), 3);
    EXPECT_EQ(m_log.first(), "before " + refused);
    EXPECT_LT(m_log.indexOf("error " + refused), m_log.indexOf("complete " + refused));
    EXPECT_TRUE(m_sourceAtComplete.contains(QLatin1String("page A")));
    EXPECT_FALSE(m_sourceAtComplete.contains(QLatin1String("ERR_")));
}

// A page over TLS from a server whose certificate nobody vouches for is refused as a failed load:
// the request, with the birth date and the machine's identifier in it, never reaches the server,
// and the previous document stays without the page's marker.
TEST_F(WebEngineWebViewTest, AServerWithAnUntrustedCertificateIsRefused)
{
    const auto certificate = test::makeTestCertificate();
    ASSERT_TRUE(certificate) << "openssl made no certificate";
    const QSslConfiguration tls = certificate->serverConfiguration();
    test::NewsServer server(&tls);
    ASSERT_TRUE(server.isListening());
    server.setAnswer("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 40\r\n\r\n"
                     "<html><body>tls<!--QX_OK--></body></html>");
    ASSERT_TRUE(load("b.html"));
    m_log.clear();
    const QString address = server.root() + QStringLiteral("?p=humour&bd=1980-03-05");
    m_view->navigate(address);
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(m_log.contains("error " + address)) << m_log.join(u'|').toStdString();
    EXPECT_FALSE(m_sourceAtComplete.contains(QLatin1String("<!--QX_OK-->")));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WebEngineWebViewTest, AnAddressTheEngineCannotLoadStillEnds)
{
    m_view->navigate(QStringLiteral("http://"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_log, QStringList({ "before http://", "error http://", "complete http://", "progress 0 0" }));
}

TEST_F(WebEngineWebViewTest, ALinkInThePageIsReportedBeforeItLoads)
{
    ASSERT_TRUE(load("a.html"));
    m_log.clear();
    evaluate(QStringLiteral("document.getElementById('l').click()"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_log, QStringList({ "before b.html", "complete b.html", "progress 0 0" }));
    EXPECT_TRUE(m_sourceAtComplete.contains(QLatin1String("page B")));
}

TEST_F(WebEngineWebViewTest, BackReloadAndTheMouseBackButtonDoNothing)
{
    ASSERT_TRUE(load("a.html"));
    ASSERT_TRUE(load("b.html"));
    m_log.clear();
    evaluate(QStringLiteral("history.back()"));
    engine()->page()->triggerAction(QWebEnginePage::Reload);
    QWidget *target = engine()->focusProxy() ? engine()->focusProxy() : m_view->widget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::BackButton,
        Qt::BackButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    test::runFor(500);
    EXPECT_TRUE(m_log.isEmpty()) << m_log.join(u',').toStdString();
    EXPECT_TRUE(engine()->url().toString().endsWith(QLatin1String("b.html")));
    EXPECT_FALSE(m_view->isBusy());
    EXPECT_EQ(engine()->contextMenuPolicy(), Qt::NoContextMenu);
}

// The renderer process ends (killed, crashed, out of memory) under a page that was shown: its
// document is gone, which the view reports as a failed load of that page; the next load starts a
// new renderer. The engine itself ends its renderer on these addresses.
TEST_F(WebEngineWebViewTest, TheEndOfTheRendererIsAFailedLoadAndTheNextLoadWorks)
{
    for (const char *end : { "chrome://kill", "chrome://crash" }) {
        ASSERT_TRUE(load("a.html"));
        m_log.clear();
        engine()->page()->load(QUrl(QString::fromLatin1(end)));
        ASSERT_TRUE(waitForEnd()) << end;
        EXPECT_EQ(m_log, QStringList({ "before a.html", "error a.html", "complete a.html", "progress 0 0" }))
            << end << ": " << m_log.join(u',').toStdString();
        EXPECT_TRUE(m_view->documentSource().isEmpty());
        EXPECT_FALSE(m_view->isBusy());

        ASSERT_TRUE(load("b.html")) << end;
        EXPECT_EQ(m_log, QStringList({ "before b.html", "complete b.html", "progress 0 0" }));
        EXPECT_TRUE(m_view->documentSource().contains(QLatin1String("page B")));
    }
}

// A renderer that ends while its page still loads (here one stuck in a script, ended as the
// system ends a process that takes all memory) ends that load once, as failed.
TEST_F(WebEngineWebViewTest, TheEndOfTheRendererDuringALoadEndsItOnceAsFailed)
{
    writePage("stuck.html", "<html><body><script>for (;;) {}</script></body></html>");
    m_log.clear();
    m_view->navigate(url("stuck.html"));
    QWebEnginePage *page = engine()->page();
    ASSERT_TRUE(test::waitUntil(
        [&] { return m_log.contains("before stuck.html") && page->renderProcessPid() > 0; }, 10000));
    test::runFor(300);
    ASSERT_TRUE(m_view->isBusy());
    ASSERT_EQ(::kill(pid_t(page->renderProcessPid()), SIGKILL), 0);
    ASSERT_TRUE(waitForEnd());
    test::runFor(300);
    EXPECT_EQ(m_log,
        QStringList({ "before stuck.html", "error stuck.html", "complete stuck.html", "progress 0 0" }))
        << m_log.join(u',').toStdString();
    EXPECT_FALSE(m_view->isBusy());
    ASSERT_TRUE(load("a.html"));
    EXPECT_TRUE(m_sourceAtComplete.contains(QLatin1String("page A")));
}

TEST_F(WebEngineWebViewTest, ANewerNavigationDropsTheSourceOfTheOneItReplaced)
{
    m_view->navigate(url("a.html"));
    m_view->navigate(url("b.html"));
    ASSERT_TRUE(waitForEnd());
    test::runFor(200);
    EXPECT_EQ(m_log.filter(QStringLiteral("complete")), QStringList({ "complete b.html" }));
    EXPECT_TRUE(m_view->documentSource().contains(QLatin1String("page B")));
}

// A second navigation that starts just as the first one ends (a link followed or a page's own
// redirect at that moment, to another address or the same one) is the one the view reports, once
// and with its source: the engine may fold the two into one load whose end names the first address
// and report no end for the second. The delays go round the first load's end, a few of them twice,
// since the engine's timing varies.
TEST_F(WebEngineWebViewTest, ANavigationStartedAsTheLastOneEndsIsTheOneReported)
{
    writePage("c.html", "<html><body><p>page C</p></body></html>");
    QStringList sources;
    QObject::connect(m_view, &WebView::navigateComplete, &m_context,
        [&](const QString &) { sources << m_view->documentSource(); });
    for (const char *first : { "a.html", "b.html" }) {
        for (const int delayMs : { 0, 2, 4, 6, 8, 10, 12, 15, 20, 4, 6, 8, 10, 12 }) {
            const auto seen = [&] {
                return std::string(first) + " then b.html after " + std::to_string(delayMs)
                    + " ms: " + m_log.join(u',').toStdString();
            };
            ASSERT_TRUE(load("c.html"));
            m_log.clear();
            sources.clear();
            m_view->navigate(url(first));
            // The first navigation may end before the second begins; from then on, one completion.
            qsizetype secondAt = -1;
            QTimer::singleShot(delayMs, &m_context, [&] {
                secondAt = m_log.size();
                m_view->navigate(url("b.html"));
            });
            EXPECT_TRUE(test::waitUntil(
                [&] {
                    return secondAt >= 0 && m_log.mid(secondAt).contains("complete b.html")
                        && !m_view->isBusy();
                },
                5000))
                << seen();
            test::runFor(100);
            EXPECT_EQ(
                m_log.mid(secondAt).filter(QStringLiteral("complete")), QStringList({ "complete b.html" }))
                << seen();
            EXPECT_TRUE(m_view->documentSource().contains(QLatin1String("page B"))) << seen();
            // Both pages load: nothing failed, and every completion came with its document's source.
            EXPECT_TRUE(m_log.filter(QStringLiteral("error")).isEmpty() && !sources.contains(QString()))
                << seen();
        }
    }
}

TEST_F(WebEngineWebViewTest, ReplacesTheFirstMarkerWithTheTextVerbatim)
{
    const QString cases[] = {
        QStringLiteral("$&"),
        QStringLiteral("$1$$$'$`"),
        QStringLiteral("\"quoted\" \\ back'slash"),
        QStringLiteral("line1\nline2"),
        QStringLiteral("zażółć gęślą jaźń"),
        QStringLiteral("a\u2028b"),
    };
    writePage("m.html", "<html><body>[<!--QX_CALENDAR-->][<!--QX_CALENDAR-->]</body></html>");
    for (const QString &text : cases) {
        ASSERT_TRUE(load("m.html"));
        m_view->replaceFirstInBody(QStringLiteral("<!--QX_CALENDAR-->"), text);
        // The text arrives as it was; the second marker is still there.
        EXPECT_EQ(evaluate(QStringLiteral("document.body.textContent")).toString(),
            QStringLiteral("[%1][]").arg(text))
            << text.toStdString();
        EXPECT_TRUE(evaluate(QStringLiteral("document.body.innerHTML"))
                        .toString()
                        .endsWith(QLatin1String("[<!--QX_CALENDAR-->]")));
    }
}

TEST_F(WebEngineWebViewTest, TheBackgroundColourIsTheEnginesAndTheControlsUntilAPagePaints)
{
    for (const QColor colour : { QColor(27, 34, 51), QColor(Qt::white) }) {
        m_view->setBackgroundColor(colour);
        EXPECT_EQ(engine()->page()->backgroundColor(), colour);
        EXPECT_EQ(engine()->palette().color(QPalette::Window), colour);
    }
}

// Two views, each told its own agent: every request of a view's page (the document and what it
// pulls in) names that view's agent, whichever view was told last.
TEST_F(WebEngineWebViewTest, EachViewSendsTheUserAgentItIsGiven)
{
    QTcpServer server;
    test::RequestHeads heads;
    QStringList agents; // "path agent" of every request
    heads.serve(server, [&](QTcpSocket &socket, const QByteArray &head) {
        const QByteArray path = head.split(' ').value(1);
        QByteArray agent;
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("user-agent:"))
                agent = line.mid(11).trimmed();
        agents << QString::fromLatin1(path + ' ' + agent);
        const QByteArray body = path.startsWith("/?")
            ? QByteArray("<html><body><img src=\"/pic.png\"><!--QX_OK--></body></html>")
            : QByteArray();
        socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket.disconnectFromHost();
    });
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString root = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    QStringList otherEvents;
    QWidget parent;
    WebEngineWebView other(&parent, &parent);
    logEvents(other, otherEvents);
    m_view->setUserAgent(QStringLiteral("QX/3.0.2"));
    other.setUserAgent(QStringLiteral("QX/other"));

    m_log.clear();
    m_view->navigate(root + QStringLiteral("?view=main"));
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(test::waitUntil([&] { return agents.size() >= 2; }, 5000));
    other.navigate(root + QStringLiteral("?view=other"));
    ASSERT_TRUE(test::waitUntil([&] { return otherEvents.contains(QLatin1String("progress 0 0")); }, 10000));
    ASSERT_TRUE(test::waitUntil([&] { return agents.size() >= 4; }, 5000));
    test::runFor(200);
    agents.removeAll(QStringLiteral("/favicon.ico QX/3.0.2"));
    agents.removeAll(QStringLiteral("/favicon.ico QX/other"));
    EXPECT_EQ(agents,
        QStringList(
            { "/?view=main QX/3.0.2", "/pic.png QX/3.0.2", "/?view=other QX/other", "/pic.png QX/other" }));
    EXPECT_EQ(evaluate(QStringLiteral("navigator.userAgent")).toString(), QStringLiteral("QX/3.0.2"));

    // An empty agent gives the view the engine's own again.
    agents.clear();
    otherEvents.clear();
    other.setUserAgent(QString());
    other.navigate(root + QStringLiteral("?view=other"));
    ASSERT_TRUE(test::waitUntil([&] { return otherEvents.contains(QLatin1String("progress 0 0")); }, 10000));
    ASSERT_FALSE(agents.isEmpty());
    EXPECT_TRUE(agents.first().startsWith(QLatin1String("/?view=other Mozilla/5.0")))
        << agents.first().toStdString();
}

// A view warmed up before its first request (its renderer started on the empty document) reports no
// load of that, and its first request then loads and reports as on any view.
TEST_F(WebEngineWebViewTest, AWarmedUpViewReportsNoLoadOfItsOwnAndLoadsItsFirstPageAsUsual)
{
    // The log outlives the view that writes to it.
    QStringList events;
    QWidget parent;
    parent.resize(400, 300);
    WebEngineWebView view(&parent, &parent);
    logEvents(view, events);
    parent.show();
    view.warmUp();
    test::runFor(1000);
    EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();
    EXPECT_FALSE(view.isBusy());
    EXPECT_TRUE(view.documentSource().isEmpty());

    view.navigate(url("a.html"));
    ASSERT_TRUE(test::waitUntil([&] { return events.contains(QLatin1String("progress 0 0")); }, 10000));
    EXPECT_EQ(events, QStringList({ "before a.html", "complete a.html", "progress 0 0" }));
    EXPECT_TRUE(view.documentSource().contains(QLatin1String("<!--QX_OK-->")));
}

TEST_F(WebEngineWebViewTest, HistoryCleanupDeletesTheEntriesTheFilterMarks)
{
    ASSERT_TRUE(load("a.html"));
    ASSERT_TRUE(load("b.html"));
    QStringList seen;
    const int deleted = m_view->cleanHistory([&](const QString &address) {
        seen << address;
        return address == url("a.html");
    });
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(seen.contains(url("a.html")));
    EXPECT_TRUE(seen.contains(url("b.html")));
    EXPECT_FALSE(engine()->page()->history()->canGoBack());
    // What was deleted is not offered again.
    seen.clear();
    m_view->cleanHistory([&](const QString &address) {
        seen << address;
        return false;
    });
    EXPECT_FALSE(seen.contains(url("a.html")));
}

TEST_F(WebEngineWebViewTest, LinksGoToTheExternalHandlerWhenOneIsSet)
{
    ASSERT_TRUE(load("a.html"));
    test::runFor(1100); // past the share of addresses an earlier test handed out
    QList<QUrl> opened;
    m_view->setExternalLinkHandler([&](const QUrl &u) { opened << u; });
    m_log.clear();
    evaluate(QStringLiteral("document.getElementById('w').click()"));
    EXPECT_TRUE(test::waitUntil([&] { return opened.size() == 1; }, 5000));

    // A new window only for the user's own click, not for a script's.
    evaluate(QStringLiteral("document.getElementById('nw').click()"));
    test::runFor(300);
    EXPECT_EQ(opened.size(), 1);
    const QVariantList centre
        = evaluate(QStringLiteral("(() => { const r = document.getElementById('nw').getBoundingClientRect();"
                                  " return [r.left + r.width / 2, r.top + r.height / 2]; })()"))
              .toList();
    ASSERT_EQ(centre.size(), 2);
    QWidget *target = engine()->focusProxy() ? engine()->focusProxy() : m_view->widget();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(centre[0].toInt(), centre[1].toInt()));
    EXPECT_TRUE(test::waitUntil([&] { return opened.size() == 2; }, 5000));
    EXPECT_EQ(opened, QList<QUrl>({ QUrl("http://127.0.0.1:9/b.html"), QUrl("http://127.0.0.1:9/b.html") }));
    test::runFor(200);
    EXPECT_TRUE(m_log.isEmpty()) << m_log.join(u',').toStdString();
}

// Dropping a document reports nothing, leaves no source and no document behind, and the next
// load is reported as usual.
TEST_F(WebEngineWebViewTest, DiscardDropsTheDocumentWithoutReportingIt)
{
    ASSERT_TRUE(load("a.html"));
    m_log.clear();
    m_view->discard();
    EXPECT_TRUE(m_view->documentSource().isEmpty());
    EXPECT_TRUE(
        test::waitUntil([&] { return engine()->url() == QUrl(QStringLiteral("about:blank")); }, 5000));
    test::runFor(300);
    EXPECT_TRUE(m_log.isEmpty()) << m_log.join(u',').toStdString();
    EXPECT_EQ(evaluate(QStringLiteral("document.body ? document.body.innerHTML : ''")).toString(), QString());
    ASSERT_TRUE(load("b.html"));
    EXPECT_EQ(m_log, QStringList({ "before b.html", "complete b.html", "progress 0 0" }));
}

// A page without end from the demo server: once the renderer has grown by what one page may cost,
// the page is dropped with its renderer and reported once as failed for its cost, and the next
// load works in a fresh renderer.
TEST_F(WebEngineWebViewTest, APageWithoutEndIsDroppedOnceItCostsTooMuch)
{
    test::ContentServerProcess server({ QStringLiteral("0:endless") });
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    const QString address = QStringLiteral("http://") + server.root(0) + QStringLiteral("?p=humour");
    QList<int> codes;
    QObject::connect(
        m_view, &WebView::navigateError, &m_context, [&](const QString &, int code) { codes << code; });
    m_view->setMaxPageGrowth(qint64(64) << 20);
    m_log.clear();
    m_view->navigate(address);
    ASSERT_TRUE(waitForEnd(60000));
    test::runFor(500); // the renderer's end, which is not reported again
    m_view->setMaxPageGrowth(WebEngineWebView::DefaultMaxPageGrowthBytes);
    EXPECT_EQ(codes, QList<int>({ WebView::PageTooCostlyError }));
    EXPECT_EQ(m_log,
        QStringList({ "before " + address, "error " + address, "complete " + address, "progress 0 0" }));
    EXPECT_TRUE(m_view->documentSource().isEmpty());
    ASSERT_TRUE(load("a.html"));
    EXPECT_TRUE(m_sourceAtComplete.contains(QLatin1String("page A")));
}

// Catches what reaches the desktop's handlers of the schemes other programs register (the engine
// hands an address of a scheme it does not know to QDesktopServices itself).
class DesktopCatcher final : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *Schemes[] = { "ssh", "smb", "apt" };
    DesktopCatcher()
    {
        for (const char *scheme : Schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopCatcher() override
    {
        for (const char *scheme : Schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// Only web and mail addresses leave a page for the desktop, whichever way the page asks: a plain
// link (in a view that opens links outside, and in one that does not), target="_blank" or a
// window.open of the user's click. A link to another program's scheme is dropped without a trace
// in the view's reports.
TEST_F(WebEngineWebViewTest, OnlyWebAndMailAddressesLeaveAPage)
{
    writePage("links.html",
        "<html><body style=\"margin:0\">"
        "<a id=\"ssh\" style=\"display:block;height:20px\" href=\"ssh://evil.example/\">s</a>"
        "<a id=\"sshNew\" style=\"display:block;height:20px\" href=\"ssh://evil.example/new\" "
        "target=\"_blank\">s</a>"
        "<a id=\"smbNew\" style=\"display:block;height:20px\" href=\"smb://evil.example/share\" "
        "target=\"_blank\">s</a>"
        "<a id=\"apt\" style=\"display:block;height:20px\" href=\"apt:sl\">a</a>"
        "<a id=\"fileNew\" style=\"display:block;height:20px\" href=\"file:///etc/passwd\" "
        "target=\"_blank\">f</a>"
        "<button id=\"open\" style=\"display:block;height:20px\" "
        "onclick=\"window.open('ssh://evil.example/open')\">o</button>"
        "<a id=\"mailNew\" style=\"display:block;height:20px\" href=\"mailto:a@example.com\" "
        "target=\"_blank\">m</a>"
        "<a id=\"webNew\" style=\"display:block;height:20px\" href=\"https://example.com/\" "
        "target=\"_blank\">w</a>"
        "<a id=\"web\" style=\"display:block;height:20px\" href=\"http://example.com/\">w</a>"
        "<!--QX_OK--></body></html>");
    DesktopCatcher desktop;
    QList<QUrl> windows;
    QList<QUrl> links;
    const auto clickEach = [&](const QStringList &ids) {
        for (const QString &id : ids) {
            clickElement(id);
            test::runFor(400); // within the share of addresses a second
        }
    };
    const QStringList dropped { "ssh", "sshNew", "smbNew", "apt", "fileNew", "open" };

    // The main window's view: new windows go to the desktop, links stay in the view.
    ASSERT_TRUE(load("links.html"));
    test::runFor(1100);
    m_view->setNewWindowHandler([&](const QUrl &u) { windows << u; });
    m_log.clear();
    clickEach(dropped + QStringList { "mailNew", "webNew" });
    EXPECT_EQ(desktop.opened, QList<QUrl>());
    EXPECT_EQ(windows, QList<QUrl>({ QUrl("mailto:a@example.com"), QUrl("https://example.com/") }));
    EXPECT_TRUE(m_log.isEmpty()) << m_log.join(u',').toStdString();
    m_view->setNewWindowHandler({});

    // The connection-problems dialog's view: links too go to the desktop.
    windows.clear();
    m_view->setExternalLinkHandler([&](const QUrl &u) { links << u; });
    clickEach(dropped + QStringList { "webNew", "web" });
    EXPECT_EQ(desktop.opened, QList<QUrl>());
    EXPECT_EQ(links, QList<QUrl>({ QUrl("https://example.com/"), QUrl("http://example.com/") }));
    EXPECT_TRUE(m_log.isEmpty()) << m_log.join(u',').toStdString();
    m_view->setExternalLinkHandler({});
}

// A page that asks for windows and follows links on its own, in a loop: no window reaches the
// desktop without the user's click, and links no more than a few a second.
TEST_F(WebEngineWebViewTest, APageCannotFloodTheDesktopWithAddresses)
{
    writePage("flood.html",
        "<html><body><a id=\"l\" href=\"http://127.0.0.1:9/b.html\">b</a>"
        "<a id=\"n\" href=\"http://127.0.0.1:9/b.html\" target=\"_blank\">n</a><script>setInterval(() => {"
        " window.open('http://127.0.0.1:9/b.html'); window.open('http://127.0.0.1:9/b.html', '_blank');"
        " document.getElementById('n').click(); }, 20);</script><!--QX_OK--></body></html>");
    ASSERT_TRUE(load("flood.html"));
    test::runFor(1100);
    QList<QUrl> opened;
    QList<QUrl> windows;
    m_view->setExternalLinkHandler([&](const QUrl &u) { opened << u; });
    m_view->setNewWindowHandler([&](const QUrl &u) { windows << u; });
    test::runFor(1500);
    EXPECT_TRUE(windows.isEmpty()) << windows.size();
    EXPECT_TRUE(opened.isEmpty()) << opened.size();

    evaluate(QStringLiteral("for (let i = 0; i < 20; ++i) document.getElementById('l').click()"));
    test::runFor(500);
    EXPECT_EQ(opened.size(), OpenLimit::PerSecond);
    m_view->setNewWindowHandler({});
}

} // namespace
} // namespace rz

#include "WebEngineWebViewTest.moc"
