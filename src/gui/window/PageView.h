#pragma once

#include "core/content/PageStatusDisplay.h"
#include "core/content/WebView.h"

#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace rz {

struct SkinWidgets;

// The page view of the main window's content area: the web view, the busy panel that covers it
// while a page loads (header picture, progress picture, text and gauge), and the connection-error
// panel on the busy panel with its "Więcej informacji" button. The page loading shows its state
// here directly. It starts idle: no busy panel, searching for a server, no error panel.
class PageView final : public QWidget, public PageStatusDisplay
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageView)

public:
    PageView(const WebViewFactory &createView, QWidget *parent = nullptr);
    ~PageView() override;

    WebView &view() const { return *m_view; }

    // PageStatusDisplay.
    void setBusy(bool busy) override;
    bool isBusyPanelVisible() const override;
    void showProgressState(ProgressState state) override;
    void setGauge(int position, int maximum) override;
    void setConnErrorVisible(bool visible) override;
    void setConnServerText(const QString &text) override;
    void setConnErrorText(const QString &text) override;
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
