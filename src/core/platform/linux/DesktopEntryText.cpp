#include "core/platform/linux/DesktopEntryText.h"

namespace rz::desktopentry {

namespace {

// One argument of an Exec line; other arguments than the program are quoted only when they hold
// reserved characters.
QString execArgument(const QString &arg, bool alwaysQuote)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = alwaysQuote || arg.isEmpty();
    for (QChar c : arg)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString out;
    for (QChar c : arg) {
        // Inside quotes ", `, $ and \ take a backslash; % is the field-code escape.
        if (needsQuotes && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\';
        if (c == u'%')
            out += u'%';
        out += c;
    }
    return needsQuotes ? u'"' + out + u'"' : out;
}

} // namespace

QString execLine(const QString &program, const QStringList &arguments)
{
    QString line = execArgument(program, true);
    for (const QString &arg : arguments)
        line += u' ' + execArgument(arg, false);
    return line;
}

QString value(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

} // namespace rz::desktopentry
