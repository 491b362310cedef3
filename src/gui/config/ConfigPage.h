#pragma once

#include "core/app/SettingsRecord.h"

#include <QStyle>
#include <QWidget>

class QFrame;
class QLabel;
class QListWidget;
class QPainter;
class QStackedWidget;

namespace rz {

class AboutPage;
class ContentPage;
class GeneralPage;
class ServersPage;
class SkinListPage;
class TGraphicButton;
class WindowSkins;
struct SkinWidgets;

// The configuration page of the main window's content area: the header picture, the list of page
// names (drawn by the page) beside the six pages "Ogólne", "Zawartość", "Serwery", "Notatki",
// "Powłoka" and "Informacje", and the picture buttons that confirm or cancel. It shows the settings and gives
// them back; the main window decides when.
class ConfigPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigPage)

public:
    enum Page
    {
        General = 0,
        Content,
        Servers,
        Notes,
        Skins,
        About,
        PageCount
    };
    static constexpr int RowHeight = 24;

    explicit ConfigPage(QWidget *parent = nullptr);
    ~ConfigPage() override;

    // The working skin list: the skins page shows it, and the selected rows of the page list take
    // the applied skin's selection colour.
    void setSkins(WindowSkins &skins);
    // The contents of the notes page.
    void setNotesPage(QWidget *page);

    // The pictures and colours a skin puts on this part.
    void addSkinParts(SkinWidgets &parts) const;

    // Shows a record's settings: the start settings and the horoscope, the enabling rules, the first
    // page with its row selected, the applied skin's row on the skins page, the window settings, the
    // version texts, the news source; then filled() is emitted.
    void fill(const SettingsRecord &settings, int skinIndex);
    // Copies the pages' settings into the record.
    void copyTo(SettingsRecord &settings) const;

    // Where Tab stops in the configuration, in reading order: the page list, the shown page's
    // controls, the confirm and cancel buttons.
    QList<QWidget *> focusStops() const;

    ContentPage &contentPage() const { return *m_content; }
    ServersPage &serversPage() const { return *m_servers; }
    // Shows a page and selects its row in the page list.
    void showPage(Page page);

    // A row chosen in the page list shows its page.
    void lbConfigClick();
    void lbConfigDrawItem(QPainter &painter, int row, const QRect &rect, QStyle::State state) const;

Q_SIGNALS:
    void okClicked();
    void cancelClicked();
    void filled();
    // Links that leave the program.
    void moreSkinsClicked();
    // Something of the skins page went wrong: a skin file found damaged as the list filled, a skin
    // that could not be applied. The message is for the user.
    void skinProblem(const QString &message);
    void webClicked();
    void mailClicked();
    void licenceClicked();

private:
    QLabel *m_header;
    QListWidget *m_pageList;
    QFrame *m_menuLine;
    QStackedWidget *m_pages;
    GeneralPage *m_general;
    ContentPage *m_content;
    ServersPage *m_servers;
    AboutPage *m_about;
    SkinListPage *m_skinsPage = nullptr;
    TGraphicButton *m_okButton;
    TGraphicButton *m_cancelButton;
    WindowSkins *m_skins = nullptr;
};

} // namespace rz
