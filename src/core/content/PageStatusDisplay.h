#pragma once

#include <QString>

namespace rz {

// What the progress label says: searching for a server (no gauge) or downloading (with gauge).
enum class ProgressState
{
    Searching = 0,
    Downloading = 3
};

// What the page view shows of a page's loading: the busy panel over the view with its progress
// text and gauge, and the connection-error panel with its line naming the server tried next. The
// page view implements it with widgets; tests record the calls.
class PageStatusDisplay
{
public:
    virtual ~PageStatusDisplay() = default;

    // The busy panel is shown exactly while busy and covers the view; showing it puts the gauge at 0.
    // It counts as shown while the window itself is hidden.
    virtual void setBusy(bool busy) = 0;
    virtual bool isBusyPanelVisible() const = 0;
    virtual void showProgressState(ProgressState state) = 0;
    virtual void setGauge(int position, int maximum) = 0;
    // The connection-error panel on the busy panel, and its line naming the server tried next.
    virtual void setConnErrorVisible(bool visible) = 0;
    virtual void setConnServerText(const QString &text) = 0;
    // The panel's sentence saying what went wrong with the last request.
    virtual void setConnErrorText(const QString &text) = 0;
};

} // namespace rz
