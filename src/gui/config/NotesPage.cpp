/*
 * Connects the note store, the list on screen, the note editor and iCalendar files. The store
 * pushes its notes in through beginUpdate, clear, append, endUpdate and runClickHandler, but the
 * rows carry no text: painting fetches each note again through m_calendar by its row number. Edits
 * go the other way, from the editor straight into the store, which then refills the list.
 * m_calendar can become null through setCalendar whenever a dialog runs its own event loop or a
 * file is read in the background, so the code after such a wait tests it again. Changes on disk
 * arrive through a watcher and a short timer, and are held back while the editor is open.
 */
#include "gui/config/NotesPage.h"

#include "base/ProgramCaption.h"
#include "base/SaveFile.h"
#include "core/notes/Calendar.h"
#include "core/notes/ICalendar.h"
#include "core/notes/NoteTables.h"
#include "core/notes/NoteTexts.h"
#include "core/notes/NotesFile.h"
#include "core/platform/Clock.h"
#include "core/platform/MessageBoxes.h"
#include "core/skins/SkinColors.h"
#include "gui/config/NotesListModel.h"
#include "gui/dialogs/CalendarEdit.h"
#include "gui/widgets/NoteIcons.h"
#include "gui/widgets/OwnerDrawnList.h"
#include "gui/widgets/ProgramFont.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace rz {

