/*
 * Serves notes to a list view while holding only a row count; each note is fetched through the
 * callback when a view asks for data. Outside a refill, clear() and append() notify the views
 * themselves. Between beginRefill() and endRefill() they only change the count, and one model
 * reset covers it all.
 */
#include "gui/config/NotesListModel.h"

#include "core/notes/NoteRecord.h"
#include "core/notes/NoteTexts.h"

namespace rz {

NotesListModel::NotesListModel(std::function<const NoteRecord *(int row)> note, QObject *parent)
    : QAbstractListModel(parent)
    , m_note(std::move(note))
{
}

void NotesListModel::beginRefill()
{
    if (m_refilling)
        return;
    // The count is kept here, so a refill from scratch must call clear() before appending.
    m_refilling = true;
    beginResetModel();
}

void NotesListModel::endRefill()
{
    if (!m_refilling)
        return;
    m_refilling = false;
    endResetModel();
}

void NotesListModel::clear()
{
    if (m_refilling) {
        m_rows = 0;
        return;
    }
    if (m_rows == 0)
        return;
    beginResetModel();
    m_rows = 0;
    endResetModel();
}

void NotesListModel::append()
{
    if (m_refilling) {
        ++m_rows;
        return;
    }
    // The new row's index is the old count: with 3 rows, row 3 is inserted.
    beginInsertRows(QModelIndex(), m_rows, m_rows);
    ++m_rows;
    endInsertRows();
}

int NotesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant NotesListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const NoteRecord *note = m_note(index.row());
    // The callback may have no note for a row.
    if (!note)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return note->title();
    case Qt::AccessibleTextRole:
        return noteRowDate(*note) + QLatin1Char(' ') + noteRowHeading(*note);
    default:
        return {};
    }
}

Qt::ItemFlags NotesListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

} // namespace rz
