/*
 * Builds a page of fixed-position labels and links that tells about the program. Two local helpers
 * create, name, place and size the parts, and the constructor lays them out and passes the links'
 * clicks on as the page's own signals, so whoever connects to those decides what opens. The icon
 * and version labels start empty and get their contents in fill(), which can be run again at any
 * time.
 */
#include "gui/config/AboutPage.h"

#include "base/ProgramCaption.h"
#include "gui/config/ConfigControls.h"
#include "gui/widgets/ProgramFont.h"
#include "gui/widgets/URLLabel.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QLabel>

namespace rz {

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, QPoint at)
{
    auto *l = new QLabel(text, parent);
    // A null name leaves the label without an object name, as for the plain captions.
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->move(at);
    l->adjustSize();
    return l;
}

TURLLabel *link(QWidget *parent, const char *name, const QString &text, QPoint at)
{
    auto *l = new TURLLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    setLinkLook(*l);
    l->move(at);
    // No layout manages the page, so each part takes its size from its text, here once the link
    // look is set.
    l->adjustSize();
    return l;
}

} // namespace

AboutPage::AboutPage(QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_version(label(this, "lbVersion", QString(), { 56, 30 }))
    , m_versionDate(label(this, "lbVersionDate", QString(), { 56, 46 }))
{
    QLabel *product = label(this, nullptr, programCaption(), { 56, 10 });
    QFont big = product->font();
    big.setBold(true);
    big.setPixelSize(16);
    product->setFont(big);
    // label() measured the text in the default font; the larger bold one needs a new size.
    product->adjustSize();
    m_icon->setObjectName(QStringLiteral("imIcon"));
    m_icon->setGeometry(10, 12, 32, 32);
    auto *noSpyware = new QLabel(this);
    noSpyware->setPixmap(QPixmap(QStringLiteral(":/config/nospyware.png")));
    noSpyware->setToolTip(QStringLiteral("No spyware"));
    noSpyware->setGeometry(340, 10, 24, 24);

    for (const auto &[caption, top] :
        { std::pair { "Producent:", 90 }, { "Kontakt:", 126 }, { "Licencja: ", 146 } })
        setBold(label(this, nullptr, QString::fromUtf8(caption), { 10, top }));
    label(this, nullptr, QStringLiteral("Kalmora - programy na co dzień"), { 90, 90 });
    TURLLabel *web = link(this, "urlWeb", QStringLiteral("www.kalmora.pl"), { 90, 106 });
    TURLLabel *mail = link(this, "urlMail", makerMail(), { 90, 126 });
    TURLLabel *licence
        = link(this, "urlLicense", QStringLiteral("GNU GPL, wersja 3 lub późniejsza"), { 90, 146 });
    // Wrapped within the page, whatever the font's width.
    QLabel *freedom = label(this, "lbFreedom",
        QStringLiteral("Program jest wolnym oprogramowaniem: możesz go rozpowszechniać i\u00A0zmieniać na "
                       "warunkach licencji. Nie zbiera żadnych danych o Tobie."),
        { 10, 172 });
    freedom->setWordWrap(true);
    // Replaces the one-line size label() gave: 376 - 20 = 356 wide and 213 - 172 = 41 high,
    // leaving 10 pixels free on each side.
    freedom->setGeometry(10, 172, ConfigPagesPlace.width() - 20, ConfigPagesPlace.height() - 172);
    freedom->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(web, &TURLLabel::clicked, this, &AboutPage::webClicked);
    connect(mail, &TURLLabel::clicked, this, &AboutPage::mailClicked);
    connect(licence, &TURLLabel::clicked, this, &AboutPage::licenceClicked);
    // Without this the page would have no icon or version texts until the first outside call.
    fill();
}

AboutPage::~AboutPage() = default;

QString AboutPage::makerMail()
{
    return QStringLiteral("qx@kalmora.pl");
}

void AboutPage::fill()
{
    m_icon->setPixmap(programIcon().pixmap(32, 32));
    m_version->setText(QStringLiteral("Wersja: 3.0.2"));
    // The label was last sized for its earlier text, empty at first, and would cut off the new
    // one.
    m_version->adjustSize();
    m_versionDate->setText(QStringLiteral("Data publikacji: Piątek, 25 marca 2005"));
    m_versionDate->adjustSize();
}

} // namespace rz
