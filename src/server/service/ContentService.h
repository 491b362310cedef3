#pragma once

#include "server/site/HttpRequest.h"
#include "server/site/HttpResponse.h"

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

// What a content server is made of.
struct ContentServiceOptions
{
    QString userFeeds; // the OPML list the user keeps (it may not exist yet)
    QString defaultFeeds; // the list used without the user's, or when theirs cannot be read
    QStringList humourFiles; // fortune files of the humour page; none: the default collections
    QString zodiacFile; // the horoscope's texts; empty: the default file
    QString cacheFolder; // where the feeds' copies and the suitable jokes are kept; empty: not kept
};

// What a content server serves: the news sources and their feeds, and the site's pages, for an
// HTTP front to answer with (the program's own front on loopback, or rozbudzik-server's). The feed
// store does its network work on the thread that creates the service, which runs an event loop;
// answer() may be called from any thread. A front that calls it must be stopped before the service
// goes.
class ContentService final
{
public:
    explicit ContentService(ContentServiceOptions options);
    ~ContentService();
    ContentService(const ContentService &) = delete;
    ContentService &operator=(const ContentService &) = delete;

    // Reads the jokes and the horoscope texts on a thread of the pool, so that the first page does
    // not wait for them.
    void prepare() const;
    // The answer to a request a front received.
    HttpResponse answer(const HttpRequest &request) const;
    // Why the user's list of news sources is not used, or why there is no list; empty otherwise.
    QString sourcesProblem() const;

private:
    const ContentServiceOptions m_options;
    std::shared_ptr<FeedStore> m_store;
    std::shared_ptr<ListedNews> m_news;
    std::shared_ptr<const Humour> m_humour;
    std::shared_ptr<const ZodiacTexts> m_zodiac;
    std::shared_ptr<const SiteContent> m_site;
};

} // namespace rz::server
