/*
 * Keeps the news sources with a copy of each feed, and refreshes the copies over HTTP. A call to
 * news() marks a due feed as fetching and queues startFetch on the store's thread; from there
 * control goes through finishDownload to readFeed or keepCopy, then storeCopy, or to fail from any
 * step that goes wrong. These paths meet in ended, which clears the fetching mark, wakes the
 * waiting callers and emits fetchFinished. m_mutex guards m_sources and m_feeds; it is not
 * recursive, so it must be released before calling another method that takes it.
 */
#include "server/feeds/FeedStore.h"

#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

namespace rz::server {

namespace {

// With this threshold the debug and info messages, failed fetches among them, stay silent unless
// logging rules enable them; a copy that cannot be saved is still reported.
Q_LOGGING_CATEGORY(lcFeeds, "rozbudzik.feeds", QtWarningMsg)

QString tooLarge(qint64 limit)
{
    // A decimal is shown just for a limit that is not a whole number of megabytes: 4194304 bytes
    // gives "4" and 1572864 gives "1.5".
    const QString megabytes
        = QString::number(double(limit) / (1024 * 1024), 'f', limit % (1024 * 1024) ? 1 : 0);
    return QStringLiteral("kanał jest za duży (więcej niż %1 MB)").arg(megabytes);
}

// Why a fetch failed, for the page.
QString networkProblem(const QNetworkReply &reply, int maxRedirects)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("serwer kanału nie przyjmuje połączeń");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("serwer kanału zerwał połączenie");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("nie znaleziono serwera kanału (brak połączenia z Internetem?)");
    // A transfer timeout can arrive as a cancelled operation. The store's own aborts look the
    // same, but finishDownload reports their reason before it gets here.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("serwer kanału nie odpowiada");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("nie udało się nawiązać bezpiecznego połączenia z serwerem kanału");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("za dużo przekierowań (więcej niż %1)").arg(maxRedirects);
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("serwer kanału przekierowuje na adres bez szyfrowania");
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("nieobsługiwany adres kanału");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("brak połączenia z siecią");
    default:
        break;
    }
    // HTTP error answers have error codes of their own that the switch does not list, so they
    // reach this line and are told by status number.
    if (status >= 400)
        return QStringLiteral("serwer kanału odpowiedział błędem %1").arg(status);
    return QStringLiteral("nie można pobrać kanału");
}

} // namespace

// What one fetch has received so far, and why it was cut off, if it was.
struct FeedStore::Download
{
    QByteArray bytes;
    QString problem;
    bool ended = false;
};

