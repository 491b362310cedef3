// Feeds arbitrary request targets (path and query from the network) to the site's respond(), with
// a news provider that has sources and items: never a crash, a status from 200 to 599, and no HTML
// answer carries a "<script" that came from the request.
#include "FuzzCheck.h"
#include "server/site/Humour.h"
#include "server/site/SiteContent.h"

#include <QDate>
#include <cstdint>

namespace {

using namespace rz::server;

void check(bool condition, const char *what)
{
    rz::fuzz::check(condition, "site", what);
}

class FakeNewsProvider final : public NewsProvider
{
public:
    QList<NewsSourceEntry> sources() const override
    {
        return { { 1, QStringLiteral("Kanał & <i>test</i>"), QStringLiteral("https://kanal.test/rss") },
            { 7, QStringLiteral("Drugi"), QStringLiteral("http://drugi.test/feed?a=1&b=2") } };
    }
    NewsSnapshot news(int number, std::chrono::milliseconds) override
    {
        NewsSnapshot snapshot;
        if (number != 1 && number != 7)
            return snapshot;
        snapshot.state = number == 1 ? NewsSnapshot::State::Fresh : NewsSnapshot::State::Stale;
        snapshot.sourceName = QStringLiteral("Kanał");
        snapshot.fetched = QDateTime(QDate(2027, 1, 5), QTime(7, 30));
        snapshot.problem = QStringLiteral("Serwer nie odpowiada.");
        snapshot.items
            = { { QStringLiteral("Pierwsza < druga"), QStringLiteral("https://kanal.test/1?a=1&b=2"),
                QDateTime(QDate(2027, 1, 5), QTime(6, 5)), QStringLiteral("Krótko & jasno.") } };
        return snapshot;
    }
};

bool htmlAnswer(const HttpResponse &response)
{
    return response.contentType.startsWith("text/html");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const SiteContent site(std::make_shared<FakeNewsProvider>(),
        std::make_shared<const Humour>(QStringList()), nullptr,
        SiteOptions { QStringLiteral("/"), QStringLiteral("stopka"), true, std::chrono::milliseconds(0) });
    static const SiteContent below(std::make_shared<FakeNewsProvider>(),
        std::make_shared<const Humour>(QStringList()), nullptr,
        SiteOptions { QStringLiteral("/qx/"), QString(), false, std::chrono::milliseconds(0) });

    // The first byte picks the method and the fault mode, the rest is the target as sent.
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const char mode = input.isEmpty() ? 0 : input.front();
    const QByteArray target = input.mid(1);
    const QByteArray method = (mode & 1) ? QByteArray("HEAD")
        : (mode & 2)                     ? QByteArray("POST")
                                         : QByteArray("GET");
    const SiteRequest request { method, target, "127.0.0.1:41234", QDate(2027, 1, 5), (mode & 4) != 0 };
    for (const SiteContent *content : { &site, &below }) {
        const HttpResponse response = content->respond(request);
        check(response.status >= 200 && response.status <= 599, "a status out of 200..599");
        check(!response.serialize(false).isEmpty(), "an answer without a head");
        // The pages carry no script of their own, so any "<script" in one came from the request
        // (as sent or percent-encoded).
        check(
            !htmlAnswer(response) || !response.body.toLower().contains("<script"), "a \"<script\" in a page");
        for (const auto &header : response.headers)
            check(!header.second.contains('\n') && !header.second.contains('\r'), "a line break in a header");
    }
    return 0;
}
