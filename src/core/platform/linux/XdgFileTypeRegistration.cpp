#include "core/platform/linux/XdgFileTypeRegistration.h"

#include "base/Logging.h"
#include "base/NativePath.h"
#include "base/SaveFile.h"
#include "core/platform/linux/DesktopEntryText.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace rz {

namespace {

const QString DefaultsSection = QStringLiteral("[Default Applications]");

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // A final line break leaves an empty last item: "a\nb\n" splits into "a", "b" and "". Without
    // this, setDefaultApplication(), which adds a line break at the end, would lengthen the file
    // by a blank line at each save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isSectionHeader(const QString &line)
{
    return line.trimmed().startsWith(u'[');
}

// The value of key in section of a key file, or null when there is none.
QString keyFileValue(const QString &path, const QString &section, const QString &key)
{
    bool inSection = false;
    for (const QString &line : readLines(path)) {
        if (isSectionHeader(line)) {
            // Any other header switches this off again, so a key of the same name in a different
            // section, such as Name in a desktop action, is not taken.
            inSection = line.trimmed() == section;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // The value starts after the first "=", so later ones stay part of it. The first matching
        // line wins.
        if (inSection && eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// The first desktop entry of the type's default applications in one mimeapps.list.
QString defaultApplication(const QString &mimeAppsPath, const QString &mimeType)
{
    // "a.desktop;b.desktop;" gives "a.desktop" as the first; a missing key gives an empty list.
    const QStringList ids
        = keyFileValue(mimeAppsPath, DefaultsSection, mimeType).split(u';', Qt::SkipEmptyParts);
    return ids.isEmpty() ? QString() : ids.first().trimmed();
}

// Sets the type's default application in a mimeapps.list, keeping every other line as it was.
// Writes one piece of the registration. Nobody waits for the registration (it runs beside the
// window's start), so a piece that cannot be written is logged.
bool savePiece(const QString &path, const QString &text)
{
    QString error;
    if (saveFileAtomically(path, text.toUtf8(), &error))
        return true;
    qCWarning(lcApp) << "the skin file type could not be registered in" << path << ":" << error;
    return false;
}

bool setDefaultApplication(const QString &mimeAppsPath, const QString &mimeType, const QString &id)
{
    QStringList lines = readLines(mimeAppsPath);
    const QString entry = mimeType + u'=' + id + u';';
    qsizetype section = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == DefaultsSection) {
            section = i;
            break;
        }
    }
    if (section < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << DefaultsSection << entry;
    } else {
        qsizetype insertAt = section + 1;
        bool replaced = false;
        for (qsizetype i = section + 1; i < lines.size() && !isSectionHeader(lines[i]); ++i) {
            const qsizetype eq = lines[i].indexOf(u'=');
            if (eq > 0 && lines[i].left(eq).trimmed() == mimeType) {
                lines[i] = entry;
                replaced = true;
                break;
            }
            if (!lines[i].trimmed().isEmpty())
                insertAt = i + 1;
        }
        if (!replaced)
            lines.insert(insertAt, entry);
    }
    return savePiece(mimeAppsPath, lines.join(u'\n') + u'\n');
}

// A menu caption without its accelerator marks: "&Instaluj" shows as "Instaluj", "&&" as "&".
QString withoutAccelerator(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark and takes the next character as it is, so the second "&" of a pair is not
        // read as a mark: "A&&&B" gives "A&B". A single "&" at the very end is dropped.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        out += caption[i];
    }
    return out;
}

} // namespace

QString XdgFileTypeRegistration::mimePackageText(const FileTypeInfo &type)
{
    // The escaping covers double quotes as well, which the path needs inside an attribute.
    const QString iconLine = type.iconPath.isEmpty()
        ? QString()
        : QStringLiteral("    <icon name=\"%1\"/>\n").arg(type.iconPath.toHtmlEscaped());
    // All four values go into one arg() call, which fills the places in a single pass: a "%1"
    // inside a description stays text instead of being filled in by a later call.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "%3"
                          "    <glob pattern=\"*.%4\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QString::fromLatin1(XdgFileTypeRegistration::MimeType), type.description.toHtmlEscaped(),
            iconLine, type.extension.toHtmlEscaped());
}

