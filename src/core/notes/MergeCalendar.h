#pragma once

#include <QString>

namespace rz {

class TCalendar;
class WebView;

// Puts today's notes block into the loaded page at the first notes marker of its body. A view
// without a document, a page without the marker or a day without notes leaves the page as it was
// loaded; errors are swallowed.
void mergeCalendar(WebView &view, const TCalendar &store);

} // namespace rz
