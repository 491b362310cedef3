#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace rz::server {

struct NewsSource
{
    int number;
    QString name;
    QStringList headlines;
};

// The RSS sources the server offers, numbered as the program stores them.
const QList<NewsSource> &newsSources();
// The source with that number, or nullptr.
const NewsSource *findNewsSource(int number);

// getnews.php: "<ZWNEWS>" and one "<news>NUMBER|NAME</news>" line per source, in ISO-8859-2.
// Without sources (withSources false) only the root tag.
QByteArray newsListBody(bool withSources = true);

// Text in ISO-8859-2; characters it lacks become "?".
QByteArray toLatin2(const QString &text);

} // namespace rz::server
