/*
 * Turns a note's fields into list texts and moves its description between editor and record form.
 * descriptionForRecord builds on the other two helpers: descriptionForEditor normalises the
 * breaks, cutText limits the length.
 */
#include "core/notes/NoteTexts.h"

#include "core/notes/NoteRecord.h"
#include "core/notes/NoteTables.h"

namespace rz {

QString noteRowDate(std::uint8_t day, std::uint8_t month)
{
    return QStringLiteral("%1").arg(int(day), 2, 10, QLatin1Char('0')) + u'.' + romanMonth(month);
}

QString noteRowDate(const NoteRecord &note)
{
    return noteRowDate(note.day(), note.month());
}

QString noteRowHeading(const NoteRecord &note)
{
    return formatTitle(note.eventType(), note.title());
}

QString cutText(const QString &text, qsizetype capacity)
{
    if (text.size() <= capacity)
        return text;
    qsizetype end = capacity;
    // The text is longer than capacity here, so at(end) exists. With capacity 5 and a surrogate
    // pair at 4 and 5, end becomes 4.
    if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}

QString descriptionForEditor(const QString &stored)
{
    QString text = stored;
    // Pairs go first; otherwise one CR LF would become two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString descriptionForRecord(const QString &edited)
{
    // Normalising first keeps an existing CR LF from growing into CR CR LF.
    QString text = descriptionForEditor(edited);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QString cut = cutText(text, NoteRecord::DescriptionCapacity);
    if (cut.size() < text.size() && cut.endsWith(QLatin1Char('\r')))
        cut.chop(1);
    return cut;
}

} // namespace rz
