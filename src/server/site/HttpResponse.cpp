/*
 * Turns a status, header fields and a body into the bytes of an HTTP/1.1 answer. text() and
 * error() fill the struct, and serialize() writes it out with the phrase from reasonPhrase().
 * headLength() measures what serialize() writes, so the two agree on where the body starts.
 */
#include "server/site/HttpResponse.h"

namespace rz::server {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        // The 500s are tested first, as they are above 400 too: 501 gives "Server Error", 418
        // "Client Error" and 301 "Status".
        return status >= 500 ? "Server Error" : status >= 400 ? "Client Error" : "Status";
    }
}

HttpResponse HttpResponse::text(int status, const QByteArray &contentType, const QByteArray &body)
{
    HttpResponse response;
    response.status = status;
    response.contentType = contentType;
    response.body = body;
    return response;
}

HttpResponse HttpResponse::error(int status)
{
    const QByteArray line = QByteArray::number(status) + ' ' + reasonPhrase(status);
    return text(status, "text/html; charset=utf-8",
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + line + "</title></head>\n<body><h1>"
            + line + "</h1></body></html>\n");
}

QByteArray HttpResponse::serialize(bool withBody, int chunkSize) const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Server: rozbudzik-content-server\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    for (const auto &[name, value] : headers)
        out += name + ": " + value + "\r\n";
    // Chosen without regard to withBody, so the answer to a HEAD still tells the length of the
    // body it leaves out.
    if (chunkSize > 0)
        out += "Transfer-Encoding: chunked\r\n";
    else
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (!withBody)
        return out;
    if (chunkSize <= 0)
        return out + body;
    // Sizes are in hexadecimal: 2500 bytes in chunks of 1000 go out as 3e8, 3e8 and 1f4. An empty
    // body skips the loop and sends just the closing zero chunk.
    for (qsizetype at = 0; at < body.size(); at += chunkSize) {
        const QByteArray chunk = body.mid(at, chunkSize);
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

qsizetype HttpResponse::headLength(int chunkSize) const
{
    // Needs the chunkSize of the real answer, since the two framing fields differ in length.
    return serialize(false, chunkSize).size();
}

} // namespace rz::server
