#pragma once

#include "server/feeds/NewsProvider.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <memory>

namespace rz::server {

class FeedStore;

// The feed store with its sources taken from the list files: the user's list, else the default
// one. The user's list is looked at again at most every quarter of a second when a page asks, and
// read again when it changed, so a source added or removed (by the program's picker, by an editor, by an
// administrator) is served without a restart. Thread-safe, as the store is.
class ListedNews final : public NewsProvider
{
public:
    ListedNews(std::shared_ptr<FeedStore> store, QString userList, QString defaultList);

    QList<NewsSourceEntry> sources() const override;
    NewsSnapshot news(int number, std::chrono::milliseconds maxWait) override;

    // Why the user's list is not used (damaged), or why there is no list at all; empty otherwise.
    QString problem() const;

private:
    // The user's list file as last seen: whether it existed, its size and its time of change.
    struct Seen
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Seen &) const = default;
    };

    void refresh() const;
    Seen look() const;

    const std::shared_ptr<FeedStore> m_store;
    const QString m_userList;
    const QString m_defaultList;
    mutable QMutex m_mutex;
    mutable Seen m_seen;
    mutable bool m_read = false;
    mutable QElapsedTimer m_sinceLook; // since the last look at the user's list
    mutable QString m_problem;
};

} // namespace rz::server
