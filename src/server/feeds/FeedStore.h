#pragma once

#include "server/feeds/FeedCache.h"
#include "server/feeds/FeedParser.h"
#include "server/feeds/NewsProvider.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace rz::server {

// How the store fetches and keeps feeds.
struct FeedStoreOptions
{
    QString cacheFolder; // the copies go into its feeds/ folder ($XDG_CACHE_HOME/rozbudzik for the program)
    std::chrono::seconds refreshInterval { 30 * 60 }; // a feed is fetched at most this often
    std::chrono::milliseconds idleTimeout { 20'000 }; // a fetch that receives nothing this long fails
    std::chrono::milliseconds totalTimeout { 60'000 }; // a fetch that lasts this long fails
    qint64 maxFeedBytes = 4 * 1024 * 1024; // a feed larger than this (decompressed) fails
    int maxRedirects = 5;
    FeedLimits limits;
    std::function<QDateTime()> clock; // now, in UTC, from any thread; the system clock when empty
};

// The news sources and the copies of their feeds, fetched in the background.
//
// The store is a QObject of the thread that creates it, and does its network work there (that
// thread runs an event loop); sources(), setSources() and news() may be called from any thread.
// A feed is fetched when news() asks for it and its copy is older than the refresh interval (or
// there is none), once however many callers ask; the request is conditional (ETag, Last-Modified),
// and an answer 304 keeps the copy. Copies are kept in the cache folder, so a new store on the same
// folder shows them at once, also offline. A fetch that fails (no network, a damaged, huge, slow
// or hostile feed) keeps the last good copy and tells why in the snapshot (Stale). Feeds are read
// on the thread pool, so a big one does not hold up the store's thread.
// Callers waiting in news() must have returned before the store is destroyed.
class FeedStore final : public QObject, public NewsProvider
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeedStore)

public:
    explicit FeedStore(FeedStoreOptions options, QObject *parent = nullptr);
    ~FeedStore() override;

    // Replaces the list of sources; the copies of their feeds are read from the cache folder.
    void setSources(const QList<NewsSourceEntry> &sources);

    QList<NewsSourceEntry> sources() const override;
    // Waits only on another thread than the store's: there a wait would hold up the fetch itself,
    // so a call on the store's thread returns at once (Pending when nothing is there yet).
    NewsSnapshot news(int number, std::chrono::milliseconds maxWait) override;

signals:
    // A fetch of the feed at feedUrl has ended, well or not.
    void fetchFinished(const QString &feedUrl);

private:
    struct Feed
    {
        FeedCopy copy;
        bool hasCopy = false;
        QDateTime lastAttempt; // when the last fetch started
        QString problem; // why the last fetch failed; empty when it succeeded
        bool fetching = false;
    };
    struct Download;

    QDateTime now() const;
    bool isDue(const Feed &feed, const QDateTime &at) const;
    void startFetch(const QString &feedUrl);
    void finishDownload(const QString &feedUrl, QNetworkReply *reply, Download &download);
    void readFeed(const QString &feedUrl, const QByteArray &bytes, const QUrl &finalUrl,
        const QByteArray &etag, const QByteArray &lastModified);
    void keepCopy(const QString &feedUrl);
    void storeCopy(const QString &feedUrl, FeedCopy copy);
    void fail(const QString &feedUrl, const QString &problem);
    void ended(const QString &feedUrl);

    const FeedStoreOptions m_options;
    const FeedCache m_cache;
    QNetworkAccessManager *m_network;

    mutable QMutex m_mutex;
    QWaitCondition m_changed; // a fetch has ended
    QList<NewsSourceEntry> m_sources;
    QHash<QString, Feed> m_feeds; // by feed address
};

} // namespace rz::server