// m_cache is built from m_options, not from the moved-from parameter, so m_options must stay
// declared before m_cache in the class.
FeedStore::FeedStore(FeedStoreOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_cache(m_options.cacheFolder, m_options.limits)
    , m_network(new QNetworkAccessManager(this))
{
    // Feeds come from the network every time; the copies are the store's own.
    m_network->setCache(nullptr);
}

FeedStore::~FeedStore()
{
    // Fetches still on their way end with the store, without reporting to it.
    for (QNetworkReply *reply : m_network->findChildren<QNetworkReply *>()) {
        // The order matters: abort() emits finished, which would run finishDownload on a store
        // that is being destroyed.
        reply->disconnect(this);
        reply->abort();
    }
}

QDateTime FeedStore::now() const
{
    return m_options.clock ? m_options.clock().toUTC() : QDateTime::currentDateTimeUtc();
}

bool FeedStore::isDue(const Feed &feed, const QDateTime &at) const
{
    // The later of the last attempt and the copy's own time counts. A failed fetch is therefore
    // not retried at once, and a copy read from disk saves a fetch after a restart. With an
    // interval of 1800 seconds, a feed fetched at 10:00:00 is not due at 10:29:59 but is at
    // 10:30:00.
    QDateTime last = feed.lastAttempt;
    if (feed.hasCopy && (!last.isValid() || feed.copy.fetched > last))
        last = feed.copy.fetched;
    // A clock set back by more than the interval makes the copy due as well.
    return !last.isValid() || std::abs(last.secsTo(at)) >= m_options.refreshInterval.count();
}

void FeedStore::setSources(const QList<NewsSourceEntry> &sources)
{
    // The work has three steps: note the unknown feeds under the lock, read their copies without
    // it, then take the lock again to install the result.
    QHash<QString, std::optional<FeedCopy>> copies;
    {
        QMutexLocker lock(&m_mutex);
        for (const NewsSourceEntry &source : sources) {
            if (!m_feeds.contains(source.feedUrl))
                copies.insert(source.feedUrl, std::nullopt);
        }
    }
    // The copies are read without the lock: the pages go on meanwhile.
    for (auto it = copies.begin(); it != copies.end(); ++it)
        it.value() = m_cache.read(it.key());

    QMutexLocker lock(&m_mutex);
    m_sources = sources;
    QSet<QString> listed;
    for (const NewsSourceEntry &source : sources)
        listed.insert(source.feedUrl);
    for (auto it = m_feeds.begin(); it != m_feeds.end();) {
        // A feed with a fetch under way keeps its entry even when it is no longer listed, so that
        // the fetch can finish on it. A later call removes it.
        if (!listed.contains(it.key()) && !it->fetching)
            it = m_feeds.erase(it);
        else
            ++it;
    }
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        // While the lock was released another thread may have added the feed; its entry may be
        // newer than the disk copy and is left alone.
        if (m_feeds.contains(it.key()))
            continue;
        Feed &feed = m_feeds[it.key()];
        if (it.value()) {
            feed.copy = *it.value();
            feed.hasCopy = true;
        }
    }
}

QList<NewsSourceEntry> FeedStore::sources() const
{
    QMutexLocker lock(&m_mutex);
    return m_sources;
}

NewsSnapshot FeedStore::news(int number, std::chrono::milliseconds maxWait)
{
    NewsSnapshot snapshot;
    QMutexLocker lock(&m_mutex);
    const auto source = std::find_if(m_sources.cbegin(), m_sources.cend(),
        [number](const NewsSourceEntry &s) { return s.number == number; });
    // An unknown number gives an empty snapshot without starting a fetch.
    if (source == m_sources.cend())
        return snapshot;
    snapshot.sourceName = source->name;
    const QString url = source->feedUrl;

    // The pointer holds as long as m_feeds is not changed, which the lock ensures until the wait
    // below releases it.
    Feed *feed = &m_feeds[url];
    const QDateTime at = now();
    // The mark and the attempt time are set under the lock before the fetch is queued, so a second
    // caller finds them and does not start another one.
    if (!feed->fetching && isDue(*feed, at)) {
        feed->fetching = true;
        feed->lastAttempt = at;
        // Queued even on the store's own thread: startFetch takes m_mutex, which is still held
        // here, and a direct call would deadlock.
        QMetaObject::invokeMethod(
            this, [this, url] { startFetch(url); }, Qt::QueuedConnection);
    }
    // Nothing fetched yet and no fetch has failed: the first copy is on its way.
    const auto waiting = [&] { return !feed->hasCopy && feed->problem.isEmpty() && feed->fetching; };
    // An old copy is returned without waiting, and so is an earlier failure; the refresh goes on
    // in the background.
    if (waiting() && maxWait.count() > 0 && QThread::currentThread() != thread()) {
        const QDeadlineTimer deadline(maxWait);
        // m_changed is shared by all feeds, so a wake-up may concern another one and the condition
        // is tested again.
        while (!deadline.hasExpired()) {
            // The wait releases m_mutex and takes it back before returning, so the fetch can store
            // its result meanwhile.
            m_changed.wait(&m_mutex, deadline);
            // The list may have changed meanwhile.
            const auto found = m_feeds.find(url);
            if (found == m_feeds.end())
                return snapshot;
            // The hash may have moved its entries during the wait. The waiting lambda captures the
            // pointer by reference and so follows the new value.
            feed = &*found;
            if (!waiting())
                break;
        }
    }
    if (feed->hasCopy) {
        snapshot.items = feed->copy.items;
        snapshot.fetched = feed->copy.fetched;
    }
    snapshot.problem = feed->problem;
    // A problem outranks the copy: after a failure the state is Stale even when no copy exists. A
    // copy that is being refreshed still counts as Fresh.
    snapshot.state = !feed->problem.isEmpty() ? NewsSnapshot::State::Stale
        : feed->hasCopy                       ? NewsSnapshot::State::Fresh
                                              : NewsSnapshot::State::Pending;
    return snapshot;
}

