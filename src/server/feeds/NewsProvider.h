#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>

namespace rz::server {

// One news item as the pages show it: plain text (markup removed, entities decoded), and a link that
// is http or https, or empty.
struct NewsItem
{
    QString title;
    QString link;
    QDateTime published; // invalid when the feed gives no date
    QString summary;
};

// One source of the news list: the number the program stores, the name the picker shows and the
// address of its feed.
struct NewsSourceEntry
{
    int number = 0;
    QString name;
    QString feedUrl;
};

// What is known of one source's feed at the moment a page is made.
struct NewsSnapshot
{
    enum class State
    {
        Unknown, // no source has that number
        Pending, // nothing fetched yet; a fetch is on its way
        Fresh, // the items of the last fetch, which succeeded
        Stale, // the last fetch failed: the items are the last good copy, if any
    };
    State state = State::Unknown;
    QString sourceName;
    QList<NewsItem> items;
    QDateTime fetched; // when the items were fetched; invalid when never
    QString problem; // why the source cannot be reached now, in Polish (Stale)
};

// The news sources and their feeds as the pages read them. The HTTP fronts call it from their own
// threads, so implementations are thread-safe.
class NewsProvider
{
public:
    virtual ~NewsProvider() = default;

    // The sources in the order of the list, each with its stable number.
    virtual QList<NewsSourceEntry> sources() const = 0;
    // What is known of source number now; asks for a refresh in the background when one is due.
    // Waits up to maxWait for a first copy when nothing of that source has been fetched yet.
    virtual NewsSnapshot news(int number, std::chrono::milliseconds maxWait) = 0;
};

} // namespace rz::server
