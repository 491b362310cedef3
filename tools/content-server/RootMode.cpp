/*
 * Turns the text forms of modes and roots into checked values and back. RootSpec::parse splits off
 * port and path and hands the rest to RootMode::parse, which control commands use as well. Both
 * return nothing on the first mistake and, if given an error pointer, name the offending text
 * there. toString writes a mode so that parsing it again yields an equal one.
 */
#include "RootMode.h"

#include <QRegularExpression>
#include <QStringList>

namespace rz::server {

namespace {

// Gives nothing for text that is not a whole number or lies outside min to max, both ends
// included.
std::optional<int> number(const QString &text, int min, int max)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<RootMode> RootMode::parse(const QString &text, QString *error)
{
    RootMode mode;
    // Empty parts are skipped, so empty text is the normal mode.
    const QStringList words = text.split(u',', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const qsizetype eq = word.indexOf(u'=');
        // Without "=" the index is -1, and left(-1) returns the whole word.
        const QString name = word.left(eq).trimmed().toLower();
        const QString value = eq < 0 ? QString() : word.mid(eq + 1).trimmed();
        const bool hasValue = eq >= 0;
        auto fail = [&](const QString &why) {
            if (error)
                *error = QStringLiteral("mode \"%1\": %2").arg(word, why);
            return std::nullopt;
        };
        if ((name == u"ok" || name == u"down" || name == u"nomarker" || name == u"hang" || name == u"stall"
                || name == u"endless")
            && hasValue)
            return fail(QStringLiteral("takes no value"));
        if (name == u"ok") {
            // Adds nothing and resets nothing: "down,ok" is still down.
            continue;
        } else if (name == u"down") {
            mode.down = true;
        } else if (name == u"nomarker") {
            mode.noMarker = true;
        } else if (name == u"hang") {
            mode.hang = true;
        } else if (name == u"stall") {
            mode.stall = true;
        } else if (name == u"endless") {
            mode.endless = true;
        } else if (name == u"error") {
            // A bare word takes the default and a given value must pass the range check, so
            // "error=" fails instead of meaning 500. When a word is repeated, the last one counts.
            const auto status = hasValue ? number(value, 400, 599) : 500;
            if (!status)
                return fail(QStringLiteral("the status must be 400 to 599"));
            mode.errorStatus = *status;
        } else if (name == u"slow") {
            const auto ms = hasValue ? number(value, 0, 600000) : 2000;
            if (!ms)
                return fail(QStringLiteral("the delay must be 0 to 600000 ms"));
            mode.delayMs = *ms;
        } else if (name == u"chunks") {
            const QStringList parts = value.split(u'/');
            // Splitting empty text still yields one part, so at(0) exists even for a bare
            // "chunks". "chunks" means 16 bytes every 50 ms, "chunks=100" keeps the 50 ms, and
            // "chunks=100/0" sends without a pause.
            const auto bytes = hasValue ? number(parts.at(0), 1, 1 << 20) : 16;
            const auto pause = parts.size() > 1 ? number(parts.at(1), 0, 60000) : 50;
            if (!bytes || !pause || parts.size() > 2)
                return fail(QStringLiteral("expected chunks=BYTES/MS with BYTES >= 1"));
            mode.chunkBytes = *bytes;
            mode.chunkPauseMs = *pause;
        } else if (name == u"chunked") {
            const auto size = hasValue ? number(value, 1, 1 << 20) : 64;
            if (!size)
                return fail(QStringLiteral("expected chunked=BYTES with BYTES >= 1"));
            mode.chunkedSize = *size;
        } else {
            return fail(QStringLiteral("unknown mode"));
        }
    }
    return mode;
}

QString RootMode::toString() const
{
    // The order is fixed and zero values are left out: "slow=5,down" becomes "down,slow=5", and
    // "slow=0" becomes "ok".
    QStringList words;
    if (down)
        words << QStringLiteral("down");
    if (errorStatus)
        words << QStringLiteral("error=%1").arg(errorStatus);
    if (noMarker)
        words << QStringLiteral("nomarker");
    if (delayMs)
        words << QStringLiteral("slow=%1").arg(delayMs);
    if (hang)
        words << QStringLiteral("hang");
    if (stall)
        words << QStringLiteral("stall");
    if (endless)
        words << QStringLiteral("endless");
    if (chunkBytes)
        words << QStringLiteral("chunks=%1/%2").arg(chunkBytes).arg(chunkPauseMs);
    if (chunkedSize)
        words << QStringLiteral("chunked=%1").arg(chunkedSize);
    return words.isEmpty() ? QStringLiteral("ok") : words.join(u',');
}

QString RootInfo::address() const
{
    return QStringLiteral("127.0.0.1:%1%2").arg(port).arg(prefix);
}

std::optional<RootSpec> RootSpec::parse(const QString &text, QString *error)
{
    // Captures port, optional path and optional mode text: "8701/a:slow=100" gives "8701", "/a"
    // and "slow=100". The path admits no colon, so the first colon starts the modes.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})(/[A-Za-z0-9._~/-]*)?(?::(.*))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("root \"%1\": %2").arg(text, why);
        return std::nullopt;
    };
    if (!match.hasMatch())
        return fail(QStringLiteral("expected PORT[/PATH/][:MODE,...]"));
    RootSpec rootSpec;
    // Five digits can still exceed a port, as 70000 does, so the range is checked before narrowing
    // to quint16.
    const auto port = number(match.captured(1), 0, 65535);
    if (!port)
        return fail(QStringLiteral("the port must be 0 to 65535"));
    rootSpec.port = quint16(*port);
    QString prefix = match.captured(2);
    if (prefix.isEmpty())
        prefix = QStringLiteral("/");
    // Feed paths and addresses are built by appending to the prefix, so it must end in a slash:
    // "/a" becomes "/a/".
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    // Splitting drops empty segments, so a double slash needs its own test. Only whole "." and
    // ".." segments are refused; a name such as "a.b" passes.
    const QStringList segments = prefix.split(u'/', Qt::SkipEmptyParts);
    if (prefix.contains(QLatin1String("//")) || segments.contains(QLatin1String("."))
        || segments.contains(QLatin1String("..")))
        return fail(QStringLiteral("the path must be plain directory names"));
    rootSpec.prefix = prefix;
    QString modeError;
    const auto mode = RootMode::parse(match.captured(3), &modeError);
    // The mode's message is nested in the root's, giving: root "80:x": mode "x": unknown mode.
    if (!mode)
        return fail(modeError);
    rootSpec.mode = *mode;
    return rootSpec;
}

} // namespace rz::server
