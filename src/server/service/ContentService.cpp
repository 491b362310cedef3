#include "server/service/ContentService.h"

#include "server/feeds/FeedStore.h"
#include "server/service/ListedNews.h"
#include "server/service/Today.h"
#include "server/site/Horoscope.h"
#include "server/site/Humour.h"
#include "server/site/SiteContent.h"

#include <QDir>
#include <QThreadPool>

namespace rz::server {

namespace {

const Today today;

} // namespace

ContentService::ContentService(ContentServiceOptions options)
    : m_options(std::move(options))
{
    FeedStoreOptions storeOptions;
    storeOptions.cacheFolder = m_options.cacheFolder;
    m_store = std::make_shared<FeedStore>(storeOptions);
    m_news = std::make_shared<ListedNews>(m_store, m_options.userFeeds, m_options.defaultFeeds);
    const QStringList humourFiles
        = m_options.humourFiles.isEmpty() ? Humour::defaultCollections() : m_options.humourFiles;
    const QString zodiacFile
        = m_options.zodiacFile.isEmpty() ? ZodiacTexts::defaultPath() : m_options.zodiacFile;
    // The suitable jokes of the collections are kept beside the feeds' copies, so that a start
    // does not look through them all again.
    const QString jokesCache = m_options.cacheFolder.isEmpty()
        ? QString()
        : QDir(m_options.cacheFolder).filePath(QStringLiteral("jokes"));
    m_humour = std::make_shared<const Humour>(humourFiles, 3, jokesCache);
    m_zodiac = std::make_shared<const ZodiacTexts>(zodiacFile);
    m_site = std::make_shared<const SiteContent>(m_news, m_humour, m_zodiac);
}

ContentService::~ContentService() = default;

void ContentService::prepare() const
{
    // The task holds the texts only: were it to hold the site, a service ended while the task runs
    // would leave the last owner of the feed store (a QObject of this thread) to the pool's thread.
    QThreadPool::globalInstance()->start(
        [humour = m_humour, zodiac = m_zodiac] { SiteContent::prepare(*humour, *zodiac); });
}

QString ContentService::sourcesProblem() const
{
    return m_news->problem();
}

// The one place where a request of an HTTP front becomes a request of the site.
HttpResponse ContentService::answer(const HttpRequest &request) const
{
    return m_site->respond({ request.method, request.target, request.host, today.date() });
}

} // namespace rz::server
