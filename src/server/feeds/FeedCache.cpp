/*
 * Stores each feed's last copy as JSON and rebuilds it on reading, treating the file as outside
 * input. Reading checks size, address and fetch time before any item is taken, then passes titles,
 * summaries and links through the text helpers with the configured limits. Writing and reading
 * share pathOf and the same key names, so the two must change together.
 */
#include "server/feeds/FeedCache.h"

#include "base/RegularFile.h"
#include "base/SaveFile.h"
#include "server/feeds/FeedText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rz::server {

namespace {

// Applies to reading only; a larger file counts as no copy.
constexpr qint64 MaxCopyBytes = 4 * 1024 * 1024;

} // namespace

FeedCache::FeedCache(QString folder, FeedLimits limits)
    : m_folder(std::move(folder))
    , m_limits(limits)
{
}

QString FeedCache::pathOf(const QString &feedUrl) const
{
    // Hashing gives any address a fixed-length name without slashes or other special characters.
    // The first 32 hex digits keep 128 bits of the hash.
    const QByteArray hash = QCryptographicHash::hash(feedUrl.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_folder + QStringLiteral("/feeds/") + QString::fromLatin1(hash.left(32))
        + QStringLiteral(".json");
}

std::optional<FeedCopy> FeedCache::read(const QString &feedUrl) const
{
    QFile file;
    if (openRegularFile(pathOf(feedUrl), file) != RegularFileOpen::Opened || file.size() > MaxCopyBytes)
        return std::nullopt;
    // The read is capped as well, in case the file grows after its size was checked.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(MaxCopyBytes));
    const QJsonObject root = document.object();
    // The stored address settles whether the copy belongs to this feed, since the file name holds
    // only part of a hash. Unparsable JSON gives an empty object, which has no address to match.
    if (root.value(u"url").toString() != feedUrl)
        return std::nullopt;
    FeedCopy copy;
    copy.fetched = QDateTime::fromString(root.value(u"fetched").toString(), Qt::ISODate).toUTC();
    if (!copy.fetched.isValid())
        return std::nullopt;
    copy.etag = root.value(u"etag").toString().toLatin1();
    copy.lastModified = root.value(u"lastModified").toString().toLatin1();
    const QJsonArray items = root.value(u"items").toArray();
    for (const QJsonValue &value : items) {
        // The limit counts items kept, so entries dropped for an empty title do not use it up.
        if (copy.items.size() >= m_limits.maxItems)
            break;
        const QJsonObject o = value.toObject();
        NewsItem item;
        item.title = plainText(o.value(u"title").toString(), m_limits.maxTitleLength);
        item.summary = plainText(o.value(u"summary").toString(), m_limits.maxSummaryLength);
        item.link = safeLink(o.value(u"link").toString(), QUrl());
        // An undated item is written with an empty string, which reads back as an invalid date;
        // the item is still kept.
        item.published = QDateTime::fromString(o.value(u"published").toString(), Qt::ISODate).toUTC();
        if (!item.title.isEmpty())
            copy.items.append(item);
    }
    return copy;
}

bool FeedCache::write(const QString &feedUrl, const FeedCopy &copy, QString *error) const
{
    QJsonArray items;
    for (const NewsItem &item : copy.items) {
        items.append(QJsonObject {
            { QStringLiteral("title"), item.title },
            { QStringLiteral("link"), item.link },
            { QStringLiteral("published"),
                item.published.isValid() ? item.published.toUTC().toString(Qt::ISODate) : QString() },
            { QStringLiteral("summary"), item.summary },
        });
    }
    // Times are stored in UTC to the whole second, as Qt::ISODate leaves out milliseconds.
    const QJsonObject root {
        { QStringLiteral("url"), feedUrl },
        { QStringLiteral("fetched"), copy.fetched.toUTC().toString(Qt::ISODate) },
        { QStringLiteral("etag"), QString::fromLatin1(copy.etag) },
        { QStringLiteral("lastModified"), QString::fromLatin1(copy.lastModified) },
        { QStringLiteral("items"), items },
    };
    return saveFileAtomically(pathOf(feedUrl), QJsonDocument(root).toJson(QJsonDocument::Compact), error);
}

} // namespace rz::server
