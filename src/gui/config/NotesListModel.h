#pragma once

#include <QAbstractListModel>
#include <functional>

namespace rz {

class NoteRecord;

// The rows of the notes list: one per note the store handed over in its last refill, each read from
// the store's note of the same index when it is shown, so the list keeps nothing of its own per
// note. The text of a row is the note's title; assistive technology reads its date and heading.
class NotesListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotesListModel)

public:
    // note gives the store's note of a row, or null.
    explicit NotesListModel(std::function<const NoteRecord *(int row)> note, QObject *parent = nullptr);

    // A refill: the rows are counted anew between the two calls, and views start over at its end.
    void beginRefill();
    void endRefill();
    // Without a refill under way these take effect at once.
    void clear();
    void append();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::function<const NoteRecord *(int row)> m_note;
    int m_rows = 0;
    bool m_refilling = false;
};

} // namespace rz
