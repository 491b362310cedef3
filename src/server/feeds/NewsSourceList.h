#pragma once

#include "server/feeds/NewsProvider.h"

#include <QList>
#include <QString>

namespace rz::server {

// The list file the user keeps: $XDG_CONFIG_HOME/rozbudzik/news.opml.
QString userNewsListPath();
// The list installed with the program: share/rozbudzik/news.opml beside the program's folder (the
// build tree has it in the same place), otherwise wherever the XDG data folders hold it.
QString defaultNewsListPath();
// The folder of the feeds' copies: $XDG_CACHE_HOME/rozbudzik.
QString feedCacheFolder();

// The sources a content server offers, and what went wrong on the way to them.
struct NewsSourceList
{
    QList<NewsSourceEntry> sources;
    bool fromDefault = false; // the user keeps no list of their own, or theirs cannot be read
    QString problem; // in Polish: why the user's list is not used, or why there is no list at all
};

// The sources of the user's list at userList; without that file, or when it is damaged (the file
// is left as it is), those of the default list at defaultList.
NewsSourceList readNewsSources(const QString &userList, const QString &defaultList);

} // namespace rz::server
