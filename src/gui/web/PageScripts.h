#pragma once

#include <QString>

namespace rz {

// A text as a JavaScript expression: a JSON string literal taken out of a one-element array, so
// quotes, backslashes, line breaks, U+2028 and "</script>" arrive unchanged.
QString javaScriptString(const QString &text);

// A script that replaces the first occurrence of marker in the document body's markup by text,
// verbatim ("$&" and the like stay as they are); it does nothing without a body or marker.
QString replaceFirstInBodyScript(const QString &marker, const QString &text);

} // namespace rz
