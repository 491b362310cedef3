/*
 * Sets up the controls for automatic start and for the window's behaviour, and moves their values
 * between the widgets and a ConfigValues. Filling comes in two parts, fillStart and fillWindow,
 * and read gathers both again. The handlers hang on clicked, which setting a value from code does
 * not emit, so cbStartAutoClick has to be called after fillStart for the enabled states to match.
 * configEnabling decides what is enabled; the two handlers pass it the check states and apply its
 * answer.
 */
#include "gui/config/GeneralPage.h"

#include "gui/config/ConfigControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>

namespace rz {

GeneralPage::GeneralPage(QWidget *parent)
    : QWidget(parent)
    , m_startAuto(
          checkBox(this, "cbStartAuto", QStringLiteral("Uruchom program automatycznie:"), { 10, 10, 224 }))
    , m_startWindows(radioButton(this, "rbStartWindows", QStringLiteral("wraz z systemem"), { 30, 30, 196 }))
    , m_startAtTime(radioButton(this, "rbStartTime", QStringLiteral("o określonej porze:"), { 30, 50, 111 }))
    , m_startupTime(new QTimeEdit(this))
    , m_autoShow(checkBox(this, "cbAutoShow",
          QStringLiteral("Automatycznie pokaż okno programu po pobraniu humoru"), { 10, 90, 306 }))
    , m_windowPos(
          checkBox(this, "cbWindowPos", QStringLiteral("Pokaż okno na środku ekranu"), { 10, 110, 271 }))
    , m_alwaysTop(checkBox(this, "cbAlwaysTop", QStringLiteral("Zawsze na wierzchu"), { 10, 130, 161 }))
    , m_firstGo(new QComboBox(this))
{
    placePicker(m_startupTime, "dtpAStartup", { 148, 49, 76 });
    m_startupTime->setDisplayFormat(QStringLiteral("HH:mm"));
    m_startupTime->setAccessibleName(QStringLiteral("Godzina uruchomienia"));
    auto *firstGoLabel = new QLabel(QStringLiteral("Domyślna zakładka:"), this);
    firstGoLabel->setObjectName(QStringLiteral("Label6"));
    firstGoLabel->move(10, 165);
    firstGoLabel->adjustSize();
    firstGoLabel->setBuddy(m_firstGo);
    m_firstGo->setObjectName(QStringLiteral("cbFirstGo"));
    m_firstGo->addItems({ QStringLiteral("Humor"), QStringLiteral("Informacje") });
    m_firstGo->setGeometry(35, 185, 145, ControlHeight + 4);
    // The two start choices are one group: each click clears the other.
    connect(m_startAuto, &QCheckBox::clicked, this, &GeneralPage::cbStartAutoClick);
    // Both buttons lead to one handler, because a click on either can change whether the set time
    // is the chosen start.
    connect(m_startWindows, &QRadioButton::clicked, this, &GeneralPage::rbStartTimeClick);
    connect(m_startAtTime, &QRadioButton::clicked, this, &GeneralPage::rbStartTimeClick);
}

GeneralPage::~GeneralPage() = default;

void GeneralPage::fillStart(const ConfigValues &values)
{
    setRadioButtons(m_startWindows, values.startWindows, m_startAtTime, values.startAtTime);
    m_startAuto->setChecked(values.startAuto);
    m_startupTime->setTime(values.startupTime);
}

void GeneralPage::fillWindow(const ConfigValues &values)
{
    m_autoShow->setChecked(values.autoShow);
    // A number with no row, such as 5 with these two entries, leaves the box with nothing
    // selected.
    m_firstGo->setCurrentIndex(values.firstGo);
    m_windowPos->setChecked(values.windowPos);
    m_alwaysTop->setChecked(values.alwaysTop);
}

void GeneralPage::read(ConfigValues &values) const
{
    values.startAuto = m_startAuto->isChecked();
    values.startWindows = m_startWindows->isChecked();
    values.startAtTime = m_startAtTime->isChecked();
    values.startupTime = m_startupTime->time();
    values.autoShow = m_autoShow->isChecked();
    // currentIndex() is -1 when nothing is selected; it is stored as 0, the first entry.
    values.firstGo = qMax(0, m_firstGo->currentIndex());
    values.windowPos = m_windowPos->isChecked();
    values.alwaysTop = m_alwaysTop->isChecked();
}

void GeneralPage::cbStartAutoClick()
{
    // The third argument is the horoscope's check box, which stands on another page: false is
    // passed and the answer for the birth date is not used.
    const ConfigEnabling enabling
        = configEnabling(m_startAuto->isChecked(), m_startAtTime->isChecked(), false);
    m_startWindows->setEnabled(enabling.startChoices);
    m_startAtTime->setEnabled(enabling.startChoices);
    // Comes last because the time depends on the automatic start as well as on the choice between
    // the two buttons.
    rbStartTimeClick();
}

void GeneralPage::rbStartTimeClick()
{
    setPickerEnabled(m_startupTime,
        configEnabling(m_startAuto->isChecked(), m_startAtTime->isChecked(), false).startupTime);
}

} // namespace rz
