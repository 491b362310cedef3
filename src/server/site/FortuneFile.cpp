/*
 * Turns a file of texts divided by "%" lines into a list of trimmed strings. readFortuneFile()
 * checks the file and its size, then fortuneEntries() cuts the bytes and addEntry() decodes, trims
 * or drops each piece. Cutting comes before decoding, so one badly encoded entry does not spoil
 * the others.
 */
#include "server/site/FortuneFile.h"

#include "base/RegularFile.h"

#include <QFile>
#include <QStringDecoder>

namespace rz::server {

namespace {

void addEntry(QStringList &entries, QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return;
    // Trailing blanks and the empty lines around the entry go; inner line breaks and indentation stay.
    qsizetype begin = 0;
    while (begin < text.size() && (text.at(begin) == u'\n' || text.at(begin) == u'\r'))
        ++begin;
    qsizetype end = text.size();
    while (end > begin && text.at(end - 1).isSpace())
        --end;
    // A piece of nothing but blanks, as between two "%" lines in a row, adds no entry.
    if (end > begin)
        entries.append(text.mid(begin, end - begin));
}

} // namespace

QStringList fortuneEntries(QByteArrayView bytes)
{
    QStringList entries;
    qsizetype entryStart = 0;
    qsizetype lineStart = 0;
    while (lineStart < bytes.size()) {
        qsizetype lineEnd = bytes.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = bytes.size();
        QByteArrayView line = bytes.sliced(lineStart, lineEnd - lineStart);
        if (line.endsWith('\r'))
            line.chop(1);
        // Only a line of exactly "%" divides; "100%" is text. In "a\n%\nb" the separator starts at
        // 2, so bytes 0 to 1 form the first entry and the next starts at 4.
        if (line == "%") {
            addEntry(entries, bytes.sliced(entryStart, lineStart - entryStart));
            entryStart = lineEnd + 1;
        }
        lineStart = lineEnd + 1;
    }
    // The last entry needs no "%" after it. When the file ends in "%" without a line break,
    // entryStart is one past the size, and this test keeps sliced() in range.
    if (entryStart < bytes.size())
        addEntry(entries, bytes.sliced(entryStart));
    return entries;
}

FortuneFile readFortuneFile(const QString &path, qint64 maxBytes)
{
    FortuneFile result;
    QFile file(path);
    if (path.isEmpty()) {
        result.error = QStringLiteral("Nie podano pliku");
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, file.errorString());
        return result;
    }
    if (file.size() > maxBytes) {
        result.error = QStringLiteral("Plik %1 jest za duży").arg(path);
        return result;
    }
    const QByteArray bytes = readBounded(file, maxBytes);
    // Measured again on the bytes read, as size() may report 0 for special files or the file may
    // grow meanwhile.
    if (bytes.size() > maxBytes) {
        result.error = QStringLiteral("Plik %1 jest za duży").arg(path);
        return result;
    }
    result.entries = fortuneEntries(bytes);
    if (result.entries.isEmpty())
        result.error = QStringLiteral("Plik %1 nie zawiera żadnego tekstu w UTF-8").arg(path);
    return result;
}

} // namespace rz::server
