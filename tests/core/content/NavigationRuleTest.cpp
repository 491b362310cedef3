#include "core/content/NavigationRule.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(NavigationRule, TheUserCannotGoBackOrReloadLinksLeaveWhenAskedAndForeignSchemesAreDropped)
{
    using K = NavigationKind;
    using V = NavigationVerdict;
    const struct
    {
        K kind;
        const char *url;
        bool linksGoOutside;
        V verdict;
    } cases[] = {
        { K::Typed, "http://127.0.0.1:8701/?p=humour", false, V::Load },
        { K::Typed, "https://example.com/", true, V::Load },
        { K::Redirect, "http://example.com/b", true, V::Load },
        { K::LinkClicked, "file:///tmp/b.html", false, V::Load },
        { K::Typed, "about:blank", false, V::Load },
        { K::Typed, "qrc:/connection.html", false, V::Load },
        { K::Typed, "data:text/html,x", false, V::Load },
        { K::BackForward, "http://example.com/", false, V::Refuse },
        { K::Reload, "http://example.com/", true, V::Refuse },
        { K::LinkClicked, "http://example.com/", true, V::HandOut },
        // A link of another program's scheme goes to the handler too, which decides on it.
        { K::LinkClicked, "ssh://evil.example/", true, V::HandOut },
        { K::LinkClicked, "ssh://evil.example/", false, V::Drop },
        { K::LinkClicked, "mailto:a@example.com", false, V::Drop },
        { K::Typed, "apt:sl", false, V::Drop },
        { K::Redirect, "smb://evil.example/share", true, V::Drop },
    };
    for (const auto &c : cases)
        EXPECT_EQ(navigationVerdict(c.kind, QUrl(QString::fromLatin1(c.url)), c.linksGoOutside), c.verdict)
            << c.url << " kind " << int(c.kind) << " outside " << c.linksGoOutside;
}

} // namespace
} // namespace rz
