#pragma once

#include <QRect>
#include <QString>

class QCheckBox;
class QDateTimeEdit;
class QRadioButton;
class QWidget;

namespace rz {

// The configuration's pages, in the configuration page.
inline constexpr QRect ConfigPagesPlace { 110, 50, 376, 213 };

// Controls of the configuration pages, placed at left, top and width with the usual height.
inline constexpr int ControlHeight = 17;
struct Place
{
    int left;
    int top;
    int width;
};

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, Place place);
QRadioButton *radioButton(QWidget *parent, const char *name, const QString &text, Place place);
void placePicker(QDateTimeEdit *picker, const char *name, Place place);
// Widens the page's check boxes and radio buttons whose texts do not fit in the font at hand: their
// widths are made for the program's first font, and the fonts that stand in for it are wider.
// Never narrows one.
void widenToTexts(QWidget &page);

// Sets the two radio buttons of one group in turn, as a record holds them: both may be off, and the
// second wins when both are on.
void setRadioButtons(QRadioButton *first, bool firstOn, QRadioButton *second, bool secondOn);

// Enables or disables a date or time picker; a disabled picker has the background (250, 250, 248),
// an enabled one the system window colour.
void setPickerEnabled(QDateTimeEdit *picker, bool enabled);

} // namespace rz