void FeedStore::startFetch(const QString &feedUrl)
{
    // Qt would also read file: and qrc: addresses; a list names only feeds on the web.
    const QUrl url(feedUrl);
    if (url.scheme() != u"http" && url.scheme() != u"https")
        return fail(feedUrl, QStringLiteral("adres kanału nie zaczyna się od http:// ani https://"));
    QNetworkRequest request { url };
    {
        QMutexLocker lock(&m_mutex);
        const Feed &feed = m_feeds[feedUrl];
        // Validators are sent just when there is a copy, since an answer 304 would otherwise leave
        // nothing to show.
        if (feed.hasCopy && !feed.copy.etag.isEmpty())
            request.setRawHeader("If-None-Match", feed.copy.etag);
        if (feed.hasCopy && !feed.copy.lastModified.isEmpty())
            request.setRawHeader("If-Modified-Since", feed.copy.lastModified);
    }
    // This policy follows redirects from http to https but refuses those from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_options.maxRedirects);
    request.setTransferTimeout(int(m_options.idleTimeout.count()));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Rozbudzik"));
    request.setRawHeader("Accept",
        "application/rss+xml, application/atom+xml, application/rdf+xml, application/xml;q=0.9, "
        "text/xml;q=0.9, */*;q=0.5");
    qCDebug(lcFeeds) << "fetching" << feedUrl;

    QNetworkReply *reply = m_network->get(request);
    // Shared by the handlers below, which outlive this call; the data lasts as long as one of them
    // does.
    auto download = std::make_shared<Download>();
    const qint64 limit = m_options.maxFeedBytes;
    const auto cut = [reply, download](const QString &why) {
        // The reason is set before abort(), because abort() emits finished and finishDownload
        // looks at the reason first.
        download->problem = why;
        reply->abort();
    };
    // Refuses an oversized feed by its declared length before the body is received. The length of
    // a redirect answer describes its own body, not the feed's, and is ignored.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, limit, cut] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid();
        if (!redirect && length.isValid() && length.toLongLong() > limit)
            cut(tooLarge(limit));
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, download, limit, cut] {
        download->bytes += reply->readAll();
        // The declared length may be missing, so the bytes received are counted too.
        if (download->bytes.size() > limit)
            cut(tooLarge(limit));
    });
    connect(reply, &QNetworkReply::finished, this,
        [this, feedUrl, reply, download] { finishDownload(feedUrl, reply, *download); });
    // A server that sends a byte now and then never lets the idle time run out.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply,
        [cut] { cut(QStringLiteral("pobieranie kanału trwa zbyt długo")); });
    deadline->start(m_options.totalTimeout);
}

void FeedStore::finishDownload(const QString &feedUrl, QNetworkReply *reply, Download &download)
{
    // Makes the ending happen once, even if finished should be delivered again.
    if (download.ended)
        return;
    download.ended = true;
    reply->deleteLater();
    // Comes before the reply's error, which after an abort would say that the server does not
    // answer instead of giving the real reason.
    if (!download.problem.isEmpty())
        return fail(feedUrl, download.problem);
    if (reply->error() != QNetworkReply::NoError)
        return fail(feedUrl, networkProblem(*reply, m_options.maxRedirects));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 304)
        return keepCopy(feedUrl);
    if (status < 200 || status > 299)
        return fail(feedUrl, QStringLiteral("serwer kanału odpowiedział kodem %1").arg(status));
    // Takes what has arrived since the last readyRead, so the size has to be tested once more.
    download.bytes += reply->readAll();
    if (download.bytes.size() > m_options.maxFeedBytes)
        return fail(feedUrl, tooLarge(m_options.maxFeedBytes));
    // After redirects the reply's address differs from feedUrl. Relative links resolve against the
    // final address, while the copy stays filed under the listed one.
    readFeed(
        feedUrl, download.bytes, reply->url(), reply->rawHeader("ETag"), reply->rawHeader("Last-Modified"));
}

