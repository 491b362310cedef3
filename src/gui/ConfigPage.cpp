/*
 * Builds the configuration page at fixed pixel positions and turns clicks on its two picture
 * buttons into its own okClicked and cancelClicked signals, leaving the reaction to the owner. A
 * skin reaches the header and the menu line through addSkinParts().
 */
#include "gui/ConfigPage.h"

#include "gui/GraphicButton.h"
#include "gui/SkinWidgets.h"

#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>

namespace rz {

ConfigPage::ConfigPage(QWidget *parent)
    : QWidget(parent)
    , m_header(new QLabel(this))
    , m_pageList(new QListWidget(this))
    , m_menuLine(new QWidget(this))
    , m_pages(new QStackedWidget(this))
    , m_okButton(new TGraphicButton(this))
    , m_cancelButton(new TGraphicButton(this))
{
    m_header->setObjectName(QStringLiteral("imConfig"));
    m_header->move(0, 0);
    m_pageList->setObjectName(QStringLiteral("lbConfig"));
    m_pageList->setGeometry(0, 54, 96, 216);
    m_menuLine->setObjectName(QStringLiteral("spConfigMenu"));
    m_menuLine->setGeometry(96, 54, 1, 216);
    m_pages->setObjectName(QStringLiteral("nbConfig"));
    m_pages->setGeometry(110, 50, 376, 213);
    // One loop fills the stack and the list, so a list row and a stack index name the same page:
    // "Notatki" is 2 in both.
    for (const char *name : { "Ogólne", "Zawartość", "Notatki", "Powłoka", "Informacje" }) {
        m_pages->addWidget(new QWidget);
        m_pageList->addItem(QString::fromUtf8(name));
    }
    m_okButton->setObjectName(QStringLiteral("btCfgOK"));
    m_okButton->setGeometry(429, 267, 29, 30);
    m_okButton->setToolTip(QStringLiteral("Apply"));
    m_cancelButton->setObjectName(QStringLiteral("btCfgCancel"));
    m_cancelButton->setGeometry(460, 267, 29, 30);
    m_cancelButton->setToolTip(QStringLiteral("Cancel"));
    connect(m_okButton, &TGraphicButton::clicked, this, &ConfigPage::okClicked);
    connect(m_cancelButton, &TGraphicButton::clicked, this, &ConfigPage::cancelClicked);
}

ConfigPage::~ConfigPage() = default;

void ConfigPage::addSkinParts(SkinWidgets &parts) const
{
    // These are plain pointers to children that this page still owns, so the skin parts must not
    // be used after the page is gone.
    parts.imConfig = m_header;
    parts.spConfigMenu = m_menuLine;
}

} // namespace rz
