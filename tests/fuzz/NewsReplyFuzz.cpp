// Feeds arbitrary bytes to the reader of the news-source list reply, whole and cut into pieces of
// sizes the input picks: never a crash, the same sources and end state however the reply is cut,
// only sources with a number above 0 and a name, and never more read than the reader's limit.
#include "FuzzCheck.h"
#include "core/content/NewsReplyParser.h"

#include <cstdint>

namespace {

using rz::NewsReplyParser;
using rz::TNewsInfo;

void check(bool condition, const char *what)
{
    rz::fuzz::check(condition, "news reply", what);
}

struct Reading
{
    QList<TNewsInfo> sources;
    NewsReplyParser::State state;
    int status;
};

Reading read(QByteArrayView reply, std::uint8_t step)
{
    NewsReplyParser parser;
    Reading reading;
    qsizetype at = 0;
    int piece = 0;
    while (at < reply.size()) {
        // Pieces from 1 to 32 bytes, varied by the step, or the whole reply when the step is 0.
        const qsizetype size = step == 0 ? reply.size() : 1 + (step * (piece + 7)) % 32;
        reading.sources += parser.feed(reply.sliced(at, qMin(size, reply.size() - at)));
        at += size;
        ++piece;
    }
    parser.finish();
    check(parser.ended(), "the reply has not ended after the connection closed");
    reading.state = parser.state();
    reading.status = parser.status();
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView reply(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const Reading whole = read(reply, 0);
    for (const TNewsInfo &source : whole.sources)
        check(source.index > 0 && !source.name.isEmpty(), "a source without a number or a name");
    check(whole.sources.size() <= NewsReplyParser::MaxReplyBytes / 13,
        "more sources than the reply could hold");
    const Reading cut = read(reply, data[0]);
    check(cut.sources == whole.sources, "the sources depend on how the reply was cut");
    check(cut.state == whole.state && cut.status == whole.status,
        "the end state depends on how the reply was cut");
    return 0;
}
