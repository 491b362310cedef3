#pragma once

#include <QWebEnginePage>
#include <functional>

namespace rz {

// A page that only learns where a request for a new window leads: the engine opens the request in
// it, and the address of its first main-frame navigation goes to the handler instead of loading.
// It then deletes itself.
class NewWindowCatcher final : public QWebEnginePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewWindowCatcher)

public:
    NewWindowCatcher(QWebEngineProfile *profile, std::function<void(const QUrl &)> handler, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    std::function<void(const QUrl &)> m_handler;
};

} // namespace rz
