/*
 * Edits one note in a fixed-size dialog: its type, title, date and description. prepareAdd or
 * prepareEdit fills the fields, prepare sets the picture and the place, and after the dialog is
 * accepted the caller has writeNote copy the fields into a record. Nothing is written to a note
 * before that call. While the user types, signals keep the type's page in step with the drop-down
 * list, the OK button enabled only with a title, and the description within what the record can
 * hold.
 */
#include "gui/dialogs/CalendarEdit.h"

#include "core/notes/NoteRecord.h"
#include "core/notes/NoteTables.h"
#include "core/notes/NoteTexts.h"
#include "gui/dialogs/BackgroundDialog.h"
#include "gui/dialogs/DialogLook.h"
#include "gui/dialogs/DialogPlacement.h"
#include "gui/widgets/NoteIcons.h"
#include "gui/widgets/ProgramLanguage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <array>

namespace rz {

namespace {

// The date field's range and canShowDate share these bounds, so a date that passes the check can
// be shown unchanged.
const QDate firstDate(100, 1, 1);
const QDate lastDate(9999, 12, 31);

// Captions of the title field on the type pages, by type.
constexpr std::array<const char16_t *, NoteTypeCount> titleCaptions {
    u"Nazwa zdarzenia",
    u"Spotkanie z",
    u"Rocznica",
    u"Urodziny",
    u"Tytuł",
};

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

QLabel *label(const QString &text, int left, int top, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The record's length of an edited description: line breaks count as CR LF.
qsizetype storedLength(const QString &text)
{
    // Each line break is one character in the text but two in the record, so it is counted once
    // more: "ab\ncd" has 5 characters and a stored length of 6.
    return text.size() + text.count(QLatin1Char('\n'));
}

} // namespace

bool TfrmCalendar::canShowDate(QDate date)
{
    return date.isValid() && date >= firstDate && date <= lastDate;
}

TfrmCalendar::TfrmCalendar(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_background(new QLabel(this))
    , m_headingLabel(new QLabel(this))
    , m_typeBox(new QComboBox(this))
    , m_notebook(new QStackedWidget(this))
    , m_titleEdit(new QLineEdit(this))
    , m_dateEdit(new QDateEdit(this))
    , m_descriptionEdit(new QPlainTextEdit(this))
    , m_okButton(new QPushButton(QStringLiteral("Zastosuj"), this))
    , m_cancelButton(new QPushButton(QStringLiteral("Anuluj"), this))
{
    setObjectName(QStringLiteral("frmCalendar"));
    setDialogLook(*this);
    // Comes before the background takes its geometry from rect(), which has to be the final size
    // by then.
    setFixedSize(ClientSize);

    m_background->setObjectName(QStringLiteral("imBack"));
    m_background->setGeometry(rect());
    m_background->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_headingLabel->setObjectName(QStringLiteral("lbEventTitle"));
    setHeadingLook(*m_headingLabel);

    m_typeBox->setObjectName(QStringLiteral("cbEventType"));
    m_typeBox->setGeometry(58, 46, 208, 21);
    // A drop-down list is named by the label tied to it (on Linux its own name is the chosen text);
    // the dialog shows none, so the label stays hidden.
    QLabel *typeLabel = label(QStringLiteral("Rodzaj notatki"), 0, 0, this);
    typeLabel->setBuddy(m_typeBox);
    typeLabel->hide();
    // The entries and the notebook pages are both added in type order, so one index serves as list
    // row, page number and note type.
    for (int type = 0; type < NoteTypeCount; ++type)
        m_typeBox->addItem(typeName(std::uint8_t(type)));

    // The pages are transparent: the dialog's background shows through them.
    m_notebook->setObjectName(QStringLiteral("Notebook1"));
    m_notebook->setGeometry(15, 39, 126, 57);
    for (int type = 0; type < NoteTypeCount; ++type) {
        auto *page = new QWidget(m_notebook);
        auto *icon = new QLabel(page);
        icon->setPixmap(noteIcon(std::uint8_t(type), 24));
        icon->setGeometry(5, 5, 24, 24);
        QLabel *caption = label(QString::fromUtf16(titleCaptions[std::size_t(type)]), 10, 40, page);
        caption->setFont(boldFont(font()));
        // label() sized the caption for the normal font; the bold text is wider and would be cut
        // off without a second adjustment.
        caption->adjustSize();
        m_notebook->addWidget(page);
    }

    m_titleEdit->setObjectName(QStringLiteral("edTitle"));
    m_titleEdit->setGeometry(25, 95, 131, 21);
    m_titleEdit->setMaxLength(NoteRecord::TitleCapacity);

    QLabel *dateLabel = label(QStringLiteral("Data"), 170, 79, this);
    dateLabel->setObjectName(QStringLiteral("Label2"));
    m_dateEdit->setObjectName(QStringLiteral("dtpEventDate"));
    m_dateEdit->setGeometry(170, 94, 96, 21);
    m_dateEdit->setLocale(programLocale());
    // The format is read from the field's own locale, so the locale has to be set first.
    m_dateEdit->setDisplayFormat(m_dateEdit->locale().dateFormat(QLocale::ShortFormat));
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDateRange(firstDate, lastDate);
    dateLabel->setBuddy(m_dateEdit);

    QLabel *descriptionLabel = label(QStringLiteral("Notatka (Opcjonalnie)"), 25, 124, this);
    descriptionLabel->setObjectName(QStringLiteral("Label1"));
    m_descriptionEdit->setObjectName(QStringLiteral("meDesc"));
    m_descriptionEdit->setGeometry(25, 139, 241, 47);
    m_descriptionEdit->setTabChangesFocus(true);
    descriptionLabel->setBuddy(m_descriptionEdit);

    m_okButton->setObjectName(QStringLiteral("btOk"));
    m_okButton->setGeometry(125, 198, 76, 23);
    m_okButton->setDefault(true);
    m_cancelButton->setObjectName(QStringLiteral("btCancel"));
    m_cancelButton->setGeometry(205, 198, 71, 23);

    // The background behind every control, the type pages behind the fields they reach into.
    m_notebook->lower();
    // Each lower() puts its widget beneath all the others, so the background goes last to end up
    // under the pages.
    m_background->lower();
    QWidget::setTabOrder(m_typeBox, m_titleEdit);
    QWidget::setTabOrder(m_titleEdit, m_dateEdit);
    QWidget::setTabOrder(m_dateEdit, m_descriptionEdit);
    QWidget::setTabOrder(m_descriptionEdit, m_okButton);
    QWidget::setTabOrder(m_okButton, m_cancelButton);

    // Connected only after the list is filled, so adding the entries does not run the handler.
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, [this] { cbEventTypeChange(); });
    connect(m_titleEdit, &QLineEdit::textChanged, this, [this] { edTitleChange(); });
    // contentsChange arrives before textChanged, so limitDescription finds the place and length of
    // the very change it has to judge.
    connect(
        m_descriptionEdit->document(), &QTextDocument::contentsChange, this, [this](int at, int, int added) {
            m_insertedAt = at;
            m_inserted = added;
        });
    connect(m_descriptionEdit, &QPlainTextEdit::textChanged, this, [this] { limitDescription(); });
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Brings the page, the title field's accessible name and the OK button into line with the
    // initial state; with an empty title the button starts disabled.
    setType(ntEvent);
    edTitleChange();
}

TfrmCalendar::~TfrmCalendar() = default;

void TfrmCalendar::prepare(QWidget &mainWindow, const QPixmap &background)
{
    m_background->setPixmap(background);
    placeDialog(*this, mainWindow, BackgroundDialog::DialogOffset);
}

void TfrmCalendar::prepareAdd(QDate today)
{
    setHeading(QStringLiteral("Dodanie nowej notatki"));
    setType(ntMeeting);
    m_titleEdit->clear();
    setDescription(QString());
    // A date outside the field's range falls back to the first date it can show.
    m_dateEdit->setDate(canShowDate(today) ? today : firstDate);
    m_titleEdit->setFocus();
}

bool TfrmCalendar::prepareEdit(const NoteRecord &note)
{
    const QDate date = note.date();
    // Checked before any field is touched, so a refused note leaves the dialog as it was.
    if (!canShowDate(date))
        return false;
    setHeading(QStringLiteral("Edycja notatki"));
    setType(shownType(note.eventType()));
    m_titleEdit->setText(note.title());
    setDescription(descriptionForEditor(note.description()));
    m_dateEdit->setDate(date);
    m_titleEdit->setFocus();
    return true;
}

// Sets just these four values of the record. The title is cut and the description converted again
// here, so the record's limits do not rest on the input fields alone.
void TfrmCalendar::writeNote(NoteRecord &note) const
{
    note.setEventType(shownType(std::uint8_t(qMax(0, m_typeBox->currentIndex()))));
    note.setTitle(cutText(m_titleEdit->text(), NoteRecord::TitleCapacity));
    note.setDescription(descriptionForRecord(descriptionText()));
    note.setDate(m_dateEdit->date());
}

void TfrmCalendar::cbEventTypeChange()
{
    // The index is -1 when no entry is chosen; that counts as type 0.
    const int type = qMax(0, m_typeBox->currentIndex());
    m_notebook->setCurrentIndex(type);
    // The caption the shown page puts over the title field names the field.
    m_titleEdit->setAccessibleName(
        QString::fromUtf16(titleCaptions[std::size_t(qMin(type, NoteTypeCount - 1))]));
}

void TfrmCalendar::edTitleChange()
{
    m_okButton->setEnabled(!m_titleEdit->text().isEmpty());
}

QString TfrmCalendar::descriptionText() const
{
    // The raw text keeps every character as typed; only the document's own separators become "\n".
    QString text = m_descriptionEdit->document()->toRawText();
    // Characters are replaced one for one, never added or removed, so a position in this text is
    // the same position in the document. limitDescription relies on that when it sets its cursor.
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c.unicode() == 0xFDD0
            || c.unicode() == 0xFDD1)
            c = QLatin1Char('\n');
    }
    return text;
}

