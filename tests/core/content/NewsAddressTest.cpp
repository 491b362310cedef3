// Where the source list of a server root is asked for, and the request that asks for it.
#include "core/content/NewsAddress.h"

#include "Printers.h"

#include <gtest/gtest.h>

using namespace rz;

namespace {

TEST(NewsAddress, SplitsTheRootAndBuildsTheRequest)
{
    struct Case
    {
        QString root;
        QString host;
        QString path;
        QString hostName;
        quint16 port;
        QByteArray requestLine;
        bool tls = false;
    };
    const QList<Case> cases = {
        { "host/", "host", "", "host", 80, "GET /getnews.php HTTP/1.1" },
        { "host/dir/", "host", "/dir", "host", 80, "GET /dir/getnews.php HTTP/1.1" },
        { "host:8080/dir/", "host:8080", "/dir", "host", 8080, "GET /dir/getnews.php HTTP/1.1" },
        { "host", "host", "", "host", 80, "GET /getnews.php HTTP/1.1" },
        { "127.0.0.1:8701/a/b/", "127.0.0.1:8701", "/a/b", "127.0.0.1", 8701,
            "GET /a/b/getnews.php HTTP/1.1" },
        // An https:// root: the same request, over TLS, on port 443 unless it names another.
        { "https://host/dir/", "host", "/dir", "host", 443, "GET /dir/getnews.php HTTP/1.1", true },
        { "https://host:8443/", "host:8443", "", "host", 8443, "GET /getnews.php HTTP/1.1", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        const NewsAddress address = splitNewsRoot(c.root);
        EXPECT_EQ(address.newsHost, c.host);
        EXPECT_EQ(address.newsPath, c.path);
        const auto endpoint = newsEndpoint(address);
        ASSERT_TRUE(endpoint);
        EXPECT_EQ(endpoint->hostName, c.hostName);
        EXPECT_EQ(endpoint->port, c.port);
        EXPECT_EQ(endpoint->tls, c.tls);
        // The request line by line; the Host field names the host as the root does, port included.
        EXPECT_EQ(newsRequest(address),
            c.requestLine
                + "\r\nAccept: text/html, */*\r\n"
                  "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; ZW)\r\n"
                  "Host: "
                + c.host.toUtf8() + "\r\nConnection: Close\r\n\r\n");
    }
    for (const QString root : { "host:99999/", "/dir/", "host:x/", "https:///dir/" }) {
        SCOPED_TRACE(root.toStdString());
        EXPECT_FALSE(newsEndpoint(splitNewsRoot(root)));
    }
}

} // namespace