namespace {

// The parent owns the button. The object name is separate from the visible text, so the caption
// can change without affecting lookups by name.
QPushButton *button(const QString &name, const QString &text, const QRect &place, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

const QString ImportText = QStringLiteral("Importuj z pliku iCalendar…");
const QString ExportText = QStringLiteral("Eksportuj do pliku iCalendar…");

QString openFileDialog(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString saveFileDialog(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    // The dialog adds the suffix itself, so it asks before replacing the file that is really written.
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("ics"));
    // A cancelled dialog and one without a file both give an empty string, which the callers take
    // as "do nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString importSummary(const ICalendarImport &result)
{
    // Notes already present are counted apart from skipped(), so the two are added for the total
    // the user sees. With added 3, alreadyPresent 2 and skipped() 0 the text reads "Dodano
    // notatek: 3.", "Pominięto: 2" and one reason line with 2, then a blank line and the reminder
    // about saving.
    const int skipped = result.alreadyPresent + result.skipped();
    if (result.added == 0 && skipped == 0)
        return QStringLiteral("W pliku nie ma wydarzeń ani zadań.");
    QStringList lines { QStringLiteral("Dodano notatek: %1.").arg(result.added) };
    if (skipped > 0) {
        lines << QStringLiteral("Pominięto: %1").arg(skipped);
        const std::pair<int, QString> reasons[] = {
            { result.alreadyPresent, QStringLiteral("już są wśród notatek") },
            { result.undated, QStringLiteral("bez daty") },
            { result.outsideYears, QStringLiteral("z datą spoza lat 1–9999") },
            { result.past, QStringLiteral("jednorazowe, które już minęły") },
            { result.other, QStringLiteral("odwołane lub zmienione pojedyncze powtórzenia") },
            { result.overLimit, QStringLiteral("ponad limit %1 notatek").arg(MaxNoteRecords) },
        };
        // The reason is filled in before the count, and arg() replaces the lowest place marker
        // left in the string. A reason text must therefore hold no % marker of its own by now,
        // which is why the limit is already filled in above.
        for (const auto &[count, reason] : reasons) {
            if (count > 0)
                lines << QStringLiteral("– %1: %2").arg(reason).arg(count);
        }
    }
    if (result.added > 0)
        lines << QString() << QStringLiteral("Notatki zostaną zapisane po zatwierdzeniu konfiguracji.");
    return lines.join(u'\n');
}

} // namespace

const QString NotesPage::ICalendarFilter = QStringLiteral("Kalendarz iCalendar (*.ics)");

NotesPage::NotesPage(const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_selectionColor([] { return ClDefault; })
    , m_chooseOpenFile(openFileDialog)
    , m_chooseSaveFile(saveFileDialog)
    , m_icalendarFolder(QDir::homePath())
    , m_rows(new NotesListModel(
          [this](int row) -> const NoteRecord * { return m_calendar ? m_calendar->item(row) : nullptr; },
          this))
    , m_eventList(new QListView(this))
    , m_addButton(button(QStringLiteral("btEventAdd"), QStringLiteral("Dodaj"), QRect(10, 190, 56, 22), this))
    , m_editButton(
          button(QStringLiteral("btEventEdit"), QStringLiteral("Edytuj"), QRect(70, 190, 56, 22), this))
    , m_deleteButton(
          button(QStringLiteral("btEventDel"), QStringLiteral("Usuń"), QRect(235, 190, 56, 22), this))
    , m_icalendarButton(button(
          QStringLiteral("icalendarButton"), QStringLiteral("iCalendar"), QRect(130, 190, 101, 22), this))
{
    setObjectName(QStringLiteral("notesPage"));
    resize(PageSize);
    // The pictures are made once and kept, because a row is painted far more often than the page
    // is built. Painting indexes this array with shownType().
    for (int type = 0; type < NoteTypeCount; ++type)
        m_typeIcons[std::size_t(type)] = noteIcon(std::uint8_t(type), 12);

    m_eventList->setObjectName(QStringLiteral("lbEvents"));
    m_eventList->setGeometry(10, 15, 281, 166);
    m_eventList->setFont(programFont(9));
    m_eventList->setAccessibleName(QStringLiteral("Notatki"));
    // The view gets its selection model from setModel, so the connection to selectionChanged below
    // has to come after this line. Setting another model later would leave that connection on the
    // old selection model.
    m_eventList->setModel(m_rows);
    makeOwnerDrawn(
        *m_eventList, RowHeight, [this](QPainter &painter, int row, const QRect &rect, QStyle::State state) {
            lbEventsDrawItem(painter, row, rect, state);
        });

    connect(m_eventList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &NotesPage::lbEventsClick);
    connect(m_eventList, &QAbstractItemView::doubleClicked, this, &NotesPage::lbEventsDblClick);
    connect(m_addButton, &QPushButton::clicked, this, &NotesPage::btEventAddClick);
    connect(m_editButton, &QPushButton::clicked, this, &NotesPage::btEventEditClick);
    connect(m_deleteButton, &QPushButton::clicked, this, &NotesPage::btEventDelClick);

    // The menu belongs to the button and goes with it. The actions are connected with the page as
    // receiver.
    auto *icalendarMenu = new QMenu(m_icalendarButton);
    icalendarMenu->setObjectName(QStringLiteral("icalendarMenu"));
    // A popup is a window of its own: without this it would not take the page's font.
    icalendarMenu->setAttribute(Qt::WA_WindowPropagation);
    icalendarMenu->addAction(ImportText, this, &NotesPage::importFromICalendar);
    icalendarMenu->addAction(ExportText, this, &NotesPage::exportToICalendar);
    m_icalendarButton->setMenu(icalendarMenu);
    // Tab goes along the buttons as they stand, the iCalendar button between "Edytuj" and "Usuń".
    QWidget::setTabOrder(m_editButton, m_icalendarButton);
    QWidget::setTabOrder(m_icalendarButton, m_deleteButton);
    // Each notification restarts the timer, so a burst of them leads to one reading, 50 ms after
    // the last.
    m_changedOnDisk.setSingleShot(true);
    m_changedOnDisk.setInterval(50);
    connect(&m_changedOnDisk, &QTimer::timeout, this, &NotesPage::takeInChangesOnDisk);
    // Nothing is selected yet, so this starts the page with "Edytuj" and "Usuń" disabled.
    lbEventsClick();
}

NotesPage::~NotesPage()
{
    // A reading under way stops soon; its result goes nowhere.
    if (m_importCancel)
        m_importCancel->store(true);
}

// Any earlier watcher is deleted first, so notifications about the previous store's file stop. The
// pointer is not owned here: whoever frees the store has to call this with null beforehand, as
// painting and the buttons use it directly.
void NotesPage::setCalendar(TCalendar *calendar)
{
    m_calendar = calendar;
    delete m_watcher;
    m_watcher = nullptr;
    if (m_calendar) {
        // m_calendar is already set at this point because the refill makes rows whose text is read
        // through it.
        m_calendar->refreshList();
        m_watcher = new QFileSystemWatcher(this);
        const auto changed = [this] { m_changedOnDisk.start(); };
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
        watchFile();
    } else {
        // A timer still running from the old store's file has nothing left to take in.
        m_changedOnDisk.stop();
        clear();
        // The buttons are set explicitly, since a selection dropped by a model reset sends no
        // selectionChanged.
        lbEventsClick();
    }
}

void NotesPage::watchFile()
{
    if (!m_watcher || !m_calendar)
        return;
    // The file is watched for changes to its content, the folder for the file appearing or being
    // replaced. QFileSystemWatcher drops a file that is renamed or removed, so this runs again on
    // each change and adds the path back only when it is missing from the list.
    const QFileInfo file(m_calendar->path());
    // A file that is not there yet, or was just replaced, is watched again as it comes.
    if (file.exists() && !m_watcher->files().contains(file.filePath()))
        m_watcher->addPath(file.filePath());
    if (m_watcher->directories().isEmpty())
        m_watcher->addPath(file.absolutePath());
}

void NotesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A change the watch missed (a folder it could not watch) shows when the page does.
    takeInChangesOnDisk();
}

void NotesPage::takeInChangesOnDisk()
{
    if (!m_calendar)
        return;
    // The watch is renewed before the file is read and even while the editor is open, so a write
    // that follows is still noticed.
    watchFile();
    // The editor writes into the note it was opened for by its row: the rows stay as they are
    // until it closes.
    if (m_editorOpen) {
        m_changePending = true;
        return;
    }
    m_changePending = false;
    const NoteRecord *selected = m_calendar->item(selectedRow());
    // The selected note is remembered by a copy of its bytes, because its row may shift when the
    // store takes in changes. If row 2 is selected and another program adds an earlier note, the
    // same bytes turn up in row 3 and that row is selected. Of identical notes the first one is
    // taken. A note no longer in the store leaves the selection as the refill left it.
    const std::optional<QByteArray> selectedNote
        = selected ? std::optional(selected->toBytes()) : std::nullopt;
    const int before = selectedRow();
    m_calendar->takeInChangesOnDisk();
    if (!selectedNote || selectedRow() == before)
        return;
    for (int row = 0; row < m_calendar->count(); ++row) {
        if (m_calendar->item(row)->toBytes() == *selectedNote) {
            selectRow(row);
            break;
        }
    }
}

void NotesPage::setEditor(TfrmCalendar *editor)
{
    m_editor = editor;
}

void NotesPage::setSelectionColor(std::function<std::uint32_t()> selectionColor)
{
    // The colour is asked for only while painting, so a repaint is needed for a selected row to
    // show the new one.
    m_selectionColor = std::move(selectionColor);
    m_eventList->viewport()->update();
}

void NotesPage::setConfigBack(std::function<QPixmap()> configBack)
{
    m_configBack = std::move(configBack);
}

void NotesPage::setMessageBoxes(MessageBoxes *messageBoxes)
{
    m_messageBoxes = messageBoxes;
}

void NotesPage::setFileDialogs(ChooseFile chooseOpenFile, ChooseFile chooseSaveFile)
{
    m_chooseOpenFile = std::move(chooseOpenFile);
    m_chooseSaveFile = std::move(chooseSaveFile);
}

void NotesPage::importFromICalendar()
{
    if (!m_calendar || !m_messageBoxes)
        return;
    const QString path = m_chooseOpenFile(
        window(), QStringLiteral("Importuj z pliku iCalendar"), m_icalendarFolder, ICalendarFilter);
    // The store is looked up again: the window may have freed it while the dialog was open.
    if (path.isEmpty() || !m_calendar)
        return;
    // The folder is remembered as soon as a file is chosen, whether or not the import then
    // succeeds.
    m_icalendarFolder = QFileInfo(path).absolutePath();
    // One import runs at a time: m_import stays set from here until finishImport clears it.
    if (m_import)
        return;
    // A file of tens of megabytes takes seconds to read: not on the window's thread.
    const ICalendarTarget target = icalendarTarget(*m_calendar);
    // The target and the time are taken on the window's thread. The worker gets its own captured
    // values and uses neither the page, m_calendar nor m_clock.
    const QDateTime now = m_clock.now();
    // The flag is shared between the page and the worker, so it stays valid for the worker even
    // when the page is destroyed first.
    m_importCancel = std::make_shared<std::atomic<bool>>(false);
    m_import = new QFutureWatcher<ICalendarReading>(this);
    // Connected before setFuture, so that a reading which ends very quickly cannot finish
    // unnoticed.
    connect(m_import, &QFutureWatcherBase::finished, this, &NotesPage::finishImport);
    m_icalendarButton->setEnabled(false);
    m_import->setFuture(QtConcurrent::run([path, now, target, cancel = m_importCancel] {
        return readICalendarFile(path, now, target, cancel.get());
    }));
}

void NotesPage::finishImport()
{
    // The state of the import is put back before anything can return early or open a message box.
    // The button thus works again even when the store has gone, and a new import can start while
    // the message is shown.
    ICalendarReading reading = m_import->result();
    // This runs inside a signal of the same watcher, so it must not be deleted directly.
    m_import->deleteLater();
    m_import = nullptr;
    m_importCancel.reset();
    m_icalendarButton->setEnabled(true);
    // The store may have gone while the file was read.
    if (!m_calendar || !m_messageBoxes)
        return;
    // The notes are added back on the window's thread, since adding them refills the list widget.
    const ICalendarImport result = addICalendarNotes(*m_calendar, std::move(reading));
    if (!result.ok)
        m_messageBoxes->show(
            result.error, programCaption(), MessageIcon::Error, MessageButtons::Ok, window());
    else
        m_messageBoxes->show(
            importSummary(result), programCaption(), MessageIcon::Information, MessageButtons::Ok, window());
}

void NotesPage::exportToICalendar()
{
    if (!m_calendar || !m_messageBoxes)
        return;
    const QString path = m_chooseSaveFile(window(), QStringLiteral("Eksportuj do pliku iCalendar"),
        QDir(m_icalendarFolder).filePath(QStringLiteral("notatki.ics")), ICalendarFilter);
    if (path.isEmpty() || !m_calendar)
        return;
    m_icalendarFolder = QFileInfo(path).absolutePath();
    // The text is built in full before the file is touched; saveUserFile then writes it in one
    // call.
    const ICalendarExport result = rz::exportICalendar(*m_calendar, m_clock);
    QString error;
    if (!saveUserFile(path, result.text, &error)) {
        // Both values go into a single arg() call, so a path that happens to contain "%2" is not
        // taken for a place marker.
        m_messageBoxes->show(
            QStringLiteral("Nie można zapisać pliku %1.\n%2").arg(QDir::toNativeSeparators(path), error),
            programCaption(), MessageIcon::Error, MessageButtons::Ok, window());
        return;
    }
    QString text = QStringLiteral("Wyeksportowano notatek: %1.").arg(result.exported);
    if (result.skipped > 0)
        text += QStringLiteral("\nPominięto notatki bez poprawnej daty: %1.").arg(result.skipped);
    m_messageBoxes->show(text, programCaption(), MessageIcon::Information, MessageButtons::Ok, window());
}

int NotesPage::selectedRow() const
{
    // The list allows one selected row at most, the default of QListView, so the first index is
    // the only one.
    const QModelIndexList selected = m_eventList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void NotesPage::selectRow(int row)
{
    // This moves the keyboard's current row along with the selection, so the arrow keys go on from
    // the selected note.
    m_eventList->selectionModel()->setCurrentIndex(m_rows->index(row), QItemSelectionModel::ClearAndSelect);
}

int NotesPage::runEditor()
{
    m_editor->prepare(*window(), m_configBack ? m_configBack() : QPixmap());
    // The focus goes back where the editor was opened from once the caller is done with the list;
    // without this it would go on to the window's first control when that button is disabled then.
    m_focusBeforeEditor = window()->focusWidget();
    // exec() runs an event loop in which the timer for disk changes can fire. The flag makes
    // takeInChangesOnDisk only note the change, so the row the caller remembered still means the
    // same note afterwards.
    m_editorOpen = true;
    const int answer = m_editor->exec();
    m_editorOpen = false;
    // The held change is started through the timer and not taken in here: the caller still has to
    // write the edited note by its row, and the timer can fire only after control returns to the
    // event loop.
    if (m_changePending)
        m_changedOnDisk.start();
    return answer;
}

void NotesPage::restoreFocus()
{
    // The remembered control is used once and then forgotten. It is a QPointer, so a control
    // deleted while the editor was open reads as null. Controls outside this page are left alone.
    QWidget *back = m_focusBeforeEditor;
    m_focusBeforeEditor = nullptr;
    if (!back || !isAncestorOf(back))
        return;
    if (!back->isEnabled() || !back->isVisible())
        back = m_eventList;
    back->setFocus(Qt::OtherFocusReason);
}

void NotesPage::btEventAddClick()
{
    if (!m_calendar || !m_editor)
        return;
    m_editor->prepareAdd(m_clock.now().date());
    const int answer = runEditor();
    // Both pointers are tested again because either object may have gone while the dialog was
    // open.
    if (answer == QDialog::Accepted && m_calendar && m_editor) {
        NoteRecord note;
        m_editor->writeNote(note);
        m_calendar->insert(note);
    }
    restoreFocus();
}

void NotesPage::btEventEditClick()
{
    if (!m_calendar || !m_editor)
        return;
    // The row, not the note pointer, is carried across the dialog; the note is fetched again by
    // that row before it is written.
    const int row = selectedRow();
    const NoteRecord *note = m_calendar->item(row);
    if (!note || !m_editor->prepareEdit(*note))
        return;
    const int answer = runEditor();
    // The store is looked up again: the window may have freed it while the dialog was open.
    if (!m_calendar)
        return;
    const bool accepted = answer == QDialog::Accepted && m_editor;
    if (accepted) {
        if (NoteRecord *stored = m_calendar->item(row))
            m_editor->writeNote(*stored);
    }
    // The refill resets the model and with it the selection, which is why a cancelled edit selects
    // its row again below. The focus comes last, once it is settled whether "Edytuj" is enabled.
    m_calendar->refreshList();
    // A cancelled edit changed nothing: the note stays selected, as it was before the editor opened.
    if (!accepted)
        selectRow(row);
    restoreFocus();
}

void NotesPage::btEventDelClick()
{
    if (m_calendar)
        m_calendar->remove(selectedRow());
}

void NotesPage::lbEventsClick()
{
    const bool selected = selectedRow() >= 0;
    m_editButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
}

void NotesPage::lbEventsDblClick()
{
    btEventEditClick();
}

void NotesPage::lbEventsDrawItem(QPainter &painter, int row, const QRect &rect, QStyle::State state) const
{
    const NoteRecord *note = m_calendar ? m_calendar->item(row) : nullptr;
    if (!note)
        return;
    // The type's colour is the background of an ordinary row; rowColours decides from the state
    // whether the selection colour replaces it.
    const RowColours colours
        = rowColours(*m_eventList, state, m_selectionColor(), typeColour(note->eventType()));
    painter.save();
    painter.fillRect(rect, colours.background);
    // From the row's left edge the picture starts at 3, the date at 20 and the heading at 80
    // pixels.
    painter.drawPixmap(rect.left() + 3, rect.top() + 1, m_typeIcons[shownType(note->eventType())]);
    painter.setFont(m_eventList->font());
    painter.setPen(colours.text);
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.drawText(QRect(rect.left() + 20, rect.top() + 2, rect.width() - 20, rect.height() - 2), flags,
        noteRowDate(*note));
    // A heading longer than the row ends in "…" a little before the row's edge, not cut mid-letter.
    constexpr int HeadingLeft = 80, HeadingRightMargin = 3;
    // In a row 260 pixels wide the heading gets 260 - 80 - 3 = 177 pixels, and the same width is
    // used for shortening the text.
    const QRect heading(rect.left() + HeadingLeft, rect.top() + 2,
        rect.width() - HeadingLeft - HeadingRightMargin, rect.height() - 2);
    painter.drawText(heading, flags,
        painter.fontMetrics().elidedText(noteRowHeading(*note), Qt::ElideRight, heading.width()));
    drawRowFocus(painter, rect, state);
    painter.restore();
}

void NotesPage::beginUpdate()
{
    // Painting is off for the whole refill, so no half-filled list is drawn. Each call needs its
    // endUpdate, or the list stays frozen.
    m_eventList->setUpdatesEnabled(false);
    m_rows->beginRefill();
}

void NotesPage::endUpdate()
{
    // The model finishes first, so the first repaint already sees the complete rows.
    m_rows->endRefill();
    m_eventList->setUpdatesEnabled(true);
}

void NotesPage::clear()
{
    m_rows->clear();
}

// The row reads its title from the store's note when it is shown.
void NotesPage::append(const NoteRecord &)
{
    // Only the number of rows grows. The store has to append in the order of its own notes, since
    // row N is later read as note N.
    m_rows->append();
}

void NotesPage::runClickHandler(TCalendar &)
{
    // A model reset drops the selection without a selectionChanged signal, so the store's call is
    // what brings the buttons up to date after a refill.
    lbEventsClick();
}

} // namespace rz