void TfrmCalendar::setHeading(const QString &text)
{
    m_headingLabel->setText(text);
    m_headingLabel->adjustSize();
    setWindowTitle(text);
}

void TfrmCalendar::setType(int type)
{
    m_typeBox->setCurrentIndex(type);
    // setCurrentIndex signals only when the index changes; the direct call updates the page and
    // the name even when the type is already selected. Running twice sets the same values again.
    cbEventTypeChange();
}

void TfrmCalendar::setDescription(const QString &text)
{
    // This raises textChanged too, so text set by the program passes through limitDescription like
    // typed text.
    m_descriptionEdit->setPlainText(text);
    m_descriptionEdit->moveCursor(QTextCursor::End);
}

void TfrmCalendar::limitDescription()
{
    // Like a field with a length limit, refuse what the last change brought beyond the record's 200
    // characters (a line break taking two): drop it from the end of the inserted text.
    if (m_limiting)
        return;
    const QString text = descriptionText();
    qsizetype excess = storedLength(text) - NoteRecord::DescriptionCapacity;
    if (excess <= 0)
        return;
    // Removing text and setDescription both raise textChanged, which leads back here; the flag
    // turns those nested calls away and is reset on leaving.
    const QScopedValueRollback guard(m_limiting, true);
    // Both ends are kept within the text, as the reported length of a change may run past its end.
    const qsizetype from = qBound(qsizetype(0), qsizetype(m_insertedAt), text.size());
    const qsizetype end = qBound(from, qsizetype(m_insertedAt) + m_inserted, text.size());
    qsizetype start = end;
    // Walks back from the end of the insertion. With 198 of 200 used, pasting "a\nbc" adds 5 and
    // leaves an excess of 3: "c" makes it 2, "b" 1 and the line break -1, so only "a" stays and
    // the length is 199.
    while (excess > 0 && start > from) {
        --start;
        excess -= text.at(start) == QLatin1Char('\n') ? 2 : 1;
    }
    // A cut between the two halves of a surrogate pair would leave half a character behind, so the
    // first half is dropped as well.
    if (start > 0 && text.at(start).isLowSurrogate())
        --start;
    QTextCursor cursor(m_descriptionEdit->document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (excess > 0) {
        // Text over the limit that no change of this kind explains: keep what the record holds.
        setDescription(descriptionForEditor(descriptionForRecord(descriptionText())));
    }
}

} // namespace rz
