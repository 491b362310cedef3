#pragma once

#include "server/feeds/NewsProvider.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace rz::server {

// How much of a feed is kept: the first maxItems items, titles and summaries cut to their lengths.
struct FeedLimits
{
    int maxItems = 30;
    qsizetype maxTitleLength = 200;
    qsizetype maxSummaryLength = 600;
};

// What reading a feed gave: its items, or why there are none (error in Polish, items empty).
struct FeedParseResult
{
    bool ok = false;
    QList<NewsItem> items;
    QString error;
};

// Reads an RSS 2.0 (and 0.9x), RSS 1.0 (RDF) or Atom 1.0 feed from its bytes, in the encoding its
// XML declaration names. The feed is outside input: no external entity is fetched, an entity that
// expands beyond the reader's limit fails the feed, titles and summaries come out as plain text (see
// htmlToText) and a link is kept only when it is http or https, resolved against feedUrl when
// relative. Pure: no network, no files.
FeedParseResult parseFeed(const QByteArray &bytes, const QUrl &feedUrl, const FeedLimits &limits = {});

// The link a feed gives, made absolute against base; empty unless it is http or https.
QString safeLink(QStringView link, const QUrl &base);

} // namespace rz::server
