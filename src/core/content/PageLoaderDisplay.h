#pragma once

#include <QString>

namespace rz {

// The page buttons whose presses load a page into the main view.
enum class PageButton
{
    Humour,
    Info,
    Help
};

// What the progress label says: searching for a server (no gauge) or downloading (with gauge).
enum class ProgressState
{
    Searching = 0,
    Downloading = 3
};

// What the page loading shows and asks of the main window. The window implements it with widgets;
// tests record the calls.
class PageLoaderDisplay
{
public:
    virtual ~PageLoaderDisplay() = default;

    // The busy panel is shown exactly while busy and covers the view; the busy cursor is on exactly
    // while busy; the page buttons are enabled exactly while not busy. Busy also puts the gauge at 0.
    virtual void setBusy(bool busy) = 0;
    virtual bool isBusyPanelVisible() const = 0;
    virtual void showProgressState(ProgressState state) = 0;
    virtual void setGauge(int position, int maximum) = 0;
    // The connection-error panel on the busy panel, and its line naming the server tried next.
    virtual void setConnErrorVisible(bool visible) = 0;
    virtual void setConnServerText(const QString &text) = 0;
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
