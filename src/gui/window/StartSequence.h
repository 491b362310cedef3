#pragma once

#include <QObject>
#include <QTimer>

namespace rz {

class PageLoader;
class SettingsRecord;
class WebView;

// The start of the main window: the first page request (humour or info, as the settings say), the
// window's first place a moment after it, and the rest of the window's creation, which the first
// delivered page needs done (its notes). The window does what is due; this only says when.
class StartSequence final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartSequence)

public:
    // firstPlaceDelayMs: how long after the first request the window takes its first place at the
    // latest; it does so as soon as the view reports the navigation begun.
    StartSequence(PageLoader &loader, WebView &view, const SettingsRecord &settings, int firstPlaceDelayMs,
        QObject *parent = nullptr);

    // Sends the first page request.
    void start();

Q_SIGNALS:
    // The window takes its first place (behind the tray icon, or minimised without one); once.
    void firstPlaceDue();
    // The first page was delivered: the rest of the window's creation must be done before what is
    // added to the page (the notes block) goes in.
    void creationDue();

private:
    PageLoader &m_loader;
    WebView &m_view;
    const SettingsRecord &m_settings;
    int m_firstPlaceDelayMs;
    QTimer m_firstPlace;
};

} // namespace rz
