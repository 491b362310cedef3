#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlRequestInterceptor>

class QWebEnginePage;

namespace rz {

// The user agent of one page, leaving the profile the program's views share as it is: every request
// of the page (its documents and what they pull in) carries it as its User-Agent header, and the
// page's scripts read it as navigator.userAgent. Until it is set, and once it is set empty, the
// page uses the profile's.
class PageUserAgent final : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageUserAgent)

public:
    // Serves the given page and goes with it.
    explicit PageUserAgent(QWebEnginePage *page);

    void set(const QString &userAgent);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QWebEnginePage *m_page;
    QByteArray m_header;
};

} // namespace rz
