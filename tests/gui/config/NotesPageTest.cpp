// The notes page and the note editor: adding, editing and deleting notes through the dialog, the
// buttons following the selection, the rows' drawing, notes files with damaged values, and the
// import and export of iCalendar files.
#include "gui/config/NotesPage.h"

#include "AccessibleView.h"
#include "Children.h"
#include "EventWait.h"
#include "FakeServices.h"
#include "ModalAnswer.h"
#include "NotesFakes.h"
#include "TestEnvironment.h"
#include "core/notes/Calendar.h"
#include "core/notes/ICalendar.h"
#include "core/notes/NoteTables.h"
#include "gui/dialogs/CalendarEdit.h"
#include "gui/widgets/NoteIcons.h"
#include "gui/widgets/ProgramFont.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace rz;
using test::makeNote;
using test::ModalAnswer;

namespace {

// The lowest byte is red, then green, then blue: 0x3E is 62, 0x64 is 100 and 0xA5 is 165. The row
// drawing test expects exactly QColor(62, 100, 165) behind a selected row.
constexpr std::uint32_t Selection = 0x00A5643E; // red 62, green 100, blue 165

// ModalAnswer hands its callback the open window as a plain QWidget. The cast checks at run time
// that this window is the note editor, and the answers below go through here to reach the dialog's
// own members.
TfrmCalendar &editorOf(QWidget &modal)
{
    auto *editor = qobject_cast<TfrmCalendar *>(&modal);
    EXPECT_NE(editor, nullptr) << "the open window is not the note editor";
    return *editor;
}

// A note built byte by byte, so tests can give it reserved bytes and values no editor would write.
NoteRecord rawNote(
    std::uint8_t type, const QByteArray &title, std::uint8_t day, std::uint8_t month, std::int32_t year)
{
    NoteRecord note;
    note.setEventType(type);
    note.setTitle(QString::fromLatin1(title));
    // Day, month and year are stored one by one, so a combination that QDate refuses, such as 31
    // February or month 13, can still be put into a record. makeNote takes a QDate and can't
    // express these.
    note.setDay(day);
    note.setMonth(month);
    note.setYear(year);
    note.stampSignature();
    return note;
}

// Holds a page wired to fakes: a fixed clock, a message box recorder, file dialogs that answer at
// once and a notes file in a temporary folder. No store exists after construction, so each test
// writes its file first and then calls createStore. Tests drive the page through its child widgets
// or its click methods and compare the list, the store and the file.
class NotesPageTest : public testing::Test
{
protected:
    NotesPageTest()
    {
        path = folder.path() + QStringLiteral("/calendar.dat");
        // One flat colour makes the picture recognisable later: the add test looks for it at pixel
        // 5, 5 of the editor's background label.
        configBack.fill(QColor(10, 200, 30));
        page.setEditor(&editor);
        page.setSelectionColor([] { return Selection; });
        page.setConfigBack([this] { return configBack; });
        page.setMessageBoxes(&messages);
        const auto dialog
            = [this](QWidget *, const QString &caption, const QString &start, const QString &filter) {
                  fileDialogs.push_back({ caption, start, filter });
                  return chosenFile;
              };
        page.setFileDialogs(dialog, dialog);
        // A known position lets the add test check where the editor opens, as an offset from the
        // page: 300 + 112 and 200 + 172.
        page.move(300, 200);
    }

    // The store, created with the page as its list, as the main window does; loads the file.
    void createStore()
    {
        calendar = std::make_unique<TCalendar>(&page, path, clock);
        // The page learns of the store before load() runs, so it is already attached when the
        // notes from the file arrive in its list.
        page.setCalendar(calendar.get());
        calendar->load();
    }
    // Writes the records end to end in the order given, with no header between or before them,
    // then loads that file. Tests may pass the notes out of order: the rows come out sorted by
    // month and day.
    void createStore(const std::vector<NoteRecord> &notes)
    {
        QByteArray bytes;
        for (const NoteRecord &note : notes)
            bytes += note.toBytes();
        ASSERT_TRUE(test::writeFile(path, bytes));
        createStore();
    }

