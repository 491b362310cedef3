#pragma once

#include "server/feeds/FeedParser.h"
#include "server/feeds/NewsProvider.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace rz::server {

// The last good copy of one feed as it is kept on disk, with what a conditional request needs.
struct FeedCopy
{
    QList<NewsItem> items;
    QDateTime fetched; // UTC
    QByteArray etag;
    QByteArray lastModified;
};

// The copies of feeds in a folder, one small JSON file per feed address. A copy that is damaged,
// belongs to another address or is too big reads as none; what it holds is bounded by limits
// again, so an edited file cannot bring in more than a feed could.
class FeedCache final
{
public:
    FeedCache(QString folder, FeedLimits limits);

    std::optional<FeedCopy> read(const QString &feedUrl) const;
    // Writes through the program's save helper; false with the reason in Polish.
    bool write(const QString &feedUrl, const FeedCopy &copy, QString *error = nullptr) const;

    QString pathOf(const QString &feedUrl) const;

private:
    QString m_folder;
    FeedLimits m_limits;
};

} // namespace rz::server
