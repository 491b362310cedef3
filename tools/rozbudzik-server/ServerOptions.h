#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace rz::server {

// What rozbudzik-server was told on its command line, with the defaults of the program's own local
// content filled in.
struct ServerOptions
{
    QByteArray address = "127.0.0.1";
    quint16 port = 8700;
    QString feedsFile; // the OPML list of news sources; without it (or damaged) the installed one
    QStringList humourFiles; // fortune files of the humour page; none: the default collections
    QString cacheFolder; // where fetched feeds are kept
    QList<QByteArray> hosts; // Host header values served; empty: any

    // --help, --version: the text to print on standard output, and nothing to serve.
    QString printAndExit;
    // Why the command line cannot be served (Polish); empty when it can.
    QString error;

    static ServerOptions parse(const QStringList &arguments);
};

} // namespace rz::server
