/*
 * Shows a store's notes as an owner-drawn list with Add, Edit and Delete buttons, and sends the
 * user's changes to that store. beginUpdate, clear, append and endUpdate serve to refill the list,
 * while painting looks each note up in the store by its row number, so rows and store items must
 * keep the same order. The store and the editor are handed in after construction and may be null.
 * A click handler therefore checks them before use, and the Add and Edit handlers check again
 * after the modal editor closes, because events run while it is open.
 */
#include "gui/NotesPage.h"

#include "core/notes/Calendar.h"
#include "core/notes/NoteTables.h"
#include "core/notes/NoteTexts.h"
#include "core/platform/Clock.h"
#include "core/skins/SkinColors.h"
#include "gui/CalendarEdit.h"
#include "gui/NoteIcons.h"
#include "gui/OwnerDrawnList.h"
#include "gui/ProgramFont.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace rz {

namespace {

QPushButton *button(const QString &name, const QString &text, const QRect &place, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

} // namespace

// m_selectionColor starts as a function that returns ClDefault, so rows can be painted before
// setSelectionColor is called; calling an empty std::function would throw.
NotesPage::NotesPage(const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_selectionColor([] { return ClDefault; })
    , m_lbEvents(new QListWidget(this))
    , m_btEventAdd(
          button(QStringLiteral("btEventAdd"), QStringLiteral("Dodaj"), QRect(10, 190, 56, 22), this))
    , m_btEventEdit(
          button(QStringLiteral("btEventEdit"), QStringLiteral("Edytuj"), QRect(70, 190, 56, 22), this))
    , m_btEventDel(
          button(QStringLiteral("btEventDel"), QStringLiteral("Usuń"), QRect(235, 190, 56, 22), this))
{
    setObjectName(QStringLiteral("notesPage"));
    resize(PageSize);
    // The icons are made once per note type, so painting a row only has to index the array.
    for (int type = 0; type < NoteTypeCount; ++type)
        m_ilEvents[std::size_t(type)] = noteIcon(std::uint8_t(type), 12);

    m_lbEvents->setObjectName(QStringLiteral("lbEvents"));
    m_lbEvents->setGeometry(10, 15, 281, 166);
    m_lbEvents->setFont(programFont(9));
    makeOwnerDrawn(
        *m_lbEvents, RowHeight, [this](QPainter &painter, int row, const QRect &rect, QStyle::State state) {
            lbEventsDrawItem(painter, row, rect, state);
        });

    connect(m_lbEvents, &QListWidget::itemSelectionChanged, this, &NotesPage::lbEventsClick);
    connect(m_lbEvents, &QListWidget::doubleClicked, this, &NotesPage::lbEventsDblClick);
    connect(m_btEventAdd, &QPushButton::clicked, this, &NotesPage::btEventAddClick);
    connect(m_btEventEdit, &QPushButton::clicked, this, &NotesPage::btEventEditClick);
    connect(m_btEventDel, &QPushButton::clicked, this, &NotesPage::btEventDelClick);
    // Nothing is selected yet, so this call starts the page with Edit and Delete disabled.
    lbEventsClick();
}

NotesPage::~NotesPage() = default;

void NotesPage::setCalendar(TCalendar *calendar)
{
    m_calendar = calendar;
    if (m_calendar) {
        m_calendar->refreshList();
    } else {
        // Without a store nobody refills the list, so the page empties it itself and then disables
        // the buttons that need a selection.
        clear();
        lbEventsClick();
    }
}

void NotesPage::setEditor(TfrmCalendar *editor)
{
    m_editor = editor;
}

// The function is asked for the colour at each row's painting and must not be empty. If its result
// changes later, the list shows that only at its next repaint.
void NotesPage::setSelectionColor(std::function<std::uint32_t()> selectionColor)
{
    m_selectionColor = std::move(selectionColor);
    m_lbEvents->viewport()->update();
}

void NotesPage::setConfigBack(std::function<QPixmap()> configBack)
{
    m_configBack = std::move(configBack);
}

// Gives -1 when no row is selected; the Edit and Delete handlers pass that value on to the store
// as it is.
int NotesPage::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_lbEvents->selectedItems();
    return selected.isEmpty() ? -1 : m_lbEvents->row(selected.first());
}

// The caller must have checked m_editor and filled it with the note or the date. Without a
// background function the editor gets a null pixmap.
int NotesPage::runEditor()
{
    m_editor->prepare(*window(), m_configBack ? m_configBack() : QPixmap());
    return m_editor->exec();
}

void NotesPage::btEventAddClick()
{
    // Waiting events are handled before the pointers are checked, since such an event may change
    // them.
    QCoreApplication::processEvents();
    if (!m_calendar || !m_editor)
        return;
    m_editor->prepareAdd(m_clock.now().date());
    // The dialog runs its own event loop, in which the store or the editor may be taken away, so
    // both are checked again before the note is written.
    if (runEditor() != QDialog::Accepted || !m_calendar || !m_editor)
        return;
    NoteRecord note;
    m_editor->writeNote(note);
    m_calendar->insert(note);
}

void NotesPage::btEventEditClick()
{
    QCoreApplication::processEvents();
    if (!m_calendar || !m_editor)
        return;
    // The row number is kept across the dialog, because the note pointer below is good only until
    // the dialog opens.
    const int row = selectedRow();
    const NoteRecord *note = m_calendar->item(row);
    // prepareEdit can refuse a note; then no dialog appears and the list is left alone.
    if (!note || !m_editor->prepareEdit(*note))
        return;
    const int answer = runEditor();
    // The store is looked up again: the window may have freed it while the dialog was open.
    if (!m_calendar)
        return;
    // On OK the fields are written over the stored note in place. If the row no longer has a note,
    // nothing is written.
    if (answer == QDialog::Accepted && m_editor) {
        if (NoteRecord *stored = m_calendar->item(row))
            m_editor->writeNote(*stored);
    }
    // The list is refreshed after Cancel too, not only after a change.
    m_calendar->refreshList();
}

void NotesPage::btEventDelClick()
{
    if (m_calendar)
        m_calendar->remove(selectedRow());
}

void NotesPage::lbEventsClick()
{
    const bool selected = selectedRow() >= 0;
    m_btEventEdit->setEnabled(selected);
    m_btEventDel->setEnabled(selected);
}

void NotesPage::lbEventsDblClick()
{
    btEventEditClick();
}

void NotesPage::lbEventsDrawItem(QPainter &painter, int row, const QRect &rect, QStyle::State state) const
{
    // A row with no note behind it, or a page with no store, is left unpainted.
    const NoteRecord *note = m_calendar ? m_calendar->item(row) : nullptr;
    if (!note)
        return;
    const RowColours colours
        = rowColours(*m_lbEvents, state, m_selectionColor(), typeColour(note->eventType()));
    painter.save();
    painter.fillRect(rect, colours.background);
    painter.drawPixmap(rect.left() + 3, rect.top() + 1, m_ilEvents[shownType(note->eventType())]);
    painter.setFont(m_lbEvents->font());
    painter.setPen(colours.text);
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    // The row has three columns measured from its left edge: icon at 3, date at 20, heading at 80.
    // In a row 281 pixels wide the heading gets 281 - 80 = 201 pixels.
    painter.drawText(QRect(rect.left() + 20, rect.top() + 2, rect.width() - 20, rect.height() - 2), flags,
        noteRowDate(*note));
    painter.drawText(QRect(rect.left() + 80, rect.top() + 2, rect.width() - 80, rect.height() - 2), flags,
        noteRowHeading(*note));
    // The focus frame comes last so that the background fill does not cover it.
    drawRowFocus(painter, *m_lbEvents, rect, state, colours.background);
    painter.restore();
}

// Stops repainting while the list is refilled. Pairs do not nest: the first endUpdate turns
// repainting on again.
void NotesPage::beginUpdate()
{
    m_lbEvents->setUpdatesEnabled(false);
}

void NotesPage::endUpdate()
{
    m_lbEvents->setUpdatesEnabled(true);
}

void NotesPage::clear()
{
    m_lbEvents->clear();
}

// The text is not what the user sees: lbEventsDrawItem takes date and heading from the store. The
// item is needed so that the list has a row to paint.
void NotesPage::append(const QString &text)
{
    m_lbEvents->addItem(text);
}

void NotesPage::runClickHandler(TCalendar &)
{
    lbEventsClick();
}

} // namespace rz
