// Feeds arbitrary bytes to the feed cache as the stored copy of a feed: reading never crashes and
// gives no more than a feed could (items within the limits, titles present, links only http or
// https), and a copy it read is written and read back the same.
#include "FuzzCheck.h"
#include "server/feeds/FeedCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>

namespace {

void check(bool condition, const char *what)
{
    rz::fuzz::check(condition, "feed cache", what);
}

// The copy keeps dates to the second (the pages show them to the minute).
QDateTime toSecond(const QDateTime &date)
{
    return date.isValid() ? date.addMSecs(-date.time().msec()) : date;
}

bool sameItems(const QList<rz::server::NewsItem> &a, const QList<rz::server::NewsItem> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].title != b[i].title || a[i].link != b[i].link || a[i].summary != b[i].summary
            || toSecond(a[i].published) != toSecond(b[i].published))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace rz::server;
    static QTemporaryDir folder;
    const FeedLimits limits { 5, 40, 80 };
    const FeedCache cache(folder.path(), limits);
    const QString feedUrl = QStringLiteral("https://kanal.test/rss");
    const QString path = cache.pathOf(feedUrl);
    QDir().mkpath(QFileInfo(path).path());
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
            "cannot write the input");
    }
    const auto copy = cache.read(feedUrl);
    if (!copy)
        return 0;
    check(copy->fetched.isValid(), "a copy without its fetch time");
    check(copy->items.size() <= limits.maxItems, "more items than the limit");
    for (const NewsItem &item : copy->items) {
        check(
            !item.title.isEmpty() && item.title.size() <= limits.maxTitleLength, "title missing or too long");
        check(item.summary.size() <= limits.maxSummaryLength, "summary too long");
        check(item.link.isEmpty() || item.link.startsWith(u"http://") || item.link.startsWith(u"https://"),
            "a link that is not http or https");
    }
    check(!cache.read(QStringLiteral("https://inny.test/rss")), "a copy read for another address");

    QString error;
    check(cache.write(feedUrl, *copy, &error), "a copy that was read cannot be written");
    const auto again = cache.read(feedUrl);
    check(again.has_value(), "a written copy does not read back");
    check(again->fetched == copy->fetched && again->etag == copy->etag
            && again->lastModified == copy->lastModified && sameItems(again->items, copy->items),
        "a written copy reads back changed");
    return 0;
}
