#include "server/service/ListedNews.h"

#include "server/feeds/FeedStore.h"
#include "server/feeds/NewsSourceList.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <ctime>

namespace rz::server {

ListedNews::ListedNews(std::shared_ptr<FeedStore> store, QString userList, QString defaultList)
    : m_store(std::move(store))
    , m_userList(std::move(userList))
    , m_defaultList(std::move(defaultList))
{
    refresh();
}

ListedNews::Seen ListedNews::look() const
{
    const QFileInfo info(m_userList);
    if (!info.exists())
        return {};
    return { true, info.size(), info.lastModified() };
}

void ListedNews::refresh() const
{
    QMutexLocker lock(&m_mutex);
    const qint64 second = std::time(nullptr);
    if (m_read && second == m_lookedAt)
        return;
    m_lookedAt = second;
    const Seen seen = look();
    if (m_read && seen == m_seen)
        return;
    const NewsSourceList list = readNewsSources(m_userList, m_defaultList);
    m_store->setSources(list.sources);
    m_problem = list.problem;
    m_seen = seen;
    m_read = true;
}

QList<NewsSourceEntry> ListedNews::sources() const
{
    refresh();
    return m_store->sources();
}

NewsSnapshot ListedNews::news(int number, std::chrono::milliseconds maxWait)
{
    refresh();
    return m_store->news(number, maxWait);
}

QString ListedNews::problem() const
{
    QMutexLocker lock(&m_mutex);
    return m_problem;
}

} // namespace rz::server
