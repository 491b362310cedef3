#pragma once

#include <QMessageBox>
#include <QWebEnginePage>
#include <functional>

class QWebEngineNewWindowRequest;

namespace rz {

// The page of the program's web views. Its main-frame and frame navigations go to the navigation
// check; a request for a new window that the user made (a click, not a script on its own) goes to
// the new-window handler, and without one, like any other request, the engine drops it. A page's
// alert, confirm and prompt boxes are modal to the view's window only, MaxDialogs of them per
// request of the program (startRequest): later ones are answered at once as if cancelled, so a page
// cannot keep the user answering boxes for ever.
class ProgramPage final : public QWebEnginePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramPage)

public:
    static constexpr int MaxDialogs = 3;

    using NavigationCheck = std::function<bool(const QUrl &url, NavigationType type, bool isMainFrame)>;

    // The page of the given view (its window parents the boxes).
    ProgramPage(QWebEngineProfile *profile, QWidget *view, NavigationCheck check);

    void setNewWindowHandler(std::function<void(const QUrl &)> handler) { m_newWindows = std::move(handler); }
    // A request of the program begins: its pages get their share of boxes anew.
    void startRequest() { m_dialogs = 0; }

protected:
    void javaScriptAlert(const QUrl &, const QString &message) override;
    bool javaScriptConfirm(const QUrl &, const QString &message) override;
    bool javaScriptPrompt(
        const QUrl &, const QString &message, const QString &defaultValue, QString *result) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // New windows go through newWindowRequested, which says whether the user asked for one.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    void takeNewWindow(QWebEngineNewWindowRequest &request);
    bool takeDialog();
    QWidget *dialogParent() const;
    int showBox(const QString &title, const QString &message, QMessageBox::StandardButtons buttons);

    NavigationCheck m_check;
    std::function<void(const QUrl &)> m_newWindows;
    int m_dialogs = 0;
};

} // namespace rz
