/*
 * Places three checkable buttons on the window and turns loader signals into their look. Presses
 * leave through the single pressed signal, while selection and busy state come in through the
 * slots wired by follow. Selection sets a button's picture state; enabling is worked out
 * separately from two stored flags, so either can change without the other.
 */
#include "gui/window/PageButtons.h"

#include "core/content/PageLoader.h"
#include "gui/widgets/GraphicButton.h"

#include <QWidget>

namespace rz {

namespace {

constexpr PageButton AllPages[] = { PageButton::Humour, PageButton::Info, PageButton::Help };

} // namespace

PageButtons::PageButtons(QWidget &window)
    : QObject(&window)
    , m_humour(new TGraphicButton(&window))
    , m_info(new TGraphicButton(&window))
    , m_help(new TGraphicButton(&window))
{
    struct Place
    {
        TGraphicButton *button;
        PageButton page;
        const char *name;
        QRect geometry;
    };
    const Place places[] = {
        { m_humour, PageButton::Humour, "btHumour", { 303, 101, 98, 25 } },
        { m_info, PageButton::Info, "btInfo", { 406, 101, 98, 25 } },
        { m_help, PageButton::Help, "btHelp", { 86, 438, 24, 21 } },
    };
    for (const Place &p : places) {
        p.button->setObjectName(QString::fromLatin1(p.name));
        p.button->setGeometry(p.geometry);
        // They stay selected while their page is shown.
        p.button->setCheckable(true);
        // The page is captured by value because p refers to the local array, which is gone once
        // the constructor returns.
        connect(p.button, &TGraphicButton::clicked, this, [this, page = p.page] { Q_EMIT pressed(page); });
    }
    m_help->setToolTip(QStringLiteral("Pomoc programu"));
    // Named for assistive technology where no hint names them.
    m_humour->setAccessibleName(QStringLiteral("Humor"));
    m_info->setAccessibleName(QStringLiteral("Informacje"));
}

TGraphicButton &PageButtons::button(PageButton page) const
{
    switch (page) {
    case PageButton::Humour:
        return *m_humour;
    case PageButton::Info:
        return *m_info;
    case PageButton::Help:
        return *m_help;
    }
    // Reached only by a value outside the cases above; it keeps the returned reference valid.
    return *m_humour;
}

void PageButtons::follow(const PageLoader &loader)
{
    connect(&loader, &PageLoader::selectedPageChanged, this, &PageButtons::showSelected);
    connect(&loader, &PageLoader::busyChanged, this, &PageButtons::setBusy);
    connect(&loader, &PageLoader::helpReachableChanged, this, &PageButtons::setHelpReachable);
    // Signals report only later changes, so the present selection and busy state are read once
    // here.
    showSelected(loader.selectedPage());
    setBusy(loader.isBusy());
}

void PageButtons::showSelected(std::optional<PageButton> page)
{
    // An empty optional equals no page, so every button then turns normal.
    for (const PageButton p : AllPages)
        button(p).setState(p == page ? TGraphicButton::gbSelected : TGraphicButton::gbNormal);
}

void PageButtons::setBusy(bool busy)
{
    m_busy = busy;
    updateEnabled();
}

void PageButtons::setHelpReachable(bool reachable)
{
    m_helpReachable = reachable;
    updateEnabled();
}

void PageButtons::updateEnabled()
{
    // Busy with help reachable leaves only help enabled; when not busy, all three are enabled
    // whatever the reachability.
    m_humour->setEnabled(!m_busy);
    m_info->setEnabled(!m_busy);
    m_help->setEnabled(!m_busy || m_helpReachable);
}

} // namespace rz
