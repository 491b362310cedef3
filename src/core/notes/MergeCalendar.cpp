/*
 * Each page the loader delivers runs merge(), which fetches the current store and passes it to
 * mergeCalendar() to swap the page's marker for rendered notes.
 */
#include "core/notes/MergeCalendar.h"

#include "base/Logging.h"
#include "core/content/PageLoader.h"
#include "core/content/WebView.h"
#include "core/notes/Calendar.h"
#include "core/notes/NotesBlock.h"

#include <exception>

namespace rz {

void mergeCalendar(WebView &view, const TCalendar &store)
{
    // This runs inside a slot, and Qt does not support exceptions leaving one.
    try {
        const QString marker = QString::fromUtf16(CalendarMarker);
        // No document, or a page the server gave no place for notes (the humour page).
        if (!view.documentSource().contains(marker))
            return;
        // Rendered only once the marker is found; when the block is empty, the marker stays in the
        // document.
        const QString block = store.renderBlock();
        if (block.isEmpty())
            return;
        view.replaceFirstInBody(marker, block);
    } catch (const std::exception &e) {
        // The page stays as it was loaded.
        qCWarning(lcPage) << "today's notes were not merged into the page:" << e.what();
    } catch (...) {
        qCWarning(lcPage) << "today's notes were not merged into the page";
    }
}

CalendarMerge::CalendarMerge(
    const PageLoader &loader, WebView &view, std::function<const TCalendar *()> store, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_store(std::move(store))
{
    // The connection ends with this object or the loader; m_view, a plain reference, must outlive
    // it.
    connect(&loader, &PageLoader::pageDelivered, this, &CalendarMerge::merge);
}

void CalendarMerge::merge()
{
    // Asked anew per delivery, so no store pointer is kept between pages.
    if (const TCalendar *store = m_store())
        mergeCalendar(m_view, *store);
}

} // namespace rz
