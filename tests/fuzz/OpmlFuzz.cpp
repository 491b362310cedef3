// Feeds arbitrary bytes to the OPML reader as a list of news sources: reading never crashes, the
// numbers of the sources are unique and in range, writing the list and reading it back keeps its
// sources with their numbers, and adding and removing a source keep the numbers unique and move
// no other source's number.
#include "FuzzCheck.h"
#include "base/Opml.h"

#include <QSet>
#include <algorithm>
#include <cstdint>

namespace {

using rz::OpmlDocument;
using rz::OpmlSource;

void check(bool condition, const char *what)
{
    rz::fuzz::check(condition, "opml", what);
}

bool same(const QList<OpmlSource> &a, const QList<OpmlSource> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].number != b[i].number || a[i].name != b[i].name || a[i].feedUrl != b[i].feedUrl)
            return false;
    }
    return true;
}

void checkNumbers(const QList<OpmlSource> &sources)
{
    QSet<int> numbers;
    for (const OpmlSource &source : sources) {
        check(source.number >= 1 && source.number <= OpmlDocument::MaxNumber, "a number out of range");
        check(!numbers.contains(source.number), "two sources with one number");
        numbers.insert(source.number);
    }
}

OpmlDocument readBack(const OpmlDocument &document)
{
    QString error;
    auto again = OpmlDocument::parse(document.toBytes(), &error);
    check(again.has_value(), "a written list does not read back");
    check(same(again->sources(), document.sources()), "a written list reads back with other sources");
    return std::move(*again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    auto document = OpmlDocument::parse(input);
    if (!document)
        return 0;
    const QList<OpmlSource> sources = document->sources();
    checkNumbers(sources);
    OpmlDocument written = readBack(*document);

    // A new source takes a number no other has; the others keep theirs.
    const auto added = written.addSource(QStringLiteral("https://nowy.test/rss"), QStringLiteral("Nowy"));
    QList<OpmlSource> after = written.sources();
    checkNumbers(after);
    if (added) {
        check(after.size() == sources.size() + 1, "adding did not add one source");
        // The new outline goes at the end of the body; a source outside the body may follow it.
        QList<OpmlSource> others = after;
        const auto isNew = [&](const OpmlSource &source) { return source.number == *added; };
        check(std::count_if(others.cbegin(), others.cend(), isNew) == 1,
            "the added source is not under its number");
        const auto newOne = std::find_if(others.cbegin(), others.cend(), isNew);
        check(newOne->feedUrl == u"https://nowy.test/rss" && newOne->name == u"Nowy",
            "the added source changed");
        others.removeIf(isNew);
        check(same(others, sources), "adding changed the others");
    }
    readBack(written);

    // Removing the first source leaves the others with their numbers.
    if (!sources.isEmpty()) {
        const int number = sources.first().number;
        check(written.removeSource(number), "a listed number cannot be removed");
        const QList<OpmlSource> rest = written.sources();
        checkNumbers(rest);
        for (const OpmlSource &source : rest)
            check(source.number != number, "a removed number is still listed");
        QSet<int> before;
        for (const OpmlSource &source : after)
            before.insert(source.number);
        for (const OpmlSource &source : rest)
            check(before.contains(source.number), "removing moved a number");
        readBack(written);
    }
    return 0;
}
