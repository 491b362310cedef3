#pragma once

#include "core/content/NewsReplyParser.h"

#include <QByteArray>
#include <QList>
#include <QStringEncoder>
#include <QStringList>

namespace rz::test {

// Source lists as the servers send them: ISO-8859-2 names in "<news>NUMBER|NAME</news>" items.

inline QByteArray latin2(const QString &text)
{
    return QStringEncoder("ISO-8859-2").encode(text);
}

inline QByteArray replyWithLength(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// The body in chunks of the given size, the first with an extension, ending with a trailer field.
inline QByteArray replyWithChunks(const QByteArray &body, int chunkSize)
{
    QByteArray reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (qsizetype at = 0; at < body.size(); at += chunkSize) {
        const QByteArray chunk = body.mid(at, chunkSize);
        reply += QByteArray::number(chunk.size(), 16).toUpper() + (at == 0 ? ";name=value" : "") + "\r\n"
            + chunk + "\r\n";
    }
    return reply + "0\r\nX-Trailer: yes\r\n\r\n";
}

// The root tag and one item per source.
inline QByteArray newsBody(const QList<TNewsInfo> &sources)
{
    QByteArray body = "<ZWNEWS>\r\n";
    for (const TNewsInfo &source : sources)
        body += "<news>" + QByteArray::number(source.index) + '|' + latin2(source.name) + "</news>\r\n";
    return body + "</ZWNEWS>\r\n";
}

// A list like the servers' with every letter that differs between ISO-8859-2 and Windows-1250.
inline QList<TNewsInfo> sampleSources(int count = 30)
{
    QList<TNewsInfo> sources;
    const QStringList names = { QStringLiteral("rano24.pl - Wiadomości"), QStringLiteral("Świat w pigułce"),
        QStringLiteral("Źródła historyczne"), QStringLiteral("POLACY ZA GRANICĄ - ŚWIAT"),
        QStringLiteral("Łódź | źrebięta ą"), QStringLiteral("Ąą Źź Śś") };
    for (int i = 0; i < count; ++i)
        sources.append({ i + 1, names.at(i % names.size()) + QString::number(i) });
    return sources;
}

} // namespace rz::test
