#pragma once

#include "server/http/HttpFront.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace rz::server {

class FeedStore;
class Humour;
class ListedNews;
class SiteContent;
class ZodiacTexts;

// What a content server is made of and where it listens.
struct ContentServiceOptions
{
    HttpFrontOptions front;
    QString userFeeds; // the OPML list the user keeps (it may not exist yet)
    QString defaultFeeds; // the list used without the user's, or when theirs cannot be read
    QStringList humourFiles; // fortune files of the humour page; none: the default collections
    QString zodiacFile; // the horoscope's texts; empty: the default file
    QString cacheFolder; // where the feeds' copies are kept
};

// A whole content server: the news sources and their feeds, the site's pages and the HTTP front
// that serves them. The program runs one on 127.0.0.1 as its local content, rozbudzik-server runs
// one for other computers. The feed store does its network work on the thread that creates the
// service, which runs an event loop; the front answers on threads of its own. The destructor
// stops the front first, then the rest.
class ContentService final
{
public:
    explicit ContentService(ContentServiceOptions options);
    ~ContentService();
    ContentService(const ContentService &) = delete;
    ContentService &operator=(const ContentService &) = delete;

    // Starts serving; false with the reason (Polish) in error when the front cannot listen. The
    // jokes and the horoscope texts are read on a thread of the pool meanwhile, so the first page
    // does not wait for them.
    bool start(QString *error = nullptr);
    quint16 port() const;
    // The root of the server as the program's server list names it: "ADDRESS:PORT/".
    QString root() const;
    // Why the user's list of news sources is not used, or why there is no list; empty otherwise.
    QString sourcesProblem() const;

private:
    HttpResponse answer(const HttpRequest &request) const;

    const ContentServiceOptions m_options;
    std::shared_ptr<FeedStore> m_store;
    std::shared_ptr<ListedNews> m_news;
    std::shared_ptr<const Humour> m_humour;
    std::shared_ptr<const ZodiacTexts> m_zodiac;
    std::shared_ptr<const SiteContent> m_site;
    // Last, so it stops first: its threads use the members above.
    std::unique_ptr<HttpFront> m_front;
};

} // namespace rz::server
