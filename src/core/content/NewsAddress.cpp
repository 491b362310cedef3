/*
 * Splits a server root into host and path, then derives from them the socket's endpoint and the
 * request text.
 */
#include "core/content/NewsAddress.h"

#include <QUrl>

namespace rz {

NewsAddress splitNewsRoot(const QString &serverRoot)
{
    NewsAddress address;
    const QLatin1String https("https://");
    address.tls = serverRoot.startsWith(https);
    const QString root = address.tls ? serverRoot.mid(https.size()) : serverRoot;
    const qsizetype slash = root.indexOf(u'/');
    address.newsHost = slash < 0 ? root : root.left(slash);
    address.newsPath = slash < 0 ? QString() : root.mid(slash);
    if (address.newsPath.endsWith(u'/'))
        address.newsPath.chop(1);
    return address;
}

std::optional<NewsEndpoint> newsEndpoint(const NewsAddress &address)
{
    // The http scheme serves only to let QUrl separate host and port; whether TLS is used comes
    // from address.tls alone.
    const QUrl url(QStringLiteral("http://") + address.newsHost + u'/', QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return NewsEndpoint { url.host(), quint16(url.port(address.tls ? 443 : 80)), address.tls };
}

QByteArray newsRequest(const NewsAddress &address)
{
    // The path has no final slash, so "/a" gives "/a/getnews.php" and an empty path
    // "/getnews.php".
    return "GET " + address.newsPath.toUtf8() + "/getnews.php HTTP/1.1\r\n" + "Accept: text/html, */*\r\n"
        + "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; ZW)\r\n"
        + "Host: " + address.newsHost.toUtf8() + "\r\n" + "Connection: Close\r\n" + "\r\n";
}

} // namespace rz
