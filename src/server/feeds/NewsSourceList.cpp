/*
 * Reads the news sources from OPML files and turns them into the entries a provider works with.
 * The user's list is tried first, and the default list is opened only when the first gives no
 * document.
 */
#include "server/feeds/NewsSourceList.h"

#include "base/Opml.h"

#include <QStandardPaths>

namespace rz::server {

namespace {

QList<NewsSourceEntry> entries(const OpmlDocument &document)
{
    QList<NewsSourceEntry> list;
    for (const OpmlSource &s : document.sources())
        list.append({ s.number, s.name, s.feedUrl });
    return list;
}

} // namespace

QString feedCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/rozbudzik");
}

NewsSourceList readNewsSources(const QString &userList, const QString &defaultList)
{
    NewsSourceList list;
    const OpmlFile user = readOpmlFile(userList);
    if (user.status == OpmlFile::Status::Read) {
        list.sources = entries(user.document);
        return list;
    }
    // Only damage is noted here, so with any other status a default list that loads leaves problem
    // empty. The user's error also outranks one from the default list, which is filled in only
    // where problem is still empty.
    if (user.status == OpmlFile::Status::Damaged)
        list.problem = user.error;
    list.fromDefault = true;
    const OpmlFile fallback = defaultList.isEmpty() ? OpmlFile() : readOpmlFile(defaultList);
    if (fallback.status == OpmlFile::Status::Read)
        list.sources = entries(fallback.document);
    else if (list.problem.isEmpty())
        list.problem = fallback.status == OpmlFile::Status::Damaged
            ? fallback.error
            : QStringLiteral("brak listy źródeł wiadomości");
    return list;
}

} // namespace rz::server
