#pragma once

#include "server/feeds/NewsProvider.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace rz::server {

// One of the demo server's own news sources, with its few headlines.
struct DemoNewsSource
{
    int number;
    QString name;
    QStringList headlines;
};

// The demo server's sources, numbered as the program stores them.
const QList<DemoNewsSource> &demoNewsSources();

// The demo server's news: its own sources, always fresh, never fetched. Holds no state, so it is
// thread-safe.
class CannedNewsProvider final : public NewsProvider
{
public:
    QList<NewsSourceEntry> sources() const override;
    NewsSnapshot news(int number, std::chrono::milliseconds maxWait) override;
};

// An RSS 2.0 feed in Polish as news sites serve it: a dozen items, the newest five minutes before
// now, descriptions with markup and entities, links to articles below base (a root address ending
// in "/", as "http://127.0.0.1:8701/").
QByteArray demoRssFeed(const QString &base, const QDateTime &now);
// The article page of feed item index (from 1), or nothing.
QByteArray demoArticlePage(int index);

} // namespace rz::server
