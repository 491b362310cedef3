#include "gui/web/ProgramPage.h"

#include "gui/web/NewWindowCatcher.h"

#include <QInputDialog>
#include <QWebEngineNewWindowRequest>

namespace rz {

ProgramPage::ProgramPage(QWebEngineProfile *profile, QWidget *view, NavigationCheck check)
    : QWebEnginePage(profile, view)
    , m_check(std::move(check))
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &ProgramPage::takeNewWindow);
}

void ProgramPage::takeNewWindow(QWebEngineNewWindowRequest &request)
{
    if (m_newWindows && request.isUserInitiated())
        request.openIn(new NewWindowCatcher(profile(), m_newWindows, this));
}

bool ProgramPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return !m_check || m_check(url, type, isMainFrame);
}

bool ProgramPage::takeDialog()
{
    if (m_dialogs >= MaxDialogs)
        return false;
    ++m_dialogs;
    return true;
}

// The page's own boxes, shown as the engine would show them but modal to the view's window only,
// so the program's other windows and its exit stay reachable.
void ProgramPage::javaScriptAlert(const QUrl &, const QString &message)
{
    if (takeDialog())
        showBox(QStringLiteral("Javascript Alert - %1"), message, QMessageBox::Ok);
}

bool ProgramPage::javaScriptConfirm(const QUrl &, const QString &message)
{
    return takeDialog()
        && showBox(QStringLiteral("Javascript Confirm - %1"), message, QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
}

bool ProgramPage::javaScriptPrompt(
    const QUrl &, const QString &message, const QString &defaultValue, QString *result)
{
    if (!takeDialog())
        return false;
    QInputDialog dialog(dialogParent());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setWindowTitle(QStringLiteral("Javascript Prompt - %1").arg(url().toString()));
    dialog.setLabelText(message);
    dialog.setTextValue(defaultValue);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *result = dialog.textValue();
    return true;
}

QWidget *ProgramPage::dialogParent() const
{
    auto *view = qobject_cast<QWidget *>(parent());
    return view ? view->window() : nullptr;
}

int ProgramPage::showBox(const QString &title, const QString &message, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Information, title.arg(url().toString()), message, buttons, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::WindowModal);
    return box.exec();
}

} // namespace rz
