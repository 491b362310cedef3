#pragma once

#include "RequestLog.h"
#include "RootMode.h"
#include "server/site/SiteContent.h"

#include <QList>
#include <QObject>
#include <memory>

class QSocketNotifier;

namespace rz::server {

class Humour;
class ServedRoot;
class ZodiacTexts;

// The demo content server: its roots, the shared site content, the request log and the control
// commands that change a root's mode while it runs.
class ContentServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentServer)

public:
    // The news comes from the given provider; without one, from the demo's own sources.
    explicit ContentServer(std::shared_ptr<NewsProvider> news = nullptr, QObject *parent = nullptr);
    ~ContentServer() override;

    bool openLog(const QString &path);
    // Opens the roots in order; on failure nothing is left listening.
    bool start(const QList<RootSpec> &rootSpecs, QString *error);
    // Reads commands from standard input, one per line, and prints each reply.
    void readCommandsFromStdin();

    // Runs a control command and returns its reply line:
    //   "mode N MODES" -> "ok mode N MODES"   (the root's new mode, in canonical form)
    //   "status"       -> "ok status" and "root N ADDRESS MODES" for each root, one per line
    //   "quit"         -> "ok quit", and the server ends
    // Anything wrong gives a line beginning with "error".
    QString command(const QString &line);

    // "root N ADDRESS MODES" for each root.
    QStringList rootLines() const;

    // The pages of a root: the shared news, jokes and horoscope texts under the root's path, with a
    // footer naming the root.
    std::unique_ptr<SiteContent> makeSite(const RootInfo &root) const;
    void log(const QString &line) { m_log.write(line); }

private:
    void readStdin();

    std::shared_ptr<NewsProvider> m_news;
    std::shared_ptr<const Humour> m_humour;
    std::shared_ptr<const ZodiacTexts> m_zodiac;
    RequestLog m_log;
    QList<ServedRoot *> m_roots;
    QSocketNotifier *m_stdin = nullptr;
    QByteArray m_stdinBuffer;
};

} // namespace rz::server
