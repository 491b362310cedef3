#pragma once

#include "core/content/WebView.h"

#include <QStringList>

namespace rz::test {

// A web view whose events the test plays: each helper emits what a real view reports for one kind
// of load. Records what the program asked of it.
class ScriptedWebView final : public WebView
{
public:
    struct Navigation
    {
        QString address;
    };

    void navigate(const QString &address) override
    {
        navigations.append({ address });
        busy = true;
    }
    void stop() override
    {
        ++stops;
        if (endOnStop && busy)
            end(QString(), true);
    }
    void discard() override
    {
        ++discards;
        stop();
        source.clear();
    }
    bool isBusy() const override { return busy; }
    QString documentSource() const override { return source; }
    void replaceFirstInBody(const QString &marker, const QString &text) override
    {
        replacements << marker + QStringLiteral(" -> ") + text;
    }
    void focusDocument() override { ++focusCalls; }
    void setUserAgent(const QString &agent) override { userAgent = agent; }
    void warmUp() override { warmedUpAt = navigations.size(); }
    int cleanHistory(const HistoryFilter &shouldDelete) override
    {
        int deleted = 0;
        for (auto it = history.begin(); it != history.end();) {
            if (shouldDelete(*it)) {
                it = history.erase(it);
                ++deleted;
            } else {
                ++it;
            }
        }
        return deleted;
    }

    void showContent(const QByteArray &data, const QString &mimeType) override
    {
        content = data;
        contentType = mimeType;
    }
    void setExternalLinkHandler(std::function<void(const QUrl &)> handler) override
    {
        externalLinks = std::move(handler);
    }
    void setNewWindowHandler(std::function<void(const QUrl &)> handler) override
    {
        newWindows = std::move(handler);
    }
    QWidget *widget() const override { return control; }
    void setBackgroundColor(const QColor &colour) override { background = colour; }

    QString lastAddress() const { return navigations.isEmpty() ? QString() : navigations.last().address; }

    // The start of a navigation to address (the last requested one when empty).
    void begin(const QString &address = QString())
    {
        busy = true;
        Q_EMIT beforeNavigate(address.isEmpty() ? lastAddress() : address);
        Q_EMIT progressChange(30, 100);
    }
    // The end of the navigation under way: the error when it failed, the document, the final report.
    void end(const QString &html, bool failed = false, const QString &address = QString())
    {
        const QString at = address.isEmpty() ? lastAddress() : address;
        if (failed)
            Q_EMIT navigateError(at, -102);
        else
            source = html;
        Q_EMIT navigateComplete(at);
        busy = false;
        Q_EMIT progressChange(0, 0);
    }
    // A whole load that delivers html.
    void deliver(const QString &html, const QString &address = QString())
    {
        begin(address);
        end(html, false, address);
    }
    // A whole load the server refused; the previous document stays.
    void refuse()
    {
        begin();
        end(QString(), true);
    }

    QList<Navigation> navigations;
    QByteArray content;
    QString contentType;
    std::function<void(const QUrl &)> externalLinks;
    std::function<void(const QUrl &)> newWindows;
    // A control the test may give the view, so a window has something to place.
    QWidget *control = nullptr;
    // The colour the view was told to show before a page paints; invalid until told.
    QColor background;
    QStringList replacements;
    QStringList history;
    QString source;
    QString userAgent;
    // How many requests the view had had when it was warmed up; -1 when it never was.
    qsizetype warmedUpAt = -1;
    bool busy = false;
    bool endOnStop = true;
    int stops = 0;
    int discards = 0;
    int focusCalls = 0;
};

} // namespace rz::test
