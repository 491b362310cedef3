#pragma once

#include "core/content/ProgressState.h"
#include "core/content/WebView.h"

#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace rz {

class PageLoader;
struct SkinWidgets;

// The page view of the main window's content area: the web view, the busy panel that covers it
// while a page loads (header picture, progress picture, text and gauge), and the connection-error
// panel on the busy panel with its "Więcej informacji" button. Its slots show what the page loader
// reports. It starts idle: no busy panel, searching for a server, no error panel.
class PageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageView)

public:
    PageView(const WebViewFactory &createView, QWidget *parent = nullptr);
    ~PageView() override;

    WebView &view() const { return *m_view; }

    // Shows the loader's busy state, progress and connection errors from now on.
    void follow(const PageLoader &loader);

    // The busy panel is shown exactly while busy and covers the view; showing it puts the gauge at 0.
    void setBusy(bool busy);
    void showProgressState(ProgressState state);
    void setGauge(int position, int maximum);
    // The connection-error panel on the busy panel, and its line naming the server tried next.
    void setConnErrorVisible(bool visible);
    void setConnServerText(const QString &text);
    // The panel's sentence saying what went wrong with the last request.
    void setConnErrorText(const QString &text);
    // The error text steps aside while the connection-problems dialog is open.
    void setConnErrorTextVisible(bool visible);

    // The pictures and colours a skin puts on this part.
    void addSkinParts(SkinWidgets &parts) const;

Q_SIGNALS:
    // "Więcej informacji" was clicked.
    void moreInformationClicked();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Sizes the error text and the panel for the font; done when the panel shows, since measuring
    // text is the costliest part of making the view and most runs never show the panel.
    void layoutConnErrorPanel();
    // The focus mark around the web view while the keyboard has brought the focus into it.
    void showViewFocus(QWidget *focus);

    std::unique_ptr<WebView> m_view;
    QFrame *m_busyPanel;
    QLabel *m_connectingPicture;
    QLabel *m_progressPicture;
    QLabel *m_progressLabel;
    QProgressBar *m_gauge;
    QFrame *m_connErrorPanel;
    QLabel *m_connErrorLabel;
    QLabel *m_connServerLabel;
    QPushButton *m_moreInformation;
    QWidget *m_viewFocusFrame;
    bool m_connErrorLayoutStale = true;
};

} // namespace rz
