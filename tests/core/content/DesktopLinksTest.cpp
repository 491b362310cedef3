#include "core/content/DesktopLinks.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(DesktopLinks, OnlyWebAndMailAddressesGoToTheDesktop)
{
    const struct
    {
        const char *address;
        bool allowed;
    } cases[] = {
        { "http://example.com/", true },
        { "https://example.com/a?b=c", true },
        { "HTTPS://EXAMPLE.COM/", true },
        { "mailto:a@example.com", true },
        { "MailTo:a@example.com?subject=x", true },
        { "http:///nohost", false },
        { "mailto:", false },
        { "ssh://evil.example/", false },
        { "smb://evil.example/share", false },
        { "apt:sl", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "data:text/html,x", false },
        { "ftp://example.com/", false },
        { "", false },
        { "nohost", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(mayGoToDesktop(QUrl(QString::fromLatin1(c.address))), c.allowed) << c.address;
}

} // namespace
} // namespace rz
