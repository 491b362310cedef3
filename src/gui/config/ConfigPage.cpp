#include "gui/config/ConfigPage.h"

#include "core/app/Configuration.h"
#include "core/skins/SkinColors.h"
#include "core/skins/WindowSkins.h"
#include "gui/config/AboutPage.h"
#include "gui/config/ConfigControls.h"
#include "gui/config/ContentPage.h"
#include "gui/config/GeneralPage.h"
#include "gui/config/ServersPage.h"
#include "gui/config/SkinListPage.h"
#include "gui/widgets/FocusOrder.h"
#include "gui/widgets/GraphicButton.h"
#include "gui/widgets/OwnerDrawnList.h"
#include "gui/widgets/SkinWidgets.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace rz {

namespace {

ColorValue toColorValue(const QColor &color)
{
    return ColorValue(color.red()) | ColorValue(color.green()) << 8 | ColorValue(color.blue()) << 16;
}

QColor fromColorValue(ColorValue value)
{
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

TGraphicButton *pictureButton(
    QWidget *parent, const char *name, const char *picture, QPoint at, const QString &hint)
{
    auto *button = new TGraphicButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->move(at);
    button->setPictureN(QPixmap(QStringLiteral(":/config/%1-normal.png").arg(QLatin1String(picture))));
    button->setPictureH(QPixmap(QStringLiteral(":/config/%1-hot.png").arg(QLatin1String(picture))));
    button->setToolTip(hint);
    return button;
}

} // namespace

ConfigPage::ConfigPage(QWidget *parent)
    : QWidget(parent)
    // First, so that the rest stands above it whatever the size of a skin's picture.
    , m_header(new QLabel(this))
    , m_pageList(new QListWidget(this))
    , m_menuLine(new QFrame(this))
    , m_pages(new QStackedWidget(this))
    , m_general(new GeneralPage)
    , m_content(new ContentPage)
    , m_servers(new ServersPage)
    , m_about(new AboutPage)
    , m_okButton(pictureButton(this, "btCfgOK", "ok", { 429, 267 }, QStringLiteral("Apply")))
    , m_cancelButton(pictureButton(this, "btCfgCancel", "cancel", { 460, 267 }, QStringLiteral("Cancel")))
{
    m_header->setObjectName(QStringLiteral("imConfig"));
    m_header->move(0, 0);

    m_pageList->setObjectName(QStringLiteral("lbConfig"));
    m_pageList->setGeometry(0, 54, 96, 216);
    m_pageList->setFrameShape(QFrame::NoFrame);
    m_pageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageList->setAccessibleName(QStringLiteral("Strony konfiguracji"));
    setBold(m_pageList);
    makeOwnerDrawn(
        *m_pageList, RowHeight, [this](QPainter &painter, int row, const QRect &rect, QStyle::State state) {
            lbConfigDrawItem(painter, row, rect, state);
        });

    m_menuLine->setObjectName(QStringLiteral("spConfigMenu"));
    m_menuLine->setGeometry(96, 54, 1, 216);
    // Filled whole in the text colour, which the skin sets: a line drawn down its middle falls
    // outside the pixels it has on a screen whose pixel ratio puts its edges between two pixels.
    m_menuLine->setFrameShape(QFrame::NoFrame);
    m_menuLine->setBackgroundRole(QPalette::WindowText);
    m_menuLine->setAutoFillBackground(true);
    setTextColor(m_menuLine, QColor(75, 97, 131));

    m_pages->setObjectName(QStringLiteral("nbConfig"));
    m_pages->setGeometry(ConfigPagesPlace);
    const char *captions[] = { "Ogólne", "Zawartość", "Serwery", "Notatki", "Powłoka", "Informacje" };
    // The notes and skins pages come later (setNotesPage, setSkins): their holders start empty, so
    // that the page added fills the holder alone instead of sharing it with a placeholder.
    QWidget *pages[] = { m_general, m_content, m_servers, nullptr, nullptr, m_about };
    for (int i = 0; i < PageCount; ++i) {
        auto *holder = new QWidget;
        auto *layout = new QGridLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        if (pages[i])
            layout->addWidget(pages[i], 0, 0);
        m_pages->addWidget(holder);
        // The list's rows name the pages in page order.
        m_pageList->addItem(QString::fromUtf8(captions[i]));
    }

    connect(m_pageList, &QListWidget::currentRowChanged, this, &ConfigPage::lbConfigClick);
    connect(m_okButton, &TGraphicButton::clicked, this, &ConfigPage::okClicked);
    connect(m_cancelButton, &TGraphicButton::clicked, this, &ConfigPage::cancelClicked);
    connect(m_about, &AboutPage::webClicked, this, &ConfigPage::webClicked);
    connect(m_about, &AboutPage::mailClicked, this, &ConfigPage::mailClicked);
    connect(m_about, &AboutPage::licenceClicked, this, &ConfigPage::licenceClicked);
}

ConfigPage::~ConfigPage() = default;

void ConfigPage::setSkins(WindowSkins &skins)
{
    m_skins = &skins;
    m_skinsPage = new SkinListPage(skins);
    m_pages->widget(Skins)->layout()->addWidget(m_skinsPage);
    m_skinsPage->fillSkinList();
    connect(m_skinsPage, &SkinListPage::moreSkinsClicked, this, &ConfigPage::moreSkinsClicked);
    connect(m_skinsPage, &SkinListPage::skinRefused, this, &ConfigPage::skinProblem);
}

void ConfigPage::setNotesPage(QWidget *page)
{
    m_pages->widget(Notes)->layout()->addWidget(page);
}

void ConfigPage::addSkinParts(SkinWidgets &parts) const
{
    parts.imConfig = m_header;
    parts.spConfigMenu = m_menuLine;
}

void ConfigPage::fill(const SettingsRecord &settings, int skinIndex)
{
    const ConfigValues values = configValues(settings);
    m_general->fillStart(values);
    m_content->fillHoroscope(values);
    m_general->cbStartAutoClick();
    m_content->cbShowHoroscopeClick();
    {
        const QSignalBlocker quiet(m_pageList);
        m_pageList->setCurrentRow(General);
    }
    lbConfigClick();
    if (m_skinsPage) {
        // The start only listed the skin files; the list reads the rest before it shows.
        QString damaged;
        if (m_skins->checkListedFiles(&damaged)) {
            if (!damaged.isEmpty())
                Q_EMIT skinProblem(damaged);
            m_skinsPage->fillSkinList();
            skinIndex = m_skins->appliedIndex();
        }
        m_skinsPage->selectRow(skinIndex);
        m_skinsPage->lbSkinsClick();
    }
    m_general->fillWindow(values);
    m_about->fill();
    m_content->fillNews(values);
    // By now the pages have the window's font.
    widenToTexts(*m_general);
    widenToTexts(*m_content);
    Q_EMIT filled();
}

void ConfigPage::copyTo(SettingsRecord &settings) const
{
    ConfigValues values = configValues(settings);
    m_general->read(values);
    m_content->read(values);
    storeConfigValues(values, settings);
}

QList<QWidget *> ConfigPage::focusStops() const
{
    QList<QWidget *> stops { m_pageList };
    if (QWidget *page = m_pages->currentWidget())
        stops += tabStops(*page);
    stops += { m_okButton, m_cancelButton };
    stops.removeIf([](const QWidget *w) { return !isTabStop(*w); });
    return stops;
}

void ConfigPage::showPage(Page page)
{
    m_pageList->setCurrentRow(page);
}

void ConfigPage::lbConfigClick()
{
    const int row = m_pageList->currentRow();
    if (row >= 0 && row < m_pages->count())
        m_pages->setCurrentIndex(row);
}

void ConfigPage::lbConfigDrawItem(QPainter &painter, int row, const QRect &rect, QStyle::State state) const
{
    // Before a skin is applied, the system's highlight colour.
    const std::uint32_t selection = m_skins ? m_skins->selectionColor() : ClHighlight;
    const RowColours colors = rowColours(*m_pageList, state, selection, Qt::white);
    painter.save();
    painter.fillRect(rect, colors.background);
    // From white at the left edge into the row's background over the first 64 pixels, one column
    // at a time. Columns are filled, not drawn as lines: at a fractional pixel ratio a line covers
    // one screen pixel of a column's one or two and may reach below the row, where it stays when
    // only the row is painted again.
    const ColorValue white = 0x00FFFFFF;
    const ColorValue background = toColorValue(colors.background);
    for (int x = 0; x < 64; ++x) {
        painter.fillRect(QRectF(rect.left() + x, rect.top(), 1, rect.height()),
            fromColorValue(blendColor(white, background, x, 0, 64)));
    }
    painter.setFont(m_pageList->font());
    painter.setPen(colors.text);
    const QListWidgetItem *item = m_pageList->item(row);
    const QString text = item ? item->text() : QString();
    const int width = painter.fontMetrics().horizontalAdvance(text);
    painter.drawText(QRect(rect.left() + rect.width() - 6 - width, rect.top() + 5, width, rect.height() - 5),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    drawRowFocus(painter, rect, state);
    painter.restore();
}

} // namespace rz
