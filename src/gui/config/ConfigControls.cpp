#include "gui/config/ConfigControls.h"

#include "gui/widgets/ProgramLanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QRadioButton>

namespace rz {

namespace {

template <typename Control> Control *placed(Control *control, const char *name, Place place)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place.left, place.top, place.width, ControlHeight);
    return control;
}

} // namespace

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, Place place)
{
    return placed(new QCheckBox(text, parent), name, place);
}

QRadioButton *radioButton(QWidget *parent, const char *name, const QString &text, Place place)
{
    return placed(new QRadioButton(text, parent), name, place);
}

void placePicker(QDateTimeEdit *picker, const char *name, Place place)
{
    picker->setObjectName(QString::fromLatin1(name));
    // Its calendar too: month and day names in Polish, weeks from Monday.
    picker->setLocale(programLocale());
    picker->setGeometry(place.left, place.top, place.width, ControlHeight + 4);
}

void widenToTexts(QWidget &page)
{
    const QList<QAbstractButton *> buttons = page.findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            button->resize(qMax(button->width(), button->sizeHint().width()), button->height());
    }
}

void setRadioButtons(QRadioButton *first, bool firstOn, QRadioButton *second, bool secondOn)
{
    // Set one after the other as a group does: the second one set wins when both are on. Exclusive
    // buttons cannot be switched both off, which a record may ask for (automatic start never chosen).
    first->setAutoExclusive(false);
    second->setAutoExclusive(false);
    first->setChecked(firstOn && !secondOn);
    second->setChecked(secondOn);
    first->setAutoExclusive(true);
    second->setAutoExclusive(true);
}

void setPickerEnabled(QDateTimeEdit *picker, bool enabled)
{
    picker->setEnabled(enabled);
    QPalette palette = picker->palette();
    const QColor background
        = enabled ? QApplication::palette().color(QPalette::Active, QPalette::Base) : QColor(250, 250, 248);
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Base, background);
    picker->setPalette(palette);
}

} // namespace rz
