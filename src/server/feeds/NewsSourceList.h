#pragma once

#include "base/NewsListFiles.h"
#include "server/feeds/NewsProvider.h"

#include <QList>
#include <QString>

namespace rz::server {

// The list files' paths live in base, since the program's picker changes the user's list too.
using rz::defaultNewsListPath;
using rz::userNewsListPath;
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
