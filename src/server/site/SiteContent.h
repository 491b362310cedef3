#pragma once

#include "server/site/HttpResponse.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QUrlQuery>

namespace rz::server {

// Where a root is served: its number on the command line, its port on 127.0.0.1 and its path.
struct RootInfo
{
    int index = 0;
    quint16 port = 0;
    QString prefix = QStringLiteral("/");

    // The root as the program names it, "127.0.0.1:PORT/PATH/".
    QString address() const;
};

// What the content servers serve, below one root: the humour, info and help pages, the note icons,
// the style sheets, the news-source list and the redirect links.
class SiteContent final
{
public:
    SiteContent();

    // The answer to a request for target (path and query as sent). noMarker leaves the acceptance
    // marker out of the pages and the sources out of the news list.
    HttpResponse respond(const QByteArray &method, const QByteArray &target, const RootInfo &root,
        bool noMarker, QDate today) const;

    // The page of a failing server: the given status with an HTML body that still carries the
    // acceptance marker, so a client must look at the status too.
    static HttpResponse failurePage(int status);

    // Style sheet names the server has; others fall back to the first.
    static QStringList styleNames();

private:
    HttpResponse page(const QString &pageName, const QUrlQuery &query, const RootInfo &root, bool noMarker,
        QDate today) const;
    HttpResponse redirect(const QString &key, const RootInfo &root) const;

    QHash<QString, QByteArray> m_icons;
};

} // namespace rz::server
