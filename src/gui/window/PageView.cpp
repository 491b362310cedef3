/*
 * Stacks the web view and a busy panel in one grid cell, so showing and raising the panel decides
 * which of them is seen. The error panel is a child of the busy panel and can therefore appear
 * only while that is visible. Loader signals wired by follow drive the texts, the gauge and both
 * panels. A new error text or font marks the error layout stale, and it is measured again at once
 * if that panel is not hidden, otherwise when it is next shown. A separate overlay marks keyboard
 * focus inside the web view.
 */
#include "gui/window/PageView.h"

#include "core/content/PageLoader.h"
#include "gui/widgets/SkinWidgets.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace rz {

namespace {

// The progress picture with the built-in skin; an applied skin moves it.
constexpr QRect ProgressPicture { 129, 137, 232, 61 };

// A frame over the web view's edge, through which the page takes the pointer.
class ViewFocusFrame final : public QWidget
{
public:
    explicit ViewFocusFrame(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("viewFocus"));
        // Mouse events pass through to the page below, and with no system background only the
        // outline is painted, so the page stays visible.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // One pixel less in width and height, since an outline drawn with a one-pixel pen along
        // the full rectangle would fall outside the widget at the right and bottom.
        drawFocusFrame(painter, rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

PageView::PageView(const WebViewFactory &createView, QWidget *parent)
    : QWidget(parent)
    , m_view(createView(this))
    , m_busyPanel(new QFrame(this))
    , m_connectingPicture(new QLabel(m_busyPanel))
    , m_progressPicture(new QLabel(m_busyPanel))
    , m_progressLabel(new QLabel(m_busyPanel))
    , m_gauge(new QProgressBar(m_busyPanel))
    , m_connErrorPanel(new QFrame(m_busyPanel))
    , m_connErrorLabel(new QLabel(m_connErrorPanel))
    , m_connServerLabel(new QLabel(m_connErrorPanel))
    , m_moreInformation(new QPushButton(QStringLiteral("Więcej informacji"), m_connErrorPanel))
    , m_viewFocusFrame(new ViewFocusFrame(this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A view may have no widget; the cell then holds only the busy panel.
    if (QWidget *control = m_view->widget())
        layout->addWidget(control, 0, 0);

    // The busy panel covers the view while a page loads.
    m_busyPanel->setObjectName(QStringLiteral("pnProgress"));
    setBackgroundColor(m_busyPanel, Qt::white);
    layout->addWidget(m_busyPanel, 0, 0);
    m_connectingPicture->setObjectName(QStringLiteral("imConnecting"));
    m_connectingPicture->move(0, 0);
    m_progressPicture->setObjectName(QStringLiteral("imProgress"));
    m_progressPicture->setGeometry(ProgressPicture);
    m_progressLabel->setObjectName(QStringLiteral("lbProgress"));
    // Positions follow from the picture's rectangle: the label lands at 137, 149 with size 216 x
    // 14, and the gauge below at 145, 171 with size 200 x 12.
    m_progressLabel->setGeometry(
        ProgressPicture.left() + 8, ProgressPicture.top() + 12, ProgressPicture.width() - 16, 14);
    m_progressLabel->setAlignment(Qt::AlignCenter);
    setTextColor(m_progressLabel, QColor(0x6B, 0x6B, 0x6B));
    m_gauge->setObjectName(QStringLiteral("pbProgress"));
    m_gauge->setGeometry(
        ProgressPicture.left() + 16, ProgressPicture.top() + 34, ProgressPicture.width() - 32, 12);
    m_gauge->setTextVisible(false);
    m_gauge->setRange(0, 100);
    // The text above the gauge names it: "Pobieranie...".
    m_progressLabel->setBuddy(m_gauge);

    m_connErrorPanel->setObjectName(QStringLiteral("pnConnError"));
    m_connErrorLabel->setObjectName(QStringLiteral("lbConnError"));
    m_connErrorLabel->setText(
        QStringLiteral("Program nie może połączyć się z głownym serwerem. Sprawdź, czy komputer jest "
                       "podłączony do Internetu."));
    setBold(m_connErrorLabel);
    m_connErrorLabel->setWordWrap(true);
    m_connErrorLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(m_connErrorLabel, Qt::gray);
    m_connServerLabel->setObjectName(QStringLiteral("lbConnServer"));
    m_connServerLabel->setText(QStringLiteral("Connecting..."));
    setBold(m_connServerLabel);
    m_moreInformation->setObjectName(QStringLiteral("btConnError"));
    m_moreInformation->setGeometry(320, 12, 86, 20);
    // What the button tells more about, for a screen reader that reaches the button by Tab.
    m_moreInformation->setAccessibleDescription(m_connErrorLabel->text());
    connect(m_moreInformation, &QPushButton::clicked, this, &PageView::moreInformationClicked);
    m_connErrorPanel->hide();
    // The starting state: searching text, gauge hidden, and the whole panel hidden until the
    // loader reports busy.
    showProgressState(ProgressState::Searching);
    setBusy(false);
    // A page where nothing has the focus draws no mark of its own.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showViewFocus(now); });
}

// Runs at each focus change in the application. A null focus, as when the application loses it,
// hides the frame. Focus may also sit in a child of the view's control, so descendants count too.
void PageView::showViewFocus(QWidget *focus)
{
    const QWidget *control = m_view->widget();
    // As the window's own controls draw theirs: once the keyboard has moved the focus in the window.
    const bool shown = focus && control && (focus == control || control->isAncestorOf(focus))
        && focus->window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (shown) {
        // The layout makes the control a child of this widget, so its geometry can be used for the
        // frame unchanged. Raising is repeated because setBusy may have put the busy panel on top
        // since.
        m_viewFocusFrame->setGeometry(control->geometry());
        m_viewFocusFrame->raise();
    }
    m_viewFocusFrame->setVisible(shown);
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Qt lets the layout handle a resize before this handler runs, so the control already has its
    // new geometry.
    if (const QWidget *control = m_view->widget())
        m_viewFocusFrame->setGeometry(control->geometry());
}

// Child widgets are deleted by the QWidget destructor, which runs after this body, so the reset
// here fixes the order.
PageView::~PageView()
{
    // The view goes before the control it lives in.
    m_view.reset();
}

// Only connects and reads no present state: what the loader emitted before this call is not shown.
void PageView::follow(const PageLoader &loader)
{
    connect(&loader, &PageLoader::busyChanged, this, &PageView::setBusy);
    connect(&loader, &PageLoader::progressStateChanged, this, &PageView::showProgressState);
    connect(&loader, &PageLoader::gaugeChanged, this, &PageView::setGauge);
    connect(&loader, &PageLoader::connErrorVisibleChanged, this, &PageView::setConnErrorVisible);
    connect(&loader, &PageLoader::connServerTextChanged, this, &PageView::setConnServerText);
    connect(&loader, &PageLoader::connErrorTextChanged, this, &PageView::setConnErrorText);
}

void PageView::setBusy(bool busy)
{
    m_busyPanel->setVisible(busy);
    if (busy) {
        m_busyPanel->raise();
        // Each load starts from an empty gauge, not from the position the previous one reached.
        m_gauge->setValue(0);
    }
}

void PageView::showProgressState(ProgressState state)
{
    m_progressLabel->setText(state == ProgressState::Downloading ? QStringLiteral("Pobieranie...")
                                                                 : QStringLiteral("Wyszukiwanie serwera..."));
    m_gauge->setVisible(state == ProgressState::Downloading);
}

void PageView::setGauge(int position, int maximum)
{
    // The maximum goes first because QProgressBar ignores a value outside its range: with a range
    // up to 100, position 150 of 200 would be dropped if set before the maximum. A maximum of 0
    // makes Qt show a busy indicator.
    m_gauge->setMaximum(maximum);
    m_gauge->setValue(position);
}

void PageView::setConnErrorVisible(bool visible)
{
    // Measured before showing, so the panel does not appear with the geometry of an earlier text
    // or font.
    if (visible && m_connErrorLayoutStale)
        layoutConnErrorPanel();
    m_connErrorPanel->setVisible(visible);
    if (visible)
        m_connErrorPanel->raise();
}

void PageView::setConnServerText(const QString &text)
{
    m_connServerLabel->setText(text);
}

void PageView::setConnErrorText(const QString &text)
{
    // An unchanged text keeps its layout and costs no new measuring.
    if (text == m_connErrorLabel->text())
        return;
    m_connErrorLabel->setText(text);
    m_moreInformation->setAccessibleDescription(text);
    m_connErrorLayoutStale = true;
    // isHidden asks about the panel's own flag, not its parent's. A panel switched on inside a
    // hidden busy panel is therefore laid out now, as nothing else may do it before the busy panel
    // shows.
    if (!m_connErrorPanel->isHidden())
        layoutConnErrorPanel();
}

void PageView::setConnErrorTextVisible(bool visible)
{
    // Hides only the label; the panel keeps its size and the server line its place.
    m_connErrorLabel->setVisible(visible);
}

void PageView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The wrapped text's height depends on the font, so a font change makes the layout stale
        // just as a new text does.
        m_connErrorLayoutStale = true;
        if (!m_connErrorPanel->isHidden())
            layoutConnErrorPanel();
    }
}

void PageView::layoutConnErrorPanel()
{
    // Laid out for two lines of Tahoma: the error text 270 x 26 at 31, 10, the server line under it,
    // the panel 436 x 51 with its bottom at 301. Where the desktop's fonts need more lines, the text
    // gets them and the panel grows upwards, so nothing is cut or overlaps.
    constexpr int TextWidth = 270;
    // The height of 1000 only gives the wrapped text room to be measured in. If it needs 39
    // pixels, the server line starts at 48 and, 11 high, has its bottom at 58; the panel becomes
    // 64 high with its top at 237. At the minimum sizes the same sums give 51 and 250.
    const QRect needed = m_connErrorLabel->fontMetrics().boundingRect(QRect(0, 0, TextWidth, 1000),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_connErrorLabel->text());
    const int textHeight = std::max(26, needed.height());
    m_connErrorLabel->setGeometry(31, 10, TextWidth, textHeight);
    const int serverHeight = std::max(11, m_connServerLabel->fontMetrics().height());
    m_connServerLabel->setGeometry(31, 10 + textHeight - 1, TextWidth, serverHeight);
    // QRect's bottom is the last row inside the rectangle, hence the 1; the 5 is the margin below
    // the server line.
    const int panelHeight = std::max(51, m_connServerLabel->geometry().bottom() + 1 + 5);
    m_connErrorPanel->setGeometry(0, 301 - panelHeight, 436, panelHeight);
    m_connErrorLayoutStale = false;
}

void PageView::addSkinParts(SkinWidgets &parts) const
{
    parts.imConnecting = m_connectingPicture;
    parts.imProgress = m_progressPicture;
    parts.pbProgress = m_gauge;
    // The function captures this and uses m_view, so whoever keeps the parts must not call it once
    // this widget is being destroyed.
    parts.pageBackground = [this](const QColor &colour) { m_view->setBackgroundColor(colour); };
}

} // namespace rz