    // Reads the list's model and not the store, so a test that compares rows() sees what the list
    // was last filled with. The display text of a row is the bare title; the date and the heading
    // are added by the drawing and by the accessible text.
    QStringList rows() const
    {
        QStringList out;
        const QAbstractItemModel *rows = test::child<QListView>(page, "lbEvents")->model();
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->index(i, 0).data().toString();
        return out;
    }
    void select(int row)
    {
        QListView *list = test::child<QListView>(page, "lbEvents");
        // Setting the current index through the selection model needs neither a visible page nor
        // mouse events. ClearAndSelect replaces an earlier selection, which leaves one selected
        // row.
        list->selectionModel()->setCurrentIndex(
            list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
    // The selected row and the two buttons that depend on it have to agree, so they are checked
    // together. An add, an accepted edit, a delete and an import that adds notes each end in this
    // state.
    void expectNothingSelected() const
    {
        EXPECT_EQ(page.selectedRow(), -1);
        EXPECT_FALSE(test::child<QPushButton>(page, "btEventEdit")->isEnabled());
        EXPECT_FALSE(test::child<QPushButton>(page, "btEventDel")->isEnabled());
    }
    // Calls the page's row painting directly on an image, so the page can stay hidden and the
    // state flags are chosen freely. The gray fill shows through wherever nothing was painted,
    // which is how a row without a note is recognised.
    QImage drawRow(int row, QStyle::State state) const
    {
        QImage image(281, NotesPage::RowHeight, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        page.lbEventsDrawItem(painter, row, image.rect(), state);
        return image;
    }

    // What the import and export asked of the file dialog; it answers chosenFile.
    struct FileDialog
    {
        QString caption;
        QString start;
        QString filter;
    };
    std::vector<FileDialog> fileDialogs;
    // Empty unless a test sets it, and an empty name is what a cancelled file dialog returns.
    QString chosenFile;

    // Index 0 is the import and 1 the export. QList::value gives a null pointer for an index
    // outside the menu, where at() would assert.
    QAction *icalendarAction(int index) const
    {
        return test::child<QPushButton>(page, "icalendarButton")->menu()->actions().value(index);
    }

    QTemporaryDir folder;
    QString path;
    // Today is Thursday 5 March 2026 for the page and the store. New notes get this date, and the
    // import compares single events with it to tell which have already passed.
    test::FakeClock clock { QDateTime(QDate(2026, 3, 5), QTime(9, 0)) };
    test::FakeMessageBoxes messages;
    QPixmap configBack { 320, 240 };
    TfrmCalendar editor;
    NotesPage page { clock };
    // Declared last and therefore destroyed first, while the page it fills and the clock it was
    // given still exist. For the same reason the editor and the message boxes stand above the
    // page, which is handed pointers to them.
    std::unique_ptr<TCalendar> calendar;
};

TEST_F(NotesPageTest, AddOpensAnEmptyMeetingOfTodayAndStoresTheNoteSorted)
{
    createStore({ makeNote(ntEvent, QStringLiteral("Koncert"), QDate(2026, 12, 25)) });
    // The answer has to be in place before the button is clicked: click() comes back once the
    // modal editor has closed, so the checks on the open dialog can run nowhere but in this
    // callback.
    ModalAnswer answer([](QWidget &modal) {
        TfrmCalendar &dialog = editorOf(modal);
        EXPECT_EQ(
            test::child<QLabel>(dialog, "lbEventTitle")->text(), QStringLiteral("Dodanie nowej notatki"));
        EXPECT_EQ(test::child<QComboBox>(dialog, "cbEventType")->currentText(), QStringLiteral("Spotkanie"));
        // The pages of Notebook1 are numbered like the note types, and a meeting is 1. Choosing
        // another type in the combo box has to turn to the page with the same number, as the
        // birthday does further down.
        EXPECT_EQ(test::child<QStackedWidget>(dialog, "Notebook1")->currentIndex(), 1);
        EXPECT_TRUE(test::child<QLineEdit>(dialog, "edTitle")->text().isEmpty());
        EXPECT_TRUE(dialog.descriptionText().isEmpty());
        EXPECT_EQ(test::child<QDateEdit>(dialog, "dtpEventDate")->date(), QDate(2026, 3, 5));
        EXPECT_FALSE(test::child<QPushButton>(dialog, "btOk")->isEnabled());
        EXPECT_EQ(dialog.pos(), QPoint(300 + 112, 200 + 172));
        EXPECT_EQ(dialog.size(), QSize(318, 238));
        EXPECT_EQ(
            test::child<QLabel>(dialog, "imBack")->pixmap().toImage().pixelColor(5, 5), QColor(10, 200, 30));

        // Typed key by key, as a user would. The OK button follows the text after each change:
        // "Jan" enables it, clearing disables it, and two spaces enable it again because the text
        // isn't trimmed before the check.
        QTest::keyClicks(test::child<QLineEdit>(dialog, "edTitle"), QStringLiteral("Jan"));
        EXPECT_TRUE(test::child<QPushButton>(dialog, "btOk")->isEnabled());
        test::child<QLineEdit>(dialog, "edTitle")->clear();
        EXPECT_FALSE(test::child<QPushButton>(dialog, "btOk")->isEnabled())
            << "a cleared title disables Zastosuj again";
        test::child<QLineEdit>(dialog, "edTitle")->setText(QStringLiteral("  "));
        EXPECT_TRUE(test::child<QPushButton>(dialog, "btOk")->isEnabled()) << "spaces are a title";
        test::child<QLineEdit>(dialog, "edTitle")->setText(QStringLiteral("Jan Nowak"));

        test::child<QComboBox>(dialog, "cbEventType")->setCurrentIndex(ntBirthday);
        EXPECT_EQ(test::child<QStackedWidget>(dialog, "Notebook1")->currentIndex(), int(ntBirthday));
        test::child<QPlainTextEdit>(dialog, "meDesc")->setFocus();
        QTest::keyClicks(test::child<QPlainTextEdit>(dialog, "meDesc"), QStringLiteral("kwiaty"));
        // In the description Return makes a line break, although in the title field the same key
        // presses the default button. The break is stored as two characters, so "kwiaty" and
        // "tort" become the 12 characters of "kwiaty\r\ntort".
        QTest::keyClick(test::child<QPlainTextEdit>(dialog, "meDesc"), Qt::Key_Return);
        QTest::keyClicks(test::child<QPlainTextEdit>(dialog, "meDesc"), QStringLiteral("tort"));
        test::child<QDateEdit>(dialog, "dtpEventDate")->setDate(QDate(1980, 1, 2));
        QTest::mouseClick(test::child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
    });
    test::child<QPushButton>(page, "btEventAdd")->click();
    EXPECT_EQ(answer.answered(), 1);
    EXPECT_FALSE(answer.missed());

    ASSERT_EQ(calendar->count(), 2);
    // The new note is found at index 0 because 2 January comes before 25 December in the order of
    // the store.
    const NoteRecord &added = *calendar->item(0);
    EXPECT_EQ(added.eventType(), ntBirthday);
    EXPECT_EQ(added.title(), QStringLiteral("Jan Nowak"));
    EXPECT_EQ(added.description(), QStringLiteral("kwiaty\r\ntort"));
    EXPECT_EQ(added.date(), QDate(1980, 1, 2));
    EXPECT_TRUE(added.hasSignature());
    // The three reserved bytes of a note made in the editor are zero. An edit, in contrast, has to
    // leave whatever they held.
    EXPECT_EQ(added.toBytes().mid(NoteRecord::ReservedAt, 3), QByteArray(3, '\0'));
    EXPECT_EQ(rows(), (QStringList { "Jan Nowak", "Koncert" }));
    expectNothingSelected();
}

TEST_F(NotesPageTest, CancelledAddChangesNothing)
{
    createStore({ makeNote(ntEvent, QStringLiteral("Koncert"), QDate(2026, 12, 25)) });
    ModalAnswer answer([](QWidget &modal) {
        TfrmCalendar &dialog = editorOf(modal);
        // With a title entered the dialog could have been confirmed, so it is the cancel button
        // alone that keeps the note out of the list.
        test::child<QLineEdit>(dialog, "edTitle")->setText(QStringLiteral("Jan"));
        QTest::mouseClick(test::child<QPushButton>(dialog, "btCancel"), Qt::LeftButton);
    });
    page.btEventAddClick();
    EXPECT_EQ(answer.answered(), 1);
    EXPECT_EQ(rows(), (QStringList { "Koncert" }));
}

TEST_F(NotesPageTest, EditChangesTheNoteInPlaceAndKeepsItsOtherBytes)
{
    // Marks are placed in bytes that the editor doesn't show: the first and third reserved byte
    // and the last of four signature bytes. If an edit rebuilt the record from the dialog's
    // fields, these marks would be lost and the comparison of bytes below would fail.
    NoteRecord march = rawNote(ntMeeting, "Jan", 7, 3, 2026);
    QByteArray bytes = march.toBytes();
    bytes[NoteRecord::ReservedAt] = 'r';
    bytes[NoteRecord::ReservedAt + 2] = '\x7F';
    bytes[NoteRecord::SignatureAt + 3] = 'X'; // a later record's signature is not checked
    // The text is stored behind a count byte. The count of 3 covers "a\r\n", and the four Z lie
    // behind the end of the text, so the editor must show "a" and a line break and no Z. The
    // literal is split because "a" is a hex digit and would otherwise be read as part of the \x
    // escape.
    bytes.replace(NoteRecord::DescriptionAt, 8,
        QByteArray("\x03"
                   "a\r\nZZZZ"));
    march = NoteRecord(std::span<const std::uint8_t, NoteRecord::Size>(
        reinterpret_cast<const std::uint8_t *>(bytes.constData()), NoteRecord::Size));
    // The altered record stands second in the file, since the check of the signature concerns the
    // first one. The dates of 5 January, 7 March and 9 May are already in order, so "Jan" is row
    // 1.
    createStore({ rawNote(ntEvent, "Styczniowe", 5, 1, 2026), march, rawNote(ntTask, "Majowe", 9, 5, 2026) });
    ASSERT_EQ(rows(), (QStringList { "Styczniowe", "Jan", "Majowe" }));

    select(1);
    EXPECT_TRUE(test::child<QPushButton>(page, "btEventEdit")->isEnabled());
    EXPECT_TRUE(test::child<QPushButton>(page, "btEventDel")->isEnabled());
    ModalAnswer answer([](QWidget &modal) {
        TfrmCalendar &dialog = editorOf(modal);
        EXPECT_EQ(test::child<QLabel>(dialog, "lbEventTitle")->text(), QStringLiteral("Edycja notatki"));
        EXPECT_EQ(test::child<QComboBox>(dialog, "cbEventType")->currentIndex(), int(ntMeeting));
        EXPECT_EQ(test::child<QStackedWidget>(dialog, "Notebook1")->currentIndex(), int(ntMeeting));
        EXPECT_EQ(test::child<QLineEdit>(dialog, "edTitle")->text(), QStringLiteral("Jan"));
        EXPECT_EQ(dialog.descriptionText(), QStringLiteral("a\n"));
        EXPECT_EQ(test::child<QDateEdit>(dialog, "dtpEventDate")->date(), QDate(2026, 3, 7));
        EXPECT_TRUE(test::child<QPushButton>(dialog, "btOk")->isEnabled());
        test::child<QLineEdit>(dialog, "edTitle")->setText(QStringLiteral("Janek"));
        // The new date would sort before 5 January. That the row still stands in the middle
        // afterwards proves the edit didn't sort.
        test::child<QDateEdit>(dialog, "dtpEventDate")->setDate(QDate(2027, 1, 2));
        QTest::keyClick(test::child<QLineEdit>(dialog, "edTitle"), Qt::Key_Return); // the default button
    });
    test::child<QPushButton>(page, "btEventEdit")->click();
    EXPECT_EQ(answer.answered(), 1);

    // The note keeps its row until the store is sorted again.
    EXPECT_EQ(rows(), (QStringList { "Styczniowe", "Janek", "Majowe" }));
    expectNothingSelected();
    // The expected record is the original with the same two setters applied. Comparing whole
    // records then covers the type, the description and the bytes no field shows, not just the
    // title and date that were changed.
    NoteRecord edited = march;
    edited.setTitle(QStringLiteral("Janek"));
    edited.setDate(QDate(2027, 1, 2));
    EXPECT_EQ(calendar->item(1)->toBytes(), edited.toBytes()) << "signature and reserved bytes stay";
    // The length is passed because the middle byte is zero; without it the literal would end after
    // "r".
    EXPECT_EQ(calendar->item(1)->toBytes().mid(NoteRecord::ReservedAt, 3), QByteArray("r\0\x7F", 3));

    // The next add starts afresh in the same dialog, and sorts: the note of 2 January goes first.
    ModalAnswer add([](QWidget &modal) {
        TfrmCalendar &dialog = editorOf(modal);
        EXPECT_EQ(
            test::child<QLabel>(dialog, "lbEventTitle")->text(), QStringLiteral("Dodanie nowej notatki"));
        EXPECT_EQ(test::child<QComboBox>(dialog, "cbEventType")->currentIndex(), int(ntMeeting));
        EXPECT_TRUE(test::child<QLineEdit>(dialog, "edTitle")->text().isEmpty());
        EXPECT_TRUE(dialog.descriptionText().isEmpty());
        EXPECT_EQ(test::child<QDateEdit>(dialog, "dtpEventDate")->date(), QDate(2026, 3, 5));
        EXPECT_FALSE(test::child<QPushButton>(dialog, "btOk")->isEnabled());
        test::child<QLineEdit>(dialog, "edTitle")->setText(QStringLiteral("Nowa"));
        dialog.accept();
    });
    page.btEventAddClick();
    // Sorting goes by month and day and leaves the year out: "Janek" of 2 January 2027 comes
    // before "Styczniowe" of 5 January 2026. "Nowa" has today's date, 5 March, and lands before 9
    // May.
    EXPECT_EQ(rows(), (QStringList { "Janek", "Styczniowe", "Nowa", "Majowe" }));
}

// A cancelled edit (Anuluj, or Escape) changes nothing: the note stays as it was and stays
// selected, and the focus goes back to where the editor was opened from. After "Zastosuj" the
// selection goes with the refill and the focus, whose button is disabled now, to the list.
TEST_F(NotesPageTest, CancelledEditKeepsTheNoteItsSelectionAndTheFocus)
{
    createStore({ makeNote(ntEvent, QStringLiteral("A"), QDate(2026, 3, 5)),
        makeNote(ntTask, QStringLiteral("Zadzwonić"), QDate(2026, 3, 6), QStringLiteral("x\r\ny")) });
    page.show();
    page.activateWindow();
    // Focus can be checked only in a window that is shown and active, so the test stops here if
    // the window system doesn't activate the page.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    auto *list = test::child<QListView>(page, "lbEvents");
    auto *edit = test::child<QPushButton>(page, "btEventEdit");
    struct Case
    {
        const char *from;
        bool escape;
    };
    for (const Case c :
        { Case { "btEventEdit", true }, Case { "btEventEdit", false }, Case { "lbEvents", true } }) {
        SCOPED_TRACE(testing::Message() << c.from << (c.escape ? " Escape" : " Anuluj"));
        // A copy, because the record inside the store is the very thing a wrongly applied edit
        // would change.
        const NoteRecord before = *calendar->item(1);
        select(1);
        // btEventEditClick is called directly below, and a direct call moves no focus as a real
        // click might. The focus is therefore put on the control that the case says the editor was
        // opened from.
        test::child<QWidget>(page, c.from)->setFocus(Qt::TabFocusReason);
        ModalAnswer answer([&c](QWidget &modal) {
            TfrmCalendar &dialog = editorOf(modal);
            test::child<QLineEdit>(dialog, "edTitle")->setText(QStringLiteral("Inny"));
            // The type is changed along with the title, so a cancel that kept either of them would
            // show in the comparison with the earlier record.
            test::child<QComboBox>(dialog, "cbEventType")->setCurrentIndex(ntEvent);
            if (c.escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(test::child<QPushButton>(dialog, "btCancel"), Qt::LeftButton);
        });
        page.btEventEditClick();
        EXPECT_EQ(answer.answered(), 1);
        EXPECT_EQ(*calendar->item(1), before);
        EXPECT_EQ(page.selectedRow(), 1);
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_TRUE(test::child<QPushButton>(page, "btEventDel")->isEnabled());
        // The control the window gives the focus to as it is active again.
        EXPECT_EQ(page.focusWidget(), test::child<QWidget>(page, c.from))
            << (page.focusWidget() ? page.focusWidget()->objectName().toStdString() : "none");
    }

    select(1);
    edit->setFocus(Qt::TabFocusReason);
    // Confirming without a change still counts as an edit: the list is refilled, the selection
    // goes and the Edit button is disabled. The focus can't stay on a disabled button and has to
    // move to the list.
    ModalAnswer answer([](QWidget &modal) {
        QTest::mouseClick(test::child<QPushButton>(editorOf(modal), "btOk"), Qt::LeftButton);
    });
    page.btEventEditClick();
    EXPECT_EQ(answer.answered(), 1);
    expectNothingSelected();
    EXPECT_EQ(page.focusWidget(), list);
}

// Another program (an import from the command line) writes the notes file while the page is open:
// its notes join the list without a reload, the notes added here stay, and the selected note stays
// selected. While the editor is open the rows stay as they are, so the edit lands on its note.
TEST_F(NotesPageTest, NotesWrittenByAnotherProgramJoinTheOpenList)
{
    createStore({ makeNote(ntEvent, QStringLiteral("B"), QDate(2026, 3, 10)),
        makeNote(ntEvent, QStringLiteral("D"), QDate(2026, 3, 20)) });
    // This note is in the store but not in the file, so the other program can't know of it. It
    // must survive when the page takes in the changed file. By date it stands between B and D,
    // which makes D row 2.
    calendar->insert(makeNote(ntTask, QStringLiteral("Tutaj"), QDate(2026, 3, 15)));
    select(2); // D
    const auto writeElsewhere = [this](const QString &title, QDate date) {
        // As the command line's import does: its own store on the file, replaced by a rename.
        TCalendar other(nullptr, path, clock);
        // Loading first keeps B and D in the file that is written back. The second store has no
        // list, hence the nullptr, so it doesn't touch the page.
        other.load();
        other.insert(makeNote(ntMeeting, title, date));
        ASSERT_TRUE(other.write());
    };
    writeElsewhere(QStringLiteral("A"), QDate(2026, 3, 6));
    // The change is noticed by the running event loop, not during the write, so the test waits up
    // to three seconds for the fourth row.
    ASSERT_TRUE(test::waitUntil([this] { return rows().size() == 4; }, 3000))
        << rows().join(u',').toStdString();
    EXPECT_EQ(rows(), (QStringList { "A", "B", "Tutaj", "D" }));
    // D moved from row 2 to row 3 when A was placed before it. The selection has to follow the
    // note and not the row number.
    EXPECT_EQ(page.selectedRow(), 3);
    EXPECT_TRUE(test::child<QPushButton>(page, "btEventEdit")->isEnabled());

    // Again, with the file replaced once before: the watch goes on. Now while the editor is open.
    select(1); // B
    ModalAnswer answer([&](QWidget &modal) {
        writeElsewhere(QStringLiteral("C"), QDate(2026, 3, 12));
        // Gives the change 300 ms to be noticed inside the editor's modal loop. If the rows moved
        // now, the edit could land on another note than the one that was opened.
        test::runFor(300);
        EXPECT_EQ(rows().size(), 4) << "the rows changed under the editor";
        test::child<QLineEdit>(editorOf(modal), "edTitle")->setText(QStringLiteral("B2"));
        QTest::mouseClick(test::child<QPushButton>(modal, "btOk"), Qt::LeftButton);
    });
    page.btEventEditClick();
    EXPECT_EQ(answer.answered(), 1);
    // The postponed note joins once the editor is closed. The file still holds the edited note
    // under its old title "B", and that must not come back as a sixth row beside "B2". C, of 12
    // March, falls between 10 and 15 March.
    ASSERT_TRUE(test::waitUntil([this] { return rows().size() == 5; }, 3000))
        << rows().join(u',').toStdString();
    EXPECT_EQ(rows(), (QStringList { "A", "B2", "C", "Tutaj", "D" }));
}

TEST_F(NotesPageTest, DeleteRemovesTheSelectedNoteAtOnce)
{
    createStore({ makeNote(ntEvent, QStringLiteral("A"), QDate(2026, 3, 6)),
        makeNote(ntEvent, QStringLiteral("B"), QDate(2026, 3, 7)) });
    // Without a selection the call has to be harmless, even though the disabled button normally
    // prevents it.
    page.btEventDelClick(); // nothing selected
    EXPECT_EQ(rows(), (QStringList { "A", "B" }));
    select(0);
    test::child<QPushButton>(page, "btEventDel")->click();
    EXPECT_EQ(rows(), (QStringList { "B" }));
    EXPECT_EQ(calendar->count(), 1);
    expectNothingSelected();
    // No message box was asked for, so the note is deleted without a question.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(NotesPageTest, AssistiveTechnologyReadsTheRowsAsDrawnAndTheSelection)
{
    // Given from December back to January on purpose: the order read below can come only from the
    // sorting in the store.
    createStore({ makeNote(ntEvent, QStringLiteral("Koncert"), QDate(2026, 12, 25)),
        makeNote(ntMeeting, QStringLiteral("Jan"), QDate(2026, 3, 7)),
        makeNote(ntBirthday, QStringLiteral("Ola"), QDate(1980, 1, 2)) });
    // accessibleRows returns a snapshot, so it is called again after each change instead of
    // looking at the earlier result.
    test::AccessibleRows read = test::accessibleRows(test::child<QListView>(page, "lbEvents"));
    EXPECT_EQ(read.role, QAccessible::List);
    EXPECT_EQ(read.name, QStringLiteral("Notatki"));
    // Store order, each row its date and heading; no years.
    EXPECT_EQ(read.rows, (QStringList { "02.I Urodziny Ola", "07.III Spotkanie z Jan", "25.XII Koncert" }));
    EXPECT_TRUE(read.selected.isEmpty());

    select(1);
    EXPECT_EQ(test::accessibleRows(test::child<QListView>(page, "lbEvents")).selected, QList<int> { 1 });

    // An edit in place and a delete read as the list then draws.
    ModalAnswer answer([](QWidget &modal) {
        TfrmCalendar &dialog = editorOf(modal);
        // The heading joins a word for the type with the title. Changing a meeting to an
        // anniversary therefore turns "Spotkanie z Jan" into "Rocznica Ślubu", while an event such
        // as "Koncert" shows its title alone.
        test::child<QComboBox>(dialog, "cbEventType")->setCurrentIndex(ntAnniversary);
        test::child<QLineEdit>(dialog, "edTitle")->setText(QStringLiteral("Ślubu"));
        QTest::mouseClick(test::child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
    });
    page.btEventEditClick();
    EXPECT_EQ(answer.answered(), 1);
    read = test::accessibleRows(test::child<QListView>(page, "lbEvents"));
    EXPECT_EQ(read.rows, (QStringList { "02.I Urodziny Ola", "07.III Rocznica Ślubu", "25.XII Koncert" }));
    EXPECT_TRUE(read.selected.isEmpty());
    select(0);
    page.btEventDelClick();
    EXPECT_EQ(test::accessibleRows(test::child<QListView>(page, "lbEvents")).rows,
        (QStringList { "07.III Rocznica Ślubu", "25.XII Koncert" }));
}

TEST_F(NotesPageTest, TheEditorsControlsAreNamedAndEscapeCancelsAsAnulujDoes)
{
    createStore();
    ModalAnswer answer([](QWidget &modal) {
        TfrmCalendar &dialog = editorOf(modal);
        EXPECT_EQ(test::accessibleLabel(&dialog), QStringLiteral("Dodanie nowej notatki"));
        EXPECT_EQ(test::accessibleLabel(test::child<QComboBox>(dialog, "cbEventType")),
            QStringLiteral("Rodzaj notatki"));
        // The title field is named by the caption its type's page shows over it.
        EXPECT_EQ(
            test::accessibleLabel(test::child<QLineEdit>(dialog, "edTitle")), QStringLiteral("Spotkanie z"));
        // The accessible name has to be renewed when the type changes. A name set once on opening
        // would still say "Spotkanie z" for a birthday.
        test::child<QComboBox>(dialog, "cbEventType")->setCurrentIndex(ntBirthday);
        EXPECT_EQ(
            test::accessibleLabel(test::child<QLineEdit>(dialog, "edTitle")), QStringLiteral("Urodziny"));
        EXPECT_EQ(
            test::accessibleLabel(test::child<QDateEdit>(dialog, "dtpEventDate")), QStringLiteral("Data"));
        EXPECT_EQ(test::accessibleLabel(test::child<QPlainTextEdit>(dialog, "meDesc")),
            QStringLiteral("Notatka (Opcjonalnie)"));
        // A title is entered first, so that an Escape that confirmed the dialog would leave a note
        // in the store.
        test::child<QLineEdit>(dialog, "edTitle")->setText(QStringLiteral("Jan"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    page.btEventAddClick();
    EXPECT_EQ(answer.answered(), 1);
    EXPECT_FALSE(answer.missed());
    EXPECT_EQ(calendar->count(), 0);
}

TEST_F(NotesPageTest, DoubleClickEditsTheRowAndDoesNothingWithoutOne)
{
    createStore({ makeNote(ntEvent, QStringLiteral("A"), QDate(2026, 3, 6)) });
    // The page needs its real size and has to be shown before the list has a layout, from which
    // the mouse positions below are taken.
    page.resize(NotesPage::PageSize);
    page.show();
    QListView *list = test::child<QListView>(page, "lbEvents");
    // One row of 15 pixels fills the top of the list, so a point 5 pixels above the bottom edge
    // hits no row.
    const QPoint belowRows(100, list->viewport()->height() - 5);
    {
        // An editor that opened here against expectation would be rejected by this answer and
        // counted, so the check of answered() would catch it. The inner block removes the answer
        // before the next one is set up.
        ModalAnswer answer([](QWidget &modal) { editorOf(modal).reject(); }, 300);
        page.lbEventsDblClick();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, belowRows);
        test::runFor(50);
        EXPECT_EQ(answer.answered(), 0);
        expectNothingSelected();
    }
    {
        ModalAnswer answer([](QWidget &modal) { editorOf(modal).reject(); });
        const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
        // A single click selects the row and opens nothing. The double click that follows opens
        // the editor on the row selected here.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        EXPECT_EQ(page.selectedRow(), 0);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        EXPECT_EQ(answer.answered(), 1);
        // Cancelled: the row stays selected.
        EXPECT_EQ(page.selectedRow(), 0);
    }
}

TEST_F(NotesPageTest, OverlongTextsAreCutAndForeignCharactersStoredAsQuestionMarks)
{
    createStore();
    // 61 characters, one more than the field takes: the cut at 60 keeps the "Ż" and drops the "Z".
    // The description has 201, of which the last, the "e", goes.
    const QString title = QString(59, u'T') + QStringLiteral("ŻZ");
    const QString description = QString(200, u'd') + u'e';
    ModalAnswer answer([&](QWidget &modal) {
        TfrmCalendar &dialog = editorOf(modal);
        test::child<QLineEdit>(dialog, "edTitle")->setText(title);
        EXPECT_EQ(test::child<QLineEdit>(dialog, "edTitle")->text(), title.left(60));
        test::child<QPlainTextEdit>(dialog, "meDesc")->setPlainText(description);
        EXPECT_EQ(dialog.descriptionText(), description.left(200));
        // A full field refuses more typing, a line break too (it takes two characters).
        QTest::keyClicks(test::child<QPlainTextEdit>(dialog, "meDesc"), QStringLiteral("xy"));
        QTest::keyClick(test::child<QPlainTextEdit>(dialog, "meDesc"), Qt::Key_Return);
        EXPECT_EQ(dialog.descriptionText(), description.left(200));
        dialog.accept();
    });
    page.btEventAddClick();
    ASSERT_EQ(calendar->count(), 1);
    EXPECT_EQ(calendar->item(0)->title(), title.left(60));
    EXPECT_EQ(calendar->item(0)->description(), description.left(200));

    // The second note checks the conversion to single bytes. Characters without a place in the
    // code page become one question mark each, also the emoji, which is two UTF-16 units in the
    // QString.
    ModalAnswer foreign([](QWidget &modal) {
        TfrmCalendar &dialog = editorOf(modal);
        test::child<QLineEdit>(dialog, "edTitle")->setText(QStringLiteral("Zadzwoń 日本 😀"));
        test::child<QPlainTextEdit>(dialog, "meDesc")->setPlainText(QStringLiteral("€ → ą\nб"));
        dialog.accept();
    });
    page.btEventAddClick();
    ASSERT_EQ(calendar->count(), 2);
    const QByteArray bytes = calendar->item(1)->toBytes();
    // Windows-1250: ń 0xF1, € 0x80, ą 0xB9; the rest has no byte there.
    EXPECT_EQ(bytes.mid(NoteRecord::TitleAt, 13),
        QByteArray("\x0C"
                   "Zadzwo\xF1 ?? ?"));
    EXPECT_EQ(bytes.mid(NoteRecord::DescriptionAt, 9), QByteArray("\x08\x80 ? \xB9\r\n?"));
}

TEST_F(NotesPageTest, DamagedValuesListDrawEditAndDeleteSafely)
{
    // Out-of-range types, months and days, as a damaged file may hold them; the first record is
    // whole so the file loads.
    createStore({ rawNote(ntMeeting, "Dobra", 7, 3, 2026), rawNote(9, "Typ", 5, 4, 2026),
        rawNote(ntBirthday, "Miesiac", 5, 13, 1980), rawNote(200, "Zero", 0, 0, 0),
        rawNote(ntTask, "Dzien", 31, 2, 2026), rawNote(ntEvent, "Rok", 1, 1, 99) });
    ASSERT_EQ(calendar->count(), 6);
    // There is nothing to compare here. The drawing has to get through types such as 200, month 13
    // and day 0 in the normal and the selected state without reading outside its tables.
    for (int row = 0; row < calendar->count(); ++row) {
        drawRow(row, QStyle::State_Enabled);
        drawRow(row, QStyle::State_Selected | QStyle::State_HasFocus);
    }
    page.resize(NotesPage::PageSize);
    page.show();
    // Renders the whole page as well, so the damaged rows also go through the list view's own
    // painting.
    page.grab();

    // Notes whose stored date is no date the picker can show open no dialog and stay as they were.
    const std::vector<NoteRecord> before = calendar->notes();
    for (int row = 0; row < calendar->count(); ++row) {
        const QDate date = calendar->item(row)->date();
        if (TfrmCalendar::canShowDate(date))
            continue;
        SCOPED_TRACE(calendar->item(row)->title().toStdString());
        // This answer would accept the dialog, so an editor that opened by mistake shows twice: in
        // answered() and possibly in the notes, which are compared after the loop.
        ModalAnswer answer([](QWidget &modal) { editorOf(modal).accept(); }, 300);
        select(row);
        page.btEventEditClick();
        test::runFor(20);
        EXPECT_EQ(answer.answered(), 0);
    }
    EXPECT_EQ(calendar->notes(), before);

    // An unknown type is shown as an event and kept when the dialog is cancelled.
    int unknown = 0;
    while (calendar->item(unknown)->title() != QStringLiteral("Typ"))
        ++unknown;
    ASSERT_EQ(calendar->item(unknown)->eventType(), 9);
    select(unknown);
    ModalAnswer cancel([](QWidget &modal) {
        EXPECT_EQ(test::child<QComboBox>(editorOf(modal), "cbEventType")->currentIndex(), int(ntEvent));
        editorOf(modal).reject();
    });
    page.btEventEditClick();
    EXPECT_EQ(cancel.answered(), 1);
    EXPECT_EQ(calendar->item(unknown)->eventType(), 9);

    // Deleting clears the selection, so each round selects the last row anew. The loop ends
    // because the count drops by one each time.
    while (calendar->count() > 0) {
        select(calendar->count() - 1);
        page.btEventDelClick();
    }
    EXPECT_TRUE(rows().isEmpty());
    expectNothingSelected();
}

TEST_F(NotesPageTest, RowsAreDrawnInTheirTypeColoursWithIconDateAndHeading)
{
    std::vector<NoteRecord> notes;
    // The days run upwards with the type from 7 March, so after sorting the row number equals the
    // type number. The loops below rely on this when they pass one value to both drawRow and
    // typeColour.
    for (int type = 0; type < NoteTypeCount; ++type)
        notes.push_back(makeNote(std::uint8_t(type), QStringLiteral("Jan"), QDate(1980, 3, 7 + type)));
    createStore(notes);
    EXPECT_EQ(test::child<QListView>(page, "lbEvents")->font().pixelSize(), 9);

    // Counts the pixels from column "from" up to but not including "to" that differ from the
    // background. Smoothed edges of letters count too, so the tests use limits such as "more than
    // 10" and not exact numbers.
    const auto textPixels = [](const QImage &image, int from, int to, const QColor &background) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = from; x < to; ++x)
                count += image.pixelColor(x, y) != background;
        return count;
    };
    for (int type = 0; type < NoteTypeCount; ++type) {
        SCOPED_TRACE(type);
        const QColor colour = typeColour(std::uint8_t(type));
        const QImage row = drawRow(type, QStyle::State_Enabled);
        // The image is 281 wide and 15 high, so these two points lie at half height near the left
        // and right edge, clear of the picture and of this short text. They show the plain
        // background.
        EXPECT_EQ(row.pixelColor(1, 7), colour);
        EXPECT_EQ(row.pixelColor(278, 7), colour);
        // The type's picture at 3, 1.
        const QImage icon = noteIcon(std::uint8_t(type), 12).toImage();
        ASSERT_EQ(icon.size(), QSize(12, 12));
        // The picture is painted over the type's colour first, because its transparent parts show
        // the row's background. Comparing with the bare icon would fail there.
        QImage expectedIcon(12, 12, QImage::Format_RGB32);
        expectedIcon.fill(colour);
        // The painter is a temporary and ends with this statement, so the image is finished before
        // it is compared.
        QPainter(&expectedIcon).drawImage(0, 0, icon);
        EXPECT_EQ(row.copy(3, 1, 12, 12), expectedIcon);
        // The date from x = 20, the heading from x = 80, nothing between the picture and the date.
        EXPECT_EQ(textPixels(row, 15, 20, colour), 0);
        EXPECT_GT(textPixels(row, 20, 60, colour), 10);
        EXPECT_GT(textPixels(row, 80, 200, colour), 10);
    }
    // "Spotkanie z Jan" is longer than "Jan": the meeting's heading reaches further.
    EXPECT_GT(textPixels(drawRow(1, QStyle::State_Enabled), 100, 200, typeColour(1)),
        textPixels(drawRow(0, QStyle::State_Enabled), 100, 200, typeColour(0)));

    // Selected: the skin's selection colour behind white text.
    const QImage selected = drawRow(2, QStyle::State_Selected | QStyle::State_Enabled);
    EXPECT_EQ(selected.pixelColor(278, 7), QColor(62, 100, 165));
    // The search accepts near white, with a lightness above 230, since smoothing may leave thin
    // strokes short of pure white.
    bool white = false;
    for (int x = 20; x < 200; ++x)
        for (int y = 0; y < NotesPage::RowHeight; ++y)
            white = white || selected.pixelColor(x, y).lightness() > 230;
    EXPECT_TRUE(white);

    // A disabled list: button face whatever the selection.
    test::child<QListView>(page, "lbEvents")->setEnabled(false);
    // Read after the list is disabled, so the colour comes from the palette as it applies to a
    // disabled widget.
    const QColor face = test::child<QListView>(page, "lbEvents")->palette().color(QPalette::Button);
    EXPECT_EQ(drawRow(2, QStyle::State_Selected).pixelColor(278, 7), face);
    EXPECT_EQ(drawRow(3, QStyle::State_None).pixelColor(278, 7), face);
    test::child<QListView>(page, "lbEvents")->setEnabled(true);

    // A row with no note draws nothing.
    const QImage none = drawRow(9, QStyle::State_Selected);
    // The row index is past the last note, so the gray that drawRow filled in has to be untouched.
    EXPECT_EQ(none.pixelColor(1, 7), QColor(Qt::gray));

    // Rows are 15 pixels high.
    page.resize(NotesPage::PageSize);
    page.show();
    QListView *list = test::child<QListView>(page, "lbEvents");
    EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).height(), NotesPage::RowHeight);
}

// A heading wider than its row ends in "…" before the row's edge instead of being cut mid-letter.
TEST_F(NotesPageTest, ALongHeadingEndsInAnEllipsisInsideTheRow)
{
    createStore({ makeNote(ntTask, QString(60, u'W'), QDate(2026, 3, 7)),
        makeNote(ntTask, QStringLiteral("Krótki"), QDate(2026, 3, 8)) });
    const QColor colour = typeColour(ntTask);
    // Counts columns that contain at least one pixel of text, whatever their number of pixels.
    // That suits the question asked here, how far to the right the text reaches.
    const auto textColumns = [&colour](const QImage &image, int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x) {
            bool text = false;
            for (int y = 0; y < image.height(); ++y)
                text = text || image.pixelColor(x, y) != colour;
            count += text;
        }
        return count;
    };
    const QImage longRow = drawRow(0, QStyle::State_Enabled);
    EXPECT_EQ(textColumns(longRow, longRow.width() - 3, longRow.width()), 0) << "nothing at the row's edge";
    // For the width of 281 this looks at columns 261 to 277. The text has to come this close to
    // the edge, while the three columns after it stay empty; a heading cut off much too early
    // would pass the first check but fail this one.
    EXPECT_GT(textColumns(longRow, longRow.width() - 20, longRow.width() - 3), 3) << "the ellipsis near it";
    const QImage shortRow = drawRow(1, QStyle::State_Enabled);
    EXPECT_EQ(textColumns(shortRow, 160, shortRow.width()), 0) << "a short heading as it is";
}

TEST_F(NotesPageTest, AStoreFreedWhileTheEditorIsOpenIsNotTouched)
{
    createStore({ makeNote(ntEvent, QStringLiteral("A"), QDate(2026, 3, 6)) });
    select(0);
    // The page is detached before the store is freed, as it would otherwise keep a pointer to a
    // deleted object. The dialog is then accepted with a changed title, so the page comes back
    // from the editor with an edit to apply and no store to put it in.
    ModalAnswer answer([this](QWidget &modal) {
        // The main window closes: it detaches the page and frees the store.
        page.setCalendar(nullptr);
        calendar.reset();
        test::child<QLineEdit>(editorOf(modal), "edTitle")->setText(QStringLiteral("B"));
        editorOf(modal).accept();
    });
    page.btEventEditClick();
    EXPECT_EQ(answer.answered(), 1);
    EXPECT_TRUE(rows().isEmpty());
    expectNothingSelected();

    // The next add finds no store and has to return without opening the editor; the answer stands
    // by to close one that appears anyway.
    ModalAnswer none([](QWidget &modal) { editorOf(modal).reject(); }, 300);
    page.btEventAddClick();
    EXPECT_EQ(none.answered(), 0) << "no store, no dialog";
}

TEST_F(NotesPageTest, TheICalendarButtonSitsBetweenEditAndDeleteWithImportAndExport)
{
    // The size hint depends on the font. The page stands alone here, so it is given the program's
    // font before the caption is measured against the button's 101 pixels.
    page.setFont(programFont());
    QPushButton *button = test::child<QPushButton>(page, "icalendarButton");
    EXPECT_EQ(button->text(), QStringLiteral("iCalendar"));
    EXPECT_EQ(button->geometry(), QRect(130, 190, 101, 22));
    EXPECT_LE(button->sizeHint().width(), button->width()) << "the caption and the menu arrow fit";
    ASSERT_NE(button->menu(), nullptr);
    ASSERT_EQ(button->menu()->actions().size(), 2);
    EXPECT_EQ(icalendarAction(0)->text(), QStringLiteral("Importuj z pliku iCalendar…"));
    EXPECT_EQ(icalendarAction(1)->text(), QStringLiteral("Eksportuj do pliku iCalendar…"));

    // Each entry asks for its file; a cancelled dialog does nothing more.
    createStore();
    icalendarAction(0)->trigger();
    icalendarAction(1)->trigger();
    ASSERT_EQ(fileDialogs.size(), 2u);
    EXPECT_EQ(fileDialogs[0].caption, QStringLiteral("Importuj z pliku iCalendar"));
    EXPECT_EQ(fileDialogs[1].caption, QStringLiteral("Eksportuj do pliku iCalendar"));
    for (const FileDialog &dialog : fileDialogs)
        EXPECT_EQ(dialog.filter, QStringLiteral("Kalendarz iCalendar (*.ics)"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(calendar->count(), 0);
}

TEST_F(NotesPageTest, ImportAddsTheNotesTellsWhatWasSkippedAndLeavesTheFileForTheSave)
{
    createStore({ makeNote(ntEvent, QStringLiteral("Koncert"), QDate(2026, 12, 25)) });
    const QByteArray fileBefore = test::readFile(path);
    // The file lies in a folder of its own, so that the later check of the export's starting
    // folder can tell it from the home folder used by default.
    chosenFile = folder.filePath(QStringLiteral("import/kalendarz.ics"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("import"))));
    // Six events, three of each fate. The trip, Jan and the yearly birthday are added. "Minione"
    // was on 1 January, before today's 5 March, and doesn't repeat; "Kiedyś" has no date;
    // "Koncert" matches the stored note in title and date. The birthday of 1980 is older still but
    // is kept because it recurs.
    ASSERT_TRUE(test::writeFile(chosenFile,
        QByteArray(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//PL\r\n"
            "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20260410\r\nSUMMARY:Wycieczka\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20260320T100000\r\nSUMMARY:Jan\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:3\r\nDTSTART;VALUE=DATE:19800102\r\nRRULE:FREQ=YEARLY\r\n"
            "CATEGORIES:BIRTHDAY\r\nSUMMARY:Ola\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:4\r\nDTSTART;VALUE=DATE:20260101\r\nSUMMARY:Minione\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:5\r\nSUMMARY:Kiedyś\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:6\r\nDTSTART;VALUE=DATE:20261225\r\nSUMMARY:Koncert\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n")));

    // trigger() returns while the file is still being read, so the button can be checked in its
    // disabled state. The result arrives later through the event loop, which waitUntil keeps
    // running.
    icalendarAction(0)->trigger();
    EXPECT_FALSE(test::child<QPushButton>(page, "icalendarButton")->isEnabled())
        << "the file is being read; one import at a time";
    ASSERT_TRUE(test::waitUntil([this] { return !messages.shown.isEmpty(); }, 10000));
    EXPECT_TRUE(test::child<QPushButton>(page, "icalendarButton")->isEnabled());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Rozbudzik!"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.shown[0].text,
        QStringLiteral("Dodano notatek: 3.\n"
                       "Pominięto: 3\n"
                       "– już są wśród notatek: 1\n"
                       "– bez daty: 1\n"
                       "– jednorazowe, które już minęły: 1\n"
                       "\n"
                       "Notatki zostaną zapisane po zatwierdzeniu konfiguracji."));
    EXPECT_EQ(rows(), (QStringList { "Ola", "Jan", "Wycieczka", "Koncert" }));
    expectNothingSelected();
    EXPECT_EQ(calendar->item(0)->eventType(), ntBirthday);
    EXPECT_EQ(calendar->item(1)->eventType(), ntEvent) << "a time of day makes no meeting";
    EXPECT_EQ(test::readFile(path), fileBefore)
        << "the notes file is written when the configuration is confirmed";

    // The export dialog starts where the imported file was.
    chosenFile.clear();
    icalendarAction(1)->trigger();
    EXPECT_EQ(fileDialogs.back().start, folder.filePath(QStringLiteral("import/notatki.ics")));

    // Saving and loading into a second store shows that the imported notes survive the trip
    // through the notes file unchanged.
    ASSERT_TRUE(calendar->save());
    TCalendar reloaded(nullptr, path, clock);
    reloaded.load();
    EXPECT_EQ(reloaded.notes(), calendar->notes());
}

TEST_F(NotesPageTest, AFailedImportShowsItsErrorAndChangesNothing)
{
    struct Case
    {
        const char *name;
        // Without contents the case uses the path that was never written; otherwise the bytes go
        // to plik.ics, which each such case overwrites.
        std::optional<QByteArray> contents; // none: no such file
        QString error;
    };
    const QString missing = folder.filePath(QStringLiteral("brak.ics"));
    const Case cases[] = {
        { "no file", std::nullopt, QStringLiteral("Nie można odczytać pliku %1.").arg(missing) },
        { "not iCalendar", QByteArray("BEGIN:VCARD\r\nFN:Jan\r\nEND:VCARD\r\n"),
            QStringLiteral("Plik nie jest kalendarzem w formacie iCalendar.") },
        { "cut short",
            QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260410\r\nSUMMARY:Nowa\r\n"),
            QStringLiteral("Plik iCalendar jest niekompletny lub uszkodzony.") },
    };
    createStore({ makeNote(ntEvent, QStringLiteral("Koncert"), QDate(2026, 12, 25)) });
    const std::vector<NoteRecord> before = calendar->notes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chosenFile = missing;
        if (c.contents) {
            chosenFile = folder.filePath(QStringLiteral("plik.ics"));
            ASSERT_TRUE(test::writeFile(chosenFile, *c.contents));
        }
        // The wait below ends as soon as a message is there, so the one from the previous case has
        // to go first.
        messages.shown.clear();
        icalendarAction(0)->trigger();
        ASSERT_TRUE(test::waitUntil([this] { return !messages.shown.isEmpty(); }, 10000));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.error);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Rozbudzik!"));
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(calendar->notes(), before);
        EXPECT_EQ(rows(), (QStringList { "Koncert" }));
    }
}

TEST_F(NotesPageTest, ExportWritesTheNotesAndTellsHowManyOrWhyNot)
{
    // The third note has the date 31 February, which can't be exported. It gives the message its
    // second line and leaves two events in the file.
    createStore({ makeNote(ntBirthday, QStringLiteral("Ola"), QDate(1980, 1, 2)),
        makeNote(ntMeeting, QStringLiteral("Jan"), QDate(2026, 3, 20)),
        rawNote(ntTask, "Zly", 31, 2, 2026) });
    chosenFile = folder.filePath(QStringLiteral("notatki.ics"));
    // The export is done when trigger() returns, unlike the import, so the message is checked
    // without waiting.
    icalendarAction(1)->trigger();
    // Nothing was imported or exported before, so the dialog starts in the home folder.
    EXPECT_EQ(fileDialogs.back().start, QDir::home().filePath(QStringLiteral("notatki.ics")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
        QStringLiteral("Wyeksportowano notatek: 2.\nPominięto notatki bez poprawnej daty: 1."));
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Rozbudzik!"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    const QByteArray written = test::readFile(chosenFile);
    EXPECT_TRUE(written.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_EQ(written.count("BEGIN:VEVENT"), 2);
    // The summary is the full heading. Importing has to take the word "Urodziny" off again, which
    // the title "Ola" confirms further down.
    EXPECT_TRUE(written.contains("SUMMARY:Urodziny Ola"));

    // The exported file imports into an empty store as the same two notes.
    TCalendar other(nullptr, folder.filePath(QStringLiteral("other.dat")), clock);
    ASSERT_TRUE(importICalendarFile(other, chosenFile, clock).ok);
    ASSERT_EQ(other.count(), 2);
    EXPECT_EQ(other.item(0)->title(), QStringLiteral("Ola"));

    // A file that cannot be written (its folder is a file): the reason is shown.
    ASSERT_TRUE(test::writeFile(folder.filePath(QStringLiteral("plik")), "x"));
    chosenFile = folder.filePath(QStringLiteral("plik/notatki.ics"));
    messages.shown.clear();
    icalendarAction(1)->trigger();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(
        messages.shown[0].text.startsWith(QStringLiteral("Nie można zapisać pliku %1.\n").arg(chosenFile)))
        << messages.shown[0].text.toStdString();
    // The message has to be longer than its fixed first line. The reason itself comes with wording
    // that may differ between systems, so its presence is checked and not its text.
    EXPECT_GT(messages.shown[0].text.size(),
        QStringLiteral("Nie można zapisać pliku %1.\n").arg(chosenFile).size());
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
}

TEST_F(NotesPageTest, AStoreFreedWhileTheFileDialogIsOpenIsNotTouched)
{
    createStore({ makeNote(ntEvent, QStringLiteral("A"), QDate(2026, 3, 6)) });
    const auto closeWindow = [this](QWidget *, const QString &, const QString &, const QString &) {
        // The main window closes: it detaches the page and frees the store.
        page.setCalendar(nullptr);
        calendar.reset();
        return folder.filePath(QStringLiteral("notatki.ics"));
    };
    page.setFileDialogs(closeWindow, closeWindow);
    for (int action = 0; action < 2; ++action) {
        SCOPED_TRACE(action);
        // The dialog of the previous round freed the store, so each round makes a new one. It
        // loads the same file, which still holds the note "A"; the export therefore has something
        // it could write.
        createStore();
        icalendarAction(action)->trigger();
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_TRUE(rows().isEmpty());
    }
    // The export came back to a page without a store and must not leave even an empty calendar
    // file behind.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("notatki.ics"))));
}

// The file is read apart from the window: the store may change or go meanwhile. What was read is
// checked against the store as it is then; a store that went is not touched.
TEST_F(NotesPageTest, AnImportReadsApartFromTheWindowAndMeetsTheStoreAsItIsThen)
{
    chosenFile = folder.filePath(QStringLiteral("kalendarz.ics"));
    ASSERT_TRUE(test::writeFile(chosenFile,
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260410\r\nSUMMARY:Wycieczka\r\nEND:"
        "VEVENT\r\n"
        "END:VCALENDAR\r\n"));
    createStore();
    icalendarAction(0)->trigger();
    ASSERT_FALSE(test::child<QPushButton>(page, "icalendarButton")->isEnabled()) << "the file is being read";
    // The same event is added by hand after the reading began. The result is handled later by the
    // event loop, so the comparison has to use the store as it is by then: one row stays and the
    // event is reported as already there.
    calendar->insert(makeNote(ntEvent, QStringLiteral("Wycieczka"), QDate(2026, 4, 10)));
    ASSERT_TRUE(test::waitUntil([this] { return !messages.shown.isEmpty(); }, 10000));
    EXPECT_EQ(rows(), QStringList { "Wycieczka" });
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("już są wśród notatek: 1")))
        << messages.shown[0].text.toStdString();

    messages.shown.clear();
    icalendarAction(0)->trigger();
    ASSERT_FALSE(test::child<QPushButton>(page, "icalendarButton")->isEnabled()) << "the file is being read";
    // The page is detached and the store freed while the second reading is under way; the result
    // then has nowhere to go.
    page.setCalendar(nullptr);
    calendar.reset();
    // No message is expected this time, so the end of the reading is recognised by the button
    // becoming enabled again.
    ASSERT_TRUE(test::waitUntil(
        [this] { return test::child<QPushButton>(page, "icalendarButton")->isEnabled(); }, 10000));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(rows().isEmpty());
}

} // namespace
