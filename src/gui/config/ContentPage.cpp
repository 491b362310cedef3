#include "gui/config/ContentPage.h"

#include "gui/config/ConfigControls.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rz {

ContentPage::ContentPage(QWidget *parent)
    : QWidget(parent)
    , m_news(new QLineEdit(this))
    , m_newsEdit(new QPushButton(QStringLiteral("Wybierz"), this))
    , m_showHoroscope(checkBox(this, "cbShowHoroscope",
          QStringLiteral("Pokaż horoskop i biorytm dla osoby urodzonej:"), { 10, 111, 256 }))
    , m_bornDate(new QDateEdit(this))
{
    auto *newsLabel = new QLabel(QStringLiteral("Źródło wiadomości (RSS):"), this);
    newsLabel->setObjectName(QStringLiteral("Label10"));
    newsLabel->move(10, 10);
    newsLabel->adjustSize();
    newsLabel->setBuddy(m_news);
    // The chosen source's name, shown only: it changes through "Wybierz".
    m_news->setObjectName(QStringLiteral("edNews"));
    m_news->setGeometry(10, 32, 226, 16);
    m_news->setReadOnly(true);
    m_news->setEnabled(false);
    m_news->setFrame(false);
    setBold(m_news);
    // Disabled only so that it cannot be edited: the name reads as plain text on the page.
    QPalette plain = m_news->palette();
    plain.setColor(QPalette::Disabled, QPalette::Text, plain.color(QPalette::Active, QPalette::Text));
    plain.setColor(QPalette::Disabled, QPalette::Base, Qt::transparent);
    m_news->setPalette(plain);
    m_newsEdit->setObjectName(QStringLiteral("btNewsEdit"));
    m_newsEdit->setGeometry(10, 54, 86, 21);
    m_newsEdit->setAccessibleName(QStringLiteral("Wybierz źródło wiadomości"));
    placePicker(m_bornDate, "dtpBornDate", { 28, 134, 93 });
    m_bornDate->setCalendarPopup(true);
    m_bornDate->setDisplayFormat(m_bornDate->locale().dateFormat(QLocale::ShortFormat));
    m_bornDate->setMinimumDate(QDate(1900, 1, 1));
    m_bornDate->setAccessibleName(QStringLiteral("Data urodzenia"));
    connect(m_newsEdit, &QPushButton::clicked, this, &ContentPage::newsEditClicked);
    connect(m_showHoroscope, &QCheckBox::clicked, this, &ContentPage::cbShowHoroscopeClick);
}

ContentPage::~ContentPage() = default;

void ContentPage::fillHoroscope(const ConfigValues &values)
{
    m_showHoroscope->setChecked(values.showHoroscope);
    m_bornDate->setDate(values.bornDate);
}

void ContentPage::fillNews(const ConfigValues &values)
{
    setNewsSource(values.newsName, values.newsIndex);
}

void ContentPage::read(ConfigValues &values) const
{
    values.showHoroscope = m_showHoroscope->isChecked();
    values.bornDate = m_bornDate->date();
    values.newsName = newsName();
    values.newsIndex = m_newsIndex;
}

void ContentPage::setNewsSource(const QString &name, std::int32_t index)
{
    m_newsName = name;
    // The field shows the name cut to its width and cannot take the focus; the whole name goes to
    // assistive technology with the field and with the button that changes it.
    m_news->setAccessibleDescription(name);
    m_newsEdit->setAccessibleDescription(name);
    m_newsIndex = index;
    showNewsName();
}

QString ContentPage::newsName() const
{
    return m_newsName;
}

void ContentPage::showNewsName()
{
    // The field's text area: its width less the margins a line edit keeps on both sides.
    constexpr int FieldMargins = 5;
    const QString shown = m_news->fontMetrics().elidedText(
        m_newsName, Qt::ElideRight, m_news->contentsRect().width() - FieldMargins);
    m_news->setText(shown);
    m_news->setCursorPosition(0);
    m_news->setToolTip(shown == m_newsName ? QString() : m_newsName);
}

void ContentPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showNewsName();
}

void ContentPage::cbShowHoroscopeClick()
{
    setPickerEnabled(m_bornDate, configEnabling(false, false, m_showHoroscope->isChecked()).bornDate);
}

} // namespace rz