void FeedStore::readFeed(const QString &feedUrl, const QByteArray &bytes, const QUrl &finalUrl,
    const QByteArray &etag, const QByteArray &lastModified)
{
    auto *watcher = new QFutureWatcher<FeedParseResult>(this);
    // Connected before setFuture so that a quickly finished parse is not missed. The handler runs
    // on the store's thread.
    connect(watcher, &QFutureWatcher<FeedParseResult>::finished, this,
        [this, watcher, feedUrl, etag, lastModified] {
            watcher->deleteLater();
            FeedParseResult result = watcher->result();
            if (!result.ok)
                return fail(feedUrl, result.error);
            FeedCopy copy;
            copy.items = std::move(result.items);
            copy.fetched = now();
            // Validators are stored only with a feed that was parsed well. After a damaged answer
            // the old ones remain, so they still match the copy that is kept.
            copy.etag = etag;
            copy.lastModified = lastModified;
            storeCopy(feedUrl, std::move(copy));
        });
    // The task works on its own copies of the bytes, address and limits and so never touches the
    // store.
    const FeedLimits limits = m_options.limits;
    watcher->setFuture(
        QtConcurrent::run([bytes, finalUrl, limits] { return parseFeed(bytes, finalUrl, limits); }));
}

void FeedStore::keepCopy(const QString &feedUrl)
{
    FeedCopy copy;
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_feeds.constFind(feedUrl);
        if (found == m_feeds.cend() || !found->hasCopy) {
            // fail() takes the same mutex, so it has to be released first.
            lock.unlock();
            return fail(feedUrl, QStringLiteral("serwer kanału nie przysłał jego treści"));
        }
        copy = found->copy;
    }
    // The unchanged feed counts as fetched now, which starts a new refresh interval; items and
    // validators stay as they were.
    copy.fetched = now();
    storeCopy(feedUrl, std::move(copy));
}

void FeedStore::storeCopy(const QString &feedUrl, FeedCopy copy)
{
    QString error;
    // Written to disk without holding the lock, so readers are not held up. A failed write is just
    // logged, and the copy still serves from memory.
    if (!m_cache.write(feedUrl, copy, &error))
        qCWarning(lcFeeds) << "the copy of" << feedUrl << "was not saved:" << error;
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_feeds.find(feedUrl);
        if (found != m_feeds.end()) {
            found->copy = std::move(copy);
            found->hasCopy = true;
            found->problem.clear();
        }
    }
    ended(feedUrl);
}

void FeedStore::fail(const QString &feedUrl, const QString &problem)
{
    qCInfo(lcFeeds) << "fetching" << feedUrl << "failed:" << problem;
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_feeds.find(feedUrl);
        // Only the problem is recorded; an existing copy stays and news() goes on returning its
        // items.
        if (found != m_feeds.end())
            found->problem = problem;
    }
    ended(feedUrl);
}

void FeedStore::ended(const QString &feedUrl)
{
    {
        // The lock ends with this block, before the signal: a directly connected slot may call
        // news(), which takes the same mutex.
        QMutexLocker lock(&m_mutex);
        const auto found = m_feeds.find(feedUrl);
        if (found != m_feeds.end())
            found->fetching = false;
        m_changed.wakeAll();
    }
    emit fetchFinished(feedUrl);
}

} // namespace rz::server
