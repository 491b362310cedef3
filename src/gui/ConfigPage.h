#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QStackedWidget;

namespace rz {

class TGraphicButton;
struct SkinWidgets;

// The configuration page of the main window's content area: the header picture, the list of page
// names beside the five pages, and the picture buttons that confirm or cancel.
class ConfigPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigPage)

public:
    explicit ConfigPage(QWidget *parent = nullptr);
    ~ConfigPage() override;

    // The pictures and colours a skin puts on this part.
    void addSkinParts(SkinWidgets &parts) const;

Q_SIGNALS:
    void okClicked();
    void cancelClicked();

private:
    QLabel *m_header;
    QListWidget *m_pageList;
    QWidget *m_menuLine;
    QStackedWidget *m_pages;
    TGraphicButton *m_okButton;
    TGraphicButton *m_cancelButton;
};

} // namespace rz
