#include "platform/linux/DesktopAutostart.h"

#include "platform/SaveFile.h"

#include <QFile>

namespace rz {

namespace {

// One argument of an Exec line. The program is always quoted (the command text of the autostart
// entry has the program in double quotes); other arguments only when they hold reserved characters.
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

// A desktop entry string value: backslashes doubled, line breaks written as escapes.
QString entryValue(const QString &text)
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

} // namespace

DesktopAutostart::DesktopAutostart(QString path)
    : m_path(std::move(path))
{
}

QString DesktopAutostart::execLine(const QString &program, const QStringList &arguments)
{
    QString line = execArgument(program, true);
    for (const QString &arg : arguments)
        line += u' ' + execArgument(arg, false);
    return line;
}

bool DesktopAutostart::setCommand(const QString &program, const QStringList &arguments)
{
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Rozbudzik!\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(entryValue(execLine(program, arguments)));
    return saveFileAtomically(m_path, entry.toUtf8());
}

bool DesktopAutostart::remove()
{
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

} // namespace rz
