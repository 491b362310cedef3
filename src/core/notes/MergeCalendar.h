#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace rz {

class PageLoader;
class TCalendar;
class WebView;

// Puts today's notes block into the loaded page at the first notes marker of its body. A view
// without a document, a page without the marker or a day without notes leaves the page as it was
// loaded; an error on the way leaves it so too, and is logged (rozbudzik.page).
void mergeCalendar(WebView &view, const TCalendar &store);

// Today's notes in every page the loader delivers to the view, from the note store there is at
// the time (none while the window has no store: the page stays as it came).
class CalendarMerge final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarMerge)

public:
    CalendarMerge(const PageLoader &loader, WebView &view, std::function<const TCalendar *()> store,
        QObject *parent = nullptr);

private:
    void merge();

    WebView &m_view;
    std::function<const TCalendar *()> m_store;
};

} // namespace rz
