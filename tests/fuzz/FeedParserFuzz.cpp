// Feeds arbitrary bytes to the feed reader as a feed and checks what a page may show of it: never a
// crash, no more items than the limits allow, titles and summaries short plain text, links only
// http or https.
#include "FuzzCheck.h"
#include "server/feeds/FeedParser.h"

#include <QUrl>
#include <cstdint>

namespace {

using rz::server::FeedLimits;

void check(bool condition, const char *what)
{
    rz::fuzz::check(condition, "feed parser", what);
}

bool plain(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return text == text.trimmed();
}

bool webLink(const QString &link)
{
    if (link.isEmpty())
        return true;
    const QUrl url(link);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

void checkFeed(const QByteArray &input, const FeedLimits &limits)
{
    const auto result
        = rz::server::parseFeed(input, QUrl(QStringLiteral("https://kanal.test/rss/feed.xml")), limits);
    if (!result.ok) {
        check(result.items.isEmpty() && !result.error.isEmpty(), "a failed feed without its reason");
        return;
    }
    check(result.items.size() <= limits.maxItems, "more items than the limit");
    // A '<' in a title can only be text the feed escaped (an entity or a CDATA section); a tag
    // of the feed never comes through as one.
    const bool escapes = input.contains('&') || input.contains("CDATA");
    for (const auto &item : result.items) {
        check(item.title.size() <= limits.maxTitleLength, "title longer than the limit");
        check(item.summary.size() <= limits.maxSummaryLength, "summary longer than the limit");
        check(plain(item.title) && plain(item.summary), "control characters or loose space in the text");
        check(escapes || !item.title.contains(u'<'), "markup in a title");
        check(webLink(item.link), "a link that is not http or https");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    checkFeed(input, FeedLimits {});
    checkFeed(input, FeedLimits { 2, 12, 20 });
    return 0;
}
