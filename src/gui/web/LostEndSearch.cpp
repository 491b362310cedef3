#include "gui/web/LostEndSearch.h"

#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace rz {

LostEndSearch::LostEndSearch(QWebEnginePage *page, QObject *parent)
    : QObject(parent)
    , m_page(page)
{
}

void LostEndSearch::start(const QString &address)
{
    stop();
    m_address = address;
    m_checksLeft = std::max(1, m_limitMs / CheckMs);
    lookLater(m_search);
}

void LostEndSearch::stop()
{
    ++m_search;
    m_checksLeft = 0;
}

void LostEndSearch::lookLater(quint64 search)
{
    QTimer::singleShot(CheckMs, this, [this, search] { look(search); });
}

void LostEndSearch::look(quint64 search)
{
    if (!isCurrent(search))
        return;
    if (--m_checksLeft == 0) {
        // No complete document came: the caller reports the navigation as failed, as a load that
        // never ends would be, rather than leaving the view busy for good.
        const QString address = m_address;
        stop();
        Q_EMIT gaveUp(address);
        return;
    }
    QPointer<LostEndSearch> self(this);
    m_page->runJavaScript(QStringLiteral("document.readyState == 'complete' ? location.href : ''"),
        QWebEngineScript::ApplicationWorld, [self, search](const QVariant &href) {
            if (!self || !self->isCurrent(search))
                return;
            if (QUrl(href.toString()) != QUrl(self->m_address)) {
                self->lookLater(search);
                return;
            }
            self->m_page->toHtml([self, search](const QString &html) {
                if (!self || !self->isCurrent(search))
                    return;
                // A document still being replaced gives no source yet.
                if (html.isEmpty()) {
                    self->lookLater(search);
                    return;
                }
                const QString address = self->m_address;
                self->stop();
                Q_EMIT self->found(address, html);
            });
        });
}

} // namespace rz
