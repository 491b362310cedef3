#pragma once

#include "server/feeds/NewsProvider.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace rz::server {

// getnews.php as the news-source picker reads it: "<ZWNEWS>" and one "<news>NUMBER|NAME</news>" line
// per source with a number above 0, in ISO-8859-2, in one piece. A name loses its line breaks and
// its "<" (which would end the item for the picker) and is cut to 200 characters.
QByteArray newsListBody(const QList<NewsSourceEntry> &sources);

// Text in ISO-8859-2: dashes, quotes and the ellipsis in plain forms, other characters it lacks
// as "?", control characters left out.
QByteArray toLatin2(const QString &text);

} // namespace rz::server
