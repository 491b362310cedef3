#include "gui/window/ProgramLinks.h"

#include "core/app/AppState.h"
#include "core/content/PageAddress.h"
#include "core/platform/UrlOpener.h"
#include "gui/config/AboutPage.h"

#include <QUrl>

namespace rz {

ProgramLinks::ProgramLinks(const AppState &state, UrlOpener &opener, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_opener(opener)
{
}

void ProgramLinks::openRedirect(const QString &key)
{
    // Without a server root (the local content not serving yet) there is nowhere to go.
    const QString address = linkAddress(QStringLiteral("go.php?to=") + key, m_state);
    if (!address.isEmpty())
        m_opener.open(QUrl(address));
}

void ProgramLinks::btMailClick()
{
    openRedirect(QStringLiteral("sendfriend"));
}

void ProgramLinks::btWebClick()
{
    openRedirect(QStringLiteral("qx"));
}

void ProgramLinks::URLLabel1Click()
{
    openRedirect(QStringLiteral("skins"));
}

void ProgramLinks::urlWebClick()
{
    openRedirect(QStringLiteral("kalmora"));
}

void ProgramLinks::urlMailClick()
{
    m_opener.open(QUrl(QStringLiteral("mailto:") + AboutPage::makerMail()));
}

void ProgramLinks::urlLicenseClick()
{
    m_opener.open(QUrl::fromLocalFile(m_state.paths.licenceFile()));
}

} // namespace rz
