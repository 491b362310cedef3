#pragma once

#include "core/app/Configuration.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace rz {

// The configuration page "Zawartość": the news source of the info page (its name shown, its number
// kept with it, "Wybierz" to choose another) and the horoscope with the birth date.
class ContentPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentPage)

public:
    explicit ContentPage(QWidget *parent = nullptr);
    ~ContentPage() override;

    void fillHoroscope(const ConfigValues &values);
    void fillNews(const ConfigValues &values);
    void read(ConfigValues &values) const;

    // The news source shown: its name and its number. The name is kept whole; the field shows as
    // much of it as fits.
    void setNewsSource(const QString &name, std::int32_t index);
    QString newsName() const;
    std::int32_t newsIndex() const { return m_newsIndex; }

    // The enabling rule of the birth date.
    void cbShowHoroscopeClick();

protected:
    void changeEvent(QEvent *event) override;

Q_SIGNALS:
    // "Wybierz" was pressed.
    void newsEditClicked();

private:
    // Shows the name whole where it fits, else cut with "…" and whole in the field's tooltip.
    void showNewsName();

    QLineEdit *m_news;
    QString m_newsName;
    std::int32_t m_newsIndex = 0;
    QPushButton *m_newsEdit;
    QCheckBox *m_showHoroscope;
    QDateEdit *m_bornDate;
};

} // namespace rz
