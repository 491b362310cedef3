#pragma once

#include "RequestHeads.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace rz::test {

// A web server for feeds inside the test, on 127.0.0.1 and a free port: it answers each path with
// the bytes and headers the test gives, counts the requests and keeps their heads, answers 304 to a
// request whose If-None-Match or If-Modified-Since names the route's version, and can stall, send
// a byte now and then, send a huge body, wait before it answers, or redirect (a route with status
// 302 and a Location header). Runs on the event loop of the thread that creates it.
class FeedServer final
{
public:
    enum class Mode
    {
        Whole, // the body, then the connection is closed
        Stall, // the body, announced as longer, then nothing more
        Trickle, // the body, announced as longer, then a byte every 20 ms
        Huge, // the body, then hugeBytes bytes more, as fast as the client reads
    };
    struct Route
    {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray etag; // sent as ETag; a request naming it gets 304
        QByteArray lastModified; // sent as Last-Modified; a request naming it gets 304
        Mode mode = Mode::Whole;
        qint64 hugeBytes = 0;
        bool announceLength = true; // Huge: whether Content-Length tells the full size
        int delayMs = 0; // before the answer
    };

    FeedServer()
    {
        m_heads.serve(m_server, [this](QTcpSocket &socket, const QByteArray &head) { read(socket, head); });
        m_server.listen(QHostAddress::LocalHost);
    }

    bool isListening() const { return m_server.isListening(); }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + path;
    }
    void setRoute(const QByteArray &path, const Route &route) { m_routes.insert(path, route); }
    // The heads of the requests for path, in order.
    QList<QByteArray> requests(const QByteArray &path) const { return m_requests.value(path); }
    int requestCount(const QByteArray &path) const { return int(m_requests.value(path).size()); }
    // The header fields of a request head by name in lower case (names are case-insensitive, and
    // clients differ in how they write them).
    static QHash<QByteArray, QByteArray> headersOf(const QByteArray &head)
    {
        QHash<QByteArray, QByteArray> headers;
        for (const QByteArray &line : head.split('\n').mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        return headers;
    }

private:
    void read(QTcpSocket &socket, const QByteArray &request)
    {
        const QList<QByteArray> lines = request.split('\n');
        const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
        const QByteArray path = words.value(1);
        m_requests[path].append(request);
        const QHash<QByteArray, QByteArray> headers = headersOf(request);
        const auto found = m_routes.constFind(path);
        const Route route = found != m_routes.cend() ? *found : Route { 404, "nie ma", {}, {}, {} };
        QTimer::singleShot(
            route.delayMs, &socket, [this, &socket, route, headers] { answer(socket, route, headers); });
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 404:
            return "Not Found";
        default:
            return "Status";
        }
    }

    void answer(QTcpSocket &socket, const Route &route, const QHash<QByteArray, QByteArray> &request)
    {
        const bool notModified = (!route.etag.isEmpty() && request.value("if-none-match") == route.etag)
            || (!route.lastModified.isEmpty() && request.value("if-modified-since") == route.lastModified);
        const int status = notModified ? 304 : route.status;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
        for (const auto &[name, value] : route.headers)
            head += name + ": " + value + "\r\n";
        if (!route.etag.isEmpty())
            head += "ETag: " + route.etag + "\r\n";
        if (!route.lastModified.isEmpty())
            head += "Last-Modified: " + route.lastModified + "\r\n";
        head += "Connection: close\r\n";
        if (notModified) {
            socket.write(head + "\r\n");
            socket.disconnectFromHost();
            return;
        }
        qint64 length = route.body.size();
        if (route.mode == Mode::Stall)
            length += 1000;
        else if (route.mode == Mode::Trickle)
            length += 100000;
        else if (route.mode == Mode::Huge)
            length += route.hugeBytes;
        if (route.mode != Mode::Huge || route.announceLength)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        socket.write(head + "\r\n" + route.body);
        switch (route.mode) {
        case Mode::Whole:
            socket.disconnectFromHost();
            break;
        case Mode::Stall:
            break;
        case Mode::Trickle: {
            auto *timer = new QTimer(&socket);
            QObject::connect(timer, &QTimer::timeout, &socket, [&socket] { socket.write(" "); });
            timer->start(20);
            break;
        }
        case Mode::Huge: {
            auto left = std::make_shared<qint64>(route.hugeBytes);
            const auto more = [&socket, left] {
                if (*left <= 0) {
                    socket.disconnectFromHost();
                    return;
                }
                if (socket.bytesToWrite() > 256 * 1024)
                    return;
                const qint64 chunk = std::min<qint64>(*left, 64 * 1024);
                *left -= chunk;
                socket.write(QByteArray(chunk, 'x'));
            };
            QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, more);
            more();
            break;
        }
        }
    }

    QHash<QByteArray, Route> m_routes;
    QHash<QByteArray, QList<QByteArray>> m_requests;
    RequestHeads m_heads;
    // Last, so that it goes first: its connections, closed as it goes, still find the members above.
    QTcpServer m_server;
};

} // namespace rz::test