QString XdgFileTypeRegistration::desktopEntryText(const FileTypeInfo &type, const QString &undo)
{
    // %f: the launcher passes the opened file as one argument, quoted as it needs.
    const QString exec
        = desktopentry::execLine(type.programPath, { type.commandSwitch }) + QStringLiteral(" %f");
    // Exec is escaped twice: execLine() quotes for the command line, then value() doubles the
    // backslashes as in any string value. The field code is joined on after execLine(), which
    // would have doubled its "%".
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=%1\n"
                                  "Comment=%2\n"
                                  "Exec=%3\n"
                                  "MimeType=%4;\n"
                                  "NoDisplay=true\n"
                                  "Terminal=false\n"
                                  "Actions=install;\n")
                       .arg(desktopentry::value(type.typeName), desktopentry::value(type.description),
                           desktopentry::value(exec), QString::fromLatin1(XdgFileTypeRegistration::MimeType));
    // The optional keys must be added before the action's header below; after it they would belong
    // to the action's group, and keyFileValue() would not find the undo key under [Desktop Entry].
    if (!type.iconPath.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(desktopentry::value(type.iconPath));
    if (!undo.isEmpty())
        text += QStringLiteral("%1=%2\n").arg(
            QLatin1String(XdgFileTypeRegistration::UndoKey), desktopentry::value(undo));
    // The action runs the same command as the entry itself; only its caption differs.
    text += QStringLiteral("\n[Desktop Action install]\nName=%1\nExec=%2\n")
                .arg(desktopentry::value(withoutAccelerator(type.verbCaption)), desktopentry::value(exec));
    return text;
}

XdgFileTypeRegistration::XdgFileTypeRegistration(QString dataHome, QString configHome, ToolRunner runTool)
    : m_dataHome(std::move(dataHome))
    , m_configHome(std::move(configHome))
    , m_runTool(std::move(runTool))
{
}

QString XdgFileTypeRegistration::desktopId(const QString &extension)
{
    return QStringLiteral("rozbudzik-%1.desktop").arg(extension);
}

QString XdgFileTypeRegistration::mimePackagePath(const QString &extension) const
{
    return m_dataHome + QStringLiteral("/mime/packages/rozbudzik-%1.xml").arg(extension);
}

QString XdgFileTypeRegistration::desktopEntryPath(const QString &extension) const
{
    return m_dataHome + QStringLiteral("/applications/") + desktopId(extension);
}

void XdgFileTypeRegistration::registerFileType(const FileTypeInfo &type)
{
    // The extension names files of this program's own: nothing that could lead out of the folders.
    if (type.extension.isEmpty() || type.typeName.isEmpty() || type.extension.contains(u'/')
        || type.extension.startsWith(u'.'))
        return;
    const QString id = desktopId(type.extension);
    const QString mimeType = QString::fromLatin1(MimeType);

    // The default application the type had before, when it was another; otherwise what an earlier
    // registration kept.
    QString previous = defaultApplication(mimeAppsPath(), mimeType);
    if (previous.isEmpty())
        previous = defaultApplication(m_dataHome + QStringLiteral("/applications/mimeapps.list"), mimeType);
    QString undo = keyFileValue(
        desktopEntryPath(type.extension), QStringLiteral("[Desktop Entry]"), QString::fromLatin1(UndoKey));
    if (!previous.isEmpty() && previous != id)
        undo = previous;

    // Each piece on its own: one that cannot be written does not stop the others.
    const bool mimeWritten = savePiece(mimePackagePath(type.extension), mimePackageText(type));
    const bool entryWritten = savePiece(desktopEntryPath(type.extension), desktopEntryText(type, undo));
    if (entryWritten)
        setDefaultApplication(mimeAppsPath(), mimeType, id);

    if (mimeWritten)
        m_runTool(QStringLiteral("update-mime-database"), { m_dataHome + QStringLiteral("/mime") });
    if (entryWritten)
        m_runTool(
            QStringLiteral("update-desktop-database"), { m_dataHome + QStringLiteral("/applications") });
}

void XdgFileTypeRegistration::runToolQuietly(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    // Detached: the caches are rebuilt beside the program, which neither waits for them (the window
    // is showing its page by then) nor keeps a child that could outlive it as a zombie.
    // A folder this program reaches through one of its descriptors (a name that is no UTF-8, see
    // NativePath.h) means nothing to another program: the tool starts in that folder, which the
    // child enters before it runs the tool, and is given "." for it.
    QStringList toolArguments = arguments;
    QString workingFolder;
    for (QString &argument : toolArguments) {
        if (displayPath(argument) != argument) {
            workingFolder = argument;
            argument = QStringLiteral(".");
        }
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(toolArguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        qCWarning(lcApp) << "the cache tool" << program << "could not be started:" << process.errorString();
}

} // namespace rz
