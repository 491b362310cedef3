#pragma once

namespace rz {

// The page buttons whose presses load a page into the main view.
enum class PageButton
{
    Humour,
    Info,
    Help
};

// What the page loading asks of the main window around its page view: the busy cursor, the page
// buttons, the switch to the page view, the tray and the window itself. The window implements it;
// tests record the calls.
class PageLoaderDisplay
{
public:
    virtual ~PageLoaderDisplay() = default;

    // The busy cursor is on exactly while busy; the page buttons are enabled exactly while not busy.
    virtual void setBusy(bool busy) = 0;
    // While busy, the help button stays enabled: its page can come from the local content while the
    // servers fail. Ends with the next setBusy.
    virtual void setHelpReachable() = 0;
    // Switches the content area to the page view (away from the configuration).
    virtual void showPageView() = 0;

    virtual bool isPageButtonSelected(PageButton button) const = 0;
    // Every page button (the configuration's included) back to normal.
    virtual void resetPageButtons() = 0;
    virtual void selectPageButton(PageButton button) = 0;

    virtual void setTrayReady(bool ready) = 0;
    virtual void showMainWindow(bool show) = 0;
};

} // namespace rz
