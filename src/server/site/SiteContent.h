#pragma once

#include "server/feeds/NewsProvider.h"
#include "server/site/HttpResponse.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QUrlQuery>
#include <chrono>
#include <memory>

namespace rz::server {

class Humour;
class ZodiacTexts;

// One request as an HTTP front received it.
struct SiteRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent, for instance "/?p=info&ni=3"
    QByteArray host; // the Host header field
    QDate today; // the day the pages are for (the program's day, which begins at 04:00)
    // The demo server's fault mode: pages without the acceptance marker, the news list without sources.
    bool withoutMarker = false;
};

// How a site is served.
struct SiteOptions
{
    QString prefix = QStringLiteral("/"); // the path of the root, beginning and ending with "/"
    QString footer; // a line of plain text at the foot of the pages (the demo server names its root)
    bool rootIndex = false; // the bare root lists the pages (the demo server's entry page)
    std::chrono::milliseconds newsWait { 3000 }; // how long the info page waits for a first copy
};

// What a content server answers below one root: the humour, info and help pages, the note icons,
// the style sheets, the news-source list and the link pages behind the redirects. Made from its
// sources (the news provider, the jokes, the horoscope texts), which may be shared by several sites.
// respond() is thread-safe.
class SiteContent final
{
public:
    SiteContent(std::shared_ptr<NewsProvider> news, std::shared_ptr<const Humour> humour,
        std::shared_ptr<const ZodiacTexts> zodiac, SiteOptions options = {});
    ~SiteContent();

    HttpResponse respond(const SiteRequest &request) const;
    // Reads the jokes and the horoscope texts now rather than at the first page that needs them;
    // a server may call it on a thread of its own at its start. Thread-safe, and cheap once done.
    // It takes only these two, so that a task doing it holds nothing else of the site.
    static void prepare(const Humour &humour, const ZodiacTexts &zodiac);

    // The page of a failing server: the given status with an HTML body that still carries the
    // acceptance marker, so a client must look at the status too.
    static HttpResponse failurePage(int status);

    // Style sheet names the server has; others fall back to the first.
    static QStringList styleNames();

    const SiteOptions &options() const { return m_options; }

private:
    HttpResponse page(const QString &pageName, const QUrlQuery &query, const SiteRequest &request) const;
    QString humourContent(QDate today) const;
    QString newsContent(int number) const;
    QByteArray newsList(bool withSources) const;
    QByteArray newsTable() const;

    std::shared_ptr<NewsProvider> m_news;
    std::shared_ptr<const Humour> m_humour;
    std::shared_ptr<const ZodiacTexts> m_zodiac;
    SiteOptions m_options;
};

} // namespace rz::server
