#pragma once

#include "core/content/PageButton.h"

#include <QObject>
#include <optional>

class QWidget;

namespace rz {

class PageLoader;
class TGraphicButton;

// The window's page buttons (humour, info, help): made on the window at their places with the
// default skin, each known by its PageButton. They show what the page loader reports, the selected
// page and the busy state, and report a press as the page asked for.
class PageButtons final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageButtons)

public:
    explicit PageButtons(QWidget &window);

    TGraphicButton &button(PageButton page) const;

    // Shows the loader's selected page and busy state from now on.
    void follow(const PageLoader &loader);

    // The selected page's button shows selected, the others normal.
    void showSelected(std::optional<PageButton> page);
    // The buttons are disabled exactly while busy; the help button stays enabled while its page
    // can be reached meanwhile.
    void setBusy(bool busy);
    void setHelpReachable(bool reachable);

Q_SIGNALS:
    void pressed(PageButton page);

private:
    void updateEnabled();

    TGraphicButton *m_humour;
    TGraphicButton *m_info;
    TGraphicButton *m_help;
    bool m_busy = false;
    bool m_helpReachable = false;
};

} // namespace rz
