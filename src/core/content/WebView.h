#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

namespace rz {

// What the program asks of an embedded HTML view. The Qt WebEngine form lives in the GUI library;
// tests drive the program's logic through a scripted fake.
//
// Events, in the order a load reports them: beforeNavigate (every navigation, links in the page
// included), progressChange(p, 100) with p > 0 while loading, navigateComplete once the new
// document's source is in hand (documentSource() then returns it), navigateError for a failed load or
// an error status (no error page is ever shown), and progressChange(0, 0) once the load has ended.
// A navigation begun before the current one completed replaces it: only the newer one completes.
// When the process that renders the document ends (a crash, or the system ending it for memory) the
// document is gone, and the view reports that as a failed load of its address: beforeNavigate when
// no load was running, navigateError, navigateComplete with an empty source and progressChange(0, 0).
// The next navigate works as usual. A page that costs more than one page may (the memory its
// renderer takes while it loads) is dropped as discard() drops it and reported as a failed load.
// Every load reaches the server: a view keeps no cache, and nothing it loads outlives the process
// (no history entry, cookie or visited link is kept across runs); the user cannot go back or reload.
class WebView : public QObject
{
    Q_OBJECT

public:
    // Codes of navigateError for the view's own ends of a load: the renderer ended (Chromium's
    // ERR_FAILED), and the page grew past what one page may cost and was dropped (ERR_OUT_OF_MEMORY).
    static constexpr int RendererEndedError = -2;
    static constexpr int PageTooCostlyError = -13;

    // Decides, for the address of one history entry, whether it is deleted.
    using HistoryFilter = std::function<bool(const QString &address)>;

    using QObject::QObject;
    ~WebView() override = default;

    virtual void navigate(const QString &address) = 0;
    // Ends the running load at once; the view then reports the end of that load as usual.
    virtual void stop() = 0;
    // Ends the running load as stop() does and drops the document, so that the engine gives back
    // what the page took: an empty document takes its place, and its load is not reported. Views
    // that hold no document of their own only stop.
    virtual void discard() { stop(); }
    // True while a load runs.
    virtual bool isBusy() const = 0;
    // The current document's HTML as it was when the load completed; empty without a document.
    virtual QString documentSource() const = 0;
    // Replaces the first occurrence of marker in the document body's markup by text, inserted
    // verbatim ("$&" and the like stay as they are). Does nothing without a document or marker.
    virtual void replaceFirstInBody(const QString &marker, const QString &text) = 0;
    // Gives the keyboard focus to the document, when there is one.
    virtual void focusDocument() = 0;
    // The user agent of this view's requests (their User-Agent header, and what its pages' scripts
    // read); other views keep their own.
    virtual void setUserAgent(const QString &userAgent) = 0;
    // Starts ahead of the first request what the view needs to show a page (the engine's renderer),
    // so that it gets ready while the caller does other work; the view stays empty and reports no
    // load. Views with nothing to start ignore it.
    virtual void warmUp() { }
    // One pass over the browsing history this view holds in this process; entries the filter marks
    // are deleted. Returns how many entries were deleted.
    virtual int cleanHistory(const HistoryFilter &shouldDelete) = 0;
    // Shows data of the given MIME type as the document (a page built into the program); the usual
    // load events follow.
    virtual void showContent(const QByteArray &data, const QString &mimeType) = 0;
    // Links the user follows and pages that ask for a new window go to the handler instead of this
    // view; an empty handler lets links load in the view again.
    virtual void setExternalLinkHandler(std::function<void(const QUrl &)> handler) = 0;
    // Pages that ask for a new window (target="_blank", window.open) go to the handler; links the user
    // follows stay in this view. An empty handler ignores such requests again.
    virtual void setNewWindowHandler(std::function<void(const QUrl &)> handler) = 0;
    // The colour the control shows before a document paints its first frame and where the document
    // paints nothing (white until set).
    virtual void setBackgroundColor(const QColor &colour) { Q_UNUSED(colour); }
    // The control to place in a window; null for views without one (test fakes).
    virtual QWidget *widget() const { return nullptr; }

Q_SIGNALS:
    void beforeNavigate(const QString &address);
    void progressChange(int progress, int maximum);
    void navigateComplete(const QString &address);
    void navigateError(const QString &address, int code);
};

// Creates the view a window shows, with its control as a child of the given widget.
using WebViewFactory = std::function<std::unique_ptr<WebView>(QWidget *parentWidget)>;

} // namespace rz
