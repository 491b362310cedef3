#include "gui/web/PageUserAgent.h"

#include "gui/web/PageScripts.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace rz {

namespace {

const QString &scriptName()
{
    static const QString name = QStringLiteral("rozbudzik-user-agent");
    return name;
}

} // namespace

PageUserAgent::PageUserAgent(QWebEnginePage *page)
    : QWebEngineUrlRequestInterceptor(page)
    , m_page(page)
{
}

void PageUserAgent::set(const QString &userAgent)
{
    // The profile's user agent would change every view's: the header is set on this page's requests.
    m_header = userAgent.toUtf8();
    m_page->setUrlRequestInterceptor(userAgent.isEmpty() ? nullptr : this);
    // The engine gives scripts the profile's agent; the page's own script, run before the
    // document's, gives them this one.
    QWebEngineScriptCollection &scripts = m_page->scripts();
    for (const QWebEngineScript &old : scripts.find(scriptName()))
        scripts.remove(old);
    if (userAgent.isEmpty())
        return;
    QWebEngineScript script;
    script.setName(scriptName());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(
        QStringLiteral("Object.defineProperty(Navigator.prototype,'userAgent',{get:function(){return %1;}});")
            .arg(javaScriptString(userAgent)));
    scripts.insert(script);
}

void PageUserAgent::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    info.setHttpHeader(QByteArrayLiteral("User-Agent"), m_header);
}

} // namespace rz
