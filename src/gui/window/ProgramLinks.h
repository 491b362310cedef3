#pragma once

#include <QObject>

namespace rz {

struct AppState;
class UrlOpener;

// The links that leave the program, opened in the desktop's applications: the redirect addresses
// on the current server (recommend the program, its home page, more skins, the maker's page), the
// maker's mail and the licence file. The window's buttons and the configuration's links connect to
// its handlers.
class ProgramLinks final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramLinks)

public:
    ProgramLinks(const AppState &state, UrlOpener &opener, QObject *parent = nullptr);

    void btMailClick();
    void btWebClick();
    void URLLabel1Click();
    void urlWebClick();
    void urlMailClick();
    void urlLicenseClick();

private:
    void openRedirect(const QString &key);

    const AppState &m_state;
    UrlOpener &m_opener;
};

} // namespace rz
