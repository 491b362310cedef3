#pragma once

#include "core/notes/ICalendar.h"
#include "core/notes/NotesList.h"
#include "gui/config/ConfigControls.h"

#include <QFutureWatcher>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QFileSystemWatcher;
class QListView;
class QPainter;
class QPushButton;

namespace rz {

class Clock;
class MessageBoxes;
class NotesListModel;
class TfrmCalendar;

// The notes page of the configuration: the list of all notes (one row per note with its type's
// picture, its date and its heading, drawn by the page) and the buttons that add, edit and delete
// notes, and the button whose menu imports notes from and exports them to iCalendar files. The page
// is the list the note store keeps in step with its notes: row N shows note N. Changes go into the
// store at once; the store writes them to its file only when told to save.
class NotesPage final : public QWidget, public NotesList
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotesPage)

public:
    static constexpr QSize PageSize = ConfigPagesPlace.size();
    static constexpr int RowHeight = 15;
    static const QString ICalendarFilter;

    // Asks the user for a file: parent window, caption, folder or file to start with, name filter.
    // An empty result means the user cancelled.
    using ChooseFile = std::function<QString(
        QWidget *parent, const QString &caption, const QString &start, const QString &filter)>;

    // clock gives the date a new note starts with.
    explicit NotesPage(const Clock &clock, QWidget *parent = nullptr);
    ~NotesPage() override;

    // The store the page shows and edits (it was created with this page as its list). Null detaches
    // the page from a store that is about to go: the list empties and the buttons do nothing. While
    // it has a store the page watches the store's file: notes another program writes there (an
    // import from the command line) join the list, with the changes made here kept and the selected
    // note still selected; while the editor is open they wait until it closes.
    void setCalendar(TCalendar *calendar);
    // The note editor used for adding and editing; without one those buttons do nothing.
    void setEditor(TfrmCalendar *editor);
    // The applied skin's ColorConfig, asked each time a selected row is drawn.
    void setSelectionColor(std::function<std::uint32_t()> selectionColor);
    // The dialogs' background (the applied skin's ConfigBack), asked each time the editor opens.
    void setConfigBack(std::function<QPixmap()> configBack);
    // Where the import and export tell what they did; without it they do nothing.
    void setMessageBoxes(MessageBoxes *messageBoxes);
    // The dialogs that choose the file to import and the file to export to; by default QFileDialog's
    // (the export's adds ".ics" to a name typed without it).
    void setFileDialogs(ChooseFile chooseOpenFile, ChooseFile chooseSaveFile);

    // The editor for a new note (a meeting dated today, empty texts); on "Zastosuj" the note goes
    // into the store, which sorts and refills the list.
    void btEventAddClick();
    // The editor for the selected note; on "Zastosuj" the note is changed in place (not re-sorted).
    // The list is refilled after either answer; after "Anuluj" (or Escape) the note stays selected. Nothing
    // happens without a selected row, and no dialog opens for a note whose stored date is no calendar date.
    void btEventEditClick();
    // Deletes the selected note at once, without asking.
    void btEventDelClick();
    // "Edytuj" and "Usuń" can be pressed exactly when a row is selected.
    void lbEventsClick();
    // The same as "Edytuj", whether or not that button is enabled.
    void lbEventsDblClick();
    // Draws one row: the type's colour (the selected row the skin's selection colour with white
    // text, a disabled list in button colours), the type's picture, the date and the heading.
    void lbEventsDrawItem(QPainter &painter, int row, const QRect &rect, QStyle::State state) const;

    // Reads a chosen iCalendar file on a thread of its own, so the window stays responsive (the
    // iCalendar button waits meanwhile); then adds its events and tasks to the store, which sorts
    // and refills the list, and tells how many notes came in and how many were skipped and why. A
    // file that cannot be taken changes nothing; its error is shown.
    void importFromICalendar();
    // Writes all notes to a chosen iCalendar file, then tells how many, or why the file was not
    // written.
    void exportToICalendar();

    // The selected row, or -1.
    int selectedRow() const;

    // NotesList: the store refills the list through these.
    void beginUpdate() override;
    void endUpdate() override;
    void clear() override;
    void append(const NoteRecord &note) override;
    void runClickHandler(TCalendar &sender) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int runEditor();
    // Gives the focus back to the control that had it when the editor opened (the list when that
    // control is disabled now).
    void restoreFocus();
    // Takes in what another program wrote to the store's file, unless the editor is open.
    void takeInChangesOnDisk();
    void watchFile();
    void finishImport();
    void selectRow(int row);

    const Clock &m_clock;
    TCalendar *m_calendar = nullptr;
    QPointer<TfrmCalendar> m_editor;
    // The notes file and its folder (the file is replaced by a rename, which ends a watch on it);
    // the changes of one write come in a burst, taken in once it is over.
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_changedOnDisk;
    bool m_editorOpen = false;
    QPointer<QWidget> m_focusBeforeEditor;
    bool m_changePending = false;
    std::function<std::uint32_t()> m_selectionColor;
    std::function<QPixmap()> m_configBack;
    MessageBoxes *m_messageBoxes = nullptr;
    ChooseFile m_chooseOpenFile;
    ChooseFile m_chooseSaveFile;
    // Where the next file dialog starts: the folder of the last file chosen.
    QString m_icalendarFolder;
    std::array<QPixmap, 5> m_typeIcons;
    // The reading of the file being imported, and what tells it to stop when the page goes.
    QFutureWatcher<ICalendarReading> *m_import = nullptr;
    std::shared_ptr<std::atomic<bool>> m_importCancel;

    NotesListModel *m_rows;
    QListView *m_eventList;
    QPushButton *m_addButton;
    QPushButton *m_editButton;
    QPushButton *m_deleteButton;
    QPushButton *m_icalendarButton;
};

} // namespace rz
