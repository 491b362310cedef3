#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace rz::server {

// One answer of the server: status, content type, extra header fields and body. Every answer closes
// the connection after it.
struct HttpResponse
{
    int status = 200;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static HttpResponse text(int status, const QByteArray &contentType, const QByteArray &body);
    // A short HTML page in UTF-8 whose text is the status line, for 4xx and 5xx answers.
    static HttpResponse error(int status);

    // Status line, header fields with Content-Length and "Connection: close", and the body unless
    // the request was a HEAD. With a chunk size, "Transfer-Encoding: chunked" instead of
    // Content-Length and the body in chunks of that size.
    QByteArray serialize(bool withBody = true, int chunkSize = 0) const;
    // Length of the status line and header block in serialize().
    qsizetype headLength(int chunkSize = 0) const;
};

QByteArray reasonPhrase(int status);

} // namespace rz::server
