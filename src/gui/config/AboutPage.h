#pragma once

#include <QWidget>

class QLabel;

namespace rz {

class TURLLabel;

// The configuration page "Informacje": the program's name, icon, version and publication date, the
// "No spyware" sign, and who makes it with the links to the maker's site, its mail and the licence.
class AboutPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutPage)

public:
    explicit AboutPage(QWidget *parent = nullptr);
    ~AboutPage() override;

    // The maker's contact address, shown and mailed to.
    static QString makerMail();

    // Puts the icon and the version texts in place (the configuration does it each time it opens).
    void fill();

Q_SIGNALS:
    void webClicked();
    void mailClicked();
    void licenceClicked();

private:
    QLabel *m_icon;
    QLabel *m_version;
    QLabel *m_versionDate;
};

} // namespace rz
