/*
 * Ties the served roots to the texts they share and to the commands that steer them. start creates
 * and opens the roots in order, and each calls back into makeSite for its pages. Commands reach
 * the one command() function from standard input or from a connection's control request, and its
 * reply goes back the same way. A root's index is its position in m_roots, which is how commands
 * address it.
 */
#include "ContentServer.h"

#include "CannedNews.h"
#include "ServedRoot.h"
#include "server/site/Horoscope.h"
#include "server/site/Humour.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <unistd.h>

namespace rz::server {

ContentServer::ContentServer(std::shared_ptr<NewsProvider> news, QObject *parent)
    : QObject(parent)
    , m_news(news ? std::move(news) : std::make_shared<CannedNewsProvider>())
    , m_humour(std::make_shared<const Humour>(Humour::defaultCollections()))
    , m_zodiac(std::make_shared<const ZodiacTexts>(ZodiacTexts::defaultPath()))
{
}

ContentServer::~ContentServer() = default;

bool ContentServer::openLog(const QString &path)
{
    return m_log.openFile(path);
}

bool ContentServer::start(const QList<RootSpec> &rootSpecs, QString *error)
{
    for (const RootSpec &rootSpec : rootSpecs) {
        // The size before appending is the new root's index, so the first root is 0.
        auto *root = new ServedRoot(*this, int(m_roots.size()), rootSpec, this);
        m_roots.append(root);
        // The root is already in the list, so a failed open removes it together with those opened
        // before it.
        if (!root->open(error)) {
            qDeleteAll(m_roots);
            m_roots.clear();
            return false;
        }
    }
    return true;
}

std::unique_ptr<SiteContent> ContentServer::makeSite(const RootInfo &root) const
{
    SiteOptions options;
    options.prefix = root.prefix;
    // Pages count roots from 1 while commands and log lines count from 0: root 0 shows "serwer 1".
    options.footer
        = QStringLiteral("Serwer demonstracyjny programu Rozbudzik! (serwer %1)").arg(root.index + 1);
    options.rootIndex = true;
    return std::make_unique<SiteContent>(m_news, m_humour, m_zodiac, options);
}

QStringList ContentServer::rootLines() const
{
    QStringList lines;
    for (const ServedRoot *root : m_roots) {
        lines << QStringLiteral("root %1 %2 %3")
                     .arg(root->info().index)
                     .arg(root->info().address(), root->mode().toString());
    }
    return lines;
}

QString ContentServer::command(const QString &line)
{
    const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("error empty command");
    if (words.at(0) == u"status" && words.size() == 1)
        return (QStringList { QStringLiteral("ok status") } + rootLines()).join(u'\n');
    if (words.at(0) == u"quit" && words.size() == 1) {
        // Queued, so the reply is returned and can be printed before the event loop ends.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return QStringLiteral("ok quit");
    }
    if (words.at(0) == u"mode" && (words.size() == 2 || words.size() == 3)) {
        bool ok = false;
        const int index = words.at(1).toInt(&ok);
        if (!ok || index < 0 || index >= m_roots.size())
            return QStringLiteral("error no root %1").arg(words.at(1));
        QString why;
        // With no third word the text is empty and parses as the normal mode, so "mode 1" clears
        // every failure of root 1.
        const auto mode = RootMode::parse(words.value(2), &why);
        // setMode can fail too, when a root that was down cannot listen again; it then keeps its
        // old mode.
        if (!mode || !m_roots.at(index)->setMode(*mode, &why))
            return QStringLiteral("error ") + why;
        return QStringLiteral("ok mode %1 %2").arg(index).arg(mode->toString());
    }
    return QStringLiteral("error unknown command: ") + line.simplified();
}

void ContentServer::readCommandsFromStdin()
{
    m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdin, &QSocketNotifier::activated, this, &ContentServer::readStdin);
}

void ContentServer::readStdin()
{
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        // End of input (or input from /dev/null): keep serving, stop listening for commands.
        m_stdin->setEnabled(false);
        return;
    }
    m_stdinBuffer.append(buffer, count);
    // A read may hold several lines or part of one. Only complete lines are decoded, so a UTF-8
    // character split between two reads stays whole; the rest waits for more input.
    for (qsizetype end = m_stdinBuffer.indexOf('\n'); end >= 0; end = m_stdinBuffer.indexOf('\n')) {
        const QString line = QString::fromUtf8(m_stdinBuffer.left(end)).trimmed();
        m_stdinBuffer.remove(0, end + 1);
        if (!line.isEmpty())
            printLine(command(line));
    }
    // Input that never brings a newline is dropped past 4096 bytes, which bounds the buffer.
    if (m_stdinBuffer.size() > 4096)
        m_stdinBuffer.clear();
}

} // namespace rz::server
