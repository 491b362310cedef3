#include "server/service/ListedNews.h"

#include "server/feeds/FeedStore.h"
#include "server/feeds/NewsSourceList.h"

#include <QFileInfo>
#include <QMutexLocker>

namespace rz::server {

namespace {

// A page that asks costs a look at the file at most this often (a busy server answers thousands a
// second); a list changed in the program's picker is read by the fetch that follows the change.
constexpr qint64 LookEveryMs = 250;

} // namespace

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
    if (m_read && m_sinceLook.isValid() && m_sinceLook.elapsed() < LookEveryMs)
        return;
    m_sinceLook.start();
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
