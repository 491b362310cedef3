/*
 * Builds the HTML block of today's notes by filling small templates from the inside out.
 * renderNotesBlock filters the notes by day and month, makes a heading and a row for each match,
 * and wraps the joined rows in the block template. fillTemplate copies fields verbatim, so percent
 * signs in a title survive each nesting, and escaping has to happen before a text is passed in.
 */
#include "core/notes/NotesBlock.h"

#include "core/notes/NoteTables.h"

namespace rz {

QString fillTemplate(QStringView templ, std::initializer_list<QStringView> fields)
{
    QString out;
    out.reserve(templ.size() + 64);
    auto field = fields.begin();
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ[i];
        // After the last character next is a null QChar, so a lone "%" at the end is copied as it
        // stands.
        const QChar next = i + 1 < templ.size() ? templ[i + 1] : QChar();
        if (c == u'%' && next == u'%') {
            out += u'%';
            ++i;
        } else if (c == u'%' && (next == u's' || next == u'd')) {
            if (field != fields.end())
                out += *field++;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString renderNotesBlock(std::span<const NoteRecord> notes, QDate today)
{
    // An invalid QDate reports month 0 and day 0, which would match a note holding zeros there.
    if (!today.isValid())
        return {};
    QString rows;
    for (const NoteRecord &note : notes) {
        if (note.month() != today.month() || note.day() != today.day())
            continue;
        // Note texts are text, not markup: an imported description must not run in the page.
        QString heading = formatTitle(note.eventType(), note.title().toHtmlEscaped());
        if (isRecurring(note.eventType())) {
            // 64-bit, so no stored year can overflow the difference.
            const qint64 years = qint64(today.year()) - qint64(note.year());
            // A recurring note of 2000 shown in 2024 gets " (24)".
            heading += fillTemplate(YearsSuffixTemplate, { QString::number(years) });
        }
        rows += fillTemplate(
            RowTemplate, { typeIcon(note.eventType()), heading, note.description().toHtmlEscaped() });
    }
    return rows.isEmpty() ? QString() : fillTemplate(BlockTemplate, { rows });
}

} // namespace rz
