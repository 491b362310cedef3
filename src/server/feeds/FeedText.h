#pragma once

#include <QString>
#include <QStringView>

namespace rz::server {

// The text a reader sees of an HTML fragment from a feed: tags removed (script, style and the like
// with their content), entities decoded, control characters dropped, white space collapsed, and cut
// at maxLength characters (at a word where one is near, ending in "…"). The result is plain text,
// to be escaped again where it goes into a page.
QString htmlToText(QStringView html, qsizetype maxLength);

// Plain text from a feed the same way, but with nothing taken for markup ("a < b" stays).
QString plainText(QStringView text, qsizetype maxLength);

} // namespace rz::server
