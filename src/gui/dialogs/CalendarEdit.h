#pragma once

#include <QDate>
#include <QDialog>
#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace rz {

class NoteRecord;

// The note editor: a small borderless dialog over the skin's dialog background in which the user
// picks a note's type, types its title and optional description and picks its date. One instance
// serves every add and edit; the notes page prepares it and shows it modally.
class TfrmCalendar final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCalendar)

public:
    static constexpr QSize ClientSize { 318, 238 };
    // Whether the date picker can show the date (a valid date of the years 100 to 9999).
    static bool canShowDate(QDate date);

    explicit TfrmCalendar(QWidget *parent = nullptr);
    ~TfrmCalendar() override;

    // Before showing: the background becomes a copy of the given picture (drawn from the top-left
    // corner, cut at the dialog's edges), and the dialog goes to 112, 172 from the main window's
    // top-left corner (inside the main window where the window system places windows itself, see
    // placeDialog).
    void prepare(QWidget &mainWindow, const QPixmap &background);
    // A new note: meeting chosen, empty texts, the given date.
    void prepareAdd(QDate today);
    // An existing note's type, texts and date. False, changing nothing, when the note's stored date
    // is no calendar date the picker can show; the dialog is then not to be opened.
    bool prepareEdit(const NoteRecord &note);
    // Writes the chosen type, title, description and date into the note; its other bytes (signature,
    // reserved bytes, spare bytes of the texts) stay as they were.
    void writeNote(NoteRecord &note) const;

    // The type chosen in the list shows its page.
    void cbEventTypeChange();
    // "Zastosuj" can be pressed exactly when the title is not empty.
    void edTitleChange();

    // The description as typed, each line break as "\n".
    QString descriptionText() const;

private:
    void setHeading(const QString &text);
    void setType(int type);
    void setDescription(const QString &text);
    void limitDescription();

    QLabel *m_background;
    QLabel *m_headingLabel;
    QComboBox *m_typeBox;
    QStackedWidget *m_notebook;
    QLineEdit *m_titleEdit;
    QDateEdit *m_dateEdit;
    QPlainTextEdit *m_descriptionEdit;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    // Where the description's last change put its text, to refuse what goes beyond the limit.
    int m_insertedAt = 0;
    int m_inserted = 0;
    bool m_limiting = false;
};

} // namespace rz
